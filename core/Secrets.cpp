#include "core/Secrets.h"

#include "core/DataFolder.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Secrets {

namespace {

const QString kPrefix = QStringLiteral("kvs1:");
QString g_keyFile;

bool ready()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

// Wipes a buffer that held a secret before it is released.
struct Wipe {
    QByteArray& b;
    ~Wipe() { if (!b.isEmpty()) sodium_memzero(b.data(), size_t(b.size())); }
};

// Reads the installation key, creating it when there is none. The file is written complete
// under a temporary name and linked into place, so two programs starting together agree on
// one key.
bool loadKey(QByteArray& key, QString& error)
{
    const QString path = keyFile();
    const QByteArray native = QFile::encodeName(path);
    for (int attempt = 0; attempt < 2; ++attempt) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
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
            if (::stat(native.constData(), &st) == 0 && (st.st_mode & 077) != 0)
                ::chmod(native.constData(), S_IRUSR | S_IWUSR);
            return true;
        }
        if (QFileInfo::exists(path)) {
            error = QStringLiteral("No se pudo leer la llave de la instalación (%1).").arg(path);
            return false;
        }
        QByteArray fresh(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
        Wipe wipe{fresh};
        randombytes_buf(fresh.data(), size_t(fresh.size()));
        const QByteArray tmp = native + ".tmp" + QByteArray::number(qint64(::getpid()));
        const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC, S_IRUSR | S_IWUSR);
        if (fd < 0) {
            error = QStringLiteral("No se pudo crear la llave de la instalación (%1).").arg(path);
            return false;
        }
        const bool written = ::write(fd, fresh.constData(), size_t(fresh.size())) == fresh.size() && ::fsync(fd) == 0;
        ::close(fd);
        const bool linked = written && ::link(tmp.constData(), native.constData()) == 0;
        ::unlink(tmp.constData());
        if (!written) {
            error = QStringLiteral("No se pudo crear la llave de la instalación (%1).").arg(path);
            return false;
        }
        if (linked) {
            key = fresh;
            key.detach();
            return true;
        }
        // Another program created it first: read theirs.
    }
    error = QStringLiteral("No se pudo crear la llave de la instalación (%1).").arg(path);
    return false;
}

} // namespace

QString keyFile()
{
    return g_keyFile.isEmpty() ? kv::dataFile(QStringLiteral("kronvale.key")) : g_keyFile;
}

void setKeyFile(const QString& path)
{
    g_keyFile = path;
}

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

bool verifyPassword(const QString& password, const QString& hash)
{
    if (!ready() || !isPasswordHash(hash)) return false;
    QByteArray pw = password.toUtf8();
    Wipe wipe{pw};
    const QByteArray h = hash.toLatin1();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), quint64(pw.size())) == 0;
}

bool isPasswordHash(const QString& text)
{
    return text.startsWith(QStringLiteral("$argon2id$")) && text.size() < int(crypto_pwhash_STRBYTES);
}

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

QString seal(const QString& secret, QString* error)
{
    QString err;
    if (!ready()) err = QStringLiteral("No se pudo iniciar el cifrado.");
    QByteArray key;
    Wipe wipeKey{key};
    if (err.isEmpty()) loadKey(key, err);
    if (!err.isEmpty()) {
        if (error) *error = err;
        return {};
    }
    QByteArray plain = secret.toUtf8();
    Wipe wipePlain{plain};
    QByteArray out(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + plain.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.constData()),
                          quint64(plain.size()), nonce, reinterpret_cast<const unsigned char*>(key.constData()));
    if (error) error->clear();
    return kPrefix + QString::fromLatin1(out.toBase64());
}

QString unseal(const QString& stored, bool* ok, QString* error)
{
    if (ok) *ok = false;
    QString err;
    QByteArray raw;
    if (!ready()) {
        err = QStringLiteral("No se pudo iniciar el cifrado.");
    } else if (!isSealed(stored)) {
        err = QStringLiteral("El dato guardado no está cifrado con la llave de la instalación.");
    } else {
        raw = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (raw.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
            err = QStringLiteral("El dato cifrado está dañado.");
    }
    QByteArray key;
    Wipe wipeKey{key};
    if (err.isEmpty()) loadKey(key, err);
    if (!err.isEmpty()) {
        if (error) *error = err;
        return {};
    }
    const auto* nonce = reinterpret_cast<const unsigned char*>(raw.constData());
    const qsizetype boxSize = raw.size() - qsizetype(crypto_secretbox_NONCEBYTES);
    QByteArray plain(int(boxSize - qsizetype(crypto_secretbox_MACBYTES)), Qt::Uninitialized);
    Wipe wipePlain{plain};
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   quint64(boxSize), nonce, reinterpret_cast<const unsigned char*>(key.constData())) != 0) {
        if (error) *error = QStringLiteral("No se pudo descifrar el dato guardado: la llave de la instalación no corresponde o el dato está dañado.");
        return {};
    }
    if (ok) *ok = true;
    if (error) error->clear();
    return QString::fromUtf8(plain);
}

} // namespace Secrets
