// The per-employee overtime period: generated and authorised hours by date, the authorising
// actions and the save with the user's rights checked on every path.
#include "HorasExtrasFixture.h"

#include "attendance/HorasExtrasEmpleado.h"
#include "attendance/HorasExtrasFecha.h"
#include "core/RutinasAsistencia.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"

namespace {

class HorasEmpleado : public kvtest::HorasExtrasTest {
protected:
    void SetUp() override
    {
        HorasExtrasTest::SetUp();
        if (IsSkipped()) return;
        turno(1);
        hoy = QDate::currentDate();
        periodo(hoy.addDays(-3), hoy.addDays(3));
        empleado(1, QStringLiteral("NTURNO=1;NNOMI=1001"));
    }
    int i(const QDate& d) { return int(hoy.addDays(-3).daysTo(d)); }
    QDate hoy;
};

} // namespace

TEST_P(HorasEmpleado, PeriodDatesWithGeneratedAndAuthorisedHours)
{
    dia(1, hoy, 1, 800, 1845);               // 1.75 generated
    dia(1, hoy.addDays(1), 1, 800, 1700, 2); // authorised, nothing generated
    dia(1, hoy.addDays(-4), 1, 800, 1900, 3); // before the period
    HorasExtrasEmpleado h;
    ASSERT_TRUE(h.cargar(1));
    ASSERT_EQ(h.dias().size(), 7);
    EXPECT_EQ(h.dias().first().fecha, hoy.addDays(-3));
    EXPECT_DOUBLE_EQ(h.dias()[i(hoy)].generadas, 1.75);
    EXPECT_TRUE(h.dias()[i(hoy)].conGeneradas);
    EXPECT_FALSE(h.dias()[i(hoy)].autorizado);
    EXPECT_TRUE(h.dias()[i(hoy.addDays(1))].conGeneradas); // shown with 0 because authorised
    EXPECT_DOUBLE_EQ(h.dias()[i(hoy.addDays(1))].horas, 2);
    EXPECT_FALSE(h.dias()[i(hoy.addDays(2))].conGeneradas); // no day row
    EXPECT_TRUE(h.editable());
    // The total counts every authorised date, also after authorising only some.
    h.alternar(i(hoy));
    EXPECT_DOUBLE_EQ(h.total(), 3.75);
    RedondeoHE::Opciones o;
    EXPECT_TRUE(h.redondear(o, 0, QString())); // 1.75 -> FNredo1 1.7 -> 2
    EXPECT_DOUBLE_EQ(h.total(), 4);
    // A payroll number below 1000 has no payroll type.
    empleado(2, QStringLiteral("NNOMI=7"));
    EXPECT_FALSE(h.cargar(2));
    EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("El empleado no tiene nómina asignada. Por favor verifique el catálogo de empleados."));
}

TEST_P(HorasEmpleado, SavingAuthorisesWithdrawsAndInserts)
{
    dia(1, hoy, 1, 800, 1845);
    entrar(1, QStringLiteral("SSSSSSN"));
    HorasExtrasEmpleado h;
    ASSERT_TRUE(h.cargar(1));
    h.alternar(i(hoy));
    EXPECT_FALSE(h.capturar(i(hoy.addDays(1)), 0.5, 0)); // nothing generated: needs right 7
    EXPECT_EQ(boxes().prompts(), QStringList{HorasExtrasEmpleado::kMsgMasHoras});
    ASSERT_TRUE(h.Grabar());
    EXPECT_DOUBLE_EQ(horas(1, hoy), 1.75);
    h.alternar(i(hoy));
    ASSERT_TRUE(h.Grabar());
    EXPECT_EQ(horas(1, hoy), 0);
    // With right 7 a date without a day row gets one, with the employee's shift.
    entrar(1, QStringLiteral("SSSSSSS"));
    ASSERT_TRUE(h.cargar(1));
    ASSERT_TRUE(h.capturar(i(hoy.addDays(2)), 1.5, 4));
    ASSERT_TRUE(h.Grabar());
    EXPECT_DOUBLE_EQ(horas(1, hoy.addDays(2)), 1.5);
    EXPECT_EQ(contar(QStringLiteral("SELECT REG_TURNO * 10 + REG_HEMOTIVO FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 1 AND REG_ENTRADA1 = 0")), 14);
}

TEST_P(HorasEmpleado, RightsBlockedAndInactiveAreCheckedAtSaving)
{
    dia(1, hoy.addDays(-1), 1, 800, 1845);
    dia(1, hoy, 1, 800, 1845);
    empleado(2, QStringLiteral("NTURNO=1;NNOMI=1001"));
    dia(2, hoy, 1, 800, 1845);
    empleado(3, QStringLiteral("NTURNO=1;NNOMI=1001;NVIGENTE=0"));
    dia(3, hoy, 1, 800, 1845);
    entrar(5); // right 6; may not modify employee 2
    HorasExtrasEmpleado h;
    ASSERT_TRUE(h.cargar(1));
    // "Todos" takes yesterday too, and then the whole save is refused.
    EXPECT_TRUE(h.todos());
    EXPECT_FALSE(h.Grabar());
    EXPECT_EQ(horas(1, hoy.addDays(-1)), 0);
    EXPECT_EQ(horas(1, hoy), 0);
    EXPECT_EQ(boxes().prompts(), QStringList{HorasExtrasFecha::kMsgPasada});
    // Blocked and inactive employees load, marked, and cannot be saved.
    boxes().clear();
    ASSERT_TRUE(h.cargar(2));
    EXPECT_TRUE(h.bloqueado());
    EXPECT_FALSE(h.editable());
    h.alternar(i(hoy));
    EXPECT_FALSE(h.Grabar());
    EXPECT_EQ(horas(2, hoy), 0);
    ASSERT_TRUE(h.cargar(3));
    EXPECT_FALSE(h.editable());
    h.alternar(i(hoy));
    EXPECT_FALSE(h.Grabar());
    EXPECT_EQ(boxes().prompts(), QStringList(2, HorasExtrasEmpleado::kMsgBloqueado));
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("PER_CHKBJ"), QStringLiteral("1")));
    ConfigEmpresa().Leer(true);
    ASSERT_TRUE(h.cargar(3));
    EXPECT_TRUE(h.editable());
    h.alternar(i(hoy));
    EXPECT_TRUE(h.Grabar());
    EXPECT_DOUBLE_EQ(horas(3, hoy), 1.75);
    // A user outside the employee's cost centre does not load it.
    entrar(3);
    EXPECT_FALSE(h.cargar(1));
}

KV_DB_TEST_SUITE(HorasEmpleado);
