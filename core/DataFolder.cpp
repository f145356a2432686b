#include "core/DataFolder.h"

#include "controls/ArchivoPrivado.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QLocale>
#include <QMutex>
#include <QSet>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace kv {

namespace {
// A data folder an earlier version left open to others (0755, its companies 0644) is closed once
// per run: the folder 0700, the files in it 0600 (the owner's execute kept). A folder whose group
// may write in it is shared on purpose (so is one everyone writes in, as /tmp), and one of
// another user is not ours to change: those stay as they are.
void cierraCarpetaAbierta(const QString& dir)
{
    static QMutex candado;
    static QSet<QString> revisadas;
    const QMutexLocker bloqueo(&candado);
    if (revisadas.contains(dir)) return;
    revisadas.insert(dir);
    const QByteArray ruta = QFile::encodeName(dir);
    struct stat st {};
    if (::lstat(ruta.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return;
    if ((st.st_mode & (S_IWGRP | S_IXGRP)) == (S_IWGRP | S_IXGRP) || (st.st_mode & S_IWOTH)) return;
    // A folder already the user's alone keeps its files from others: nothing to walk.
    if (!(st.st_mode & (S_IRWXG | S_IRWXO))) return;
    ::chmod(ruta.constData(), st.st_mode & 07700);
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    while (it.hasNext()) {
        const QByteArray archivo = QFile::encodeName(it.next());
        struct stat sa {};
        if (::lstat(archivo.constData(), &sa) == 0 && S_ISREG(sa.st_mode) && sa.st_uid == st.st_uid && (sa.st_mode & (S_IRWXG | S_IRWXO)))
            ::chmod(archivo.constData(), sa.st_mode & 07700);
    }
}
} // namespace

QString dataFolder()
{
    QString dir = qEnvironmentVariable("KRONVALE_HOME");
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Kronvale");
    }
    // Made for the program's user alone: it holds the companies, logs and exchange files.
    creaCarpetaPrivada(dir);
    const QString carpeta = QDir(dir).absolutePath();
    cierraCarpetaAbierta(carpeta);
    return carpeta;
}

QString dataFile(const QString& name)
{
    return dataFolder() + QLatin1Char('/') + name;
}

QString buildDate()
{
    // the compiler's "Dec 18 2026" (day padded with a blank), shown as the program shows dates
    const QDate d = QLocale::c().toDate(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString::fromLatin1(__DATE__);
}

QString programVersion()
{
    return QStringLiteral("2023.191");
}

} // namespace kv
