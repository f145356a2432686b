// Password hashes and sealed secrets under the installation key.
#include "core/Secrets.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Each test gets a key file of its own.
class SecretsTest : public ::testing::Test {
protected:
    void SetUp() override { Secrets::setKeyFile(dir.filePath("kronvale.key")); }
    void TearDown() override { Secrets::setKeyFile(QString()); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(SecretsTest, PasswordHashesVerifyAndAreSalted)
{
    const QString pw = QStringLiteral("Contraseña ñandú 123");
    const QString h1 = Secrets::hashPassword(pw);
    const QString h2 = Secrets::hashPassword(pw);
    ASSERT_TRUE(h1.startsWith("$argon2id$")) << h1.toStdString();
    EXPECT_NE(h1, h2);
    EXPECT_FALSE(h1.contains(pw));
    EXPECT_TRUE(Secrets::isPasswordHash(h1));
    EXPECT_FALSE(Secrets::needsRehash(h1));
    EXPECT_TRUE(Secrets::verifyPassword(pw, h1));
    EXPECT_TRUE(Secrets::verifyPassword(pw, h2));
    for (const QString& wrong : {QStringLiteral("contraseña ñandú 123"), QString(), pw + " "})
        EXPECT_FALSE(Secrets::verifyPassword(wrong, h1)) << wrong.toStdString();
    // A clear-text value in a password column is never taken as a hash of itself.
    EXPECT_FALSE(Secrets::isPasswordHash(pw));
    EXPECT_FALSE(Secrets::verifyPassword(pw, pw));
    EXPECT_FALSE(Secrets::verifyPassword(QString(), QString()));
    // The empty password still gets a real hash.
    EXPECT_TRUE(Secrets::verifyPassword(QString(), Secrets::hashPassword(QString())));
}

TEST_F(SecretsTest, SealedSecretsRoundTripAsTextUnderAnOwnerOnlyKey)
{
    EXPECT_FALSE(QFile::exists(Secrets::keyFile()));
    QString err;
    const QList<QString> secrets{QStringLiteral("postgres"), QString(), QStringLiteral("clave con 'comillas' y ñ; DROP"),
                                 QString(300, QChar('x'))};
    QStringList sealed;
    for (const QString& s : secrets) {
        const QString v = Secrets::seal(s, &err);
        EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        ASSERT_TRUE(Secrets::isSealed(v));
        EXPECT_FALSE(!s.isEmpty() && v.contains(s));
        for (QChar c : v) EXPECT_TRUE(c.unicode() < 128 && c.isPrint()) << v.toStdString(); // fits a text column
        bool ok = false;
        EXPECT_EQ(Secrets::unseal(v, &ok, &err), s);
        EXPECT_TRUE(ok);
        sealed << v;
    }
    EXPECT_NE(Secrets::seal("postgres"), sealed[0]); // fresh nonce each time

    // The key file was made on first use, 32 bytes, owner read/write only.
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(Secrets::keyFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(QFileInfo(Secrets::keyFile()).size(), 32);

    // A loosened key file is tightened again when used.
    ::chmod(QFile::encodeName(Secrets::keyFile()).constData(), 0644);
    EXPECT_EQ(Secrets::unseal(sealed[0]), QStringLiteral("postgres"));
    ASSERT_EQ(::stat(QFile::encodeName(Secrets::keyFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SecretsTest, ForeignDamagedOrClearValuesAreRefusedWithoutShowingThem)
{
    const QString v = Secrets::seal(QStringLiteral("s3creto"));
    ASSERT_FALSE(v.isEmpty());
    struct Case { QString stored; const char* errPart; };
    QString flipped = v;
    flipped[flipped.size() - 3] = flipped[flipped.size() - 3] == 'A' ? 'B' : 'A';
    const Case cases[] = {
        {QStringLiteral("s3creto"), "no está cifrado"},
        {QStringLiteral("kvs1:###"), "dañado"},
        {QStringLiteral("kvs1:AAAA"), "dañado"},
        {flipped, "no se pudo descifrar"},
    };
    for (const Case& c : cases) {
        bool ok = true;
        QString err;
        EXPECT_EQ(Secrets::unseal(c.stored, &ok, &err), QString());
        EXPECT_FALSE(ok);
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.errPart), Qt::CaseInsensitive)) << err.toStdString();
        EXPECT_FALSE(err.contains("s3creto"));
    }

    // Another installation's key cannot open it.
    QTemporaryDir other;
    Secrets::setKeyFile(other.filePath("kronvale.key"));
    bool ok = true;
    QString err;
    EXPECT_EQ(Secrets::unseal(v, &ok, &err), QString());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(err.contains("llave"));

    // A damaged key file is reported, not replaced (replacing it would lose every secret).
    QFile bad(Secrets::keyFile());
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("corta");
    bad.close();
    EXPECT_EQ(Secrets::seal("x", &err), QString());
    EXPECT_TRUE(err.contains(QStringLiteral("dañada")));
    EXPECT_EQ(QFileInfo(Secrets::keyFile()).size(), 5);
}
