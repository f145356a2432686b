// Production hours and the departmental breakdown over an employee's days, and the copy of the
// breakdown into the production capture, on both engines.
#include "attendance/SchemaAttendance.h"
#include "PrenominaFixture.h"
#include "controls/nConnection.h"
#include "core/Registro.h"
#include "core/Sql.h"
#include "engine/RegistroEngine.h"
#include "payroll/SchemaPayroll.h"
#include "payroll/prenomina/OpcionesPrenomina.h"
#include "payroll/prenomina/PagarDias.h"
#include "payroll/prenomina/ProduccionPrenomina.h"
#include "production/SchemaProduction.h"
#include "production/produccion/Produccion.h"

#include <gtest/gtest.h>

namespace prenomina_lect_prod {

using namespace kv::payroll;

const QDate kLunes(2026, 3, 2);

class PrenominaProduccion : public kvtest::PrenominaDbTest {
protected:
    void captura(int supervisor, int consec, long emp, int dia, double h1, int cc1, int dp1, double h2 = 0, int cc2 = 0, int dp2 = 0)
    {
        exec(QStringLiteral("INSERT INTO [CAPTURA DE PRODUCCION] (CP_Supervisor, CP_Consec1, CP_Consec2, CP_Fecha, CP_EMPCVE, CP_Uni1, "
                            "CP_Cc1, CP_Dp1, CP_Uni2, CP_Cc2, CP_Dp2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {supervisor, consec, consec, Sql::fechaParam(kLunes.addDays(dia)), qlonglong(emp), h1, cc1, dp1, h2, cc2, dp2});
    }
    long cuenta(const QString& where)
    {
        return long(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [CAPTURA DE PRODUCCION] WHERE ") + where).toLongLong());
    }
    static std::vector<DiaPrenomina> semana()
    {
        std::vector<DiaPrenomina> dias(7);
        for (int i = 0; i < 7; ++i) {
            dias[size_t(i)].Fecha = kLunes.addDays(i);
            dias[size_t(i)].HorasTrabajadas = 9;
            dias[size_t(i)].CentroCosto = 1;
            dias[size_t(i)].Departamento = 2;
        }
        return dias;
    }
};

TEST_P(PrenominaProduccion, TraspasoReemplazaSoloLoCopiado)
{
    EXPECT_FALSE(UsaDesglosePorDepto());
    captura(4, 1, 11, 0, 8, 1, 1);  // a supervisor's own capture
    captura(0, 1, 11, 1, 8, 1, 1);  // copied by an earlier run
    captura(0, 2, 11, 9, 8, 1, 1);  // outside the period
    exec(QStringLiteral("INSERT INTO [MOVIMIENTOS DESGLOSE DEPARTAMENTO] (IPYEAR, IPTIPO, IPNO, ATRAB, ACONC, ACONS, AINICIO, HORAS, "
                        "HorasExtras, ACCTO, ADEP) VALUES (2026, 1, 10, 12, 1, 1, ?, 8, 0, 5, 6)"),
         {Sql::fechaParam(kLunes.addDays(2))});
    EXPECT_TRUE(UsaDesglosePorDepto());
    ASSERT_TRUE(TraspasaDesglose(kLunes, kLunes.addDays(6)));
    EXPECT_EQ(cuenta(QStringLiteral("CP_Supervisor = 4")), 1) << "the supervisor's capture stays";
    EXPECT_EQ(cuenta(QStringLiteral("CP_Supervisor = 0 AND CP_EMPCVE = 11")), 1) << "only the period's copy goes";
    EXPECT_EQ(cuenta(QStringLiteral("CP_EMPCVE = 12 AND CP_Uni1 = 8 AND CP_Cc1 = 5 AND CP_Dp1 = 6 AND CP_Cc2 = 0 AND CP_Dp2 = 0")), 1);
    // Run again: the same result, no duplicate key.
    ASSERT_TRUE(TraspasaDesglose(kLunes, kLunes.addDays(6)));
    EXPECT_EQ(cuenta(QStringLiteral("CP_EMPCVE = 12")), 1);
}

TEST_P(PrenominaProduccion, HorasPorDepartamento)
{
    captura(1, 1, 11, 0, 3, 5, 6);
    captura(1, 2, 11, 0, 6, 1, 2);
    captura(1, 3, 12, 0, 7, 3, 4, 2, 3, 4);
    captura(1, 4, 12, 0, 1, 8, 8);
    captura(1, 5, 13, 8, 1, 1, 1); // after the period's days
    kv::production::cProduccion p;
    ASSERT_TRUE(p.CargarProduccion(kLunes, kLunes.addDays(9)));

    // Breakdown: a slot for 5/6 and the remainder in the day's own 1/2.
    std::vector<DiaPrenomina> d = semana();
    p.Filtrar_Empleado(11);
    ASSERT_TRUE(CalculaProduccionDesglose(p, d, kLunes));
    EXPECT_DOUBLE_EQ(d[0].Desglose[0].HorasNormales, 3);
    EXPECT_EQ(d[0].Desglose[0].CentroCosto1, 5);
    EXPECT_DOUBLE_EQ(d[0].Desglose[1].HorasNormales, 6);
    EXPECT_EQ(d[0].Desglose[1].Departamento1, 2);
    EXPECT_DOUBLE_EQ(getHorasDesglose(d[0]), 9);

    // Capture: the first entry sets the day, ignoring its hours when asked; the next fills a slot.
    for (bool ignorar : {false, true}) {
        std::vector<DiaPrenomina> c = semana();
        c[3].HorasExtras = 2;
        p.Filtrar_Empleado(12);
        ASSERT_TRUE(CalculaProduccionCaptura(p, c, kLunes, ignorar));
        EXPECT_DOUBLE_EQ(c[0].HorasTrabajadas, ignorar ? 9 : 7);
        EXPECT_EQ(c[0].CentroCosto, 3);
        EXPECT_DOUBLE_EQ(c[0].HorasExtras, 2);
        EXPECT_EQ(c[0].CentroCostoProduccion, 3);
        EXPECT_DOUBLE_EQ(c[3].HorasExtras, 0);
        EXPECT_DOUBLE_EQ(c[0].Desglose[0].HorasNormales, 1);
        EXPECT_EQ(c[0].Desglose[0].CentroCosto1, 8);
    }
    // An entry after the days ends the employee's distribution.
    std::vector<DiaPrenomina> f = semana();
    p.Filtrar_Empleado(13);
    EXPECT_FALSE(CalculaProduccionCaptura(p, f, kLunes, false));
}

KV_DB_TEST_SUITE(PrenominaProduccion);

} // namespace prenomina_lect_prod
