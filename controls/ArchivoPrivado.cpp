#include "ArchivoPrivado.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

std::function<bool(QFileDevice&, QFileDevice::Permissions)>& ponePermisos()
{
    static std::function<bool(QFileDevice&, QFileDevice::Permissions)> f = [](QFileDevice& d, QFileDevice::Permissions p) {
        return d.setPermissions(p);
    };
    return f;
}

namespace {
// The file mode of the read and write rights in p.
mode_t modoDeArchivo(QFileDevice::Permissions p)
{
    mode_t modo = 0;
    if (p & QFileDevice::ReadOwner) modo |= S_IRUSR;
    if (p & QFileDevice::WriteOwner) modo |= S_IWUSR;
    if (p & QFileDevice::ReadGroup) modo |= S_IRGRP;
    if (p & QFileDevice::WriteGroup) modo |= S_IWGRP;
    if (p & QFileDevice::ReadOther) modo |= S_IROTH;
    if (p & QFileDevice::WriteOther) modo |= S_IWOTH;
    return modo;
}

// The open file gets the mode p, or is given up with nothing written: a save file is cancelled
// (closing one aborts the program) and the file of its name stays as it was; a plain one is closed.
bool ponModoODeja(QFileDevice& f, QFileDevice::Permissions p)
{
    if (ponePermisos()(f, p)) return true;
    if (auto* guardado = qobject_cast<QSaveFile*>(&f)) {
        guardado->cancelWriting();
        guardado->commit(); // closes it, taking the new file away
    } else {
        f.close();
    }
    return false;
}
} // namespace

bool abrePrivado(QFileDevice& f, QIODevice::OpenMode modo)
{
    auto* archivo = qobject_cast<QFile*>(&f);
    if (!(archivo ? archivo->open(modo, kPermisosPrivados) : f.open(modo))) return false;
    // A device (a receipt printer's port) or a pipe is no file of ours: its mode stays.
    struct stat st {};
    if (f.handle() >= 0 && ::fstat(f.handle(), &st) == 0 && !S_ISREG(st.st_mode)) return true;
    // An existing file kept its mode through the open; a QSaveFile's new file has the umask's.
    if (f.permissions() & ~(kPermisosPrivados | QFileDevice::ReadUser | QFileDevice::WriteUser))
        return ponModoODeja(f, kPermisosPrivados);
    return true;
}

bool preparaPrivado(const QString& ruta)
{
    QFile f(ruta);
    return abrePrivado(f, QIODevice::WriteOnly | QIODevice::Truncate);
}

bool copiaPrivada(const QString& fuente, const QString& destino)
{
    QFile de(fuente);
    if (!de.open(QIODevice::ReadOnly)) return false;
    QFile a(destino);
    if (!abrePrivado(a, QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    char buf[65536];
    for (;;) {
        const qint64 n = de.read(buf, sizeof buf);
        if (n < 0) break;
        if (n == 0) return a.flush() && a.error() == QFileDevice::NoError;
        if (a.write(buf, n) != n) break;
    }
    a.close();
    a.remove();
    return false;
}

bool creaCarpetaPrivada(const QString& carpeta)
{
    QString c = carpeta;
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (c.isEmpty()) return true;
    QStringList faltan;
    for (QString d = QDir::cleanPath(QFileInfo(c).absoluteFilePath()); !QFileInfo(d).exists(); d = QFileInfo(d).absolutePath()) {
        faltan.prepend(d);
        if (d == QLatin1String("/")) break;
    }
    for (const QString& d : faltan)
        if (::mkdir(QFile::encodeName(d).constData(), 0700) != 0 && errno != EEXIST) return false;
    return QFileInfo(c).isDir();
}

QFileDevice::Permissions permisosSegunCarpeta(const QString& carpeta)
{
    QFileDevice::Permissions p = kPermisosPrivados;
    struct stat st {};
    if (::stat(QFile::encodeName(carpeta).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return p;
    const bool paraTodos = (st.st_mode & (S_IWOTH | S_IXOTH)) == (S_IWOTH | S_IXOTH);
    // Everyone may make files there, each keeping its own: no group was chosen to share them.
    if (paraTodos && (st.st_mode & S_ISVTX)) return p;
    if ((st.st_mode & (S_IWGRP | S_IXGRP)) == (S_IWGRP | S_IXGRP)) p |= QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    if (paraTodos) p |= QFileDevice::ReadOther | QFileDevice::WriteOther;
    return p;
}

bool preparaSegunCarpeta(const QString& ruta)
{
    const QFileInfo fi(ruta);
    const mode_t modo = modoDeArchivo(permisosSegunCarpeta(fi.absolutePath()));
    const int fd = ::open(QFile::encodeName(fi.absoluteFilePath()).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modo);
    if (fd < 0) return false;
    // The umask may have taken bits the folder grants: the mode is set as meant.
    const bool ok = ::fchmod(fd, modo) == 0;
    ::close(fd);
    if (!ok) ::unlink(QFile::encodeName(fi.absoluteFilePath()).constData());
    return ok;
}

namespace {
// An existing folder of ours is put right as it would be made now: an earlier version made it
// without the group of a parent that passes its group on, so each user's files in it kept his own
// group and the others could not read them. It takes the parent's group and the setgid bit, the
// mode meant, and so do the files of ours in it; another user's are his to put right.
void reparaCarpeta(const QByteArray& n, mode_t modo)
{
    struct stat st {}, padre {};
    if (::lstat(n.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return;
    if (::stat(QFile::encodeName(QFileInfo(QFile::decodeName(n)).absolutePath()).constData(), &padre) != 0) return;
    const bool heredaGrupo = padre.st_mode & S_ISGID;
    if (heredaGrupo && st.st_gid != padre.st_gid && ::chown(n.constData(), uid_t(-1), padre.st_gid) == 0) st.st_gid = padre.st_gid;
    const mode_t quiere = modo | (heredaGrupo && st.st_gid == padre.st_gid ? S_ISGID : (st.st_mode & S_ISGID));
    if ((st.st_mode & 07777) != quiere) ::chmod(n.constData(), quiere);
    const mode_t modoArchivo = modoDeArchivo(permisosSegunCarpeta(QFile::decodeName(n)));
    QDirIterator it(QFile::decodeName(n), QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    while (it.hasNext()) {
        const QByteArray archivo = QFile::encodeName(it.next());
        struct stat sa {};
        if (::lstat(archivo.constData(), &sa) != 0 || !S_ISREG(sa.st_mode) || sa.st_uid != st.st_uid) continue;
        if (heredaGrupo && sa.st_gid != st.st_gid) ::chown(archivo.constData(), uid_t(-1), st.st_gid);
        if ((sa.st_mode & 07777) != modoArchivo) ::chmod(archivo.constData(), modoArchivo);
    }
}
} // namespace

bool creaCarpetaSegunCarpeta(const QString& carpeta)
{
    const QFileInfo fi(carpeta);
    const QFileDevice::Permissions p = permisosSegunCarpeta(fi.absolutePath());
    mode_t modo = S_IRWXU;
    if (p & QFileDevice::WriteGroup) modo |= S_IRWXG;
    if (p & QFileDevice::WriteOther) modo |= S_IRWXO;
    const QByteArray n = QFile::encodeName(fi.absoluteFilePath());
    if (::mkdir(n.constData(), modo) != 0) {
        if (errno != EEXIST || !fi.isDir()) return false;
        reparaCarpeta(n, modo);
        return true;
    }
    // The umask may have taken bits; the setgid bit the parent passed on is kept.
    struct stat st {};
    if (::stat(n.constData(), &st) != 0) return false;
    ::chmod(n.constData(), modo | (st.st_mode & S_ISGID));
    return true;
}

bool abreSegunCarpeta(QFileDevice& f, QIODevice::OpenMode modo)
{
    if (auto* archivo = qobject_cast<QFile*>(&f)) {
        // Made here when missing (another station may make it at the same moment: either one's
        // stands), then opened as it is.
        preparaSegunCarpeta(archivo->fileName());
        return archivo->open(modo);
    }
    // A QSaveFile writes a new file that takes the name: it gets its folder's sharing.
    return f.open(modo) && ponModoODeja(f, permisosSegunCarpeta(QFileInfo(f.fileName()).absolutePath()));
}

} // namespace kv
