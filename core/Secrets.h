#pragma once
// Login password hashes and the secrets the program must hand to a peer (database servers,
// clocks, the kiosk, mail), over libsodium.
//
// Password hashes are Argon2id strings ("$argon2id$..."), checked by verification only.
// Stored secrets are sealed with a per-installation key kept in the data folder (file
// "kronvale.key", created on first use, readable by its owner only) and written as text
// ("kvs1:" + base64 of nonce and box) so that they fit a text column or a settings value.
// Neither the secret nor the key ever appears in an error text.
#include <QString>

namespace Secrets {

// Argon2id hash of the password with a fresh salt; empty when the hash could not be made.
QString hashPassword(const QString& password);
// True when the password matches a hash made by hashPassword.
bool verifyPassword(const QString& password, const QString& hash);
// True when the text is a password hash of the kind hashPassword makes.
bool isPasswordHash(const QString& text);
// True when the stored hash was made with weaker settings than the current ones.
bool needsRehash(const QString& hash);

// Seals a secret under the installation key; empty (and error set) on failure.
QString seal(const QString& secret, QString* error = nullptr);
// Opens a sealed value; ok false (and error set) when the value is not one or the key differs.
QString unseal(const QString& stored, bool* ok = nullptr, QString* error = nullptr);
// True when the text has the form seal() writes.
bool isSealed(const QString& text);

// The key file (data folder "kronvale.key" unless replaced, for tests).
QString keyFile();
void setKeyFile(const QString& path);

} // namespace Secrets
