/*
 * Runs data through zlib piece by piece, between files or between byte arrays. Two templates,
 * deflateStream and inflateStream, hold the loops, and the public functions hand them a reader and
 * a writer as lambdas. A reader marks the end of the data with an empty array. A writer that
 * answers false ends the loop with the internal text "write", which the file functions turn into a
 * proper message or, for a consumer that asked to stop, into success. File output goes through
 * QSaveFile and takes the target's name at commit, after the whole stream has succeeded.
 */
#include "core/Gzip.h"

#include "controls/ArchivoPrivado.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <zlib.h>

#include <limits>

namespace {

// Both the size of a file read and the size of the output buffer that zlib fills.
constexpr int kChunk = 64 * 1024;
// A byte array cannot hold more whatever the caller allows.
constexpr qint64 kMaxInMemory = qint64(1) << 30;

QString openError(const QString& file)
{
    if (!QFileInfo::exists(file))
        return QStringLiteral("No existe el archivo '%1'.").arg(file);
    return QStringLiteral("No se pudo abrir el archivo '%1'.").arg(file);
}

QString writeError(const QString& file)
{
    return QStringLiteral("No se pudo escribir el archivo '%1'.").arg(file);
}

QString corruptError(const QString& what)
{
    return QStringLiteral("El archivo '%1' no es un archivo gzip válido o está dañado.").arg(what);
}

// Pulls bytes from a reader and pushes them through deflate into a writer.
template <typename Read, typename Write>
QString deflateStream(Read read, Write write, int level, const QString& name)
{
    z_stream zs{};
    // 15 is the largest window (32 KB) and the added 16 asks zlib for a gzip header and trailer
    // instead of its own format. A negative level means the default; others are brought into 1..9,
    // so 0 becomes 1 and 12 becomes 9.
    if (deflateInit2(&zs, level < 0 ? Z_DEFAULT_COMPRESSION : qBound(1, level, 9), Z_DEFLATED, 15 + 16, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return QStringLiteral("No se pudo iniciar la compresión.");
    QByteArray in, out(kChunk, Qt::Uninitialized);
    QString err;
    int flush = Z_NO_FLUSH;
    do {
        bool ok = true;
        in = read(ok);
        if (!ok) { err = QStringLiteral("No se pudo leer el archivo '%1'.").arg(name); break; }
        // The empty piece that ends the input makes deflate flush what it holds and write the
        // trailer. An empty source therefore still gives a valid gzip member.
        flush = in.isEmpty() ? Z_FINISH : Z_NO_FLUSH;
        zs.next_in = reinterpret_cast<Bytef*>(in.data());
        zs.avail_in = uInt(in.size());
        // A completely filled buffer means deflate may hold more output, so it is called again
        // before new input is read. With 100 bytes produced, avail_out stays at 65436 and the loop
        // ends. If the output ended exactly at the buffer's edge, the extra call yields nothing,
        // hence the have > 0 test.
        do {
            zs.next_out = reinterpret_cast<Bytef*>(out.data());
            zs.avail_out = uInt(out.size());
            deflate(&zs, flush);
            const qsizetype have = out.size() - zs.avail_out;
            if (have > 0 && !write(out.constData(), have)) { err = QStringLiteral("write"); break; }
        } while (zs.avail_out == 0);
    } while (err.isEmpty() && flush != Z_FINISH);
    deflateEnd(&zs);
    return err;
}

QString limitError(const QString& what, qint64 limit)
{
    return QStringLiteral("El archivo '%1' descomprimido excede el límite de %2 bytes.").arg(what).arg(limit);
}

// Inflates gzip members one after another until the input ends, refusing to write more than
// limit bytes in all (a small file may claim any size).
template <typename Read, typename Write>
QString inflateStream(Read read, Write write, const QString& name, qint64 limit)
{
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 16) != Z_OK)
        return QStringLiteral("No se pudo iniciar la descompresión.");
    QByteArray in, out(kChunk, Qt::Uninitialized);
    QString err;
    // Together these two flags tell a complete stream from a truncated or empty one once the input
    // ends.
    bool inMember = false; // a member begun and not yet finished
    bool any = false;
    qint64 total = 0;
    for (;;) {
        bool ok = true;
        in = read(ok);
        if (!ok) { err = QStringLiteral("No se pudo leer el archivo '%1'.").arg(name); break; }
        if (in.isEmpty()) break;
        zs.next_in = reinterpret_cast<Bytef*>(in.data());
        zs.avail_in = uInt(in.size());
        // One piece of input can expand into many buffers and can hold the end of one member and
        // the start of the next, so it is worked through until no input is left.
        while (zs.avail_in > 0 && err.isEmpty()) {
            zs.next_out = reinterpret_cast<Bytef*>(out.data());
            zs.avail_out = uInt(out.size());
            const int rc = inflate(&zs, Z_NO_FLUSH);
            const qsizetype have = out.size() - zs.avail_out;
            total += have;
            // Checked before the write, so the writer never receives a byte beyond the limit.
            // Output of exactly limit bytes passes.
            if (total > limit) { err = limitError(name, limit); break; }
            if (have > 0 && !write(out.constData(), have)) { err = QStringLiteral("write"); break; }
            if (rc == Z_STREAM_END) {
                inMember = false;
                any = true;
                // Prepares for another member but keeps next_in and avail_in, so the remaining
                // bytes are read as the next header. Bytes that do not form a complete member end
                // in the corrupt-file error.
                inflateReset(&zs);
            } else if (rc == Z_OK || rc == Z_BUF_ERROR) {
                inMember = true;
                // No output and unread input in spite of a fresh buffer means inflate cannot
                // advance; without this exit the loop would spin forever.
                if (rc == Z_BUF_ERROR && zs.avail_in > 0 && have == 0) { err = corruptError(name); break; }
            } else {
                err = corruptError(name);
                break;
            }
        }
        if (!err.isEmpty()) break;
    }
    inflateEnd(&zs);
    // The input ended inside a member, or held none at all: a zero-byte file is an error here,
    // although compressing empty data is not.
    if (err.isEmpty() && (inMember || !any))
        err = corruptError(name);
    return err;
}

} // namespace

namespace kv::gzip {

QString compressFile(const QString& source, const QString& target, int level, const Seen& seen)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return openError(source);
    QSaveFile out(target);
    // What is packed here is company data.
    if (!kv::abrePrivado(out))
        return writeError(target);
    QString err = deflateStream(
        [&](bool& ok) { QByteArray b = in.read(kChunk); ok = in.error() == QFileDevice::NoError; return b; },
        [&](const char* d, qsizetype n) {
            // Called before the write, so seen also gets a piece whose write then fails.
            if (seen) seen(d, n);
            return out.write(d, n) == n;
        },
        level, source);
    if (err == QLatin1String("write")) err = writeError(target);
    // Drops the temporary file; a target that existed before keeps its old contents.
    if (!err.isEmpty()) { out.cancelWriting(); return err; }
    if (!out.commit()) return writeError(target);
    return {};
}

QString decompressFile(const QString& source, const QString& target, qint64 maxBytes, const Seen& seen)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return openError(source);
    QSaveFile out(target);
    // What is packed here is company data.
    if (!kv::abrePrivado(out))
        return writeError(target);
    QString err = inflateStream(
        [&](bool& ok) {
            QByteArray b = in.read(kChunk);
            ok = in.error() == QFileDevice::NoError;
            // seen gets the piece before it is inflated, so it may have seen data that later
            // proves corrupt. The empty piece at the end is not passed on.
            if (ok && seen && !b.isEmpty()) seen(b.constData(), b.size());
            return b;
        },
        [&](const char* d, qsizetype n) { return out.write(d, n) == n; }, source, maxBytes);
    if (err == QLatin1String("write")) err = writeError(target);
    if (!err.isEmpty()) { out.cancelWriting(); return err; }
    if (!out.commit()) return writeError(target);
    return {};
}

QString inflateFile(const QString& source, const std::function<bool(const char*, qsizetype)>& consume)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return openError(source);
    // Tells a stop asked for by consume from a real failure, since both leave inflateStream as
    // "write".
    bool parado = false;
    const QString err = inflateStream(
        [&](bool& ok) { QByteArray b = in.read(kChunk); ok = in.error() == QFileDevice::NoError; return b; },
        [&](const char* d, qsizetype n) { return !(parado = !consume(d, n)); }, source, std::numeric_limits<qint64>::max());
    // Data reaches consume before the member's trailer is checked, so an error can still come back
    // after pieces were consumed. After a stop, the rest of the file stays unchecked.
    return parado && err == QLatin1String("write") ? QString() : err;
}

QByteArray compress(const QByteArray& data, int level, QString* error)
{
    QByteArray result;
    // The first read hands over the whole array and the second answers empty, which ends the
    // stream.
    bool fed = false;
    QString err = deflateStream(
        [&](bool& ok) { ok = true; if (fed) return QByteArray(); fed = true; return data; },
        [&](const char* d, qsizetype n) { result.append(d, n); return true; }, level, QStringLiteral("(memoria)"));
    if (error) *error = err;
    return err.isEmpty() ? result : QByteArray();
}

// The limit used is the smaller of maxBytes and kMaxInMemory. Unlike compress, empty data gives an
// error, because it contains no gzip member.
QByteArray decompress(const QByteArray& data, qint64 maxBytes, QString* error)
{
    QByteArray result;
    bool fed = false;
    QString err = inflateStream(
        [&](bool& ok) { ok = true; if (fed) return QByteArray(); fed = true; return data; },
        [&](const char* d, qsizetype n) { result.append(d, n); return true; }, QStringLiteral("(memoria)"),
        qMin<qint64>(maxBytes, kMaxInMemory));
    if (error) *error = err;
    return err.isEmpty() ? result : QByteArray();
}

} // namespace kv::gzip

QString Gzip(const QString& file)
{
    return kv::gzip::compressFile(file, file + QStringLiteral(".gz"));
}

QString Gunzip(const QString& file, qint64 maxBytes)
{
    if (!file.endsWith(QStringLiteral(".gz"), Qt::CaseInsensitive))
        return QStringLiteral("El archivo '%1' no tiene la extensión .gz.").arg(file);
    // Cuts the last three characters whatever their case: "datos.GZ" goes to "datos", replacing a
    // file of that name.
    return kv::gzip::decompressFile(file, file.left(file.size() - 3), maxBytes);
}
