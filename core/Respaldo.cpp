/*
 * Cuts a path at its last separator and the remaining name at its last dot, by text alone.
 */
#include "core/Respaldo.h"

namespace Respaldo {

void SplitPath(const QString& path, QString& folder, QString& file, QString& extension)
{
    const qsizetype sep = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    folder = sep < 0 ? QString() : path.left(sep);
    const QString nombre = path.mid(sep + 1);
    // Searched in the name only, so a dot in a folder does not count: "a.b/x.tar.gz" gives "a.b",
    // "x.tar" and "gz".
    const qsizetype dot = nombre.lastIndexOf(QLatin1Char('.'));
    file = dot < 0 ? nombre : nombre.left(dot);
    extension = dot < 0 ? QString() : nombre.mid(dot + 1);
}

} // namespace Respaldo
