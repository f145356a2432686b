// Password hashes and sealed secrets under the installation key.
#include "core/Secrets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The key file is made exclusively, owner-only whatever the umask, and nothing planted beside it
// (a file or a link where a temporary name could be guessed) is written through.
TEST_F(SecretsTest, KeyFileIsCreatedExclusivelyAndNeverThroughAPlantedLink)
{
    const QString victim = dir.filePath("victima.txt");
    {
        QFile v(victim);
        ASSERT_TRUE(v.open(QIODevice::WriteOnly));
        v.write("intacto");
    }
    const QByteArray key = QFile::encodeName(Secrets::keyFile());
    // The name older versions used, planted as a link to another file.
    const QByteArray guessed = key + ".tmp" + QByteArray::number(qint64(::getpid()));
    ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), guessed.constData()), 0);

    const mode_t old = ::umask(0);
    const QString sealed = Secrets::seal(QStringLiteral("s3creto"));
    ::umask(old);
    ASSERT_TRUE(Secrets::isSealed(sealed));
    struct stat st{};
    ASSERT_EQ(::lstat(key.constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), QByteArray("intacto"));
    // Only the key and what the test planted are left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 3);

    // The writer itself refuses an existing file and a link (dangling or not), and follows neither.
    const QString planted = dir.filePath("plantado");
    const QString dangling = dir.filePath("colgante");
    ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(planted).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(dir.filePath("nuevo")).constData(), QFile::encodeName(dangling).constData()), 0);
    EXPECT_FALSE(Secrets::writeOwnerOnlyFile(planted, "x"));
    EXPECT_FALSE(Secrets::writeOwnerOnlyFile(dangling, "x"));
    EXPECT_FALSE(QFile::exists(dir.filePath("nuevo")));
    EXPECT_FALSE(Secrets::writeOwnerOnlyFile(victim, "x"));
    v.seek(0);
    EXPECT_EQ(v.readAll(), QByteArray("intacto"));
    const QString fresh = dir.filePath("fresco");
    ASSERT_TRUE(Secrets::writeOwnerOnlyFile(fresh, "abc"));
    ASSERT_EQ(::lstat(QFile::encodeName(fresh).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(QFileInfo(fresh).size(), 3);
}

// Error texts lose the values of the declared secret columns and every sealed value or hash,
// whatever the statement's shape; other values stay readable.
TEST(SecretsMask, SqlTextsShowTheMaskForSecretColumnsOnly)
{
    const QString m = Secrets::mask();
    struct Case { QString sql, shown; };
    const Case cases[] = {
        {"UPDATE [Relojes] SET [Rel_Desc]='Puerta',[Rel_Datos]='S1|4321|1' where [Rel_Cve]=1 and [Rel_Tipo]=8",
         "UPDATE [Relojes] SET [Rel_Desc]='Puerta',[Rel_Datos]=" + m + " where [Rel_Cve]=1 and [Rel_Tipo]=8"},
        {"INSERT INTO [Relojes] ([Rel_Cve],[Rel_Tipo],[Rel_Desc],[Rel_Datos],[Rel_SQLData]) VALUES (1,8,'Puerta','S1|4321|1','')",
         "INSERT INTO [Relojes] ([Rel_Cve],[Rel_Tipo],[Rel_Desc],[Rel_Datos],[Rel_SQLData]) VALUES (1,8,'Puerta'," + m + "," + m + ")"},
        {"insert into TEMPLET (TEM_CLAVE, Tem_Password) values (3, 'a,b''c'), (4, 77)",
         "insert into TEMPLET (TEM_CLAVE, Tem_Password) values (3, " + m + "), (4, " + m + ")"},
        {"select * from [usuarios derechos] u where u.pass = 'x' || 'y' and 'z'=PASS and NOMBRE='Ana'",
         "select * from [usuarios derechos] u where u.pass = " + m + " and " + m + "=PASS and NOMBRE='Ana'"},
        {"UPDATE T SET Tem_Password = -5, B = 'kvs1:QUJD+/=' WHERE pass LIKE 'a%'",
         "UPDATE T SET Tem_Password = " + m + ", B = " + m + " WHERE pass LIKE " + m},
        {"INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (?,?,?)", "INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (?,?,?)"},
        {"UPDATE [USUARIOS DERECHOS] SET pass=? WHERE USUARIO_ID=2", "UPDATE [USUARIOS DERECHOS] SET pass=? WHERE USUARIO_ID=2"},
        {"SELECT 'password' FROM X WHERE passes='abc'", "SELECT 'password' FROM X WHERE passes='abc'"},
    };
    for (const Case& c : cases) EXPECT_EQ(Secrets::maskSql(c.sql), c.shown) << c.sql.toStdString();
    EXPECT_EQ(Secrets::maskText("Failing row contains (1, kvs1:QUJD+/=, $argon2id$v=19$m=1$abc)."),
              QStringLiteral("Failing row contains (1, ********, ********)."));
    EXPECT_TRUE(Secrets::isSecretColumn("[rel_datos]"));
    EXPECT_FALSE(Secrets::isSecretColumn("Rel_Desc"));
}

// A secret sealed under a passphrase and context opens on any installation holding both (another
// key file), and with nothing else: not another passphrase, not another context, not the
// installation key. Its form is the sealed one, so that error texts mask it.
TEST_F(SecretsTest, SharedSealOpensWhereverPassphraseAndContextAreHeld)
{
    const QString secreto = QStringLiteral("Clave-del-rol-40");
    const QString contexto = QStringLiteral("kvconsola_empresa\nkronvale");
    QString err;
    const QString v = Secrets::sealShared(secreto, QStringLiteral("clave de la empresa"), contexto, &err);
    ASSERT_TRUE(Secrets::isSealed(v)) << err.toStdString();
    EXPECT_FALSE(v.contains(secreto));
    EXPECT_EQ(Secrets::maskText(v), QStringLiteral("********"));
    EXPECT_NE(Secrets::sealShared(secreto, QStringLiteral("clave de la empresa"), contexto), v); // a fresh nonce each time
    QTemporaryDir otra;
    Secrets::setKeyFile(otra.filePath(QStringLiteral("kronvale.key")));
    bool ok = false;
    EXPECT_EQ(Secrets::unsealShared(v, QStringLiteral("clave de la empresa"), contexto, &ok), secreto);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(QFile::exists(Secrets::keyFile())); // no installation key was needed
    const struct {
        QString clave, contexto;
    } ajenos[] = {{QStringLiteral("clave de la empresa "), contexto},
                  {QStringLiteral("clave de la empresa"), QStringLiteral("kvconsola_otra\nkronvale")},
                  {QString(), contexto}};
    for (const auto& a : ajenos) {
        EXPECT_TRUE(Secrets::unsealShared(v, a.clave, a.contexto, &ok, &err).isEmpty());
        EXPECT_FALSE(ok);
        EXPECT_FALSE(err.isEmpty());
    }
    EXPECT_TRUE(Secrets::unseal(v, &ok).isEmpty());
    EXPECT_FALSE(ok);
    // An empty passphrase still seals (a server that asks the company's user for none).
    EXPECT_EQ(Secrets::unsealShared(Secrets::sealShared(secreto, QString(), contexto), QString(), contexto, &ok), secreto);
    EXPECT_TRUE(ok);
}
