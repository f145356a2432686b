// The employee listing: its seniority and rest-day columns, who is listed (selections, status,
// grouper, additional data, the user's rights), the department order's subtotals, the edition
// bodies, and the window; printed and read back from the PDF.
#include "SeleccionFixture.h"
#include "common/PdfText.h"
#include "common/Reportes.h"
#include "common/Teclea.h"
#include "controls/nCheck.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "core/mEngine.h"
#include "core/Registro.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "core/tCachePuestos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "personnel/ListadoEmpleados.h"
#include "personnel/REP_EMPLEADOS.h"
#include "personnel/RegistroPersonnel.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

using namespace kvtest;
using kv::personnel::ListadoEmpleados;
using kv::personnel::REP_EMPLEADOS;

// A plain TEST, with no fixture or database: the function works on the four dates alone. The
// result is nine characters, whole years in four and remaining days in five, and the first day
// counts, so somebody hired today has 0 years and 1 day.
TEST(ListadoEmpleadosColumnas, SeniorityText)
{
    const QDate z; // no date
    struct Caso {
        const char* nombre;
        QDate alta, antiguedad, baja, hoy;
        const char* texto;
    };
    // First row: the last anniversary before 14/03/2020 is 15/03/2019, which gives 9 years; from
    // there to the termination date are 365 days because 29/02/2020 lies between, and counting
    // both ends makes 366. The termination date wins over today's. The 29 February row expects the
    // anniversary of a common year on 1 March, hence 1 year and 1 day. With no start date the text
    // is nine blanks.
    const Caso casos[] = {
        {"terminated the day before the 10th anniversary", QDate(2010, 3, 15), z, QDate(2020, 3, 14), QDate(2024, 1, 1), "   9  366"},
        {"hired today", QDate(2024, 5, 2), z, z, QDate(2024, 5, 2), "   0    1"},
        {"active: counted to today", QDate(2020, 6, 10), z, z, QDate(2024, 6, 10), "   4    1"},
        {"a later seniority date is ignored", QDate(2015, 1, 1), QDate(2018, 1, 1), QDate(2020, 1, 1), z, "   5    1"},
        {"an earlier seniority date counts", QDate(2018, 1, 1), QDate(2015, 1, 1), QDate(2020, 1, 1), z, "   5    1"},
        {"a 29 February start", QDate(2020, 2, 29), z, QDate(2021, 3, 1), z, "   1    1"},
        {"within the first year", QDate(2024, 1, 1), z, QDate(2024, 12, 31), z, "   0  366"},
        {"no hire date: only the seniority date", z, QDate(2022, 7, 1), QDate(2023, 7, 2), z, "   1    2"},
        {"no date at all", z, z, z, QDate(2024, 1, 1), "         "},
    };
    // Rows without a "today" all carry a termination date or no need of one; 2030 stands in for
    // it, so a calculation that wrongly ran to today would give a clearly different number of
    // years.
    for (const Caso& c : casos)
        EXPECT_EQ(ListadoEmpleados::CalculaAntiguedad(c.alta, c.antiguedad, c.baja, c.hoy.isValid() ? c.hoy : QDate(2030, 1, 1)),
                  QString::fromLatin1(c.texto))
            << c.nombre;
}

namespace {
// Prints through the shared printer and reads the result back in two ways: lineas() and numeros()
// take the text the printer holds, pdf() goes through a saved file. Each reads the last listing
// printed, so they must be called before the next imprimir.
class ListadoEmpleadosTest : public SeleccionEmpleadosTest {
protected:
    void SetUp() override
    {
        SeleccionEmpleadosTest::SetUp();
        // The base SetUp may have skipped or failed the test; returning here keeps the inserts
        // below from running on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure()) return;
        // A handler that does nothing takes the preview, so printing goes on without anybody at
        // the screen.
        sPrinter::setPreviewHandler([](sPrinter&) {});
        // Level 1 rows are cost centres and level 2 rows their departments, with both numbers in
        // the key: '01 02' is department 2 of cost centre 1. Only '01 01' has variable rest days,
        // which RestDaysBySource relies on, and RUTA hangs from both 03 and 04 so that the group
        // headings can be told apart only by the cost centre's name.
        exec(QStringLiteral("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, NIVEL, ICDNOM, ICDIADESC, CDESCVARIABLE) VALUES "
                            "('01', 1, 'PLANTA', 'NNNNNNN', 0), ('01 01', 2, 'PRODUCCION', 'NNNNNSS', 1), "
                            "('01 02', 2, 'ALMACEN', 'NNNNNNS', 0), ('02', 1, 'OFICINAS', 'NNNNNNN', 0), "
                            "('02 01', 2, 'VENTAS', 'NNNNNSS', 0), ('02 02', 2, 'COMPRAS', 'NNNNNSS', 0), "
                            "('03', 1, 'NORTE', 'NNNNNNN', 0), ('03 01', 2, 'RUTA', 'NNNNNSS', 0), "
                            "('04', 1, 'SUR', 'NNNNNNN', 0), ('04 01', 2, 'RUTA', 'NNNNNSS', 0)"));
        // One position with fixed rest days and one with variable ones, the pair RestDaysBySource
        // compares.
        exec(QStringLiteral("INSERT INTO [CATALOGO PUESTOS] (CVEID, ISHDESC, PDIADESC, PDESCVARIABLE) VALUES "
                            "(1, 'OPERADOR', 'SNNNNNN', 0), (2, 'SUPERVISOR', 'NSNNNNN', 1)"));
    }
    void TearDown() override
    {
        // The preview handler, the edition and the department format are held outside the fixture
        // and outlive a test. They are put back here even when a test stops at a failed ASSERT;
        // otherwise the next one would print another edition's body or read the keys with another
        // format.
        sPrinter::setPreviewHandler({});
        Insta::swEmpresa = 0;
        ConfigEmpresa().CCDP_FMTO = QStringLiteral("99 99");
        SeleccionEmpleadosTest::TearDown();
    }
    // The listing's body lines (the header lines of each page left out) from the PDF.
    QString pdf()
    {
        // The file goes into the fixture's temporary directory, which is removed with it. A second
        // call in the same test writes the same name again.
        const QString file = kvtest::guardarReporte(m_dir, QStringLiteral("listado-empleados.pdf"));
        EXPECT_FALSE(file.isEmpty());
        return pdfText(file);
    }
    // The lines of every page as the printer holds them.
    QStringList lineas()
    {
        QStringList l;
        for (int i = 0; i < kv::printer().Paginas(); ++i) l << kv::printer().TextoPagina(i);
        return l;
    }
    // The employee rows of the standard body: their numbers in printed order.
    QList<long> numeros()
    {
        // The number is right-aligned in columns 8 to 15 and the name starts in column 18. The
        // pattern therefore skips seven characters, then wants digits, exactly two blanks and some
        // text; the seven skipped hold the cost centre and department, which would otherwise be
        // taken for the number.
        static const QRegularExpression fila(QStringLiteral("^.{7}\\s*(\\d+)  \\S"));
        QList<long> n;
        for (const QString& l : lineas()) {
            // Short lines, column headings and rules are dropped before matching. The limit of 110
            // suits the standard body only, so the edition bodies are checked through impresos()
            // or by column instead.
            if (l.size() < 110 || l.startsWith(QStringLiteral("CC ")) || l.startsWith(QStringLiteral("--"))) continue;
            const auto m = fila.match(l);
            if (m.hasMatch()) n << m.captured(1).toLong();
        }
        return n;
    }
    // The options are taken by value because imprimir writes the cleaned selections back into
    // them; a caller can thus list again with what it set. A failed print is reported, but the
    // numbers are still read, and would then be those of the listing held before.
    QList<long> listar(ListadoEmpleados::Opciones o = {}, ListadoEmpleados::Cuerpo c = ListadoEmpleados::Estandar)
    {
        ListadoEmpleados l;
        EXPECT_TRUE(l.imprimir(o, c));
        return numeros();
    }
    QTemporaryDir m_dir;
};
} // namespace

TEST_P(ListadoEmpleadosTest, RestDaysBySource)
{
    // Both catalogues are loaded once from the rows SetUp inserted and then handed to every call,
    // so a failed read stops the test here rather than showing up as wrong rest days.
    tCacheCCostos cctos;
    tCachePuestos puestos;
    ASSERT_TRUE(cctos.Leer());
    ASSERT_TRUE(puestos.Leer());
    struct Caso {
        const char* turnoPor;
        const char* mascara;
        int cc, dep, puesto;
        const char* dias;
        const char* devuelta; // what the mask argument holds afterwards
    };
    // "C" looks at the cost centre and department, "P" at the position, and other values keep to
    // the employee's own mask. With fixed rest days the catalogue wins; with variable ones the
    // employee's day wins if he has one, and the catalogue fills in if he has none. A missing
    // catalogue entry also leaves the employee's mask.
    const Caso casos[] = {
        {"C", "NNNNNNN", 1, 1, 0, "NNNNNSS", "NNNNNSS"}, // variable rest, no own day: the cost centre's
        {"C", "SNNNNNN", 1, 1, 0, "SNNNNNN", "SNNNNNN"}, // variable rest, own day: the employee's
        {"C", "SNNNNNN", 1, 2, 0, "NNNNNNS", "NNNNNNS"}, // fixed rest: the cost centre's
        {"c", "SNNNNNN", 1, 2, 0, "NNNNNNS", "NNNNNNS"}, // the setting in any case
        {"C", "SNNNNNS", 9, 9, 0, "SNNNNNS", "SNNNNNS"}, // cost centre not in the catalogue
        {"P", "NNNNNNS", 1, 1, 7, "NNNNNNS", "NNNNNNS"}, // position not in the catalogue
        {"P", "NNNNNNS", 1, 1, 1, "SNNNNNN", "SNNNNNN"}, // fixed rest: the position's
        {"P", "NNNNNNS", 1, 1, 2, "NNNNNNS", "NNNNNNS"}, // variable rest, own day
        {"P", "", 1, 1, 2, "NSNNNNN", "NSNNNNN"},
        {"E", "SxS", 1, 1, 1, "SNSNNNN", "SxS"},         // anything but "S" is a working day
        {"", "NNNNNSS", 1, 2, 1, "NNNNNSS", "NNNNNSS"},
    };
    for (const Caso& c : casos) {
        // The mask is passed by reference and may be rewritten, so each row works on its own copy.
        QString mascara = QString::fromLatin1(c.mascara);
        EXPECT_EQ(ListadoEmpleados::RegresaDiaDesc(mascara, c.cc, c.dep, c.puesto, QString::fromLatin1(c.turnoPor), cctos, puestos),
                  QString::fromLatin1(c.dias))
            << c.turnoPor << " " << c.mascara << " " << c.cc << "/" << c.dep << "/" << c.puesto;
        // Checked apart from the returned value because the two can differ: for "SxS" the function
        // returns the seven-day "SNSNNNN" and leaves the argument as it came.
        EXPECT_EQ(mascara, QString::fromLatin1(c.devuelta)) << c.turnoPor << " " << c.mascara;
    }
}

TEST_P(ListadoEmpleadosTest, WhoIsListed)
{
    // Shared by employee 4 here and by the status and termination-date cases below: not active,
    // and terminated on the last day of the interval they ask for.
    const QVariantMap baja{{QStringLiteral("NVIGENTE"), 0}, {QStringLiteral("NEMPFECB"), QDate(2023, 6, 30)}};
    // The additional data are groups of four digits, one for each catalogue: "0003" then "0001"
    // means entry 3 of the first and entry 1 of the second. Employee 5 has only the first group,
    // so he answers to "additional 1" but not to "additional 2".
    empleado(1, QStringLiteral("ALVAREZ/PAZ/ANA"), {{QStringLiteral("NGRUPOS"), QStringLiteral("NS")},
                                                       {QStringLiteral("NDATOS_ADICIONALES"), QStringLiteral("00030001000000000000")}});
    empleado(2, QStringLiteral("BRAVO/RUIZ/LUIS"), {{QStringLiteral("NGRUPOS"), QStringLiteral("S ")}, {QStringLiteral("NCCTO"), 2}});
    empleado(3, QStringLiteral("CRUZ/DIAZ/EVA"), {{QStringLiteral("NGRUPOS"), QStringLiteral("SN")}, {QStringLiteral("NNOMI"), 2}});
    empleado(4, QStringLiteral("DIAZ/LARA/JOSE"), baja);
    empleado(5, QStringLiteral("ESPINO/MORA/RAUL"), {{QStringLiteral("NDATOS_ADICIONALES"), QStringLiteral("0003")}});

    // "Vigentes" by default; "Todos" adds no status condition; "Bajas" only the terminated.
    EXPECT_EQ(listar(), (QList<long>{1, 2, 3, 5}));
    // The same options serve both status listings; listar gets a copy, so only imprimir changes
    // between them.
    ListadoEmpleados::Opciones o;
    o.imprimir = ListadoEmpleados::Todos;
    EXPECT_EQ(listar(o), (QList<long>{1, 2, 3, 4, 5}));
    o.imprimir = ListadoEmpleados::Bajas;
    EXPECT_EQ(listar(o), QList<long>{4});

    // Each case starts from default options and changes one selection, so active status still
    // applies: employee 4 is absent from every result but the last, which asks for everybody.
    struct Caso {
        const char* nombre;
        std::function<void(ListadoEmpleados::Opciones&)> cambio;
        QList<long> esperado;
    };
    // For grouper 2 the second character counts: "NS" has its S there, "S " has a blank with an S
    // elsewhere, and "SN" has an N, which leaves 1 and 2. For " 5, 1" the result follows the
    // employee number and not the order typed.
    const Caso casos[] = {
        {"alphabetic", [](auto& x) { x.orden = ListadoEmpleados::Alfabetico; }, {1, 2, 3, 5}},
        {"cost centres", [](auto& x) { x.ccto = QStringLiteral("2-9"); }, {2}},
        {"employees", [](auto& x) { x.empleado = QStringLiteral(" 5, 1"); }, {1, 5}},
        {"payroll types", [](auto& x) { x.nomina = QStringLiteral("2"); }, {3}},
        // A blank at the grouper's position lists the employee when the text holds an "S".
        {"grouper 2", [](auto& x) { x.agrupador = 2; }, {1, 2}},
        {"grouper 1", [](auto& x) { x.agrupador = 1; }, {2, 3}},
        {"additional 1", [](auto& x) { x.adicional1 = 3; }, {1, 5}},
        {"additional 2", [](auto& x) { x.adicional2 = 1; }, {1}},
        {"hire dates", [](auto& x) { x.fechaAlta = QStringLiteral("010120-311230"); }, {}},
        {"termination dates", [](auto& x) {
             // The default status would leave out the terminated employee before his date was
             // looked at. The interval runs from 1 to 30 June 2023 and its last day is included.
             x.imprimir = ListadoEmpleados::Todos;
             x.fechaBaja = QStringLiteral("010623-300623");
         }, {4}},
    };
    for (const Caso& c : casos) {
        ListadoEmpleados::Opciones x;
        c.cambio(x);
        EXPECT_EQ(listar(x), c.esperado) << c.nombre;
    }
    // None of the accepted selections, nor the one that matches nobody, may raise a message; the
    // refusals below look at the last prompt.
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();

    // The selections come back cleaned; a refused one prints nothing and says which box.
    o = {};
    o.empleado = QStringLiteral(" 5, 1-3 ");
    o.fechaBaja = QStringLiteral("300623");
    ListadoEmpleados l;
    ASSERT_TRUE(l.imprimir(o, ListadoEmpleados::Estandar));
    // Blanks go and the order typed stays: " 5, 1-3 " becomes "5,1-3". A single date without
    // blanks comes back unchanged.
    EXPECT_EQ(o.empleado, QStringLiteral("5,1-3"));
    EXPECT_EQ(o.fechaBaja, QStringLiteral("300623"));
    // Taken from the listing just printed, to compare with after the refusals.
    const int paginas = kv::printer().Paginas();
    for (const char* malo : {"1' OR '1'='1", "1;DELETE"}) {
        o = {};
        o.ccto = QString::fromLatin1(malo);
        EXPECT_FALSE(l.imprimir(o, ListadoEmpleados::Estandar));
        // A refused text stays as typed, so the user can correct it in the box.
        EXPECT_EQ(o.ccto, QString::fromLatin1(malo));
        EXPECT_EQ(boxes().prompts().last(),
                  QStringLiteral("La selección de \"Centro de costo\" no es válida: escriba números o rangos separados por comas (por ejemplo 1,3,5-12)."));
    }
    o = {};
    // Six digits in the right form are not enough: 31 February is no date, so the selection is
    // refused.
    o.fechaAlta = QStringLiteral("310299");
    EXPECT_FALSE(l.imprimir(o, ListadoEmpleados::Estandar));
    EXPECT_TRUE(boxes().prompts().last().startsWith(QStringLiteral("La selección de \"Fecha de alta o reingreso\"")));
    EXPECT_EQ(kv::printer().Paginas(), paginas); // the previous listing is still the one held
}

TEST_P(ListadoEmpleadosTest, TheStandardListingInThePdf)
{
    const QDate hoy = QDate::currentDate();
    // The day shift is 4 and the payroll shift 9, different on purpose so that the turnoNomina
    // option shows in the column. The dates are those of the first seniority case, which gives 9
    // years and 366 days.
    empleado(7, QStringLiteral("ROMERO/SOLIS/MARIA"),
             {{QStringLiteral("NFECA"), QDate(2010, 3, 15)},      {QStringLiteral("NEMPFECA"), QDate(2010, 3, 15)},
              {QStringLiteral("NEMPFECB"), QDate(2020, 3, 14)},   {QStringLiteral("NVIGENTE"), 0},
              {QStringLiteral("NCL"), 3},                         {QStringLiteral("NTURNO"), 4},
              {QStringLiteral("NTURNONOMI"), 9},                  {QStringLiteral("NNTAR"), 1234},
              {QStringLiteral("NDIASDESC"), QStringLiteral("NNNNNNS")}});
    // Hired relative to today, because his seniority is counted to the day the test runs and a
    // fixed date would age.
    empleado(8, QStringLiteral("SOTO/LUNA/PEDRO"), {{QStringLiteral("NEMPFECA"), hoy.addYears(-2)}});

    ListadoEmpleados::Opciones o;
    o.imprimir = ListadoEmpleados::Todos;
    o.titulo = QStringLiteral("Plantilla de prueba");
    ListadoEmpleados l;
    ASSERT_TRUE(l.imprimir(o, ListadoEmpleados::Estandar));
    EXPECT_EQ(l.impresos(), 2);
    const QStringList ls = lineas();
    const QString fila7 = ls.filter(QStringLiteral("ROMERO SOLIS MARIA")).value(0);
    // Every column at its place.
    QString esperada(124, QLatin1Char(' '));
    // Columns are counted from 1, as on paper, and the numeric fields carry their padding: the
    // employee number fills columns 8 to 15, and the seniority starts in 85 with its nine
    // characters.
    const QList<QPair<int, QString>> campos{{1, QStringLiteral("1")},           {4, QStringLiteral("1")},
                                            {8, QStringLiteral("       7")},    {18, QStringLiteral("ROMERO SOLIS MARIA")},
                                            {65, QStringLiteral("1")},          {72, QStringLiteral("15/03/2010")},
                                            {85, QStringLiteral("   9  366")},  {96, QStringLiteral("    3")},
                                            {102, QStringLiteral("    4")},     {109, QStringLiteral("NNNNNNS")},
                                            {117, QStringLiteral("    1234")}};
    // Changes the column counted from 1 into a string index. Each text replaces as many blanks as
    // it is long, so the row keeps its width and later columns do not shift.
    for (const auto& [col, t] : campos) esperada.replace(col - 1, t.size(), t);
    // Trimming drops the blank ends only. Column 1 is filled in the expected row, so a field moved
    // by one place still fails the comparison.
    EXPECT_EQ(fila7.trimmed(), esperada.trimmed());
    // Without a termination date the seniority runs to today.
    EXPECT_EQ(ls.filter(QStringLiteral("SOTO LUNA PEDRO")).value(0).mid(84, 9), QStringLiteral("   2    1"));
    EXPECT_EQ(ls.filter(QStringLiteral("Empleados :")).value(0).trimmed(), QStringLiteral("Empleados :2"));

    // The payroll shift when asked; the same text reaches the PDF.
    o.turnoNomina = true;
    ASSERT_TRUE(l.imprimir(o, ListadoEmpleados::Estandar));
    // Index 101 is column 102, where the same row showed shift 4 before.
    EXPECT_EQ(lineas().filter(QStringLiteral("ROMERO SOLIS MARIA")).value(0).mid(101, 5), QStringLiteral("    9"));
    const QString texto = pdf();
    for (const char* t : {"Plantilla de prueba", "U. Reing.", "LMMJVSD", "ROMERO SOLIS MARIA", "15/03/2010", "366", "NNNNNNS",
                          "1234", "SOTO LUNA PEDRO", "Empleados :2"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();

    // A listing that prints nobody has no totals.
    o.empleado = QStringLiteral("99");
    // Printing nobody is still a success: imprimir returns true with a count of zero, unlike a
    // refused selection, which returns false.
    ASSERT_TRUE(l.imprimir(o, ListadoEmpleados::Estandar));
    EXPECT_EQ(l.impresos(), 0);
    EXPECT_TRUE(lineas().filter(QStringLiteral("Empleados :")).isEmpty());
}

// A supervisor lists only the employees he may handle, whatever he selects.
TEST_P(ListadoEmpleadosTest, ASupervisorListsOnlyHisEmployees)
{
    exec(QStringLiteral("DELETE FROM [Catalogo Centros de Costos]"));
    usuariosConDerechos(cnn());
    // Two employees fall outside what user 3 may handle by department and payroll type: number 2
    // by his department and number 4 by his payroll type. Number 2 has that user as supervisor,
    // which makes him the one listed when permission goes by supervisor.
    empleado(1, QStringLiteral("A/A/A"));
    empleado(2, QStringLiteral("B/B/B"), {{QStringLiteral("NDEP"), 2}, {QStringLiteral("NSUP1"), 3}});
    empleado(3, QStringLiteral("C/C/C"));
    empleado(4, QStringLiteral("D/D/D"), {{QStringLiteral("NNOMI"), 2}});
    empleado(5, QStringLiteral("E/E/E"));

    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    ListadoEmpleados::Opciones o;
    // All five are asked for, so whoever is left out was left out by the user's rights and not by
    // the selection.
    o.empleado = QStringLiteral("1-5");
    for (ListadoEmpleados::Cuerpo c : {ListadoEmpleados::Estandar, ListadoEmpleados::SinHuella, ListadoEmpleados::Edicion751,
                                       ListadoEmpleados::Edicion123}) {
        // A new listing for each body; the count is compared because numeros() reads the standard
        // body only.
        ListadoEmpleados l;
        ASSERT_TRUE(l.imprimir(o, c));
        // 1, 3 and 5: his department and payroll type; 3, whom he may not modify, is listed too.
        EXPECT_EQ(l.impresos(), 3) << c;
    }
    EXPECT_EQ(listar(o), (QList<long>{1, 3, 5}));
    // By supervisor: the employee he supervises; edition 123 keeps to cost centre and department.
    ConfigEmpresa().TIPOPERMISOS = 1;
    EXPECT_EQ(listar(o), QList<long>{2});
    ListadoEmpleados l;
    ASSERT_TRUE(l.imprimir(o, ListadoEmpleados::Edicion123));
    EXPECT_EQ(l.impresos(), 3);

    // Same options, but with the full list returned for user 1: the restriction comes from the
    // user who is open and is not kept in the selections.
    ConfigEmpresa().TIPOPERMISOS = 0;
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    EXPECT_EQ(listar(o), (QList<long>{1, 2, 3, 4, 5}));
}

TEST_P(ListadoEmpleadosTest, DepartmentOrderSubtotals)
{
    struct E {
        long n;
        int nom, cc, dep;
    };
    // Five employees in payroll type 1 and two in type 2. Numbers 6 and 7 share department number
    // 1 in different cost centres, so a break that looked at the department alone would add them
    // together.
    for (const E& e : {E{1, 1, 1, 1}, E{2, 1, 1, 1}, E{3, 1, 1, 2}, E{4, 1, 2, 1}, E{5, 1, 2, 2}, E{6, 2, 3, 1}, E{7, 2, 4, 1}})
        empleado(e.n, QStringLiteral("EMPLEADO/%1/X").arg(e.n),
                 {{QStringLiteral("NNOMI"), e.nom}, {QStringLiteral("NCCTO"), e.cc}, {QStringLiteral("NDEP"), e.dep}});
    ListadoEmpleados::Opciones o;
    o.orden = ListadoEmpleados::Departamental;
    ListadoEmpleados l;
    ASSERT_TRUE(l.imprimir(o, ListadoEmpleados::Estandar));
    QStringList totales;
    // simplified() reduces the column padding to single blanks, so the totals are compared by text
    // and order and not by position.
    for (const QString& s : lineas())
        if (s.contains(QStringLiteral("Total"))) totales << s.simplified();
    // Groups close from the inside out: department, then cost centre, then payroll type. After
    // employee 5 all three close at once, giving 1 for the department, 2 for the cost centre and 5
    // for the payroll type. The comparison is exact, and the department total that closes the
    // listing is written with a small d.
    EXPECT_EQ(totales, (QStringList{QStringLiteral("Total Departamento 1: 2"), QStringLiteral("Total Departamento 2: 1"),
                                    QStringLiteral("Total Centro de costo 1: 3"), QStringLiteral("Total Departamento 1: 1"),
                                    QStringLiteral("Total Departamento 2: 1"), QStringLiteral("Total Centro de costo 2: 2"),
                                    QStringLiteral("Total Nómina 1: 5"), QStringLiteral("Total Departamento 1: 1"),
                                    QStringLiteral("Total Centro de costo 3: 1"), QStringLiteral("Total departamento 1: 1"),
                                    QStringLiteral("Total Centro de costo 4: 1"), QStringLiteral("Total Nómina 2: 2")}));
    // Each group opens with the cost centre's and department's names.
    const QString texto = pdf();
    // The names come from the catalogue rows of SetUp, the cost centre's first: '01' and '01 02'
    // give "PLANTA - ALMACEN".
    for (const char* g : {"PLANTA - PRODUCCION", "PLANTA - ALMACEN", "OFICINAS - VENTAS", "OFICINAS - COMPRAS", "NORTE - RUTA", "SUR - RUTA"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(g))) << g << "\n" << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Total Nómina 1: 5")));
}

TEST_P(ListadoEmpleadosTest, EditionBodies)
{
    // The setting is stored first and then read, since the listing takes the format from
    // ConfigEmpresa. TearDown puts the two-digit department back.
    ajuste(QStringLiteral("CCDP_FMTO"), QStringLiteral("99 999"));
    ConfigEmpresa().Leer();
    exec(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave, Nombre) VALUES (12, 'MIXTO')"));
    // Two programming rows for employee 2: the January one names shift 12 alone, the February one
    // names seven. The newer row is passed over because it is not a single shift, so the listing
    // shows 12-MIXTO.
    exec(QStringLiteral("INSERT INTO [MOVIMIENTOS DESCANSOS] (Mov_EmpCve, Mov_FIni, Mov_Turnos) VALUES (2, ?, '12'), (2, ?, '1|2|3|4|5|6|7')"),
         {QDate(2024, 1, 1), QDate(2024, 2, 1)});
    exec(QStringLiteral("INSERT INTO [USUARIOS DERECHOS] (USUARIO_ID, NOMBRE) VALUES (7, 'GERENTE')"));
    exec(QStringLiteral("INSERT INTO [CATALOGO DATOS ADICIONALES] (CVETIPO, CVEID, DESCRIPCION) VALUES (1, 3, 'RELOJ'), (2, 1, 'FIJO')"));
    // His second and third shifts make the shift column say "Rol". Supervisor 7 is printed by the
    // name of that user, and the additional data point to entry 3 of type 1 and entry 1 of type 2.
    empleado(1, QStringLiteral("ROL/TRES/TURNOS"), {{QStringLiteral("NTURNO2"), 2}, {QStringLiteral("NTURNO3"), 3},
                                                      {QStringLiteral("NSUP1"), 7}, {QStringLiteral("NDEP"), 5},
                                                      {QStringLiteral("NDATOS_ADICIONALES"), QStringLiteral("00030001000000000000")}});
    // With just "0000" his additional data are shorter than the twenty digits of the other
    // employee; the edition 123 body marks such a row, as checked below.
    empleado(2, QStringLiteral("UNO/SOLO/TURNO"), {{QStringLiteral("NVIGENTE"), 0}, {QStringLiteral("NDATOS_ADICIONALES"), QStringLiteral("0000")}});

    ListadoEmpleados::Opciones o;
    o.imprimir = ListadoEmpleados::Todos;
    ListadoEmpleados l;
    ASSERT_TRUE(l.imprimir(o, ListadoEmpleados::Edicion751));
    QStringList ls = lineas();
    const QString rol = ls.filter(QStringLiteral("ROL TRES TURNOS")).value(0);
    EXPECT_EQ(rol.left(6), QStringLiteral("01 005")); // cost centre in 2 digits, department in 3
    EXPECT_EQ(rol.mid(85, 5).trimmed(), QStringLiteral("Rol"));
    EXPECT_EQ(rol.mid(98, 2), QStringLiteral("Si"));
    EXPECT_EQ(rol.mid(109, 15).trimmed(), QStringLiteral("GERENTE"));
    const QString uno = ls.filter(QStringLiteral("UNO SOLO TURNO")).value(0);
    // The newest programming row naming one shift.
    EXPECT_EQ(uno.mid(77, 20).trimmed(), QStringLiteral("12-MIXTO"));
    EXPECT_EQ(uno.mid(98, 2), QStringLiteral("No"));

    ASSERT_TRUE(l.imprimir(o, ListadoEmpleados::Edicion123));
    ls = lineas();
    EXPECT_TRUE(ls.filter(QStringLiteral("Asistencia")).size() >= 1);
    const QString rol2 = ls.filter(QStringLiteral("ROL TRES TURNOS")).value(0);
    // "0003" is looked up under type 1 and gives RELOJ, "0001" under type 2 and gives FIJO; the
    // same number under the other type would be another entry.
    EXPECT_EQ(rol2.mid(109, 13).trimmed(), QStringLiteral("RELOJ"));
    EXPECT_EQ(rol2.mid(122).trimmed(), QStringLiteral("FIJO"));
    // A short additional-data text is flagged.
    EXPECT_TRUE(ls.filter(QStringLiteral("UNO SOLO TURNO")).value(0).contains(QStringLiteral("ERROR REVISAR")));

    // Cancelling stops an edition listing before the next employee.
    QTimer::singleShot(0, [] { kv::printer().setCancelado(true); });
    ListadoEmpleados c;
    // Cancelling is not a failure: imprimir still returns true, and only the count tells that it
    // stopped.
    ASSERT_TRUE(c.imprimir(o, ListadoEmpleados::Edicion751));
    EXPECT_EQ(c.impresos(), 0);
    // The printer is shared and keeps the flag, so it is lowered for the listings that follow.
    kv::printer().setCancelado(false);
}

TEST_P(ListadoEmpleadosTest, WithoutFingerprint)
{
    empleado(1, QStringLiteral("CON/HUELLA/UNO"));
    empleado(2, QStringLiteral("SIN/HUELLA/DOS"), {{QStringLiteral("NPUESTO_NO"), 1}});
    empleado(3, QStringLiteral("NO/VALIDA/TRES"), {{QStringLiteral("NNOVALIDAR"), 1}});
    exec(QStringLiteral("INSERT INTO [CATALOGO NOMINAS] (CVENOM, INONOM) VALUES (1, 'PLANTA SEMANAL')"));
    ListadoEmpleados::Opciones o;
    ListadoEmpleados l;
    // No template stored at all: everyone selected is listed.
    ASSERT_TRUE(l.imprimir(o, ListadoEmpleados::SinHuella));
    EXPECT_EQ(l.impresos(), 3);
    // Both templates belong to employee 1, so he drops out. Employee 3 has none but is left out by
    // ignorarNoValidan, and number 2 is the only one listed.
    exec(QStringLiteral("INSERT INTO TEMPLET (TEM_CLAVE, TEM_TIPO, TEM_RELCVE) VALUES (1, 5, 1), (1, 5, 2)"));
    o.ignorarNoValidan = true;
    ASSERT_TRUE(l.imprimir(o, ListadoEmpleados::SinHuella));
    EXPECT_EQ(l.impresos(), 1);
    const QString fila = lineas().filter(QStringLiteral("SIN HUELLA DOS")).value(0);
    EXPECT_EQ(fila.mid(66, 13).trimmed(), QStringLiteral("PLANTA"));
    EXPECT_TRUE(fila.contains(QStringLiteral("OPERADOR")));
}

// The window: its defaults, the run command with the body the edition picks, the selections
// written back, the additional-data boxes and the program id.
TEST_P(ListadoEmpleadosTest, TheWindow)
{
    // The second group of "0000000200" is 2, so he matches entry 2 of the second catalogue, the
    // one chosen in the window below.
    empleado(1, QStringLiteral("A/A/A"), {{QStringLiteral("NDATOS_ADICIONALES"), QStringLiteral("0000000200")}});
    empleado(2, QStringLiteral("B/B/B"), {{QStringLiteral("NVIGENTE"), 0}});
    ajuste(QStringLiteral("CATADIC1"), QStringLiteral(" "));
    ajuste(QStringLiteral("CATADIC2"), QStringLiteral("Tipo de nómina"));
    exec(QStringLiteral("INSERT INTO [CATALOGO DATOS ADICIONALES] (CVETIPO, CVEID, DESCRIPCION) VALUES (2, 2, 'MENSUAL'), (2, 1, 'FIJO')"));

    // The window is created through the program list, as the application would do it, so a wrong
    // or missing program id fails here and not only when a user opens it.
    kv::Registro r;
    kv::personnel::registrar(r);
    const mEngine::Programa* prog = mEngine::Buscar(QStringLiteral("REP_EMPLEADOS"));
    ASSERT_NE(prog, nullptr);
    std::unique_ptr<QWidget> w0(prog->crear());
    auto* w = dynamic_cast<REP_EMPLEADOS*>(w0.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Listado del catálogo de empleados"));
    EXPECT_EQ(w->stxt(REP_EMPLEADOS::Titulo)->Text().toString(), QStringLiteral("Reporte de empleados"));
    EXPECT_EQ(w->Combo1->ListIndex(), int(ListadoEmpleados::Vigentes));
    EXPECT_EQ(w->txtOrden->ListIndex(), int(ListadoEmpleados::Numerico));
    // A blank caption disables its box; a caption fills the list after "No definido".
    EXPECT_FALSE(w->stxt(REP_EMPLEADOS::Adicional1)->isEnabled());
    nText* a2 = w->stxt(REP_EMPLEADOS::Adicional2);
    EXPECT_EQ(a2->Caption(), QStringLiteral("Tipo de nómina"));
    // List positions start at 1: "No definido" with value 0, then the two catalogue entries by
    // number, although 2 was inserted before 1. The value in ItemData, and not the position, is
    // what selects.
    ASSERT_EQ(a2->ListCount(), 3);
    EXPECT_EQ(a2->ItemData(1).toInt(), 0);
    EXPECT_EQ(a2->ItemData(3).toInt(), 2);

    int estilo = -1;
    // The style is caught inside the preview because it lasts only while printing: Cancel_Only
    // then, and Print_Back again once the click returns.
    sPrinter::setPreviewHandler([&](sPrinter&) { estilo = w->nNavigation1->Style(); });
    // Employee 2 is asked for too but is not active, so the window's default status leaves only
    // number 1. The text must come back in the order typed.
    w->RtxtBox1[REP_EMPLEADOS::Empleado]->setText(QStringLiteral("2,1"));
    a2->setListIndex(3);
    w->nNavigation1_Click(NavPrint);
    EXPECT_EQ(estilo, int(Cancel_Only));
    EXPECT_EQ(w->nNavigation1->Style(), int(Print_Back));
    EXPECT_EQ(w->RtxtBox1[REP_EMPLEADOS::Empleado]->Text().toString(), QStringLiteral("2,1"));
    EXPECT_EQ(numeros(), QList<long>{1});

    // Edition 751 prints its own body; cancel raises the printer's flag.
    Insta::swEmpresa = Insta::kEdicionZeltamora;
    w->Combo1->setListIndex(ListadoEmpleados::Todos);
    // Back to "No definido", whose value 0 puts no condition on the additional data.
    a2->setListIndex(1);
    w->nNavigation1_Click(NavPrint);
    // This heading tells the edition's body from the standard one, which is how the test knows
    // which body the window chose.
    EXPECT_FALSE(lineas().filter(QStringLiteral("Supervisor 1")).isEmpty());
    w->nNavigation1_Click(navcancel);
    EXPECT_TRUE(kv::printer().Cancelado());
    kv::printer().setCancelado(false);

    // Values handed in by another window land in the boxes.
    EXPECT_TRUE(mEngine::Preestablecer(w, {{QStringLiteral("RtxtBox1(3)"), QStringLiteral("7")}, {QStringLiteral("stxt(1)"), QStringLiteral("X")}}));
    EXPECT_EQ(w->RtxtBox1[REP_EMPLEADOS::Empleado]->Text().toString(), QStringLiteral("7"));
}

// The window as a clerk sees it: each box's caption and list, in order; then worked by
// keys: an interval typed and left by Tab, the order chosen by typing its name, "Imprimir" by its
// button, and the listing follows what was typed.
TEST_P(ListadoEmpleadosTest, TheWindowByKeys)
{
    // Names and numbers run in different orders, so a listing that ignored the order chosen would
    // not pass.
    empleado(1, QStringLiteral("ZAPATA/A/A"));
    empleado(2, QStringLiteral("ALVAREZ/B/B"));
    empleado(3, QStringLiteral("MORA/C/C"));
    empleado(4, QStringLiteral("BRAVO/D/D"));
    kvtest::CierraModales modales;
    REP_EMPLEADOS w;
    w.show();
    const struct {
        nText* caja;
        const char* caption;
        QStringList lista;
    } cajas[] = {
        {w.Combo1, "Imprimir", {QStringLiteral("Todos"), QStringLiteral("Vigentes"), QStringLiteral("Bajas")}},
        {w.RtxtBox1[0], "Nómina", {}},
        {w.RtxtBox1[1], "Centro de costo", {}},
        {w.RtxtBox1[2], "Departamento", {}},
        {w.RtxtBox1[3], "No. Empleado", {}},
        {w.RtxtBox1[4], "Clase laboral", {}},
        {w.RtxtBox1[5], "Puesto o categoría", {}},
        {w.RtxtBox1[6], "Fecha de alta o reingreso", {}},
        {w.RtxtBox1[7], "Fecha de baja", {}},
        {w.stxt(REP_EMPLEADOS::Empresa), "Empresa", {}},
        {w.stxt(REP_EMPLEADOS::Agrupador), "Agrupador", {}},
        {w.txtOrden, "", {QStringLiteral("Numérico"), QStringLiteral("Alfabético"), QStringLiteral("Departamental")}},
    };
    // The list is read from position 1 to ListCount(), and boxes for free text must have an empty
    // one. The captions hold accents, so they are read as UTF-8.
    for (const auto& c : cajas) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.caja->Caption(), QString::fromUtf8(c.caption));
        QStringList lista;
        for (int i = 1; i <= c.caja->ListCount(); ++i) lista << c.caja->List(i);
        EXPECT_EQ(lista, c.lista);
    }
    EXPECT_EQ(w.nCheck3->Caption(), QStringLiteral("Usar turno de nómina"));
    EXPECT_EQ(w.nCheck1->Caption(), QStringLiteral("Empleados sin huella"));
    EXPECT_EQ(w.nCheck2->Caption(), QStringLiteral("Ignorar empleados que no validan checador"));
    EXPECT_EQ(w.Label4->Caption(), QStringLiteral("Escriba los intervalos separados por comas. Ejemplo 1,3,5-12,14."));

    ASSERT_TRUE(kvtest::teclea(w.RtxtBox1[REP_EMPLEADOS::Empleado], QStringLiteral("1-3")));
    // The first letters are enough to choose "Alfabético"; the index is checked before printing,
    // so a failure points at the typing and not at the listing.
    ASSERT_TRUE(kvtest::teclea(w.txtOrden, QStringLiteral("Alfab")));
    EXPECT_EQ(w.txtOrden->ListIndex(), int(ListadoEmpleados::Alfabetico));
    QTest::mouseClick(w.nNavigation1, Qt::LeftButton, {}, w.nNavigation1->buttonRect(1).center());
    // By name the order is ALVAREZ (2), MORA (3), ZAPATA (1). BRAVO would come second, but number
    // 4 is outside the interval 1-3.
    EXPECT_EQ(numeros(), (QList<long>{2, 3, 1})) << boxes().prompts().join(QLatin1Char('|')).toStdString();
}

// "Imprimir" clicked as the user clicks it, on the window opened in the main window's workspace:
// the listing reaches the preview.
TEST_P(ListadoEmpleadosTest, ImprimirClickedInTheWorkspaceReachesThePreview)
{
    empleado(1, QStringLiteral("A/A/A"));
    QMdiArea area;
    // The subwindow takes ownership of the widget and goes with the area at the end of the test,
    // so it must not be deleted here.
    auto* w = new REP_EMPLEADOS;
    QMdiSubWindow* sub = area.addSubWindow(w);
    sub->show();
    area.resize(1200, 900);
    area.show();
    // Pending show and resize events are handled first; until then the layout may not be final and
    // the button's rectangle could be read at the wrong place.
    QApplication::processEvents();
    int vistas = 0;
    sPrinter::setPreviewHandler([&](sPrinter&) { ++vistas; });
    QTest::mouseClick(w->nNavigation1, Qt::LeftButton, {}, w->nNavigation1->buttonRect(1).center());
    // Exactly one preview: none would mean that the click did not reach the button, and two that
    // it printed twice.
    EXPECT_EQ(vistas, 1) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(numeros(), QList<long>{1});
    // The handler refers to the local counter, which is gone before TearDown runs, so it is
    // removed while the counter still exists.
    sPrinter::setPreviewHandler({});
}

KV_DB_TEST_SUITE(ListadoEmpleadosTest);
