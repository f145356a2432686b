// Overtime rounding: every rule by mode, thresholds and edition, the row passes of the two
// windows, and the stored options.
#include "HorasFixture.h"

#include "attendance/RedondeoHE.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"

#include <gtest/gtest.h>

using namespace RedondeoHE;

namespace {

Opciones redondeoOpc(int modo, double a, double b)
{
    Opciones o;
    o.modo = modo;
    for (double& t : o.t) t = 0;
    o.t[modo == 1 ? 0 : 2] = a;
    o.t[modo == 1 ? 1 : 3] = b;
    return o;
}

double hm(int h, int m) { return h + m / 60.0; }

} // namespace

TEST(RedondeoHE, StandardRuleByModeAndThresholds)
{
    struct Caso { int modo; double a, b, x, esperado; };
    const Caso casos[] = {
        {1, 50, 49, 1.5, 2},    {1, 50, 49, 1.49, 1},  {1, 50, 49, 1.495, 2}, // FNredo2 first makes 1.5
        {1, 50, 49, 3, 3},      {1, 50, 49, 0.05, 0},  {1, 75, 25, 1.3, 1.3}, // neither threshold
        {1, 75, 25, 1.8, 2},    {1, 75, 25, 1.25, 1},  {1, 0, 0, 1.01, 2},    // empty boxes: every fraction up
        {2, 75, 25, 1.8, 2},    {2, 75, 25, 1.4, 1.5}, {2, 75, 25, 1.2, 1},
        {2, 75, 25, 1.25, 1.5}, {2, 75, 25, 2.75, 3},  {2, 75, 25, 4, 4},
    };
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(Redondea(c.x, redondeoOpc(c.modo, c.a, c.b)), c.esperado) << c.modo << " " << c.x;
}

TEST(RedondeoHE, DirectRuleSkipsTheTwoDecimalStep)
{
    const Opciones o = redondeoOpc(1, 50, 49);
    EXPECT_DOUBLE_EQ(RedondeaDirecto(1.4, o), 1);
    EXPECT_DOUBLE_EQ(RedondeaDirecto(1.5, o), 2);
    EXPECT_DOUBLE_EQ(RedondeaDirecto(2, o), 2);
    // Read directly "0.045" counts 45; the standard rule first makes it 0.05 (5). Both go down.
    EXPECT_DOUBLE_EQ(RedondeaDirecto(0.045, o), 0);
    EXPECT_DOUBLE_EQ(Redondea(0.045, o), 0);
}

TEST(RedondeoHE, MinutesRuleOfEdition33)
{
    struct Caso { double x, esperado; };
    const Caso casos[] = {
        {0.3, 0}, {0.5, 0.5}, {0.7, 1}, {hm(1, 19), 1}, {hm(1, 20), 1.5}, {hm(1, 39), 1.5}, {hm(1, 40), 2},
        {119.6 / 60.0, 2}, // the hour comes from the rounded minutes: 1 h 59.6 min is two hours
        {0, 0},
    };
    for (const Caso& c : casos) EXPECT_DOUBLE_EQ(redondeoQuelvar(c.x), c.esperado) << c.x;
}

TEST(RedondeoHE, MinutesRuleOfEdition31BothVariants)
{
    const Opciones o = redondeoOpc(2, 45, 15);
    struct Caso { double x, porFecha, porEmpleado; };
    const Caso casos[] = {
        {hm(0, 40), 0, 0},          // below 50 minutes in all
        {hm(0, 50), 1, 1},          // 50 minutes reach the whole hour
        {hm(1, 20), 1.5, 1.5},      {hm(1, 44), hm(1, 44), 1.5}, // the variants part at T2 - 1
        {hm(1, 50), 2, 2},          {hm(1, 15), 1.5, 1.5},       // the half-hour test fires first
        {hm(1, 10), 1, 1},          {0, 0, 0},
        {119.6 / 60.0, 2, 2},       // 1 h 59.6 min is two whole hours
    };
    for (const Caso& c : casos) {
        EXPECT_NEAR(redondeoDostrin(c.x, o, Variante::PorFecha), c.porFecha, 1e-12) << c.x;
        EXPECT_NEAR(redondeoDostrin(c.x, o, Variante::PorEmpleado), c.porEmpleado, 1e-12) << c.x;
    }
    // In mode 1 the rule gives nothing at all.
    EXPECT_EQ(redondeoDostrin(hm(2, 30), redondeoOpc(1, 50, 49), Variante::PorFecha), 0);
    EXPECT_EQ(redondeoDostrin(hm(2, 30), redondeoOpc(1, 50, 49), Variante::PorEmpleado), 0);
}

TEST(RedondeoHE, WhichRuleEachWindowApplies)
{
    const Opciones o = redondeoOpc(2, 45, 15);
    const double x = hm(1, 44); // 1.7333
    struct Caso { int edicion; const char* empresa; double porFecha, porEmpleado; };
    const Caso casos[] = {
        {Insta::kEdicion31, "", hm(1, 44), 1.5},
        {33, "", 2, 2},
        // Standard: 1.73 -> ".73" >= 45 -> 2 per date; per employee FNredo1 gives 1.7 -> ".70" -> 2.
        {0, "", 2, 2},
        {0, "TRAVEN", 2, 2},
    };
    for (const Caso& c : casos) {
        EXPECT_NEAR(porEdicion(x, o, c.edicion), c.porFecha, 1e-12) << c.edicion;
        EXPECT_NEAR(porEdicionEmpleado(x, o, c.edicion, QString::fromLatin1(c.empresa)), c.porEmpleado, 1e-12) << c.edicion;
    }
    // FNredo1 first: 1.29 becomes 1.2 (".20" below 25: the whole hour), where the per-date rule
    // reads ".29" and takes the half hour.
    EXPECT_DOUBLE_EQ(porEdicion(1.29, redondeoOpc(2, 75, 25), 0), 1.5);
    EXPECT_DOUBLE_EQ(porEdicionEmpleado(1.29, redondeoOpc(2, 75, 25), 0, QString()), 1);
    EXPECT_DOUBLE_EQ(porEdicionEmpleado(1.29, redondeoOpc(2, 75, 25), 0, QStringLiteral("TRAVEN")), 1);
}

TEST(RedondeoHE, RowPassOfThePerDateWindow)
{
    const Opciones o = redondeoOpc(1, 50, 49);
    QList<Renglon> filas = {
        {1, true, 1.6, 0.25, false}, // typed hours are replaced by the rounded generated hours
        {2, false, 1.6, 0, false},   // not authorised
        {3, true, 0, 1.0, false},    // nothing generated
        {0, true, 2.7, 0, false},    // the trailing empty row
        {4, true, 3.2, 3.2, false},
    };
    EXPECT_TRUE(RedondeaRenglones(filas, 0, o, 0));
    EXPECT_EQ(filas[0].horas, 2);
    EXPECT_TRUE(filas[0].horasModificadas);
    EXPECT_FALSE(filas[1].horasModificadas);
    EXPECT_EQ(filas[2].horas, 1.0);
    EXPECT_FALSE(filas[2].horasModificadas);
    EXPECT_EQ(filas[3].horas, 0);
    EXPECT_EQ(filas[4].horas, 3);
    // One row only; a row that cannot be rounded says nothing was.
    QList<Renglon> una = {{1, true, 1.6, 0, false}, {2, true, 2.6, 0, false}};
    EXPECT_TRUE(RedondeaRenglones(una, 2, o, 0));
    EXPECT_EQ(una[0].horas, 0);
    EXPECT_EQ(una[1].horas, 3);
    EXPECT_FALSE(RedondeaRenglones(una, 3, o, 0));
    // Edition 31 in mode 1 gives every rounded row 0 hours.
    QList<Renglon> cero = {{1, true, 2.5, 2.5, false}};
    EXPECT_TRUE(RedondeaRenglones(cero, 0, o, Insta::kEdicion31));
    EXPECT_EQ(cero[0].horas, 0);
}

TEST(RedondeoHE, StatusStripPassMarksOnlyChangedRows)
{
    const Opciones o = redondeoOpc(2, 45, 15);
    QList<Renglon> filas = {{0, true, 0, hm(1, 20), false}, {0, true, 0, 1.5, false}, {0, false, 0, 0, false}};
    EXPECT_TRUE(Redondear(filas, o));
    EXPECT_EQ(filas[0].horas, 1.5);
    EXPECT_TRUE(filas[0].horasModificadas);
    EXPECT_FALSE(filas[1].horasModificadas);
    EXPECT_FALSE(filas[2].horasModificadas);
    EXPECT_FALSE(Redondear(filas, o));
}

namespace {
class RedondeoOpciones : public kvtest::HorasTest {};
} // namespace

TEST_P(RedondeoOpciones, StoredOptionsAndDefaults)
{
    struct Caso { const char* redo; const char* redora; int modo; double t0, t1, t2, t3; };
    const Caso casos[] = {
        {"", "", 1, 50, 49, 0, 0},          {"0", "60|30", 1, 60, 30, 0, 0},
        {"2", "75|25", 2, 0, 0, 75, 25},    {"1", "0|0", 1, 50, 49, 0, 0},
        {"2", "70", 2, 0, 0, 70, 49},       {"1", "abc|20", 1, 50, 20, 0, 0},
    };
    for (const Caso& c : casos) {
        RutinasAsistencia::RegisterPut(QStringLiteral("HEXT_REDO"), QString::fromLatin1(c.redo));
        RutinasAsistencia::RegisterPut(QStringLiteral("HEXT_REDORA"), QString::fromLatin1(c.redora));
        const Opciones o = leer();
        EXPECT_EQ(o.modo, c.modo) << c.redo << " " << c.redora;
        EXPECT_EQ((std::vector<double>{o.t[0], o.t[1], o.t[2], o.t[3]}), (std::vector<double>{c.t0, c.t1, c.t2, c.t3}))
            << c.redo << " " << c.redora;
    }
    ASSERT_TRUE(grabar(2, QStringLiteral("80"), QStringLiteral("20")));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("HEXT_REDO")), QStringLiteral("2"));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("HEXT_REDORA")), QStringLiteral("80|20"));
}

KV_DB_TEST_SUITE(RedondeoOpciones);
