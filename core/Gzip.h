#pragma once
// Gzip (RFC 1952) of whole files and of byte arrays, over zlib. Failures come back as a Spanish
// error text (empty on success); nothing is thrown and no half-written file is left behind.
#include <QByteArray>
#include <QString>

#include <functional>

// Compresses file into file + ".gz" (the original stays; callers delete it when they mean to).
QString Gzip(const QString& file);
// Decompresses a file ending ".gz" into the same name without ".gz" (the .gz file stays).
// Output beyond maxBytes is refused with an error and no file is left.
QString Gunzip(const QString& file, qint64 maxBytes);

namespace kv::gzip {

// Each piece of the gzip data as it goes by, in order: a check of the data costs no reading of
// its own (and, the gzip data being the smaller, the least hashing).
using Seen = std::function<void(const char* data, qsizetype size)>;

// Compresses source into target (written whole or not at all, readable by this user alone).
// level 1-9, -1 = zlib default.
// seen gets the gzip bytes as they are written.
QString compressFile(const QString& source, const QString& target, int level = -1, const Seen& seen = {});
// Decompresses a gzip source into target (readable by this user alone); concatenated members
// are joined as gunzip does.
// A few bytes of gzip can claim gigabytes: more than maxBytes of output is refused (the error
// names the limit) and target is not written. seen gets the gzip bytes as they are read.
QString decompressFile(const QString& source, const QString& target, qint64 maxBytes, const Seen& seen = {});

// Decompresses a gzip file chunk by chunk into consume, never holding the whole output (a small
// file may claim gigabytes). consume answering false stops the reading, with no error; a file
// that is not a complete gzip stream gives the same error as decompressFile.
QString inflateFile(const QString& source, const std::function<bool(const char*, qsizetype)>& consume);

// In memory: error receives the Spanish text on failure (and the result is empty).
QByteArray compress(const QByteArray& data, int level = -1, QString* error = nullptr);
// More than maxBytes of output (at most 1 GiB) is refused with an error.
QByteArray decompress(const QByteArray& data, qint64 maxBytes, QString* error = nullptr);

} // namespace kv::gzip
