/*
 * Walks up the parent chain to the hosting window, then searches all its descendants by class
 * name.
 */
#include "nCtlSupport.h"

#include <QWidget>

namespace nCtl {

QWidget* hostForm(QWidget* w)
{
    while (w && !w->isWindow()) {
        QWidget* p = w->parentWidget();
        // An MDI child's widget is not a window itself, so the climb ends beneath its frame.
        if (!p || p->inherits("QMdiSubWindow")) break;
        w = p;
    }
    return w;
}

QWidget* findOnForm(QWidget* w, const char* className)
{
    QWidget* form = hostForm(w);
    if (!form) return nullptr;
    const auto all = form->findChildren<QWidget*>();
    for (QWidget* c : all)
        if (c->inherits(className)) return c;
    return nullptr;
}

} // namespace nCtl
