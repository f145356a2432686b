/*
 * Encrypts texts for storage, hashes and checks login passwords, and masks secrets in text such as
 * SQL. seal and unseal work under the installation key that loadKey reads or creates; sealShared
 * and unsealShared derive theirs from a passphrase and a context. Both pairs go through boxWith,
 * rawOf and openWith, so they share one stored form: a prefix, then base64 of nonce and box.
 * ready() has to succeed before libsodium is used, and g_keyFile is the one setting they share.
 * maskSql works apart from the keys: it cuts the statement into tokens, collects the character
 * ranges to hide and copies the rest.
 */
#include "core/Secrets.h"

#include "core/DataFolder.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Secrets {

namespace {

// isSealed tells a sealed text from a plain one by this prefix alone. maskText and maskSql spell
// the same characters out in their own patterns, so a change here must be made there too.
const QString kPrefix = QStringLiteral("kvs1:");
// Empty stands for the default file. It is looked up at each loadKey call, so a new path counts
// from the next seal or unseal.
QString g_keyFile;

bool ready()
{
    // sodium_init gives 0 the first time, 1 when it was already done and -1 on failure, hence >=
    // 0. The static keeps the first answer for the life of the process.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

// Wipes a buffer that held a secret before it is released.
struct Wipe {
    // A reference, so the buffer must be declared before its Wipe and may be filled afterwards:
    // the destructor clears whatever it holds on leaving the scope, by any return.
    QByteArray& b;
    // sodium_memzero is used because a plain memset just before release may be optimised away.
    ~Wipe() { if (!b.isEmpty()) sodium_memzero(b.data(), size_t(b.size())); }
};

// Reads the installation key, creating it when there is none. The file is written complete
// under a fresh temporary name and linked into place, so two programs starting together agree
// on one key.
bool loadKey(QByteArray& key, QString& error)
{
    const QString path = keyFile();
    const QByteArray native = QFile::encodeName(path);
    // The first pass reads the key or tries to create it; the second is for the program that lost
    // the race and now finds the other's file. A link that fails for another reason ends in the
    // error after the loop.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            // One byte more than a key is asked for, so a file that is too long is noticed: 33
            // bytes read against the 32 expected.
            key = f.read(crypto_secretbox_KEYBYTES + 1);
            f.close();
            if (key.size() != int(crypto_secretbox_KEYBYTES)) {
                error = QStringLiteral("La llave de la instalación (%1) está dañada.").arg(path);
                key.fill('\0');
                key.clear();
                return false;
            }
            // Keep it readable by its owner only even if someone loosened it.
            struct stat st{};
            // 077 covers the group and other bits: mode 0644 leaves 044 and is reset to 0600,
            // while 0600 leaves 0 and is not touched. A chmod that fails does not stop the key
            // from being used.
            if (::stat(native.constData(), &st) == 0 && (st.st_mode & 077) != 0)
                ::chmod(native.constData(), S_IRUSR | S_IWUSR);
            return true;
        }
        // A key that is there but cannot be opened is an error at once. Creating another makes no
        // sense, since texts already sealed depend on this one.
        if (QFileInfo::exists(path)) {
            error = QStringLiteral("No se pudo leer la llave de la instalación (%1).").arg(path);
            return false;
        }
        QByteArray fresh(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
        Wipe wipe{fresh};
        randombytes_buf(fresh.data(), size_t(fresh.size()));
        // An unpredictable name, created exclusively: nothing planted beside the key file (a
        // file or a link) is opened or followed.
        QByteArray tmp;
        bool written = false;
        // Each try draws a new name, because writeOwnerOnlyFile refuses one that exists. Other
        // failures, such as a full disk, use up the eight tries too.
        for (int i = 0; i < 8 && !written; ++i) {
            tmp = native + ".tmp" + QByteArray::number(qulonglong(randombytes_random()), 16)
                  + QByteArray::number(qulonglong(randombytes_random()), 16);
            written = writeOwnerOnlyFile(QFile::decodeName(tmp), fresh);
        }
        if (!written) {
            error = QStringLiteral("No se pudo crear la llave de la instalación (%1).").arg(path);
            return false;
        }
        // link() fails when the target exists, whereas rename() would replace a key another
        // program may already have sealed with. The temporary name goes in both cases; after a
        // successful link the data lives on under the final name.
        const bool linked = ::link(tmp.constData(), native.constData()) == 0;
        ::unlink(tmp.constData());
        if (linked) {
            key = fresh;
            // Gives key its own bytes, so that the Wipe on fresh clears the original buffer and
            // not a copy made at that moment.
            key.detach();
            return true;
        }
        // Another program created it first: read theirs.
    }
    error = QStringLiteral("No se pudo crear la llave de la instalación (%1).").arg(path);
    return false;
}

} // namespace

// Creates a new file and never overwrites: an existing path, even a link, gives false. True means
// that all the data was written, synced and closed; after a failure the partial file is removed.
bool writeOwnerOnlyFile(const QString& path, const QByteArray& data)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return false;
    // The mode is set before any byte is written, whatever the umask.
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    qsizetype done = 0;
    // write() may take less than it is offered: with 32 bytes to go and 20 taken, done is 20 and
    // the next turn sends the last 12. A call interrupted by a signal is repeated, and a result of
    // 0 counts as failure so the loop cannot spin.
    while (ok && done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += n;
    }
    // Synced before returning, so loadKey links the final name only to data already handed to the
    // disk.
    ok = ok && ::fsync(fd) == 0;
    // close() stands first in the expression so that it runs even when ok is already false.
    ok = ::close(fd) == 0 && ok;
    if (!ok) ::unlink(native.constData());
    return ok;
}

QString keyFile()
{
    return g_keyFile.isEmpty() ? kv::dataFile(QStringLiteral("kronvale.key")) : g_keyFile;
}

// An empty path goes back to the default file. Texts sealed under the former key do not open under
// another one.
void setKeyFile(const QString& path)
{
    g_keyFile = path;
}

// The salt is random, so hashing one password twice gives two different texts: compare with
// verifyPassword, not by equality. An empty result means failure, for instance too little memory,
// and must not be stored as a hash.
QString hashPassword(const QString& password)
{
    if (!ready()) return {};
    QByteArray pw = password.toUtf8();
    Wipe wipe{pw};
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, pw.constData(), quint64(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return QString::fromLatin1(out);
}

// Salt and cost limits are read from the hash itself, so hashes made under other limits still
// verify. False also covers a text that is no Argon2id hash and a libsodium that did not start.
bool verifyPassword(const QString& password, const QString& hash)
{
    if (!ready() || !isPasswordHash(hash)) return false;
    QByteArray pw = password.toUtf8();
    Wipe wipe{pw};
    const QByteArray h = hash.toLatin1();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), quint64(pw.size())) == 0;
}

// Looks at the start and the length, not at the whole format. crypto_pwhash_STRBYTES counts the
// closing zero, hence the strict comparison.
bool isPasswordHash(const QString& text)
{
    return text.startsWith(QStringLiteral("$argon2id$")) && text.size() < int(crypto_pwhash_STRBYTES);
}

// True also for a text that is not an Argon2id hash. A new hash needs the password itself, so the
// moment to ask is right after a successful verifyPassword.
bool needsRehash(const QString& hash)
{
    if (!ready() || !isPasswordHash(hash)) return true;
    const QByteArray h = hash.toLatin1();
    return crypto_pwhash_str_needs_rehash(h.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
}

bool isSealed(const QString& text)
{
    return text.startsWith(kPrefix);
}

namespace {

// The secret boxed under key, in the stored form.
QString boxWith(const QString& secret, const QByteArray& key)
{
    QByteArray plain = secret.toUtf8();
    Wipe wipePlain{plain};
    // Nonce (24 bytes), authentication tag (16) and the encrypted text lie in one buffer. The
    // secret "abc" takes 43 bytes, which become 60 base64 characters, 65 with the prefix.
    QByteArray out(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + plain.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    // A fresh nonce for each call: the same secret sealed twice gives different texts, and reusing
    // a nonce under one key would break the cipher's secrecy.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.constData()),
                          quint64(plain.size()), nonce, reinterpret_cast<const unsigned char*>(key.constData()));
    return kPrefix + QString::fromLatin1(out.toBase64());
}

// The stored form's nonce and box; empty (err set) when it is not one.
QByteArray rawOf(const QString& stored, QString& err)
{
    QByteArray raw;
    if (!ready()) {
        err = QStringLiteral("No se pudo iniciar el cifrado.");
    } else if (!isSealed(stored)) {
        err = QStringLiteral("El dato guardado no está cifrado con la llave de la instalación.");
    } else {
        // A character outside base64 makes the whole result empty, which the length test below
        // then reports as damage.
        raw = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // Exactly nonce plus tag is valid: it is a sealed empty text. Refusing less keeps the
        // sizes openWith computes from going negative.
        if (raw.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) {
            err = QStringLiteral("El dato cifrado está dañado.");
            raw.clear();
        }
    }
    return raw;
}

// raw must have passed rawOf. The tag is checked while opening, so a wrong key or a changed byte
// gives false and leaves out as it was.
bool openWith(const QByteArray& raw, const QByteArray& key, QString& out)
{
    const auto* nonce = reinterpret_cast<const unsigned char*>(raw.constData());
    const qsizetype boxSize = raw.size() - qsizetype(crypto_secretbox_NONCEBYTES);
    QByteArray plain(int(boxSize - qsizetype(crypto_secretbox_MACBYTES)), Qt::Uninitialized);
    Wipe wipePlain{plain};
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   quint64(boxSize), nonce, reinterpret_cast<const unsigned char*>(key.constData())) != 0)
        return false;
    out = QString::fromUtf8(plain);
    return true;
}

// The shared key: Argon2id of the passphrase, salted by the context, so that a weak passphrase
// costs a guesser as a login password does.
bool sharedKey(const QString& passphrase, const QString& context, QByteArray& key)
{
    QByteArray pw = passphrase.toUtf8();
    Wipe wipe{pw};
    const QByteArray ctx = QByteArrayLiteral("kronvale-compartida\n") + context.toUtf8();
    unsigned char salt[crypto_pwhash_SALTBYTES];
    // Hashing brings a context of any length to the fixed salt size. Nothing random enters, so
    // equal passphrase and context give the same key on every machine; a difference in letter case
    // already gives another.
    crypto_generichash(salt, sizeof salt, reinterpret_cast<const unsigned char*>(ctx.constData()), quint64(ctx.size()), nullptr, 0);
    key = QByteArray(int(crypto_secretbox_KEYBYTES), Qt::Uninitialized);
    // The cost limits are part of what determines the key and are not kept in the stored text.
    // Changing them would make texts already sealed this way impossible to open, unlike password
    // hashes, which carry their own.
    return crypto_pwhash(reinterpret_cast<unsigned char*>(key.data()), quint64(key.size()), pw.constData(), quint64(pw.size()), salt,
                         crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13)
           == 0;
}

} // namespace

// An empty secret is sealed like any other, so an empty result always means failure, with the
// reason in error.
QString seal(const QString& secret, QString* error)
{
    QString err;
    if (!ready()) err = QStringLiteral("No se pudo iniciar el cifrado.");
    QByteArray key;
    Wipe wipeKey{key};
    // The result is not needed: each failing path of loadKey fills err, which is tested next.
    if (err.isEmpty()) loadKey(key, err);
    if (!err.isEmpty()) {
        if (error) *error = err;
        return {};
    }
    if (error) error->clear();
    return boxWith(secret, key);
}

// An empty result may be a sealed empty text or a failure; ok tells them apart.
QString unseal(const QString& stored, bool* ok, QString* error)
{
    if (ok) *ok = false;
    QString err;
    const QByteArray raw = rawOf(stored, err);
    QByteArray key;
    Wipe wipeKey{key};
    if (err.isEmpty()) loadKey(key, err);
    if (!err.isEmpty()) {
        if (error) *error = err;
        return {};
    }
    QString out;
    if (!openWith(raw, key, out)) {
        if (error) *error = QStringLiteral("No se pudo descifrar el dato guardado: la llave de la instalación no corresponde o el dato está dañado.");
        return {};
    }
    if (ok) *ok = true;
    if (error) error->clear();
    return out;
}

// Uses no key file, so another installation that knows passphrase and context can open the text.
// It looks the same as one from seal: the caller has to remember which of the two made it.
QString sealShared(const QString& secret, const QString& passphrase, const QString& context, QString* error)
{
    QByteArray key;
    Wipe wipeKey{key};
    if (!ready() || !sharedKey(passphrase, context, key)) {
        if (error) *error = QStringLiteral("No se pudo iniciar el cifrado.");
        return {};
    }
    if (error) error->clear();
    return boxWith(secret, key);
}

QString unsealShared(const QString& stored, const QString& passphrase, const QString& context, bool* ok, QString* error)
{
    if (ok) *ok = false;
    QString err;
    const QByteArray raw = rawOf(stored, err);
    QByteArray key;
    Wipe wipeKey{key};
    // Derived only after the stored form proved well-formed, since Argon2id is slow by design.
    if (err.isEmpty() && !sharedKey(passphrase, context, key)) err = QStringLiteral("No se pudo iniciar el cifrado.");
    QString out;
    if (err.isEmpty() && !openWith(raw, key, out))
        err = QStringLiteral("No se pudo descifrar el dato guardado: los datos de conexión de la empresa no corresponden o el dato está dañado.");
    if (!err.isEmpty()) {
        if (error) *error = err;
        return {};
    }
    if (ok) *ok = true;
    if (error) error->clear();
    return out;
}

// A text without the prefix comes back unchanged with ok true, so values stored in plain still
// read. Texts from sealShared carry the prefix too and need unsealShared instead.
QString fromStored(const QString& stored, bool* ok, QString* error)
{
    if (!isSealed(stored)) {
        if (ok) *ok = true;
        if (error) error->clear();
        return stored;
    }
    return unseal(stored, ok, error);
}

bool isSecretColumn(const QString& name)
{
    // Login password hashes, clock users' passwords, and the clock rows whose connection texts
    // carry the clock's password and its outside database's password.
    static const QStringList columns{QStringLiteral("pass"), QStringLiteral("Tem_Password"), QStringLiteral("Rel_Datos"),
                                     QStringLiteral("Rel_SQLData")};
    QString n = name.trimmed();
    // Takes off one pair of brackets or quotes, so [PASS] matches pass. A name qualified by its
    // table does not match; callers pass the column part alone.
    if (n.size() >= 2 && ((n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']')))
                          || (n.startsWith(QLatin1Char('"')) && n.endsWith(QLatin1Char('"')))))
        n = n.mid(1, n.size() - 2);
    return columns.contains(n, Qt::CaseInsensitive);
}

QString mask()
{
    // The quotes belong to the mask, so the masked SQL still shows a text literal where the value
    // stood.
    return QStringLiteral("'********'");
}

QString maskText(const QString& text)
{
    static const QRegularExpression secret(QStringLiteral("kvs1:[A-Za-z0-9+/=]*|\\$argon2id\\$[^\\s',)|]*"));
    QString out = text;
    // No quotes here, unlike mask(): the match may lie inside a longer text that keeps its own.
    out.replace(secret, QStringLiteral("********"));
    return out;
}

namespace {
// Just enough of SQL to find the values that belong to a column.
struct Token {
    enum Kind { Name, Text, Number, Mark };
    Kind kind;
    // Character positions in the original string, end being one past the last, so that maskSql can
    // cut the ranges straight out of it.
    qsizetype start, end;
    QString word; // names unquoted; marks as written
};

QList<Token> tokens(const QString& s)
{
    QList<Token> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s.at(i);
        const qsizetype start = i;
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('\'')) {
            ++i;
            while (i < n) {
                if (s.at(i) == QLatin1Char('\'')) {
                    // A doubled quote is part of the text: 'O''Brien' is one token. A text that is
                    // never closed runs to the end of the string.
                    if (i + 1 < n && s.at(i + 1) == QLatin1Char('\'')) { i += 2; continue; }
                    ++i;
                    break;
                }
                ++i;
            }
            out.append({Token::Text, start, i, s.mid(start, i - start)});
        } else if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            qsizetype j = s.indexOf(close, i + 1);
            if (j < 0) j = n - 1;
            out.append({Token::Name, start, j + 1, s.mid(i + 1, j - i - 1)});
            i = j + 1;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            while (i < n && (s.at(i).isLetterOrNumber() || s.at(i) == QLatin1Char('_') || s.at(i) == QLatin1Char('$'))) ++i;
            out.append({Token::Name, start, i, s.mid(start, i - start)});
        } else if (c.isDigit()) {
            while (i < n && (s.at(i).isLetterOrNumber() || s.at(i) == QLatin1Char('.'))) ++i;
            out.append({Token::Number, start, i, s.mid(start, i - start)});
        } else {
            static const QStringList pairs{QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<="),
                                           QStringLiteral(">="), QStringLiteral("||")};
            // Two-character operators stay whole; otherwise <> would arrive as < and > and
            // isComparison would miss it.
            const QString two = s.mid(i, 2);
            i += pairs.contains(two) ? 2 : 1;
            out.append({Token::Mark, start, i, s.mid(start, i - start)});
        }
    }
    return out;
}

// An index outside the list gives false, which lets callers probe i - 1 or i + 2 without checking
// bounds.
bool isMark(const QList<Token>& t, qsizetype i, const char* mark)
{
    return i >= 0 && i < t.size() && t[i].kind == Token::Mark && t[i].word == QLatin1String(mark);
}

// Keywords arrive as names, so they are compared here without regard to case. Quotes are already
// gone from the word, so [insert] matches as well.
bool isWord(const QList<Token>& t, qsizetype i, const char* word)
{
    return i >= 0 && i < t.size() && t[i].kind == Token::Name && t[i].word.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// The equals sign also assigns, so SET pass = 'x' in an UPDATE is masked by the same branch as a
// condition.
bool isComparison(const QList<Token>& t, qsizetype i)
{
    return isMark(t, i, "=") || isMark(t, i, "<>") || isMark(t, i, "!=") || isWord(t, i, "like");
}

// The last token of a literal value starting at i (a signed number, or texts and numbers joined
// by ||); -1 when no literal starts there.
qsizetype literalEnd(const QList<Token>& t, qsizetype i)
{
    qsizetype j = i;
    if (isMark(t, j, "-") || isMark(t, j, "+")) ++j;
    if (j >= t.size() || (t[j].kind != Token::Text && t[j].kind != Token::Number)) return -1;
    // Goes on while || is followed by another literal: for 'a' || 'b' starting at token 4 the
    // result is 6. A ? or a function call never gets here, having returned -1 above.
    while (isMark(t, j + 1, "||") && j + 2 < t.size() && (t[j + 2].kind == Token::Text || t[j + 2].kind == Token::Number))
        j += 2;
    return j;
}

// The tokens of a parenthesised list, split at its top-level commas: [first, last] per item.
QList<QPair<qsizetype, qsizetype>> listItems(const QList<Token>& t, qsizetype open, qsizetype& close)
{
    // Expects open to be at the opening parenthesis. (1, F(2, 3), 4) gives three items, as the
    // comma inside F lies at depth 2. An empty list gives one item whose last token comes before
    // its first, which callers must test for.
    QList<QPair<qsizetype, qsizetype>> items;
    int depth = 0;
    qsizetype first = open + 1;
    for (qsizetype i = open; i < t.size(); ++i) {
        if (isMark(t, i, "(")) {
            ++depth;
        } else if (isMark(t, i, ")")) {
            if (--depth == 0) {
                items.append({first, i - 1});
                close = i;
                return items;
            }
        } else if (depth == 1 && isMark(t, i, ",")) {
            items.append({first, i - 1});
            first = i + 1;
        }
    }
    // Without a closing parenthesis the list runs to the end of the statement; close is then past
    // the last token, where isMark and isWord answer false.
    close = t.size();
    items.append({first, t.size() - 1});
    return items;
}
} // namespace

QString maskSql(const QString& sql)
{
    if (sql.isEmpty()) return sql;
    const QList<Token> t = tokens(sql);
    QList<QPair<qsizetype, qsizetype>> spans; // character ranges to mask
    const auto hide = [&](qsizetype first, qsizetype last) {
        if (first <= last && first >= 0 && last < t.size()) spans.append({t[first].start, t[last].end});
    };
    const auto secretName = [&](qsizetype i) { return i >= 0 && i < t.size() && t[i].kind == Token::Name && isSecretColumn(t[i].word); };

    for (qsizetype i = 0; i < t.size(); ++i) {
        // column = value, value = column
        if (isComparison(t, i)) {
            // The token just before the sign is the column part even when qualified: U.pass = 'x'
            // becomes U.pass = '********'.
            if (secretName(i - 1)) {
                const qsizetype end = literalEnd(t, i + 1);
                if (end >= 0) hide(i + 1, end);
            }
            // A name followed by a dot is a table or alias, not the column itself.
            if (secretName(i + 1) && !isMark(t, i + 2, ".")) {
                qsizetype first = i - 1;
                if (first >= 0 && (t[first].kind == Token::Text || t[first].kind == Token::Number)) {
                    // Walks back over literals joined by ||, so that 'a' || 'b' = pass is hidden
                    // from 'a' on.
                    while (isMark(t, first - 1, "||") && first - 2 >= 0
                           && (t[first - 2].kind == Token::Text || t[first - 2].kind == Token::Number))
                        first -= 2;
                    if (isMark(t, first - 1, "-")) --first;
                    hide(first, i - 1);
                }
            }
        }
        // INSERT INTO table (columns) VALUES (values)[, (values)...]
        if (isWord(t, i, "insert") && isWord(t, i + 1, "into")) {
            qsizetype j = i + 2;
            while (j < t.size() && !isMark(t, j, "(") && !isWord(t, j, "values") && !isWord(t, j, "select")) ++j;
            if (!isMark(t, j, "(")) continue;
            qsizetype close = 0;
            QList<bool> secret;
            // One flag per column in list order, so value k is judged by column k. The last token
            // of the item is the column name; the comparison skips the empty item of ().
            for (const auto& item : listItems(t, j, close)) secret.append(item.second >= item.first && secretName(item.second));
            if (!secret.contains(true) || !isWord(t, close + 1, "values")) continue;
            j = close + 2;
            while (isMark(t, j, "(")) {
                const auto items = listItems(t, j, close);
                // A value is hidden from its first to its last token, function calls included: (A,
                // pass) with (1, 'x') becomes (1, '********'). A lone ? stays, since it reveals
                // nothing.
                for (qsizetype k = 0; k < items.size() && k < secret.size(); ++k)
                    if (secret[k] && !(items[k].first == items[k].second && isMark(t, items[k].first, "?")))
                        hide(items[k].first, items[k].second);
                if (!isMark(t, close + 1, ",")) break;
                j = close + 2;
            }
            // Resumes after the last row, whose tokens have been dealt with.
            i = close;
        }
    }
    // Sealed values and hashes wherever they stand.
    for (const Token& k : t)
        if (k.kind == Token::Text && (k.word.startsWith(QLatin1String("'kvs1:")) || k.word.startsWith(QLatin1String("'$argon2"))))
            spans.append({k.start, k.end});

    // The passes above add ranges out of order and may add one twice; the single forward copy
    // below needs them by starting position.
    std::sort(spans.begin(), spans.end());
    QString out;
    qsizetype at = 0;
    for (const auto& sp : spans) {
        if (sp.first < at) { // inside or across the last mask: the mask covers it
            // Ranges 10 to 20 and 10 to 35 give one mask, and copying resumes at 35. Without the
            // maximum, a shorter range inside a longer one would move at back and reveal its tail.
            at = qMax(at, sp.second);
            continue;
        }
        out += QStringView(sql).mid(at, sp.first - at);
        out += mask();
        at = sp.second;
    }
    out += QStringView(sql).mid(at);
    // Catches sealed values that stand inside a longer literal or outside quotes, which the token
    // test does not see.
    return maskText(out);
}

} // namespace Secrets
