/*
 * Builds, for each test, a database holding one employee (10), one shift (1) and one weekly period
 * (type 1, number 10), with user 1 opened on that period. Rows for a day's punches and for the
 * audit table are then added by helpers that write SQL straight to the tables, while an editor is
 * created already filled for an employee. The connection, user and company settings are shared
 * objects that outlive a test, so teardown resets them before the base fixture ends.
 */
#include "EditorFixture.h"

#include "controls/NewModule.h"
#include "core/RegistroCore.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"

namespace kvtest {

void EditorTest::registerSchema()
{
    // The core's catalogues too: the window's record bar browses the employee catalogue.
    kv::Registro r;
    kv::core::registrar(r);
    kv::engine::registrar(r);
}

void EditorTest::SetUp()
{
    DbTest::SetUp();
    // A skip in the base SetUp does not end this function, so it has to return before cnn() is
    // used.
    if (IsSkipped()) return;
    NewModule::shared().gCnn = &cnn();
    usuariosConDerechos(cnn());
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    // Type 1 and number 10 are the keys of the period inserted next; change them together.
    Usuario().SET_IPNO(1, 10);
    exec("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPMES, IPFECI, IPFECF) VALUES (1, 10, 'Semana 10', 3, ?, ?)",
         {Sql::fechaParam(kLunes), Sql::fechaParam(kDomingo)});
    exec("INSERT INTO [CATALOGO TURNOS] (Clave, Nombre, Tolerancia, Lunes, Martes, Miercoles, Jueves, Viernes, Sabado, Domingo) "
         "VALUES (1, 'DIURNO', 0, '800|1700|0|0', '800|1700|0|0', '800|1700|0|0', '800|1700|0|0', '800|1700|0|0', '800|1700|0|0', "
         "'800|1700|0|0')");
    exec("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NNOMI, NTURNO, NCCTO, NDEP, NVIGENTE, NDIASDESC, NEMPFECA) "
         "VALUES (10, 'PEREZ/LOPEZ/JUAN', 1001, 1, 1, 1, 1, 'NNNNNNS', ?)",
         {Sql::fechaParam(QDate(2020, 1, 6))});
    ajustes(base());
}

void EditorTest::TearDown()
{
    cParametrosMotor::olvidar();
    tConfigEmpresa& c = ConfigEmpresa();
    c.CCDP_FMTO = QStringLiteral("99 99");
    c.IPCOMEDOR = 0;
    Usuario().USUARIO_CLOSE();
    NewModule::shared().gCnn = nullptr;
    DbTest::TearDown();
}

cParametrosMotor EditorTest::base() const
{
    cParametrosMotor p;
    p.TURNO_POR = QStringLiteral("E");
    p.ETANTICIP = 30;
    p.IC_TMINHRA = 10;
    p.HEXT_CFG = QStringLiteral("S");
    return p;
}

void EditorTest::exec(const QString& sql, const QVariantList& p)
{
    // ASSERT leaves only this helper: a failed statement marks the test failed, but the caller
    // carries on.
    ASSERT_GE(cnn().execute(sql, p), 0) << sql.toStdString() << " : " << cnn().lastError().description.toStdString();
}

// A null or non-numeric result comes back as 0, so valor() cannot tell a missing row from a stored
// zero.
long EditorTest::contar(const QString& sql, const QVariantList& p)
{
    return long(cnn().scalar(sql, p).toLongLong());
}

// extra is a list of COLUMN=value pairs split by semicolons, each value being raw SQL text.
void EditorTest::dia(long emp, const QDate& d, int e1, int s1, int e2, int s2, int turno, const QString& extra)
{
    QString cols = QStringLiteral("REG_FCH,REG_EMPCVE,REG_ENTRADA1,REG_SALIDA1,REG_ENTRADA2,REG_SALIDA2,REG_TURNO,REG_CCTO,REG_DEPTO");
    QString vals = Sql::sqlDate(d) + QStringLiteral(",%1,%2,%3,%4,%5,%6,1,1").arg(emp).arg(e1).arg(s1).arg(e2).arg(s2).arg(turno);
    for (const QString& kv : extra.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int p = int(kv.indexOf(QLatin1Char('=')));
        const QString c = kv.left(p);
        const int i = int(cols.split(QLatin1Char(',')).indexOf(c));
        // A default column is overwritten by position, as naming it twice would break the INSERT.
        // REG_TURNO=2 finds index 6 and replaces the seventh value. Values must hold no commas, or
        // later positions shift.
        if (i >= 0) {
            QStringList vs = vals.split(QLatin1Char(','));
            vs[i] = kv.mid(p + 1);
            vals = vs.join(QLatin1Char(','));
            continue;
        }
        cols += QLatin1Char(',') + c;
        vals += QLatin1Char(',') + kv.mid(p + 1);
    }
    exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (") + cols + QStringLiteral(") VALUES (") + vals + QLatin1Char(')'));
}

void EditorTest::audit(long emp, const QDateTime& t, int tipo, const QDate& proc, long hora)
{
    exec(QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve,Aud_Fecha,Aud_TipoMov,Aud_Hora,Aud_Importe,Aud_Valido,"
                        "Aud_FechaProc,Aud_Usuario) VALUES (?,")
             + Sql::sqlDateTime(t) + QStringLiteral(",?,?,0,1,") + Sql::sqlDate(proc) + QStringLiteral(",0)"),
         {qlonglong(emp), tipo, qlonglong(hora)});
}

long EditorTest::valor(long emp, const QDate& d, const char* col)
{
    return contar(QStringLiteral("SELECT %1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = %2 AND REG_FCH = %3")
                      .arg(QString::fromLatin1(col))
                      .arg(emp)
                      .arg(Sql::sqlDate(d)));
}

std::unique_ptr<EditorChecadas> EditorTest::editor(long emp)
{
    auto e = std::make_unique<EditorChecadas>();
    // EXPECT, because ASSERT cannot be used in a function that returns a value; Refill runs even
    // if the load fails.
    EXPECT_TRUE(e->cargarEmpleado(emp));
    e->Refill(emp, e->empleado().nomina, 0);
    return e;
}

std::array<QVariant, 16> EditorTest::campos(const EditorChecadas::Dia& d)
{
    std::array<QVariant, 16> v;
    // Array slot 0 holds element 2 of the day and slot 15 holds element 17.
    for (int k = 0; k < 16; ++k) v[size_t(k)] = d[k + 2];
    return v;
}

void EditorTest::denegarDerecho3(int usuario)
{
    exec(QStringLiteral("UPDATE [USUARIOS DERECHOS] SET PERMISOS = 'SSNSSSSSSS' WHERE USUARIO_ID = ?"), {usuario});
}

} // namespace kvtest
