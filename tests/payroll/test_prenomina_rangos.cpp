// Calendar helpers of the pre-payroll: notes on a modified period, edition 12's fixed weekly
// overtime, the hour texts and the hours of a day from its punches.
#include "payroll/prenomina/RangosPrenomina.h"

#include <gtest/gtest.h>

namespace prenomina_rangos {

using namespace kv::payroll;

TEST(PrenominaRangos, Notas)
{
    // Style 16 of the date texts: day and month.
    const QDate ini(2026, 3, 1), fin(2026, 3, 15);
    const QString ambas = notasRangos(ini, fin, QDate(2026, 2, 26), QDate(2026, 3, 13));
    EXPECT_TRUE(ambas.startsWith(QStringLiteral("- La fecha inicial del periodo ha sido modificada del 01/03 al 26/02")));
    EXPECT_TRUE(ambas.contains(QStringLiteral("- La fecha final del periodo ha sido modificada del 15/03 al 13/03")));
    EXPECT_TRUE(notasRangos(ini, fin, ini, fin).isEmpty());
    EXPECT_TRUE(notasRangos(ini, fin, QDate(), QDate()).isEmpty());
    EXPECT_TRUE(notasRangos(ini, fin, QDate(2026, 3, 3), QDate()).isEmpty()) << "a later start is not noted";
}

std::vector<DiaPrenomina> semanas(int n, int turno)
{
    std::vector<DiaPrenomina> dias(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        DiaPrenomina& d = dias[size_t(i)];
        d.Fecha = QDate(2026, 3, 2).addDays(i);
        d.Turno = turno;
        d.EsDescanso = i % 7 == 6;
        d.HorasTrabajadas = d.EsDescanso ? 0 : 8;
    }
    return dias;
}

TEST(PrenominaRangos, HorasFijas)
{
    auto dias = semanas(28, 3);
    dias[8].Turno = 1; // week 2 works a day on shift 1
    for (int i : {16, 17}) { // week 3 has two absences
        dias[size_t(i)].Turno = 0;
        dias[size_t(i)].HorasTrabajadas = 0;
    }
    ConceptosPrenomina c;
    HorasFijasQuincenales(dias, 50, 9, c);
    // Weeks 1 and 4 earn 7 hours each (the rest day on shift 3 counts too) and merge undated.
    ASSERT_EQ(c.NumConceptos(), 1);
    EXPECT_EQ(c.filas()[0].Unidades, 14);
    EXPECT_EQ(c.filas()[0].Turno, 3);

    ConceptosPrenomina nada;
    HorasFijasQuincenales(semanas(14, 3), 50, 9, nada);
    EXPECT_EQ(nada.NumConceptos(), 0) << "only 4 or 5 whole weeks";
}

TEST(PrenominaRangos, HorasYTextos)
{
    EXPECT_EQ(HorasF(7.5), QStringLiteral(" 7:30"));
    EXPECT_EQ(HorasF(12.25), QStringLiteral("12:15"));
    EXPECT_EQ(HorasF(0), QString());
    EXPECT_EQ(HorasF(8), QStringLiteral(" 8:00"));

    const struct {
        int e1, s1, e2, s2;
        bool restar;
        double horas;
    } casos[] = {
        {480, 840, 900, 1080, false, 9}, {480, 840, 900, 1080, true, 8.5}, {480, 960, -1, -1, true, 6.5},
        {1320, -1, -1, 360, false, 8},   // through midnight
        {480, -1, -1, -1, false, 0},
    };
    for (const auto& k : casos) EXPECT_DOUBLE_EQ(printHoras(k.e1, k.s1, k.e2, k.s2, -1, k.restar), k.horas) << k.e1 << " " << k.s2;
}

} // namespace prenomina_rangos
