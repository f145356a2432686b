/*
 * Prepares the process-wide state that reports use besides the database: the shared connection
 * pointer, the signed-in user and the print preview handler. SetUp puts these in place once the
 * base fixture has its connection, and TearDown takes them back before the base one runs, so that
 * one test does not leak into the next. The insert helpers end in exec, whose assertion reports
 * the SQL and the connection's last error.
 */
#include "MarcoFixture.h"

#include "attendance/SchemaAttendance.h"
#include "controls/NewModule.h"
#include "core/Registro.h"
#include "core/SchemaFrame.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "payroll/SchemaPayroll.h"
#include "personnel/SchemaPersonnel.h"
#include "production/SchemaProduction.h"

#include <QStringList>

namespace kvtest {

void ReporteDbTest::registerSchema()
{
    DbTest::registerSchema();
    kv::schema::registerFrame(kv::schema::catalogue());
    kv::Registro r;
    kv::engine::registrar(r);
    kv::schema::registerPersonnel(kv::schema::catalogue());
    kv::schema::registerAttendance(kv::schema::catalogue());
    kv::schema::registerPayroll(kv::schema::catalogue());
    kv::schema::registerProduction(kv::schema::catalogue());
}

void ReporteDbTest::SetUp()
{
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    NewModule::shared().gCnn = &cnn();
    usuariosConDerechos(cnn());
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    sPrinter::setPreviewHandler([](sPrinter&) {});
}

void ReporteDbTest::TearDown()
{
    sPrinter::setPreviewHandler({});
    kv::printer().setCancelado(false);
    Usuario().USUARIO_CLOSE();
    ConfigEmpresa().TIPOPERMISOS = 0;
    NewModule::shared().gCnn = nullptr;
    DbTest::TearDown();
}

void ReporteDbTest::exec(const QString& sql, const QVariantList& params)
{
    // A failed statement fails the test but leaves only exec; the calling helper or SetUp runs on.
    ASSERT_GE(cnn().execute(sql, params), 0) << sql.toStdString() << " : " << cnn().lastError().description.toStdString();
}

void ReporteDbTest::empleado(long ntrab, const QString& nombre, const QVariantMap& extra)
{
    QVariantMap v{{QStringLiteral("NTRAB"), qlonglong(ntrab)}, {QStringLiteral("NNOM"), nombre},
                  {QStringLiteral("NVIGENTE"), 1},             {QStringLiteral("NNOMI"), 1},
                  {QStringLiteral("NCCTO"), 1},                {QStringLiteral("NDEP"), 1},
                  {QStringLiteral("NTURNO"), 1}};
    for (auto it = extra.begin(); it != extra.end(); ++it) v[it.key()] = it.value();
    insertar(QStringLiteral("CATALOGO EMPLEADOS"), v);
}

void ReporteDbTest::insertar(const QString& tabla, const QVariantMap& v)
{
    QStringList cols, marks;
    QVariantList vals;
    // One pass fills the three lists, so names, marks and bound values keep the same order. Names
    // enter the SQL text as written; only values are bound.
    for (auto it = v.begin(); it != v.end(); ++it) {
        cols << it.key();
        marks << QStringLiteral("?");
        vals << it.value();
    }
    exec(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(tabla, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))), vals);
}

void ReporteDbTest::ajuste(const QString& id, const QString& valor)
{
    // This changes the table alone; GruposTest::SetUp therefore calls ConfigEmpresa().Leer(true)
    // after its last setting.
    exec(QStringLiteral("DELETE FROM [Configuracion de Empresa] WHERE ID = ?"), {id});
    exec(QStringLiteral("INSERT INTO [Configuracion de Empresa] (ID, VALOR) VALUES (?, ?)"), {id, valor});
}

} // namespace kvtest
