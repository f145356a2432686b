#include "maintenance/Sobrantes.h"

#include "controls/nAdo.h"
#include "controls/ArchivoPrivado.h"
#include "core/DataFolder.h"
#include "core/MsgBox.h"
#include "core/Schema.h"
#include "core/Sql.h"
#include "maintenance/MotorBases.h"
#include "maintenance/SeparaAnio.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::maintenance {

namespace {
bool existeEsquemaPg(nConnection& c, const QString& esquema)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_namespace WHERE nspname = ?"), {esquema}).toInt() > 0;
}

bool esquemaConEmpresa(nConnection& c, const QString& esquema)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = ? AND table_name = ?"),
                    {esquema, QStringLiteral("instalacion de empresa")})
               .toInt()
           > 0;
}

// The company's schema as the connection names it: the first of its search path that exists,
// or whose old copy does (a schema renamed aside by an interrupted restore is not current).
QString esquemaDeEmpresa(nConnection& c)
{
    const QString usuario = c.scalar(QStringLiteral("SELECT current_user")).toString();
    const QStringList ruta = c.scalar(QStringLiteral("SHOW search_path")).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString s : ruta) {
        s = s.trimmed();
        if (s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')) && s.size() >= 2) s = s.mid(1, s.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        if (s == QLatin1String("$user")) s = usuario;
        if (s.isEmpty()) continue;
        if (existeEsquemaPg(c, s) || existeEsquemaPg(c, s + QLatin1String(kFinEsquemaAparte))) return s;
    }
    return QString();
}

// The files of a folder whose names start with prefijo (any character in it taken as it is).
QStringList empiezanCon(const QString& carpeta, const QString& prefijo)
{
    QStringList out;
    for (const QString& f : QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (f.startsWith(prefijo)) out << f;
    return out;
}

bool esDiario(const QString& archivo)
{
    return archivo.endsWith(QLatin1String("-wal")) || archivo.endsWith(QLatin1String("-shm")) || archivo.endsWith(QLatin1String("-journal"));
}

// Removes working files of a backup or restore; the lines that say so, each file by its own name
// (journals go unnamed).
QStringList borraTrabajo(const QString& carpeta, const QStringList& archivos)
{
    QStringList out;
    for (const QString& f : archivos) {
        const QString ruta = QDir(carpeta).filePath(f);
        if (!QFile::remove(ruta) || esDiario(f)) continue;
        out << QStringLiteral("Se encontró el archivo %1, de un respaldo o una recuperación que no terminó. La base de datos de la "
                              "empresa no se había cambiado; se borró el archivo sobrante.")
                   .arg(f);
    }
    return out;
}

// The key of a company's advisory lock on the server (its own lock space on every database).
qint64 claveEnCurso(const QString& texto)
{
    const QByteArray h = QCryptographicHash::hash(QStringLiteral("kronvale en curso ").append(texto).toUtf8(), QCryptographicHash::Sha1);
    qint64 k = 0;
    std::memcpy(&k, h.constData(), sizeof k);
    return k;
}

bool mismoArchivo(int fd, const QByteArray& ruta)
{
    struct stat a, b;
    return ::fstat(fd, &a) == 0 && ::stat(ruta.constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The mark file open and locked as asked (flock), -1 when not taken (sinPermiso: the file was
// refused to this user). A holder that ends may remove the file under one waiting for it, who
// then locks the file that now bears the name. Made missing, it is shared as the company file
// is, so that the company's other users may take it after this run.
int bloqueaMarca(const QString& ruta, int modo, bool& sinPermiso)
{
    const QByteArray n = QFile::encodeName(ruta);
    for (int intento = 0; intento < 100; ++intento) {
        preparaSegunCarpeta(ruta);
        const int fd = ::open(n.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) continue;
        sinPermiso = fd < 0 && (errno == EACCES || errno == EPERM);
        if (fd < 0) return -1;
        int r;
        do r = ::flock(fd, modo);
        while (r != 0 && errno == EINTR);
        if (r == 0 && mismoArchivo(fd, n)) return fd;
        ::close(fd);
        if (r != 0) return -1;
    }
    return -1;
}

QString operacionDe(const QString& fin)
{
    if (fin == QLatin1String(kFinRecupera)) return QStringLiteral("una recuperación");
    if (fin == QLatin1String(kFinReparacion)) return QStringLiteral("una reparación");
    return QStringLiteral("una compactación");
}
} // namespace

QString carpetaDeTrabajo()
{
    const QString carpeta = kv::dataFolder() + QStringLiteral("/trabajo");
    const QFileDevice::Permissions propia = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if (!QDir().mkpath(carpeta) || !QFile::setPermissions(carpeta, propia)) return QString();
    const QFileInfo f(carpeta);
    if (f.isSymLink() || !f.isDir() || (f.permissions() & ~(propia | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser)))
        return QString();
    return carpeta;
}

EnCurso::EnCurso(nConnection& c)
{
    if (c.provider() == nProviderSqlite) {
        m_archivo = QFileInfo(c.databaseName()).absoluteFilePath() + QLatin1String(kFinEnCurso);
    } else if (c.provider() == nProviderPostgres) {
        m_c = &c;
        m_clave = claveEnCurso(QStringLiteral("esquema ") + esquemaDeEmpresa(c));
    }
}

EnCurso::EnCurso(const QString& archivo)
{
    if (!archivo.trimmed().isEmpty()) m_archivo = QFileInfo(archivo).absoluteFilePath() + QLatin1String(kFinEnCurso);
}

EnCurso::EnCurso(nConnection& servidor, const QString& base) : m_c(&servidor), m_clave(claveEnCurso(QStringLiteral("base ") + base)) {}

QString EnCurso::sinMarca() const
{
    if (m_sinPermiso)
        return QStringLiteral("No se pudo señalar que la operación está en curso: el archivo %1, junto a la empresa, es de otro "
                              "usuario del sistema y este usuario no tiene permiso para abrirlo (permiso denegado). No se hizo "
                              "ningún cambio.")
            .arg(QFileInfo(m_archivo).fileName());
    return QStringLiteral("No se pudo señalar que la operación está en curso: la carpeta de la empresa no permite escribir o se perdió "
                          "la conexión con el servidor. No se hizo ningún cambio.");
}

EnCurso::~EnCurso()
{
    termina();
}

bool EnCurso::empieza(const std::function<void(bool sola)>& asienta)
{
    const bool sola = exclusivaSiLibre();
    if (asienta) asienta(sola);
    return compartidaEsperando();
}

void EnCurso::termina()
{
    // A settling that finds the mark free finds no file of this run.
    m_trabajo.borra();
    sueltaBloqueo();
}

bool EnCurso::exclusivaSiLibre()
{
    if (m_exclusiva) return true;
    if (m_compartida) return false;
    if (m_c) {
        // The session of a process just killed takes the server a moment to close.
        for (int intento = 0; intento < 20 && !m_exclusiva && m_c->isOpen(); ++intento) {
            if (intento > 0) QThread::msleep(100);
            m_exclusiva = m_c->scalar(QStringLiteral("SELECT pg_try_advisory_lock(CAST(? AS BIGINT))"), {m_clave}).toBool();
        }
    } else if (!m_archivo.isEmpty()) {
        m_fd = bloqueaMarca(m_archivo, LOCK_EX | LOCK_NB, m_sinPermiso);
        m_exclusiva = m_fd >= 0;
    }
    return m_exclusiva;
}

// Shared, waiting while a settling holds it; an exclusive hold turns into it.
bool EnCurso::compartidaEsperando()
{
    if (m_compartida) return true;
    if (m_c) {
        m_compartida = m_c->isOpen()
                       && m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT pg_advisory_lock_shared(CAST(? AS BIGINT))) AS l"), {m_clave}).toInt() == 1;
        // The same session holds both for a moment: no settling comes in between.
        if (m_compartida && m_exclusiva) m_c->scalar(QStringLiteral("SELECT pg_advisory_unlock(CAST(? AS BIGINT))"), {m_clave});
        if (m_compartida) m_exclusiva = false;
        return m_compartida;
    }
    if (m_archivo.isEmpty()) return false;
    // A settling that takes the file between the two holds finds nothing of this run yet.
    if (m_fd >= 0) ::close(m_fd);
    m_exclusiva = false;
    m_fd = bloqueaMarca(m_archivo, LOCK_SH, m_sinPermiso);
    m_compartida = m_fd >= 0;
    return m_compartida;
}

void EnCurso::sueltaBloqueo()
{
    if (m_c) {
        if (m_c->isOpen() && m_exclusiva) m_c->scalar(QStringLiteral("SELECT pg_advisory_unlock(CAST(? AS BIGINT))"), {m_clave});
        if (m_c->isOpen() && m_compartida) m_c->scalar(QStringLiteral("SELECT pg_advisory_unlock_shared(CAST(? AS BIGINT))"), {m_clave});
    } else if (m_fd >= 0) {
        // The last holder removes the file: an exclusive one, or an operation no other shares it with.
        if (m_exclusiva || ::flock(m_fd, LOCK_EX | LOCK_NB) == 0) ::unlink(QFile::encodeName(m_archivo).constData());
        ::close(m_fd);
    }
    m_fd = -1;
    m_exclusiva = m_compartida = false;
}

void ArchivosDeTrabajo::borra(const QStringList& salvo)
{
    QStringList quedan;
    for (const QString& a : std::as_const(m_archivos)) {
        if (salvo.contains(a)) quedan << a;
        else BorraArchivoSqlite(a);
    }
    m_archivos = quedan;
}

QString ArchivosDeTrabajo::operator()(const QString& archivo)
{
    m_archivos << archivo;
    // A journal left by a killed run must not be read into the new file of that name.
    BorraArchivoSqlite(archivo);
    return archivo;
}

namespace {
// What names the company on every station: its file, or its server, database and schema.
QString nombreDeEmpresa(nConnection& c)
{
    if (c.provider() == nProviderSqlite) return QFileInfo(c.databaseName()).absoluteFilePath();
    return c.hostName() + QLatin1Char('/') + c.databaseName() + QLatin1Char('/') + c.scalar(QStringLiteral("SELECT current_schema()")).toString();
}
} // namespace

QString marcaDeEmpresa(nConnection& c)
{
    return QString::fromLatin1(QCryptographicHash::hash(nombreDeEmpresa(c).toUtf8(), QCryptographicHash::Sha1).toHex().left(10));
}

QString finDeEmpresa(const QString& marca)
{
    return marca.isEmpty() ? QString() : QLatin1Char('.') + marca;
}

QString trabajoDeEmpresa(nConnection& c, const QString& terminacion)
{
    if (c.provider() == nProviderSqlite) return QFileInfo(c.databaseName()).absoluteFilePath() + QLatin1String(kFinTrabajo) + terminacion;
    const QString carpeta = carpetaDeTrabajo();
    if (carpeta.isEmpty()) return QString();
    const QString hash = marcaDeEmpresa(c);
    QString n = c.databaseName();
    for (QChar& ch : n)
        if (!ch.isLetterOrNumber() && ch != QLatin1Char('_') && ch != QLatin1Char('-')) ch = QLatin1Char('_');
    return carpeta + QStringLiteral("/kv_") + n + QLatin1Char('_') + hash + terminacion;
}

bool BaseSqliteSana(const QString& archivo)
{
    if (!QFileInfo::exists(archivo)) return false;
    nConnection c;
    if (!c.openSqlite(archivo, false, true)) return false;
    const bool sana = c.scalar(QStringLiteral("PRAGMA quick_check")).toString() == QLatin1String("ok")
                      && schema::catalogue().tableExists(c, QStringLiteral("INSTALACION DE EMPRESA"));
    c.close();
    return sana;
}

QStringList AsientaArchivoSqlite(const QString& archivo, bool abierta, bool nuevos)
{
    QStringList out;
    if (archivo.trimmed().isEmpty()) return out;
    // A new file that never took the company's name: the company was not changed by it.
    for (const char* fin : {kFinRecupera, kFinReparacion, kFinCompacta}) {
        if (!nuevos) break;
        const QString nuevo = archivo + QLatin1String(fin);
        if (!QFileInfo::exists(nuevo)) continue;
        BorraArchivoSqlite(nuevo);
        out << QStringLiteral("Se encontró el archivo %1, de %2 que no terminó. La base de datos de la empresa no se había cambiado; "
                              "se borró el archivo sobrante.")
                   .arg(QFileInfo(nuevo).fileName(), operacionDe(QLatin1String(fin)));
    }
    // The copies and files a backup or restore works with beside the company.
    if (nuevos) {
        const QFileInfo f(archivo);
        out << borraTrabajo(f.absolutePath(), empiezanCon(f.absolutePath(), f.fileName() + QLatin1String(kFinTrabajo)));
    }
    const QString aparte = archivo + QLatin1String(kFinAparte);
    // The backup a restore was putting in place, when it was one; the note goes whatever is found.
    QString origen;
    {
        QFile nota(archivo + QLatin1String(kFinOrigen));
        if (nota.open(QIODevice::ReadOnly)) origen = QString::fromUtf8(nota.readAll()).trimmed();
        nota.close();
        if (nota.exists() && (QFileInfo::exists(aparte) || nuevos)) nota.remove();
    }
    if (!QFileInfo::exists(aparte)) return out;
    if (!QFileInfo::exists(archivo)) {
        if (!abierta && std::rename(QFile::encodeName(aparte).constData(), QFile::encodeName(archivo).constData()) == 0)
            out << QStringLiteral("Se encontró el archivo %1, la base de datos anterior a un cambio que no terminó, y faltaba %2; "
                                  "se puso de nuevo en su lugar.")
                       .arg(QFileInfo(aparte).fileName(), QFileInfo(archivo).fileName());
        return out;
    }
    if (BaseSqliteSana(archivo)) {
        // The swap ended (or never began): the company's file is whole, the old one only takes room.
        // Still the same file under both names, the restore stopped before its swap: nothing of the
        // backup was put in place.
        struct stat a {}, b {};
        if (::stat(QFile::encodeName(archivo).constData(), &a) == 0 && ::stat(QFile::encodeName(aparte).constData(), &b) == 0 &&
            a.st_dev == b.st_dev && a.st_ino == b.st_ino)
            origen.clear();
        BorraArchivoSqlite(aparte);
        if (!origen.isEmpty())
            out << QStringLiteral("Se encontró el archivo %1, la base de datos anterior a la recuperación del respaldo %2, que no "
                                  "terminó de limpiar. La recuperación se hizo: la empresa tiene los datos de ese respaldo, y lo que "
                                  "se cambió después de él ya no está. Se borró el archivo anterior.")
                       .arg(QFileInfo(aparte).fileName(), origen);
        else
            out << QStringLiteral("Se encontró el archivo %1, la base de datos anterior a un cambio que no terminó de limpiar. "
                                  "La base de datos de la empresa está completa; se borró el archivo anterior.")
                       .arg(QFileInfo(aparte).fileName());
        return out;
    }
    if (abierta || !BaseSqliteSana(aparte)) return out;
    BorraArchivoSqlite(archivo, false);
    if (std::rename(QFile::encodeName(aparte).constData(), QFile::encodeName(archivo).constData()) == 0)
        out << QStringLiteral("Se encontró el archivo %1, la base de datos anterior a un cambio que no terminó, y la base de datos "
                              "%2 no estaba completa; se puso de nuevo la anterior en su lugar.")
                   .arg(QFileInfo(aparte).fileName(), QFileInfo(archivo).fileName());
    return out;
}

QStringList AsientaEsquemasPg(nConnection& c)
{
    QStringList out;
    if (c.provider() != nProviderPostgres) return out;
    const QString esquema = esquemaDeEmpresa(c);
    if (esquema.isEmpty()) return out;
    const QString nuevo = esquema + QLatin1String(kFinEsquemaNuevo);
    const QString aparte = esquema + QLatin1String(kFinEsquemaAparte);
    if (existeEsquemaPg(c, nuevo) && c.execute(QStringLiteral("DROP SCHEMA ") + identificadorPg(nuevo) + QStringLiteral(" CASCADE")) >= 0)
        out << QStringLiteral("Se encontró el esquema %1, de una recuperación que no terminó. La base de datos de la empresa no se "
                              "había cambiado; se borró el esquema sobrante.")
                   .arg(nuevo);
    // The backup the restore put in place, as its schema's comment tells: its first line names
    // the backup, the next ones are the comment the backup gave the schema.
    const bool conEmpresa = existeEsquemaPg(c, esquema) && esquemaConEmpresa(c, esquema);
    const QString nota = conEmpresa ? c.scalar(QStringLiteral("SELECT obj_description(oid, 'pg_namespace') FROM pg_namespace WHERE nspname = ?"),
                                               {esquema})
                                          .toString()
                                    : QString();
    const bool deRecuperacion = nota.startsWith(QLatin1String(kNotaOrigen));
    const QString origen = deRecuperacion ? nota.mid(int(qstrlen(kNotaOrigen))).section(QLatin1Char('\n'), 0, 0).trimmed() : QString();
    const QString suyo = deRecuperacion ? nota.section(QLatin1Char('\n'), 1) : QString();
    // Only the restore's own note goes: a comment of the company's stays.
    auto quitaNota = [&] {
        return c.execute(QStringLiteral("COMMENT ON SCHEMA ") + identificadorPg(esquema) + QStringLiteral(" IS ")
                         + (suyo.isEmpty() ? QStringLiteral("NULL") : Sql::quote(suyo)))
               >= 0;
    };
    if (!existeEsquemaPg(c, aparte)) {
        // Stopped after the old schema was dropped, before the note gave way to the comment.
        if (deRecuperacion && quitaNota())
            out << QStringLiteral("Se encontró en el esquema %1 la nota de la recuperación del respaldo %2, que no terminó de "
                                  "limpiar. La recuperación se hizo: la empresa tiene los datos de ese respaldo, y lo que se cambió "
                                  "después de él ya no está. Se borró la nota.")
                       .arg(esquema, origen);
        return out;
    }
    if (conEmpresa) {
        if (c.execute(QStringLiteral("DROP SCHEMA ") + identificadorPg(aparte) + QStringLiteral(" CASCADE")) >= 0) {
            if (!origen.isEmpty())
                out << QStringLiteral("Se encontró el esquema %1, la base de datos anterior a la recuperación del respaldo %2, que no "
                                      "terminó de limpiar. La recuperación se hizo: la empresa tiene los datos de ese respaldo, y lo "
                                      "que se cambió después de él ya no está. Se borró el esquema anterior.")
                           .arg(aparte, origen);
            else
                out << QStringLiteral("Se encontró el esquema %1, la base de datos anterior a una recuperación que no terminó de limpiar. "
                                      "La base de datos de la empresa está completa; se borró el esquema anterior.")
                           .arg(aparte);
        }
        if (deRecuperacion) quitaNota();
        return out;
    }
    // The company's schema is missing or empty: the old one goes back, in one transaction.
    if (!c.beginTrans()) return out;
    const bool ok = c.execute(QStringLiteral("DROP SCHEMA IF EXISTS ") + identificadorPg(esquema) + QStringLiteral(" CASCADE")) >= 0
                    && c.execute(QStringLiteral("ALTER SCHEMA ") + identificadorPg(aparte) + QStringLiteral(" RENAME TO ") + identificadorPg(esquema)) >= 0;
    if (ok && c.commitTrans())
        out << QStringLiteral("Se encontró el esquema %1, la base de datos anterior a una recuperación que no terminó, y el esquema "
                              "%2 no estaba completo; se puso de nuevo el anterior en su lugar.")
                   .arg(aparte, esquema);
    else if (!ok)
        c.rollbackTrans();
    return out;
}

QStringList AsientaTrabajoPg(nConnection& c)
{
    if (c.provider() != nProviderPostgres) return {};
    const QString prefijo = trabajoDeEmpresa(c, QString());
    if (prefijo.isEmpty()) return {};
    const QFileInfo f(prefijo);
    return borraTrabajo(f.absolutePath(), empiezanCon(f.absolutePath(), f.fileName()));
}

QStringList AsientaCopiasPg(nConnection& servidor, const QString& base)
{
    QStringList out;
    if (servidor.provider() != nProviderPostgres || base.isEmpty()) return out;
    for (const QString& b : basesBasura(servidor, base)) {
        // A copy in use is refused by the server and left to the repair building it; the session
        // of a repair that was killed takes the server a moment to close.
        bool borrada = false;
        for (int intento = 0; intento < 20 && !borrada; ++intento) {
            borrada = servidor.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + identificadorPg(b)) >= 0;
            if (!borrada && servidor.lastError().state != QLatin1String("55006")) break;
            if (!borrada) QThread::msleep(100);
        }
        if (borrada)
            out << QStringLiteral("Se encontró la base de datos %1, de una reparación que no terminó. La base de datos de la empresa no "
                                  "se había cambiado; se borró la base sobrante.")
                       .arg(b);
    }
    return out;
}

QStringList AsientaBasesPg(nConnection& servidor, const QString& base)
{
    QStringList out;
    if (servidor.provider() != nProviderPostgres || base.isEmpty()) return out;
    static const QRegularExpression reAparte(QStringLiteral("^_R\\d{12}$"));
    QStringList apartes;
    bool hay = false;
    nRecordset rs = servidor.open(QStringLiteral("SELECT datname FROM pg_database WHERE datname = ? OR left(datname, ?) = ? ORDER BY datname"),
                                  {base, int(base.size() + 2), base + QStringLiteral("_R")});
    for (; rs.ok() && !rs.eof(); rs.moveNext()) {
        const QString n = rs.value(0).toString();
        if (n == base) hay = true;
        else if (reAparte.match(n.mid(base.size())).hasMatch()) apartes << n;
    }
    if (apartes.isEmpty()) return out;
    if (!hay) {
        // The newest old database takes the company's name back.
        const QString ultima = apartes.takeLast();
        if (servidor.execute(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(identificadorPg(ultima), identificadorPg(base))) < 0)
            return out;
        out << QStringLiteral("Se encontró la base de datos %1, la anterior a una reparación que no terminó, y faltaba la base de "
                              "datos %2; se puso de nuevo en su lugar.")
                   .arg(ultima, base);
    }
    for (const QString& a : apartes)
        if (servidor.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + identificadorPg(a)) >= 0)
            out << QStringLiteral("Se encontró la base de datos %1, la anterior a una reparación que no terminó de limpiar. La base de "
                                  "datos de la empresa está completa; se borró la anterior.")
                       .arg(a);
    return out;
}

QStringList AsientaRespaldos(const QString& carpeta, const QString& empresa)
{
    QStringList out;
    const QDir dir(carpeta);
    if (carpeta.trimmed().isEmpty() || !dir.exists()) return out;
    // Another company's volumes may belong to its backup running now.
    const QString suyo = finDeEmpresa(empresa);
    // Every volume of a marked backup was written and checked: its renames are finished.
    for (const QString& marca : dir.entryList({QStringLiteral("*") + suyo + QLatin1String(kFinRespaldoListo)}, QDir::Files)) {
        QFile f(dir.filePath(marca));
        QStringList volumenes;
        if (f.open(QIODevice::ReadOnly | QIODevice::Text))
            for (const QByteArray& l : f.readAll().split('\n'))
                if (!l.trimmed().isEmpty()) volumenes << QString::fromUtf8(l.trimmed());
        f.close();
        bool completo = true;
        for (const QString& v : volumenes) {
            const QString nuevo = dir.filePath(v + suyo + QLatin1String(kFinVolumenNuevo));
            if (QFileInfo::exists(nuevo)
                && std::rename(QFile::encodeName(nuevo).constData(), QFile::encodeName(dir.filePath(v)).constData()) != 0)
                completo = false;
        }
        if (!completo) continue;
        QFile::remove(dir.filePath(marca));
        if (!volumenes.isEmpty())
            out << QStringLiteral("Se encontró el respaldo %1, escrito y revisado pero sin su nombre final; se le puso su nombre.")
                       .arg(dir.filePath(volumenes.first()));
    }
    // A volume without its mark was being written: the backup it would replace stays.
    for (const QString& v : dir.entryList({QStringLiteral("*") + suyo + QLatin1String(kFinVolumenNuevo)}, QDir::Files)) {
        QFile::remove(dir.filePath(v));
        out << QStringLiteral("Se encontró el archivo %1, de un respaldo que no terminó. El respaldo anterior quedó como estaba; se "
                              "borró el archivo sobrante.")
                   .arg(dir.filePath(v));
    }
    return out;
}

QStringList AsientaAntesDeAbrir(nAdo& ado)
{
    if (ado.AdoCnProvider() == adoJet) {
        EnCurso enCurso(ado.AdoJetDatabase());
        return enCurso.exclusivaSiLibre() ? AsientaArchivoSqlite(ado.AdoJetDatabase(), false) : QStringList();
    }
    if (ado.AdoCnProvider() != adoSQL) return {};
    nConnection servidor;
    if (!ado.ConnectOther(servidor, QStringLiteral("postgres"))) return {};
    EnCurso enCurso(servidor, ado.AdoSqlDatabase());
    if (!enCurso.exclusivaSiLibre()) return {};
    return AsientaBasesPg(servidor, ado.AdoSqlDatabase()) + AsientaCopiasPg(servidor, ado.AdoSqlDatabase());
}

QStringList AsientaAlAbrir(nConnection& c)
{
    EnCurso enCurso(c);
    if (!enCurso.exclusivaSiLibre()) return {};
    QStringList out = c.provider() == nProviderPostgres ? AsientaEsquemasPg(c) + AsientaTrabajoPg(c) : QStringList();
    out << AsientaSeparacion(c);
    // The folder of the last backup, where a backup stopped part-way would have left its volumes.
    if (schema::catalogue().tableExists(c, QStringLiteral("REGISTRO"))) {
        const QString carpeta = c.scalar(QStringLiteral("SELECT VALOR FROM REGISTRO WHERE USUARIO = 0 AND CLAVE = ?"), {QStringLiteral("RSETUP0")})
                                    .toString()
                                    .trimmed();
        if (!carpeta.isEmpty()) out << AsientaRespaldos(carpeta, marcaDeEmpresa(c));
    }
    return out;
}

void AvisaSobrantes(const QStringList& lineas, const QString& titulo)
{
    if (lineas.isEmpty()) return;
    MsgBox(lineas.join(QLatin1Char('\n')), vbInformation, titulo.isEmpty() ? QStringLiteral("Revisión de la base de datos") : titulo);
}

} // namespace kv::maintenance
