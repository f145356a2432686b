/*
 * Opens files and makes folders with rights for their owner alone. preparaPrivado goes through
 * abrePrivado, which settles the mode before its caller can write a byte.
 */
#include "core/ArchivoPrivado.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace kv {

bool abrePrivado(QFileDevice& f, QIODevice::OpenMode modo)
{
    // A QSaveFile is no QFile: it is opened plainly and gets its mode below.
    auto* archivo = qobject_cast<QFile*>(&f);
    if (!(archivo ? archivo->open(modo, kPermisosPrivados) : f.open(modo))) return false;
    // An existing file kept its mode through the open; a QSaveFile's new file has the umask's.
    if (f.permissions() & ~(kPermisosPrivados | QFileDevice::ReadUser | QFileDevice::WriteUser)) {
        if (!f.setPermissions(kPermisosPrivados)) {
            f.close();
            return false;
        }
    }
    return true;
}

bool preparaPrivado(const QString& ruta)
{
    QFile f(ruta);
    return abrePrivado(f, QIODevice::WriteOnly | QIODevice::Truncate);
}

bool creaCarpetaPrivada(const QString& carpeta)
{
    QString c = carpeta;
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (c.isEmpty()) return true;
    QStringList faltan;
    for (QString d = QDir::cleanPath(QFileInfo(c).absoluteFilePath()); !QFileInfo(d).exists(); d = QFileInfo(d).absolutePath()) {
        // Parents come first: with just /a present, /a/b/c leaves /a/b, then /a/b/c.
        faltan.prepend(d);
        if (d == QLatin1String("/")) break;
    }
    // EEXIST passes, as another process may have made the level meanwhile; the last line still
    // checks that a folder stands there.
    for (const QString& d : faltan)
        if (::mkdir(QFile::encodeName(d).constData(), 0700) != 0 && errno != EEXIST) return false;
    return QFileInfo(c).isDir();
}

} // namespace kv
