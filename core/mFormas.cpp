#include "core/mFormas.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace mFormas {

namespace {
const QString kPintor = QStringLiteral("mFormas_FramePainter");

class FramePainter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            auto* w = static_cast<QWidget*>(o);
            QPainter p(w);
            const QRect r = w->rect().adjusted(0, 0, -1, -1);
            const QColor band = w->palette().color(QPalette::Highlight);
            p.fillRect(QRect(0, 0, w->width(), kCaptionHeight), band);
            p.setPen(w->palette().color(QPalette::HighlightedText));
            p.drawText(QRect(6, 0, w->width() - 12, kCaptionHeight), Qt::AlignVCenter | Qt::AlignLeft, w->windowTitle());
            p.setPen(band.darker(150));
            p.drawRect(r);
        }
        return false;
    }
};
} // namespace

void DrawForm(QWidget* form)
{
    if (!form) return;
    form->ensurePolished();
    // found by name: the painter has no meta-object of its own, so a search by type would take
    // any child of the window for it and leave the window unpainted
    if (form->findChild<QObject*>(kPintor, Qt::FindDirectChildrenOnly)) {
        form->update();
        return;
    }
    auto* pintor = new FramePainter(form);
    pintor->setObjectName(kPintor);
    form->installEventFilter(pintor);
    form->update();
}

void ResizeForm(QWidget*)
{
}

} // namespace mFormas
