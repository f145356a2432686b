#pragma once
// Login password hashes and the secrets the program must hand to a peer (database servers,
// clocks, the kiosk, mail), over libsodium.
//
// Password hashes are Argon2id strings ("$argon2id$..."), checked by verification only.
// Stored secrets are sealed with a per-installation key kept in the data folder (file
// "kronvale.key", created on first use, readable by its owner only) and written as text
// ("kvs1:" + base64 of nonce and box) so that they fit a text column or a settings value.
// Neither the secret nor the key ever appears in an error text.
#include <QByteArray>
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
// Seals a secret under a key drawn (Argon2id, slow on purpose) from a passphrase and a context
// that several installations hold alike, so that each of them opens it; the form is seal()'s.
QString sealShared(const QString& secret, const QString& passphrase, const QString& context, QString* error = nullptr);
// Opens what sealShared wrote with the same passphrase and context; ok false (and error set)
// otherwise.
QString unsealShared(const QString& stored, const QString& passphrase, const QString& context, bool* ok = nullptr,
                     QString* error = nullptr);
// True when the text has the form seal() writes.
bool isSealed(const QString& text);
// A stored secret in clear: a sealed value is opened; one stored before secrets were sealed
// reads as it is. ok false (an empty result, error set) when a sealed value cannot be opened.
QString fromStored(const QString& stored, bool* ok = nullptr, QString* error = nullptr);

// Writes a new file readable and writable by its owner only. Nothing already at the path (a
// file or a link) is opened or followed: the call fails instead. No partial file is left.
bool writeOwnerOnlyFile(const QString& path, const QByteArray& data);

// Columns whose values are secrets (passwords, password hashes, clock connection data that
// holds a password). Their values never reach an error box, error.log or an audit row.
bool isSecretColumn(const QString& name);
// What those texts show in place of a secret value.
QString mask();
// The SQL text with the values of secret columns (assignments, comparisons, INSERT value
// lists) and every sealed value or password hash replaced by the mask.
QString maskSql(const QString& sql);
// Any other text (a database message may quote a row): sealed values and hashes masked.
QString maskText(const QString& text);

// The key file (data folder "kronvale.key" unless replaced, for tests).
QString keyFile();
void setKeyFile(const QString& path);

} // namespace Secrets
