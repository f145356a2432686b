/*
 * Builds and drives a row of text boxes laid over a grid row during editing. The frame is created
 * first, then linked to the grid, and laid out according to the column widths. Focus reaching
 * either outer box ends or cancels the edit.
 */
#include "production/comedor/MarcoRenglon.h"

#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nText.h"

#include <QApplication>

namespace kv::production::comedor {

// The caller supplies room for n pointers. Linking and layout use indexes up to columnas + 1, so n
// must be at least columnas + 2.
nFrame* crearMarcoRenglon(QWidget* ventana, nText** cajas, int n)
{
    auto* marco = new nFrame(ventana);
    marco->setObjectName(QStringLiteral("nFrame1"));
    marco->setCaptionStyle(frCaptionNone);
    marco->hide();
    for (int i = 0; i < n; ++i) {
        cajas[i] = new nText(marco);
        cajas[i]->setObjectName(QStringLiteral("nEdit_%1").arg(i));
        cajas[i]->setProperty("Index", i);
        cajas[i]->setBorderStyle(nText::BorderNone);
        cajas[i]->setGeometry(0, 0, 1, 18);
    }
    return marco;
}

void enlazarMarcoRenglon(QWidget* ventana, nGrid* grid, nText* const* cajas, int columnas, std::function<void()> terminar,
                         std::function<void()> cancelar)
{
    grid->setFrame(QStringLiteral("nFrame1"));
    grid->setFrameMoveable(true);
    nText* antes = cajas[0];
    nText* despues = cajas[columnas + 1];
    // With ventana as the context object, Qt drops the connection when the window is destroyed,
    // and the captured pointers are not used after that.
    QObject::connect(qApp, &QApplication::focusChanged, ventana,
                     [grid, antes, despues, terminar = std::move(terminar), cancelar = std::move(cancelar)](QWidget*, QWidget* now) {
                         // Qt passes a null widget when the application loses focus, so switching
                         // to another program leaves the row open.
                         if (!now || !grid->isRowEdit()) return;
                         if (now == despues) terminar();
                         else if (now == antes) cancelar();
                     });
}

void acomodarMarcoRenglon(nGrid* grid, nFrame* marco, nText* const* cajas, int columnas)
{
    int x = 0;
    for (int c = 1; c <= columnas; ++c) {
        // A hidden column takes no width: with widths 80, hidden and 50, the boxes start at 0 and
        // 80 and the closing stop stands at 130.
        if (!grid->ColVisible(c)) {
            cajas[c]->hide();
            continue;
        }
        const int ancho = int(grid->ColWidth(c));
        cajas[c]->setGeometry(x, 0, ancho, 18);
        cajas[c]->show();
        x += ancho;
    }
    cajas[0]->setGeometry(0, 0, 1, 18);
    cajas[columnas + 1]->setGeometry(x, 0, 1, 18);
    marco->setGeometry(0, 0, grid->width(), 18);
}

void cancelarMarcoRenglon(nGrid* grid)
{
    if (!grid->isRowEdit()) return;
    grid->CancelEdit();
    grid->setFocus(Qt::OtherFocusReason);
}

} // namespace kv::production::comedor
