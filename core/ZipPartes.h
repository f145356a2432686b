#pragma once
// The parts of a zip package (.xlsx, .docx): one part read whole, and the package written again
// with some parts replaced. Every other entry is copied raw, as it is stored; the new package is
// written under a temporary name and moved into place, so a failed write leaves the original.
#include <QByteArray>
#include <QHash>
#include <QString>

namespace kv::zip {

// False when the package can't be opened, or the part is missing, larger than maxBytes or unreadable.
bool leeParte(const QString& paquete, const QString& parte, QByteArray& datos, qint64 maxBytes = 512LL * 1024 * 1024);

// Writes the package again with the given parts replaced (parts it lacks are not added).
// On failure a Spanish message in *error.
bool reescribe(const QString& paquete, const QHash<QString, QByteArray>& reemplazos, QString* error = nullptr);

} // namespace kv::zip
