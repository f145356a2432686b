// Rule formulas: strict left-to-right reduction, percent, the two filters, nesting depth,
// malformed texts in the run (0) and in the check (-1), and the rounding of the result.
#include "common/TestDb.h"
#include "payroll/reglas/Ecuaciones.h"

#include <gtest/gtest.h>

namespace {

using kv::payroll::Expresion;

struct FormulaCaso {
    const char* texto;
    double corrida; // run mode, rounded
    double revision; // check mode
};

Expresion::Valores formulaValores()
{
    Expresion::Valores v {};
    v[1] = 6;     // PDIATRA
    v[2] = 0;     // PDIAAUS
    v[3] = 2;     // PDIARET
    v[4] = 7;     // PDIAPER
    v[5] = 1.5;   // PHDOBLES
    v[6] = 300;   // TSDODIA
    v[8] = 1;     // PDIAVAC
    v[13] = 1;    // DESCLAB
    return v;
}

Expresion::Resultados formulaResultados()
{
    Expresion::Resultados r {};
    r[5] = 40;
    r[12] = 3;
    r[99] = 9;
    return r;
}

TEST(Formula, TablaDeCasos)
{
    const FormulaCaso casos[] = {
        // no precedence; only parentheses group
        {"2 + 3 * 4", 20, 20},
        {"2 + (3 * 4)", 14, 14},
        {"10 / 4", 2.5, 2.5},
        {"10 \\ 4", 2.5, 2.5},
        {"7 / 0", 0, 0},
        {"7 / (2 - 2)", 0, 0},
        {"(0 - 5)", -5, -5},
        {"((( 1 )))", 1, 1},
        {"(1) + 2", 3, 3},
        // percent of the value on its left; a group followed by % keeps its value
        {"200 + 10%", 220, 220},
        {"80 - 25%", 60, 60},
        {"50 * 10%", 250, 250},
        {"200 + 10% + 5", 225, 225},
        {"(10) % 5", 10, 10},
        // filters keep the left value or give 0
        {"PDIATRA > 5", 6, 6},
        {"PDIATRA > 6", 0, 0},
        {"PDIATRA < 7", 6, 6},
        {"PDIATRA < 6", 0, 0},
        // tokens dropped before "(" and after ")"
        {"2(3)", 3, 3},
        {"1 + 2(3)", 4, 4},
        {"(2)3", 2, 2},
        // blanks do not end a token; numbers read up to a second point
        {"1 2", 12, 12},
        {"PDIA TRA", 6, 6},
        {"1.5.2", 1.5, 1.5},
        {".", 0, 0},
        // names, case-insensitive, and their slots; the check reads 100 for a name at 0
        {"pdiatra * TsdoDia", 1800, 1800},
        {"PDIATRA / PDIAAUS", 0, 6.0 / 100},
        {"MINRETARDOS + HORASTRAB + HORASDIA", 14, 14},
        {"ENTRADA1", 0, 100},
        {"PHDOBLES * 2", 3, 3},
        {"REGLA5 + REGLA 12", 43, 200},
        {"REGLA99", 9, 100},
        {"regla5", 40, 100},
        // malformed: 0 in the run, -1 in the check
        {"", 0, 0},
        {"   ", 0, 0},
        {"-5", 0, -1},
        {"1 + * 2", 0, -1},
        {"(1", 0, -1},
        {"1)", 0, -1},
        {"1 +", 0, -1},
        {"(1) +", 0, -1},
        {"(-1)", 0, -1},
        {"PDIATRA2", 0, -1},
        {"PDIA_TRA", 0, -1},
        {"5X", 0, -1},
        {"2 # 3", 0, -1},
        // rule numbers outside 1..99 fail the run only
        {"REGLA0", 0, 100},
        {"REGLA100", 0, 100},
        // well formed and -1: the check cannot tell it from a malformed one
        {"99 - 100", -1, -1},
    };
    const auto v = formulaValores();
    const auto r = formulaResultados();
    for (const FormulaCaso& c : casos) {
        const Expresion e(QString::fromUtf8(c.texto), Expresion::Dialecto::Formula);
        EXPECT_DOUBLE_EQ(e.corrida(r, v), c.corrida) << c.texto;
        EXPECT_NEAR(e.revision(v), c.revision, 0.005) << c.texto;
    }
}

TEST(Formula, Redondeo)
{
    const Expresion::Valores v {};
    const Expresion::Resultados r {};
    const struct {
        const char* texto;
        bool sinRedondeo;
        double esperado;
    } casos[] = {
        {"2.675", false, 2.68},
        {"0 - 2.675", false, -2.68},
        {"10 / 3", false, 3.33},
        {"10 / 3", true, 10.0 / 3},
        {"2 / 3", false, 0.67},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(Expresion(QString::fromUtf8(c.texto), Expresion::Dialecto::Formula).corrida(r, v, c.sinRedondeo),
                         c.esperado)
            << c.texto;
}

TEST(Formula, Profundidad)
{
    kvtest::MsgBoxRecorder cajas;
    const auto anidado = [](int n) { return QString(n, QLatin1Char('(')) + QStringLiteral("1") + QString(n, QLatin1Char(')')); };
    const Expresion veinte(anidado(20), Expresion::Dialecto::Formula);
    EXPECT_FALSE(veinte.malformada());
    EXPECT_DOUBLE_EQ(veinte.revision(), 1);
    const Expresion::Valores v {};
    const Expresion::Resultados r {};
    EXPECT_DOUBLE_EQ(kv::payroll::SolveEc(anidado(21), -1, r, v, false), -1);
    EXPECT_DOUBLE_EQ(kv::payroll::SolveEc(anidado(21), 0, r, v, false), 0);
    ASSERT_EQ(cajas.prompts().size(), 2);
    EXPECT_EQ(cajas.prompts().at(0), QStringLiteral("20 Niveles de profundidad execedidos."));
}

// The rule window shows why and where a formula is wrong, counted on the text as typed.
TEST(Formula, RazonYPosicion)
{
    const struct {
        const char* texto;
        Expresion::Fallo fallo;
        int posicion;
    } casos[] = {
        {"  -5", Expresion::Fallo::Operador, 3},
        {"1 + * 2", Expresion::Fallo::Operador, 5},
        {"PDIATRA + PDIAX", Expresion::Fallo::NombreDesconocido, 15},
        {"(1 + 2", Expresion::Fallo::SinCerrar, 6},
        {"1 + 2)", Expresion::Fallo::CierreSobrante, 6},
        {"3 + 4 +", Expresion::Fallo::OperadorFinal, 7},
        {"3 ; 4", Expresion::Fallo::Caracter, 3},
        {"12AB", Expresion::Fallo::LetraEnNumero, 3},
        {"PDIATRA + 1", Expresion::Fallo::Ninguno, 0},
    };
    for (const auto& c : casos) {
        const Expresion e(QString::fromUtf8(c.texto), Expresion::Dialecto::Formula);
        EXPECT_EQ(e.fallo(), c.fallo) << c.texto;
        EXPECT_EQ(e.posicion(), c.posicion) << c.texto;
        EXPECT_EQ(e.razon().isEmpty(), c.fallo == Expresion::Fallo::Ninguno) << c.texto;
    }
}

// Read once, evaluated with other values: the same results as reading the text each time.
TEST(Formula, UnaLecturaMuchasEvaluaciones)
{
    const QString texto = QStringLiteral("PDIATRA * TSDODIA + REGLA5 > 100");
    const Expresion e(texto, Expresion::Dialecto::Formula);
    Expresion::Valores v {};
    Expresion::Resultados r {};
    for (int dias = 0; dias <= 7; ++dias) {
        v[1] = dias;
        v[6] = 12.5;
        r[5] = dias * 3;
        EXPECT_DOUBLE_EQ(e.corrida(r, v), kv::payroll::SolveEc(texto, 0, r, v, false)) << dias;
    }
    v[1] = 2;
    r[5] = 0;
    EXPECT_DOUBLE_EQ(e.corrida(r, v), 0); // 25 is not above 100
}

} // namespace
