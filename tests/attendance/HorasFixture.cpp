/*
 * Gives the hour-bank tests a database that holds the engine's tables besides the base ones, and
 * writes rows straight into it with SQL. Failed writes are reported as fatal assertions, which end
 * the helper but not the test that called it. Balances and movements are stored as given, without
 * passing through the program's own crediting code.
 */
#include "HorasFixture.h"

#include "core/RutinasAsistencia.h"
#include "core/tConfigEmpresa.h"
#include "core/sPrinter.h"
#include "engine/RegistroEngine.h"

namespace kvtest {

void HorasTest::registerSchema()
{
    DbTest::registerSchema();
    kv::Registro r;
    kv::engine::registrar(r);
}

void HorasTest::TearDown()
{
    // The handler is static and would outlive the test that set it, so it is cleared before the
    // next one runs.
    sPrinter::setPreviewHandler({});
    DbTest::TearDown();
}

void HorasTest::exec(const QString& sql)
{
    ASSERT_GE(cnn().execute(sql), 0) << sql.toStdString() << " : " << cnn().lastError().description.toStdString();
}

long HorasTest::contar(const QString& sql)
{
    // A query that yields no value counts as 0.
    return long(cnn().scalar(sql).toLongLong());
}

void HorasTest::empleado(long ntrab, const QString& extra)
{
    QStringList cols{"NTRAB", "NNOM", "NCCTO", "NDEP", "NVIGENTE", "NNOMI"};
    QStringList vals{QString::number(ntrab), QStringLiteral("'PEREZ/LOPEZ/JUAN%1'").arg(ntrab), "1", "1", "1", "1001"};
    // Values go into the SQL as written, so text needs its own quotes and cannot hold a semicolon.
    // With "NCCTO=3;NTURNO=2", NCCTO is already a default column and its 1 becomes 3, while NTURNO
    // is appended; replacing in place avoids naming a column twice in the INSERT.
    for (const QString& kv : extra.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int p = int(kv.indexOf(QLatin1Char('=')));
        const int i = int(cols.indexOf(kv.left(p)));
        if (i >= 0) {
            vals[i] = kv.mid(p + 1);
        } else {
            cols << kv.left(p);
            vals << kv.mid(p + 1);
        }
    }
    exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (") + cols.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
         vals.join(QLatin1Char(',')) + QLatin1Char(')'));
}

void HorasTest::mov(long emp, const QDate& f, int cons, int tipoSaldo, int tipoMov, double horas)
{
    // Saldo is written as 0 whatever the hours, so these rows carry no running balance.
    ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [Movimientos de Horas Consumidas] (EMPLEADO, FECHA, CONSECUTIVO, TipoSaldo, "
                                           "TipoMovimiento, HorasAplicadas, PermisoEspecial, Saldo, Usuario) VALUES (?,?,?,?,?,?,0,0,1)"),
                            {qlonglong(emp), f, cons, tipoSaldo, tipoMov, horas}),
              0)
        << cnn().lastError().description.toStdString();
}

void HorasTest::saldoAnual(long emp, int anio, int tipo, double ant, double act, double dis, double can)
{
    // SALDO is derived from the other amounts: 2 previous plus 18 current, less 3 used and 0
    // cancelled, stores 17.
    exec(QStringLiteral("INSERT INTO [SALDOS ANUALES] (IPYEAR, ATRAB, TIPO, UNI, ANTERIOR, ACTUAL, DISFRUTADA, CANCELADA, SALDO, USUARIOID) "
                        "VALUES (%1,%2,%3,0,%4,%5,%6,%7,%8,0)")
             .arg(anio).arg(emp).arg(tipo).arg(ant).arg(act).arg(dis).arg(can).arg(ant + act - dis - can));
}

QList<double> HorasTest::fila(long emp, int anio, int tipo)
{
    nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [SALDOS ANUALES] WHERE ATRAB = ? AND IPYEAR = ? AND TIPO = ?"),
                               {qlonglong(emp), anio, tipo});
    // An empty list means no such row, unlike five zeros.
    if (rs.eof()) return {};
    QList<double> out;
    for (const char* c : {"ANTERIOR", "ACTUAL", "DISFRUTADA", "CANCELADA", "SALDO"}) out << rs.toDouble(QString::fromLatin1(c));
    return out;
}

void HorasTest::usarTec(bool on, const QString& horas)
{
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("USARTEC"), on));
    // Read again after the write so that the shared settings object reflects the stored value.
    ConfigEmpresa().Leer(true);
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("TECOHRAS"), horas));
}

} // namespace kvtest
