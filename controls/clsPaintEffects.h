#pragma once
// The library's picture painter: copies pictures onto a painter plainly, with one colour left
// out (magenta marks transparent areas), or greyed as a disabled control shows them.
#include "nConnection.h"

#include <QColor>
#include <QImage>
#include <QPainter>

class TRELMIC_EXPORT clsPaintEffects {
public:
    static clsPaintEffects& instance();

    // Plain copy of the source rectangle at (sx, sy) to (x, y).
    bool PaintNormalStdPic(QPainter& dst, int x, int y, int width, int height, const QImage& src, int sx = 0,
                           int sy = 0);
    // Copy leaving out the pixels of the mask colour: there the destination stays as it was.
    bool PaintTransparentStdPic(QPainter& dst, int x, int y, int width, int height, const QImage& src, int sx = 0,
                                int sy = 0, const QColor& mask = QColor(255, 0, 255));
    // Disabled look: the dark pixels of the picture once in the highlight colour one pixel right
    // and down (inside the picture's rectangle), once in the shadow colour at the place; light
    // and mask pixels leave the destination as it was.
    bool PaintDisabledStdPic(QPainter& dst, int x, int y, int width, int height, const QImage& src, int sx = 0,
                             int sy = 0, const QColor& mask = QColor(255, 0, 255),
                             const QColor& highlight = QColor(255, 255, 255), const QColor& shadow = QColor(128, 128, 128));

    // The source rectangle with the mask colour made transparent.
    static QImage masked(const QImage& src, const QRect& r, const QColor& mask);

private:
    clsPaintEffects() = default;
    bool check(const QImage& src, const char* routine);
};
