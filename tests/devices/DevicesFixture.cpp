/*
 * Sets up database tests for time clocks and gives them short ways to fill tables and read
 * results. The base fixture's setup runs first; the simulated clock network, the two shared text
 * logs and the engine parameters are then reset, since they live outside the fixture object. The
 * row helpers build their SQL from plain arguments, and most of them go through exec, which turns
 * a failed statement into a test failure.
 */
#include "DevicesFixture.h"

#include "core/Globales.h"
#include "core/Schema.h"
#include "devices/Relojes.h"
#include "devices/RegistroDevices.h"
#include "engine/RegistroEngine.h"
#include "engine/cParametrosMotor.h"

#include <QFile>

namespace kvtest {

void DevicesTest::registerSchema()
{
    DbTest::registerSchema();
    kv::Registro r;
    kv::engine::registrar(r);
    kv::devices::registrar(r);
}

void DevicesTest::SetUp()
{
    DbTest::SetUp();
    kv::devices::SimClockNet::clear();
    Relojes::Rich1()->clear();
    Relojes::Rich2()->clear();
    Globales::setRetryPause(1);
    cParametrosMotor p;
    p.ETANTICIP = 60;
    p.IC_TMINHRA = 10;
    cParametrosMotor::fijar(p);
}

void DevicesTest::TearDown()
{
    cParametrosMotor::olvidar();
    kv::devices::SimClockNet::clear();
    DbTest::TearDown();
}

// A failure here ends only this function: the calling test is marked failed but runs on.
void DevicesTest::exec(const QString& sql)
{
    ASSERT_GE(cnn().execute(sql), 0) << sql.toStdString() << " : " << cnn().lastError().description.toStdString();
}

// A result that does not convert to a number comes back as 0.
long DevicesTest::contar(const QString& sql)
{
    return long(cnn().scalar(sql).toLongLong());
}

void DevicesTest::turno(int clave, const QString& horario)
{
    QString sql = QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave,Nombre,Tolerancia,Lunes,Martes,Miercoles,Jueves,Viernes,"
                                 "Sabado,Domingo) VALUES (%1,'T%1',0")
                      .arg(clave);
    // The same schedule goes into all seven day columns; it is quoted as it stands, so it must
    // hold no apostrophe.
    for (int i = 0; i < 7; ++i) sql += QStringLiteral(",'") + horario + QLatin1Char('\'');
    exec(sql + QLatin1Char(')'));
}

void DevicesTest::empleado(long ntrab, int turno, const QString& extra)
{
    QString cols = QStringLiteral("NTRAB,NNOM,NTURNO,NCCTO,NDEP,NVIGENTE,NNOMI");
    QString vals = QString::number(ntrab) + QStringLiteral(",'PEREZ/LOPEZ/JUAN',") + QString::number(turno) + QStringLiteral(",1,1,1,1");
    // Extra columns come as "A=5;B='x'", which adds ",A,B" to the names and ",5,'x'" to the
    // values. Text must bring its own quotes, and no value may contain a semicolon.
    for (const QString& kv : extra.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int p = int(kv.indexOf(QLatin1Char('=')));
        cols += QLatin1Char(',') + kv.left(p);
        vals += QLatin1Char(',') + kv.mid(p + 1);
    }
    exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (") + cols + QStringLiteral(") VALUES (") + vals + QLatin1Char(')'));
}

void DevicesTest::reloj(int clave, int tipo, const QString& desc, const QString& datos, const QString& sqlData)
{
    ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO RELOJES (Rel_Cve,Rel_Tipo,Rel_Desc,Rel_Datos,Rel_SQLData) VALUES (?,?,?,?,?)"),
                            {clave, tipo, desc, datos, sqlData}),
              0);
}

// The extra text follows the ninth field directly, so it must start with "|" to open a tenth.
QString DevicesTest::datosRed(const QString& ip, bool borrar, const QString& extra)
{
    // serial|password|port|speed|ip|limit|delete|canteen|multimedia...
    return QStringLiteral("SN1|1|1|115200|") + ip + QStringLiteral("|15000|") + (borrar ? QStringLiteral("1") : QStringLiteral("0"))
           + QStringLiteral("|0|0") + extra;
}

void DevicesTest::ajuste(const QString& clave, const QString& valor)
{
    // Removing the old row first lets a test set the same key twice.
    cnn().execute(QStringLiteral("DELETE FROM REGISTRO WHERE USUARIO = 0 AND CLAVE = ?"), {clave});
    ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, ?, ?)"), {clave, valor}), 0);
}

QString DevicesTest::leerArchivo(const QString& path) const
{
    QFile f(path);
    // A file that cannot be opened reads the same as an empty one.
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromLatin1(f.readAll());
}

QString DevicesTest::logText() const
{
    return Relojes::Rich1()->text();
}

} // namespace kvtest
