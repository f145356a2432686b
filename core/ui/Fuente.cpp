#include "core/ui/Fuente.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>

namespace ui {

QFont fuenteAplicacion()
{
    // Arial is what fontconfig maps to the same file where Liberation Sans is not named.
    QFont f(QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")) ? QStringLiteral("Liberation Sans") : QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(8.25);
    f.setBold(false);
    return f;
}

void aplicarFuente()
{
    QApplication::setFont(fuenteAplicacion());
}

namespace {

// Average character width as the windows' own system measures it: the 52 letters, halved and
// rounded.
int anchoPromedio(const QFont& f)
{
    const int w = QFontMetrics(f).horizontalAdvance(QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    return (w / 26 + 1) / 2;
}

} // namespace

int px(int twips)
{
    constexpr int kReferencia = 6; // average width of the font the twips were drawn for
    // A default QFont is the application's font of the moment: the cache needs its own "not yet".
    static QFont cache;
    static bool medido = false;
    static int ancho = kReferencia;
    const QFont f = qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::font() : fuenteAplicacion();
    if (!medido || !(f == cache)) {
        medido = true;
        cache = f;
        ancho = qMax(kReferencia, anchoPromedio(f)); // never smaller than drawn
    }
    return twips * ancho / (15 * kReferencia);
}

} // namespace ui
