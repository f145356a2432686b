/*
 * Draws the library's shared pictures in code instead of loading them. The constructor builds the
 * whole set once, each picture starting from a magenta blank, and instance() hands out that one
 * read-only set. Whatever a drawing function leaves unpainted stays magenta and so counts as
 * transparent for the code that paints the pictures.
 */
#include "clsResources.h"

#include <QPainter>

namespace {

QImage blank(int w, int h)
{
    // RGB32 keeps no alpha, so the colour alone marks transparency. The painters here leave
    // antialiasing off, which keeps edges from blending with the magenta.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 255));
    return img;
}

// Check cells: 12 cells of 13 x 13 (unchecked/checked normal, pressed, disabled; then the
// same six for a modified value), two rows (plain, highlighted row).
QImage checkCells()
{
    QImage img = blank(156, 26);
    QPainter p(&img);
    for (int row = 0; row < 2; ++row) {
        for (int cell = 0; cell < 12; ++cell) {
            // Cell 9, for example, has state 3: checked (odd), pressed (2 or 3), and modified
            // because it is past the first six.
            const int state = cell % 6;
            const bool checked = state % 2 == 1;
            const bool disabled = state >= 4;
            const bool modified = cell >= 6;
            const QRect r(cell * 13, row * 13, 13, 13);
            // Disabled is tested first, since its states 4 and 5 would also pass the test for
            // pressed. The row's tint reaches only the normal cells.
            p.fillRect(r.adjusted(0, 0, -1, -1), disabled ? QColor(221, 217, 205)
                                                 : state >= 2  ? QColor(200, 210, 240)
                                                 : row == 1    ? QColor(255, 240, 194)
                                                               : QColor(255, 255, 255));
            p.setPen(modified ? QColor(255, 0, 0) : QColor(51, 64, 124));
            // A one-pixel pen draws one pixel beyond the rectangle's size, so the reduced
            // rectangle gives a frame of exactly 13 x 13.
            p.drawRect(r.adjusted(0, 0, -1, -1));
            if (checked) {
                p.setPen(QPen(disabled ? QColor(128, 128, 128) : QColor(0, 0, 0), 2));
                p.drawLine(r.left() + 3, r.top() + 6, r.left() + 5, r.top() + 9);
                p.drawLine(r.left() + 5, r.top() + 9, r.left() + 10, r.top() + 3);
            }
        }
    }
    return img;
}

// Button glyphs: one 16 x 16 row per predefined style, the greyed glyph at x 16.
QImage buttonGlyphs()
{
    QImage img = blank(32, 160);
    QPainter p(&img);
    for (int style = 0; style < 10; ++style) {
        for (int grey = 0; grey < 2; ++grey) {
            // A 10 x 10 shape centred in its 16 x 16 cell: the greyed glyph of style 3 starts at
            // (19, 51).
            const QRect r(grey * 16 + 3, style * 16 + 3, 10, 10);
            const QColor c = grey ? QColor(160, 160, 160) : QColor::fromHsv((style * 36) % 360, 180, 170);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            if (style % 2 == 0)
                p.drawEllipse(r);
            else
                p.drawRect(r);
        }
    }
    return img;
}

QImage recordsIcon()
{
    QImage img = blank(16, 16);
    QPainter p(&img);
    p.setPen(QColor(255, 255, 255));
    // With no brush set, each bar is a white outline of 12 x 3 pixels whose inside stays magenta.
    for (int i = 0; i < 3; ++i) p.drawRect(2, 3 + i * 4, 11, 2);
    return img;
}

QImage plain(int w, int h, const QColor& c)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    // The outermost pixel on each side is left magenta, so the picture gets a transparent border.
    p.fillRect(img.rect().adjusted(1, 1, -1, -1), c);
    return img;
}

} // namespace

clsResources::clsResources()
    : Barra(plain(585, 205, QColor(233, 229, 217)))
    , Boton(buttonGlyphs())
    , Check(checkCells())
    , Round(plain(94, 150, QColor(221, 227, 246)))
    , Icon(plain(50, 225, QColor(237, 241, 251)))
    , ToolBar(plain(69, 46, QColor(233, 229, 217)))
    , ToolIcon(plain(288, 22, QColor(233, 229, 217)))
    , Records(recordsIcon())
{
}

const clsResources& clsResources::instance()
{
    // Built on the first call; C++ guarantees that this happens once even when threads call
    // together.
    static const clsResources r;
    return r;
}

QImage clsResources::byName(const QString& name) const
{
    // Names match without regard to case. The null image for an unknown name is one that the
    // clsPaintEffects paint methods refuse.
    const QString n = name.toUpper();
    if (n == QLatin1String("BARRA")) return Barra;
    if (n == QLatin1String("BOTONES")) return Boton;
    if (n == QLatin1String("CHECKBOX")) return Check;
    if (n == QLatin1String("NAVEGACION")) return Round;
    if (n == QLatin1String("ICONOS")) return Icon;
    if (n == QLatin1String("TOOLBAR")) return ToolBar;
    if (n == QLatin1String("TOOLICON")) return ToolIcon;
    if (n == QLatin1String("RECORDS")) return Records;
    return QImage();
}
