/*
 * Reads and rewrites zip packages with minizip, and escapes text for the XML inside them. leeParte
 * and nombres open the package for one call and let CierraUnz close it. reescribe walks the
 * entries in stored order, dropping, replacing or copying each, and goes on to zipAlDisco and the
 * rename only if nothing has failed. textoXml relies on xmlNoAdmite to pick the characters it
 * hands to the caller's function.
 */
#include "core/ZipPartes.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>
#include <zip.h>

namespace kv::zip {

namespace {
struct CierraUnz {
    unzFile z;
    ~CierraUnz()
    {
        if (z) unzClose(z);
    }
};
} // namespace

bool leeParte(const QString& paquete, const QString& parte, QByteArray& datos, qint64 maxBytes)
{
    datos.clear();
    CierraUnz z{unzOpen64(QFile::encodeName(paquete).constData())};
    // The 2 makes minizip ignore case in the name, while reescribe matches part names exactly.
    if (!z.z || unzLocateFile(z.z, parte.toUtf8().constData(), 2) != UNZ_OK) return false;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(z.z, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK || qint64(info.uncompressed_size) > maxBytes
        || unzOpenCurrentFile(z.z) != UNZ_OK)
        return false;
    char buf[65536];
    int n = 0;
    while ((n = unzReadCurrentFile(z.z, buf, sizeof buf)) > 0) datos.append(buf, n);
    unzCloseCurrentFile(z.z);
    // The read gives 0 at the end of the part and a negative number on an error, when datos may
    // already hold some bytes.
    return n == 0;
}

QStringList nombres(const QString& paquete)
{
    QStringList v;
    CierraUnz z{unzOpen64(QFile::encodeName(paquete).constData())};
    if (!z.z) return v;
    for (int r = unzGoToFirstFile(z.z); r == UNZ_OK; r = unzGoToNextFile(z.z)) {
        unz_file_info64 info{};
        char name[1024];
        if (unzGetCurrentFileInfo64(z.z, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        v << QString::fromUtf8(name);
    }
    return v;
}

namespace {
// The written file reaches the disk before it replaces the original, so a crash leaves either.
bool zipAlDisco(const QByteArray& ruta, mode_t permisos)
{
    const int fd = ::open(ruta.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fchmod(fd, permisos) == 0 && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}
} // namespace

bool reescribe(const QString& paquete, const QHash<QString, QByteArray>& reemplazos, QString* error, const QSet<QString>& quitadas)
{
    const auto falla = [&] {
        if (error) *error = QStringLiteral("No se pudo escribir el archivo '%1'.").arg(paquete);
        return false;
    };
    const QByteArray destino = QFile::encodeName(paquete);
    struct stat original {};
    if (::stat(destino.constData(), &original) != 0) return falla();
    CierraUnz z{unzOpen64(destino.constData())};
    if (!z.z) return falla();
    // Same folder, so the final rename never crosses file systems.
    const QFileInfo fi(paquete);
    // In process 4321, libro.xlsx is written as .libro.xlsx.4321.kvtmp, so two processes don't
    // share a temporary file.
    const QString temp = fi.absolutePath() + QStringLiteral("/.%1.%2.kvtmp").arg(fi.fileName()).arg(qint64(::getpid()));
    QFile::remove(temp);
    zipFile out = zipOpen64(QFile::encodeName(temp).constData(), APPEND_STATUS_CREATE);
    if (!out) return falla();
    bool ok = true;
    for (int r = unzGoToFirstFile(z.z); ok && r == UNZ_OK; r = unzGoToNextFile(z.z)) {
        unz_file_info64 info{};
        char name[1024];
        if (unzGetCurrentFileInfo64(z.z, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            ok = false;
            break;
        }
        zip_fileinfo zi{};
        zi.dosDate = info.dosDate;
        zi.internal_fa = info.internal_fa;
        zi.external_fa = info.external_fa;
        const QString part = QString::fromUtf8(name);
        const bool big = info.uncompressed_size >= 0xffffffffULL;
        // Tested before the replacements, so a part given in both is left out.
        if (quitadas.contains(part)) continue;
        if (reemplazos.contains(part)) {
            const QByteArray& data = reemplazos[part];
            ok = zipOpenNewFileInZip64(out, name, &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION,
                                       data.size() >= 0xffffffffLL) == ZIP_OK
                 && zipWriteInFileInZip(out, data.constData(), unsigned(data.size())) == ZIP_OK && zipCloseFileInZip(out) == ZIP_OK;
            continue;
        }
        int method = 0, level = 0;
        // The last 1 asks for the stored bytes without inflating them; method and level let the
        // copy declare the same compression.
        if (unzOpenCurrentFile2(z.z, &method, &level, 1) != UNZ_OK) {
            ok = false;
            break;
        }
        ok = zipOpenNewFileInZip2_64(out, name, &zi, nullptr, 0, nullptr, 0, nullptr, method, level, 1, big) == ZIP_OK;
        char buf[65536];
        int n = 0;
        while (ok && (n = unzReadCurrentFile(z.z, buf, sizeof buf)) > 0) ok = zipWriteInFileInZip(out, buf, unsigned(n)) == ZIP_OK;
        ok = ok && n == 0;
        unzCloseCurrentFile(z.z);
        // A raw copy never sees the plain data, so its size and CRC come from the source's entry.
        // The close stands before ok so that it runs after a failed copy too.
        ok = zipCloseFileInZipRaw64(out, info.uncompressed_size, info.crc) == ZIP_OK && ok;
    }
    ok = zipClose(out, nullptr) == ZIP_OK && ok;
    // Closed before the rename; the null keeps CierraUnz from closing it a second time.
    unzClose(z.z);
    z.z = nullptr;
    const QByteArray temporal = QFile::encodeName(temp);
    // Each step runs only if the one before succeeded, so an unflushed file is never renamed into
    // place. The mask drops the file type: 0100644 becomes 0644.
    ok = ok && zipAlDisco(temporal, original.st_mode & 07777) && ::rename(temporal.constData(), destino.constData()) == 0;
    if (ok) {
        // Flushing the folder makes the rename itself last; a failure here is ignored, as the new
        // package is already in place.
        const int dir = ::open(QFile::encodeName(fi.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    if (!ok) {
        QFile::remove(temp);
        return falla();
    }
    return true;
}

bool xmlNoAdmite(const QString& t, qsizetype i)
{
    const char16_t c = t[i].unicode();
    if (c < 0x20) return c != u'\t' && c != u'\n' && c != u'\r';
    if (c >= 0xFFFE) return true;
    // Each half is judged by its neighbour, so both halves of D83D DE00 pass, while D83D at the
    // end of the text is refused.
    if (QChar::isHighSurrogate(c)) return i + 1 >= t.size() || !t[i + 1].isLowSurrogate();
    if (QChar::isLowSurrogate(c)) return i == 0 || !t[i - 1].isHighSurrogate();
    return false;
}

// Markup characters are tested first, so control is called only for what xmlNoAdmite refuses, once
// per UTF-16 unit.
QString textoXml(const QString& t, bool comillas, QString (*control)(QChar))
{
    QString s;
    s.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('&')) s += QLatin1String("&amp;");
        else if (c == QLatin1Char('<')) s += QLatin1String("&lt;");
        else if (c == QLatin1Char('>')) s += QLatin1String("&gt;");
        else if (comillas && c == QLatin1Char('"')) s += QLatin1String("&quot;");
        else if (xmlNoAdmite(t, i)) s += control(c);
        else s += c;
    }
    return s;
}

} // namespace kv::zip
