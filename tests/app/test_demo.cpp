// The demo company: what a newcomer finds in it.
#include "app/Arranque.h"
#include "app/Demo.h"
#include "controls/nText.h"
#include "core/Gzip.h"
#include "devices/SimClock.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "common/TestDb.h"
#include "core/Db.h"
#include "core/tConfigEmpresa.h"
#include "engine/Turnos.h"

#include <QDate>
#include <QFile>
#include <QSet>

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
    // Placed up to the clock's first day; the days after it wait on the clock.
    if (kvbench::primerDiaReloj(e) > e.inicio.addDays(1)) {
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

// The demo as a company: people with valid identity numbers and twenty years of hire dates,
// payroll types in use, several cost centres, the canteen's desk, a history of permits and
// overtime, the punches of the last working days waiting on the clock, and a payroll source
// that brings two new hires and a termination.
TEST_P(DemoDb, TheDemoIsACompany)
{
    const kvbench::Empresa e = kvbench::empresaDemo(40);
    const QDate reloj = kvbench::primerDiaReloj(e);
    ASSERT_TRUE(Demo::Cargar(e));
    ConfigEmpresa().Leer(true);
    EXPECT_EQ(ConfigEmpresa().ITPTIP(1), QStringLiteral("S"));
    EXPECT_EQ(ConfigEmpresa().ITPTIP(2), QStringLiteral("S"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Catalogo Centros de Costos] WHERE NIVEL = 1")), 5);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(DISTINCT NCCTO) FROM [CATALOGO EMPLEADOS]")), 5);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(DISTINCT NNOM) FROM [CATALOGO EMPLEADOS]")), 40);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS] WHERE NNOMI = 2001")), 10);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Comedor Concesionarios] WHERE CON_Usuario = '1'")), 1);
    QSet<int> anios;
    QSet<QString> sexos;
    nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [CATALOGO EMPLEADOS] ORDER BY NTRAB"));
    for (; !rs.eof(); rs.moveNext()) {
        const QString emp = rs.text(QStringLiteral("NTRAB"));
        const QString rfc = rs.text(QStringLiteral("NRFC")), curp = rs.text(QStringLiteral("NCURP")), imss = rs.text(QStringLiteral("NAFIL"));
        ASSERT_EQ(rfc.size(), 13) << emp.toStdString();
        ASSERT_EQ(curp.size(), 18) << emp.toStdString();
        ASSERT_EQ(imss.size(), 11) << emp.toStdString();
        EXPECT_EQ(nText::rfcCheckDigit(rfc.left(12)), rfc[12]) << rfc.toStdString();
        EXPECT_EQ(nText::curpCheckDigit(curp.left(17)), curp[17]) << curp.toStdString();
        EXPECT_EQ(nText::nssCheckDigit(imss.left(10)), imss[10]) << imss.toStdString();
        const QDate alta = rs.toDate(QStringLiteral("NEMPFECA")), nac = rs.toDate(QStringLiteral("NFNACIMIENTO"));
        EXPECT_LT(alta, e.inicio);
        EXPECT_EQ(curp.mid(4, 6), nac.toString(QStringLiteral("yyMMdd")));
        // the CURP says H or M, the employee file M or F
        EXPECT_EQ(curp.mid(10, 1), rs.text(QStringLiteral("NSEXO")) == QLatin1String("F") ? QStringLiteral("M") : QStringLiteral("H"));
        // the payroll's number, which an edit of the employee asks for
        EXPECT_EQ(rs.text(QStringLiteral("NTrabNOM")), emp);
        // the employment history starts at the hire
        EXPECT_EQ(rs.text(QStringLiteral("MOVTOS")).right(7), QStringLiteral("A") + alta.toString(QStringLiteral("ddMMyy")));
        anios << int(alta.daysTo(e.inicio) / 365);
        sexos << rs.text(QStringLiteral("NSEXO"));
    }
    EXPECT_GE(*std::max_element(anios.begin(), anios.end()), 15);
    EXPECT_EQ(*std::min_element(anios.begin(), anios.end()), 0);
    EXPECT_EQ(sexos, (QSet<QString>{QStringLiteral("F"), QStringLiteral("M")}));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT NEMPFECA FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"), {kvbench::kEmpleadoTresAnios})
                  .toDate(),
              e.inicio.addDays(e.dias - 1).addMonths(-38));
    // Earlier weeks: permits and a sanction, authorised overtime.
    if (e.inicio.daysTo(reloj) > 12) {
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO PERMISOS]")), 3);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_HEHORAS > 0")), 2);
    }
    // Nothing placed from the clock's first day on; those punches wait on the clock, the new
    // hires' among them and the terminated employee's not.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH >= ? AND REG_ENTRADA1 <> 0"), {reloj}), 0);
    Demo::ConectarReloj(e);
    const auto clock = kv::devices::SimClockNet::find(QStringLiteral("192.168.1.201"));
    ASSERT_TRUE(clock);
    QSet<qint64> quienes;
    for (const auto& p : clock->log) {
        EXPECT_GE(p.when.date(), reloj);
        quienes << p.user;
    }
    const QList<Demo::Alta> altas = Demo::Altas(e);
    if (!Demo::ChecadasAltas(e).isEmpty()) {
        EXPECT_TRUE(quienes.contains(altas[0].empleado) && quienes.contains(altas[1].empleado));
    }
    EXPECT_FALSE(quienes.contains(Demo::kEmpleadoBaja));
    EXPECT_TRUE(clock->users.contains(altas[1].empleado));
    // The payroll source: every employee in key order, the new hires last, one termination.
    QFile f(Demo::ArchivoNomina());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lineas = QString::fromUtf8(kv::gzip::decompress(f.readAll(), 1 << 24)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lineas.size(), 2 + 42);
    EXPECT_EQ(lineas[1], QStringLiteral("[CATALOGO EMPLEADOS]42"));
    int bajas = 0, anterior = 0;
    for (int i = 2; i < lineas.size(); ++i) {
        const QStringList c = lineas[i].split(QLatin1Char('|'));
        ASSERT_EQ(c.size(), 41) << lineas[i].toStdString();
        EXPECT_GT(c[0].toInt(), anterior);
        anterior = c[0].toInt();
        if (c[7] == QLatin1String("0")) {
            ++bajas;
            EXPECT_EQ(c[0].toInt(), Demo::kEmpleadoBaja);
            EXPECT_EQ(c[22], Demo::FechaBaja(e).toString(QStringLiteral("dd/MM/yyyy")));
        }
    }
    EXPECT_EQ(bajas, 1);
    EXPECT_EQ(anterior, altas[1].empleado);
}

KV_DB_TEST_SUITE(DemoDb);

} // namespace
