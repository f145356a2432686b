// Gzip of whole files and byte arrays: round trips, interoperability with the gzip tool, and
// failures that must come back as text without leaving a half-written file.
#include "core/Gzip.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Far above what these tests unpack.
constexpr qint64 kLimite = qint64(64) << 20;

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray randomBytes(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator gen(42);
    for (int i = 0; i < n; ++i) b[i] = char(gen.bounded(256));
    return b;
}

} // namespace

TEST(Gzip, FilesRoundTripKeepingTheOriginal)
{
    QTemporaryDir dir;
    const QByteArray text = QByteArray("NTRAB|Nombre|Días\r\n").repeated(20000); // several chunks
    const QList<QByteArray> contents{QByteArray(), QByteArray("a"), text, randomBytes(200 * 1024)};
    for (int i = 0; i < contents.size(); ++i) {
        const QString f = dir.filePath(QStringLiteral("datos%1.txt").arg(i));
        writeFile(f, contents[i]);
        EXPECT_EQ(Gzip(f), QString()) << i;
        EXPECT_TRUE(QFile::exists(f));
        QFile::remove(f);
        EXPECT_EQ(Gunzip(f + ".gz", kLimite), QString()) << i;
        EXPECT_EQ(readFile(f), contents[i]) << i;
        EXPECT_TRUE(QFile::exists(f + ".gz"));
    }
}

TEST(Gzip, ReadsAndWritesWhatTheGzipToolDoes)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gzip"));
    if (tool.isEmpty()) GTEST_SKIP() << "gzip not installed";
    QTemporaryDir dir;
    const QString a = dir.filePath("a.txt"), b = dir.filePath("b.txt");
    writeFile(a, "primera parte\n");
    writeFile(b, "segunda parte\n");
    // Concatenated members (gzip a; gzip b; cat) read back as one file, as gunzip does.
    ASSERT_EQ(QProcess::execute(tool, {"-k", a, b}), 0);
    QByteArray joined = readFile(a + ".gz") + readFile(b + ".gz");
    const QString both = dir.filePath("ambos.txt.gz");
    writeFile(both, joined);
    EXPECT_EQ(Gunzip(both, kLimite), QString());
    EXPECT_EQ(readFile(dir.filePath("ambos.txt")), QByteArray("primera parte\nsegunda parte\n"));

    // Ours is readable by the tool.
    const QString c = dir.filePath("c.bin");
    const QByteArray data = randomBytes(100000);
    writeFile(c, data);
    ASSERT_EQ(Gzip(c), QString());
    QProcess p;
    p.start(tool, {"-dc", c + ".gz"});
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput(), data);
}

TEST(Gzip, FailuresReturnSpanishTextAndLeaveNoTarget)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("no.txt");
    EXPECT_EQ(Gzip(missing), QStringLiteral("No existe el archivo '%1'.").arg(missing));
    EXPECT_FALSE(QFile::exists(missing + ".gz"));

    EXPECT_TRUE(Gunzip(dir.filePath("datos.txt"), kLimite).contains(QStringLiteral("extensión .gz")));

    // Not gzip, and a good file cut in the middle: both refused, neither target written.
    const QByteArray good = kv::gzip::compress(QByteArray("0123456789").repeated(5000));
    ASSERT_FALSE(good.isEmpty());
    const QList<QByteArray> bad{QByteArray("esto no es gzip"), good.left(good.size() / 2), good.left(5)};
    for (int i = 0; i < bad.size(); ++i) {
        const QString gz = dir.filePath(QStringLiteral("malo%1.gz").arg(i));
        writeFile(gz, bad[i]);
        const QString err = Gunzip(gz, kLimite);
        EXPECT_TRUE(err.contains(QStringLiteral("no es un archivo gzip válido o está dañado"))) << i << err.toStdString();
        EXPECT_FALSE(QFile::exists(gz.chopped(3))) << i;
    }

    // A failed write keeps an existing target untouched.
    const QString target = dir.filePath("existente.txt");
    writeFile(target, "contenido previo");
    writeFile(target + ".gz", "basura");
    EXPECT_FALSE(Gunzip(target + ".gz", kLimite).isEmpty());
    EXPECT_EQ(readFile(target), QByteArray("contenido previo"));
}

TEST(Gzip, InMemoryRoundTripAndErrors)
{
    const QByteArray data = QByteArray("Prenómina|").repeated(3000);
    QString err;
    const QByteArray z = kv::gzip::compress(data, 9, &err);
    EXPECT_TRUE(err.isEmpty());
    EXPECT_LT(z.size(), data.size() / 10);
    EXPECT_EQ(quint8(z[0]), 0x1f); // gzip magic
    EXPECT_EQ(quint8(z[1]), 0x8b);
    EXPECT_EQ(kv::gzip::decompress(z, kLimite, &err), data);
    EXPECT_TRUE(err.isEmpty());
    EXPECT_TRUE(kv::gzip::decompress(QByteArray(), kLimite, &err).isEmpty());
    EXPECT_FALSE(err.isEmpty());
    EXPECT_TRUE(kv::gzip::decompress(z.chopped(4), kLimite, &err).isEmpty());
    EXPECT_FALSE(err.isEmpty());
}

// A small file that claims far more than the caller allows is refused with the limit named,
// in memory and as a file (no target left), while output of exactly the limit still passes.
TEST(Gzip, OutputBeyondTheCallersLimitIsRefused)
{
    const QByteArray zeros(8 << 20, '\0');
    const QByteArray bomb = kv::gzip::compress(zeros, 9);
    ASSERT_LT(bomb.size(), 64 * 1024);
    QString err;
    EXPECT_TRUE(kv::gzip::decompress(bomb, 1 << 20, &err).isEmpty());
    EXPECT_EQ(err, QStringLiteral("El archivo '(memoria)' descomprimido excede el límite de 1048576 bytes."));
    EXPECT_EQ(kv::gzip::decompress(bomb, zeros.size(), &err), zeros);
    EXPECT_TRUE(err.isEmpty());
    EXPECT_TRUE(kv::gzip::decompress(bomb, zeros.size() - 1, &err).isEmpty());
    EXPECT_TRUE(err.contains(QStringLiteral("excede el límite")));

    QTemporaryDir dir;
    const QString gz = dir.filePath("grande.bin.gz");
    writeFile(gz, bomb);
    err = Gunzip(gz, 1 << 20);
    EXPECT_TRUE(err.contains(QStringLiteral("excede el límite de 1048576 bytes"))) << err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("grande.bin")));
    EXPECT_EQ(Gunzip(gz, zeros.size()), QString());
    EXPECT_EQ(QFileInfo(dir.filePath("grande.bin")).size(), zeros.size());
}
