#pragma once
// The parts of a zip package (.xlsx, .docx): one part read whole, and the package written again
// with some parts replaced. Every other entry is copied raw, as it is stored; the new package is
// written under a temporary name in the same folder, flushed to disk and renamed over the
// original in one step (keeping its permissions), so the package is never missing and a failed
// write leaves the original.
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kv::zip {

// False when the package can't be opened, or the part is missing, larger than maxBytes or unreadable.
bool leeParte(const QString& paquete, const QString& parte, QByteArray& datos, qint64 maxBytes = 512LL * 1024 * 1024);

// The names of the package's parts, in stored order; empty when it can't be opened.
QStringList nombres(const QString& paquete);

// Writes the package again with the given parts replaced (parts it lacks are not added) and
// the parts in `quitadas` left out. On failure a Spanish message in *error.
bool reescribe(const QString& paquete, const QHash<QString, QByteArray>& reemplazos, QString* error = nullptr,
               const QSet<QString>& quitadas = {});

// True when XML 1.0 can't hold the character at `i` in any form: a control character other than
// tab, line feed and carriage return, U+FFFE, U+FFFF, half a surrogate pair alone.
bool xmlNoAdmite(const QString& t, qsizetype i);

// Text for an element's content in a part: '&', '<' and '>' escaped ('"' too when `comillas`);
// a character XML 1.0 can't hold (xmlNoAdmite) is replaced by what `control` returns for it.
QString textoXml(const QString& t, bool comillas, QString (*control)(QChar));

} // namespace kv::zip
