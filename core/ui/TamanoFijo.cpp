/*
 * Keeps a dialog at one size by one of two routes: a layout is told to hold it at its size hint,
 * while a dialog without one gets an event filter that fixes its size when shown.
 */
#include "core/ui/TamanoFijo.h"

#include <QDialog>
#include <QEvent>
#include <QLayout>

namespace ui {
namespace {

// Fixes the size of its dialog at the first show, once.
class FijaAlMostrar : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show) {
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() && !w->windowFlags().testFlag(Qt::FramelessWindowHint)) w->setFixedSize(w->size());
            w->removeEventFilter(this);
            // The first show uses up the filter, even when the size was not fixed; deletion waits
            // because this method is still running.
            deleteLater();
        }
        return false;
    }
};

} // namespace

void tamanoFijo(QDialog* dialogo)
{
    if (!dialogo) return;
    if (QLayout* l = dialogo->layout()) {
        l->setSizeConstraint(QLayout::SetFixedSize);
        return;
    }
    dialogo->installEventFilter(new FijaAlMostrar(dialogo));
}

} // namespace ui
