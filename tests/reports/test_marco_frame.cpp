// The report frame: the employee's days from his movement history, the incidence search, the
// selection handed to the one employee filter, and the window every report derives from (its
// boxes and defaults, stored options, the run, cancel and close).
#include "MarcoFixture.h"
#include "controls/nCheck.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/FiltroEmpleados.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "payroll/prenomina/IncidenciasReporte.h"
#include "reports/frame/VentanaReporte.h"

#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <memory>

using namespace kvtest;
using kv::reports::CajaReporte;
using kv::reports::Rol;
using kv::reports::SeleccionReporte;
using kv::reports::VentanaReporte;
namespace lm = kv::reports::layoutM;

namespace {

// One entry of a movement history: the letter, ddmmyy and the rest of its 24 characters.
QString marcoMovto(char letra, const QDate& d)
{
    // One letter, six digits and 17 blanks make the 24 characters. For 4 March 2026 and 'A' the
    // entry starts "A040326". Histories are built by joining entries newest first.
    return QString(QLatin1Char(letra)) + d.toString(QStringLiteral("ddMMyy")) + QString(17, QLatin1Char(' '));
}

// One status letter per day, so a whole range compares as a single string such as "BBAAAAA".
QString marcoDias(const std::vector<kv::reports::DiaReporte>& dias)
{
    QString s;
    for (const auto& d : dias) s += d.estatus;
    return s;
}

} // namespace

// GET_MOVTOS reads the history into movements, newest first, and GeneraDias turns them into one
// status per day. The count covers kept movements after the first day, even those past the end of
// the range, while the return value tells whether one falls inside it. A rehire on 10 March
// therefore gives a count of 1 and false. The older movement that follows supplies the status the
// range starts with.
TEST(MarcoHistoria, MovementsAndDaysOfTheRange)
{
    // Monday to Sunday, seven days, one for each letter of the expected strings.
    const QDate S(2026, 3, 2), E(2026, 3, 8);
    struct Movto {
        char tipo;
        QDate fecha;
    };
    struct Caso {
        const char* nombre;
        QString historia;
        int cuantos;
        bool enRango;
        std::vector<Movto> movtos;
        const char* dias; // S..E
    };
    QString diezCambios;
    // One entry a month from 1 October back to 1 January 2025, with no hire among them. Ten
    // entries of 24 characters make 240, the length of the blank history below.
    for (int i = 0; i < 10; ++i) diezCambios += marcoMovto('M', QDate(2025, 10 - i, 1));
    // A movement takes effect on its own day. With a termination on 4 March and a rehire on 7
    // March, the 2nd and 3rd are A, the 4th to 6th are B, and the 7th and 8th are A again:
    // "AABBBAA". Without any movement the employee counts as B throughout.
    const Caso casos[] = {
        {"hired inside the range after a termination before it",
         marcoMovto('A', QDate(2026, 3, 4)) + marcoMovto('B', QDate(2026, 1, 15)), 1, true,
         {{'A', QDate(2026, 3, 4)}, {'B', QDate(2026, 1, 15)}}, "BBAAAAA"},
        {"hired before the range", marcoMovto('A', QDate(2020, 1, 1)), 0, false, {{'A', QDate(2020, 1, 1)}}, "AAAAAAA"},
        {"a rehire in force is kept as a hire", marcoMovto('R', QDate(2024, 5, 1)), 0, false, {{'A', QDate(2024, 5, 1)}}, "AAAAAAA"},
        {"terminated inside the range", marcoMovto('B', QDate(2026, 3, 5)) + marcoMovto('A', QDate(2020, 1, 1)), 1, true,
         {{'B', QDate(2026, 3, 5)}, {'A', QDate(2020, 1, 1)}}, "AAABBBB"},
        {"rehired after the range", marcoMovto('R', QDate(2026, 3, 10)) + marcoMovto('B', QDate(2026, 2, 1)), 1, false,
         {{'R', QDate(2026, 3, 10)}, {'B', QDate(2026, 2, 1)}}, "BBBBBBB"},
        {"terminated and rehired inside the range",
         marcoMovto('R', QDate(2026, 3, 7)) + marcoMovto('B', QDate(2026, 3, 4)) + marcoMovto('A', QDate(2019, 6, 1)), 2, true,
         {{'R', QDate(2026, 3, 7)}, {'B', QDate(2026, 3, 4)}, {'A', QDate(2019, 6, 1)}}, "AABBBAA"},
        {"other codes after the first day are skipped", marcoMovto('M', QDate(2026, 3, 3)) + marcoMovto('A', QDate(2021, 1, 1)), 0,
         false, {{'A', QDate(2021, 1, 1)}}, "AAAAAAA"},
        {"ten salary changes: the oldest reads as the hire", diezCambios, 0, false, {{'A', QDate(2025, 1, 1)}}, "AAAAAAA"},
        {"blank history", QString(240, QLatin1Char(' ')), 0, false, {}, "BBBBBBB"},
    };
    for (const Caso& c : casos) {
        std::vector<kv::payroll::MovimientoIMSS> movtos;
        // No real count is negative, so -1 exposes a call that leaves the output unset.
        int cuantos = -1;
        EXPECT_EQ(kv::reports::GET_MOVTOS(c.historia, S, E, movtos, cuantos), c.enRango) << c.nombre;
        EXPECT_EQ(cuantos, c.cuantos) << c.nombre;
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(movtos.size(), c.movtos.size()) << c.nombre;
        for (size_t i = 0; i < movtos.size(); ++i) {
            EXPECT_EQ(movtos[i].tipo, QLatin1Char(c.movtos[i].tipo)) << c.nombre << " #" << i;
            EXPECT_EQ(movtos[i].fecha, c.movtos[i].fecha) << c.nombre << " #" << i;
        }
        // The days depend on the movements and the count together, so both have to come from the
        // same GET_MOVTOS call.
        const auto dias = kv::reports::GeneraDias(S, E, movtos, cuantos);
        EXPECT_EQ(marcoDias(dias), QString::fromLatin1(c.dias)) << c.nombre;
        ASSERT_EQ(dias.size(), 7u);
        EXPECT_EQ(dias.front().fecha, S);
        EXPECT_EQ(dias.back().fecha, E);
        EXPECT_TRUE(dias.front().contado);
        EXPECT_FALSE(dias.front().marca);
    }
}

TEST(MarcoSeleccion, AdditionalDataOfARow)
{
    struct Caso {
        const char* datos;
        int a1, a2;
        bool pasa;
    };
    // Each value takes four characters: "00030007" holds 3 and 7. A wanted value of 0 accepts any
    // row, while a missing field matches nothing else, so "0003" fails when the second value must
    // be 1. Leading blanks are allowed, as in "  12  13".
    const Caso casos[] = {
        {"00030007000000000000", 3, 7, true},  {"00030007", 3, 0, true}, {"00030007", 0, 7, true},
        {"00030007", 4, 0, false},             {"00030007", 0, 8, false}, {"", 0, 0, true},
        {"", 1, 0, false},                      {"  12  13", 12, 13, true}, {"0003", 0, 1, false},
    };
    for (const Caso& c : casos) {
        SeleccionReporte s;
        s.adicional1 = c.a1;
        s.adicional2 = c.a2;
        EXPECT_EQ(s.adicionalesCoinciden(QString::fromLatin1(c.datos)), c.pasa) << c.datos << " " << c.a1 << "/" << c.a2;
    }
}

TEST(MarcoSeleccion, TheAccountsDepartmentJoinsTheBoxOnce)
{
    struct Caso {
        const char* deptos;
        const char* cuenta;
        const char* despues;
    };
    // With the format "99 99" the second group of the account is the department, so "01 12" adds
    // 12. It is left out when an item or range already covers it, as 10-15 does, and the text then
    // keeps its exact spacing. An empty account or department 00 adds nothing.
    const Caso casos[] = {
        {"5", "01 12", "5,12"},     {"", "01 12", "12"},         {"2, 12", "01 12", "2, 12"},
        {"112", "01 12", "112,12"}, // 112 does not hold 12
        {"10-15", "01 12", "10-15"}, {"1,10-15", "01 12", "1,10-15"}, {"13-20", "01 12", "13-20,12"},
        {"x,12", "01 12", "x,12"},   // a malformed text is refused later, but its item names it
        {"5", "", "5"},             {"5", "00 00", "5"},
    };
    // The configuration is shared by the whole process, so the format is saved here and put back
    // after the loop. The loop uses EXPECT only, which lets a failing case still reach the
    // restore.
    const QString formato = ConfigEmpresa().CCDP_FMTO;
    ConfigEmpresa().CCDP_FMTO = QStringLiteral("99 99");
    for (const Caso& c : casos) {
        QString deptos = QString::fromLatin1(c.deptos);
        kv::reports::agregaDepartamento(deptos, QString::fromLatin1(c.cuenta));
        EXPECT_EQ(deptos, QString::fromLatin1(c.despues)) << c.deptos << " + " << c.cuenta;
    }
    ConfigEmpresa().CCDP_FMTO = formato;
}

TEST(MarcoSeleccion, PeriodCheck)
{
    struct Caso {
        QDate desde, hasta;
        bool correcto;
    };
    const QDate d(2026, 3, 2);
    // Equal dates pass, and a missing date on either side is not compared. Only a start after the
    // end is refused.
    const Caso casos[] = {{d, d, true}, {d, d.addDays(30), true}, {d.addDays(1), d, false}, {QDate(), d, true}, {d, QDate(), true}};
    for (const Caso& c : casos) {
        // A new recorder for each case keeps one case's message out of the next one's list.
        kvtest::MsgBoxRecorder cajas;
        SeleccionReporte s;
        s.desde = c.desde;
        s.hasta = c.hasta;
        EXPECT_EQ(s.periodoCorrecto(QStringLiteral("Prueba")), c.correcto) << c.desde.toString().toStdString();
        EXPECT_EQ(cajas.prompts(), c.correcto ? QStringList()
                                               : QStringList{QStringLiteral("La fecha inicial es mayor a la fecha final. Por favor verifique.")});
    }
}

namespace {

// Fixture for the selection cases: plantilla() supplies the employees, cajas() the boxes and
// elegidos() runs the filter against the database.
class MarcoDbTest : public ReporteDbTest {
protected:
    // Employees 1 to 7 as the selection cases need them.
    void plantilla()
    {
        // Each employee differs in what one case needs: group flags, additional data, cost centre
        // or being discharged. Number 6 is left out, and 7 has no special fields and so shows what
        // a filter does with plain data.
        empleado(1, QStringLiteral("A/A/A"), {{QStringLiteral("NGRUPOS"), QStringLiteral("SNS")},
                                              {QStringLiteral("NDATOS_ADICIONALES"), QStringLiteral("00010002")}});
        empleado(2, QStringLiteral("B/B/B"), {{QStringLiteral("NVIGENTE"), 0}});
        empleado(3, QStringLiteral("C/C/C"), {{QStringLiteral("NGRUPOS"), QStringLiteral("NNN")}});
        empleado(4, QStringLiteral("D/D/D"), {{QStringLiteral("NCCTO"), 2}, {QStringLiteral("NDATOS_ADICIONALES"), QStringLiteral("00000002")}});
        empleado(5, QStringLiteral("E/E/E"), {{QStringLiteral("NGRUPOS"), QStringLiteral("S")}});
        empleado(7, QStringLiteral("F/F/F"));
    }
    // The employees the selection picks, by number.
    QList<long> elegidos(SeleccionReporte& s, bool* aceptada = nullptr)
    {
        // The alias given here has to match the one in the query below, since the filter's
        // conditions are placed into that statement.
        kv::FiltroEmpleados f(QStringLiteral("EM"));
        // filtrar() both fills the filter and rewrites the selection's texts in clean form, which
        // is why the selection is taken by reference.
        const bool ok = s.filtrar(f, QStringLiteral("Prueba"));
        if (aceptada) *aceptada = ok;
        QList<long> r;
        // A refusal and a selection nobody meets both give an empty list; the aceptada flag tells
        // them apart.
        if (!ok) return r;
        // The clause and its values come from the same filter and must travel together, as the
        // values fill the clause's placeholders in order.
        nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT EM.NTRAB FROM [CATALOGO EMPLEADOS] AS EM") + f.where()
                                           + QStringLiteral(" ORDER BY EM.NTRAB"),
                                       f.valores(), {QStringLiteral("prueba"), QStringLiteral("elegidos")});
        for (; rs.ok() && !rs.eof(); rs.moveNext()) r << long(rs.toLong(QStringLiteral("NTRAB")));
        return r;
    }
    static kv::reports::CajasReporte cajas()
    {
        // The caption is also used in the refusal message, there without its colon.
        return {{lm::Empleado, Rol::Intervalo, "No. de empleado:", "NTRAB"},
                {lm::CentroCosto, Rol::Intervalo, "Centro de costo:", "NCCTO"}};
    }
};

} // namespace

TEST_P(MarcoDbTest, SelectionThroughTheEmployeeFilter)
{
    plantilla();
    struct Caso {
        const char* nombre;
        const char* empleados;
        const char* cctos;
        int estatus, agrupador;
        QList<long> esperados;
        const char* limpio;
    };
    const auto T = SeleccionReporte::Todos;
    // Grouper 2 reads the second flag. Employees 1 (SNS) and 3 (NNN) have N there and drop out; 2,
    // 4 and 7 have no S at all; 5 (S) has nothing in place 2 and stays. Grouper 3 finds S in the
    // third place of employee 1, so 1 and 5 remain.
    const Caso casos[] = {
        {"ranges put in ascending order", "5-3, 7", "", T, 0, {3, 4, 5, 7}, "3-5,7"},
        {"empty boxes: everyone", "", "", T, 0, {1, 2, 3, 4, 5, 7}, ""},
        {"active only", "", "", SeleccionReporte::Vigentes, 0, {1, 3, 4, 5, 7}, ""},
        {"discharged only", "", "", SeleccionReporte::Bajas, 0, {2}, ""},
        {"second box narrows too", "1-5", "2", T, 0, {4}, "1-5"},
        {"grouper 2 excludes N in place 2 and flags without S", "", "", T, 2, {5}, ""},
        {"grouper 3", "", "", T, 3, {1, 5}, ""},
    };
    for (const Caso& c : casos) {
        // Every case starts from a new selection, because filtering changes the texts it is given.
        SeleccionReporte s(cajas());
        s.texto(lm::Empleado) = QString::fromLatin1(c.empleados);
        s.texto(lm::CentroCosto) = QString::fromLatin1(c.cctos);
        s.estatus = c.estatus;
        s.agrupador = c.agrupador;
        EXPECT_EQ(elegidos(s), c.esperados) << c.nombre;
        EXPECT_EQ(s.texto(lm::Empleado), QString::fromLatin1(c.limpio)) << c.nombre;
    }
    // Checked before the malformed text below, which adds a message to the same recorder.
    EXPECT_TRUE(boxes().prompts().isEmpty());
    // The other reading of the grouper: "S" at its place.
    SeleccionReporte g(cajas());
    g.agrupador = 3;
    // Under this rule an absent flag is not enough: employee 5 has only a first flag and drops
    // out, leaving employee 1.
    g.reglaGrupo = kv::FiltroEmpleados::GrupoMarcado;
    EXPECT_EQ(elegidos(g), QList<long>{1});

    // A malformed text is refused with the filter's message naming the box; it stays as typed.
    SeleccionReporte s(cajas());
    // The first part alone would be reordered to 3-5. One bad item leaves the entire text
    // untouched, so the user can correct what was typed.
    s.texto(lm::Empleado) = QStringLiteral("5-3, 7,x");
    // Starts true so that the check below proves the refusal was reported.
    bool aceptada = true;
    EXPECT_TRUE(elegidos(s, &aceptada).isEmpty());
    EXPECT_FALSE(aceptada);
    EXPECT_EQ(s.texto(lm::Empleado), QStringLiteral("5-3, 7,x"));
    EXPECT_EQ(boxes().prompts(), QStringList{kv::FiltroEmpleados::mensaje(QStringLiteral("No. de empleado"))});
}

TEST_P(MarcoDbTest, ARestrictedUserGetsOnlyHisEmployees)
{
    // Employees 1, 3 and 5 get the same data; 2 differs in department and supervisor, 4 in
    // payroll. The exclusion of 3 therefore comes from the user's own restrictions.
    empleado(1, QStringLiteral("A/A/A"));
    empleado(2, QStringLiteral("B/B/B"), {{QStringLiteral("NDEP"), 2}, {QStringLiteral("NSUP1"), 3}});
    empleado(3, QStringLiteral("C/C/C"));
    empleado(4, QStringLiteral("D/D/D"), {{QStringLiteral("NNOMI"), 2}});
    empleado(5, QStringLiteral("E/E/E"));
    // Opening a user replaces the session user, and the filter applies that user's permissions
    // without the selection naming them.
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    SeleccionReporte s(cajas());
    s.texto(lm::Empleado) = QStringLiteral("1-5");
    // His cost centre and department, his payroll type, not the employee he may not handle.
    EXPECT_EQ(elegidos(s), (QList<long>{1, 5}));
    // The other permission mode ignores the department and picks the employee whose NSUP1 is 3, so
    // the result is the reverse: employee 2, whom the first mode left out.
    ConfigEmpresa().TIPOPERMISOS = 1;
    EXPECT_EQ(elegidos(s), QList<long>{2});
    // The mode is shared configuration and is set back before the unrestricted user is opened, who
    // gets all five from the same selection.
    ConfigEmpresa().TIPOPERMISOS = 0;
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    EXPECT_EQ(elegidos(s), (QList<long>{1, 2, 3, 4, 5}));
}

TEST_P(MarcoDbTest, IncidencesFoundEmployeeByEmployee)
{
    const QDate d1(2026, 3, 2), d2(2026, 3, 3);
    exec(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE, TIPOMOV) VALUES (20, 'PERMISO', 2)"));
    // The rows go in unsorted on purpose: the load has to order them by employee and then date,
    // because the search works with positions in that order.
    const struct {
        long e;
        QDate d;
        int clave, reg;
    } filas[] = {{12, d1, 20, 0}, {3, d1, 21, 0}, {5, d2, 20, 0}, {5, d1, 20, 1}, {10, d1, 22, 0},
                 {7, d1, 0, 0},   // no incidence code: never read
                 {5, d1.addDays(-1), 20, 0}}; // outside the range
    for (const auto& f : filas)
        exec(QStringLiteral("INSERT INTO [REGISTRO INCIDENCIAS] (INC_EMPCVE, INC_FECHA, INC_CONCVE, INC_REG, INC_HINICIO, INC_HFIN) "
                            "VALUES (?, ?, ?, ?, 800, 1000)"),
             {qlonglong(f.e), Sql::fechaParam(f.d), f.clave, f.reg});

    kv::payroll::IncidenciasReporte inc;
    // The last argument asks for the kinds, which come from the catalogue row inserted above.
    ASSERT_TRUE(inc.CargarIncidendias(d1, d2, true));
    // Seven rows are stored; the one with code 0 and the one a day early are left out. The order
    // becomes 3, 5 (d1), 5 (d2), 10, 12 at positions 0 to 4.
    ASSERT_EQ(inc.filas(), 5);
    EXPECT_EQ(inc.fila(0).empleado, 3);
    EXPECT_EQ(inc.fila(1).fecha, d1); // employee 5 by date
    EXPECT_EQ(inc.fila(1).tipoMov, 2);
    EXPECT_EQ(inc.fila(0).tipoMov, 0); // a code the catalogue lacks
    EXPECT_EQ(inc.fila(0).hInicio, 800);
    EXPECT_EQ(inc.fila(0).hFin, 1000);
    // Asked in any order, including a number behind the cursor (10, then 5).
    const struct {
        // Expected position of the employee's first row and number of rows: employee 5 starts at 1
        // with 2 rows. Not found is -1 with 0, as for 7, whose only row was never loaded.
        long e;
        int primero, cuenta;
    } busquedas[] = {{10, 3, 1}, {5, 1, 2}, {7, -1, 0}, {12, 4, 1}, {3, 0, 1}, {99, -1, 0}, {5, 1, 2}};
    for (const auto& b : busquedas) {
        inc.INCIDENCIAS_FIND_EMPLEADO(b.e);
        EXPECT_EQ(inc.primero(), b.primero) << b.e;
        EXPECT_EQ(inc.cuenta(), b.cuenta) << b.e;
    }
    // One day without the kinds; a day without incidences finds nothing.
    ASSERT_TRUE(inc.CargarIncidendias(d2, d2, false));
    // A new load replaces the previous rows instead of adding to them.
    ASSERT_EQ(inc.filas(), 1);
    EXPECT_EQ(inc.del(5).size(), 1u);
    // Code 20 has kind 2 in the catalogue, but this load did not ask for kinds and leaves 0.
    EXPECT_EQ(inc.fila(0).tipoMov, 0);
    ASSERT_TRUE(inc.CargarIncidendias(d2.addDays(1), d2.addDays(1), true));
    EXPECT_EQ(inc.filas(), 0);
    EXPECT_TRUE(inc.del(5).empty());
    // A search that finds nothing also clears the position left by the earlier ones.
    EXPECT_EQ(inc.primero(), -1);
}

namespace {

// A report window on the frame with layout M's boxes: its body lists the selected employees.
class MarcoVentana : public VentanaReporte {
public:
    // The base receives the definition, the checks are added, and terminar() closes the setup.
    // That last step belongs in this constructor: during the base constructor the overrides are
    // not yet in effect and nCheck2 does not exist, so the packed options could not be applied.
    explicit MarcoVentana(bool alCorrer = false) : VentanaReporte(definir(alCorrer))
    {
        // The third argument is the registry key. The next check has none and is kept only through
        // the packed text.
        nCheck1 = opcion(QStringLiteral("nCheck1"), QStringLiteral("Imprimir firmas"), QStringLiteral("MARCO_FIRMAS"));
        nCheck2 = opcion(QStringLiteral("nCheck2"), QStringLiteral("Incluir días sin checadas"));
        terminar();
    }
    // Static, since it runs to build the base's argument before this object exists.
    static Definicion definir(bool alCorrer)
    {
        Definicion d;
        d.id = QStringLiteral("REP_MARCO");
        d.nombre = QStringLiteral("Reporte de prueba");
        // Interval boxes name the employee column they filter. The others, such as title and
        // dates, carry a role alone and no column.
        d.cajas = {{lm::Turno, Rol::Intervalo, "Turno:", "NTURNO"},
                   {lm::Empleado, Rol::Intervalo, "No. de empleado:", "NTRAB"},
                   {lm::Reporte, Rol::Reporte, "Reporte:"},
                   {lm::Titulo, Rol::Titulo, ""},
                   {lm::Departamento, Rol::Intervalo, "Departamento:", "NDEP"},
                   {lm::CentroCosto, Rol::Intervalo, "Centro de costo:", "NCCTO"},
                   {lm::Desde, Rol::Desde, "Período del"},
                   {lm::Hasta, Rol::Hasta, "al"},
                   {lm::Nomina, Rol::Intervalo, "Nómina", "NNOMI"},
                   {lm::Agrupador, Rol::Agrupador, "Agrupador"}};
        d.ordenes = ordenesComunes();
        d.periodo = true;
        // Chooses when keyed checks are stored: after each run if true, otherwise when the window
        // closes. The packed key is written after each run in either case.
        d.guardarAlCorrer = alCorrer;
        d.claveEmpaquetada = QStringLiteral("MARCO_EMP");
        return d;
    }
    QString empaquetar() const override
    {
        // Order 3 with the check off gives "3|0". The positions have to match those
        // desempaquetar() reads.
        return QString::number(seleccion().orden) + QStringLiteral("|") + (nCheck2->Value() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    void desempaquetar(const QString& t) override
    {
        // The raw text is kept so a test can see what was handed over. Parts count from 0, so part
        // 1 of "2|1" is the check; the order is not taken from the text here.
        leido = t;
        nCheck2->setValue(kv::reports::parteEmpaquetada(t, 1) == QLatin1String("1"));
    }
    void imprimir() override
    {
        // Cleared before the filter runs, so a refused selection leaves an empty list and not the
        // rows of the previous run.
        impresos.clear();
        SeleccionReporte s = seleccion();
        ultima = s;
        kv::FiltroEmpleados f(QStringLiteral("EM"));
        // Leaving before IniciaReporte and devolver means that a refused text starts no document
        // and stays in its box as typed.
        if (!s.filtrar(f, s.titulo)) return;
        // The additional data is fetched because it is compared row by row in the loop and is no
        // part of the filter's clause.
        nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT EM.NTRAB, EM.NDATOS_ADICIONALES FROM [CATALOGO EMPLEADOS] AS EM") + f.where()
                                           + QStringLiteral(" ORDER BY EM.NTRAB"),
                                       f.valores(), {QStringLiteral("REP_MARCO"), QStringLiteral("Reporte")});
        sPrinter& p = kv::printer();
        p.IniciaReporte();
        p.Titulo(s.titulo);
        for (; rs.ok() && !rs.eof(); rs.moveNext()) {
            // Pending clicks and timers are delivered here, which is the one moment a cancel can
            // arrive during the loop. The test for it comes next, before the row is printed;
            // without this call the run could not be interrupted.
            QCoreApplication::processEvents();
            if (p.Cancelado()) break;
            if (!s.adicionalesCoinciden(rs.text(QStringLiteral("NDATOS_ADICIONALES")))) continue;
            const long n = long(rs.toLong(QStringLiteral("NTRAB")));
            p.Imprime(QStringLiteral("Empleado %1").arg(n), 20, 1);
            p.SaltoLinea();
            impresos << n;
            // Called after the row is recorded, so a cancel queued from here takes effect before
            // the following row and the current one still counts.
            if (alImprimir) alImprimir(n);
        }
        // Reached after a cancel as well, so a partial document is completed too.
        p.TerminaReporte();
        // Puts the cleaned texts into the boxes: "5-3, 7" comes back as "3-5,7".
        devolver(s);
    }

    nCheck* nCheck1 = nullptr;
    nCheck* nCheck2 = nullptr;
    QString leido;
    SeleccionReporte ultima;
    QList<long> impresos;
    std::function<void(long)> alImprimir;
};

class MarcoVentanaTest : public MarcoDbTest {};

} // namespace

TEST_P(MarcoVentanaTest, BoxesAndDefaults)
{
    // A blank caption differs from a missing setting: this one disables the box, while without a
    // row it stays enabled and empty.
    ajuste(QStringLiteral("CATADIC1"), QStringLiteral(" "));
    ajuste(QStringLiteral("CATADIC2"), QStringLiteral("Tipo de nómina"));
    // Inserted with key 2 first, so the ascending list checked below cannot come from insertion
    // order.
    exec(QStringLiteral("INSERT INTO [CATALOGO DATOS ADICIONALES] (CVETIPO, CVEID, DESCRIPCION) VALUES (2, 2, 'MENSUAL'), (2, 1, 'FIJO')"));
    // The session's current week 10 of payroll type 1.
    const QDate lunes(2026, 3, 2);
    exec(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPFECI, IPFECF) VALUES (1, 10, 'SEMANA 10', ?, ?)"),
         {Sql::fechaParam(lunes), Sql::fechaParam(lunes.addDays(6))});
    Usuario().SET_IPNO(1, 10);
    Usuario().SET_IPYEAR(1, 2026);

    // Built after the settings, catalogue and period are in place, since the window takes its
    // defaults from them when constructed.
    MarcoVentana w;
    EXPECT_EQ(w.objectName(), QStringLiteral("REP_MARCO"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Reporte de prueba"));
    // Every box under its name, as presets find them.
    for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 14, 15}) {
        nText* t = w.findChild<nText*>(QStringLiteral("stxt(%1)").arg(n));
        ASSERT_NE(t, nullptr) << n;
        EXPECT_EQ(t, w.stxt(n)) << n;
    }
    EXPECT_EQ(w.stxt(9), nullptr);
    ASSERT_EQ(w.stxt(lm::Reporte)->ListCount(), 1);
    EXPECT_EQ(w.stxt(lm::Reporte)->ListIndex(), 1);
    EXPECT_EQ(w.stxt(lm::Titulo)->Text().toString(), QStringLiteral("Reporte de prueba"));
    ASSERT_EQ(w.Combo1->ListCount(), 3);
    // The index is compared directly with the status constant, so the items of this combo have to
    // keep the order of those values.
    EXPECT_EQ(w.Combo1->ListIndex(), int(SeleccionReporte::Vigentes));
    ASSERT_EQ(w.txtOrden->ListCount(), 3);
    EXPECT_EQ(w.txtOrden->ListIndex(), 1);
    EXPECT_TRUE(w.periodo().encontrado);
    EXPECT_EQ(w.periodo().nombre, QStringLiteral("SEMANA 10"));
    SeleccionReporte s = w.seleccion();
    EXPECT_EQ(s.desde, lunes);
    EXPECT_EQ(s.hasta, lunes.addDays(6));
    EXPECT_EQ(s.estatus, int(SeleccionReporte::Vigentes));
    EXPECT_EQ(s.orden, 1);
    EXPECT_EQ(s.titulo, QStringLiteral("Reporte de prueba"));
    // A blank caption disables its box; a caption fills "No definido" and the catalogue in key order.
    EXPECT_FALSE(w.stxt(kv::reports::kAdicional1)->isEnabled());
    nText* a2 = w.stxt(kv::reports::kAdicional2);
    EXPECT_TRUE(a2->isEnabled());
    EXPECT_EQ(a2->Caption(), QStringLiteral("Tipo de nómina"));
    ASSERT_EQ(a2->ListCount(), 3);
    // Items count from 1. The first carries 0, the value that lets every row pass, so leaving the
    // box on "No definido" filters nothing.
    EXPECT_EQ(a2->ItemData(1).toInt(), 0);
    EXPECT_EQ(a2->ItemData(2).toInt(), 1);
    EXPECT_EQ(a2->ItemData(3).toInt(), 2);

    // Values another window writes win over the defaults.
    EXPECT_TRUE(mEngine::Preestablecer(&w, {{QStringLiteral("stxt(6)"), QDate(2026, 1, 5)},
                                            {QStringLiteral("stxt(7)"), QDate(2026, 1, 9)},
                                            {QStringLiteral("stxt(1)"), QStringLiteral("7")}}));
    s = w.seleccion();
    EXPECT_EQ(s.desde, QDate(2026, 1, 5));
    EXPECT_EQ(s.hasta, QDate(2026, 1, 9));
    EXPECT_EQ(s.texto(lm::Empleado), QStringLiteral("7"));
}

TEST_P(MarcoVentanaTest, WithoutSettingsOrPeriod)
{
    // No CATADIC rows: both boxes enabled and empty; no current period: the dates are today.
    Usuario().SET_IPNO(1, 0);
    MarcoVentana w;
    for (int k : {kv::reports::kAdicional1, kv::reports::kAdicional2}) {
        EXPECT_TRUE(w.stxt(k)->isEnabled()) << k;
        EXPECT_EQ(w.stxt(k)->ListCount(), 0) << k;
    }
    EXPECT_FALSE(w.periodo().encontrado);
    const SeleccionReporte s = w.seleccion();
    EXPECT_EQ(s.desde, QDate::currentDate());
    EXPECT_EQ(s.hasta, QDate::currentDate());
    // An empty list reads as 0, which again filters nothing.
    EXPECT_EQ(s.adicional1, 0);
    EXPECT_EQ(s.adicional2, 0);
}

TEST_P(MarcoVentanaTest, StoredOptions)
{
    struct Caso {
        const char* guardado; // nullptr: never written
        bool marcada;
    };
    // Blanks around the value are ignored and only "1" ticks the check; "S", "2" and a missing key
    // all leave it off.
    const Caso casos[] = {{nullptr, false}, {"1", true}, {"0", false}, {" ", false}, {" 1 ", true}, {"S", false}, {"2", false}};
    for (const Caso& c : casos) {
        // Emptying the registry keeps one case's value out of the next and makes the first case a
        // truly missing key.
        exec(QStringLiteral("DELETE FROM REGISTRO"));
        if (c.guardado) RutinasAsistencia::RegisterPut(QStringLiteral("MARCO_FIRMAS"), QString::fromLatin1(c.guardado));
        MarcoVentana w;
        EXPECT_EQ(w.nCheck1->Value(), c.marcada) << (c.guardado ? c.guardado : "missing");
        EXPECT_FALSE(w.nCheck2->Value());
    }

    // Stored when the window closes; a check without a key is never stored.
    exec(QStringLiteral("DELETE FROM REGISTRO"));
    {
        MarcoVentana w;
        w.nCheck1->setValue(true);
        w.nNavigation1_Click(NavPrint);
        // The run has ended but the window is open, so nothing is stored yet.
        EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("MARCO_FIRMAS")).trimmed(), QString());
        w.show();
        EXPECT_TRUE(w.close());
    }
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("MARCO_FIRMAS")), QStringLiteral("1"));
    {
        MarcoVentana w(true); // stored after each run instead
        // Ticked because the previous window stored "1" on closing.
        EXPECT_TRUE(w.nCheck1->Value());
        w.nCheck1->setValue(false);
        w.nNavigation1_Click(NavPrint);
        // Read while the window is still open, which proves the run stored it and not the close.
        EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("MARCO_FIRMAS")), QStringLiteral("0"));
    }

    // The packed key: read at load, written after each run.
    RutinasAsistencia::RegisterPut(QStringLiteral("MARCO_EMP"), QStringLiteral("2|1"));
    MarcoVentana w;
    EXPECT_EQ(w.leido, QStringLiteral("2|1"));
    EXPECT_TRUE(w.nCheck2->Value());
    w.txtOrden->setListIndex(3);
    w.nCheck2->setValue(false);
    w.nNavigation1_Click(NavPrint);
    // The chosen order and check replace "2|1" without the window being closed.
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("MARCO_EMP")), QStringLiteral("3|0"));
}

TEST_P(MarcoVentanaTest, TheRunWritesTheSelectionBack)
{
    plantilla();
    ajuste(QStringLiteral("CATADIC2"), QStringLiteral("Tipo de nómina"));
    exec(QStringLiteral("INSERT INTO [CATALOGO DATOS ADICIONALES] (CVETIPO, CVEID, DESCRIPCION) VALUES (2, 2, 'MENSUAL'), (2, 1, 'FIJO')"));
    MarcoVentana w;
    int estilo = -1;
    // The handler runs in the middle of the printing, which makes it the place to see the button
    // style of a run in progress. Afterwards the style is already back to Print_Back.
    sPrinter::setPreviewHandler([&](sPrinter&) { estilo = w.nNavigation1->Style(); });
    w.stxt(lm::Empleado)->setText(QStringLiteral("5-3, 7"));
    w.nNavigation1_Click(NavPrint);
    EXPECT_EQ(estilo, int(Cancel_Only));
    EXPECT_EQ(w.nNavigation1->Style(), int(Print_Back));
    EXPECT_EQ(w.impresos, (QList<long>{3, 4, 5, 7}));
    EXPECT_EQ(w.stxt(lm::Empleado)->Text().toString(), QStringLiteral("3-5,7"));

    // The additional-data box narrows the rows.
    w.stxt(lm::Empleado)->setText(QString());
    // Item 3 is the catalogue entry with key 2. Employees 1 (00010002) and 4 (00000002) hold 2 as
    // their second value and are the ones printed.
    w.stxt(kv::reports::kAdicional2)->setListIndex(3);
    w.nNavigation1_Click(NavPrint);
    EXPECT_EQ(w.impresos, (QList<long>{1, 4}));
    // Back to "No definido", so the refusal below depends on the employee text alone.
    w.stxt(kv::reports::kAdicional2)->setListIndex(1);

    // A refused text: the message, nothing printed, the text as typed.
    w.stxt(lm::Empleado)->setText(QStringLiteral("5-3, 7,x"));
    w.nNavigation1_Click(NavPrint);
    EXPECT_TRUE(w.impresos.isEmpty());
    EXPECT_EQ(w.stxt(lm::Empleado)->Text().toString(), QStringLiteral("5-3, 7,x"));
    EXPECT_EQ(boxes().prompts(), QStringList{kv::FiltroEmpleados::mensaje(QStringLiteral("No. de empleado"))});
    // The buttons come back after a refused run as well; otherwise the window would be left
    // offering only Cancel.
    EXPECT_EQ(w.nNavigation1->Style(), int(Print_Back));
}

TEST_P(MarcoVentanaTest, CancelStopsAtTheNextRow)
{
    for (long n = 1; n <= 6; ++n) empleado(n, QStringLiteral("E/E/%1").arg(n));
    MarcoVentana w;
    w.alImprimir = [&w](long n) {
        // A zero timer queues the cancel instead of calling it from inside the row. It is
        // delivered by processEvents at the top of the next pass, so row 3 is complete and row 4
        // never starts.
        if (n == 3) QTimer::singleShot(0, &w, [&w] { w.nNavigation1_Click(navcancel); });
    };
    w.nNavigation1_Click(NavPrint);
    EXPECT_EQ(w.impresos, (QList<long>{1, 2, 3}));
    // The document is still handed over, with what was printed.
    EXPECT_TRUE(kv::printer().DocumentoTerminado());
    // The page must exist before its text is read.
    ASSERT_GE(kv::printer().Paginas(), 1);
    EXPECT_FALSE(kv::printer().TextoPagina(0).filter(QStringLiteral("Empleado 3")).isEmpty());
    EXPECT_EQ(w.nNavigation1->Style(), int(Print_Back));
    // The next run starts clear.
    w.alImprimir = {};
    // The same window prints all six rows, so the cancel flag of the stopped run does not carry
    // over.
    w.nNavigation1_Click(NavPrint);
    EXPECT_EQ(w.impresos, (QList<long>{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(kv::printer().Cancelado());
}

TEST_P(MarcoVentanaTest, ClosingDuringARunStopsItAndCloses)
{
    for (long n = 1; n <= 6; ++n) empleado(n, QStringLiteral("E/E/%1").arg(n));
    exec(QStringLiteral("DELETE FROM REGISTRO"));
    MarcoVentana w;
    w.show();
    w.nCheck1->setValue(true);
    w.alImprimir = [&w](long n) {
        // The close arrives while imprimir() is still using the window, so it can only request a
        // stop. Rows 1 and 2 are out by then, and the actual closing waits for the run to return.
        if (n == 2) QTimer::singleShot(0, &w, [&w] { w.close(); });
    };
    w.nNavigation1_Click(NavPrint);
    EXPECT_EQ(w.impresos, (QList<long>{1, 2}));
    EXPECT_TRUE(kv::printer().DocumentoTerminado());
    // Once the run stopped the window closed, storing its options.
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("MARCO_FIRMAS")), QStringLiteral("1"));
    // Back clicked on an idle window closes it at once.
    MarcoVentana w2;
    // Shown first for the same reason: only then does the check after Back prove anything.
    w2.show();
    w2.nNavigation1_Click(navback);
    EXPECT_FALSE(w2.isVisible());
}

// Tests written with TEST_P run only through an instantiation, and each fixture class needs its
// own. The derived fixture is not covered by the one for its base.
KV_DB_TEST_SUITE(MarcoDbTest);
KV_DB_TEST_SUITE(MarcoVentanaTest);
