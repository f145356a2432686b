// Piecework: pay ranges, configuration rows, the user's period and its headers, the week's
// lines and the calculation that saves them.
#include "common/TestDb.h"
#include "core/Registro.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "personnel/RegistroPersonnel.h"
#include "production/RegistroProduction.h"
#include "production/destajos/Destajos.h"

namespace dj = kv::production::destajos;

namespace destajosTest {

// Checks both directions of the stored form, "from,to,value" joined by bars: textoRangos writes it
// and leerRangos reads it back.
TEST(DestajosRangos, TextOfTheDialogLines)
{
    using L = std::array<QString, 3>;
    struct Caso {
        QList<L> lineas;
        const char* texto;
    };
    // Lines that are blank or zero in all three boxes are dropped, even between two filled ones.
    // "0,0,3" stays because one of its figures is not zero.
    const Caso casos[] = {
        {{L{"0", "0", "0"}, L{"", "", ""}}, ""},
        {{L{"0", "100", "1.5"}, L{"0", "0", "0"}, L{"101", "200.5", "2.1234"}}, "0,100,1.5|101,200.5,2.1234"},
        {{L{"0", "0", "3"}}, "0,0,3"},
    };
    for (const Caso& c : casos) EXPECT_EQ(dj::textoRangos(c.lineas), QString::fromLatin1(c.texto));
    const auto r = dj::leerRangos(QStringLiteral("0,100,1.5|101,200,2"));
    ASSERT_EQ(r.size(), 2);
    EXPECT_DOUBLE_EQ(r[1].de, 101);
    EXPECT_DOUBLE_EQ(r[1].valor, 2);
    // Empty text gives an empty list, not one range of zeros.
    EXPECT_TRUE(dj::leerRangos(QString()).isEmpty());
    // Eleven ranges go in and ten come out: whatever follows the tenth is ignored.
    EXPECT_EQ(dj::leerRangos(QStringLiteral("1,2,3|1,2,3|1,2,3|1,2,3|1,2,3|1,2,3|1,2,3|1,2,3|1,2,3|1,2,3|1,2,3")).size(), 10);
}

// The whole figure is paid at the value of the range that holds it, not in steps: 150 falls in 101
// to 200 and earns 150 times 2, or 300.
TEST(DestajosRangos, AmountOfAFigure)
{
    const auto dos = dj::leerRangos(QStringLiteral("0,100,1.5|101,200,2"));
    const auto corte = dj::leerRangos(QStringLiteral("0,50,1|51,80,0|81,200,3")); // a zero value ends the search
    struct Caso {
        const QList<dj::Rango>* r;
        double q, importe;
    };
    // 250 lies above the last range, and 100.5 falls in the gap between 100 and 101, so both earn
    // 0. With corte, 100 would fit 81 to 200 at 3, but the scan stops earlier at the range worth
    // 0.
    const Caso casos[] = {
        {&dos, 150, 300}, {&dos, 50, 75}, {&dos, 250, 0}, {&dos, 0, 0}, {&dos, 100.5, 0},
        {&corte, 40, 40}, {&corte, 100, 0},
    };
    for (const Caso& c : casos) EXPECT_DOUBLE_EQ(dj::importe(*c.r, c.q), c.importe) << c.q;
}

// Days run from Friday, so index 1 is Saturday and 2 is Sunday. Whoever rests on Saturday and
// attends on Sunday is paid with Saturday's figure.
TEST(DestajosRangos, SundayEarnsTheSaturdayFigureAfterARestDay)
{
    dj::Figuras f{};
    // The first index is the group less one, which matches l.grupo = 1 below. A different figure
    // per day shows which day an amount came from.
    for (int d = 0; d < dj::kDias; ++d) f[0][size_t(d)] = 10.0 * (d + 1); // 10 .. 70
    dj::Linea l;
    l.grupo = 1;
    l.rangos = QStringLiteral("0,1000,2");
    struct Caso {
        const char* sabado;
        const char* domingo;
        double importeDomingo;
    };
    // A blank Saturday with an attended Sunday gives 20 times 2, or 40; Sunday's own figure would
    // have given 60. A Saturday worked or missed leaves Sunday at 0, and so does a Sunday on
    // vacation.
    const Caso casos[] = {{"", "A", 40}, {" ", "A", 40}, {"A", "A", 0}, {"F", "A", 0}, {"", "V", 0}};
    for (const Caso& c : casos) {
        l.asistencia = {QStringLiteral("A"), QString::fromLatin1(c.sabado), QString::fromLatin1(c.domingo), QStringLiteral("A"),
                        QStringLiteral("I"), QString(), QStringLiteral("A")};
        QList<dj::Linea*> ls{&l};
        dj::calcular(ls, f, 2);
        EXPECT_DOUBLE_EQ(l.importes[2], c.importeDomingo) << c.sabado << "/" << c.domingo;
        // The other days do not depend on the weekend: Friday pays 10 times 2 and Monday 40 times
        // 2 in each case.
        EXPECT_DOUBLE_EQ(l.importes[0], 20);
        EXPECT_DOUBLE_EQ(l.importes[3], 80);
        EXPECT_DOUBLE_EQ(l.importes[4], 0) << "an incidence earns nothing";
        EXPECT_DOUBLE_EQ(l.importes[5], 0);
    }
    // The line still holds the amounts of the last case, so the calculation has to overwrite them
    // with 0 and not just skip a line without ranges.
    l.rangos.clear();
    QList<dj::Linea*> ls{&l};
    dj::calcular(ls, f, 2);
    EXPECT_DOUBLE_EQ(l.total(), 0) << "no ranges, no pay";
}

// Period 10 runs from this Monday to Sunday, while the piecework week runs from the Friday before
// it to the Thursday within it.
const QDate kLunes(2026, 3, 9);

// Prepares one weekly period and a signed-on user. The piecework functions take no connection:
// they read the year and user from process-wide objects, which the fixture sets and later puts
// back.
class Destajos : public kvtest::DbTest {
protected:
    // The tests fill employee, period and piecework tables, so the schemas of the three modules
    // are added to the base's.
    void registerSchema() override
    {
        DbTest::registerSchema();
        kv::Registro r;
        kv::engine::registrar(r);
        kv::personnel::registrar(r);
        kv::production::registrar(r);
    }
    void SetUp() override
    {
        kvtest::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        kvtest::usuariosConDerechos(cnn());
        // This number ends up in the USUARIO columns and in the DESTAJO12 key under which the
        // choice of period is kept.
        Usuario().USER_ID = 12;
        // Kept for TearDown, since the company settings outlive the test and the year selects the
        // rows of the history.
        m_anio = ConfigEmpresa().IP_ANIO;
        ConfigEmpresa().IP_ANIO = 2026;
        exec("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPMES, IPFECI, IPFECF) VALUES (1, 10, 'Semana 10', 3, ?, ?)",
             {Sql::fechaParam(kLunes), Sql::fechaParam(kLunes.addDays(6))});
    }
    void TearDown() override
    {
        ConfigEmpresa().IP_ANIO = m_anio;
        Usuario().USER_ID = 0;
        kvtest::DbTest::TearDown();
    }
    // A failed ASSERT leaves this helper alone, so the test goes on after a bad statement with the
    // failure recorded.
    void exec(const char* sql, const QVariantList& p = {}) { ASSERT_GE(cnn().execute(QString::fromUtf8(sql), p), 0) << sql; }
    // Reads whichever integer the query returns; one test uses it for a sum of two columns and not
    // for a count.
    long contar(const char* sql, const QVariantList& p = {}) { return cnn().scalar(QString::fromUtf8(sql), p).toLongLong(); }
    int m_anio = 0;
};

// grabarConfig inserts when the ID is 0 and updates otherwise, and it writes the new ID back into
// the structure passed.
TEST_P(Destajos, ConfigurationRowsAndSettings)
{
    dj::Config a;
    a.grupo = 2;
    a.ccto = 1;
    a.dep = 2;
    a.disp1 = 3;
    a.rangos = QStringLiteral("0,100,1.5");
    ASSERT_TRUE(dj::grabarConfig(a));
    EXPECT_EQ(a.id, 1) << "the first row of an empty table";
    dj::Config b = a;
    // The copy carries ID 1. Without this reset the call would modify the first row instead of
    // adding one.
    b.id = 0;
    ASSERT_TRUE(dj::grabarConfig(b));
    EXPECT_EQ(b.id, 2);
    // Removing row 1 leaves 2 as the highest, so the next row gets 3 and the freed number is not
    // used again.
    ASSERT_TRUE(dj::borrarConfig(1));
    dj::Config c = a;
    c.id = 0;
    ASSERT_TRUE(dj::grabarConfig(c));
    EXPECT_EQ(c.id, 3) << "the highest ID plus 1";
    // Modifying keeps the ID and rewrites the ranges.
    c.rangos.clear();
    c.dep = 5;
    ASSERT_TRUE(dj::grabarConfig(c));
    QList<dj::Config> filas;
    ASSERT_TRUE(dj::leerConfig(filas));
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[1].id, 3);
    EXPECT_EQ(filas[1].dep, 5);
    EXPECT_TRUE(filas[1].rangos.isEmpty());
    // The columns must hold a real 0: a null would not satisfy "= 0" and the row would drop out of
    // the count.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [DESTAJOS CONFIGURACION] WHERE NOMI = 0 AND CL = 0 AND PORC = 0 AND USUARIO = 12"), 2);

    EXPECT_EQ(dj::conceptoDestajo(), 0) << "a missing concept reads 0";
    EXPECT_EQ(dj::clasesSindicalizados(), QStringLiteral(" "));
    ASSERT_TRUE(dj::grabarAjustes(QStringLiteral("45"), QStringLiteral("1,3")));
    EXPECT_EQ(dj::conceptoDestajo(), 45);
    EXPECT_EQ(dj::clasesSindicalizados(), QStringLiteral("1,3"));
}

TEST_P(Destajos, PeriodChoiceAndItsHeaders)
{
    // A user who has never chosen gets type 1 and period 0, where 0 stands for no period.
    const dj::Eleccion e0 = dj::eleccion(12);
    EXPECT_EQ(e0.tipo, 1);
    EXPECT_EQ(e0.periodo, 0);
    // Before any choice the week loads empty, without a box about period 0.
    dj::CargaSemana vacia;
    EXPECT_TRUE(dj::cargar(12, vacia));
    EXPECT_FALSE(vacia.periodoExiste);
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    // Period 0 is refused before anything is written, as the empty header table confirms.
    EXPECT_FALSE(dj::aceptarPeriodo(12, 1, 0, QStringLiteral("X")));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Historico de Destajos Encabezados]"), 0);

    // Accepting does two things: it stores "type|period" under the user's key and creates one
    // header for each of the two groups.
    ASSERT_TRUE(dj::aceptarPeriodo(12, 2, 7, QStringLiteral("Quincena 7")));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("DESTAJO12")).trimmed(), QStringLiteral("2|7"));
    EXPECT_EQ(dj::eleccion(12).periodo, 7);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Historico de Destajos Encabezados] WHERE IPYEAR = 2026 AND IPTIPO = 2 AND IPNO = 7 "
                     "AND USUARIO = 12"),
              2);
    // Another user accepting the same period renames the two headers and adds none.
    exec("UPDATE [Historico de Destajos Encabezados] SET LUNES = 5");
    ASSERT_TRUE(dj::aceptarPeriodo(3, 2, 7, QStringLiteral("Otra")));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Historico de Destajos Encabezados]"), 2);
    // LUNES = 5 was set to mark the old rows. Finding it next to the new name proves they were
    // updated and not replaced, and USUARIO still names the user who created them.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Historico de Destajos Encabezados] WHERE IPNOM = 'Otra' AND LUNES = 5 AND USUARIO = 12"),
              2);
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("DESTAJO3")).trimmed(), QStringLiteral("2|7"));
}

// Follows one week from start to end: which employees are listed, the letter of each day, the
// amounts, and a save that can be repeated without adding rows.
TEST_P(Destajos, WeekLinesLettersAndCalculation)
{
    // Employees of cost centre 1 01; additional data "   3   0" matches the configuration rows.
    struct E {
        int ntrab;
        // Each code takes four characters. The first has to equal disp1 of the configuration row,
        // here 3.
        const char* datos;
        QDate alta, baja;
        bool vigente;
    };
    const QDate vie = kLunes.addDays(-3), jue = kLunes.addDays(3);
    // Both ends of the week count: someone hired or gone on its first day is listed, and someone
    // hired the day after its last is not. Employee 23 falls out by the additional data. That
    // leaves 20, 21 and 24.
    const E emps[] = {
        {20, "   3   0", QDate(2020, 1, 1), QDate(), true},
        {21, "   3   0", vie, QDate(), true},               // hired on the Friday
        {22, "   3   0", jue.addDays(1), QDate(), true},    // hired after the Thursday
        {23, "   4   0", QDate(2020, 1, 1), QDate(), true}, // other additional data
        {24, "   3   0", QDate(2020, 1, 1), vie, false},    // left on the Friday
    };
    for (const E& e : emps)
        exec("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NNOMI, NCCTO, NDEP, NVIGENTE, NEMPFECA, NEMPFECB, NDATOS_ADICIONALES, "
             "NDIASDESC, NCL, MOVTOS) VALUES (?, ?, 1, 1, 1, ?, ?, ?, ?, 'NNNNNNS', 1, 'A010120')",
             {e.ntrab, QStringLiteral("EMP %1").arg(e.ntrab), e.vigente ? 1 : 0, Sql::fechaParam(e.alta),
              e.baja.isValid() ? QVariant(Sql::fechaParam(e.baja)) : QVariant(), QString::fromLatin1(e.datos)});
    // Adds one day's record. A mark's column name goes into the column list and a 1 into the
    // values, so the two lists keep the same length; without a mark both parts stay empty. An
    // entry of 0 means no punch.
    const auto dia = [&](int emp, const QDate& d, int chk, const char* marca = nullptr) {
        exec((QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_ENTRADA1") +
              (marca ? QStringLiteral(", ") + QString::fromLatin1(marca) : QString()) + QStringLiteral(") VALUES (?, ?, ?") +
              (marca ? QStringLiteral(", 1") : QString()) + QStringLiteral(")"))
                 .toUtf8()
                 .constData(),
             {Sql::fechaParam(d), emp, chk});
    };
    // Sunday is the rest day, by the position (the company's default source of rest days).
    exec("INSERT INTO [CATALOGO PUESTOS] (CVEID, ISHDESC, PDIADESC) VALUES (1, 'OPERADOR', 'NNNNNNS')");
    exec("UPDATE [CATALOGO EMPLEADOS] SET NPUESTO_NO = 1");
    dia(20, vie, 8000);
    dia(20, kLunes, 8000, "Reg_esVac"); // punched and on vacation
    dia(20, kLunes.addDays(1), 0, "Reg_esInc");
    dia(20, kLunes.addDays(2), 0, "Reg_esPer");
    exec("INSERT INTO [CATALOGO DATOS ADICIONALES] (CVETIPO, CVEID, DESCRIPCION) VALUES (1, 3, 'Matancero')");
    // Both groups get the same filter and ranges, so each employee who matches appears once in
    // each block.
    for (int g : {1, 2}) {
        dj::Config c;
        c.grupo = g;
        c.ccto = 1;
        c.dep = 1;
        c.disp1 = 3;
        c.rangos = QStringLiteral("0,100,1.5|101,200,2");
        ASSERT_TRUE(dj::grabarConfig(c));
    }
    // This creates the headers that the UPDATE below fills; in the other order it would find no
    // rows.
    ASSERT_TRUE(dj::aceptarPeriodo(12, 1, 10, QStringLiteral("Semana 10")));
    exec("UPDATE [Historico de Destajos Encabezados] SET VIERNES = 150, SABADO = 20, LUNES = 90 WHERE GRUPO = 1");
    // A saved row of employee 20 in group 2 only.
    exec("INSERT INTO [HISTORICO DE DESTAJOS] (IPYEAR, IPTIPO, IPNO, ATRAB, GRUPO, CC, DP, VIERNES_IMPO) VALUES (2026, 1, 10, 20, 2, 1, 1, 7)");

    dj::CargaSemana w;
    ASSERT_TRUE(dj::cargar(12, w));
    EXPECT_TRUE(w.periodoExiste);
    EXPECT_EQ(w.semana.viernes(), vie);
    EXPECT_DOUBLE_EQ(w.figuras[0][0], 150);
    EXPECT_EQ(dj::titulosDias(vie).join(QLatin1Char(' ')), QStringLiteral("Vie.06 Sab.07 Dom.08 Lun.09 Mar.10 Mie.11 Jue.12"));
    ASSERT_EQ(w.bloques.size(), 2) << "one block per group";
    QList<long> lista;
    for (const auto& l : w.bloques[0].lineas) lista << l.empleado;
    EXPECT_EQ(lista, (QList<long>{20, 21, 24}));
    const dj::Linea& l20 = w.bloques[0].lineas[0];
    EXPECT_EQ(l20.categoria, QStringLiteral("Matancero"));
    const QStringList letras{l20.asistencia.begin(), l20.asistencia.end()};
    // Monday has both a punch and a vacation mark. The vacation wins the letter, and
    // variosMovimientos flags that the day held more than one thing.
    EXPECT_EQ(letras, (QStringList{"A", "F", "", "V", "I", "P", "F"})) << letras.join(QLatin1Char('/')).toStdString();
    EXPECT_TRUE(l20.variosMovimientos[3]);
    EXPECT_FALSE(l20.variosMovimientos[0]);
    // Saved amounts are read per group: the group 2 row does not show under group 1.
    EXPECT_DOUBLE_EQ(l20.total(), 0);
    EXPECT_DOUBLE_EQ(w.bloques[1].lineas[0].importes[0], 7);

    // The calculation, with employee 20 listed twice in group 1, run twice.
    QList<dj::Linea*> lineas;
    // The pointers lead into the lists of w, so calcular writes straight into the loaded week. The
    // lists must not grow or shrink while these are in use.
    for (auto& b : w.bloques)
        for (auto& l : b.lineas) lineas << &l;
    // A copy with the same employee and group, as when two configuration rows match one person. It
    // must not produce a second saved row.
    dj::Linea dup = *lineas[0];
    lineas << &dup;
    dj::calcular(lineas, w.figuras);
    EXPECT_DOUBLE_EQ(lineas[0]->importes[0], 300) << "Friday 150 at 2";
    // Monday's figure of 90 would pay 135 at 1.5; the letter V turns it into 0.
    EXPECT_DOUBLE_EQ(lineas[0]->importes[3], 0) << "vacation earns nothing";
    for (int vez = 0; vez < 2; ++vez) {
        ASSERT_TRUE(dj::guardarSemana(w.semana, w.figuras, lineas)) << vez;
        // Three employees in two groups make six rows. The duplicate adds none, the row saved
        // earlier for group 2 is replaced, and the second pass leaves the number as it was.
        EXPECT_EQ(contar("SELECT COUNT(*) FROM [HISTORICO DE DESTAJOS]"), 6) << vez;
        EXPECT_DOUBLE_EQ(cnn().scalar(QStringLiteral("SELECT VIERNES_IMPO FROM [HISTORICO DE DESTAJOS] WHERE ATRAB = 20 AND GRUPO = 1"))
                             .toDouble(),
                         300);
        // Friday stores 1 and Monday 0: a vacation day is not recorded as attendance even with a
        // punch.
        EXPECT_EQ(contar("SELECT VIERNES_ASIST + LUNES_ASIST FROM [HISTORICO DE DESTAJOS] WHERE ATRAB = 20 AND GRUPO = 1"), 1);
    }
    // Saving writes the figures back to the headers too. One header matches because group 2 was
    // never given any.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Historico de Destajos Encabezados] WHERE VIERNES = 150 AND LUNES = 90"), 1);
}

// Runs the TEST_P cases above with the database engines; the range tests at the top need none.
KV_DB_TEST_SUITE(Destajos);

} // namespace destajosTest
