#include "core/Presencia.h"

#include "controls/ArchivoPrivado.h"
#include "core/ModoInicio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kv {

namespace {
std::unique_ptr<Presencia> g_propia;

QString carpetaDe(const QString& archivo)
{
    return QFileInfo(archivo).absoluteFilePath() + QLatin1String(kFinPresencia);
}

void escribe(int fd, const QString& quien)
{
    const QByteArray b = quien.toUtf8();
    if (::ftruncate(fd, 0) != 0) return;
    if (::pwrite(fd, b.constData(), size_t(b.size()), 0) < 0) return;
}
} // namespace

Presencia::Presencia(const QString& archivo, const QString& quien)
{
    // Shared as the company file is: every user who may open it leaves his program's mark there,
    // and reads the others' (the folder and each mark follow the company's folder, its group too).
    const QString carpeta = carpetaDe(archivo);
    if (!creaCarpetaSegunCarpeta(carpeta)) return;
    static int serie = 0;
    m_ruta = QDir(carpeta).filePath(QStringLiteral("%1-%2-%3").arg(QSysInfo::machineHostName()).arg(QCoreApplication::applicationPid()).arg(++serie, 4, 10, QLatin1Char('0')));
    // A mark of that name was left by a program of the same number that died.
    ::unlink(QFile::encodeName(m_ruta).constData());
    if (preparaSegunCarpeta(m_ruta)) m_fd = ::open(QFile::encodeName(m_ruta).constData(), O_RDWR | O_CLOEXEC);
    if (m_fd >= 0 && ::flock(m_fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_fd < 0) {
        m_ruta.clear();
        return;
    }
    escribe(m_fd, quien);
}

Presencia::~Presencia()
{
    if (m_fd < 0) return;
    ::unlink(QFile::encodeName(m_ruta).constData());
    ::close(m_fd);
    // The folder goes with the last program (it stays while another file is in it).
    QDir().rmdir(QFileInfo(m_ruta).absolutePath());
}

void Presencia::cambia(const QString& quien)
{
    if (m_fd >= 0) escribe(m_fd, quien);
}

void anunciaPresencia(const QString& archivo, const QString& quien)
{
    g_propia.reset();
    if (!archivo.trimmed().isEmpty()) g_propia = std::make_unique<Presencia>(archivo, quien);
}

void cambiaPresencia(const QString& quien)
{
    if (g_propia) g_propia->cambia(quien);
}

void retiraPresencia()
{
    g_propia.reset();
}

QString quienSoy(const QString& usuario)
{
    const QString equipo = QSysInfo::machineHostName();
    if (modoLeerRelojes()) return QStringLiteral("la estación de lectura de relojes del equipo %1").arg(equipo);
    if (!usuario.trimmed().isEmpty()) return QStringLiteral("%1 en el equipo %2").arg(usuario.trimmed(), equipo);
    return QStringLiteral("el sistema en el equipo %1, sin nadie en sesión").arg(equipo);
}

QStringList otrosPresentes(const QString& archivo)
{
    QStringList out;
    const QDir carpeta(carpetaDe(archivo));
    const QString propia = g_propia ? g_propia->ruta() : QString();
    for (const QString& n : carpeta.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString ruta = carpeta.filePath(n);
        if (ruta == propia) continue;
        const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 && (errno == EACCES || errno == EPERM)) {
            // Whether its program lives cannot be told: it is named as what it is.
            out << QStringLiteral("un programa de otro usuario del sistema (su archivo %1 no se puede leer: permiso denegado)").arg(n);
            continue;
        }
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // Nobody holds it: left by a program that ended without removing it.
            ::unlink(QFile::encodeName(ruta).constData());
            ::close(fd);
            continue;
        }
        QByteArray b(1024, '\0');
        const ssize_t leidos = ::pread(fd, b.data(), size_t(b.size()), 0);
        ::close(fd);
        const QString quien = QString::fromUtf8(b.left(qMax<ssize_t>(0, leidos))).trimmed();
        if (!quien.isEmpty() && !out.contains(quien)) out << quien;
        else if (quien.isEmpty()) out << QStringLiteral("un programa del equipo %1").arg(n.section(QLatin1Char('-'), 0, -3));
    }
    return out;
}

QString enumera(const QStringList& nombres)
{
    if (nombres.size() <= 1) return nombres.value(0);
    return QStringList(nombres.mid(0, nombres.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" y ") + nombres.last();
}

} // namespace kv
