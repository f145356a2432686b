#include "core/ui/CamposVentana.h"

#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"

#include <QColor>
#include <QList>
#include <QFontMetrics>
#include <QFrame>

#include <algorithm>

namespace CamposVentana {

namespace {
// Whether w lies in the frame of boxes a grid of the window lays over the row being edited: each
// box there has the width and height of the cell it covers, and a box made larger would cover
// the next one (or the row below).
bool enMarcoDeRenglon(const QWidget* w, const QWidget* ventana)
{
    for (const nGrid* g : ventana->findChildren<nGrid*>()) {
        if (g->Frame().isEmpty()) continue;
        for (const QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
            if (p->inherits("nFrame") && p->objectName().compare(g->Frame(), Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}
} // namespace

void ajustar(QWidget* ventana, int anchoValor)
{
    for (nText* t : ventana->findChildren<nText*>()) {
        if (enMarcoDeRenglon(t, ventana)) continue;
        const int caption = t->Caption().isEmpty() ? 0 : t->fontMetrics().horizontalAdvance(t->Caption()) + 12;
        if (caption > 0 && t->CaptionWidth() == 0) t->setCaptionWidth(caption * 15); // twips
        t->setMinimumSize(qMax(t->minimumWidth(), caption + anchoValor), 22);
        t->setMaximumHeight(24);
    }
    // Check boxes and labels keep their whole caption, and any larger room the window asked for
    // (a count whose later, longer text it keeps room for).
    for (nCheck* c : ventana->findChildren<nCheck*>())
        if (!c->Caption().isEmpty()) c->setMinimumWidth(qMax(c->minimumWidth(), c->fontMetrics().horizontalAdvance(c->Caption()) + 28));
    for (nLabel* l : ventana->findChildren<nLabel*>())
        if (!l->Caption().isEmpty() && !l->WordWrap() && !l->Caption().contains(QLatin1Char('\n')))
            l->setMinimumWidth(qMax(l->minimumWidth(), l->fontMetrics().horizontalAdvance(l->Caption()) + 8));
}

nFrame* pagina(nTabStrip* strip, int tab, const QString& nombre, const QString& caption)
{
    auto* f = new nFrame(strip);
    f->setObjectName(nombre);
    strip->setCaption(tab, caption);
    strip->setFrame(tab, nombre);
    return f;
}

QFrame* indicador(QWidget* parent, const QColor& color)
{
    auto* f = new QFrame(parent);
    f->setFixedSize(14, 14);
    f->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 7px;").arg(color.name()));
    f->hide();
    return f;
}

void ordenRenglon(QWidget* marco, QWidget* cancela, QWidget* commit)
{
    QList<QWidget*> editores;
    for (QWidget* w : marco->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != cancela && w != commit && (qobject_cast<nText*>(w) || qobject_cast<nCheck*>(w))) editores << w;
    std::stable_sort(editores.begin(), editores.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    QWidget* antes = cancela;
    for (QWidget* w : std::as_const(editores)) {
        QWidget::setTabOrder(antes, w);
        antes = w;
    }
    QWidget::setTabOrder(antes, commit);
}

} // namespace CamposVentana
