#include "common/Teclea.h"

#include "controls/nGrid.h"
#include "controls/nText.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace kvtest {

QWidget* foco() { return QApplication::focusWidget(); }

bool enFoco(const QWidget* w)
{
    const QWidget* f = foco();
    return f && w && (f == w || w->isAncestorOf(f));
}

namespace {
void activa(QWidget* w)
{
    QWidget* ventana = w->window();
    if (QApplication::activeWindow() != ventana) {
        ventana->activateWindow();
        QApplication::setActiveWindow(ventana);
        (void)QTest::qWaitForWindowActive(ventana, 1000);
    }
}
} // namespace

void tecleaAqui(const QString& texto, Qt::Key salida)
{
    if (QWidget* f = foco()) QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : texto) {
        QWidget* f = foco();
        if (!f) break;
        if (c == QLatin1Char('\t')) {
            // the next part of the same box (an account's next level)
            QTest::keyClick(f, Qt::Key_Tab);
            if (QWidget* g = foco()) QTest::keyClick(g, Qt::Key_A, Qt::ControlModifier);
            continue;
        }
        if (c.unicode() < 128) {
            QTest::keyClicks(f, QString(c));
            continue;
        }
        // a letter of the Spanish keyboard (ñ, an accent) the test library has no key for
        QKeyEvent pulsa(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(f, &pulsa);
        if (QWidget* g = foco()) {
            QKeyEvent suelta(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(g, &suelta);
        }
    }
    if (QWidget* f = foco()) QTest::keyClick(f, salida);
    QApplication::processEvents();
}

bool teclea(nText* caja, const QString& texto, Qt::Key salida)
{
    const QPointer<nText> p(caja);
    // a window just closed or a box just answered may hold the activation a moment
    for (int intento = 0; intento < 5 && p && !enFoco(p); ++intento) {
        if (intento > 0) QTest::qWait(20);
        activa(p);
        p->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    if (!p || !enFoco(p)) return false;
    tecleaAqui(texto, salida);
    return true;
}

bool vaARenglon(nGrid* g, long fila)
{
    if (!g) return false;
    for (int intento = 0; intento < 5 && !enFoco(g); ++intento) {
        if (intento > 0) QTest::qWait(20);
        activa(g);
        g->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    if (!enFoco(g)) return false;
    for (int i = 0; i < 100000 && g->Row() != fila; ++i) {
        const long antes = g->Row();
        QTest::keyClick(foco(), g->Row() < fila ? Qt::Key_Down : Qt::Key_Up);
        if (g->Row() == antes) break;
    }
    return g->Row() == fila;
}

bool abreRenglon(nGrid* g, long fila)
{
    if (!vaARenglon(g, fila)) return false;
    QTest::keyClick(foco(), Qt::Key_Return);
    QApplication::processEvents();
    return g->isRowEdit();
}

long columnaEditada(const nGrid* g) { return g && g->isRowEdit() ? g->editCol() : 0; }

struct CierraModales::Impl {
    QTimer timer;
    int cerradas = 0;
    int nivel = 0; // the event loops already running when the guard began
};

CierraModales::CierraModales() : d(new Impl)
{
    d->nivel = QThread::currentThread()->loopLevel();
    QObject::connect(&d->timer, &QTimer::timeout, [this] {
        // Only a modal window running an event loop of its own (exec) holds the test up. A modal
        // window shown without one, as the window under test is, is never closed here: the timer
        // reaching it depends only on how long the test took, not on what it typed.
        if (QThread::currentThread()->loopLevel() <= d->nivel) return;
        if (QWidget* m = QApplication::activeModalWidget()) {
            ++d->cerradas;
            if (auto* dlg = qobject_cast<QDialog*>(m)) dlg->reject();
            else m->close();
        }
    });
    d->timer.start(50);
}

CierraModales::~CierraModales() { delete d; }

int CierraModales::cerradas() const { return d->cerradas; }

} // namespace kvtest
