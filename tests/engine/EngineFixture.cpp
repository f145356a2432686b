/*
 * Writes the shifts and employees that the engine tests start from, as INSERT statements built
 * from text. Both row builders append optional "Col=value" pairs to fixed columns and pass the
 * statement to exec(), which fails the test on a database error.
 */
#include "EngineFixture.h"

#include "engine/RegistroEngine.h"

namespace kvtest {

// The base tables are registered before the engine's.
void EngineTest::registerSchema()
{
    DbTest::registerSchema();
    kv::Registro r;
    kv::engine::registrar(r);
}

// The settings fixed through ajustes() are static, so they are dropped here or the next test would
// inherit them.
void EngineTest::TearDown()
{
    cParametrosMotor::olvidar();
    DbTest::TearDown();
}

// A failed ASSERT leaves only this function; the calling test goes on.
void EngineTest::exec(const QString& sql)
{
    ASSERT_GE(cnn().execute(sql), 0) << sql.toStdString() << " : " << cnn().lastError().description.toStdString();
}

long EngineTest::contar(const QString& sql)
{
    return cnn().scalar(sql).toLongLong();
}

// dias needs seven texts, Monday first, or columns and values no longer match in number.
void EngineTest::turnoDias(int clave, const QStringList& dias, int tolerancia, const QString& extra)
{
    QString cols = QStringLiteral("Clave,Nombre,Tolerancia,Lunes,Martes,Miercoles,Jueves,Viernes,Sabado,Domingo");
    QString vals = QString::number(clave) + QStringLiteral(",'T") + QString::number(clave) + QStringLiteral("',")
                   + QString::number(tolerancia);
    for (const QString& d : dias) vals += QStringLiteral(",'") + d + QLatin1Char('\'');
    // extra: "Col=value;Col=value"
    for (const QString& kv : extra.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int p = int(kv.indexOf(QLatin1Char('=')));
        cols += QLatin1Char(',') + kv.left(p);
        // The value is pasted as it stands, so a text or date must bring its own quotes and hold
        // no semicolon.
        vals += QLatin1Char(',') + kv.mid(p + 1);
    }
    exec(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (") + cols + QStringLiteral(") VALUES (") + vals + QLatin1Char(')'));
}

void EngineTest::turno(int clave, const QString& horario, int tolerancia, const QString& extra)
{
    turnoDias(clave, QStringList(7, horario), tolerancia, extra);
}

// The six fixed columns must not be named again in extra.
void EngineTest::empleado(long ntrab, int turno, const QString& extra)
{
    QString cols = QStringLiteral("NTRAB,NNOM,NTURNO,NCCTO,NDEP,NVIGENTE");
    QString vals = QString::number(ntrab) + QStringLiteral(",'PEREZ/LOPEZ/JUAN',") + QString::number(turno)
                   + QStringLiteral(",1,1,1");
    for (const QString& kv : extra.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int p = int(kv.indexOf(QLatin1Char('=')));
        cols += QLatin1Char(',') + kv.left(p);
        vals += QLatin1Char(',') + kv.mid(p + 1);
    }
    exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (") + cols + QStringLiteral(") VALUES (") + vals + QLatin1Char(')'));
}

} // namespace kvtest
