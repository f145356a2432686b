// The transfer of a company to the other engine: the company (the engine of the test) is copied
// into a new database of the other one, verified, and its menu entry pointed there; a cancel or a
// failure leaves nothing behind and the menu as it was.
#include "common/TestDb.h"
#include "CatalogoCompleto.h"
#include "controls/NewModule.h"
#include "controls/nAdo.h"
#include "controls/nButton.h"
#include "controls/nFrame.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/clsIni.h"
#include "maintenance/BitacoraMantenimiento.h"
#include "maintenance/MotorBases.h"
#include "maintenance/Traspaso.h"
#include "maintenance/UT_SQL_TRASPASA.h"

#include <QDir>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace pruebas_traspaso {
using namespace kv::maintenance;
using kvtest::Engine;

// Runs with either engine as the source; the target is the other one. GetParam() is thus the
// engine copied from, which is why the checks on the result look the opposite way round.
class TraspasoTest : public kvtest::DbTest {
protected:
    void registerSchema() override { kvtest::registraCatalogoCompleto(); }

    void SetUp() override
    {
        kvtest::DbTest::SetUp();
        // Skipping ends SetUp here, but Google Test still calls TearDown, which therefore has to
        // cope with m_servidor not being open.
        if (!kvtest::postgresAvailable()) GTEST_SKIP() << "the transfer needs both engines";
        static int n = 0;
        // Databases live on the shared server, so the process id keeps parallel runs apart and the
        // counter keeps the tests of one run apart, for example kvtras_4321_2.
        m_baseNueva = QStringLiteral("kvtras_%1_%2").arg(QCoreApplication::applicationPid()).arg(++n);
        m_menu = m_dir.filePath(QStringLiteral("Kronvale.MNU"));
        clsIni menu;
        // The file does not exist yet; reading it gives the menu its path, which SaveFile() below
        // uses.
        menu.ReadFile(m_menu);
        // The entry to be redirected. Its third value tells the engine, 1 for SQLite and 0 for the
        // server, and its database must equal what is later passed to Traspasa as the origin.
        ASSERT_GT(menu.Add(QStringLiteral("Prueba"), QStringLiteral("G"), GetParam() == Engine::Sqlite ? 1 : 0, QStringLiteral("aqui"),
                           baseOrigen(), QString(), QString()),
                  0);
        ASSERT_GT(menu.Add(QStringLiteral("Otra"), QStringLiteral("G"), 0, QStringLiteral("srv2:5433"), QStringLiteral("otra"),
                           QString(), QString()),
                  0);
        ASSERT_TRUE(menu.SaveFile());
        ASSERT_TRUE(cnn().beginTrans());
        // Data likely to suffer in a copy: an ñ and quotes in the name, and a null date wherever i
        // is a multiple of 3, 83 of the 250 rows.
        for (int i = 1; i <= 250; ++i)
            ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NFECA) VALUES (?, ?, ?)"),
                                    {i, QStringLiteral("Peña 'O' %1").arg(i), i % 3 ? QVariant(QDateTime(QDate(2020, 1, 1).addDays(i), QTime(0, 0))) : QVariant()}),
                      0);
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, 'X', 'ñ')")), 0);
        ASSERT_TRUE(cnn().commitTrans());
        // A connection of the test's own, used to look for the new database, to open it and to
        // drop it at the end.
        m_servidor.openPostgres(qEnvironmentVariable("KRONVALE_TEST_PG"));
    }
    void TearDown() override
    {
        // A database name cannot be a bound parameter in DROP DATABASE, so it goes into the text
        // through identificadorPg. IF EXISTS covers the tests that leave no database.
        if (m_servidor.isOpen()) m_servidor.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + identificadorPg(m_baseNueva));
        kvtest::DbTest::TearDown();
    }

    // For the server this is just the name in the menu and in the window; the data itself is read
    // through cnn().
    QString baseOrigen() { return GetParam() == Engine::Sqlite ? cnn().databaseName() : QStringLiteral("empresa_pg"); }
    // Fills in both kinds of target, the file and the server, so the same value serves either
    // direction.
    DestinoTraspaso destino()
    {
        DestinoTraspaso d;
        d.archivo = m_dir.filePath(QStringLiteral("Nueva.db"));
        d.servidor = kvtest::parteDelServidor(QStringLiteral("host")) + QLatin1Char(':') + kvtest::parteDelServidor(QStringLiteral("port"));
        d.usuario = kvtest::parteDelServidor(QStringLiteral("user"));
        d.password = kvtest::parteDelServidor(QStringLiteral("password"));
        d.base = m_baseNueva;
        return d;
    }
    // What the transfer made: the new file (and anything beside it) or the new database.
    QStringList hechos()
    {
        // Lists the whole folder except the menu, so a forgotten temporary or journal file makes
        // the comparison fail too.
        if (GetParam() == Engine::Postgres) {
            QStringList f = QDir(m_dir.path()).entryList(QDir::Files);
            f.removeAll(QStringLiteral("Kronvale.MNU"));
            return f;
        }
        return m_servidor.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {m_baseNueva}).toInt()
                   ? QStringList{m_baseNueva}
                   : QStringList{};
    }
    // Reads the menu from disk again and joins four fields per entry, Prueba first and Otra after
    // it. An empty user leaves a final "|", as in "0|srv2:5433|otra|".
    QString entradaMenu()
    {
        clsIni menu;
        menu.ReadFile(m_menu);
        QStringList campos;
        for (int i = 1; i <= menu.Count(); ++i)
            for (int c : {clsIni::Servidor, clsIni::Ubicacion, clsIni::BaseDatos, clsIni::Usuario})
                campos << menu.Data(i, c);
        return campos.join(QLatin1Char('|'));
    }
    OpcionesTraspaso opciones()
    {
        OpcionesTraspaso o;
        o.menu = m_menu;
        return o;
    }

    QTemporaryDir m_dir;
    QString m_menu, m_baseNueva;
    nConnection m_servidor;
};

TEST_P(TraspasoTest, CopiesTheCompanyToTheOtherEngineAndPointsTheMenuThere)
{
    BitacoraMantenimiento bitacora(EstiloBitacora::Traspasa);
    OpcionesTraspaso o = opciones();
    o.bitacora = &bitacora;
    const DestinoTraspaso d = destino();
    // Under mask 022 a new file would normally get mode 0644. Setting it makes the 0600 expected
    // below a result of the private temporary folder and not of the caller's mask. The mask
    // belongs to the process, so it is put back before the first ASSERT can leave the test.
    const mode_t mascara = ::umask(022);
    const ResultadoTraspaso r = Traspasa(cnn(), baseOrigen(), d, o);
    ::umask(mascara);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();

    nConnection nueva;
    ASSERT_TRUE(GetParam() == Engine::Sqlite ? OpenSQL(m_servidor, m_baseNueva, nueva) : nueva.openSqlite(d.archivo, false, true));
    if (GetParam() == Engine::Postgres) {
        // The new file, and its journal files, are shared as their folder is: here not at all.
        for (const QString& fin : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            struct stat st {};
            // The journal files are looked at while "nueva" is open, because SQLite deletes them
            // when the last connection closes.
            ASSERT_EQ(::stat(QFile::encodeName(d.archivo + fin).constData(), &st), 0) << fin.toStdString();
            // The mask drops the file type bits and keeps the permissions, so the number can be
            // compared as octal.
            EXPECT_EQ(int(st.st_mode & 07777), 0600) << fin.toStdString();
        }
    }
    // Compares the source with the copy through a new connection, independently of the check made
    // during the transfer.
    const Verificacion v = verifica(cnn(), nueva);
    EXPECT_TRUE(v.ok()) << v.diferentes().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(nueva.scalar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS]")).toInt(), 250);
    // Closing lets SQLite remove its journal files, which hechos() would otherwise list at the
    // end.
    nueva.close();

    // Pointing to the server gives engine 0, host:port, database and user; pointing to a file
    // gives engine 1, the folder, the full path and no user.
    const QString esperado = GetParam() == Engine::Sqlite
                                 ? QStringLiteral("0|%1|%2|%3").arg(d.servidor, m_baseNueva, d.usuario)
                                 : QStringLiteral("1|%1|%2|").arg(m_dir.path(), d.archivo);
    EXPECT_TRUE(entradaMenu().startsWith(esperado)) << entradaMenu().toStdString();
    EXPECT_TRUE(entradaMenu().endsWith(QStringLiteral("0|srv2:5433|otra|"))) << "the other company stays as it was";
    bool vista = false;
    // The log must have a row for the table with its number of records, kept as text.
    for (const auto& f : bitacora.renglones()) vista = vista || (f.texto == QStringLiteral("Traspasando: CATALOGO EMPLEADOS") && f.registros == QStringLiteral("250"));
    EXPECT_TRUE(vista);
    if (GetParam() == Engine::Postgres) {
        EXPECT_EQ(hechos(), QStringList{QStringLiteral("Nueva.db")}) << "no temporary file left";
    }
}

TEST_P(TraspasoTest, ACancelOrAFailureLeavesNothingAndTheMenuAsItWas)
{
    const QString menuAntes = entradaMenu();
    // Cancelled once the employees' table is under way.
    {
        // Atomic, so the flag can be raised in the callback while the transfer looks at it through
        // the pointer in the options.
        std::atomic<bool> cancelar{false};
        BitacoraMantenimiento bitacora(EstiloBitacora::Traspasa);
        // Called when a row of the log changes. Raising the flag on the employees' row makes the
        // cancel arrive during the copy, when the target already exists and has to be removed.
        bitacora.alCambiar = [&](int fila, bool) {
            if (bitacora.renglon(fila).texto == QStringLiteral("Traspasando: CATALOGO EMPLEADOS")) cancelar = true;
        };
        OpcionesTraspaso o = opciones();
        o.bitacora = &bitacora;
        o.cancelar = &cancelar;
        const ResultadoTraspaso r = Traspasa(cnn(), baseOrigen(), destino(), o);
        EXPECT_FALSE(r.ok);
        // A cancel is reported apart from a failure, though ok is false in both cases.
        EXPECT_TRUE(r.cancelado);
        EXPECT_EQ(hechos(), QStringList());
        EXPECT_EQ(entradaMenu(), menuAntes);
    }
    for (const char* paso : {"crear", "copia", "verifica", "menu"}) {
        OpcionesTraspaso o = opciones();
        // Returning false stops the transfer at the named step: for "copia", "crear" goes ahead
        // and the copy is refused. With "menu" the copy is already finished and verified, and must
        // still be removed.
        o.antesDe = [&](const QString& p) { return p != QLatin1String(paso); };
        const ResultadoTraspaso r = Traspasa(cnn(), baseOrigen(), destino(), o);
        EXPECT_FALSE(r.ok) << paso;
        EXPECT_FALSE(r.mensaje.isEmpty()) << paso;
        // The runs share one target name, so what one left behind would also get in the way of the
        // next.
        EXPECT_EQ(hechos(), QStringList()) << paso;
        EXPECT_EQ(entradaMenu(), menuAntes) << paso;
    }
    // A name with a point is refused before anything is made.
    DestinoTraspaso d = destino();
    d.base = QStringLiteral("EMP.2024");
    if (GetParam() == Engine::Sqlite) {
        const ResultadoTraspaso r = Traspasa(cnn(), baseOrigen(), d, opciones());
        EXPECT_EQ(r.mensaje, QStringLiteral("El nombre de la base de datos no puede contener el caracter del punto '.'"));
        EXPECT_EQ(m_servidor.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = 'EMP.2024'")).toInt(), 0);
    } else {
        // An existing file is replaced only when the user said so, and only by a whole copy.
        QFile f(d.archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
        f.close();
        // Without sobreescribir the existing file is reason enough to refuse.
        EXPECT_FALSE(Traspasa(cnn(), baseOrigen(), d, opciones()).ok);
        OpcionesTraspaso o = opciones();
        o.sobreescribir = true;
        // Permission to replace is given, but the run is stopped before the check; the old bytes
        // must still be there afterwards.
        o.antesDe = [](const QString& p) { return p != QLatin1String("verifica"); };
        EXPECT_FALSE(Traspasa(cnn(), baseOrigen(), d, o).ok);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("anterior"));
        f.close();
        // The same options without the stop go through, which shows that the refusal above came
        // from the hook.
        o.antesDe = nullptr;
        EXPECT_TRUE(Traspasa(cnn(), baseOrigen(), d, o).ok);
        EXPECT_EQ(hechos(), QStringList{QStringLiteral("Nueva.db")});
    }
    // In the SQLite case no transfer succeeded and the menu must be unchanged; in the other case
    // the last one did, so the menu must differ.
    EXPECT_EQ(entradaMenu() == menuAntes, GetParam() == Engine::Sqlite);
}

TEST_P(TraspasoTest, TheWindowOffersTheMenusServersAndGivesItsInputBackAfterAFailure)
{
    nAdo ado;
    const bool mostraba = ado.DisplayErrors();
    ado.setDisplayErrors(false);
    ado.setAdoCnProvider(GetParam() == Engine::Sqlite ? adoJet : adoSQL);
    ado.setAdoJetDatabase(baseOrigen());
    ado.setAdoSqlDatabase(baseOrigen());
    // The window finds the current company through this shared pointer. It points to a local
    // object, so it is cleared before the test returns.
    NewModule::shared().gAdo = &ado;
    const QByteArray home = qgetenv("KRONVALE_HOME");
    // Points the program's home to the temporary folder while the window lives. The inner block
    // destroys the window before the variable and the shared pointer are put back.
    qputenv("KRONVALE_HOME", m_dir.path().toUtf8());
    {
        UT_SQL_TRASPASA w;
        w.setMenu(m_menu);
        w.show();
        EXPECT_EQ(w.aSqlite(), GetParam() == Engine::Postgres);
        if (GetParam() == Engine::Sqlite) {
            // The company's own entry is a SQLite one and offers no server, which leaves that of
            // Otra. The list counts from 1.
            ASSERT_EQ(w.nServers->ListCount(), 1);
            EXPECT_EQ(w.nServers->List(1), QStringLiteral("srv2:5433"));
            w.nBD->setText(QStringLiteral("EMP.2024"));
            EXPECT_FALSE(w.Iniciar());
            EXPECT_TRUE(boxes().prompts().contains(QStringLiteral("El nombre de la base de datos no puede contener el caracter del punto '.'")));
            EXPECT_TRUE(w.Frame1->isVisible());
        } else {
            // The window proposes a file named after the company with ".db" added; it is emptied
            // next to provoke the refusal.
            EXPECT_TRUE(w.nText1->Text().toString().endsWith(QStringLiteral("empresa_pg.db")));
            w.nText1->setText(QString());
            EXPECT_FALSE(w.Iniciar());
            EXPECT_TRUE(boxes().prompts().contains(QStringLiteral("No se ha indicado la base de datos SQLite.")));
            EXPECT_TRUE(w.Frame2->isVisible());
        }
        // After the refusal the input page is still shown and the start button works again, so the
        // user can correct the value and retry.
        EXPECT_TRUE(w.nButton1[VentanaMantenimiento::kIniciar]->isEnabled());
        EXPECT_TRUE(w.isVisible());
    }
    qputenv("KRONVALE_HOME", home);
    NewModule::shared().gAdo = nullptr;
    ado.setDisplayErrors(mostraba);
}

KV_DB_TEST_SUITE(TraspasoTest);

TEST(Traspaso, DatabaseNamesAndMenuServers)
{
    // The result is the message for the user; an empty one means the name is accepted. A name of
    // blanks counts as missing.
    EXPECT_FALSE(ValidaNombreBase(QStringLiteral("EMP.2024")).isEmpty());
    EXPECT_FALSE(ValidaNombreBase(QStringLiteral("  ")).isEmpty());
    EXPECT_TRUE(ValidaNombreBase(QStringLiteral("EMP_2024")).isEmpty());
    QTemporaryDir dir;
    clsIni menu;
    menu.ReadFile(dir.filePath(QStringLiteral("m.MNU")));
    menu.Add(QStringLiteral("A"), QString(), 0, QStringLiteral("srv1"), QStringLiteral("a"), QString(), QString());
    menu.Add(QStringLiteral("B"), QString(), 1, QStringLiteral("/datos"), QStringLiteral("/datos/b.db"), QString(), QString());
    menu.Add(QStringLiteral("C"), QString(), 0, QStringLiteral("SRV1"), QStringLiteral("c"), QString(), QString());
    menu.Add(QStringLiteral("D"), QString(), 0, QStringLiteral("srv2:5433"), QStringLiteral("d"), QString(), QString());
    // B is a SQLite entry, so its folder is not a server, and "SRV1" repeats "srv1" when case is
    // ignored; the first spelling and the menu order are kept. The extra parentheses stop the
    // macro from splitting the list at its comma.
    EXPECT_EQ(ServidoresDelMenu(menu), (QStringList{QStringLiteral("srv1"), QStringLiteral("srv2:5433")}));
}

} // namespace pruebas_traspaso
