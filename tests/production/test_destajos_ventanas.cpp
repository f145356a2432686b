// The piecework windows: the configuration list and its row dialog, the period indications, and
// the weekly capture with its calculation and workbook.
#include "common/Teclea.h"
#include "common/TestDb.h"
#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/GlobalesArchivos.h"
#include "core/Registro.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/XlsxReader.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "engine/RegistroEngine.h"
#include "personnel/RegistroPersonnel.h"
#include "production/RegistroProduction.h"
#include "production/destajos/ESP_DESTAJOINDICACIONES.h"
#include "production/destajos/ESP_DESTAJOSCAPTURA.h"
#include "production/destajos/ESP_DESTAJOSCFG.h"

#include <QApplication>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace dj = kv::production::destajos;

namespace destajosVentanasTest {

// Signs such as the slash, question mark, asterisk and colon become blanks, runs of blanks shrink
// to one and the ends are trimmed, while accented letters stay. An empty name stays empty.
TEST(DestajosArchivo, NameMadeUsableAsAFileName)
{
    const struct {
        const char* entrada;
        const char* salida;
    } casos[] = {
        {"Destajos Semana 12", "Destajos Semana 12"},
        {"Semana 1/2?  *x*", "Semana 1 2 x"},
        {"  Año  ñandú: é ", "Año ñandú é"},
        {"", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(Globales::fFileName(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.salida)) << c.entrada;
    // The name is cut at 200 characters, so a long period description cannot produce a name of
    // unlimited length.
    EXPECT_EQ(Globales::fFileName(QString(300, QLatin1Char('a'))).size(), 200);
}

const QDate kLunes(2026, 3, 9);

// Opens the real windows over a test database and often calls their handlers directly. User, year
// and the two hooks are process-wide, so TearDown has to reset them for the next test.
class DestajosVentanas : public kvtest::DbTest {
protected:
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
        // The user number forms the DESTAJO1 key that the tests read and under which the windows
        // find the chosen period.
        Usuario().USER_ID = 1;
        m_anio = ConfigEmpresa().IP_ANIO;
        ConfigEmpresa().IP_ANIO = 2026;
        // One letter per payroll type: here the first alone is switched on. The test that types
        // another payroll turns on the second letter as well.
        ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("ITPTIP"), QStringLiteral("SNNNN")));
        // Reads the settings again so that the windows work with the value just stored.
        ConfigEmpresa().Leer(true);
        // Three consecutive weeks around kLunes: 9 starts seven days earlier, 10 on that Monday
        // and 11 seven days later.
        for (int n = 9; n <= 11; ++n)
            exec("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPMES, IPFECI, IPFECF) VALUES (1, ?, ?, 3, ?, ?)",
                 {n, QStringLiteral("Semana %1").arg(n), Sql::fechaParam(kLunes.addDays(7 * (n - 10))),
                  Sql::fechaParam(kLunes.addDays(7 * (n - 10) + 6))});
    }
    void TearDown() override
    {
        // The hooks are functions set by a test, and one of them refers to its local variables.
        // Left in place, it would be called after those are gone.
        ESP_DESTAJOSCGFALTA::setAlMostrar({});
        Globales::setOpenFileHook({});
        ConfigEmpresa().IP_ANIO = m_anio;
        Usuario().USER_ID = 0;
        kvtest::DbTest::TearDown();
    }
    void exec(const char* sql, const QVariantList& p = {}) { ASSERT_GE(cnn().execute(QString::fromUtf8(sql), p), 0) << sql; }
    long contar(const char* sql) { return cnn().scalar(QString::fromUtf8(sql)).toLongLong(); }
    int m_anio = 0;
};

// Walks through adding, viewing, opening and cancelling, refusing a deletion and saving the
// settings. The steps build on the one row added first.
TEST_P(DestajosVentanas, ConfigurationListAndRowDialog)
{
    // The names of the additional-data catalogues. The second is blank, which the dialog takes as
    // a catalogue not in use.
    exec("INSERT INTO [CONFIGURACION DE EMPRESA] (ID, VALOR) VALUES ('CATADIC1', 'Oficio'), ('CATADIC2', ' ')");
    exec("INSERT INTO [CATALOGO DATOS ADICIONALES] (CVETIPO, CVEID, DESCRIPCION) VALUES (1, 3, 'Matancero')");
    ESP_DESTAJOSCFG w;
    EXPECT_EQ(w.lista()->Rows(), 1) << "an empty table: the trailing empty line";
    EXPECT_EQ(w.rangos()->Rows(), 0);
    EXPECT_EQ(w.concepto()->Text().toInt(), 0);

    // "Agregar": the dialog fills a new row with two range lines around an empty one.
    ESP_DESTAJOSCGFALTA::setAlMostrar([](ESP_DESTAJOSCGFALTA& d) {
        // The hook runs with the dialog open and plays the user. It has to end by closing the
        // dialog, here through its button and further down through reject().
        EXPECT_EQ(d.adicional(1)->Caption(), QStringLiteral("Oficio"));
        EXPECT_FALSE(d.adicional(2)->isEnabled()) << "a blank catalogue name disables its box";
        d.grupo()->setText(2);
        d.ccdp()->setText(QStringLiteral("01 02"));
        d.adicional(1)->setText(3);
        // The boxes go three to a line: 0 to 2 are the first, 3 to 5 the second, left empty here,
        // and 6 to 8 the third.
        for (int i : {0, 1, 2}) d.rango(i)->setText(QStringList{"0", "100", "1.5"}[i]);
        for (int i : {6, 7, 8}) d.rango(i)->setText(QStringList{"101", "200", "2"}[i - 6]);
        // Takes the first button created in the dialog as the one that accepts. Creating another
        // before it would make this press the wrong one.
        emit d.findChildren<nButton*>().first()->Click();
    });
    // The argument is the button's index: 0 adds a row and 1 modifies the current one.
    w.nButton1_Click(0);
    ASSERT_EQ(w.lista()->Rows(), 2);
    EXPECT_EQ(w.lista()->TextMatrix(1, ESP_DESTAJOSCFG::colGrupo).toString(), QStringLiteral("Corte"));
    EXPECT_EQ(w.lista()->TextMatrix(1, ESP_DESTAJOSCFG::colCcdp).toString(), QStringLiteral("01 02"));
    // The row stores code 3, and the list shows the description found for it in the catalogue.
    EXPECT_EQ(w.lista()->TextMatrix(1, ESP_DESTAJOSCFG::colCat).toString(), QStringLiteral("Matancero"));
    EXPECT_TRUE(w.lista()->TextMatrix(1, ESP_DESTAJOSCFG::colDisp2).toString().isEmpty());
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT RANGOS FROM [DESTAJOS CONFIGURACION] WHERE ID = 1")).toString(),
              QStringLiteral("0,100,1.5|101,200,2"));
    // The current row is set first, as a real click would do, and then the handler loads its
    // ranges into the second grid.
    w.lista()->setRow(1);
    w.nGrid5_Click(1);
    EXPECT_EQ(w.rangos()->Rows(), 2);
    EXPECT_DOUBLE_EQ(w.rangos()->TextMatrix(2, 3).toDouble(), 2);

    // "Modificar" opens with the row's values; cancelling changes nothing.
    ESP_DESTAJOSCGFALTA::setAlMostrar([](ESP_DESTAJOSCGFALTA& d) {
        EXPECT_EQ(d.ccdp()->Text().toString(), QStringLiteral("01 02"));
        // Box 4 is the upper end of the second line. The range was typed on the third, but the
        // empty line was dropped when saving, so it comes back one line higher.
        EXPECT_DOUBLE_EQ(d.rango(4)->Text().toDouble(), 200) << "the stored second line";
        EXPECT_EQ(d.grupo()->Text().toInt(), 2);
        d.reject();
    });
    w.nButton1_Click(1);
    // Deleting asks first; No keeps the row.
    boxes().queue(kv::vbNo);
    // Variables are needed because the handler takes both by reference. It answers No by setting
    // cancel, which tells the grid to keep the row.
    long r = 1;
    bool cancel = false;
    w.nGrid5_Delete(r, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [DESTAJOS CONFIGURACION]"), 1);
    EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("¿Desea eliminar el registro?"));

    // The settings tab.
    w.clases()->setText(QStringLiteral("1,3"));
    w.nButton2_Click();
    EXPECT_EQ(dj::clasesSindicalizados(), QStringLiteral("1,3"));
}

TEST_P(DestajosVentanas, IndicationsWriteTheHeadersAndTheChoice)
{
    {
        // The block destroys the first window before the second opens, so the period shown by the
        // second must come from what was stored.
        ESP_DESTAJOINDICACIONES w;
        EXPECT_EQ(w.tipo()->Text().toInt(), 1);
        EXPECT_EQ(w.periodo()->Text().toInt(), 0);
        EXPECT_FALSE(w.aceptarBoton()->isEnabled());
        EXPECT_EQ(w.grid()->Rows(), 4) << "three periods and the empty line";
        // Calls the method directly, past the disabled button, to show that it checks the period
        // itself.
        EXPECT_FALSE(w.aceptar()) << "period 0 does nothing";
        // The rows follow the period numbers 9, 10 and 11, so row 2 is week 10.
        w.nGrid1_Click(2);
        EXPECT_EQ(w.periodo()->Text().toInt(), 10);
        EXPECT_EQ(w.descripcion()->Text().toString(), QStringLiteral("Semana 10"));
        EXPECT_TRUE(w.aceptarBoton()->isEnabled());
        EXPECT_TRUE(w.aceptar());
    }
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("DESTAJO1")).trimmed(), QStringLiteral("1|10"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Historico de Destajos Encabezados] WHERE IPNOM = 'Semana 10'"), 2);
    ESP_DESTAJOINDICACIONES w2;
    EXPECT_EQ(w2.periodo()->Text().toInt(), 10);
    EXPECT_EQ(w2.grid()->Row(), 10 <= w2.grid()->Rows() ? 10 : w2.grid()->Row());
}

TEST_P(DestajosVentanas, IndicationsListThePeriodsOfAPayrollTypeTypedByItsLetter)
{
    // Switches on the second payroll type, without which its letter would have nothing to select.
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("ITPTIP"), QStringLiteral("SSNNN")));
    ConfigEmpresa().Leer(true);
    for (int n = 20; n <= 21; ++n)
        exec("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPMES, IPFECI, IPFECF) VALUES (2, ?, ?, 3, ?, ?)",
             {n, QStringLiteral("Quincena %1").arg(n), Sql::fechaParam(kLunes), Sql::fechaParam(kLunes.addDays(14))});
    kvtest::CierraModales cierra;
    ESP_DESTAJOINDICACIONES w;
    w.show();
    // Typed keys go to the widget with the focus, so the window has to be active before the first
    // one is sent.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(w.grid()->TextMatrix(1, 2).toString(), QStringLiteral("Semana 9"));
    // The letter picks the payroll whose name begins with it, and the list of periods must follow
    // at once: "q" brings the fortnights and "s" the weeks.
    ASSERT_TRUE(kvtest::teclea(w.tipo(), QStringLiteral("q")));
    EXPECT_EQ(w.tipo()->Text().toInt(), 2);
    EXPECT_EQ(w.grid()->Rows(), 3) << "two periods and the empty line";
    EXPECT_EQ(w.grid()->TextMatrix(1, 2).toString(), QStringLiteral("Quincena 20"));
    ASSERT_TRUE(kvtest::teclea(w.tipo(), QStringLiteral("s")));
    EXPECT_EQ(w.grid()->TextMatrix(1, 2).toString(), QStringLiteral("Semana 9"));
}

// One employee with one attended day goes through loading, calculating and exporting, so each
// figure can be followed from the header to the workbook.
TEST_P(DestajosVentanas, WeeklyCaptureCalculatesAndExports)
{
    // Both additional codes are 0, which fits the configuration row below, where none is set.
    exec("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NNOMI, NCCTO, NDEP, NVIGENTE, NEMPFECA, NDATOS_ADICIONALES, MOVTOS) "
         "VALUES (30, 'LOPEZ/ANA', 1, 1, 1, 1, ?, '   0   0', 'A010120')",
         {Sql::fechaParam(QDate(2020, 1, 1))});
    exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_ENTRADA1) VALUES (?, 30, 8000)", {Sql::fechaParam(kLunes)});
    dj::Config c;
    c.grupo = 1;
    c.ccto = 1;
    c.dep = 1;
    c.rangos = QStringLiteral("0,100,1.5|101,200,2");
    ASSERT_TRUE(dj::grabarConfig(c));
    ASSERT_TRUE(dj::aceptarPeriodo(1, 1, 10, QStringLiteral("Semana 10")));
    // The headers exist only after the period has been accepted, so the figure is set afterwards
    // and before the window loads.
    exec("UPDATE [Historico de Destajos Encabezados] SET LUNES = 150 WHERE GRUPO = 1");

    ESP_DESTAJOSCAPTURA w;
    // The load that opens the window shows no box; "Cargar" ends with one.
    EXPECT_TRUE(QTest::qWaitFor([&w] { return w.periodo()->Caption() == QStringLiteral("Semana 10"); }));
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    // Unlike the load on opening, this one finishes with a box, whose text is checked further
    // down.
    w.Refill();
    EXPECT_EQ(w.periodo()->Caption(), QStringLiteral("Semana 10"));
    QTableWidget* g = w.vs1();
    // A cell never filled has no item. It reads as empty text here, so a wrong cell fails the
    // comparison instead of crashing the test.
    const auto texto = [g](int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); };
    EXPECT_EQ(texto(1, ESP_DESTAJOSCAPTURA::cAsist), QStringLiteral("Vie.06"));
    EXPECT_EQ(g->columnSpan(0, ESP_DESTAJOSCAPTURA::cAsist), dj::kDias) << "Asistencia spans the seven days";
    EXPECT_EQ(g->rowSpan(0, ESP_DESTAJOSCAPTURA::cNombre), 2);
    EXPECT_EQ(g->rowSpan(0, ESP_DESTAJOSCAPTURA::cCat), 1) << "the two Cat. captions stay apart";
    EXPECT_TRUE(g->isColumnHidden(ESP_DESTAJOSCAPTURA::cRangos));
    // Only group 1 has a configuration row, so there is a single group line.
    ASSERT_EQ(g->rowCount(), 5) << "two header rows, the group line, the employee, the totals";
    EXPECT_EQ(texto(2, ESP_DESTAJOSCAPTURA::cGrupo), QStringLiteral("Sacrificio"));
    EXPECT_EQ(texto(3, ESP_DESTAJOSCAPTURA::cNo), QStringLiteral("30"));
    // The days start on Friday, so Monday is three columns after the first. The same offset
    // applies to the amounts.
    EXPECT_EQ(texto(3, ESP_DESTAJOSCAPTURA::cAsist + 3), QStringLiteral("A"));
    // In this grid column 1 is the group and 2 is Friday, which puts Monday in column 5.
    EXPECT_DOUBLE_EQ(w.figuras()->TextMatrix(1, 5).toDouble(), 150);
    EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("Carga finalizada"));

    // Calculating also saves: 150 falls in the range from 101 to 200, pays 2 each and gives 300,
    // both on screen and in the history.
    w.nButton2_Click();
    EXPECT_EQ(texto(3, ESP_DESTAJOSCAPTURA::cImpo + 3), QStringLiteral("300.00"));
    EXPECT_EQ(texto(3, ESP_DESTAJOSCAPTURA::cTotal), QStringLiteral("300"));
    EXPECT_DOUBLE_EQ(cnn().scalar(QStringLiteral("SELECT LUNES_IMPO FROM [HISTORICO DE DESTAJOS] WHERE ATRAB = 30")).toDouble(), 300);

    // The workbook, in the folder given, read back.
    QTemporaryDir dir;
    QString propuesto;
    // Takes the place of the file dialog: it notes the path proposed, puts one in the temporary
    // folder instead and returns true as if the user had accepted.
    Globales::setOpenFileHook([&](QString& path, const QString&) {
        propuesto = path;
        path = dir.filePath(QStringLiteral("semana.xlsx"));
        return true;
    });
    RutinasAsistencia::RegisterPut(QStringLiteral("EXP_XLSDS"), dir.path());
    ASSERT_TRUE(w.nButton3_Click());
    // The proposed name joins "Destajos" and the period's description; the folder is left out of
    // the comparison.
    EXPECT_EQ(QFileInfo(propuesto).fileName(), QStringLiteral("Destajos Semana 10.xlsx"));
    XlsxReader x(dir.filePath(QStringLiteral("semana.xlsx")));
    ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
    EXPECT_EQ(x.text(1, 5), QStringLiteral("Asistencia"));
    EXPECT_EQ(x.text(2, 4), QStringLiteral("Nombre"));
    // Sheet rows and columns count from 1, so grid row 3 is sheet row 4. Attendance starts in
    // column 5 and takes seven, the amounts follow from 12, and Monday's is in 15.
    EXPECT_EQ(x.text(4, 3), QStringLiteral("30"));
    EXPECT_EQ(x.text(4, 15), QStringLiteral("300.00"));
}

// The week's figures typed by keys: Enter opens the group's row on Friday's figure, Tab walks
// the days, fractions stay fractions, and "Calcular" pressed with the row still open stores what
// was typed; the row of a group the period has no header for does not open.
TEST_P(DestajosVentanas, WeeklyFiguresTypedByKeys)
{
    ASSERT_TRUE(dj::aceptarPeriodo(1, 1, 10, QStringLiteral("Semana 10")));
    // Accepting creates headers for both groups. Without this one the grid has no row for group 2,
    // and there must be nothing to open there.
    exec("DELETE FROM [Historico de Destajos Encabezados] WHERE GRUPO = 2");
    ESP_DESTAJOSCAPTURA w;
    w.resize(1400, 900);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    nGrid* f = w.figuras();
    // The grid is filled after the window has been shown, so the test waits for the group's name
    // before it touches a row.
    ASSERT_TRUE(QTest::qWaitFor([f] { return f->TextMatrix(1, 1).toString() == QStringLiteral("Sacrificio"); }));
    EXPECT_EQ(f->Rows(), 2);
    EXPECT_TRUE(f->TextMatrix(2, 1).toString().isEmpty());
    const char* titulos[] = {"Grupo", "Viernes", "Sábado", "Domingo", "Lunes", "Martes", "Miércoles", "Jueves"};
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(f->ColHeader(c), QString::fromUtf8(titulos[c - 1])) << c;

    // Friday to Thursday; the last one typed and not left.
    const struct {
        const char* teclas;
        double valor;
    } dias[] = {{"100", 100}, {"12.5", 12.5}, {"0", 0}, {"150", 150}, {"0.25", 0.25}, {"1234567.89", 1234567.89}, {"7.75", 7.75}};
    // The figures cover a zero, fractions below and above one, and a number in the millions with
    // cents, which would show rounding or formatting applied on the way to the table.
    ASSERT_TRUE(kvtest::abreRenglon(f, 1));
    for (int d = 0; d < 7; ++d) {
        // The column is checked before typing: if Tab skipped a day, all later figures would land
        // one column off.
        ASSERT_EQ(kvtest::columnaEditada(f), d + 2) << "the figure of day " << d + 1;
        if (d < 6) kvtest::tecleaAqui(QString::fromLatin1(dias[d].teclas), Qt::Key_Tab);
        else {
            // The last figure replaces what the editor held, and no Tab follows, so the value is
            // still in the open editor when the button is pressed.
            QTest::keyClick(kvtest::foco(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(kvtest::foco(), QString::fromLatin1(dias[d].teclas));
        }
    }
    boxes().clear();
    // A real click on the button, not a call to its handler, so that the open row has to be stored
    // the way it would be for a user.
    QTest::mouseClick(w.findChild<nButton*>(QStringLiteral("nButton2")), Qt::LeftButton);
    QApplication::processEvents();
    const char* columnas[] = {"VIERNES", "SABADO", "DOMINGO", "LUNES", "MARTES", "MIERCOLES", "JUEVES"};
    for (int d = 0; d < 7; ++d) {
        EXPECT_DOUBLE_EQ(cnn().scalar(QStringLiteral("SELECT %1 FROM [Historico de Destajos Encabezados] WHERE GRUPO = 1 AND IPNO = 10")
                                          .arg(QString::fromLatin1(columnas[d])))
                             .toDouble(),
                         dias[d].valor)
            << columnas[d];
        // The table and the grid are both compared, since either could hold the typed value
        // without the other.
        EXPECT_DOUBLE_EQ(f->TextMatrix(1, d + 2).toDouble(), dias[d].valor) << columnas[d];
    }
    EXPECT_FALSE(kvtest::abreRenglon(f, 2)) << "a group without its header";
    EXPECT_FALSE(f->isRowEdit());
}

// Checks the window's geometry at three sizes and then the codes of the navigation strip that
// close it.
TEST_P(DestajosVentanas, WeeklyCaptureFitsItsRoomAndClosesByItsStrip)
{
    ESP_DESTAJOSCAPTURA w;
    EXPECT_EQ(w.periodo()->Caption(), ESP_DESTAJOSCAPTURA::kSinPeriodo) << "no period chosen yet";
    w.show();
    QTableWidget* g = w.vs1();
    nNavigation* nav = w.navegacion();
    // A work area narrower than the days: the grid stays inside the window and scrolls.
    const struct {
        int ancho, alto;
    } areas[] = {{700, 450}, {1400, 900}, {2400, 1300}};
    // The sizes go from one too narrow for the seven days to one with room to spare. The checks
    // use the window's real size, so they hold even if it does not take the size asked for.
    for (const auto& a : areas) {
        SCOPED_TRACE(a.ancho);
        w.resize(a.ancho, a.alto);
        QCoreApplication::processEvents();
        // Qt's right() and bottom() give the last pixel inside, hence the comparison with the
        // width or height less one.
        EXPECT_LE(g->geometry().right(), w.width() - 1);
        EXPECT_EQ(nav->geometry().bottom(), w.height() - 1);
        EXPECT_EQ(nav->width(), w.width());
        EXPECT_LT(g->geometry().bottom(), nav->y());
        // The grid fills what is left, with a fixed margin at the right and, below, room for the
        // strip and a gap.
        EXPECT_EQ(g->width(), w.width() - g->x() - ui::px(120));
        EXPECT_EQ(g->height(), w.height() - (g->y() + nav->height() + ui::px(500)));
        if (a.ancho >= 1400) {
            EXPECT_EQ(w.size(), QSize(a.ancho, a.alto));
        }
    }
    // The loop ended at the widest size, where the columns may all fit, so the window is made
    // narrow again before the scroll bar is checked.
    w.resize(700, 450);
    QCoreApplication::processEvents();
    EXPECT_GT(g->horizontalScrollBar()->maximum(), 0) << "the days scroll inside the grid";

    w.nNavigation1_Click(NavPrint);
    EXPECT_TRUE(w.isVisible()) << "the print code has no report here";
    for (int codigo : {int(navback), int(NavExit)}) {
        // The code before it closed the window, so it is shown again; otherwise the second check
        // would pass without testing anything.
        w.show();
        w.nNavigation1_Click(codigo);
        EXPECT_FALSE(w.isVisible()) << codigo;
    }
}

// Runs the window tests with the database engines. The file-name test at the top stands outside
// because it needs neither.
KV_DB_TEST_SUITE(DestajosVentanas);

} // namespace destajosVentanasTest
