// Pre-payroll rules: interval lists, loading the rules in force in rule-number order on both
// engines, the employee filters, the tally conditions, proportional pay, payment periods, bases
// of the amount, rules computed day by day, and the warnings that explain a rule left out.
#include "common/TestDb.h"
#include "controls/NewModule.h"
#include "core/Insta.h"
#include "core/Registro.h"
#include "core/Sql.h"
#include "payroll/RegistroPayroll.h"
#include "payroll/SchemaPayroll.h"
#include "payroll/reglas/ConceptosRegla.h"
#include "payroll/reglas/ReglasPrenomina.h"

#include <gtest/gtest.h>

namespace {

using kv::payroll::ConceptoNuevo;
using kv::payroll::DiaRegla;
using kv::payroll::EmpleadoRegla;
using kv::payroll::PeriodoRegla;
using kv::payroll::Regla;
using kv::payroll::ReglasPrenomina;

// The table fixes the list grammar: tokens split at commas, both ends of a range included, blanks
// around tokens and dashes ignored, and an empty list holding nothing. In "1,3,5-12,14" the value
// 7 matches through the range 5-12, while 13 falls between that range and the token 14.
TEST(Reglas, BuscarOcurrencia)
{
    const struct {
        double valor;
        const char* lista;
        bool esperado;
    } casos[] = {
        {7, "1,3,5-12,14", true}, {13, "1,3,5-12,14", false}, {14, "1,3,5-12,14", true}, {5, "5", true},
        {5, "", false},           {5, " 4 - 6 ", true},       {3, "4 - 6", false},      {6, "1, 6 ,9", true},
        {0, "X", true}, // a lone token that is not a number reads 0
    };
    for (const auto& c : casos) EXPECT_EQ(kv::payroll::BuscarOcurrencia(c.valor, QString::fromUtf8(c.lista)), c.esperado) << c.valor << " " << c.lista;

    // The recorder collects the message boxes, so the test can check that a bad range bound gives
    // false and also tells the user, exactly once.
    kvtest::MsgBoxRecorder cajas;
    EXPECT_FALSE(kv::payroll::BuscarOcurrencia(5, QStringLiteral("a-6"))); // a range bound must be a number
    EXPECT_EQ(cajas.prompts().size(), 1);
}

// The number at the start of a text: blanks, a sign, digits and one decimal point; 0 when none.
TEST(Reglas, NumeroDelTexto)
{
    // Reading stops at the first character that can't extend the number, so "2.5.1" gives 2.5 and
    // "  7 8" gives 7. The 17-digit value is beyond what a double holds exactly, so it is compared
    // as a double and not digit by digit.
    const struct {
        const char* texto;
        double esperado;
    } casos[] = {
        {"12", 12},         {"  7 8", 7},          {"-3", -3},          {"+4", 4},         {"1.5", 1.5},
        {"-0.25x", -0.25},  {"2.5.1", 2.5},        {"12abc", 12},       {"", 0},           {"-", 0},
        {"abc", 0},         {"007", 7},            {"123456789012345", 123456789012345.0},
        {"12345678901234567", 12345678901234567.0}, {" .5", 0.5},
    };
    for (const auto& c : casos) EXPECT_DOUBLE_EQ(kv::payroll::valNumero(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
    // Digits of another script make no number, alone or after plain ones.
    EXPECT_EQ(kv::payroll::valNumero(QString(QChar(0x0663))), 0);
    // Unlike "12abc", which keeps its leading 12, a plain digit followed by a digit of another
    // script makes the whole text read as 0.
    EXPECT_EQ(kv::payroll::valNumero(QStringLiteral("1") + QChar(0x0663)), 0);
}

// Database fixture for the tests that load rules from the table; each test inserts its own rows
// through regla().
class ReglasCarga : public kvtest::DbTest {
protected:
    // The base tables are registered first, then the payroll ones are added to the same catalogue,
    // so that [CATALOGO REGLAS] exists when a test inserts into it.
    void registerSchema() override
    {
        kvtest::DbTest::registerSchema();
        kv::schema::registerPayroll(kv::schema::catalogue());
    }
    // Inserts one rule whose other values derive from its number, so a test can tell which row it
    // got back: rule 5 has the formula "REGLA3 + 3" and a minimum of 6. A failed ASSERT here
    // leaves only this helper, not the test that called it.
    void regla(int cve, bool activa, const QVariant& vigencia, const char* noAplica = "NNNNNNNNNNNNNNNNN")
    {
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO REGLAS] (Reg_Cve, Reg_Desc, Reg_Activo, Reg_Vigencia, "
                                               "Reg_Formula, Reg_NoAplicaPara, Reg_PagarEn, Reg_PerMin) VALUES (?, ?, ?, ?, ?, ?, 'M', ?)"),
                                {cve, QStringLiteral("Regla %1").arg(cve), activa ? 1 : 0, vigencia,
                                 QStringLiteral("REGLA%1 + %1").arg(cve - 2), QString::fromLatin1(noAplica), cve + 1}),
                  1);
    }
};

TEST_P(ReglasCarga, VigentesEnOrdenDeRegla)
{
    // The rows go in as 9, 3, 8, 5, 6, 7, so the ascending result can't come from insertion order.
    // The date is fixed to keep the validity limits independent of the day the test runs.
    const QDate hoy(2026, 5, 20);
    regla(9, true, Sql::fechaParam(hoy));                 // valid until today
    regla(3, true, Sql::fechaParam(Sql::zeroDate()));     // no validity date
    regla(8, true, Sql::fechaParam(hoy.addDays(-1)));     // expired yesterday
    regla(5, true, Sql::fechaParam(hoy.addDays(30)));
    regla(6, false, Sql::fechaParam(hoy.addDays(30)));    // switched off
    regla(7, true, QVariant());                           // no stored date: none, as the zero date
    ReglasPrenomina r;
    ASSERT_TRUE(r.CargarReglas(hoy));
    ASSERT_TRUE(r.HayReglas());
    QList<int> cves;
    for (const Regla& g : r.ReglasVigentes()) cves << g.cve;
    // Rule 8 drops out for its date and rule 6 for its switch. Rule 9 stays because the validity
    // date itself still counts as valid.
    EXPECT_EQ(cves, (QList<int> {3, 5, 7, 9}));
    EXPECT_EQ(r.ReglasVigentes().at(1).perMin, 6);
    EXPECT_EQ(r.ReglasVigentes().at(1).pagarEn, QStringLiteral("M"));
    // The insert gives no value for this list, so the "T" (everybody) has to come from a default.
    EXPECT_EQ(r.ReglasVigentes().at(1).perTipo, QStringLiteral("T"));
    EXPECT_FALSE(r.ReglasVigentes().at(1).formula.malformada());
    EXPECT_FALSE(r.ReglasUsanDiaIncompleto());

    // Only the last flag differs from the other rows, and that one flag is what makes the loaded
    // set report that it uses incomplete days.
    regla(10, true, Sql::fechaParam(hoy), "NNNNNNNNNNNNNNNNS");
    ASSERT_TRUE(r.CargarReglas(hoy));
    EXPECT_TRUE(r.ReglasUsanDiaIncompleto());

    // An empty table is a successful load with no rules, not an error, and a new load replaces the
    // list left by the previous one.
    ASSERT_GE(cnn().execute(QStringLiteral("DELETE FROM [CATALOGO REGLAS]")), 0);
    ASSERT_TRUE(r.CargarReglas(hoy));
    EXPECT_FALSE(r.HayReglas());
}

// The rule look-up of the text fields reads the same table as the run, on either engine.
TEST_P(ReglasCarga, CatalogoDeBusqueda)
{
    kv::Registro reg;
    kv::payroll::registrar(reg);
    const tCatalogo* c = NewModule::catalogo(NewModule::findCatalogo(QStringLiteral("REGLAS"), false));
    ASSERT_NE(c, nullptr);
    regla(4, true, Sql::fechaParam(Sql::zeroDate()));
    // The query is built from the table and field names held by the catalogue entry itself, so a
    // wrong name there makes the statement fail in this test.
    nRecordset rs = cnn().open(QStringLiteral("SELECT [") + c->CampoClave + QStringLiteral("], [") + c->CampoDescripcion +
                               QStringLiteral("] FROM [") + c->Tabla + QStringLiteral("]"));
    ASSERT_TRUE(rs.ok());
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text(QStringLiteral("Reg_Desc")), QStringLiteral("Regla 4"));
}

// The TEST_P cases above run only through this instantiation, which supplies the engines as
// parameters.
KV_DB_TEST_SUITE(ReglasCarga);

// ---- Application to one employee ----

const QDate kReglaLunes(2024, 3, 4);

// In-memory concept table standing in for the real one: it keeps the rows in the order the rules
// add them, so a test can compare both their content and their sequence.
class ReglaTabla : public kv::payroll::TablaConceptos {
public:
    void AgregaConcepto(const ConceptoNuevo& c) override { filas.push_back(c); }
    // Answering that no concept exists, and ignoring deletions, makes each run start from an empty
    // table; the results depend only on the rules and the days passed in.
    bool existe(const QDate&, int) const override { return false; }
    void borra(const QDate&, int, const QString&) override {}
    // "concept:units:amount" of every row, in order.
    QString resumen() const
    {
        QStringList l;
        for (const ConceptoNuevo& c : filas)
            l << QStringLiteral("%1:%2:%3").arg(c.concepto).arg(c.unidades).arg(c.importe);
        return l.join(QLatin1Char(' '));
    }
    // Copies of the rows as received. Tests read it directly for the fields that resumen() leaves
    // out, such as date, shift and comment.
    std::vector<ConceptoNuevo> filas;
};

// Builds a rule that applies to everybody with no condition and puts the formula's value in the
// units of concept 10. Tests then change only the fields they are about.
Regla reglaBase(int cve, const char* formula)
{
    Regla r;
    r.cve = cve;
    // Every list needs its "T", because an empty list matches nobody. For turAsisCve and
    // diaSemana, "T" also keeps the rule computed once for the period instead of day by day.
    for (QString* l : {&r.perTipo, &r.traTipo, &r.nomTipo, &r.ccto, &r.depCve, &r.clalab, &r.pueCve, &r.turCve, &r.empCve,
                       &r.turAsisCve, &r.diaSemana})
        *l = QStringLiteral("T");
    // "U" sends the result to the units and "I" to the amount, while "C" fills the units and works
    // out an amount from them.
    r.baseOper = QStringLiteral("U");
    r.pagarEn = QStringLiteral("C");
    r.formaApli = QStringLiteral("N");
    r.noAplicaPara = QStringLiteral("NNNNNNNNNNNNNNNNN");
    r.perTrab = QStringLiteral("T");
    r.idConCve = 10;
    r.formulaTexto = QString::fromUtf8(formula);
    return r;
}

// The employee all the tests share; the filter cases depend on these numbers. The payroll number
// 1203 yields the types 1, 2 and 3, the groupings "NS" mark only the second one, and the slashes
// in the name come out as blanks in the warnings.
EmpleadoRegla reglaEmpleado()
{
    EmpleadoRegla e;
    e.ntrab = 42;
    e.nombre = QStringLiteral("RUIZ/LARA/EVA");
    e.nnomi = 1203;
    e.nccto = 11;
    e.ndep = 4;
    e.ncl = 2;
    e.npuesto = 8;
    e.nturnoNomi = 1;
    e.ngrupos = QStringLiteral("NS");
    e.salarioDiario = 300;
    e.diasLaborables = 6;
    return e;
}

// Monday to Sunday: six days worked on shift 1, Sunday off.
std::vector<DiaRegla> reglaSemana()
{
    std::vector<DiaRegla> dias;
    for (int i = 0; i < 7; ++i) {
        DiaRegla d;
        d.fecha = kReglaLunes.addDays(i);
        d.turno = 1;
        // Sunday keeps its default hours and day type, so the week has 7 days in the period but 6
        // worked. Formulas see these as PDIAPER and PDIATRA.
        if (i == 6) {
            d.descanso = d.septimo = true;
        } else {
            d.tipoDia = 1;
            d.horasTrabajadas = 8;
        }
        dias.push_back(d);
    }
    return dias;
}

// One row of the table below: prepara edits fresh defaults, and conceptos is the expected summary
// of the rows, where an empty text means that the rule adds none.
struct ReglaCaso {
    const char* nombre;
    std::function<void(Regla&, EmpleadoRegla&, std::vector<DiaRegla>&, PeriodoRegla&)> prepara;
    const char* conceptos;
};

TEST(Reglas, Aplicacion)
{
    // Turns a worked day into an absence. Type and hours change together, so the day enters the
    // absence count and leaves the worked days, which drop from 6 to 5.
    const auto falta = [](std::vector<DiaRegla>& d, int i) {
        d[std::size_t(i)].tipoDia = 2;
        d[std::size_t(i)].horasTrabajadas = 0;
    };
    // The second case shows how the period values reach a formula: 6 worked days * 10 + 7 days in
    // the period = 67.
    const ReglaCaso casos[] = {
        {"sin condicion", [](Regla&, EmpleadoRegla&, std::vector<DiaRegla>&, PeriodoRegla&) {}, "10:100:0"},
        {"formula con valores del periodo",
         [](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>&, PeriodoRegla&) { r.formulaTexto = QStringLiteral("PDIATRA * 10 + PDIAPER"); },
         "10:67:0"},
        {"valor 0 no agrega", [](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>&, PeriodoRegla&) { r.formulaTexto = QStringLiteral("0"); }, ""},
        {"valor negativo se agrega",
         [](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>&, PeriodoRegla&) { r.formulaTexto = QStringLiteral("(0 - 5)"); },
         "10:-5:0"},
        // "X": computed while the tally of flagged days stays below the limit
        {"X sin faltas",
         [](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>&, PeriodoRegla&) {
             // The first flag of noAplicaPara makes absences count. There are none, and 0 is below
             // the limit of 1, so the full 100 is paid.
             r.formaApli = QStringLiteral("X");
             r.diasTope = 1;
             r.noAplicaPara = QStringLiteral("SNNNNNNNNNNNNNNNN");
         },
         "10:100:0"},
        {"X con una falta",
         [&](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>& d, PeriodoRegla&) {
             // One absence equals the limit, and "X" needs a tally strictly below it, so no row is
             // added.
             r.formaApli = QStringLiteral("X");
             r.diasTope = 1;
             r.noAplicaPara = QStringLiteral("SNNNNNNNNNNNNNNNN");
             falta(d, 2);
         },
         ""},
        {"X proporcional, tope 3 y dos faltas",
         [&](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>& d, PeriodoRegla&) {
             // Proportional pay keeps the share of the limit not used up: 90 * (3 - 2) / 3 = 30.
             r.formaApli = QStringLiteral("X");
             r.pagarPC = QStringLiteral("P");
             r.diasTope = 3;
             r.noAplicaPara = QStringLiteral("SNNNNNNNNNNNNNNNN");
             r.formulaTexto = QStringLiteral("90");
             falta(d, 1);
             falta(d, 2);
         },
         "10:30:0"},
        {"X proporcional, tope 4 y un retardo",
         [](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>& d, PeriodoRegla&) {
             // The second flag counts late days, here one: 100 * (4 - 1) / 4 = 75.
             r.formaApli = QStringLiteral("X");
             r.pagarPC = QStringLiteral("P");
             r.diasTope = 4;
             r.noAplicaPara = QStringLiteral("NSNNNNNNNNNNNNNNN");
             d[0].retardo = true;
         },
         "10:75:0"},
        // "S" reaches the limit; proportional pay past the limit is 0, never a deduction
        {"S al llegar al tope",
         [&](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>& d, PeriodoRegla&) {
             r.formaApli = QStringLiteral("S");
             r.diasTope = 1;
             r.noAplicaPara = QStringLiteral("SNNNNNNNNNNNNNNNN");
             falta(d, 2);
         },
         "10:100:0"},
        {"S proporcional pasado el tope",
         [&](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>& d, PeriodoRegla&) {
             // Two absences against a limit of 1 would give 100 * (1 - 2) / 1 = -100. The share is
             // held at 0, and a value of 0 adds no row.
             r.formaApli = QStringLiteral("S");
             r.pagarPC = QStringLiteral("P");
             r.diasTope = 1;
             r.noAplicaPara = QStringLiteral("SNNNNNNNNNNNNNNNN");
             falta(d, 2);
             falta(d, 3);
         },
         ""},
        {"S sin llegar", [](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>&, PeriodoRegla&) {
             r.formaApli = QStringLiteral("S");
             r.diasTope = 1;
             r.noAplicaPara = QStringLiteral("SNNNNNNNNNNNNNNNN");
         },
         ""},
        {"S con dias laborados",
         [](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>&, PeriodoRegla&) {
             // This flag counts worked days, and the six of the standard week just reach the limit
             // of 6.
             r.formaApli = QStringLiteral("S");
             r.diasTope = 6;
             r.noAplicaPara = QStringLiteral("NNNNNNNNNNNNSNNNN");
         },
         "10:100:0"},
        // payment period
        {"M sin el minimo",
         [](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>&, PeriodoRegla&) {
             // The standard week has no work on its rest day, so the minimum of 1 isn't met. The
             // next case differs only in five hours on Sunday, and then it pays.
             r.pagarEn = QStringLiteral("M");
             r.perMin = 1;
         },
         ""},
        {"M con el minimo",
         [](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>& d, PeriodoRegla&) {
             r.pagarEn = QStringLiteral("M");
             r.perMin = 1;
             d[6].horasTrabajadas = 5; // worked on the rest day
         },
         "10:100:0"},
        {"fin de mes en el periodo que lo es",
         [](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>&, PeriodoRegla& p) {
             r.pagarEn = QStringLiteral("U");
             p.mesPago = QStringLiteral("U");
         },
         "10:100:0"},
        {"periodo 2 en el periodo 1",
         [](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>&, PeriodoRegla& p) {
             r.pagarEn = QStringLiteral("2");
             p.mesPago = QStringLiteral("1");
         },
         ""},
        // bases of the amount
        {"importe", [](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>&, PeriodoRegla&) { r.baseOper = QStringLiteral("I"); }, "10:0:100"},
        {"unidades calculando importe",
         [](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>&, PeriodoRegla& p) {
             // The amount is units * daily salary * the concept's percentage: 2 * 300 * 50 % =
             // 300. The function answers 50 only for concept 10, which also checks that the rule's
             // own concept is asked for.
             r.baseOper = QStringLiteral("C");
             r.formulaTexto = QStringLiteral("2");
             p.porcentajeConcepto = [](int c) { return c == 10 ? 50.0 : 0.0; };
         },
         "10:2:300"},
        {"unidades calculando importe sin concepto",
         [](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>&, PeriodoRegla&) {
             // Without a concept both figures are 0, yet the row is still added, unlike a formula
             // whose value is 0.
             r.baseOper = QStringLiteral("C");
             r.idConCve = 0;
         },
         "0:0:0"},
        // employee filters; an empty list (not "T") holds nobody
        {"tipos del numero de nomina",
         [](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>&, PeriodoRegla&) {
             // All five filters must hold at once: the three types read from 1203, 11 inside
             // 10-12, and 42 in the list.
             r.perTipo = QStringLiteral("1");
             r.traTipo = QStringLiteral("2");
             r.nomTipo = QStringLiteral("3");
             r.ccto = QStringLiteral("10-12");
             r.empCve = QStringLiteral("40,42");
         },
         "10:100:0"},
        {"lista vacia", [](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>&, PeriodoRegla&) { r.depCve = QString(); }, ""},
        {"puesto distinto", [](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>&, PeriodoRegla&) { r.pueCve = QStringLiteral("1-7"); }, ""},
        {"agrupador marcado",
         [](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>&, PeriodoRegla&) {
             // Option 1 admits the employees who share a marked grouping with the rule. Option 2,
             // in the next case, leaves those same employees out.
             r.opcAgrupa = 1;
             r.agrupacion = QStringLiteral("NS");
         },
         "10:100:0"},
        {"fuera del agrupador",
         [](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>&, PeriodoRegla&) {
             r.opcAgrupa = 2;
             r.agrupacion = QStringLiteral("NS");
         },
         ""},
        {"periodo completo con un dia de baja",
         [](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>& d, PeriodoRegla&) {
             // "P" asks for the employee to be active on all days of the period, so a single
             // inactive day, even the rest day, rules the employee out.
             r.perTrab = QStringLiteral("P");
             d[6].activo = false;
         },
         ""},
        // day by day
        {"por turno, cada dia trabajado en el turno",
         [](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>& d, PeriodoRegla&) {
             // A shift list makes the rule run once per matching worked day, and PDIATRA then
             // reads 1 and not 6. Monday, Wednesday and Saturday keep shift 1; Sunday has it too
             // but wasn't worked, so there are three rows.
             r.turAsisCve = QStringLiteral("1");
             r.formulaTexto = QStringLiteral("PDIATRA");
             d[1].turno = 2;
             d[3].turno = 2;
             d[4].turno = 2;
         },
         "10:1:0 10:1:0 10:1:0"},
        {"por turno, solo el primer dia",
         [](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>&, PeriodoRegla&) {
             // Six days match the shift, but with this switch only the first one produces a row.
             r.turAsisCve = QStringLiteral("1");
             r.noDiaxDiaTurno = true;
         },
         "10:100:0"},
        {"por dia de la semana, festivo",
         [](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>& d, PeriodoRegla&) {
             // Weekdays count from Monday as 1, so "2-3" is Tuesday and Wednesday. Tuesday gives 1
             // * 10 + 0 = 10. Wednesday is a holiday and leaves the worked count despite its
             // hours, giving 0 * 10 + 1 = 1.
             r.diaSemana = QStringLiteral("2-3");
             r.formulaTexto = QStringLiteral("PDIATRA * 10 + PDIAFESTIVO");
             d[2].festivo = true;
         },
         "10:10:0 10:1:0"},
        {"por dia sin ningun dia", [](Regla& r, EmpleadoRegla&, std::vector<DiaRegla>&, PeriodoRegla&) { r.turAsisCve = QStringLiteral("5"); }, ""},
        {"sin dias laborables ni descansos trabajados",
         [](Regla&, EmpleadoRegla& e, std::vector<DiaRegla>& d, PeriodoRegla&) {
             e.diasLaborables = 1;
             d[0].activo = false;
         },
         ""},
    };
    for (const ReglaCaso& c : casos) {
        // Everything is rebuilt for each case, so one case's changes can't reach the next.
        Regla r = reglaBase(1, "100");
        EmpleadoRegla e = reglaEmpleado();
        std::vector<DiaRegla> dias = reglaSemana();
        PeriodoRegla p;
        p.dias = 7;
        p.mesPago = QStringLiteral("1");
        // This has to come before fijarReglas, which is handed a copy of the rule; later edits to
        // r would have no effect.
        c.prepara(r, e, dias, p);
        ReglasPrenomina reglas;
        reglas.fijarReglas({r});
        ReglaTabla tabla;
        reglas.aplicarReglas(e, dias, p, tabla);
        EXPECT_EQ(tabla.resumen(), QString::fromUtf8(c.conceptos)) << c.nombre;
    }
}

// A formula reads the results of rules with lower numbers computed for the same employee.
TEST(Reglas, ResultadosDeOtrasReglas)
{
    // Rules run in list order and a result not computed yet reads 0. Rule 3 gives 0 + 1 = 1, rule
    // 5 gives 10, and rule 7 gives 10 * 2 + 1 = 21.
    ReglasPrenomina reglas;
    reglas.fijarReglas({reglaBase(3, "REGLA5 + 1"), reglaBase(5, "10"), reglaBase(7, "REGLA5 * 2 + REGLA3")});
    PeriodoRegla p;
    p.dias = 7;
    ReglaTabla tabla;
    reglas.aplicarReglas(reglaEmpleado(), reglaSemana(), p, tabla);
    EXPECT_EQ(tabla.resumen(), QStringLiteral("10:1:0 10:10:0 10:21:0"));
    // Cleared for the next employee.
    reglas.fijarReglas({reglaBase(3, "REGLA7 + 1")});
    // The same object is used again on purpose: had rule 7's 21 survived from the previous run,
    // this would give 22 instead of 1.
    ReglaTabla otra;
    reglas.aplicarReglas(reglaEmpleado(), reglaSemana(), p, otra);
    EXPECT_EQ(otra.resumen(), QStringLiteral("10:1:0"));
}

// The concept row: dated with the day of a listed shift when asked, else undated with the shift
// list's number as its comment.
TEST(Reglas, FilaDelConcepto)
{
    PeriodoRegla p;
    p.dias = 7;
    // This rule has a shift list and one row for all its days, so the row takes the date and shift
    // of the first matching day, Monday.
    Regla fechada = reglaBase(1, "PDIATRA");
    fechada.turAsisCve = QStringLiteral("1");
    fechada.pDia = true;
    fechada.noDiaxDiaTurno = true;
    // It also asks for a date, but its shift list is "T", so no particular day matches and the row
    // stays undated with shift 0.
    Regla sinFecha = reglaBase(2, "4");
    sinFecha.pDia = true;
    sinFecha.baseOper = QStringLiteral("I");
    ReglasPrenomina reglas;
    reglas.fijarReglas({fechada, sinFecha});
    ReglaTabla tabla;
    reglas.aplicarReglas(reglaEmpleado(), reglaSemana(), p, tabla);
    ASSERT_EQ(tabla.filas.size(), 2u);
    EXPECT_EQ(tabla.filas[0].fecha, kReglaLunes);
    EXPECT_EQ(tabla.filas[0].turno, 1);
    EXPECT_EQ(tabla.filas[0].puesto, 8);
    EXPECT_TRUE(tabla.filas[0].comentario1.isEmpty());
    EXPECT_FALSE(tabla.filas[1].fecha.isValid());
    EXPECT_EQ(tabla.filas[1].turno, 0);
    // The list "T" is not a number and so reads as 0, which is what lands in the comment.
    EXPECT_EQ(tabla.filas[1].comentario1, QStringLiteral("0"));
    for (const ConceptoNuevo& c : tabla.filas) {
        // Cost centre and department stay 0 although the employee has 11 and 4; only the position
        // is carried over to the row.
        EXPECT_EQ(c.ccto, 0);
        EXPECT_EQ(c.depto, 0);
        EXPECT_FALSE(c.acumula);
    }
}

TEST(Reglas, AvisosDeReglaQueNoAplica)
{
    // Three filters fail together: department 4 is outside 1-3, number 42 isn't 1, and "SN" shares
    // no mark with "NS". Each gets its own warning, so checking goes on after the first mismatch.
    Regla filtrada = reglaBase(4, "1");
    filtrada.depCve = QStringLiteral("1-3");
    filtrada.empCve = QStringLiteral("1");
    filtrada.opcAgrupa = 1;
    filtrada.agrupacion = QStringLiteral("SN");
    Regla condicion = reglaBase(6, "1");
    condicion.formaApli = QStringLiteral("X");
    condicion.diasTope = 9;
    // The flags select absences, late days and worked days, and the warning names those three.
    // Monday counts twice, as late and as worked.
    condicion.noAplicaPara = QStringLiteral("SSNNNNNNNNNNSNNNN");
    std::vector<DiaRegla> dias = reglaSemana();
    dias[0].retardo = true;
    dias[2].tipoDia = 2;
    dias[2].horasTrabajadas = 0;
    QStringList avisos;
    PeriodoRegla p;
    p.dias = 7;
    // The callback stores into avisos by reference, so it is set before the rules run. Name and
    // text go into one arg() call, so a percent sign in the name can't be taken for a placeholder.
    p.aviso = [&](int tipo, long emp, const QString& nombre, const QString& texto) {
        avisos << QStringLiteral("%1|%2|%3|%4").arg(tipo).arg(emp).arg(nombre, texto);
    };
    ReglasPrenomina reglas;
    reglas.fijarReglas({filtrada, condicion});
    ReglaTabla tabla;
    reglas.aplicarReglas(reglaEmpleado(), dias, p, tabla);
    EXPECT_EQ(avisos, (QStringList {
                          QStringLiteral("20|42|RUIZ LARA EVA|Regla #4-Departamento del empleado no aplica"),
                          QStringLiteral("20|42|RUIZ LARA EVA|Regla #4-Número de empleado no aplica"),
                          QStringLiteral("20|42|RUIZ LARA EVA|Regla #4-Agrupación del empleado no aplica"),
                          QStringLiteral("20|42|RUIZ LARA EVA|Regla #6-No cumple por: Faltas, Retardos, Días laborados"),
                      }));
    EXPECT_EQ(tabla.resumen(), QStringLiteral("10:1:0")); // rule 6: 1 + 1 + 5 days is below 9
}

// Edition 120: weekly overtime split at nine hours, and listed days that count without hours.
TEST(Reglas, Edicion120)
{
    // The edition is a static value shared by the whole process; the old one is kept here to be
    // put back at the end for later tests.
    const qint16 antes = Insta::swEmpresa;
    Insta::swEmpresa = 120;
    std::vector<DiaRegla> dias = reglaSemana();
    // Adds a second week identical to the first, so indexes 7 to 13 are its Monday to Sunday.
    for (DiaRegla d : reglaSemana()) {
        d.fecha = d.fecha.addDays(7);
        dias.push_back(d);
    }
    dias[7].turno = 2;  // second Monday
    dias[8].turno = 3;  // second Tuesday
    dias[12].horasTrabajadas = 0; // second Saturday: not worked, after the closing date
    dias[12].tipoDia = 0;
    // With no actual shift, this Saturday can match the third rule only through its programmed
    // shift 4.
    dias[12].turno = 0;
    dias[12].turnoProgramado = 4;
    PeriodoRegla p;
    p.dias = 14;
    p.inicio = kReglaLunes;
    // The closing date is the second Thursday, two days before the unworked Saturday.
    p.al = kReglaLunes.addDays(10);
    p.partirHorasExtra = true;
    // Each rule answers to a single shift and has a constant formula, so every summary row can be
    // traced to one rule and one day. All use concept 4, and the hours past nine go to concept 5.
    const auto regla = [](int cve, const char* turnos, const char* formula) {
        Regla r = reglaBase(cve, formula);
        r.idConCve = 4;
        r.turAsisCve = QString::fromLatin1(turnos);
        r.pDia = true;
        return r;
    };
    ReglasPrenomina reglas;
    reglas.fijarReglas({regla(1, "2", "7"), regla(2, "3", "4"), regla(3, "4", "1")});
    ReglaTabla tabla;
    reglas.aplicarReglas(reglaEmpleado(), dias, p, tabla);
    // 7 hours, then 4 more the same week: 2 at the first rate and 2 at the next; past nine, all
    // at the next. The programmed shift of a day without punches after the closing date counts.
    EXPECT_EQ(tabla.resumen(), QStringLiteral("4:7:0 4:2:0 5:2:0 5:1:0"));
    ASSERT_EQ(tabla.filas.size(), 4u);
    EXPECT_EQ(tabla.filas[1].fecha, kReglaLunes.addDays(8));
    // The row is dated with the Tuesday on shift 3, but a row from a split carries shift 0.
    EXPECT_EQ(tabla.filas[1].turno, 0);
    EXPECT_EQ(tabla.filas[2].fecha, kReglaLunes.addDays(8));
    EXPECT_EQ(tabla.filas[3].fecha, kReglaLunes.addDays(12));

    // Without the setting, or in another edition, the hours stay in one concept and the day
    // without hours does not count.
    p.partirHorasExtra = false;
    ReglaTabla sinPartir;
    reglas.aplicarReglas(reglaEmpleado(), dias, p, sinPartir);
    // The edition is still 120, so Saturday keeps its 1. Only the split goes away, and Tuesday's 4
    // hours stay whole in concept 4.
    EXPECT_EQ(sinPartir.resumen(), QStringLiteral("4:7:0 4:4:0 4:1:0"));
    Insta::swEmpresa = 0;
    p.partirHorasExtra = true;
    ReglaTabla estandar;
    reglas.aplicarReglas(reglaEmpleado(), dias, p, estandar);
    // Outside edition 120 the split setting has no effect even when on, and the programmed shift
    // of an unworked day isn't considered.
    EXPECT_EQ(estandar.resumen(), QStringLiteral("4:7:0 4:4:0"));
    Insta::swEmpresa = antes;
}

// Edition 99 leaves days on shifts above 97 out of the lateness and absence counts.
TEST(Reglas, Edicion99)
{
    const qint16 antes = Insta::swEmpresa;
    Regla r = reglaBase(1, "100");
    // Absences and late days both count and the limit is 1, so either of the two days changed
    // below is enough to stop the rule.
    r.formaApli = QStringLiteral("X");
    r.diasTope = 1;
    r.noAplicaPara = QStringLiteral("SSNNNNNNNNNNNNNNN");
    std::vector<DiaRegla> dias = reglaSemana();
    dias[0].turno = 98;
    dias[0].retardo = true;
    dias[1].turno = 99;
    dias[1].tipoDia = 2;
    dias[1].horasTrabajadas = 0;
    PeriodoRegla p;
    p.dias = 7;
    ReglasPrenomina reglas;
    reglas.fijarReglas({r});
    // In edition 99 shifts 98 and 99 are skipped, the tally is 0 and the rule pays 100. In edition
    // 0 it is 2 and nothing is added. The rules are set only once, before the edition changes, so
    // the edition must take effect when they are applied.
    for (const auto& [edicion, esperado] : {std::pair{99, "10:100:0"}, std::pair{0, ""}}) {
        Insta::swEmpresa = static_cast<qint16>(edicion);
        ReglaTabla tabla;
        reglas.aplicarReglas(reglaEmpleado(), dias, p, tabla);
        EXPECT_EQ(tabla.resumen(), QString::fromLatin1(esperado)) << edicion;
    }
    Insta::swEmpresa = antes;
}

} // namespace
