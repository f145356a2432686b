/*
 * Turns a plain Enter or Escape typed in a control of a window into a focus move along Qt's focus
 * chain. An application-wide event filter picks the key presses meant for controls inside its
 * window and hands them to the two-argument KeyPress(), which looks for the next or previous
 * control able to take the focus. A key is consumed when the focus moved; otherwise it goes on to
 * the control as usual.
 */
#include "core/ui/KeyPress.h"

#include "controls/nGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

class FiltroKeyPress : public QObject {
public:
    explicit FiltroKeyPress(QWidget* ventana) : QObject(ventana), m_ventana(ventana) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !m_ventana || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (w == m_ventana || !m_ventana->isAncestorOf(w)) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        // Qt marks the numeric keypad's Enter with KeypadModifier, so that one is let through;
        // Shift, Ctrl or Alt leave the key to the control.
        if (k->modifiers() & ~Qt::KeypadModifier) return false;
        const int tecla = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) ? 13 : k->key() == Qt::Key_Escape ? 27 : 0;
        return tecla && RutinasAsistencia::KeyPress(w, tecla);
    }

private:
    QPointer<QWidget> m_ventana;
};

// Looks up through the parents as far as the window, because the focus often lies in an inner
// widget, such as the editor of a cell, and not in the grid itself.
bool propiaTecla(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (qobject_cast<nGrid*>(p) || qobject_cast<QAbstractItemView*>(p) || qobject_cast<QTextEdit*>(p) ||
            qobject_cast<QPlainTextEdit*>(p))
            return true;
        if (p->isWindow()) break;
    }
    return false;
}

} // namespace

namespace RutinasAsistencia {

void KeyPress(QWidget* ventana)
{
    if (!ventana || ventana->findChild<FiltroKeyPress*>(QString(), Qt::FindDirectChildrenOnly)) return;
    qApp->installEventFilter(new FiltroKeyPress(ventana));
}

bool KeyPress(QWidget* control, int tecla)
{
    if (!control || (tecla != 13 && tecla != 27) || propiaTecla(control)) return false;
    QWidget* ventana = control->window();
    QWidget* antes = QApplication::focusWidget();
    // focusNextPrevChild is protected: ask the window through the focus chain.
    QWidget* destino = tecla == 13 ? control->nextInFocusChain() : control->previousInFocusChain();
    // The chain is a ring, so coming back to the control means there was nowhere to go; the count
    // bounds the walk as well.
    for (int guarda = 0; destino && destino != control && guarda < 1000; ++guarda) {
        if (destino->isVisible() && destino->isEnabled() && (destino->focusPolicy() & Qt::TabFocus) && ventana->isAncestorOf(destino))
            break;
        destino = tecla == 13 ? destino->nextInFocusChain() : destino->previousInFocusChain();
    }
    if (!destino || destino == control) return false;
    destino->setFocus(tecla == 13 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return antes != QApplication::focusWidget() || destino->hasFocus();
}

} // namespace RutinasAsistencia
