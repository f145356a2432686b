// The same generated punches placed on SQLite and on PostgreSQL give the same day rows.
#include "bench/generator/GeneradorEmpresa.h"
#include "common/TestDb.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/Registro.h"
#include "core/RegistroCore.h"
#include "core/tConfigEmpresa.h"
#include "engine/RegistroEngine.h"
#include "engine/cParametrosMotor.h"

#include <QDate>

namespace {

struct ColocMotDias {
    QStringList filas; // every day row as text, in key order
    long sinSalida = 0;
};

// A fresh company on the engine, as a newly started program sees it: settings not read yet.
ColocMotDias colocmot_coloca(kvtest::Engine motor, const kvbench::Empresa& emp)
{
    ColocMotDias r;
    ConfigEmpresa() = tConfigEmpresa();
    cParametrosMotor::olvidar();
    kvtest::TestDb db(motor);
    EXPECT_TRUE(db.ok());
    if (!db.ok()) return r;
    {
        kv::Registro reg;
        kv::core::registrar(reg);
        kv::engine::registrar(reg);
    }
    EXPECT_TRUE(db.createSchema());
    kv::setCompanyConnection(&db.cnn());
    kv::setMsgBoxAnswerer([](const QString&, int flags, const QString&) { return kv::defaultAnswer(flags); });
    EXPECT_TRUE(kvbench::escribeCatalogos(emp));
    kvbench::colocaChecadas(kvbench::checadas(emp));
    nRecordset rs = db.cnn().open(QStringLiteral(
        "SELECT REG_EMPCVE, REG_FCH, REG_TURNO, REG_ENTRADA1, REG_SALIDA1, REG_ENTRADA2, REG_SALIDA2, REG_FECHAENT "
        "FROM [REGISTRO MOVIMIENTOS] ORDER BY REG_EMPCVE, REG_FCH"));
    for (; !rs.eof(); rs.moveNext()) {
        r.filas << QStringLiteral("%1 %2 t%3 %4 %5 %6 %7 %8")
                       .arg(rs.toLong(QStringLiteral("REG_EMPCVE")))
                       .arg(rs.toDate(QStringLiteral("REG_FCH")).toString(Qt::ISODate))
                       .arg(rs.toLong(QStringLiteral("REG_TURNO")))
                       .arg(rs.toLong(QStringLiteral("REG_ENTRADA1")))
                       .arg(rs.toLong(QStringLiteral("REG_SALIDA1")))
                       .arg(rs.toLong(QStringLiteral("REG_ENTRADA2")))
                       .arg(rs.toLong(QStringLiteral("REG_SALIDA2")))
                       .arg(rs.toDateTime(QStringLiteral("REG_FECHAENT")).toString(Qt::ISODate));
        if (rs.toLong(QStringLiteral("REG_ENTRADA1")) == 0 || rs.toLong(QStringLiteral("REG_SALIDA2")) == 0) ++r.sinSalida;
    }
    kv::setMsgBoxAnswerer({});
    kv::setCompanyConnection(nullptr);
    return r;
}

// Every generated day is punched in and out (a skipped day has no punches at all), the night
// shift's exit after midnight included: each day row holds its entry and its exit, the same on
// both engines, whatever the settings object held before the company was written.
TEST(ColocacionMotores, SameGeneratedPunchesGiveTheSameDayRowsOnBothEngines)
{
    if (!kvtest::postgresAvailable()) GTEST_SKIP() << "needs KRONVALE_TEST_PG";
    kvbench::Empresa emp;
    emp.empleados = 40;
    emp.inicio = QDate(2024, 3, 1);
    emp.dias = 15;
    const ColocMotDias lite = colocmot_coloca(kvtest::Engine::Sqlite, emp);
    const ColocMotDias pg = colocmot_coloca(kvtest::Engine::Postgres, emp);
    ConfigEmpresa() = tConfigEmpresa();
    ASSERT_GT(lite.filas.size(), 300);
    EXPECT_EQ(lite.sinSalida, 0);
    EXPECT_EQ(pg.sinSalida, 0);
    int distintas = 0;
    for (int i = 0; i < qMax(lite.filas.size(), pg.filas.size()); ++i) {
        const QString a = lite.filas.value(i), b = pg.filas.value(i);
        if (a != b && ++distintas <= 10) ADD_FAILURE() << "sqlite:   " << a.toStdString() << "\npostgres: " << b.toStdString();
    }
    EXPECT_EQ(lite.filas.size(), pg.filas.size());
    EXPECT_EQ(distintas, 0);
}

} // namespace
