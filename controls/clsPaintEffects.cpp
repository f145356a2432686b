/*
 * Paints pictures with QPainter in three ways: plain, with a mask colour left out, and as a
 * disabled silhouette. Each paint method first runs check, which reports a null image and makes
 * the method return false with nothing drawn. The two masked ways share masked(), which turns the
 * mask colour into transparent pixels on a copy, so the source stays unchanged.
 */
#include "clsPaintEffects.h"

#include "NewModule.h"

#include <algorithm>

clsPaintEffects& clsPaintEffects::instance()
{
    static clsPaintEffects e;
    return e;
}

bool clsPaintEffects::check(const QImage& src, const char* routine)
{
    if (!src.isNull()) return true;
    // The reporter's answer is not used, so Retry doesn't repeat the painting.
    NewModule::ManejaError(QStringLiteral("clsPaintEffects"), QString::fromLatin1(routine),
                           QStringLiteral("Imagen no válida"), 481);
    return false;
}

QImage clsPaintEffects::masked(const QImage& src, const QRect& r, const QColor& mask)
{
    // The scan lines are read as QRgb below, which needs a format of 32 bits per pixel.
    QImage part = src.copy(r).convertToFormat(QImage::Format_ARGB32);
    // Alpha is dropped on both sides of the comparison: opaque magenta 0xFFFF00FF is compared as
    // 0xFF00FF. A match becomes 0, fully transparent.
    const QRgb key = mask.rgb() & 0xFFFFFF;
    for (int y = 0; y < part.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < part.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
    }
    return part;
}

bool clsPaintEffects::PaintNormalStdPic(QPainter& dst, int x, int y, int width, int height, const QImage& src, int sx,
                                        int sy)
{
    if (!check(src, "PaintNormalStdPic")) return false;
    dst.drawImage(QPoint(x, y), src, QRect(sx, sy, width, height));
    return true;
}

bool clsPaintEffects::PaintTransparentStdPic(QPainter& dst, int x, int y, int width, int height, const QImage& src,
                                             int sx, int sy, const QColor& mask)
{
    if (!check(src, "PaintTransparentStdPic")) return false;
    dst.drawImage(QPoint(x, y), masked(src, QRect(sx, sy, width, height), mask));
    return true;
}

bool clsPaintEffects::PaintDisabledStdPic(QPainter& dst, int x, int y, int width, int height, const QImage& src,
                                          int sx, int sy, const QColor& mask, const QColor& highlight,
                                          const QColor& shadow)
{
    if (!check(src, "PaintDisabledStdPic")) return false;
    const QImage shape = masked(src, QRect(sx, sy, width, height), mask);
    // Only the dark pixels make the silhouette (nearer black than white); light ones, like the
    // mask colour, leave the destination as it was.
    auto tinted = [&shape](const QColor& c, int w, int h) {
        // The limit 383 is about half of 3 x 255: grey 100 sums to 300 and is tinted, grey 128
        // sums to 384 and is not.
        QImage t(w, h, QImage::Format_ARGB32);
        t.fill(Qt::transparent);
        for (int yy = 0; yy < std::min(h, shape.height()); ++yy) {
            const auto* from = reinterpret_cast<const QRgb*>(shape.constScanLine(yy));
            auto* line = reinterpret_cast<QRgb*>(t.scanLine(yy));
            for (int xx = 0; xx < std::min(w, shape.width()); ++xx)
                if (qAlpha(from[xx]) != 0 && qRed(from[xx]) + qGreen(from[xx]) + qBlue(from[xx]) < 383) line[xx] = c.rgb();
        }
        return t;
    };
    // The highlight, one pixel right and down, stays inside the picture's rectangle.
    dst.drawImage(QPoint(x + 1, y + 1), tinted(highlight, width - 1, height - 1));
    // The shadow goes on last and covers the highlight, which stays visible only where it sticks
    // out to the right and below.
    dst.drawImage(QPoint(x, y), tinted(shadow, width, height));
    return true;
}
