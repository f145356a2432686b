// The demo company: what a newcomer finds in it.
#include "app/Arranque.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "common/TestDb.h"
#include "core/Db.h"
#include "core/tConfigEmpresa.h"
#include "engine/Turnos.h"

#include <QDate>

namespace {

class DemoDb : public kvtest::DbTest {
protected:
    void registerSchema() override { ASSERT_TRUE(Arranque::Registrar()); }
    void TearDown() override
    {
        ConfigEmpresa() = tConfigEmpresa();
        DbTest::TearDown();
    }
    long contar(const QString& sql, const QVariantList& p = {}) { return long(cnn().scalar(sql, p).toLongLong()); }
};

// A fortnight of twenty employees is enough to see every shift, rest days and a holiday.
kvbench::Empresa pequenia()
{
    kvbench::Empresa e;
    e.empleados = 20;
    e.inicio = QDate(2025, 9, 1);
    e.dias = 16;
    return e;
}

TEST_P(DemoDb, ShiftsStoreTheHoursOfTheirSchedule)
{
    ASSERT_TRUE(kvbench::cargaDemo(pequenia()));
    nRecordset rs = cnn().open(QStringLiteral("SELECT Clave FROM [CATALOGO TURNOS] ORDER BY Clave"));
    int turnos = 0;
    for (; !rs.eof(); rs.moveNext(), ++turnos) {
        Turnos::Turno t;
        bool corregido = false;
        ASSERT_TRUE(Turnos::leer(int(rs.toLong(QStringLiteral("Clave"))), &t, true, &corregido));
        EXPECT_FALSE(corregido) << "shift " << rs.toLong(QStringLiteral("Clave"));
    }
    EXPECT_EQ(turnos, 4);
}

// The day shift punches its meal: every day with four punches has both meal punches placed, in
// the meal slots (exit before return), none refused.
TEST_P(DemoDb, MealExitsAndReturnsArePlaced)
{
    ASSERT_TRUE(kvbench::cargaDemo(pequenia()));
    const long dias = contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] AS R INNER JOIN [CATALOGO EMPLEADOS] AS E "
                                            "ON E.NTRAB = R.REG_EMPCVE WHERE E.NTURNO = 1 AND R.REG_ENTRADA1 <> 0"));
    ASSERT_GT(dias, 50);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] AS R INNER JOIN [CATALOGO EMPLEADOS] AS E "
                                    "ON E.NTRAB = R.REG_EMPCVE WHERE E.NTURNO = 1 AND R.REG_ENTRADA1 <> 0 AND R.REG_SALIDA1 <> 0 "
                                    "AND R.REG_ENTRADA2 > R.REG_SALIDA1 AND R.REG_SALIDA2 > R.REG_ENTRADA2")),
              dias);
}

TEST_P(DemoDb, TheDemoIsABelievableCompanyOfThisMonth)
{
    const kvbench::Empresa e = kvbench::empresaDemo(12);
    const QDate hoy = QDate::currentDate();
    EXPECT_EQ(e.inicio, QDate(hoy.year(), hoy.month(), 1));
    ASSERT_TRUE(kvbench::cargaDemo(e));
    // Punches of this month only, none in the future.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH < ?"), {e.inicio}), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH > ?"), {hoy}), 0);
    if (hoy.day() > 2) {
        EXPECT_GT(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]")), 0);
    }
    // The payroll year, its periods and the administrator's current week.
    ConfigEmpresa().Leer(true);
    EXPECT_EQ(ConfigEmpresa().IP_ANIO, hoy.year());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO PERIODOS] WHERE IPTIPO = 1")), 52);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO PERIODOS] WHERE IPTIPO = 2")), 24);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO PERIODOS] WHERE IPTIPO = 1 AND IPFECI <= ? AND IPFECF >= ?"),
                     {hoy, hoy}),
              1);
    // Named holidays, Spanish names everywhere.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Descripcion FROM [Catalogo Dias Festivos] WHERE Fecha = ?"),
                           {QDate(hoy.year(), 5, 1)})
                  .toString()
                  .isEmpty(),
              false);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Catalogo Dias Festivos] WHERE Descripcion = '' OR Descripcion IS NULL")), 0);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT ICDNOM FROM [Catalogo Centros de Costos] WHERE CCTO_ID = '01'")).toString(),
              QStringLiteral("Producción"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO PUESTOS] WHERE ISHDESC LIKE 'Puesto%'")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS] WHERE NNOM LIKE '%/%/%'")), 12);
}

KV_DB_TEST_SUITE(DemoDb);

} // namespace
