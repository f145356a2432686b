// The console's automatic collection settings and status, the collection window and the
// set-time dialog, driven as the user does.
#include "DevicesFixture.h"
#include "common/Teclea.h"
#include "core/Insta.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "devices/UT_PONERHORA.h"
#include "devices/VAR_RECOLECTA.h"
#include "devices/Relojes.h"
#include "devices/VAR_RELOJES.h"
#include "devices/cConsolaRelojes.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

using namespace kvtest;
using namespace kv::devices;

namespace {

// Drives the console window, the collection window and the set-time dialog with synthetic mouse
// and key events, then checks the widgets, the stored settings, the simulated clocks and the
// database. Tests that depend on stored settings or clock records write them first and build the
// window afterwards, since a window fills its fields while it is constructed. The collection
// window blocks its caller when the console opens it, so those tests queue a timer callback
// beforehand that works the open window and closes it. Where the passing of time is not the point,
// timer handlers are called directly.
class VentanasAutomatico : public DevicesTest {
protected:
    // The press lands 5 pixels inside the tick box itself. Without a position QTest clicks the
    // centre of the widget, which may fall on the caption.
    static void clic(nCheck* c) { QTest::mouseClick(c, Qt::LeftButton, {}, c->boxPos() + QPoint(5, 5)); }
    static void clic(nLabel* l) { QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(5, 5)); }
    static void clic(nButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(10, 10)); }
    static QString ajusteActual(const QString& clave) { return RutinasAsistencia::RegisterGet(clave); }
    // Which option is ticked (0, 1, or -1 when not exactly one).
    static int opcion(VAR_RELOJES& w)
    {
        const bool a = w.nCheck4[0]->Value(), b = w.nCheck4[1]->Value();
        // Equal values mean that none or both are ticked, and both count as a failure: true/false
        // gives 0, false/true gives 1, the rest -1.
        return a == b ? -1 : (a ? 0 : 1);
    }
    // The frame pointer is tested before use because a tab may have no frame bound. isVisible()
    // also needs the parents to be shown, so a page inside the closed Frame1 counts as not
    // visible.
    static bool paginaVisible(VAR_RELOJES& w, int tab) { return w.nTabStrip2->boundFrame(tab) && w.nTabStrip2->boundFrame(tab)->isVisible(); }
};

// A left press at local point p of w, a move by delta and a release, as a user drags.
void arrastrar(QWidget* w, QPoint p, QPoint delta)
{
    // The screen point is taken once, before the press. If the handler moves the window during the
    // drag, mapping p again would add that displacement a second time.
    const QPoint g = w->mapToGlobal(p);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), QPointF(g), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    // Qt's convention for a move is no triggering button but the left one in the held state. A
    // handler that looks at buttons() would ignore the drag without it.
    QMouseEvent move(QEvent::MouseMove, QPointF(p + delta), QPointF(g + delta), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p + delta), QPointF(g + delta), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

} // namespace

TEST_P(VentanasAutomatico, OptionPairAndTabFollowEachOtherAndTheLinkOpensTheFrameOnTheStoredChoice)
{
    // Stored option 1 is the interval choice; the values for both options are stored so that each
    // page has something to show.
    ajuste(QStringLiteral("TIPOLECTURA"), QStringLiteral("1"));
    ajuste(QStringLiteral("INTERVALOS"), QStringLiteral("90"));
    ajuste(QStringLiteral("BATCH_MIN"), QStringLiteral("07:00,13:30"));
    VAR_RELOJES w;
    w.show();
    // The fields are already filled while the frame that holds them is still closed.
    EXPECT_FALSE(w.Frame1->isVisible());
    EXPECT_EQ(w.ntext1->Text().toString(), QStringLiteral("07:00,13:30"));
    EXPECT_EQ(w.nText2->Text().toInt(), 90);

    clic(w.nLabel4);
    ASSERT_TRUE(w.Frame1->isVisible());
    EXPECT_EQ(opcion(w), 1);
    // Tabs count from 1 and options from 0, so option 1 belongs to tab 2.
    EXPECT_EQ(w.nTabStrip2->TabSelected(), 2);
    EXPECT_TRUE(paginaVisible(w, 2));
    EXPECT_TRUE(w.nText2->isVisible());

    // Each click leaves exactly the clicked option ticked, also a click on the ticked one, and
    // the strip shows its page.
    for (int i : {0, 0, 1, 1, 0}) {
        clic(w.nCheck4[i]);
        EXPECT_EQ(opcion(w), i);
        EXPECT_EQ(w.nTabStrip2->TabSelected(), i + 1);
        EXPECT_TRUE(paginaVisible(w, i + 1));
        // 2 - i is the tab of the other option: for i = 0 it is 2, for i = 1 it is 1.
        EXPECT_FALSE(paginaVisible(w, 2 - i));
    }
    // This box sits on the first page, which is in front because the loop ended on option 0. That
    // also leaves the window on a choice different from the stored one, which the reopening below
    // depends on.
    EXPECT_TRUE(w.ntext1->isVisible());

    // Closed without "Aceptar", the frame reopens on the stored choice.
    clic(w.nLabel4);
    EXPECT_FALSE(w.Frame1->isVisible());
    clic(w.nLabel4);
    EXPECT_TRUE(w.Frame1->isVisible());
    // The last click chose option 0, so a 1 here can only come from the stored setting.
    EXPECT_EQ(opcion(w), 1);
    EXPECT_EQ(w.nTabStrip2->TabSelected(), 2);
}

TEST_P(VentanasAutomatico, AcceptWithIntervalZeroWarnsAndStoresNothing)
{
    ajuste(QStringLiteral("TIPOLECTURA"), QStringLiteral("0"));
    ajuste(QStringLiteral("BATCH_MIN"), QStringLiteral("07:00"));
    ajuste(QStringLiteral("INTERVALOS"), QStringLiteral("0"));
    ajuste(QStringLiteral("RESPYSINC"), QStringLiteral("0"));
    ajuste(QStringLiteral("RECOLECTHOY"), QStringLiteral("0"));
    const QStringList claves{QStringLiteral("TIPOLECTURA"), QStringLiteral("BATCH_MIN"), QStringLiteral("INTERVALOS"),
                             QStringLiteral("RESPYSINC"), QStringLiteral("RECOLECTHOY")};
    QStringList antes;
    // A snapshot of all five settings, taken before the window exists, lets one comparison show
    // that the refused accept wrote none of them, not even those edited validly.
    for (const QString& c : claves) antes << ajusteActual(c);

    VAR_RELOJES w;
    w.show();
    clic(w.nLabel4);
    clic(w.nCheck4[1]);
    // The two leading spaces are deliberate: the value stored later is expected without them.
    w.ntext1->setText(QStringLiteral("  09:00,18:00"));
    clic(w.nCheckRespaldarySincronizar);
    clic(w.nCheckSoloActual);
    // Option 1 is now ticked and its interval is still 0, which is the combination that gets
    // refused.
    clic(w.nButton1);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Debe seleccionar el rango de tiempo en minutos para la recolección.")});
    QStringList despues;
    for (const QString& c : claves) despues << ajusteActual(c);
    EXPECT_EQ(despues, antes);
    EXPECT_TRUE(w.Frame1->isVisible());
    // The console object keeps its own copy of the settings, and a refused accept must leave that
    // untouched as well.
    EXPECT_EQ(w.consola().automatico.m_iTipoLectura, 0);
    EXPECT_FALSE(w.consola().automatico.m_bRespaldarySincronizar);

    // With an interval everything is stored and the frame closes.
    boxes().clear();
    w.nText2->setText(120);
    // The mark is set here so that the check for its removal after accepting has something to
    // detect.
    w.nText2->setModificado(true);
    // Only the interval changed since the refusal. The option, the hours and the two ticks are
    // still those of the first attempt, so this also shows that the warning did not discard them.
    clic(w.nButton1);
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(w.Frame1->isVisible());
    EXPECT_FALSE(w.nText2->isModificado());
    EXPECT_EQ(ajusteActual(QStringLiteral("TIPOLECTURA")), QStringLiteral("1"));
    EXPECT_EQ(ajusteActual(QStringLiteral("INTERVALOS")), QStringLiteral("120"));
    EXPECT_EQ(ajusteActual(QStringLiteral("BATCH_MIN")), QStringLiteral("09:00,18:00"));
    EXPECT_EQ(ajusteActual(QStringLiteral("RESPYSINC")), QStringLiteral("1"));
    EXPECT_EQ(ajusteActual(QStringLiteral("RECOLECTHOY")), QStringLiteral("1"));
    EXPECT_EQ(w.consola().automatico.m_iTipoLectura, 1);
    // The stored text is split into a list of times: "09:00,18:00" puts 18:00 at index 1.
    EXPECT_EQ(w.consola().automatico.m_dtHoras[1], QTime(18, 0));

    // A console opened later shows what was stored.
    VAR_RELOJES otra;
    // This second window is not shown, which is enough because only values are read, not
    // visibility.
    EXPECT_EQ(opcion(otra), 1);
    EXPECT_EQ(otra.nTabStrip2->TabSelected(), 2);
    EXPECT_EQ(otra.nText2->Text().toInt(), 120);
    EXPECT_TRUE(otra.nCheckRespaldarySincronizar->Value());
    EXPECT_TRUE(otra.nCheckSoloActual->Value());
}

TEST_P(VentanasAutomatico, StatusPictureFollowsStartAndStop)
{
    // The pictures are compared as QImage because QPixmap offers no equality operator.
    const QImage encendido = VAR_RELOJES::ImageList1(1).toImage();
    const QImage apagado = VAR_RELOJES::ImageList1(2).toImage();
    ASSERT_FALSE(encendido.isNull());
    EXPECT_NE(encendido, apagado);

    VAR_RELOJES w;
    EXPECT_EQ(w.panel4Texto(), QStringLiteral("Modo automático: Desactivado"));
    EXPECT_EQ(w.panel4Imagen(), 2);
    EXPECT_EQ(w.panel4Picture().toImage(), apagado);

    // click() does nothing on a disabled button, so the later click on the stop button works only
    // because starting enabled it.
    w.btnAccion[0]->click();
    EXPECT_TRUE(w.panel4Texto().isEmpty()); // refilled by the next tick
    EXPECT_FALSE(w.btnAccion[0]->isEnabled());
    EXPECT_TRUE(w.btnAccion[1]->isEnabled());
    // The texts are compared exactly: the active one has two spaces before the last word, the
    // inactive one has a single space.
    EXPECT_EQ(w.Label5->text(), QStringLiteral("Modo automático  Activado"));
    EXPECT_EQ(ajusteActual(QStringLiteral("BATCH_AUT")), QStringLiteral("1"));
    // The tick is called by hand, so the panel is refilled at once and the test does not wait for
    // the real timer.
    w.TiempoAut_Timer();
    EXPECT_EQ(w.panel4Texto(), QStringLiteral("Modo automático: Activado"));
    EXPECT_EQ(w.panel4Imagen(), 1);
    EXPECT_EQ(w.panel4Picture().toImage(), encendido);

    w.btnAccion[1]->click();
    w.TiempoAut_Timer();
    EXPECT_EQ(w.panel4Texto(), QStringLiteral("Modo automático: Desactivado"));
    EXPECT_EQ(w.panel4Picture().toImage(), apagado);
    EXPECT_EQ(w.Label5->text(), QStringLiteral("Modo automático Desactivado"));
    EXPECT_EQ(ajusteActual(QStringLiteral("BATCH_AUT")), QStringLiteral("0"));
}

// The console's time of day goes on while its collection window is open.
TEST_P(VentanasAutomatico, TheTimeOfDayKeepsTimeWhileTheCollectionWindowIsOpen)
{
    reloj(1, 5, QStringLiteral("ZK"), datosRed(QStringLiteral("10.6.0.1"), false));
    VAR_RELOJES w;
    w.show();
    bool abierta = false, avanzo = false;
    // Queued before the click handler runs, because that handler does not return until the window
    // is closed. The callback fires inside the window's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialogo = qobject_cast<VAR_RECOLECTA*>(QApplication::activeModalWidget());
        abierta = dialogo != nullptr;
        // Read while the window is open, so any difference seen below arose during that time and
        // not before it.
        const QString antes = w.nLabel3->Caption();
        for (int i = 0; i < 30 && !avanzo; ++i) {
            // qWait keeps events running, which the console's timer needs. Thirty waits of 100 ms
            // allow about 3 seconds for the caption to change.
            QTest::qWait(100);
            avanzo = w.nLabel3->Caption() != antes;
        }
        // Closing the window is what lets nComando_Click(9) return. The test would hang here
        // without it.
        if (dialogo) dialogo->reject();
    });
    w.nComando_Click(9);
    EXPECT_TRUE(abierta);
    EXPECT_TRUE(avanzo) << w.nLabel3->Caption().toStdString();
}

TEST_P(VentanasAutomatico, CollectionWindowDateBoxAndOutcome)
{
    turno(1, QStringLiteral("800|1700|0|0"));
    empleado(101, 1);
    empleado(102, 1);
    ajuste(QStringLiteral("FILE_OUT"), archivo(QStringLiteral("checadas.txt")));
    const QDate dia(2024, 3, 5);
    auto c = SimClockNet::add(QStringLiteral("10.6.0.1"));
    // The two punches lie on either side of the date used below: employee 101 on 4 March, employee
    // 102 on 5 March.
    c->addPunch(101, QDateTime(dia.addDays(-1), QTime(8, 0)));
    c->addPunch(102, QDateTime(dia, QTime(8, 0)));
    auto caido = SimClockNet::add(QStringLiteral("10.6.0.2"));
    // The second clock exists in the simulated network but turns the connection down, which gives
    // the run one success and one failure.
    caido->refuseConnect = true;
    reloj(1, 5, QStringLiteral("ZK"), datosRed(QStringLiteral("10.6.0.1"), false));
    reloj(2, 5, QStringLiteral("ZK CAIDO"), datosRed(QStringLiteral("10.6.0.2"), false));
    cConsolaRelojes consola;
    consola.CargarRelojes();
    auto colocadas = [&](long emp) {
        return contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = %1").arg(emp));
    };

    // Attended: the date box is the library's date field; nothing runs before the start button;
    // an unreachable clock ends with the error message and the window stays open.
    {
        VAR_RECOLECTA w(consola, 0, false);
        // The console holds a plain pointer to this local window and outlives it, so the pointer
        // is set back to null before the block ends.
        consola.m_Forma = &w;
        w.show();
        EXPECT_EQ(w.ntext1->Edit(), int(nText::fecha));
        EXPECT_EQ(w.ntext1->Caption(), QStringLiteral("Procesar checadas desde el"));
        EXPECT_FALSE(w.Timer1->isActive());
        w.ntext1->setText(dia);
        w.nButton2_Click();
        EXPECT_TRUE(w.Timer1->isActive());
        // Called directly after the start button, with no event loop in between, so the timer
        // cannot fire on its own and run the collection twice.
        w.Timer1_Timer();
        consola.m_Forma = nullptr;
        // The result is true even though one clock failed; the failure is told by the message
        // alone.
        EXPECT_TRUE(w.resultado());
        EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("El proceso finalizó con errores, por favor verifique.")});
        EXPECT_TRUE(w.isVisible());
        // The clock holds two punches, but only the one of 5 March passes the start date.
        EXPECT_EQ(w.lblRegistros->Caption(), QStringLiteral("1"));
        EXPECT_EQ(colocadas(101), 0); // before the start date
        EXPECT_EQ(colocadas(102), 1);
    }

    // Left empty, the box gives no start date: the earlier punch is placed too.
    boxes().clear();
    {
        VAR_RECOLECTA w(consola, 1, false);
        consola.m_Forma = &w;
        w.show();
        EXPECT_FALSE(w.ntext1->Text().toDate().isValid());
        w.nButton2_Click();
        w.Timer1_Timer();
        consola.m_Forma = nullptr;
        // With 1 as the second argument the run ends well although clock 2 still refuses
        // connections, so only clock 1 is read this time.
        EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("El proceso finalizó satisfactoriamente.")});
        EXPECT_EQ(colocadas(101), 1);
    }
}

// "Recolectar registros nuevos" pressed on the console and "Iniciar" pressed from the keyboard
// in the collection window: after the punches are placed, the fingerprints of employees marked
// for removal are taken off the clocks, with its two log lines, except in ZELTAMORA's edition.
TEST_P(VentanasAutomatico, CollectionFromTheConsoleRemovesMarkedFingerprintsExceptInEdition751)
{
    turno(1, QStringLiteral("800|1700|0|0"));
    ajuste(QStringLiteral("FILE_OUT"), archivo(QStringLiteral("checadas.txt")));
    // The edition is a global value. The guard restores it on every way out, including a failed
    // ASSERT, so that later tests do not run as edition 751.
    const auto vuelve = qScopeGuard([] { Insta::swEmpresa = 0; });
    const struct {
        int edicion;
        bool borra;
    } casos[] = {{0, true}, {751, false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.edicion);
        // Both cases share one database, so employees and clocks are removed before they are added
        // again with the same keys.
        exec(QStringLiteral("DELETE FROM [CATALOGO EMPLEADOS]"));
        exec(QStringLiteral("DELETE FROM RELOJES"));
        empleado(101, 1);
        // Employee 7 carries the removal mark and is also a user on the clock; employee 101 is the
        // unmarked one that has to survive.
        empleado(7, 1, QStringLiteral("BorraHuellas=1"));
        auto c = SimClockNet::add(QStringLiteral("10.6.7.1"));
        c->users[7].id = 7;
        c->users[101].id = 101;
        c->addPunch(101, QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
        reloj(1, 5, QStringLiteral("ZK"), datosRed(QStringLiteral("10.6.7.1"), false));
        Insta::swEmpresa = caso.edicion;
        // The log is shared by all windows. Lines left from the first case would make the second
        // look as if it had removed fingerprints.
        Relojes::Rich1()->clear();
        boxes().clear();

        VAR_RELOJES w;
        w.show();
        QPushButton* recolectar = nullptr;
        for (auto* b : w.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Recolectar registros nuevos")) recolectar = b;
        ASSERT_NE(recolectar, nullptr);
        bool visto = false;
        QTimer::singleShot(0, [&visto] {
            for (QWidget* t : QApplication::topLevelWidgets())
                if (auto* r = qobject_cast<VAR_RECOLECTA*>(t); r && r->isVisible()) {
                    r->activateWindow();
                    QApplication::setActiveWindow(r);
                    (void)QTest::qWaitForWindowActive(r, 1000);
                    // If no collection window appears this line is not reached and visto stays
                    // false, which the test reports afterwards.
                    visto = enFoco(r->ntext1); // the date box first, then the start button
                    QTest::keyClick(foco(), Qt::Key_Tab);
                    visto = visto && enFoco(r->nButton2);
                    QTest::keyClick(foco(), Qt::Key_Space);
                    // Waits at most 200 times 20 ms, about 4 seconds, and stops as soon as the
                    // timer is inactive.
                    for (int i = 0; i < 200 && r->Timer1->isActive(); ++i) QTest::qWait(20); // the run starts on its timer
                    r->reject();
                }
        });
        QTest::mouseClick(recolectar, Qt::LeftButton);
        EXPECT_TRUE(visto);
        EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("El proceso finalizó satisfactoriamente.")});
        // The loop does not delete these rows itself, yet the second case collects the same punch
        // and must still find one, not two.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = 101")), 1);
        const QString log = Relojes::Rich1()->text();
        EXPECT_EQ(log.contains(QStringLiteral("   *** Borrando huellas de nuevos trabajadores dados de baja")), caso.borra)
            << log.toStdString();
        EXPECT_EQ(log.contains(QStringLiteral("   *** Borrando huellas - Listo.")), caso.borra);
        EXPECT_EQ(c->users.contains(7), !caso.borra);
        // A removal also clears the mark in the employee record, so 0 is expected there; where
        // nothing is removed the mark stays at 1.
        EXPECT_EQ(contar(QStringLiteral("SELECT BorraHuellas FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 7")), caso.borra ? 0 : 1);
        EXPECT_TRUE(c->users.contains(101));
        // The next case registers a new clock at the same address, so the old one is taken off the
        // network first.
        SimClockNet::clear();
    }
}

TEST_P(VentanasAutomatico, CollectionAndSetTimeDialogsAreDraggedByTheirTopBand)
{
    cConsolaRelojes consola;
    VAR_RECOLECTA recolecta(consola, 0, false);
    UT_PONERHORA hora;
    // The casts give both pointers one common type, which the braced list needs.
    for (QDialog* d : {static_cast<QDialog*>(&recolecta), static_cast<QDialog*>(&hora)}) {
        SCOPED_TRACE(d->objectName().toStdString());
        EXPECT_TRUE(d->windowFlags().testFlag(Qt::FramelessWindowHint));
        d->move(100, 100);
        d->show();
        struct Caso {
            QPoint donde;
            bool mueve;
        };
        // The caption band, lower down within 960 twips of the top, and below that (left margin,
        // where no control sits).
        for (const Caso& c : {Caso{{3, 10}, true}, Caso{{3, 60}, true}, Caso{{3, d->height() - 4}, false}}) {
            const QPoint antes = d->pos();
            arrastrar(d, c.donde, QPoint(30, 20));
            // Each drag starts where the previous one ended: from (100,100) to (130,120), then to
            // (160,140), and the third leaves it there. At 15 twips per pixel, 960 twips are 64
            // pixels, so y = 60 is still inside the band.
            EXPECT_EQ(d->pos(), c.mueve ? antes + QPoint(30, 20) : antes) << c.donde.x() << "," << c.donde.y();
        }
        d->hide();
    }
}

// A TEST_P body runs only when its suite is instantiated, which is done here for the tests above.
KV_DB_TEST_SUITE(VentanasAutomatico);
