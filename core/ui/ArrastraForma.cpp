/*
 * Moves a window by watching mouse events through one event filter installed on the form and, if
 * given, on its caption. A left press starts the drag and stores the grab point, moves reposition
 * the form, and a release ends it. Events used for dragging are consumed; the others go on to the
 * widget.
 */
#include "core/ui/ArrastraForma.h"

#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace ArrastraForma {

namespace {

constexpr int kZona = 960 / 15;

class Arrastre : public QObject {
public:
    // The form owns the filter, so the plain pointer to it stays valid; the caption may be
    // destroyed earlier and is therefore guarded.
    Arrastre(QWidget* form, QWidget* caption) : QObject(form), m_form(form), m_caption(caption) {}

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseMove && e->type() != QEvent::MouseButtonRelease)
            return false;
        auto* me = static_cast<QMouseEvent*>(e);
        const bool enCaption = m_caption && o == m_caption.data();
        if (o != m_form && !enCaption) return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            if (me->button() == Qt::LeftButton && (enCaption || me->position().y() < kZona)) {
                m_arrastrando = true;
                // Distance from the window corner to the cursor: a press at (500,300) on a window
                // at (400,280) stores (100,20), and a move to (520,310) then puts the window at
                // (420,290).
                m_inicio = me->globalPosition().toPoint() - m_form->frameGeometry().topLeft();
                return true;
            }
            return false;
        case QEvent::MouseMove:
            if (!m_arrastrando || !(me->buttons() & Qt::LeftButton)) return false;
            m_form->move(me->globalPosition().toPoint() - m_inicio);
            return true;
        default:
            if (!m_arrastrando) return false;
            m_arrastrando = false;
            return true;
        }
    }

private:
    QWidget* m_form;
    QPointer<QWidget> m_caption;
    QPoint m_inicio;
    bool m_arrastrando = false;
};

} // namespace

void instalar(QWidget* form, QWidget* caption)
{
    if (!form) return;
    auto* a = new Arrastre(form, caption);
    form->installEventFilter(a);
    if (caption) caption->installEventFilter(a);
}

} // namespace ArrastraForma
