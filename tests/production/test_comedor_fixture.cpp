/*
 * Gives the canteen tests their common ground: a schema built from four registrar calls, an open
 * user session and helpers that insert rows straight into the tables. SetUp points the shared
 * module at the test connection before it opens the user, and TearDown closes the user before it
 * clears that pointer. The row helpers all go through exec, which fails the test when a statement
 * is refused. A test can also hold the canteen clock still with reloj, and TearDown releases it.
 */
#include "test_comedor.h"

#include "controls/NewModule.h"
#include "core/Registro.h"
#include "core/RegistroCore.h"
#include "core/SchemaFrame.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "personnel/RegistroPersonnel.h"
#include "production/RegistroProduction.h"
#include "production/comedor/Comedor.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

namespace kvtest {

void ComedorTest::registerSchema()
{
    kv::Registro r;
    kv::core::registrar(r);
    kv::engine::registrar(r);
    kv::personnel::registrar(r);
    kv::production::registrar(r);
}

void ComedorTest::SetUp()
{
    DbTest::SetUp();
    // A skip raised in the base only leaves the base's function, so without this return the steps
    // below would still run.
    if (IsSkipped()) return;
    NewModule::shared().gCnn = &cnn();
    usuariosConDerechos(cnn());
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    // Static, so one folder serves the whole process and files from one test are still there for
    // the next.
    static QTemporaryDir dir;
    m_dir = dir.path();
}

void ComedorTest::TearDown()
{
    // The empty function takes the place of the one reloj installed, so a fixed time does not
    // reach the next test. googletest runs TearDown after a failed or skipped SetUp too.
    kv::production::comedor::setReloj({});
    Usuario().USUARIO_CLOSE();
    NewModule::shared().gCnn = nullptr;
    DbTest::TearDown();
}

QString ComedorTest::dirTemporal() const
{
    return m_dir;
}

void ComedorTest::exec(const QString& sql, const QVariantList& params)
{
    // Zero affected rows pass; a negative result is the failure. The assertion returns from exec
    // alone, so the calling helper or test carries on.
    ASSERT_GE(cnn().execute(sql, params), 0) << sql.toStdString() << " : " << cnn().lastError().description.toStdString();
}

QString ComedorTest::escalar(const QString& sql, const QVariantList& params)
{
    return cnn().scalar(sql, params).toString();
}

void ComedorTest::empleado(long ntrab, const QString& nombre, const QVariantMap& extra)
{
    QVariantMap v{{QStringLiteral("NTRAB"), qlonglong(ntrab)}, {QStringLiteral("NNOM"), nombre},
                  {QStringLiteral("NVIGENTE"), 1},             {QStringLiteral("NNOMI"), 1},
                  {QStringLiteral("NCCTO"), 1},                {QStringLiteral("NDEP"), 1}};
    // Entries in extra win over the defaults: NVIGENTE 0 replaces the 1 above, and a new key adds
    // a column.
    for (auto it = extra.begin(); it != extra.end(); ++it) v[it.key()] = it.value();
    QStringList cols, marks;
    QVariantList vals;
    // Names, marks and values are collected in one pass, so the nth mark belongs to the nth column
    // whatever order the map has.
    for (auto it = v.begin(); it != v.end(); ++it) {
        cols << it.key();
        marks << QStringLiteral("?");
        vals << it.value();
    }
    exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (%1) VALUES (%2)").arg(cols.join(','), marks.join(',')), vals);
}

void ComedorTest::concesionario(int clave, const QString& nombre, const QString& usuarios, bool activo, const QString& impresora)
{
    exec(QStringLiteral("INSERT INTO [Comedor Concesionarios] (CON_Clave, CON_Nombre, CON_Usuario, CON_Impresora, CON_Activo) "
                        "VALUES (?, ?, ?, ?, ?)"),
         {clave, nombre, usuarios, impresora, activo ? 1 : 0});
}

void ComedorTest::platillo(int con, long codigo, const QString& desc, double precio, const QString& subsidios, bool activo)
{
    // The price is bound twice with IVA 0, so price and net price are equal: 50 gives 50 and 50.
    exec(QStringLiteral("INSERT INTO [Comedor Platillos] (PLA_Concesionario, PLA_Codigo, PLA_Descripcion, PLA_Clave, "
                        "PLA_Precio, PLA_IVA, PLA_PrecioNeto, PLA_Subsidios, PLA_Activo) VALUES (?, ?, ?, '', ?, 0, ?, ?, ?)"),
         {con, qlonglong(codigo), desc, precio, precio, subsidios, activo ? 1 : 0});
}

void ComedorTest::subsidio(long clave, const QString& tipo, double valor, int maximo, const QString& nominas)
{
    exec(QStringLiteral("INSERT INTO [Comedor Subsidios] (SUB_Clave, SUB_Descripcion, SUB_MaximoVeces, SUB_ValorPorcentaje, "
                        "SUB_Valor, SUB_AplicaNomina, SUB_Activo) VALUES (?, ?, ?, ?, ?, ?, 1)"),
         {qlonglong(clave), QStringLiteral("SUB %1").arg(clave), maximo, tipo, valor, nominas});
}

void ComedorTest::limite(long nomina, double valor)
{
    exec(QStringLiteral("INSERT INTO [Comedor Limites] (LIM_Nomina, LIM_Limite) VALUES (?, ?)"), {qlonglong(nomina), valor});
}

void ComedorTest::dobleTurno(int con, const QDate& fecha, long empleado, int aplicado)
{
    exec(QStringLiteral("INSERT INTO [Comedor DobleTurno] (DTU_Concesionario, DTU_Fecha, DTU_Empleado, DTU_Aplicado) "
                        "VALUES (?, ?, ?, ?)"),
         {con, fecha, qlonglong(empleado), aplicado});
}

void ComedorTest::reloj(const QDateTime& t)
{
    // Captured by value, so the clock stays at t after the caller's variable is gone.
    kv::production::comedor::setReloj([t] { return t; });
}

} // namespace kvtest
