/*
 * Splits paths as plain text, without looking at the disk, and wraps a few disk operations with
 * different answers to failure: ignored, returned, or put to the user. The splitting functions
 * share one search for the last separator.
 */
#include "core/uFiles.h"

#include "core/MsgBox.h"

#include <QDir>
#include <QFile>

namespace uFiles {

namespace {
// Gives -1 for a bare file name; callers rely on that value.
qsizetype lastSeparator(const QString& path)
{
    return qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}
} // namespace

QString GetPath(const QString& path)
{
    const qsizetype i = lastSeparator(path);
    return i < 0 ? QString() : path.left(i + 1);
}

QString GetFile(const QString& path)
{
    // Without a separator, -1 + 1 = 0 keeps the whole text; a path ending in one gives "".
    return path.mid(lastSeparator(path) + 1);
}

QString GetFileNom(const QString& path)
{
    // Only a "." of the file name starts an extension, never one of a folder.
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > lastSeparator(path) ? path.left(dot) : path;
}

QString GetExtension(const QString& path)
{
    const QString file = GetFile(path);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : file.mid(dot + 1);
}

QString GetTempDir()
{
    QString t = QDir::tempPath();
    if (!t.endsWith(QLatin1Char('/'))) t += QLatin1Char('/');
    return t;
}

bool MakePath(const QString& folder)
{
    QString f = folder;
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An empty folder counts as success, since there is nothing to create.
    return f.isEmpty() || QDir().mkpath(f);
}

void RemoveFile(const QString& path)
{
    if (QFile::exists(path)) QFile::remove(path);
}

bool delete_file(const QString& path)
{
    return QFile::remove(path);
}

bool RemoveFileRetry(const QString& path)
{
    for (;;) {
        // Existence is tested again on each round, so a file that vanished while the message was
        // up also ends the loop with true.
        if (!QFile::exists(path) || QFile::remove(path)) return true;
        if (kv::MsgBox(QStringLiteral("No se pudo eliminar el archivo ") + path + QStringLiteral("."),
                       kv::vbRetryCancel | kv::vbExclamation)
            != kv::vbRetry)
            return false;
    }
}

} // namespace uFiles
