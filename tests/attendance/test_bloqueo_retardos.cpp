// The lock by accumulated lateness: its settings window (periods, switch, filters, the printed
// list) and the lock and unlock report of audit types 61, 63 and 64.
#include "attendance/BloqueoRetardos.h"
#include "attendance/ESP_BLOQUEOXRETARDOS.h"
#include "attendance/ESP_REPBLOQUEOS.h"
#include "attendance/ReporteBloqueos.h"
#include "common/PdfText.h"
#include "common/Reportes.h"
#include "common/Teclea.h"
#include "common/TestDb.h"
#include "controls/nCheck.h"
#include "controls/nGrid.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/SchemaFrame.h"
#include "core/Sql.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The text of a finished report.
QString bloqueoTextoPdf(sPrinter& p)
{
    QTemporaryDir dir;
    const QString file = kvtest::guardarReporte(dir, QStringLiteral("bloqueos.pdf"), p);
    if (file.isEmpty()) return {};
    return kvtest::pdfText(file);
}

class BloqueoSinVistaPrevia {
public:
    BloqueoSinVistaPrevia() { sPrinter::setPreviewHandler([](sPrinter&) {}); }
    ~BloqueoSinVistaPrevia() { sPrinter::setPreviewHandler({}); }
};

} // namespace

class BloqueoAjustes : public kvtest::DbTest {
protected:
    void TearDown() override
    {
        ConfigEmpresa().BLOQ_RET = 0;
        ConfigEmpresa().IP_ANIO = 0;
        kvtest::DbTest::TearDown();
    }
    QString registro(const char* clave) { return RutinasAsistencia::RegisterGet(QString::fromLatin1(clave)); }
};

TEST_P(BloqueoAjustes, NeverSavedShowsTheCompanysOwnYear)
{
    // The fourteen months around the company's current year; a company without one yet, today's.
    struct Caso {
        int anio; // IP_ANIO stored, 0 for none
        int esperado;
        const char* febrero;
    };
    const int hoy = QDate::currentDate().year();
    const Caso casos[] = {{2026, 2026, "28/02/2026"}, {2024, 2024, "29/02/2024"}, {0, hoy, nullptr}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.anio);
        if (c.anio) {
            ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IP_ANIO"), c.anio));
        } else {
            cnn().execute(QStringLiteral("DELETE FROM [Configuracion de Empresa] WHERE ID = 'IP_ANIO'"));
        }
        ConfigEmpresa().Leer(true);
        ESP_BLOQUEOXRETARDOS w;
        EXPECT_FALSE(w.nCheck1->Value());
        ASSERT_EQ(w.nGrid1->Rows(), 14);
        const char* meses[] = {"Diciembre", "Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                               "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre", "Enero"};
        for (int k = 1; k <= 14; ++k) {
            EXPECT_EQ(w.nGrid1->TextMatrix(k, ESP_BLOQUEOXRETARDOS::ColMes).toString(), QString::fromUtf8(meses[k - 1])) << k;
            EXPECT_EQ(w.nGrid1->TextMatrix(k, ESP_BLOQUEOXRETARDOS::ColMaximo).toInt(), 3) << k;
        }
        EXPECT_EQ(w.nGrid1->FormatText(1, ESP_BLOQUEOXRETARDOS::ColInicio), QStringLiteral("01/12/%1").arg(c.esperado - 1));
        EXPECT_EQ(w.nGrid1->FormatText(2, ESP_BLOQUEOXRETARDOS::ColInicio), QStringLiteral("01/01/%1").arg(c.esperado));
        if (c.febrero) {
            EXPECT_EQ(w.nGrid1->FormatText(3, ESP_BLOQUEOXRETARDOS::ColFin), QString::fromLatin1(c.febrero));
        }
        EXPECT_EQ(w.nGrid1->FormatText(14, ESP_BLOQUEOXRETARDOS::ColFin), QStringLiteral("31/01/%1").arg(c.esperado + 1));
        EXPECT_EQ(w.nNavigation1->Style(), Print_Back);
        // What the window would save is the same list, and the terminal reads it too.
        EXPECT_EQ(w.ajustes().periodos.texto(), kv::PeriodosBloqueo::porDefecto(c.esperado).texto());
        EXPECT_EQ(kv::PeriodosBloqueo::leer().texto(), kv::PeriodosBloqueo::porDefecto(c.esperado).texto());
    }
}

// The clerk's way: a period typed by keys into a row left empty, the maximum proposed for it
// taken by Tab, saved with the strip's button; Enter after a click opens the clicked cell.
TEST_P(BloqueoAjustes, ANewPeriodIsTypedByKeysAndSaved)
{
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IP_ANIO"), 2026));
    ConfigEmpresa().Leer(true);
    kv::PeriodosBloqueo guardado;
    guardado.renglon(2) = {QDate(2026, 1, 1), QDate(2026, 1, 31), 4, 2};
    ASSERT_TRUE(kv::PeriodosBloqueo::grabar(guardado));
    ESP_BLOQUEOXRETARDOS w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    nGrid* g = w.nGrid1;
    ASSERT_TRUE(w.ajustes().periodos.renglon(5).vacio());

    struct Caso {
        long fila;
        const char *inicio, *fin;
        const char* rechazado; // a maximum refused first, by name ("" for none)
        const char* maximo;    // an empty maximum: the proposed one, passed by Tab
        const char* esperado;  // the stored entry
    };
    const Caso casos[] = {{5, "01042026", "30042026", "", "5", "0104263004260505"},
                          {9, "01082026", "31082026", "", "", "0108263108260309"},
                          {12, "01112026", "30112026", "0", "7", "0111263011260712"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fila);
        ASSERT_TRUE(kvtest::abreRenglon(g, c.fila));
        EXPECT_EQ(kvtest::columnaEditada(g), ESP_BLOQUEOXRETARDOS::ColInicio);
        kvtest::tecleaAqui(QString::fromLatin1(c.inicio));
        EXPECT_EQ(kvtest::columnaEditada(g), ESP_BLOQUEOXRETARDOS::ColFin);
        kvtest::tecleaAqui(QString::fromLatin1(c.fin));
        EXPECT_EQ(kvtest::columnaEditada(g), ESP_BLOQUEOXRETARDOS::ColMaximo);
        if (*c.rechazado) {
            kvtest::tecleaAqui(QString::fromLatin1(c.rechazado));
            EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Los retardos máximos deben ser un número del 1 al 9.")});
            EXPECT_EQ(kvtest::columnaEditada(g), ESP_BLOQUEOXRETARDOS::ColMaximo) << "the refused cell stays open";
            boxes().clear();
        }
        if (*c.maximo) kvtest::tecleaAqui(QString::fromLatin1(c.maximo));
        else QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(g->TextMatrix(c.fila, ESP_BLOQUEOXRETARDOS::ColMes).toString(),
                  BloqueoRetardos::mesDelRenglon(int(c.fila)));
        if (g->isRowEdit()) QTest::keyClick(kvtest::foco(), Qt::Key_Escape); // the next row, opened and left untouched
        QApplication::processEvents();
    }
    EXPECT_EQ(w.nNavigation1->Style(), Save_Cancel);
    int guarda = 0;
    for (int pos = 1; pos <= 6 && !guarda; ++pos)
        if (w.nNavigation1->buttonCode(pos) == NavSave) guarda = pos;
    ASSERT_GT(guarda, 0);
    QTest::mouseClick(w.nNavigation1, Qt::LeftButton, {}, w.nNavigation1->buttonRect(guarda).center());
    QApplication::processEvents();
    const QStringList e = registro("BLOQUEOFEC").split(QLatin1Char('|'));
    ASSERT_EQ(e.size(), 14);
    EXPECT_EQ(e.at(1), QStringLiteral("0101263101260402"));
    for (const Caso& c : casos) EXPECT_EQ(e.at(int(c.fila) - 1), QString::fromLatin1(c.esperado));
    EXPECT_EQ(e.at(5).trimmed(), QString()) << "the row opened after the typed one and left stays empty";
    EXPECT_EQ(w.nNavigation1->Style(), Print_Back);

    // A day the list cannot keep (it would read back a century off) is refused by name.
    ASSERT_TRUE(kvtest::abreRenglon(g, 7));
    kvtest::tecleaAqui(QStringLiteral("01062030"));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral(
        "Los periodos guardan fechas de 1930 a 2029: escriba una fecha entre el 01/01/1930 y el 31/12/2029.")});
    EXPECT_EQ(kvtest::columnaEditada(g), ESP_BLOQUEOXRETARDOS::ColInicio) << "the refused day stays open";
    boxes().clear();
    QTest::keyClick(kvtest::foco(), Qt::Key_Escape);

    // Enter after a click on "Retardos máx." opens that cell, as in every grid, also when the
    // click is what brings the focus back to the grid.
    ASSERT_TRUE(kvtest::teclea(w.nText1[kv::PeriodosBloqueo::Turnos], QString()));
    QTest::mouseClick(g->surface(), Qt::LeftButton, {}, QPoint(int(g->ColLeft(ESP_BLOQUEOXRETARDOS::ColMaximo)) + 5, int(g->RowHeight()) * 1 + 4));
    QApplication::processEvents();
    EXPECT_EQ(g->Row(), 2);
    QTest::keyClick(kvtest::foco(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(g->isRowEdit());
    EXPECT_EQ(g->editCol(), ESP_BLOQUEOXRETARDOS::ColMaximo);
}

// The list holds its fourteen periods and draws nothing under the last: no empty line that looks
// like room for a fifteenth period, where a click and Enter would open the fourteenth and the
// clerk would type over it. Down from the last period stays on it.
TEST_P(BloqueoAjustes, TheListShowsItsFourteenPeriodsAndNoEmptyLineBelow)
{
    ESP_BLOQUEOXRETARDOS w;
    w.resize(1000, 700); // taller than it needs, as in a maximised work area
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    nGrid* g = w.nGrid1;
    EXPECT_EQ(g->Rows(), 14);
    EXPECT_EQ(g->RowsVisibles(), 14);
    EXPECT_EQ(g->surface()->height(), 14 * g->RowHeight()) << "the list ends with its last period";
    ASSERT_TRUE(kvtest::vaARenglon(g, 14));
    QTest::keyClick(kvtest::foco(), Qt::Key_Down);
    EXPECT_EQ(g->Row(), 14);
    EXPECT_EQ(g->Rows(), 14);
}

TEST_P(BloqueoAjustes, EverySaveMarksTheSettingsChangedAndKeepsPeriodsAndFilters)
{
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IP_ANIO"), 2012));
    ConfigEmpresa().Leer(true);
    ESP_BLOQUEOXRETARDOS w;
    // Only the check box: BLOQMODIF, BLOQ_RET stored and in memory, the shown periods stored.
    w.nCheck1->setValue(true);
    w.nNavigation1_Click(NavSave);
    EXPECT_EQ(registro("BLOQMODIF"), QStringLiteral("1"));
    EXPECT_EQ(ConfigEmpresa().BLOQ_RET, 1);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT VALOR FROM [Configuracion de Empresa] WHERE ID = 'BLOQ_RET'")).toString().trimmed(),
              QStringLiteral("1"));
    EXPECT_EQ(registro("BLOQUEOFEC"), kv::PeriodosBloqueo::porDefecto(2012).texto());

    // Rows cleared but 2 and 3, a filter typed: 14 entries, blanks elsewhere.
    for (int k = 1; k <= 14; ++k)
        if (k != 2 && k != 3)
            for (int c = 1; c <= 4; ++c) w.nGrid1->setTextMatrix(k, c, QVariant());
    w.nText1[kv::PeriodosBloqueo::Empleados]->setText(QStringLiteral("1,3,5-12,14"));
    w.nText1[kv::PeriodosBloqueo::Turnos]->setText(QStringLiteral("7"));
    w.nNavigation1_Click(NavSave);
    const QStringList e = registro("BLOQUEOFEC").split(QLatin1Char('|'));
    ASSERT_EQ(e.size(), 14);
    EXPECT_EQ(e.at(1), QStringLiteral("0101123101120302"));
    EXPECT_EQ(e.at(2), QStringLiteral("0102122902120303"));
    EXPECT_EQ(e.at(0).trimmed(), QString());
    EXPECT_EQ(e.at(13).trimmed(), QString());
    EXPECT_EQ(registro("BLOQEMPLEA"), QStringLiteral("1,3,5-12,14"));
    EXPECT_EQ(registro("BLOQTURNOS"), QStringLiteral("7"));

    // Switched off: BLOQ_RET 0, periods and filters stay stored; the window reads them again.
    RutinasAsistencia::RegisterPut(QStringLiteral("BLOQMODIF"), QStringLiteral("0"));
    w.nCheck1->setValue(false);
    w.nNavigation1_Click(NavSave);
    EXPECT_EQ(ConfigEmpresa().BLOQ_RET, 0);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT VALOR FROM [Configuracion de Empresa] WHERE ID = 'BLOQ_RET'")).toString().trimmed(),
              QStringLiteral("0"));
    EXPECT_EQ(registro("BLOQMODIF"), QStringLiteral("1"));
    EXPECT_EQ(registro("BLOQUEOFEC").split(QLatin1Char('|')).at(1), QStringLiteral("0101123101120302"));
    EXPECT_EQ(registro("BLOQEMPLEA"), QStringLiteral("1,3,5-12,14"));
    EXPECT_EQ(w.nGrid1->TextMatrix(1, ESP_BLOQUEOXRETARDOS::ColMes).toString(), QString());
    EXPECT_EQ(w.nGrid1->TextMatrix(2, ESP_BLOQUEOXRETARDOS::ColMes).toString(), QStringLiteral("Enero"));

    // Cancel reads the stored values again.
    w.nText1[kv::PeriodosBloqueo::Nominas]->setText(QStringLiteral("9"));
    w.nNavigation1_Click(navcancel);
    EXPECT_EQ(w.nText1[kv::PeriodosBloqueo::Nominas]->Text().toString(), QString());
    EXPECT_EQ(w.nNavigation1->Style(), Print_Back);
}

// The exemption filters typed by keys: a selection of numbers and ranges is stored; letters are
// not taken; a selection the lock could not read is refused by name (the box keeps it to be
// corrected) and "Grabar", clicked once or twice, stores nothing, also when it is clicked with the
// cursor still in the box.
TEST_P(BloqueoAjustes, FiltersTypedByKeysAreStoredOrRefusedByName)
{
    const QString mensaje = QStringLiteral("La selección de \"Empleados\" no es válida: escriba números o rangos separados por comas (por "
                                           "ejemplo 1,3,5-12).");
    const struct {
        const char* caso;
        const char* tecleado;
        Qt::Key salida;
        const char* guardado; // nullptr: refused, nothing stored
    } casos[] = {
        {"rangos", "1,3-5", Qt::Key_Tab, "1,3-5"},
        {"letras entre los números", "1a,b3", Qt::Key_Tab, "1,3"},
        {"rango abierto, dejado con Tab", "5-", Qt::Key_Tab, nullptr},
        {"rango abierto, Grabar con el cursor en la caja", "7-", Qt::Key_End, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        RutinasAsistencia::RegisterPut(QStringLiteral("BLOQEMPLEA"), QStringLiteral("2"));
        boxes().clear();
        ESP_BLOQUEOXRETARDOS w;
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        nText* caja = w.nText1[kv::PeriodosBloqueo::Empleados];
        // with the box still open, "Grabar" is there for an earlier change: the switch
        if (c.salida != Qt::Key_Tab) QTest::mouseClick(w.nCheck1, Qt::LeftButton, {}, QPoint(8, w.nCheck1->height() / 2));
        ASSERT_TRUE(kvtest::teclea(caja, QString::fromLatin1(c.tecleado), c.salida));
        int grabar = 0;
        for (int i = 1; i <= w.nNavigation1->buttonCount(); ++i)
            if (w.nNavigation1->buttonCode(i) == NavSave) grabar = i;
        ASSERT_GT(grabar, 0);
        for (int vez = 1; vez <= (c.guardado ? 1 : 2); ++vez) {
            QTest::mouseClick(w.nNavigation1, Qt::LeftButton, {}, w.nNavigation1->buttonRect(grabar).center());
            QApplication::processEvents();
            EXPECT_EQ(registro("BLOQEMPLEA"), QString::fromLatin1(c.guardado ? c.guardado : "2")) << "Grabar " << vez;
        }
        if (c.guardado) {
            EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('\n')).toStdString();
            continue;
        }
        EXPECT_FALSE(boxes().prompts().isEmpty());
        for (const QString& p : boxes().prompts()) EXPECT_EQ(p, mensaje);
        EXPECT_EQ(caja->Text().toString(), QString::fromLatin1(c.tecleado)) << "the refused text stays to be corrected";
        EXPECT_TRUE(kvtest::enFoco(caja));
    }
}

// A period typed by keys and saved with the navigation's "Grabar" while its maximum is still being
// typed: stored whole, and shown so when the window is opened again.
TEST_P(BloqueoAjustes, APeriodStillBeingTypedIsSaved)
{
    {
        ESP_BLOQUEOXRETARDOS w;
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        ASSERT_TRUE(kvtest::abreRenglon(w.nGrid1, 2));
        ASSERT_EQ(kvtest::columnaEditada(w.nGrid1), ESP_BLOQUEOXRETARDOS::ColInicio);
        kvtest::tecleaAqui(QStringLiteral("01012027"));
        kvtest::tecleaAqui(QStringLiteral("31012027"));
        ASSERT_EQ(kvtest::columnaEditada(w.nGrid1), ESP_BLOQUEOXRETARDOS::ColMaximo);
        QTest::keyClick(kvtest::foco(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(kvtest::foco(), QStringLiteral("5"));
        int grabar = 0;
        for (int i = 1; i <= w.nNavigation1->buttonCount(); ++i)
            if (w.nNavigation1->buttonCode(i) == NavSave) grabar = i;
        ASSERT_GT(grabar, 0);
        QTest::mouseClick(w.nNavigation1, Qt::LeftButton, {}, w.nNavigation1->buttonRect(grabar).center());
        QApplication::processEvents();
        EXPECT_EQ(registro("BLOQUEOFEC").split(QLatin1Char('|')).value(1), QStringLiteral("0101273101270502"));
        w.close();
    }
    ESP_BLOQUEOXRETARDOS otra;
    EXPECT_EQ(otra.nGrid1->FormatText(2, ESP_BLOQUEOXRETARDOS::ColInicio), QStringLiteral("01/01/2027"));
    EXPECT_EQ(otra.nGrid1->TextMatrix(2, ESP_BLOQUEOXRETARDOS::ColMaximo).toInt(), 5);
}

TEST(BloqueoMaximo, OneDigitOneToNineAndZeroProposedAsThree)
{
    for (int m : {1, 5, 9}) EXPECT_TRUE(BloqueoRetardos::maximoValido(m)) << m;
    for (int m : {0, 10, -1, 99}) EXPECT_FALSE(BloqueoRetardos::maximoValido(m)) << m;
    EXPECT_EQ(BloqueoRetardos::maximoPropuesto(0), 3);
    EXPECT_EQ(BloqueoRetardos::maximoPropuesto(7), 7);
}

TEST_P(BloqueoAjustes, PrintedListShowsTheStoredPeriodsOnly)
{
    kv::PeriodosBloqueo p;
    p.renglon(2) = {QDate(2026, 1, 1), QDate(2026, 1, 31), 4, 0};
    p.renglon(14) = {QDate(2027, 1, 1), QDate(2027, 1, 31), 2, 0};
    ASSERT_TRUE(kv::PeriodosBloqueo::grabar(p));
    BloqueoSinVistaPrevia sin;
    sPrinter pr;
    BloqueoRetardos::reporte(pr);
    const QString t = bloqueoTextoPdf(pr);
    EXPECT_TRUE(t.contains(QStringLiteral("Bloqueos por retardos - Períodos")));
    EXPECT_TRUE(t.contains(QStringLiteral("Retardos máximos")));
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("01/01/2026\\s+31/01/2026\\s+Enero\\s+4"))));
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("01/01/2027\\s+31/01/2027\\s+Enero\\s+2"))));
    EXPECT_FALSE(t.contains(QStringLiteral("2011")));
}

KV_DB_TEST_SUITE(BloqueoAjustes);

// ---- the lock and unlock report

TEST(ReporteBloqueosFechas, RangeIsCompletedOrRefused)
{
    kvtest::MsgBoxRecorder boxes;
    const QDate hoy(2026, 3, 20);
    struct Caso {
        QDate desde, hasta;
        bool ok;
        QDate esperadoDesde, esperadoHasta;
    };
    const Caso casos[] = {
        {{}, {}, false, {}, {}},
        {{}, {2026, 3, 5}, true, {2026, 3, 5}, {2026, 3, 5}},
        {{2026, 3, 2}, {}, true, {2026, 3, 2}, hoy},
        {{2026, 3, 15}, {2026, 3, 1}, true, {2026, 3, 1}, {2026, 3, 15}},
        {{2026, 3, 1}, {2026, 3, 1}, true, {2026, 3, 1}, {2026, 3, 1}},
        {Sql::zeroDate(), Sql::zeroDate(), false, {}, {}},
    };
    for (const Caso& c : casos) {
        ReporteBloqueos::Seleccion s;
        s.desde = c.desde;
        s.hasta = c.hasta;
        EXPECT_EQ(ReporteBloqueos::completarFechas(s, hoy), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(s.desde, c.esperadoDesde);
        EXPECT_EQ(s.hasta, c.esperadoHasta);
    }
    EXPECT_EQ(boxes.prompts().count(QStringLiteral("Favor de indicar las fechas del periodo a revisar.")), 2);
    EXPECT_EQ(ReporteBloqueos::etiquetaTipo(61), QStringLiteral("Bloqueo-Reloj"));
    EXPECT_EQ(ReporteBloqueos::etiquetaTipo(63), QStringLiteral("Bloqueo-Usuario"));
    EXPECT_EQ(ReporteBloqueos::etiquetaTipo(64), QStringLiteral("Desbloqueo-Usuario"));
    EXPECT_EQ(ReporteBloqueos::etiquetaTipo(62), QString());
}

class ReporteBloqueosDb : public kvtest::DbTest {
protected:
    void registerSchema() override
    {
        kvtest::DbTest::registerSchema();
        kv::schema::registerFrame(kv::schema::catalogue());
    }
    void SetUp() override
    {
        kvtest::DbTest::SetUp();
        if (IsSkipped()) return;
        kvtest::usuariosConDerechos(cnn());
        // A user limited to payroll type 2.
        exec("INSERT INTO [USUARIOS DERECHOS] (USUARIO_ID, NOMBRE, TIPO, PERMISOS, IPDATA, NOMINA_FILTRO, PERMISO_FILTRO, "
             "USUARIOBLOCK) VALUES (7, 'NOMINA2', 0, '', '', '2', '', 0)");
        empleado(10, "ZAVALA/PEREZ/ANA", 1, true);
        empleado(20, "BRAVO/LUNA/EVA", 2, true);
        empleado(30, "CRUZ/SOTO/LEO", 1, false);
        // 10: locked at a clock on 01/03 and on the last day of the range (a punch at 08:15),
        // then unlocked by user 1; a reset and a count change never show.
        audit(10, QDateTime(QDate(2026, 3, 1), QTime(7, 5)), 61, QDateTime(QDate(2026, 3, 1), QTime(0, 0)), 0);
        audit(10, QDateTime(QDate(2026, 3, 15), QTime(8, 15)), 61, QDateTime(QDate(2026, 3, 15), QTime(8, 15)), 0);
        audit(10, QDateTime(QDate(2026, 3, 16), QTime(9, 30)), 64, QDateTime(QDate(2026, 3, 16), QTime()), 1);
        audit(10, QDateTime(QDate(2026, 3, 2), QTime(6, 0)), 62, QDateTime(QDate(2026, 3, 2), QTime()), 0);
        audit(10, QDateTime(QDate(2026, 3, 3), QTime(6, 0)), 65, QDateTime(QDate(2026, 3, 3), QTime()), 1);
        // 20: locked by user 5; 30 (inactive) locked by the clock; 99 not in the employee file.
        audit(20, QDateTime(QDate(2026, 3, 10), QTime(10, 0)), 63, QDateTime(QDate(2026, 3, 10), QTime()), 5);
        audit(30, QDateTime(QDate(2026, 3, 11), QTime(7, 40)), 61, QDateTime(QDate(2026, 3, 11), QTime()), 0);
        audit(99, QDateTime(QDate(2026, 3, 12), QTime(7, 41)), 61, QDateTime(QDate(2026, 3, 12), QTime()), 0);
        // outside the range
        audit(20, QDateTime(QDate(2026, 2, 28), QTime(7, 0)), 61, QDateTime(QDate(2026, 2, 28), QTime()), 0);
    }
    void TearDown() override
    {
        Usuario().USUARIO_CLOSE();
        kvtest::DbTest::TearDown();
    }
    void exec(const char* sql, const QVariantList& v = {}) { ASSERT_GE(cnn().execute(QString::fromUtf8(sql), v), 0) << sql; }
    void empleado(long n, const char* nombre, int nomina, bool vigente)
    {
        exec("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE, NNOMI, NCCTO, NDEP, NTURNO) VALUES (?,?,?,?,1,1,1)",
             {qlonglong(n), QString::fromUtf8(nombre), vigente ? 1 : 0, nomina});
    }
    void audit(long emp, const QDateTime& fecha, int tipo, const QDateTime& proc, int usuario)
    {
        exec("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, Aud_Fecha, Aud_TipoMov, Aud_Hora, Aud_Importe, Aud_Usuario, "
             "Aud_Terminal, Aud_Valido, Aud_FechaProc, Aud_EntSalida, Aud_Valor) VALUES (?,?,?,0,0,?,0,1,?,'0','0')",
             {qlonglong(emp), Sql::fechaParam(fecha), tipo, usuario, Sql::fechaParam(proc)});
    }
    // The report's body lines (those that start with an employee number).
    QStringList lineas(ReporteBloqueos::Seleccion& s, int* cuantas = nullptr)
    {
        BloqueoSinVistaPrevia sin;
        sPrinter p;
        EXPECT_TRUE(ReporteBloqueos::reporte(p, s, cuantas));
        QStringList out;
        for (const QString& l : bloqueoTextoPdf(p).split(QLatin1Char('\n')))
            if (QRegularExpression(QStringLiteral("^\\s*\\d+\\s+\\S")).match(l).hasMatch() && !l.contains(QStringLiteral("Total")))
                out << l.simplified();
        return out;
    }
    static ReporteBloqueos::Seleccion marzo(int estatus = ReporteBloqueos::Todos)
    {
        ReporteBloqueos::Seleccion s;
        s.desde = QDate(2026, 3, 1);
        s.hasta = QDate(2026, 3, 15);
        s.estatus = estatus;
        return s;
    }
};

TEST_P(ReporteBloqueosDb, ListsClockLocksAndUsersLocksAndUnlocksOfTheRange)
{
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    int n = 0;
    ReporteBloqueos::Seleccion s = marzo();
    const QStringList l = lineas(s, &n);
    EXPECT_EQ(l, (QStringList{QStringLiteral("10 ZAVALA PEREZ ANA 01/03/2026 Bloqueo-Reloj 07:05"),
                              QStringLiteral("10 ZAVALA PEREZ ANA 15/03/2026 Bloqueo-Reloj 08:15"),
                              QStringLiteral("20 BRAVO LUNA EVA 10/03/2026 Bloqueo-Usuario 10:00 CAPTURA"),
                              QStringLiteral("30 CRUZ SOTO LEO 11/03/2026 Bloqueo-Reloj 07:40"),
                              QStringLiteral("99 12/03/2026 Bloqueo-Reloj 07:41")}))
        << l.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(n, 5);

    // The unlock of the 16th with its user, once the range reaches it; by name.
    s = marzo(ReporteBloqueos::Vigentes);
    s.hasta = QDate(2026, 3, 16);
    s.orden = ReporteBloqueos::Alfabetico;
    EXPECT_EQ(lineas(s), (QStringList{QStringLiteral("20 BRAVO LUNA EVA 10/03/2026 Bloqueo-Usuario 10:00 CAPTURA"),
                                      QStringLiteral("10 ZAVALA PEREZ ANA 01/03/2026 Bloqueo-Reloj 07:05"),
                                      QStringLiteral("10 ZAVALA PEREZ ANA 15/03/2026 Bloqueo-Reloj 08:15"),
                                      QStringLiteral("10 ZAVALA PEREZ ANA 16/03/2026 Desbloqueo-Usuario 09:30 ADMIN")}));
    // Inactive only.
    s = marzo(ReporteBloqueos::Bajas);
    EXPECT_EQ(lineas(s), QStringList{QStringLiteral("30 CRUZ SOTO LEO 11/03/2026 Bloqueo-Reloj 07:40")});
    // A selection narrows, and is written back cleaned.
    s = marzo();
    s.empleados = QStringLiteral(" 25 - 15 ");
    EXPECT_EQ(lineas(s), QStringList{QStringLiteral("20 BRAVO LUNA EVA 10/03/2026 Bloqueo-Usuario 10:00 CAPTURA")});
    EXPECT_EQ(s.empleados, QStringLiteral("15-25"));
}

TEST_P(ReporteBloqueosDb, TheUsersPayrollFilterLimitsTheReport)
{
    ASSERT_TRUE(Usuario().USUARIO_OPEN(7));
    ReporteBloqueos::Seleccion s = marzo();
    EXPECT_EQ(lineas(s), QStringList{QStringLiteral("20 BRAVO LUNA EVA 10/03/2026 Bloqueo-Usuario 10:00 CAPTURA")});
}

TEST_P(ReporteBloqueosDb, BadSelectionAndEmptyRange)
{
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    ReporteBloqueos::Seleccion s = marzo();
    s.turnos = QStringLiteral("1; DROP TABLE x");
    BloqueoSinVistaPrevia sin;
    sPrinter p;
    EXPECT_FALSE(ReporteBloqueos::reporte(p, s));
    EXPECT_FALSE(boxes().prompts().isEmpty());
    // No rows: an empty report, no total line.
    s = marzo();
    s.desde = s.hasta = QDate(2025, 1, 1);
    int n = -1;
    EXPECT_TRUE(ReporteBloqueos::reporte(p, s, &n));
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(bloqueoTextoPdf(p).contains(QStringLiteral("Total registros")));
}

TEST_P(ReporteBloqueosDb, WindowSwapsTheDatesAndPrintsTheTitleAndTotal)
{
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    BloqueoSinVistaPrevia sin;
    ESP_REPBLOQUEOS w;
    EXPECT_EQ(w.cmbEstatus->ListIndex(), 2); // "Vigentes"
    EXPECT_TRUE(w.nChK2[0]->Value());
    w.nChK2_Click(1);
    EXPECT_FALSE(w.nChK2[0]->Value());
    EXPECT_TRUE(w.nChK2[1]->Value());
    w.txtDesde->setText(QDate(2026, 3, 15));
    w.txtHasta->setText(QDate(2026, 3, 1));
    w.nNavigation1_Click(NavPrint);
    EXPECT_EQ(nConnection::toDateTime(w.txtDesde->Text()).date(), QDate(2026, 3, 1));
    EXPECT_EQ(nConnection::toDateTime(w.txtHasta->Text()).date(), QDate(2026, 3, 15));
    EXPECT_EQ(w.nNavigation1->Style(), Print_Back);
    const QString t = bloqueoTextoPdf(kv::printer());
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Reporte de bloqueos por retardo\\s+del día 01/03/2026 al 15/03/2026"))))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Total registros : 3")));
    EXPECT_TRUE(t.contains(QStringLiteral("Tipo bloqueo")));
}

KV_DB_TEST_SUITE(ReporteBloqueosDb);
