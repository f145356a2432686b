#include "core/mFormas.h"

#include "controls/nLabel.h"

#include <QEvent>
#include <algorithm>
#include <QLayout>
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

// Moves the controls of a window placed by coordinates that reach into the band below it, and
// grows the window by as much.
void darLugar(QWidget* form, const QWidget* caption)
{
    if (form->layout()) return;
    QList<QWidget*> hijos;
    int arriba = kCaptionHeight;
    for (QWidget* h : form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (h->isWindow() || h == caption) continue;
        hijos << h;
        arriba = std::min(arriba, h->y());
    }
    if (arriba >= kCaptionHeight) return;
    const int baja = kCaptionHeight + 4 - arriba;
    for (QWidget* h : std::as_const(hijos)) h->move(h->x(), h->y() + baja);
    const int alto = form->height() + baja;
    if (form->minimumHeight() == form->maximumHeight()) form->setFixedHeight(alto);
    else form->resize(form->width(), alto);
}

void DrawForm(QWidget* form, nLabel* caption)
{
    if (!form) return;
    form->ensurePolished();
    if (caption) {
        caption->setGeometry(0, 0, form->width(), kCaptionHeight);
        caption->setBackColor(form->palette().color(QPalette::Highlight));
        caption->setForeColor(form->palette().color(QPalette::HighlightedText));
    }
    darLugar(form, caption);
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
