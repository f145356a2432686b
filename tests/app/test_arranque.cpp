/*
 * Exercises how the program starts and how it finds, opens and lets go of its companies. The first
 * tests run tables of inputs through the command-line and terminal parsers and the calculator, and
 * check the number format. The clsIni test takes one menu file from memory to disk and back. The
 * Empresas tests connect an nAdo to SQLite paths in temporary folders and compare what lies on
 * disk before the connection and after it.
 */
#include "app/Arranque.h"
#include "app/Calculadora.h"
#include "app/Empresas.h"
#include "common/TestDb.h"
#include "controls/nAdo.h"
#include "core/ModoInicio.h"
#include "core/clsIni.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSysInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(Arranque, ModeFromProgramNameAndCommandLine)
{
    using M = kv::ModoInicio;
    // A bare first argument names a terminal, so ACME_E3 selects Terminal mode, while --demo and
    // --tareas leave it Normal; the Tareas.tsk after --tareas must not end up in terminal. The
    // station's mode comes from the program's file name, whatever its case.
    const struct {
        const char* program;
        QStringList args;
        M modo;
        const char* terminal;
        bool demo;
    } cases[] = {
        {"/opt/kv/kronvale", {}, M::Normal, "", false},
        {"/opt/kv/kronvale", {"--demo"}, M::Normal, "", true},
        {"/opt/kv/kronvale", {"ACME_E3"}, M::Terminal, "ACME_E3", false},
        {"/opt/kv/kronvale-leerrelojes", {}, M::LeerRelojes, "", false},
        {"./KRONVALE-LeerRelojes", {}, M::LeerRelojes, "", false},
        {"/opt/leerrelojes/kronvale", {}, M::Normal, "", false}, // only the program's own name counts
        {"/opt/kv/kronvale", {"--tareas", "Tareas.tsk"}, M::Normal, "", false},
    };
    for (const auto& c : cases) {
        const Arranque::Linea l = Arranque::Analizar(QString::fromUtf8(c.program), c.args);
        EXPECT_EQ(l.modo, c.modo) << c.program;
        EXPECT_EQ(l.terminal, QString::fromUtf8(c.terminal)) << c.program;
        EXPECT_EQ(l.demo, c.demo) << c.program;
    }
}

TEST(Arranque, TerminalCommandLine)
{
    // The text is cut at its first underscore: the company before it, then a screen letter and a
    // number. A small letter comes back as a capital (p12 gives P and 12), and the dash, zero and
    // space in C-0 7 still give 7.
    const struct {
        const char* text;
        bool ok;
        const char* empresa;
        char pantalla;
        int numero;
    } cases[] = {
        {"ACME_E3", true, "ACME", 'E', 3},
        {"Mi Empresa_p12", true, "Mi Empresa", 'P', 12},
        {"ACME_C-0 7", true, "ACME", 'C', 7},
        {"ACME_S_E1", true, "ACME", 'S', 0}, // parsed below as invalid screen
        {"ACME_X1", false, "", ' ', 0},
        {"ACME", false, "", ' ', 0},
        {"_E1", false, "", ' ', 0},
        {"ACME_", false, "", ' ', 0},
    };
    for (const auto& c : cases) {
        Arranque::Terminal t;
        QString error;
        const bool ok = Arranque::ParseTerminal(QString::fromUtf8(c.text), t, error);
        // ACME_S_E1 is read as company ACME with screen S, which is refused, and not as company
        // ACME_S with screen E. The row's other columns are not compared.
        if (c.pantalla == 'S') {
            EXPECT_FALSE(ok) << c.text; // first letter after the first underscore decides
            continue;
        }
        EXPECT_EQ(ok, c.ok) << c.text;
        if (!ok) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        EXPECT_EQ(t.empresa, QString::fromUtf8(c.empresa));
        EXPECT_EQ(t.pantalla, QLatin1Char(c.pantalla));
        EXPECT_EQ(t.numero, c.numero);
    }
}

TEST(Arranque, MexicanNumberFormatWhateverTheSystem)
{
    // German would print 1.234.567,50, so the expected text cannot come from a default that
    // happened to suit. QString::number follows the C locale whatever the default is, hence the
    // point in the second check.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_TRUE(Arranque::FormatoNumerico());
    EXPECT_EQ(QLocale().toString(1234567.5, 'f', 2), QStringLiteral("1,234,567.50"));
    EXPECT_EQ(QString::number(2023.191, 'f', 3), QStringLiteral("2023.191"));
}

TEST(Calculadora, Expressions)
{
    // Commas group thousands, so 1,200.5 + 0.5 is 1200.5 + 0.5 = 1201. Division by zero is a
    // failure told through ok, not an infinity, and so are an empty text and an unclosed
    // parenthesis.
    const struct { const char* expr; bool ok; double value; } cases[] = {
        {"1+2*3", true, 7}, {"(1+2)*3", true, 9}, {"-4/2", true, -2}, {"1,200.5 + 0.5", true, 1201},
        {"2/0", false, 0}, {"2+", false, 0}, {"abc", false, 0}, {"", false, 0}, {"(1", false, 0},
    };
    for (const auto& c : cases) {
        bool ok = false;
        const double v = Calculadora::Evaluar(QString::fromUtf8(c.expr), &ok);
        EXPECT_EQ(ok, c.ok) << c.expr;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.expr;
        }
    }
}

TEST(clsIni, MenuFileRoundTripWithSealedCredentials)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Kronvale.MNU"));
    clsIni menu;
    // ReadFile also settles where SaveFile writes, since SaveFile takes no path.
    ASSERT_TRUE(menu.ReadFile(path)) << "a missing file is an empty menu";
    EXPECT_EQ(menu.Count(), 0);
    // Add returns the new entry's position, counted from 1, or 0 when it refuses the entry. Names
    // are compared without regard to case or a trailing space, so "acme " collides with ACME and
    // the count stays at 2.
    EXPECT_EQ(menu.Add(QStringLiteral("ACME"), QStringLiteral("Norte"), 1, QString(), QStringLiteral("/datos/acme.db"),
                       QString(), QString()),
              1);
    EXPECT_EQ(menu.Add(QStringLiteral("Servidor SA"), QString(), 0, QStringLiteral("db1:5432"), QStringLiteral("servidor_sa"),
                       QStringLiteral("kronvale"), QStringLiteral("S3cr3t|o"), true),
              2);
    EXPECT_EQ(menu.Add(QStringLiteral("acme "), QString(), 1, QString(), QStringLiteral("x.db"), QString(), QString()), 0)
        << "a name already in the menu";
    ASSERT_TRUE(menu.SaveFile());

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    EXPECT_FALSE(raw.contains("S3cr3t")) << "passwords never in clear in the file";
    EXPECT_FALSE(raw.contains("kronvale\n"));

    // A second object has only the file to go by, so what it returns was really written. The 0 and
    // the true given to Add come back as the texts "0" and "1".
    clsIni again;
    ASSERT_TRUE(again.ReadFile(path));
    ASSERT_EQ(again.Count(), 2);
    EXPECT_EQ(again.Find(QStringLiteral("servidor sa")), 2);
    EXPECT_EQ(again.Data(2, clsIni::Clave), QStringLiteral("S3cr3t|o"));
    EXPECT_EQ(again.Data(2, clsIni::Usuario), QStringLiteral("kronvale"));
    EXPECT_EQ(again.Data(2, clsIni::Servidor), QStringLiteral("0"));
    EXPECT_EQ(again.Data(2, clsIni::Red), QStringLiteral("1"));
    EXPECT_EQ(again.Data(1, clsIni::Grupo), QStringLiteral("Norte"));
    EXPECT_EQ(again.dbFind(QStringLiteral("/datos/acme.db")), 1);
    EXPECT_EQ(again.dbFind(QStringLiteral("otra.db")), 0);
    EXPECT_EQ(again.dbDelete(QStringLiteral("/datos/acme.db")), 1);
    EXPECT_EQ(again.Count(), 1);
    EXPECT_EQ(again.Find(QStringLiteral("ACME")), 0);

    // At most 99 companies.
    clsIni full;
    full.ReadFile(dir.filePath(QStringLiteral("lleno.MNU")));
    for (int i = 1; i <= clsIni::kMaxEmpresas; ++i)
        ASSERT_EQ(full.Add(QStringLiteral("E%1").arg(i), QString(), 1, QString(), QStringLiteral("e%1.db").arg(i), QString(), QString()), i);
    EXPECT_EQ(full.Add(QStringLiteral("E100"), QString(), 1, QString(), QStringLiteral("e100.db"), QString(), QString()), 0);
}

TEST(Empresas, ReconnectCountdownThenGiveUp)
{
    nAdo ado;
    ado.setDisplayErrors(false);
    ado.setAdoCnProvider(adoJet);
    QTemporaryDir dir;
    ado.setAdoJetDatabase(dir.filePath(QStringLiteral("no-existe.db")));
    int waits = 0;
    QString error;
    // Three tries leave two gaps, so the callback runs twice, each time with the 10 seconds to
    // count down and an error to show. Returning true goes on to the next try.
    EXPECT_FALSE(Empresas::Conectar(ado, 3, 10, [&](int seconds, const QString& e) {
        EXPECT_EQ(seconds, 10);
        EXPECT_FALSE(e.isEmpty());
        ++waits;
        return true;
    }, error));
    EXPECT_EQ(waits, 2) << "a countdown between tries, none after the last";
    EXPECT_FALSE(error.isEmpty());
    waits = 0;
    // At the first call ++waits < 0 is 1 < 0, which is false, so the countdown counts as
    // cancelled.
    EXPECT_FALSE(Empresas::Conectar(ado, 3, 10, [&](int, const QString&) { return ++waits < 0; }, error));
    EXPECT_EQ(waits, 1) << "cancelling the countdown gives up";
    // SQLite by default creates a missing file on opening it, so a wrong path could otherwise pass
    // for a new company.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("no-existe.db")))) << "no empty company file is made";
}

// A swap of the company file killed between its renames (an earlier program's) left the company
// only under ".Respaldo" and a half-restored file beside it: the start puts the company back,
// removes the leftover, says what it found, and opens.
TEST(Empresas, StartSettlesWhatAKilledSwapLeftAndOpens)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("empresa.db"));
    {
        nConnection c;
        ASSERT_TRUE(c.openSqlite(base));
        ASSERT_GE(c.execute(QStringLiteral("CREATE TABLE [INSTALACION DE EMPRESA] (CIANOM TEXT)")), 0);
        ASSERT_GE(c.execute(QStringLiteral("INSERT INTO [INSTALACION DE EMPRESA] VALUES ('Arranque')")), 0);
    }
    ASSERT_TRUE(QFile::rename(base, base + QStringLiteral(".Respaldo")));
    QFile medio(base + QStringLiteral(".Recupera"));
    ASSERT_TRUE(medio.open(QIODevice::WriteOnly));
    medio.close();
    kvtest::MsgBoxRecorder cajas;
    nAdo ado;
    ado.setDisplayErrors(false);
    ado.setAdoCnProvider(adoJet);
    ado.setAdoJetDatabase(base);
    QString error;
    // With a single try there is no countdown, so the callback can be left empty.
    ASSERT_TRUE(Empresas::Conectar(ado, 1, 0, {}, error)) << error.toStdString();
    // Reading the row back tells the restored company from a new, empty database at the same path.
    EXPECT_EQ(ado.connection().scalar(QStringLiteral("SELECT CIANOM FROM [INSTALACION DE EMPRESA]")).toString(), QStringLiteral("Arranque"));
    ASSERT_EQ(cajas.prompts().size(), 1);
    EXPECT_EQ(cajas.prompts().at(0).count(QStringLiteral("Se encontró")), 2) << cajas.prompts().at(0).toStdString();
    EXPECT_FALSE(QFile::exists(base + QStringLiteral(".Respaldo")));
    EXPECT_FALSE(QFile::exists(base + QStringLiteral(".Recupera")));
    Empresas::Desconectar(ado);
}

// A clock-reading station signs nobody in: opening the company still tells other programs that it
// holds it and what it is, in a mark shared as the company's folder is; closing takes it back.
TEST(Empresas, AStationThatOpensACompanyFileSaysSoBesideIt)
{
    kv::setModoInicio(kv::ModoInicio::LeerRelojes);
    // The mode is global to the process; the guard puts it back even when an ASSERT leaves the
    // test early, so later tests do not run as a station.
    const auto normal = qScopeGuard([] { kv::setModoInicio(kv::ModoInicio::Normal); });
    for (const mode_t carpetaEmpresa : {mode_t(0700), mode_t(0770)}) {
        SCOPED_TRACE(carpetaEmpresa);
        QTemporaryDir dir;
        // The mode is set outright because QTemporaryDir makes its folder for the owner alone.
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), carpetaEmpresa), 0);
        const QString base = dir.filePath(QStringLiteral("empresa.db"));
        {
            nConnection c;
            ASSERT_TRUE(c.openSqlite(base));
            ASSERT_GE(c.execute(QStringLiteral("CREATE TABLE [INSTALACION DE EMPRESA] (CIANOM TEXT)")), 0);
        }
        kvtest::MsgBoxRecorder cajas;
        nAdo ado;
        ado.setDisplayErrors(false);
        ado.setAdoCnProvider(adoJet);
        ado.setAdoJetDatabase(base);
        QString error;
        ASSERT_TRUE(Empresas::Conectar(ado, 1, 0, {}, error)) << error.toStdString();
        const QDir carpeta(base + QStringLiteral(".kvequipos"));
        const QStringList marcas = carpeta.entryList(QDir::Files);
        ASSERT_EQ(marcas.size(), 1);
        QFile marca(carpeta.filePath(marcas.first()));
        ASSERT_TRUE(marca.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(marca.readAll()), QStringLiteral("la estación de lectura de relojes del equipo ") + QSysInfo::machineHostName());
        struct stat deCarpeta, deMarca;
        ASSERT_EQ(::stat(QFile::encodeName(carpeta.path()).constData(), &deCarpeta), 0);
        ASSERT_EQ(::stat(QFile::encodeName(marca.fileName()).constData(), &deMarca), 0);
        EXPECT_EQ(deCarpeta.st_mode & 0777, carpetaEmpresa);
        // The mark gets the folder's permissions less the execute bits: 0770 & 0666 = 0660, and
        // 0700 & 0666 = 0600. The match is exact, so a umask of 022, which would cut 0770 to 0750,
        // must not show in either.
        EXPECT_EQ(deMarca.st_mode & 0777, carpetaEmpresa & 0666);
        Empresas::Desconectar(ado);
        EXPECT_FALSE(carpeta.exists());
    }
}
