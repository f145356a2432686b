// A repair killed at each of its steps, on both engines: the next start finds what the kill
// left, the company opens whole with its rows as they were, and the next repair completes and
// leaves nothing behind.
#include "common/TestDb.h"
#include "CatalogoCompleto.h"
#include "maintenance/MataEnPaso.h"
#include "controls/nAdo.h"
#include "core/Db.h"
#include "core/Secrets.h"
#include "maintenance/MotorBases.h"
#include "maintenance/Reparacion.h"
#include "maintenance/Sobrantes.h"

#include <QDir>
#include <QTemporaryDir>
#include <atomic>

namespace pruebas_mata_reparacion {
using namespace kv::maintenance;
using kvtest::Engine;

// The connection control set to the company as the company menu names it.
void ponEmpresa(nAdo& ado, bool sqlite, const QString& base)
{
    // For SQLite, base is the path of the company's file. For the server it is a database name,
    // and the host, port, user and password come from the test server's own settings.
    if (sqlite) {
        ado.setAdoCnProvider(adoJet);
        ado.setAdoJetDatabase(base);
        return;
    }
    ado.setAdoCnProvider(adoSQL);
    ado.setAdoSqlServer(kvtest::parteDelServidor(QStringLiteral("host")) + QLatin1Char(':') + kvtest::parteDelServidor(QStringLiteral("port")));
    ado.setAdoCnUsuario(kvtest::parteDelServidor(QStringLiteral("user")));
    ado.setAdoCnPassword(kvtest::parteDelServidor(QStringLiteral("password")));
    ado.setAdoSqlDatabase(base);
}

} // namespace pruebas_mata_reparacion

// The child: opens the company through its connection control and repairs it until the kill.
TEST(DISABLED_MataReparacionHija, Corre)
{
    using namespace pruebas_mata_reparacion;
    kvtest::registraCatalogoCompleto();
    // The key file is set per process, so the child must be given the path the fixture chose, or
    // it would not work with the same key as its parent.
    Secrets::setKeyFile(qEnvironmentVariable("KV_MATA_CLAVE"));
    kvtest::MsgBoxRecorder cajas;
    nAdo ado;
    ado.setDisplayErrors(false);
    ponEmpresa(ado, qEnvironmentVariable("KV_MATA_MOTOR") == QLatin1String("sqlite"), qEnvironmentVariable("KV_MATA_BASE"));
    ASSERT_EQ(ado.Connect(false), 0) << ado.ErrorDescription.toStdString();
    kv::setCompanyConnection(&ado.connection());
    OpcionesReparacion o;
    // The hook stops this process at the step the parent asked for. Repara's result goes unchecked
    // because the parent judges the run by whether the kill happened.
    o.antesDe = kvtest::mataEnPaso();
    Repara(o);
    kv::setCompanyConnection(nullptr);
    ado.Disconnect();
}

namespace pruebas_mata_reparacion {

class MataReparacionTest : public kvtest::DbTest {
protected:
    void registerSchema() override { kvtest::registraCatalogoCompleto(); }

    void SetUp() override
    {
        kvtest::DbTest::SetUp();
        // Returning here leaves only this SetUp, and TearDown still runs, so m_prueba stays null
        // and TearDown has to allow for that.
        if (IsSkipped() || HasFatalFailure()) return;
        Secrets::setKeyFile(m_dir.filePath(QStringLiteral("kronvale.key")));
        m_sqlite = GetParam() == Engine::Sqlite;
        QString error;
        if (m_sqlite) {
            m_base = m_dir.filePath(QStringLiteral("Empresa.db"));
            ASSERT_TRUE(CreateAccess(m_base, error)) << error.toStdString();
        } else {
            // Process id plus counter keeps names apart between concurrent runs and between tests
            // of one run: process 4321 gets kvmata_4321_1, then kvmata_4321_2.
            static std::atomic<int> n{0};
            m_base = QStringLiteral("kvmata_%1_%2").arg(QCoreApplication::applicationPid()).arg(++n);
            ASSERT_TRUE(CreateSQL(cnn(), m_base, error)) << error.toStdString();
        }
        ponEmpresa(ado, m_sqlite, m_base);
        m_mostraba = ado.DisplayErrors();
        ado.setDisplayErrors(false);
        // Kept before abre() makes ado's connection the company's. This one stays open while the
        // company is closed, and it is what lists, renames and drops server databases.
        m_prueba = &cnn();
        abre();
        nConnection& c = kv::cnn();
        ASSERT_GE(c.execute(QStringLiteral("INSERT INTO [INSTALACION DE EMPRESA] (CIANOM, VERSION) VALUES ('Prueba', 2020.5)")), 0);
        for (int i = 1; i <= 4; ++i)
            ASSERT_GE(c.execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NDIASDESC) VALUES (?, ?, 'SNNNNNN')"),
                                {i, QStringLiteral("EMPLEADO %1").arg(i)}),
                      0);
    }

    void TearDown() override
    {
        // The company is closed first because PostgreSQL refuses to drop a database that still has
        // sessions.
        cierra();
        ado.setDisplayErrors(m_mostraba);
        if (!m_sqlite && m_prueba) {
            // Dropping by prefix also clears copies and set-aside databases left by a test that
            // failed halfway.
            for (const QString& b : basesDelServidor()) m_prueba->execute(QStringLiteral("DROP DATABASE IF EXISTS ") + identificadorPg(b));
        }
        Secrets::setKeyFile(QString());
        kvtest::DbTest::TearDown();
    }

    // The start of the company as the program makes it: what a kill left is settled, then it opens.
    void abre()
    {
        // Assigned here and appended to below, so m_avisos holds the notices of the latest start
        // only. This first settling must precede Connect: a file or database cannot be freely
        // renamed while a connection holds it.
        m_avisos = AsientaAntesDeAbrir(ado);
        ASSERT_EQ(ado.Connect(false), 0) << ado.ErrorDescription.toStdString();
        kv::setCompanyConnection(&ado.connection());
        m_avisos << AsientaAlAbrir(ado.connection());
    }
    void cierra()
    {
        // The company connection is pointed back at the test's own before ado disconnects, so it
        // does not refer to a closed connection.
        kv::setCompanyConnection(m_prueba);
        ado.Disconnect();
    }

    // Finds the company and whatever has a name built on its own, such as a copy with a suffix. It
    // asks through m_prueba, so it also works while the company is closed or its database is
    // missing.
    QStringList basesDelServidor()
    {
        QStringList out;
        nRecordset rs = m_prueba->open(QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE ? ORDER BY datname"), {m_base + QLatin1Char('%')});
        for (; rs.ok() && !rs.eof(); rs.moveNext()) out << rs.value(0).toString();
        return out;
    }
    // What remains after taking away the company itself, SQLite's two side files, the key and the
    // kill's mark. On the server only database names are looked at, not m_dir. Another file a test
    // puts in m_dir would count as a leftover unless it is removed here too.
    QStringList restos()
    {
        QStringList out = m_sqlite ? QDir(m_dir.path()).entryList(QDir::Files) : basesDelServidor();
        for (const char* propio : {"", "-wal", "-shm"})
            out.removeAll((m_sqlite ? QStringLiteral("Empresa.db") : m_base) + QLatin1String(propio));
        out.removeAll(QStringLiteral("kronvale.key"));
        out.removeAll(QStringLiteral("marca"));
        return out;
    }
    // One entry per table, its row count and checksum. Names are lowercased and columns sorted
    // before summing, so a rebuilt table with its columns in another order or case still compares
    // equal. The company must be open.
    QMap<QString, QString> foto()
    {
        QMap<QString, QString> out;
        nConnection& c = kv::cnn();
        for (const QString& t : tablasDe(c)) {
            QStringList cols = kv::schema::catalogue().existingColumns(c, t);
            for (QString& col : cols) col = col.toLower();
            cols.sort();
            const Suma s = sumaTabla(c, t, cols);
            out[t.toLower()] = QString::number(s.filas) + QLatin1Char(':') + s.suma;
        }
        return out;
    }

    // Members are destroyed in reverse order, so m_dir goes before ado. The close in TearDown is
    // what releases the SQLite file before its folder is removed.
    nAdo ado;
    QTemporaryDir m_dir;
    QString m_base;
    bool m_sqlite = true;
    nConnection* m_prueba = nullptr;
    bool m_mostraba = true;
    QStringList m_avisos;
};

TEST_P(MataReparacionTest, UnaReparacionMuertaEnCadaPasoDejaLaEmpresaEnteraYLaSiguienteTermina)
{
    // Before: an older database; after: the one a clean repair makes. A repair of a repaired
    // database changes nothing, so from here on both states are the same rows.
    const auto viejo = foto();
    ASSERT_TRUE(Repara().ok);
    const auto reparada = foto();
    // If the repair had changed nothing, the comparisons with reparada below could not tell a
    // repaired company from an unrepaired one.
    ASSERT_NE(viejo, reparada);

    QStringList pasos = {QStringLiteral("version"), QStringLiteral("usuarios"), QStringLiteral("crear"), QStringLiteral("copia"),
                         QStringLiteral("verifica"), QStringLiteral("chequeos"), QStringLiteral("sello"), QStringLiteral("aparte"),
                         QStringLiteral("cambio"), QStringLiteral("borrado")};
    // Inserting at size minus one puts the step before the last: with ten steps it lands at index
    // 9, between "cambio" and "borrado".
    if (m_sqlite) pasos.insert(pasos.size() - 1, QStringLiteral("comprobacion"));
    for (const QString& paso : pasos) {
        SCOPED_TRACE(paso.toStdString());
        cierra();
        QString salida;
        const bool muerta = kvtest::correYMataEn(QStringLiteral("DISABLED_MataReparacionHija.Corre"), paso, m_dir.filePath(QStringLiteral("marca")),
                                                 {{QStringLiteral("KV_MATA_MOTOR"), m_sqlite ? QStringLiteral("sqlite") : QStringLiteral("pg")},
                                                  {QStringLiteral("KV_MATA_BASE"), m_base},
                                                  {QStringLiteral("KV_MATA_CLAVE"), m_dir.filePath(QStringLiteral("kronvale.key"))}},
                                                 &salida);
        // A step the repair never reaches ends the test here, so each name in pasos must be one
        // that Repara passes through on that engine.
        ASSERT_TRUE(muerta) << salida.toStdString();
        abre();
        EXPECT_EQ(foto(), reparada);
        // An empty list passes, since a kill at some steps may leave nothing to report.
        for (const QString& a : m_avisos) EXPECT_TRUE(a.startsWith(QStringLiteral("Se encontró"))) << a.toStdString();
        // Nothing waits for the next repair: the start removed a half-built copy too.
        EXPECT_TRUE(restos().isEmpty()) << restos().join(QLatin1Char(',')).toStdString() << " " << m_avisos.join(QLatin1Char('|')).toStdString();
        const ResultadoReparacion r = Repara();
        EXPECT_TRUE(r.ok) << r.mensaje.toStdString();
        EXPECT_EQ(foto(), reparada);
        EXPECT_TRUE(restos().isEmpty()) << restos().join(QLatin1Char(',')).toStdString();
    }
}

// An old copy left aside by a killed swap of an earlier program, with the company's own name
// missing, is put back at the start.
TEST_P(MataReparacionTest, LaBaseApartadaVuelveCuandoFaltaLaDeLaEmpresa)
{
    const auto antes = foto();
    cierra();
    if (m_sqlite) {
        ASSERT_TRUE(QFile::rename(m_base, m_base + QLatin1String(kFinAparte)));
        // Opening for writing creates an empty file, closed at once when the temporary goes. It
        // stands for a half-built copy beside the set-aside database.
        QFile(m_base + QLatin1String(kFinReparacion)).open(QIODevice::WriteOnly);
    } else {
        // Renamed from the test's connection after cierra(), since PostgreSQL does not rename a
        // database that is in use or the one the session is connected to.
        ASSERT_GE(m_prueba->execute(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(identificadorPg(m_base), identificadorPg(m_base + QStringLiteral("_R240305140709")))), 0);
    }
    abre();
    EXPECT_EQ(foto(), antes);
    // SQLite has two things to report, the file set aside and the half-built copy; the server has
    // only the renamed database.
    EXPECT_EQ(m_avisos.size(), m_sqlite ? 2 : 1) << m_avisos.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(restos().isEmpty()) << restos().join(QLatin1Char(',')).toStdString();
}

KV_DB_TEST_SUITE(MataReparacionTest);

} // namespace pruebas_mata_reparacion
