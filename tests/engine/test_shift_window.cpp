// The shift catalogue window driven offscreen: a new shift typed on Monday fills the week, row
// edits of an existing shift, the entry-change question, the derived tolerance values, the
// correction of stored day hours on reading, meal-time checks, F3 and delete in the grid, the
// guarded delete, the schedule copy, and a row edit walked by keys over stored times in each form
// the evaluation reads.
#include "test_shift_fixture.h"

#include "common/Foto.h"
#include "common/Teclea.h"

#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/tConfigEmpresa.h"
#include "engine/Turnos.h"
#include "engine/UT_COPIARTURNO.h"
#include "engine/VA_CATTUR.h"
#include "engine/cHorario.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {
// The text must match the window's question to the letter, newline included, because the tests
// look it up as a whole entry in the recorded prompts.
const QString kPregunta = QStringLiteral("El cambio de hora de entrada debe ser después de recolectar todas las checadas, si usa reloj "
                                         "checador.\n¿Está seguro de grabar los cambios?");
// The warning raised when stored day hours are corrected. The test that uses it counts whole
// matching entries, so a second showing or a change of wording both fail it.
const QString kAjuste = QStringLiteral("Hubo un ajuste en la configuración de turnos.\nSolamente recorra todos los turnos del catálogo "
                                       "con la barra de desplazamiento.");
} // namespace

// Opens the catalogue window over a test database and drives it. A test stores its shifts with
// turno() first and then calls abrir(), since the window shows what the table holds when it opens.
// Changes go in through fila(), direct handler calls or key events, grabar() or a click on the bar
// saves them, and col() reads the row back from the database, so that a check does not rest on
// what the grid displays.
class ShiftWindow : public ShiftsDbTest {
protected:
    // Runs the base set-up first, because the connection whose address is published here belongs
    // to it.
    void SetUp() override
    {
        ShiftsDbTest::SetUp();
        // A skip raised inside the base set-up ends that function but not this one, so without
        // this return the lines below would go on with a connection that may not be there.
        if (IsSkipped()) return;
        // NewModule::shared() is global state that outlives the test. What is set here has to be
        // undone in TearDown(), or the next test would start with a pointer to a connection that
        // no longer belongs to it.
        NewModule::shared().gCnn = &cnn();
        NewModule::shared().gEsUpdate = 0;
        NewModule::AddCatalogo(QStringLiteral("TURNOS,CATALOGO TURNOS,|Clave,3|Nombre,50"));
    }
    void TearDown() override
    {
        // The window goes first, while the global connection pointer and the catalogue list are
        // still in place. The member itself would otherwise live until the fixture is destroyed,
        // after both were cleared and the base tear-down had run.
        w.reset();
        NewModule::shared().gCnn = nullptr;
        NewModule::shared().gCatalogos.clear();
        ShiftsDbTest::TearDown();
    }
    // Stores a shift through Turnos::grabar() without the window. It sets the key, name, seven day
    // strings and tolerance and leaves the other members at their defaults; tests that need pay
    // hours or Sunday options add them with an UPDATE or build the Turno themselves. A failing
    // ASSERT_TRUE ends this helper but not the calling test.
    void turno(int clave, const QString& nombre, const QStringList& dias, int tolerancia = 0)
    {
        Turnos::Turno t;
        t.clave = clave;
        t.nombre = nombre;
        t.dias = dias;
        t.tolerancia = tolerancia;
        ASSERT_TRUE(Turnos::grabar(t, 1));
    }
    // Reads one column as text, straight from the table. The column name is joined into the
    // statement because a placeholder can stand for a value but not for a name; the key is bound.
    // A NULL reads as an empty string here, just as an empty text does.
    QString col(int clave, const QString& c)
    {
        return cnn().scalar(QStringLiteral("SELECT ") + c + QStringLiteral(" FROM [CATALOGO TURNOS] WHERE Clave = ?"), {clave}).toString();
    }
    // Call it after the rows are stored. Assigning to w builds the new window before the old one
    // is destroyed, so a test that opens the window repeatedly resets w between rounds.
    void abrir()
    {
        w = std::make_unique<VA_CATTUR>();
        w->show();
    }
    // Types a row through the editors and leaves it forward.
    void fila(long row, const QStringList& t)
    {
        // As in turno(), a failure here leaves the helper and not the test, so the checks after
        // the call still run and may fail as a consequence.
        ASSERT_TRUE(w->editarRenglon(row));
        // The four texts go to editors 2 to 5: entry, exit, meal exit and meal return. value(i)
        // gives an empty string past the end of the list, so a short list clears the remaining
        // boxes.
        for (int i = 0; i < 4; ++i) w->editor(i + 2)->setText(t.value(i));
        w->terminarRenglon();
    }
    // Text that is not a number converts to 0, so a result of 0 does not tell an empty cell from a
    // stored zero.
    double celda(long r, long c) { return w->grid()->TextMatrix(r, c).toString().toDouble(); }
    bool grabar()
    {
        // Any reply the save needs must be queued in boxes() beforehand, as the question comes up
        // inside this call. A refused question makes it return false.
        return w->barra()->doSave();
    }
    std::unique_ptr<VA_CATTUR> w;
};

// Monday's row is copied to rows 2 to 7, then Wednesday's to rows 4 to 7, which leaves Tuesday
// with Monday's times. The hours follow from that: 0800 to 1700 less the meal from 1300 to 1400 is
// 8, and 0900 to 1500 without a meal is 6, so the week is stored as 8,8,6,6,6,6,6.
TEST_P(ShiftWindow, NewShiftTypedOnMondayFillsTheWeek)
{
    abrir();
    EXPECT_TRUE(w->etiquetaAlta()->isVisible());
    EXPECT_FALSE(w->copiar()->isEnabled());
    w->barra()->doBoton(2);
    // The catalogue is empty, so the new record gets number 1, and the stored row is read back
    // under that key further down.
    EXPECT_EQ(w->barra()->Registro(), 1);
    w->campo(0)->setText(QStringLiteral("Matutino"));
    fila(1, {"0800", "1700", "1300", "1400"});
    for (int r = 2; r <= 7; ++r) EXPECT_EQ(w->grid()->TextMatrix(r, 3).toString(), QStringLiteral("1700")) << r;
    fila(3, {"0900", "1500", "", ""}); // still new: Wednesday on to Sunday
    EXPECT_EQ(w->grid()->TextMatrix(2, 2).toString(), QStringLiteral("0800"));
    EXPECT_EQ(w->grid()->TextMatrix(7, 2).toString(), QStringLiteral("0900"));
    EXPECT_TRUE(w->entradaCambiada());
    // The reply has to be waiting before the save starts. The entries of a new shift count as
    // changed, so the question is asked here too.
    boxes().queue(kv::vbYes);
    ASSERT_TRUE(grabar()) << shown();
    EXPECT_TRUE(boxes().prompts().contains(kPregunta));
    EXPECT_EQ(col(1, QStringLiteral("Lunes")), QStringLiteral("0800|1700|1300|1400"));
    EXPECT_EQ(col(1, QStringLiteral("Martes")), QStringLiteral("0800|1700|1300|1400"));
    EXPECT_EQ(col(1, QStringLiteral("Domingo")), QStringLiteral("0900|1500||"));
    EXPECT_EQ(col(1, QStringLiteral("HorasxDia")), QStringLiteral("8,8,6,6,6,6,6"));
    EXPECT_EQ(col(1, QStringLiteral("HorasPago")), QStringLiteral("8,8,6,6,6,6,6"));
    EXPECT_EQ(col(1, QStringLiteral("Nombre")), QStringLiteral("Matutino"));
    EXPECT_EQ(col(1, QStringLiteral("TipoTurno")), QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Auditoria Procesos] WHERE Tipo = 4")), 1);
}

// "ALTA: Registro nuevo" shows for a new record without touching the fields and captions beside it.
TEST_P(ShiftWindow, NewRecordLabelTouchesNoNeighbour)
{
    abrir();
    nLabel* alta = w->etiquetaAlta();
    ASSERT_TRUE(alta->isVisible());
    for (QObject* o : alta->parentWidget()->children()) {
        // children() also returns objects that are not widgets, such as layouts; the cast gives
        // null for those and they are passed over.
        auto* v = qobject_cast<QWidget*>(o);
        if (!v || v == alta || !v->isVisible()) continue;
        // geometry() is relative to the parent, so siblings can be compared directly. Growing the
        // label by one pixel on each side makes a neighbour that merely touches its edge fail as
        // well as one that overlaps it.
        EXPECT_FALSE(alta->geometry().adjusted(-1, -1, 1, 1).intersects(v->geometry())) << v->objectName().toStdString();
    }
}

TEST_P(ShiftWindow, RowEditOfAnExistingShiftAndTheEntryQuestion)
{
    turno(1, QStringLiteral("Uno"), QStringList(7, QStringLiteral("0800|1700|1300|1400")));
    abrir();
    EXPECT_FALSE(w->etiquetaAlta()->isVisible());
    EXPECT_TRUE(w->copiar()->isEnabled());
    // Seven days of 8 hours each, 0800 to 1700 less one hour for the meal, make 56.00.
    EXPECT_EQ(w->total()->Caption(), QStringLiteral("56.00"));

    // only an exit changed: no question, only that row
    fila(2, {"0800", "1800", "1300", "1400"});
    EXPECT_FALSE(w->entradaCambiada());
    // Wednesday still leaves at 1700: an existing shift keeps a row edit to its own row, unlike a
    // new one, where the rows below follow.
    EXPECT_EQ(w->grid()->TextMatrix(3, 3).toString(), QStringLiteral("1700"));
    ASSERT_TRUE(grabar()) << shown();
    EXPECT_FALSE(boxes().prompts().contains(kPregunta));
    EXPECT_EQ(col(1, QStringLiteral("Martes")), QStringLiteral("0800|1800|1300|1400"));
    EXPECT_EQ(col(1, QStringLiteral("Miercoles")), QStringLiteral("0800|1700|1300|1400"));
    // Tuesday now runs from 0800 to 1800, 10 hours less 1 for the meal, so the second figure alone
    // becomes 9.
    EXPECT_EQ(col(1, QStringLiteral("HorasxDia")), QStringLiteral("8,9,8,8,8,8,8"));

    // an entry changed: No writes nothing
    w->barra()->Reload();
    fila(5, {"0700", "1700", "1300", "1400"});
    EXPECT_TRUE(w->entradaCambiada());
    boxes().queue(kv::vbNo);
    EXPECT_FALSE(grabar());
    EXPECT_TRUE(boxes().prompts().contains(kPregunta));
    // The table is read rather than the grid, since the grid may still show the typed 0700 after
    // the refused save.
    EXPECT_EQ(col(1, QStringLiteral("Viernes")), QStringLiteral("0800|1700|1300|1400"));
}

TEST_P(ShiftWindow, ToleranceOptionsAndTheirStoredValues)
{
    turno(1, QStringLiteral("Uno"), QStringList(7, QStringLiteral("0800|1700||")), 10);
    abrir();
    // Nothing in the row says that the box is ticked; the window derives it from the stored
    // tolerance of 10.
    EXPECT_TRUE(w->check(13)->Value());
    EXPECT_EQ(w->campo(2)->Text().toInt(), 10);
    // clearing the entry tolerances writes 0 even though the field still shows 10
    w->check(13)->setValue(false);
    // The value is set before click() is called, so the click runs with the box already in its new
    // state.
    w->click(w->check(13));
    ASSERT_TRUE(grabar()) << shown();
    EXPECT_EQ(col(1, QStringLiteral("Tolerancia")), QStringLiteral("0"));
    // no lateness: 1440 whatever the field shows, shown again as ticked with 0
    w->check(16)->setValue(true);
    w->click(w->check(16));
    w->campo(2)->setText(5);
    ASSERT_TRUE(grabar()) << shown();
    EXPECT_EQ(col(1, QStringLiteral("Tolerancia")), QStringLiteral("1440"));
    w->barra()->Reload();
    EXPECT_TRUE(w->check(16)->Value());
    EXPECT_EQ(w->campo(2)->Text().toInt(), 0);
    // Read after the no-lateness save, it shows that the second tolerance stays at zero in all
    // five of its parts while the first one takes its special value.
    EXPECT_EQ(col(1, QStringLiteral("ToleranciaSegunda")), QStringLiteral("0|0|0|0|0"));
}

// The window as a clerk opens it on an empty catalogue and makes a shift by keys: what it shows at
// load, then the number, name and type typed and left by Tab, Monday's row opened by Enter and
// typed box by box (the week follows it), saved by the bar's button after the entry question.
TEST_P(ShiftWindow, ANewShiftTypedByKeysFromTheWindowAsItOpens)
{
    abrir();
    QApplication::setActiveWindow(w.get());
    // Key events depend on keyboard focus, and a widget has that only while its window is active.
    // The test stops here when activation fails, as the key steps below would fail for no reason
    // of their own.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));

    // at load
    auto* tabs = w->findChild<nTabStrip*>(QStringLiteral("nTabStrip1"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->TabSelected(), 1);
    const QStringList pestanas{QStringLiteral("General"), QStringLiteral("Retardos/Tolerancias"), QStringLiteral("Otros")};
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(tabs->Caption(i), pestanas[i - 1]);
    EXPECT_TRUE(w->etiquetaAlta()->isVisible());
    EXPECT_EQ(w->etiquetaAlta()->Caption(), QStringLiteral("ALTA: Registro nuevo"));
    EXPECT_FALSE(w->copiar()->isEnabled());
    EXPECT_EQ(w->tipoTurno()->FormatText(), QStringLiteral("Matutino"));
    // State on an empty catalogue. The Sunday boxes are disabled because Sunday has no entry yet;
    // the options test shows the first of them enabled once a stored shift gives Sunday an entry.
    const struct {
        int check;
        bool habilitada;
    } casillas[] = {{VA_CATTUR::chkDomingoALunes, false}, {VA_CATTUR::chkDomingoDesdeHora, false},
                    {VA_CATTUR::chkTodasLasChecadas, false}, {VA_CATTUR::chkSoloComida, false},
                    {VA_CATTUR::chkTurnoAbierto, true}};
    for (const auto& c : casillas) EXPECT_EQ(w->check(c.check)->isEnabled(), c.habilitada) << w->check(c.check)->Caption().toStdString();
    EXPECT_FALSE(w->domingo()->isEnabled());
    EXPECT_FALSE(w->campo(VA_CATTUR::txtRetardoTolerancia2)->isEnabled());
    EXPECT_FALSE(w->campo(VA_CATTUR::txtVecesSegunda)->isVisibleTo(w.get())) << "edition 99 only";
    EXPECT_FALSE(w->campo(VA_CATTUR::txtTopeExtras)->isVisibleTo(w.get())) << "edition 123 only";
    for (nLabel* l : w->findChildren<nLabel*>()) {
        if (l->Caption() == QStringLiteral("Hrs.") || l->Caption() == QStringLiteral("( Deje vacío si no hay tope )")) {
            // isHidden() reports the label's own state. A label that is out of sight just because
            // its tab page is not selected would not pass, so this proves that the label itself
            // was hidden.
            EXPECT_TRUE(l->isHidden()) << "shown without its overtime cap: " << l->Caption().toStdString();
        }
    }
    // The column numbers used throughout follow this order, counted from 1: 1 the day, 2 to 5 the
    // four times, 6 the day's hours and 7 the hours to pay. The row editors carry the same numbers
    // as their columns, while the list here counts from 0, hence c - 1.
    const QStringList cabeceras{QStringLiteral("Día Semana"),    QStringLiteral("Entrada"), QStringLiteral("Salida"),
                                QStringLiteral("Salida comida"), QStringLiteral("Regreso Comida"), QStringLiteral("Hras."),
                                QStringLiteral("Hras a pagar")};
    ASSERT_EQ(w->grid()->Cols(), 7);
    ASSERT_EQ(w->grid()->Rows(), 7);
    for (int c = 1; c <= 7; ++c) EXPECT_EQ(w->grid()->ColHeader(c), cabeceras[c - 1]);
    EXPECT_EQ(w->total()->Caption(), QString());

    // the number, the name and the type by keys
    ASSERT_TRUE(kvtest::teclea(w->campo(VA_CATTUR::txtNumero), QStringLiteral("7")));
    ASSERT_TRUE(kvtest::teclea(w->campo(VA_CATTUR::txtNombre), QStringLiteral("Turno de prueba")));
    ASSERT_TRUE(kvtest::teclea(w->tipoTurno(), QStringLiteral("Vespertino")));
    EXPECT_EQ(w->tipoTurno()->FormatText(), QStringLiteral("Vespertino"));

    // Monday's row by Enter, box by box: the entry first, the row left past the hours to pay
    ASSERT_TRUE(kvtest::abreRenglon(w->grid(), 1));
    EXPECT_TRUE(kvtest::enFoco(w->editor(2))) << "the row opens on its entry";
    // No editor is named: each text goes to whichever box has the focus, so the loop also proves
    // that the focus walks through the four times in order. Were one box skipped, the times would
    // land in the wrong columns and the checks below would fail.
    for (const char* h : {"0800", "1700", "1300", "1400"}) kvtest::tecleaAqui(QString::fromLatin1(h));
    EXPECT_EQ(w->editor(6)->Text().toDouble(), 8.0) << "the day's hours follow the typed times";
    // Tab is pressed until the row closes, past the day's hours and the hours to pay. The limit of
    // 4 keeps a row that never closes from looping for ever; the assertion after it then reports
    // it.
    for (int i = 0; i < 4 && w->grid()->isRowEdit(); ++i) QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
    ASSERT_FALSE(w->grid()->isRowEdit());
    for (int r = 1; r <= 7; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(w->grid()->TextMatrix(r, 2).toString(), QStringLiteral("0800"));
        EXPECT_EQ(w->grid()->TextMatrix(r, 5).toString(), QStringLiteral("1400"));
        EXPECT_EQ(celda(r, 6), 8.0);
    }
    EXPECT_EQ(w->total()->Caption(), QStringLiteral("56.00"));
    EXPECT_TRUE(w->entradaCambiada());

    boxes().queue(kv::vbYes);
    QTest::mouseClick(w->barra(), Qt::LeftButton, {}, w->barra()->buttonRect(10).center());
    // Lets the events left by the click run before the results are read.
    QApplication::processEvents();
    EXPECT_TRUE(boxes().prompts().contains(kPregunta)) << shown();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO TURNOS]")), 1);
    // The row as the table must hold it after the name, type and Monday's times were typed and the
    // rest left alone. Type 2 is what choosing "Vespertino" stores; the first test leaves the type
    // alone and gets 1.
    const struct {
        const char* columna;
        const char* valor;
    } guardado[] = {{"Nombre", "Turno de prueba"}, {"TipoTurno", "2"}, {"Lunes", "0800|1700|1300|1400"},
                    {"Domingo", "0800|1700|1300|1400"}, {"HorasxDia", "8,8,8,8,8,8,8"}, {"HorasPago", "8,8,8,8,8,8,8"},
                    {"ChkComida", "N"}, {"Tolerancia", "0"}, {"ToleranciaSegunda", "0|0|0|0|0"}, {"EntradaDomLunes", "2"},
                    {"EntradaNextDay", "2"}, {"SalidaNextDay", "2"}, {"OPCDIAS", ""}};
    for (const auto& g : guardado) EXPECT_EQ(col(7, QString::fromLatin1(g.columna)), QString::fromUtf8(g.valor)) << g.columna;
    EXPECT_FALSE(w->etiquetaAlta()->isVisible());
    EXPECT_TRUE(w->copiar()->isEnabled());
}

// "Copiar horario" by keys: the button pressed by Space, the dialog's captions, the current shift
// not taken, another typed and left by Enter, "&Aceptar" by its access key; the week is copied
// and the name, tolerances and hours to pay stay.
TEST_P(ShiftWindow, ScheduleCopiedByKeys)
{
    turno(1, QStringLiteral("Uno"), QStringList(7, QStringLiteral("0800|1700|1300|1400")), 10);
    turno(2, QStringLiteral("Dos"), QStringList(7, QStringLiteral("2200|0600||")));
    // 9 hours to pay match neither shift's day hours, so a copy that carried or recalculated them
    // would show up in the check at the end.
    cnn().execute(QStringLiteral("UPDATE [CATALOGO TURNOS] SET HorasPago = '9,9,9,9,9,9,9' WHERE Clave = 1"));
    abrir();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ASSERT_EQ(w->barra()->Registro(), 1);
    // Failures inside the dialog are collected and checked after it closes. An assertion in the
    // lambda would merely return from the lambda and could leave the dialog open, with the test
    // waiting on it.
    QStringList fallas;
    // The dialog is modal, so the key press that opens it does not return until it is closed. The
    // steps are therefore scheduled beforehand and run from the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<UT_COPIARTURNO*>(QApplication::activeModalWidget());
        if (!d) {
            fallas << QStringLiteral("no dialog");
            return;
        }
        QApplication::setActiveWindow(d);
        if (!QTest::qWaitForWindowActive(d)) fallas << QStringLiteral("not active");
        QStringList textos;
        for (nLabel* l : d->findChildren<nLabel*>()) textos << l->Caption();
        for (const char* t : {"Copiar horario de otro turno", "Seleccione el turno del cual quiere copiar el horario"})
            if (!textos.contains(QString::fromUtf8(t))) fallas << QString::fromUtf8(t);
        if (d->turno()->Caption() != QStringLiteral("Turno")) fallas << d->turno()->Caption();
        if (const QString f = faltaBandaDeTitulo(d, QStringLiteral("Copiar horario de otro turno")); !f.isEmpty()) fallas << f;
        kvtest::foto(QStringLiteral("turno-copiar"), d);
        // the shift shown is not offered
        kvtest::CierraModales guarda;
        // Shift 1 is the one on screen. Typing its number and leaving by Enter must not make it
        // the chosen shift, as a copy onto itself would mean nothing.
        kvtest::teclea(d->turno(), QStringLiteral("1"), Qt::Key_Return);
        if (d->turno()->Text().toInt() == 1) fallas << QStringLiteral("the current shift was taken");
        kvtest::teclea(d->turno(), QStringLiteral("2"), Qt::Key_Return);
        if (d->turno()->Text().toInt() != 2) fallas << QStringLiteral("shift 2 not taken: %1").arg(d->turno()->Text().toString());
        QTest::keyClick(kvtest::foco(), Qt::Key_A, Qt::AltModifier);
        // If the access key did not close the dialog, it is closed here, so that the outer key
        // press returns and the failure is reported instead of the test hanging.
        if (QApplication::activeModalWidget() == d) {
            fallas << QStringLiteral("still open");
            d->Command_Click(1);
        }
    });
    w->copiar()->setFocus(Qt::TabFocusReason);
    // Returns once the dialog has closed, so fallas is complete and the copy already written when
    // the checks below run.
    QTest::keyClick(w->copiar(), Qt::Key_Space);
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(QStringLiteral(", ")).toStdString() << shown();
    EXPECT_EQ(col(1, QStringLiteral("Lunes")), QStringLiteral("2200|0600||"));
    EXPECT_EQ(col(1, QStringLiteral("Domingo")), QStringLiteral("2200|0600||"));
    EXPECT_EQ(col(1, QStringLiteral("Nombre")), QStringLiteral("Uno"));
    EXPECT_EQ(col(1, QStringLiteral("Tolerancia")), QStringLiteral("10"));
    EXPECT_EQ(col(1, QStringLiteral("HorasPago")), QStringLiteral("9,9,9,9,9,9,9"));
    // Both schedules give 8 hours: 0800 to 1700 less the meal, and 2200 to 0600 across midnight.
    EXPECT_EQ(col(1, QStringLiteral("HorasxDia")), QStringLiteral("8,8,8,8,8,8,8"));
    EXPECT_EQ(w->grid()->TextMatrix(1, 2).toString(), QStringLiteral("2200"));
}

// The options of an existing shift worked by keys, each box ticked by Space and each field typed
// and left by Tab, then saved by the bar's button: every option the clerk changed is stored, the
// early-exit lateness among them.
TEST_P(ShiftWindow, OptionsTickedAndTypedByKeysAreStored)
{
    turno(1, QStringLiteral("Uno"), QStringList(7, QStringLiteral("0800|1700|1300|1400")));
    // The early-arrival limit is shared configuration, so its value is kept and put back after the
    // save. With 30 minutes, Sunday's entry at 0800 gives 07:30 as the proposed hour, stored as
    // 0730.
    const int anticipo = ConfigEmpresa().ETANTICIP;
    ConfigEmpresa().ETANTICIP = 30;
    abrir();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // Returns the box's value after the key, so the same helper serves for ticking, where true is
    // expected, and for clearing, where false is.
    const auto espacio = [this](int n) {
        nCheck* c = w->check(n);
        c->setFocus(Qt::TabFocusReason);
        QTest::keyClick(c, Qt::Key_Space);
        return c->Value();
    };
    // "General": open shift, the Sunday entry for Monday from an hour
    EXPECT_TRUE(espacio(VA_CATTUR::chkTurnoAbierto));
    EXPECT_TRUE(w->check(VA_CATTUR::chkTodasLasChecadas)->Value()) << "the first of the pair is ticked with it";
    ASSERT_TRUE(w->check(VA_CATTUR::chkDomingoALunes)->isEnabled()) << "Sunday has an entry";
    EXPECT_TRUE(espacio(VA_CATTUR::chkDomingoALunes));
    EXPECT_TRUE(espacio(VA_CATTUR::chkDomingoDesdeHora));
    EXPECT_EQ(w->domingo()->FormatText(), QStringLiteral("07:30")) << "Sunday's entry less the early-arrival limit";
    // "Retardos/Tolerancias"
    EXPECT_TRUE(espacio(VA_CATTUR::chkConTolerancia));
    ASSERT_TRUE(kvtest::teclea(w->campo(VA_CATTUR::txtTolerancia), QStringLiteral("10")));
    EXPECT_TRUE(espacio(VA_CATTUR::chkSegundaTolerancia));
    ASSERT_TRUE(kvtest::teclea(w->campo(VA_CATTUR::txtSegundaTolerancia), QStringLiteral("15")));
    EXPECT_TRUE(espacio(VA_CATTUR::chkRetardoAntesSalida));
    // This field is disabled when the window opens on an empty catalogue; ticking the box before
    // it is what makes it accept typing.
    ASSERT_TRUE(w->campo(VA_CATTUR::txtRetardoTolerancia2)->isEnabled());
    ASSERT_TRUE(kvtest::teclea(w->campo(VA_CATTUR::txtRetardoTolerancia2), QStringLiteral("5")));
    // "Otros"
    EXPECT_TRUE(espacio(VA_CATTUR::chkIgnoraComida));
    EXPECT_TRUE(espacio(VA_CATTUR::chkSinRecuperacion));
    QTest::mouseClick(w->barra(), Qt::LeftButton, {}, w->barra()->buttonRect(10).center());
    QApplication::processEvents();
    ConfigEmpresa().ETANTICIP = anticipo;
    // What was typed and what is stored do not match one to one: the second tolerance of 15
    // becomes the first of five parts in one column, and 07:30 loses its colon. The day string is
    // included to show that saving options leaves the times alone.
    const struct {
        const char* columna;
        const char* valor;
    } guardado[] = {{"ChkComida", "S"},          {"EntradaDomLunes", "1"},       {"RangoDomLunes", "0730"},
                    {"Tolerancia", "10"},        {"ToleranciaSegunda", "15|0|1|0|1"}, {"RetardoAnticipado2", "1"},
                    {"RetardoTolerancia2", "5"}, {"Lunes", "0800|1700|1300|1400"}};
    for (const auto& g : guardado) EXPECT_EQ(col(1, QString::fromLatin1(g.columna)), QString::fromLatin1(g.valor)) << g.columna << shown();

    // the early-exit lateness alone, as the only change of a save
    w->barra()->Reload();
    EXPECT_TRUE(w->check(VA_CATTUR::chkRetardoAntesSalida)->Value());
    EXPECT_FALSE(espacio(VA_CATTUR::chkRetardoAntesSalida));
    QTest::mouseClick(w->barra(), Qt::LeftButton, {}, w->barra()->buttonRect(10).center());
    QApplication::processEvents();
    EXPECT_EQ(col(1, QStringLiteral("RetardoAnticipado2")), QStringLiteral("0"));
    // The 5 minutes typed earlier go to 0 together with the box, although the field itself was not
    // touched.
    EXPECT_EQ(col(1, QStringLiteral("RetardoTolerancia2")), QStringLiteral("0"));
}

// F3 and Delete pressed on the weekday grid's rows reached by the arrow keys, then the bar's save:
// Tuesday takes Monday's times, Wednesday is emptied and keeps its hours to pay, nothing asked.
TEST_P(ShiftWindow, F3AndDeleteByKeysAreSaved)
{
    QStringList dias(7, QStringLiteral("0800|1700|1300|1400"));
    // Monday differs from the other days, so that a copy of it into Tuesday can be recognised. It
    // still comes to 8 hours, which keeps the total easy to follow.
    dias[0] = QStringLiteral("0700|1500||");
    turno(1, QStringLiteral("Uno"), dias);
    abrir();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ASSERT_TRUE(kvtest::vaARenglon(w->grid(), 1));
    QTest::keyClick(kvtest::foco(), Qt::Key_F3);
    EXPECT_FALSE(w->barra()->Modificado()) << "F3 on Monday does nothing";
    ASSERT_TRUE(kvtest::vaARenglon(w->grid(), 2));
    QTest::keyClick(kvtest::foco(), Qt::Key_F3);
    EXPECT_EQ(w->grid()->TextMatrix(2, 2).toString(), QStringLiteral("0700"));
    ASSERT_TRUE(kvtest::vaARenglon(w->grid(), 3));
    QTest::keyClick(kvtest::foco(), Qt::Key_Delete);
    // Delete empties the day but must not remove the row, since the grid always needs its seven
    // weekdays.
    EXPECT_EQ(w->grid()->Rows(), 7);
    EXPECT_EQ(w->grid()->TextMatrix(3, 2).toString(), QString());
    EXPECT_TRUE(w->barra()->Modificado());
    // Wednesday no longer counts: six days of 8 hours make 48.00.
    EXPECT_EQ(w->total()->Caption(), QStringLiteral("48.00"));
    QTest::mouseClick(w->barra(), Qt::LeftButton, {}, w->barra()->buttonRect(10).center());
    QApplication::processEvents();
    EXPECT_TRUE(boxes().prompts().isEmpty()) << shown();
    EXPECT_EQ(col(1, QStringLiteral("Martes")), QStringLiteral("0700|1500||"));
    EXPECT_EQ(col(1, QStringLiteral("Miercoles")), QStringLiteral("|||"));
    EXPECT_EQ(col(1, QStringLiteral("Jueves")), QStringLiteral("0800|1700|1300|1400"));
    EXPECT_EQ(col(1, QStringLiteral("HorasxDia")), QStringLiteral("8,8,0,8,8,8,8"));
    // section() counts from 0, so part 2 is Wednesday. Its hours to pay stay at 8 even though its
    // day hours went to 0.
    EXPECT_EQ(col(1, QStringLiteral("HorasPago")).section(QLatin1Char(','), 2, 2), QStringLiteral("8"));
}

// Hours keep their decimals through a row edit and a save: the day's hours (8.33), the hours to
// pay (7.25, and four decimals as 7.3333) and the overtime cap (12.75) are not cut.
TEST_P(ShiftWindow, HoursKeepTheirDecimalsThroughARowEdit)
{
    Turnos::Turno t;
    t.clave = 1;
    t.nombre = QStringLiteral("Uno");
    // 0800 to 1620 is 8 hours and 20 minutes, 8.333..., which is kept as 8.33. A whole number of
    // hours would not reveal a cut.
    t.dias = QStringList(7, QStringLiteral("0800|1620||"));
    t.horasPago = QStringLiteral("7.25,8,8,8,8,0,0");
    ASSERT_TRUE(Turnos::grabar(t, 1));
    abrir();
    ASSERT_TRUE(w->editarRenglon(1));
    const struct {
        int editor;
        double valor;
        const char* texto;
    } casos[] = {{6, 8.33, "8.33"}, {7, 7.25, "7.25"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.editor);
        EXPECT_DOUBLE_EQ(w->editor(c.editor)->Text().toDouble(), c.valor);
        // Only the start of the text is compared, so that zeros or other characters the format
        // adds after the figure do not matter.
        EXPECT_TRUE(w->editor(c.editor)->FormatText().startsWith(QString::fromLatin1(c.texto))) << w->editor(c.editor)->FormatText().toStdString();
    }
    w->terminarRenglon();
    // four decimals of hours to pay, as its editor takes them, shown, edited and saved whole
    ASSERT_TRUE(w->editarRenglon(2));
    w->editor(7)->setText(QStringLiteral("7.3333"));
    w->terminarRenglon();
    EXPECT_EQ(w->grid()->TextMatrix(2, 7).toString(), QStringLiteral("7.3333"));
    w->campo(VA_CATTUR::txtTopeExtras)->setText(12.75);
    w->campo(VA_CATTUR::txtTopeExtras)->setModificado(true);
    EXPECT_EQ(w->campo(VA_CATTUR::txtTopeExtras)->FormatText(), QStringLiteral("12.75"));
    ASSERT_TRUE(grabar()) << shown();
    EXPECT_DOUBLE_EQ(col(1, QStringLiteral("TopeExtras")).toDouble(), 12.75);
    // Parts 0 to 1 are Monday and Tuesday. Monday's 7.25 was opened and closed without a change
    // and has to survive that as well.
    EXPECT_EQ(col(1, QStringLiteral("HorasPago")).section(QLatin1Char(','), 0, 1), QStringLiteral("7.25,7.3333"));
    // read again: the grid and the row's editor show the four decimals, and an untouched row saves them
    w->barra()->Reload();
    EXPECT_EQ(w->grid()->FormatText(2, 7), QStringLiteral("7.3333"));
    kvtest::foto(QStringLiteral("turno-horas-a-pagar"), w.get());
    ASSERT_TRUE(w->editarRenglon(2));
    EXPECT_DOUBLE_EQ(w->editor(7)->Text().toDouble(), 7.3333);
    w->terminarRenglon();
    // Changing just the overtime cap gives the second save something to write while the hours stay
    // untouched. If they were written back from a shortened display, 7.3333 would come out as 7.33
    // here.
    w->campo(VA_CATTUR::txtTopeExtras)->setText(12.5);
    w->campo(VA_CATTUR::txtTopeExtras)->setModificado(true);
    ASSERT_TRUE(grabar()) << shown();
    EXPECT_EQ(col(1, QStringLiteral("HorasPago")).section(QLatin1Char(','), 0, 1), QStringLiteral("7.25,7.3333"));
    EXPECT_EQ(col(1, QStringLiteral("HorasxDia")).section(QLatin1Char(','), 0, 0), QStringLiteral("8.33"));
}

TEST_P(ShiftWindow, StoredDayHoursAreCorrectedOnReadingWithOneWarning)
{
    turno(1, QStringLiteral("Uno"), QStringList(7, QStringLiteral("0800|1700|1300|1400")));
    turno(2, QStringLiteral("Dos"), QStringList(7, QStringLiteral("2200|0600||")));
    turno(3, QStringLiteral("Tres"), QStringList(7, QStringLiteral("0800|1400||")));
    // Shifts 1 and 3 get wrong day hours behind the engine's back; shift 2 stays right, so that
    // the counter below can tell a correction from a mere reading.
    cnn().execute(QStringLiteral("UPDATE [CATALOGO TURNOS] SET HorasxDia = '1,1,1,1,1,1,1' WHERE Clave <> 2"));
    abrir();
    EXPECT_EQ(col(1, QStringLiteral("HorasxDia")), QStringLiteral("8,8,8,8,8,8,8"));
    // Two moves forward lead from shift 1 to shift 3. Shift 1 was corrected as the window opened
    // on it, and shift 3 is corrected when it is reached, so the table changes without any save.
    w->barra()->doBoton(7);
    w->barra()->doBoton(7);
    EXPECT_EQ(w->barra()->Registro(), 3);
    EXPECT_EQ(col(3, QStringLiteral("HorasxDia")), QStringLiteral("6,6,6,6,6,6,6"));
    // Two shifts were corrected but the warning came once: it is given for the first one and not
    // repeated as the clerk moves through the catalogue.
    EXPECT_EQ(w->correcciones(), 2);
    EXPECT_EQ(boxes().prompts().count(kAjuste), 1);
}

TEST_P(ShiftWindow, MealTimesF3AndDeleteInTheGrid)
{
    turno(1, QStringLiteral("Uno"), QStringList(7, QStringLiteral("0800|1400||")));
    abrir();
    ASSERT_TRUE(w->editarRenglon(1));
    QVariant v = QStringLiteral("1500");
    bool cancel = false;
    // The check reads the entry and exit from the row's open editors, not from the database, which
    // is why the row must be in edit and why the night shift below is set up with setText() alone.
    // A value of 1500 lies after the exit at 1400 and is refused through cancel.
    w->nText2_Validar(4, v, cancel);
    EXPECT_TRUE(cancel); // after the exit
    w->editor(2)->setText(QStringLiteral("2200"));
    w->editor(3)->setText(QStringLiteral("0600"));
    v = QStringLiteral("0200");
    cancel = false;
    w->nText2_Validar(4, v, cancel);
    EXPECT_FALSE(cancel); // a night shift: the meal lies on the next day
    // a meal return without a meal exit is emptied
    w->editor(4)->setText(QString());
    v = QStringLiteral("0300");
    w->nText2_Validar(5, v, cancel);
    // The value is passed by reference, and the check blanks it in place instead of refusing it.
    EXPECT_EQ(v.toString(), QString());
    // Abandons the row, so the 2200 and 0600 typed into the editors never reach the grid.
    w->cancelarRenglon();
    EXPECT_EQ(w->grid()->TextMatrix(1, 2).toString(), QStringLiteral("0800"));

    w->grid()->setRow(1);
    w->grdDetalle_KeyDown(114); // row 1: nothing
    EXPECT_FALSE(w->barra()->Modificado());
    fila(1, {"0700", "1500", "", ""});
    // The row edit just made has marked the record as changed. The mark is cleared so that the
    // check after F3 proves that F3 sets it.
    w->barra()->setModificado(false);
    w->grid()->setRow(2);
    w->grdDetalle_KeyDown(114);
    EXPECT_EQ(w->grid()->TextMatrix(2, 2).toString(), QStringLiteral("0700"));
    EXPECT_TRUE(w->barra()->Modificado());

    bool c = false;
    w->grdDetalle_Delete(3, c);
    // The handler empties the cells itself and sets the cancel flag, which keeps the grid from
    // removing the row.
    EXPECT_TRUE(c); // the row stays
    EXPECT_EQ(w->grid()->TextMatrix(3, 2).toString(), QString());
    EXPECT_EQ(w->grid()->Rows(), 7);
    EXPECT_TRUE(w->grid()->CellModificado(3, 1));
}

TEST_P(ShiftWindow, DeleteRefusedWhileUsedAndScheduleCopy)
{
    turno(1, QStringLiteral("Uno"), QStringList(7, QStringLiteral("0800|1700|1300|1400")));
    turno(2, QStringLiteral("Dos"), QStringList(7, QStringLiteral("2200|0600||")));
    addEmployee(5);
    // This assignment is what blocks the delete below: shift 1 is now in use by an employee.
    cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NTURNO = 1 WHERE NTRAB = 5"));
    abrir();
    boxes().queue(kv::vbOK);
    w->barra()->doBoton(3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO TURNOS]")), 2);
    EXPECT_TRUE(boxes().prompts().last().startsWith(QStringLiteral("No se puede borrar el turno 1"))) << shown();

    // copy shift 2's schedule over shift 1: name and pay hours stay, day hours follow
    cnn().execute(QStringLiteral("UPDATE [CATALOGO TURNOS] SET HorasPago = '9,9,9,9,9,9,9' WHERE Clave = 1"));
    w->barra()->InitData(1);
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<UT_COPIARTURNO*>(QApplication::activeModalWidget());
        // Inside a lambda this returns from the lambda alone; its use is to keep the lines below
        // from going through a null pointer.
        ASSERT_NE(d, nullptr);
        // Accepting without a choice raises a message and leaves the dialog open, so the same
        // dialog can be used again for the real choice two lines down.
        d->Command_Click(0); // nothing chosen
        d->turno()->setText(2);
        d->Command_Click(0);
    });
    w->nCopiar_Click();
    EXPECT_TRUE(boxes().prompts().contains(QStringLiteral("No ha seleccionado el turno."))) << shown();
    EXPECT_EQ(col(1, QStringLiteral("Lunes")), QStringLiteral("2200|0600||"));
    EXPECT_EQ(col(1, QStringLiteral("Nombre")), QStringLiteral("Uno"));
    EXPECT_EQ(col(1, QStringLiteral("HorasPago")), QStringLiteral("9,9,9,9,9,9,9"));
    EXPECT_EQ(col(1, QStringLiteral("HorasxDia")), QStringLiteral("8,8,8,8,8,8,8"));
    EXPECT_EQ(w->grid()->TextMatrix(1, 2).toString(), QStringLiteral("2200"));
}


// A row edit walked through the keys keeps what it was not told to change: a stored entry in
// any form the engine reads shows in its editor, and changing only the hours to pay leaves the
// day's times, its question and its evaluation as they were.
TEST_P(ShiftWindow, ARowEditByKeysKeepsTheStoredTimesItDidNotChange)
{
    // Each case writes the times in another accepted form: 800, 0800 and 8:00 all mean 08:00, and
    // 930 means 09:30. In the last one 1775 and 875 have 75 minutes and are no clock times, yet
    // they must come back unchanged too.
    const struct {
        const char* guardado;
        const char* muestra;
        const char* domingo; // the Sunday entry taken for Monday from this hour
    } casos[] = {{"800|1700|0|0", "08:00", "730"},
                 {"0800|1700||", "08:00", "0730"},
                 {"8:00|17:00||", "08:00", "7:30"},
                 {"930|1800|1400|1500", "09:30", "2400"},
                 {"800|1775||", "08:00", "875"}}; // no hour of a day: not shown, not written back empty
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardado);
        // Every round stores its shift under key 1, which the table would refuse if the row of the
        // round before were still there.
        cnn().execute(QStringLiteral("DELETE FROM [CATALOGO TURNOS]"));
        turno(1, QStringLiteral("Uno"), QStringList(7, QString::fromLatin1(c.guardado)));
        cnn().execute(QStringLiteral("UPDATE [CATALOGO TURNOS] SET EntradaDomLunes = 1, RangoDomLunes = ?"), {QString::fromLatin1(c.domingo)});
        cHorario antes;
        // Seconds since midnight, so 08:00 is 28800. The check on the editor further down
        // multiplies by 1000 because QTime counts in milliseconds.
        const int entrada = antes.turno(1).semana[0].programado[0];
        const int desde = antes.turno(1).rangoDomLunesSeg;
        // The lateness for the same sample day is worked out before and after the edit. It catches
        // a stored form that looks harmless but would be evaluated differently.
        const int tarde = antes.minutosTarde(1, 1, 1015, 1900, 0, 0);
        const QString lunes = col(1, QStringLiteral("Lunes"));
        abrir();
        EXPECT_TRUE(w->check(VA_CATTUR::chkDomingoDesdeHora)->Value());
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->grid()->setRow(1);
        w->grid()->surface()->setFocus();
        QTest::keyClick(w->grid()->surface(), Qt::Key_Return);
        ASSERT_TRUE(w->grid()->isRowEdit());
        EXPECT_EQ(w->editor(2)->FormatText(), QString::fromLatin1(c.muestra));
        EXPECT_EQ(QTime::fromString(QString::fromLatin1(c.muestra), QStringLiteral("HH:mm")).msecsSinceStartOfDay(), entrada * 1000)
            << "the editor shows what the evaluation reads";
        // True in the first round alone, as c refers to an element of the array and is compared
        // with its first address; one picture is enough.
        if (&c == casos) kvtest::foto(QStringLiteral("turno-renglon-guardado"), w.get());
        // The widget with the focus may be the editor itself or one inside it, so both count as
        // being in that editor.
        const auto enEditor = [this](int i) {
            QWidget* f = QApplication::focusWidget();
            return f && (f == w->editor(i) || w->editor(i)->isAncestorOf(f));
        };
        // Passes through the boxes without typing. Leaving a box must not reformat or empty what
        // it holds, which is what the final comparison of the day string relies on.
        for (int i = 0; i < 10 && !enEditor(7); ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(enEditor(7));
        // Selects the old figure, so that the typed one replaces it instead of being added to it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7.5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_FALSE(w->grid()->isRowEdit());
        boxes().clear();
        // No question is expected, but a reply is ready all the same: if it were asked, the save
        // would still go through and the next check would name the real failure.
        boxes().queue(kv::vbYes);
        ASSERT_TRUE(grabar()) << shown();
        EXPECT_FALSE(boxes().prompts().contains(kPregunta)) << "the entry was not changed";
        EXPECT_EQ(col(1, QStringLiteral("HorasPago")).section(QLatin1Char(','), 0, 0), QStringLiteral("7.5"));
        // A new evaluator is created after the save rather than reusing the first one, so the
        // comparison does not depend on anything the first may have kept.
        cHorario despues;
        EXPECT_EQ(despues.turno(1).semana[0].programado[0], entrada) << col(1, QStringLiteral("Lunes")).toStdString();
        EXPECT_EQ(despues.minutosTarde(1, 1, 1015, 1900, 0, 0), tarde);
        EXPECT_TRUE(despues.turno(1).rangoDomLunes);
        EXPECT_EQ(despues.turno(1).rangoDomLunesSeg, desde) << col(1, QStringLiteral("RangoDomLunes")).toStdString();
        // Compared as text and not by meaning: 800|1700|0|0 must not turn into 0800|1700||, even
        // though both give the same times.
        EXPECT_EQ(col(1, QStringLiteral("Lunes")), lunes);
        w.reset();
    }
}

// Typed by keys, the pay-hours box of the day still being typed when the clerk clicks the bar's
// "Grabar": the day is kept as typed and stored, not given back.
TEST_P(ShiftWindow, ADayStillBeingTypedIsKeptByTheBarsSave)
{
    turno(1, QStringLiteral("Uno"), QStringList(7, QStringLiteral("0800|1700|1300|1400")));
    abrir();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->grid()->setRow(2);
    w->grid()->surface()->setFocus();
    QTest::keyClick(w->grid()->surface(), Qt::Key_Return);
    ASSERT_TRUE(w->grid()->isRowEdit());
    const auto enEditor = [this](int i) {
        QWidget* f = QApplication::focusWidget();
        return f && (f == w->editor(i) || w->editor(i)->isAncestorOf(f));
    };
    // The row opens on its entry, so Tab moves on to the exit. The entry is passed without a
    // change, which is why no question may come up later.
    for (int i = 0; i < 10 && !enEditor(3); ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(enEditor(3));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1800"));
    for (int i = 0; i < 10 && !enEditor(7); ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(enEditor(7));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7.5"));
    // Forgets earlier messages, so that the final check for an empty list speaks of this save
    // alone.
    boxes().clear();
    // The click comes with 7.5 still in an open editor, with no Tab or Enter before it, so the
    // save itself has to close the row and take the value.
    QTest::mouseClick(w->barra(), Qt::LeftButton, {}, w->barra()->buttonRect(10).center());
    QApplication::processEvents();
    EXPECT_FALSE(w->grid()->isRowEdit());
    EXPECT_EQ(col(1, QStringLiteral("Martes")), QStringLiteral("0800|1800|1300|1400"));
    EXPECT_EQ(col(1, QStringLiteral("HorasPago")).section(QLatin1Char(','), 1, 1), QStringLiteral("7.5"));
    // Wednesday keeps its 1700 exit: closing the row through the save must not spread the change
    // to the days below either.
    EXPECT_EQ(col(1, QStringLiteral("Miercoles")), QStringLiteral("0800|1700|1300|1400"));
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('\n')).toStdString();
}

// Tests written with TEST_P do not run until their suite is instantiated with parameters, so this
// line is needed for the ones above to be executed.
KV_DB_TEST_SUITE(ShiftWindow);
