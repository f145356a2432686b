// Day codes and counts of the attendance analysis, by employee and by department, on a week
// with a late arrival, absences, a vacation with a partial absence, a holiday and rest days.
#include "HorasFixture.h"
#include "attendance/AnalisisFaltas.h"
#include "attendance/PRO_ANALISIS.h"
#include "attendance/PRO_DEPTOS.h"
#include "controls/nBarra.h"
#include "controls/NewModule.h"
#include "controls/nCheck.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "engine/cParametrosMotor.h"

using kv::attendance::AnalisisFaltas;

namespace analisisTest {

// A Monday, so offsets from it read as weekdays: +1 is Tuesday the 6th, +3 is Thursday the 8th, +6
// is Sunday the 11th. The expected texts below are positional and start at this day, so moving it
// would shift the holiday, the punches, the hire and termination texts and the month totals
// together.
const QDate kLunes(2026, 1, 5);

// Loads one shift, one holiday and employees 1 to 5, then lets each test read them through the
// calculation or through one of the two windows. The helpers turn a list of days into short texts,
// so a whole week compares in one line. Employees 2 and 4 get no attendance rows at all: their
// working days are absences because a row is missing, while the Friday of 1, 3 and 5 is an absence
// in spite of having one.
class AnalisisFaltasTest : public kvtest::HorasTest {
protected:
    void SetUp() override
    {
        // The base goes first because the inserts below need its connection. A skip or fatal
        // failure there does not leave this function by itself, hence the explicit return before
        // the database is used.
        kvtest::HorasTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        NewModule::shared().gCnn = &cnn(); // the record bar reads through it
        cParametrosMotor p;
        p.TURNO_POR = QStringLiteral("E");
        cParametrosMotor::fijar(p);
        // Each day of the week has the same hours, Saturday and Sunday included, so a blank
        // weekend in the results comes from the employee's rest days and not from a shift without
        // hours.
        exec(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave,Nombre,Tolerancia,Lunes,Martes,Miercoles,Jueves,Viernes,Sabado,"
                            "Domingo) VALUES (1,'T1',10,'800|1700|0|0','800|1700|0|0','800|1700|0|0','800|1700|0|0',"
                            "'800|1700|0|0','800|1700|0|0','800|1700|0|0')"));
        // Thursday the 8th. It falls on a working day of NNNNNSS, so without this row the tests
        // would expect an absence there.
        exec(QStringLiteral("INSERT INTO [Catalogo Dias Festivos] (Fecha, Descripcion) VALUES (") + Sql::sqlDate(kLunes.addDays(3))
             + QStringLiteral(", 'Festivo')"));
        // 1: hired long ago, rest on Saturday and Sunday. 2: hired on Wednesday. 3: terminated on
        // Thursday. 4: two floating rest days a week. 5: not validated.
        const QString semana = QStringLiteral("NDIASDESC='NNNNNSS';NPUESTO_DESC='Operador';MOVTOS=");
        // MOVTOS holds a letter and a ddmmyy date for each movement: A010125 is a hire on 1
        // January 2025, A070126 one on Wednesday 7 January 2026. Employee 3 has its termination
        // B080126 in front of the older hire, and the same date again in NEMPFECB.
        empleado(1, semana + QStringLiteral("'A010125'"));
        empleado(2, semana + QStringLiteral("'A070126'"));
        empleado(3, semana + QStringLiteral("'B080126A010125';NVIGENTE=0;NEMPFECB=") + Sql::sqlDate(kLunes.addDays(3)));
        empleado(4, semana + QStringLiteral("'A010125';NDESCFLOTANTE=1"));
        empleado(5, semana + QStringLiteral("'A010125';NNOVALIDAR=1"));
        // The three employees get identical rows, so differences between their results come from
        // the termination of 3 and the NNOVALIDAR of 5. Employee 3's Friday row lies after its
        // termination and must not bring a mark back.
        for (long e : {1L, 3L, 5L}) {
            // Monday 08:25 on a shift with 10 minutes of tolerance; Wednesday a vacation with a
            // partial absence; Friday a row without punches.
            dia(e, kLunes, QStringLiteral("REG_TURNO,REG_ENTRADA1,REG_SALIDA1"), QStringLiteral("1,8251,17001"));
            dia(e, kLunes.addDays(2), QStringLiteral("REG_ESVAC,REG_ESPAR"), QStringLiteral("1,1"));
            dia(e, kLunes.addDays(4), QStringLiteral("REG_TURNO"), QStringLiteral("1"));
        }
    }
    // GoogleTest calls this even when SetUp skipped or failed, so it may only undo things that are
    // harmless to undo twice. The shared pointer is cleared before the base tears down, so that it
    // does not outlast the connection it points to.
    void TearDown() override
    {
        cParametrosMotor::olvidar();
        NewModule::shared().gCnn = nullptr;
        kvtest::HorasTest::TearDown();
    }
    // Adds one attendance row. Both texts are pasted into the statement as they are, so they must
    // name columns and values in the same order and number, and a text value would need its own
    // quotes.
    void dia(long e, const QDate& d, const QString& cols, const QString& vals)
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH,REG_EMPCVE,") + cols + QStringLiteral(") VALUES (")
             + Sql::sqlDate(d) + QLatin1Char(',') + QString::number(e) + QLatin1Char(',') + vals + QLatin1Char(')'));
    }
    static AnalisisFaltas::Casillas con(std::initializer_list<AnalisisFaltas::Casilla> l)
    {
        // The braces set every box to false, so only the kinds listed are ticked. Without them the
        // unlisted ones would hold indeterminate values.
        AnalisisFaltas::Casillas c{};
        for (auto x : l) c[size_t(x)] = true;
        return c;
    }
    // The codes as one text ("." for a blank day) and the counts of the days.
    static QString codigos(const std::vector<AnalisisFaltas::Dia>& d)
    {
        QStringList out;
        for (const auto& x : d) out << (x.codigo.isEmpty() ? QStringLiteral(".") : x.codigo);
        return out.join(QLatin1Char(' '));
    }
    static QString cuentas(const std::vector<AnalisisFaltas::Dia>& d)
    {
        QString out;
        // The digits are joined without a separator, so this is only unambiguous while each day
        // counts less than 10. The highest in these tests is 2, for the Wednesday with a vacation
        // and a partial absence.
        for (const auto& x : d) out += QString::number(x.cuenta);
        return out;
    }
};

using AF = AnalisisFaltas;

// For employee 1 with the start boxes, Monday has punches, Wednesday a vacation, Thursday is the
// holiday and the weekend is rest, which leaves Tuesday (no row) and Friday (row without punches)
// as F. With four kinds ticked Monday turns R, and Wednesday shows the F of its partial absence
// while its count is 2, one for each kind.
TEST_P(AnalisisFaltasTest, EmployeeCodesAndCounts)
{
    struct Caso {
        long emp;
        AF::Casillas casillas;
        const char* codigos; // Monday to Sunday
        const char* cuentas;
        const char* que;
    };
    const Caso casos[] = {
        {1, AF::casillasEmpleado(), ". F . . F . .", "0100100", "start state: absences on working days only"},
        {1, con({AF::Vacaciones, AF::Parciales, AF::Faltas, AF::Retardos}), "R F F . F . .", "1120100",
         "the later code shows, both count"},
        {1, con({AF::Sanciones, AF::PermisosEspeciales}), ". . . . . . .", "0000000", "nothing of these kinds"},
        {2, AF::casillasEmpleado(), ". . F . F . .", "0010100", "not marked before the hire"},
        {3, AF::casillasEmpleado(), ". F . . . . .", "0100000", "not marked from the termination on"},
        {5, AF::casillasDepartamento(), "R . F . . . .", "1020000", "not validated: no absence at all"},
    };
    for (const Caso& c : casos) {
        // A new object for each case, so nothing held from an earlier employee or set of boxes can
        // influence the next result.
        AnalisisFaltas a;
        const auto d = a.porEmpleado(AF::leerEmpleado(c.emp), kLunes, kLunes.addDays(6), c.casillas);
        EXPECT_EQ(codigos(d), QString::fromLatin1(c.codigos)) << c.que;
        EXPECT_EQ(cuentas(d), QString::fromLatin1(c.cuentas)) << c.que;
    }
}

// A rotating employee's rest days are his rotation's (Tuesday), not his weekly text's weekend.
TEST_P(AnalisisFaltasTest, RestDaysOfARotation)
{
    // Rotation 9 is the one named by NROLCVE=9 below, and its calendar has to cover the whole
    // range asked for. The function picks the rest day, here only Tuesday the 6th.
    kvtest::calendarioRol(cnn(), 9, kLunes, kLunes.addDays(6), [](const QDate& d) { return d == kLunes.addDays(1); });
    empleado(8, QStringLiteral("NDIASDESC='NNNNNSS';MOVTOS='A010125';NROLCVE=9"));
    AnalisisFaltas a;
    const auto d = a.porEmpleado(AF::leerEmpleado(8), kLunes, kLunes.addDays(6), AF::casillasEmpleado());
    // Saturday and Sunday are F although NDIASDESC marks them S, Tuesday is blank although it is
    // marked N there. Thursday stays blank because the holiday applies to a rotation too.
    EXPECT_EQ(codigos(d), QStringLiteral("F . F . F F F"));
}

// The allowance is spent on the first unworked days of a block. From Monday that is Monday and
// Tuesday, so Wednesday is already F, and the second block spends its own two on the 12th and
// 13th.
TEST_P(AnalisisFaltasTest, FloatingRestLeavesTheAllowanceBlankInEachBlockOfSeven)
{
    AnalisisFaltas a;
    // Five working days a week: two floating rest days in each block from the first day on; with
    // a floating rest the weekend is a working day, the holiday never counts.
    const auto d = a.porEmpleado(AF::leerEmpleado(4), kLunes, kLunes.addDays(13), AF::casillasEmpleado());
    EXPECT_EQ(codigos(d), QStringLiteral(". . F . F F F . . F F F F F"));
    // The blocks start on the range's first day, not on Monday.
    const auto m = a.porEmpleado(AF::leerEmpleado(4), kLunes.addDays(2), kLunes.addDays(8), AF::casillasEmpleado());
    // Wednesday and Friday use up the two rest days. Thursday between them is the holiday and
    // takes none, which is why three days are blank. Monday the 12th and Tuesday the 13th are F
    // here but blank in the longer range, since both now belong to the first block.
    EXPECT_EQ(codigos(m), QStringLiteral(". . . F F F F"));
}

TEST_P(AnalisisFaltasTest, RangesOverMonthsFoldOntoMonthRows)
{
    AnalisisFaltas a;
    // A range ending the day before it starts gives an empty list, not an error.
    EXPECT_TRUE(a.porEmpleado(AF::leerEmpleado(1), kLunes, kLunes.addDays(-1), AF::casillasEmpleado()).empty());
    // Thirteen months: January twice. 2025 has 23 working days in January; January 2026 22 less
    // the holiday, less the rows of the 5th (punched), 7th (vacation); the 9th row is an absence.
    const QDate ini(2025, 1, 1), fin(2026, 1, 31);
    const auto d = a.porEmpleado(AF::leerEmpleado(1), ini, fin, AF::casillasEmpleado());
    // daysTo leaves out the last day, so one is added: 395 + 1 = 396 entries, one for each date.
    // The fold below gets only the first date and places entries by position, so a missing day
    // would push later ones into wrong cells.
    ASSERT_EQ(qint64(d.size()), ini.daysTo(fin) + 1);
    const AF::Anual an = AF::anual(d, ini);
    // Comes to 42. Both Januaries add to the same row, so a total can be higher than the number of
    // marked cells in it.
    EXPECT_EQ(an.total[1], 23 + 22 - 1 - 2);
    EXPECT_EQ(an.total[2], 20) << "February 2025";
    int suma = 0;
    for (int m = 1; m <= 12; ++m) suma += an.total[size_t(m)];
    // Index 0 holds the sum of the twelve months, which sit at 1 to 12.
    EXPECT_EQ(an.total[0], suma);
    // The same cell also stands for Monday 6 January 2025, an absence as well. A cell has room for
    // one code however many years fall on it.
    EXPECT_EQ(an.celda[1][6], QStringLiteral("F")) << "Tuesday 6 January 2026";
    EXPECT_EQ(an.celda[1][4], QString()) << "a Saturday in 2025 and a Sunday in 2026";
}

// Unlike the employee analysis, this one also writes D and B on days it does not count. Edition 34
// shows three differences from 0: a plain absence reads 1 instead of F, Friday's absence keeps its
// code but counts 0 because it has a row, and employee 5 is analysed like employee 1 in spite of
// NNOVALIDAR.
TEST_P(AnalisisFaltasTest, DepartmentCodesAndCounts)
{
    struct Caso {
        long emp;
        int edicion;
        const char* codigos;
        const char* cuentas;
        const char* que;
    };
    const Caso casos[] = {
        {1, 0, "R F F D F D D", "1120100", "rest days and the holiday without a row read D"},
        {1, 34, "R 1 F D 1 D D", "1120000", "a plain absence reads 1: counted without a row, not with one"},
        {3, 0, "R F F B B B B", "1120000", "out of the employment: B, not counted"},
        {5, 0, "R . F . . . .", "1020000", "not validated"},
        {5, 34, "R 1 F D 1 D D", "1120000", "validated anyway in that edition"},
        {2, 0, "B B F D F D D", "0010100", "before the hire: B"},
    };
    for (const Caso& c : casos) {
        AnalisisFaltas a;
        const auto d = a.porDepartamento(AF::leerEmpleado(c.emp), kLunes, kLunes.addDays(6), AF::casillasDepartamento(), c.edicion);
        EXPECT_EQ(codigos(d), QString::fromLatin1(c.codigos)) << c.que;
        EXPECT_EQ(cuentas(d), QString::fromLatin1(c.cuentas)) << c.que;
    }
    AnalisisFaltas a;
    // Monday and Tuesday use up the floating rest days and stay blank. From Wednesday on the code
    // is F even in edition 34, where employee 1 reads 1, and the weekend is F because it is no
    // fixed rest. Only the holiday reads D.
    const auto f = a.porDepartamento(AF::leerEmpleado(4), kLunes, kLunes.addDays(6), AF::casillasDepartamento(), 34);
    EXPECT_EQ(codigos(f), QStringLiteral(". . F D F F F")) << "after the floating allowance always F";
    // The limit counts both ends: +30 is 31 days and passes, +31 is 32 days and returns an empty
    // list.
    EXPECT_EQ(a.porDepartamento(AF::leerEmpleado(1), kLunes, kLunes.addDays(30), AF::casillasDepartamento(), 0).size(), 31u);
    EXPECT_TRUE(a.porDepartamento(AF::leerEmpleado(1), kLunes, kLunes.addDays(31), AF::casillasDepartamento(), 0).empty());
}

// Employee 6 is left out by its NCCTO, employee 7 because it ended the day before the range.
// Employee 3 shows the border: terminated on Thursday, it is listed for a range starting on Monday
// but not for one starting that Thursday.
TEST_P(AnalisisFaltasTest, DepartmentListHoldsTheUsersEmployeesStillEmployedInTheRange)
{
    empleado(6, QStringLiteral("NCCTO=2"));
    empleado(7, QStringLiteral("NVIGENTE=0;NEMPFECB=") + Sql::sqlDate(kLunes.addDays(-1)));
    const auto numeros = [](const QList<AF::Empleado>& l) {
        QList<long> out;
        for (const auto& e : l) out << e.ntrab;
        return out;
    };
    bool ok = false;
    EXPECT_EQ(numeros(AF::empleadosDepartamento(1, 1, kLunes, kv::FiltroEmpleados::Derechos(), &ok)), (QList<long>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(ok);
    EXPECT_EQ(numeros(AF::empleadosDepartamento(1, 1, kLunes.addDays(3), kv::FiltroEmpleados::Derechos(), &ok)),
              (QList<long>{1, 2, 4, 5}))
        << "terminated on the first day";
    // The condition is SQL on the employee columns and narrows the list further, so 2 disappears
    // while the order of the others stays.
    const kv::FiltroEmpleados::Derechos supervisor(QStringLiteral("NTRAB <> 2"));
    EXPECT_EQ(numeros(AF::empleadosDepartamento(1, 1, kLunes, supervisor, &ok)), (QList<long>{1, 3, 4, 5}));
    EXPECT_TRUE(boxes().prompts().isEmpty()) << "left out without a message";
}

TEST_P(AnalisisFaltasTest, EmployeeWindowFillsTheYearGridAndKeepsItsRangeAndEmployee)
{
    // The window reads both values while it is being constructed, so they must be stored before
    // the new below. The date is text in ddMMyyyy form.
    RutinasAsistencia::RegisterPut(QStringLiteral("PRO_ANAFI"), QStringLiteral("05012026"));
    RutinasAsistencia::RegisterPut(QStringLiteral("PRO_ANATRA"), QStringLiteral("3"));
    // On the heap because closing a window with this attribute lets Qt delete it. The pointer must
    // not be used after the close at the end.
    auto* w = new PRO_ANALISIS;
    w->setAttribute(Qt::WA_DeleteOnClose);
    EXPECT_EQ(w->fecha(1)->Text().toDate(), kLunes);
    EXPECT_EQ(w->fecha(2)->Text().toDate(), QDate::currentDate());
    ASSERT_EQ(w->barra()->Registro(), 3) << "starts on the last employee shown";
    // isVisibleTo asks whether the control would show if its window did, so the check does not
    // depend on the window being on screen. Employee 3 is terminated; moving to employee 1 must
    // hide the notice again.
    EXPECT_TRUE(w->baja()->isVisibleTo(w));
    for (int i = 0; i < AF::kCasillas; ++i) EXPECT_EQ(w->casilla(i)->Value(), i == AF::Faltas) << i;

    w->barra()->setRegistro(1);
    EXPECT_FALSE(w->baja()->isVisibleTo(w));
    EXPECT_EQ(w->nombre()->Caption(), QStringLiteral("PEREZ LOPEZ JUAN1"));
    // The end date starts as today. Left like that, the totals checked below would grow with the
    // day the test runs.
    w->fecha(2)->setText(kLunes.addDays(6));
    w->nButton1_Click();
    nGrid* g = w->grid();
    EXPECT_EQ(g->Rows(), 12);
    EXPECT_EQ(g->TextMatrix(1, PRO_ANALISIS::kColMes).toString(), QStringLiteral("ENE"));
    EXPECT_EQ(g->TextMatrix(12, PRO_ANALISIS::kColMes).toString(), QStringLiteral("DIC"));
    QStringList enero;
    for (int d = 5; d <= 11; ++d) enero << g->TextMatrix(1, PRO_ANALISIS::colDia(d)).toString();
    // Seven cells, the 5th to the 11th: the F of Tuesday the 6th and of Friday the 9th, the others
    // empty.
    EXPECT_EQ(enero.join(QLatin1Char(',')), QStringLiteral(",F,,,F,,"));
    EXPECT_EQ(w->totales()->TextMatrix(1, 1).toInt(), 2);
    // Rows 1 to 12 of the totals are the months and row 13 is their sum, here equal to January
    // because the range stays inside it.
    EXPECT_EQ(w->totales()->TextMatrix(13, 1).toInt(), 2);

    // The only ticked kind cannot be unticked; a second one adds its marks.
    w->casilla(AF::Faltas)->setValue(false);
    // Setting the value and calling the handler together stand for a user's click. The handler
    // finds no kind left and ticks this one again.
    w->nCheck1_Click(AF::Faltas);
    EXPECT_TRUE(w->casilla(AF::Faltas)->Value());
    w->casilla(AF::Retardos)->setValue(true);
    w->nCheck1_Click(AF::Retardos);
    // The handler recalculates by itself, without the button. Monday's late arrival joins the
    // absences of Tuesday and Friday, so the sum goes from 2 to 3.
    EXPECT_EQ(g->TextMatrix(1, PRO_ANALISIS::colDia(5)).toString(), QStringLiteral("R"));
    EXPECT_EQ(w->totales()->TextMatrix(13, 1).toInt(), 3);

    // A reversed range is refused and leaves the grids as they were.
    w->fecha(1)->setText(kLunes.addDays(7));
    w->nButton1_Click();
    // The 12th lies after the end date of the 11th. This is also the first message of the whole
    // test, so it proves that the steps above raised none.
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("La fecha inicial es mayor a la fecha final. Por favor verifique.")});
    EXPECT_EQ(w->totales()->TextMatrix(13, 1).toInt(), 3);

    w->fecha(1)->setText(kLunes.addDays(1));
    w->close();
    // Closing stores what the window showed last, the changed start date and employee 1, and not
    // the values it was opened with.
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("PRO_ANAFI")), QStringLiteral("06012026"));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("PRO_ANATRA")), QStringLiteral("1"));
}

TEST_P(AnalisisFaltasTest, DepartmentWindowListsTheEmployeesWithTheirCodes)
{
    PRO_DEPTOS w;
    nGrid* g = w.grid();
    EXPECT_EQ(g->Rows(), 0) << "empty until a department is typed";
    // Ten days: the days past the range are hidden, their headers blank; across a month end the
    // day numbers follow on.
    w.fecha(1)->setText(QDate(2025, 12, 30));
    w.fecha(2)->setText(QDate(2026, 1, 8));
    w.FillGrid();
    QStringList cab, visibles;
    for (int c = PRO_DEPTOS::colPrimerDia; c <= PRO_DEPTOS::kColumnas; ++c) {
        cab << g->ColHeader(c);
        if (g->ColVisible(c)) visibles << g->ColHeader(c);
    }
    // Eleven headers are taken for ten days, so the text ends in a comma: the eleventh column
    // exists but its header is empty.
    EXPECT_EQ(cab.mid(0, 11).join(QLatin1Char(',')), QStringLiteral("30,31,1,2,3,4,5,6,7,8,"));
    EXPECT_TRUE(cab.mid(10).join(QString()).isEmpty());
    EXPECT_EQ(visibles.join(QLatin1Char(',')), QStringLiteral("30,31,1,2,3,4,5,6,7,8"));

    w.fecha(1)->setText(kLunes);
    w.fecha(2)->setText(kLunes.addDays(6));
    // The two numbers of the department text, 1 and 1, are the ones the list test passes. All five
    // employees of the fixture belong there.
    w.departamento()->setText(QStringLiteral("01 01"));
    w.nButton1_Click();
    ASSERT_EQ(g->Rows(), 5);
    EXPECT_EQ(w.totales()->Rows(), 5);
    QStringList filas;
    for (long r = 1; r <= g->Rows(); ++r) {
        QStringList dias;
        for (int c = PRO_DEPTOS::colPrimerDia; c < PRO_DEPTOS::colPrimerDia + 7; ++c) dias << g->TextMatrix(r, c).toString();
        filas << g->TextMatrix(r, PRO_DEPTOS::colEmpleado).toString() + QLatin1Char(':') + dias.join(QLatin1Char(' ')) + QLatin1Char('=')
                     + w.totales()->TextMatrix(r, 1).toString();
    }
    // Each text is employee, codes and total. Employee 1 gives 1+1+2+1 = 5. Blank days are empty
    // cells here, so they appear as consecutive spaces: employee 4 starts with two for its
    // floating rest, employee 5 has a blank between R and F.
    EXPECT_EQ(filas, (QStringList{QStringLiteral("1:R F F D F D D=5"), QStringLiteral("2:B B F D F D D=2"),
                                  QStringLiteral("3:R F F B B B B=4"), QStringLiteral("4:  F D F F F=4"),
                                  QStringLiteral("5:R  F    =3")}));
    EXPECT_EQ(g->TextMatrix(1, PRO_DEPTOS::colPuesto).toString(), QStringLiteral("Operador"));

    // A row edited in the boxes goes back into the grid, changed cells marked; nothing is stored.
    w.show();
    // Starting the edit copies the row into the boxes. Only boxes of visible day columns can be
    // changed; the employee's is locked, since it says whose row this is.
    ASSERT_TRUE(g->RequestEdit(1));
    EXPECT_EQ(w.caja(PRO_DEPTOS::colPrimerDia)->Text().toString(), QStringLiteral("R"));
    EXPECT_FALSE(w.caja(PRO_DEPTOS::colEmpleado)->isEnabled());
    EXPECT_TRUE(w.caja(PRO_DEPTOS::colPrimerDia + 6)->isEnabled());
    EXPECT_FALSE(w.caja(PRO_DEPTOS::colPrimerDia + 7)->isEnabled()) << "a day past the range";
    w.caja(PRO_DEPTOS::colPrimerDia + 1)->setText(QStringLiteral("X"));
    w.terminarRenglon();
    EXPECT_FALSE(g->isRowEdit());
    EXPECT_EQ(g->TextMatrix(1, PRO_DEPTOS::colPrimerDia + 1).toString(), QStringLiteral("X"));
    // The mark belongs to the cell and not the row: Monday went through the boxes too but kept its
    // R, so it stays unmarked.
    EXPECT_TRUE(g->CellModificado(1, PRO_DEPTOS::colPrimerDia + 1));
    EXPECT_FALSE(g->CellModificado(1, PRO_DEPTOS::colPrimerDia));
    ASSERT_TRUE(g->RequestEdit(2));
    w.caja(PRO_DEPTOS::colPrimerDia)->setText(QStringLiteral("Z"));
    w.cancelarRenglon();
    EXPECT_FALSE(g->isRowEdit());
    EXPECT_EQ(g->TextMatrix(2, PRO_DEPTOS::colPrimerDia).toString(), QStringLiteral("B")) << "a cancelled edit leaves the row";
    // Three rows for each of employees 1, 3 and 5, as loaded by SetUp. Neither the accepted nor
    // the cancelled edit added or removed one.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]")), 9);

    // 32 days are refused before the grid is touched.
    w.fecha(2)->setText(kLunes.addDays(31));
    w.Refill();
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("El periodo no puede ser mayor a 31 días.")});
    EXPECT_EQ(g->Rows(), 5);
}

// Forty more employees make 45 rows, enough to pass the growth steps at 20 and 40. The checks look
// at the first and the last row, since an error while growing would show as lost rows or as totals
// sliding away from their employee.
TEST_P(AnalisisFaltasTest, DepartmentListGrowsByTwentyRowsAndKeepsEachTotalApart)
{
    for (long e = 10; e < 50; ++e) empleado(e, QStringLiteral("NDIASDESC='NNNNNSS';MOVTOS='A010125'"));
    PRO_DEPTOS w;
    w.fecha(1)->setText(kLunes);
    w.fecha(2)->setText(kLunes.addDays(6));
    w.casilla(AF::Vacaciones)->setValue(false);
    w.departamento()->setText(QStringLiteral("01 01"));
    w.Refill();
    ASSERT_EQ(w.grid()->Rows(), 45);
    EXPECT_EQ(w.grid()->TextMatrix(45, PRO_DEPTOS::colEmpleado).toInt(), 49);
    // One less than the 5 of the full set: Wednesday counts only its partial absence, so 1+1+1+1 =
    // 4.
    EXPECT_EQ(w.totales()->TextMatrix(1, 1).toInt(), 4) << "employee 1 without the vacation";
    EXPECT_EQ(w.totales()->TextMatrix(45, 1).toInt(), 4) << "four unpunched working days";
}

// TEST_P only defines the tests; without being instantiated for its parameters the suite would not
// run them.
KV_DB_TEST_SUITE(AnalisisFaltasTest);

} // namespace analisisTest
