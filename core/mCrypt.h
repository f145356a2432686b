#pragma once
// The program's reversible text scrambler. It hides nothing from a determined reader: it is
// kept only for texts a stored file format or a peer still expects in scrambled form. Secrets
// the program must protect go through the installation key (core/Secrets) instead.
#include <QString>

namespace mCrypt {

// Scrambles text with key. Printable ASCII characters (blank to "~") map onto printable ASCII,
// so the result may hold any of them, "|" included; other characters pass unchanged.
QString Crypt(const QString& text, const QString& key);
// Restores a text scrambled by Crypt with the same key.
QString DeCrypt(const QString& scrambled, const QString& key);

} // namespace mCrypt
