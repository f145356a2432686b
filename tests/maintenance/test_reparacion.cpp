// The repair and upgrade of a company database and its data checks, on a company opened through
// its connection control as the program opens it, on both engines.
#include "common/TestDb.h"
#include "CatalogoCompleto.h"
#include "controls/NewModule.h"
#include "controls/nAdo.h"
#include "core/Db.h"
#include "core/Insta.h"
#include "core/cAuditoria.h"
#include "core/RutinasAsistencia.h"
#include "core/Secrets.h"
#include "core/tUsuarios.h"
#include "maintenance/BitacoraMantenimiento.h"
#include "maintenance/ChequeosReparacion.h"
#include "maintenance/Reparacion.h"
#include "maintenance/UT_REPARAR.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"

#include <QDir>
#include <QTemporaryDir>
#include <atomic>

namespace pruebas_reparacion {
using namespace kv::maintenance;
using kvtest::Engine;

// A company of its own (an SQLite file, or a database on the test server) opened by a
// connection control as the main window opens it.
class ReparacionTest : public kvtest::DbTest {
protected:
    // foto() and the column checks ask kv::schema::catalogue() which columns a table has, so these
    // tests need the complete catalogue registered.
    void registerSchema() override { kvtest::registraCatalogoCompleto(); }

    // Builds a company on the engine under test, connects ado to it and makes ado's connection the
    // one kv::cnn() returns. The database has to exist before Connect, and the test's own
    // connection has to be kept in m_prueba before setCompanyConnection replaces it. An ASSERT
    // that fails here ends SetUp early, but googletest still runs TearDown, so the fields need
    // usable starting values.
    void SetUp() override
    {
        kvtest::DbTest::SetUp();
        // The key lives in the test's own directory and is set before anything is sealed. It then
        // lies beside the SQLite file, which is why restos() leaves it out.
        Secrets::setKeyFile(m_dir.filePath(QStringLiteral("kronvale.key")));
        QString error;
        if (GetParam() == Engine::Sqlite) {
            m_base = m_dir.filePath(QStringLiteral("Empresa.db"));
            ASSERT_TRUE(CreateAccess(m_base, error)) << error.toStdString();
            ado.setAdoCnProvider(adoJet);
            ado.setAdoJetDatabase(m_base);
        } else {
            // The process id and a counter keep database names apart between tests and between
            // test programs sharing one server: process 4321 uses kvrep_4321_1, then kvrep_4321_2.
            // The name is also the prefix by which basesDelServidor() finds what a repair created.
            static std::atomic<int> n{0};
            m_base = QStringLiteral("kvrep_%1_%2").arg(QCoreApplication::applicationPid()).arg(++n);
            ASSERT_TRUE(CreateSQL(cnn(), m_base, error)) << error.toStdString();
            ado.setAdoCnProvider(adoSQL);
            ado.setAdoSqlServer(kvtest::parteDelServidor(QStringLiteral("host")) + QLatin1Char(':') + kvtest::parteDelServidor(QStringLiteral("port")));
            ado.setAdoCnUsuario(kvtest::parteDelServidor(QStringLiteral("user")));
            ado.setAdoCnPassword(kvtest::parteDelServidor(QStringLiteral("password")));
            ado.setAdoSqlDatabase(m_base);
        }
        // The setting is kept so that TearDown can put it back, then turned off; a failed Connect
        // is reported by the ASSERT through ErrorDescription instead.
        m_mostraba = ado.DisplayErrors();
        ado.setDisplayErrors(false);
        ASSERT_EQ(ado.Connect(false), 0) << ado.ErrorDescription.toStdString();
        m_prueba = &cnn();
        kv::setCompanyConnection(&ado.connection());
        // Version 2020.5 is below the program's 2023.191, so the company starts out as one that
        // may be repaired. Tests that need another version update this row. The row count from
        // execute is not negative on success, hence the >= 0 here and below.
        ASSERT_GE(empresa().execute(QStringLiteral("INSERT INTO [INSTALACION DE EMPRESA] (CIANOM, VERSION) VALUES ('Prueba', 2020.5)")), 0);
    }

    // The order matters. The test's connection comes back first, so that kv::cnn() does not refer
    // to a company being closed. Then ado disconnects, because PostgreSQL refuses to drop a
    // database that still has sessions. Only after that are the databases dropped.
    void TearDown() override
    {
        kv::setCompanyConnection(m_prueba);
        ado.Disconnect();
        ado.setDisplayErrors(m_mostraba);
        if (GetParam() == Engine::Postgres) {
            // Dropping by prefix also removes what a failed repair left behind, not just the
            // company's own database. The name goes through identificadorPg because SQL accepts no
            // bound parameter in place of a database name.
            for (const QString& b : basesDelServidor()) cnn().execute(QStringLiteral("DROP DATABASE IF EXISTS ") + identificadorPg(b));
        }
        Secrets::setKeyFile(QString());
        kvtest::DbTest::TearDown();
    }

    // Asks for the current company connection at the time of the call, so a test that swaps
    // connections, or a repair that reconnects, is followed without keeping a stale reference.
    nConnection& empresa() { return kv::cnn(); }

    // The databases of this company on the server, the company's own among them.
    QStringList basesDelServidor()
    {
        QStringList out;
        // The prefix match returns the company itself and names built on it, such as m_base
        // followed by _F240305140709, which is the form NombreTemporal gives a rebuild on the
        // server.
        nRecordset rs = cnn().open(QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE ? ORDER BY datname"), {m_base + QLatin1Char('%')});
        for (; rs.ok() && !rs.eof(); rs.moveNext()) out << rs.value(0).toString();
        return out;
    }
    // What exists of the company besides itself: files beside it, or databases on the server.
    QStringList restos()
    {
        QStringList out = GetParam() == Engine::Sqlite ? QDir(m_dir.path()).entryList(QDir::Files) : basesDelServidor();
        // The -wal and -shm files are SQLite's own companions to an open database in write-ahead
        // mode, so they do not count as leftovers. On the server only the empty suffix matters: it
        // takes the company's own name off the list.
        for (const char* propio : {"", "-wal", "-shm"})
            out.removeAll((GetParam() == Engine::Sqlite ? QStringLiteral("Empresa.db") : m_base) + QLatin1String(propio));
        out.removeAll(QStringLiteral("kronvale.key"));
        return out;
    }
    // Every table's rows and checksum over all its columns.
    QMap<QString, QString> foto()
    {
        QMap<QString, QString> out;
        // Two of these maps are equal only if the same tables exist with the same row counts and
        // checksums, so comparing them before and after shows a lost or added table as well as a
        // changed value.
        for (const QString& t : tablasDe(empresa())) {
            QStringList cols = kv::schema::catalogue().existingColumns(empresa(), t);
            // Lower case and sorting hand the columns to sumaTabla in one fixed order, whatever
            // order or case the database reports them in. The table name is lowered for the same
            // reason.
            for (QString& c : cols) c = c.toLower();
            cols.sort();
            const Suma s = sumaTabla(empresa(), t, cols);
            out[t.toLower()] = QString::number(s.filas) + QLatin1Char(':') + s.suma;
        }
        return out;
    }

    // Fills the company with data a repair has to change, so that a test can see either the
    // changes or, when the repair is refused or fails, that none took place. The counts after a
    // good repair follow from here: four audit rows become three, three productivity rows become
    // one, and the three employees stay.
    void datosViejos()
    {
        nConnection& c = empresa();
        // An older database: the audit log without its key, a column and a table this program
        // lacks, a column it added since.
        ASSERT_GE(c.execute(QStringLiteral("DROP TABLE [MOVIMIENTOS AUDITORIA]")), 0);
        ASSERT_GE(c.execute(QStringLiteral("CREATE TABLE [MOVIMIENTOS AUDITORIA] (Aud_EmpCve INTEGER, Aud_Fecha TIMESTAMP, "
                                           "Aud_TipoMov INTEGER, Aud_Hora INTEGER)")),
                  0);
        const QString ins = QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, Aud_Fecha, Aud_TipoMov, Aud_Hora) VALUES (?, ?, ?, ?)");
        const QDateTime d(QDate(2024, 3, 5), QTime(0, 0));
        // The first two rows are equal and end as one. The other two differ from them and from
        // each other in employee or movement type, so both stay.
        for (const QVariantList& f : {QVariantList{7, d, 1, 800}, QVariantList{7, d, 1, 800}, QVariantList{8, d, 1, 800},
                                      QVariantList{8, d, 2, 800}})
            ASSERT_GE(c.execute(ins, f), 0);
        ASSERT_GE(c.execute(QStringLiteral("ALTER TABLE [CATALOGO EMPLEADOS] ADD COLUMN XVIEJA INTEGER")), 0);
        ASSERT_GE(c.execute(QStringLiteral("ALTER TABLE [CATALOGO EMPLEADOS] DROP COLUMN NRFC")), 0);
        // One row has year 0 and one has payroll 27; only the last, 2024 with payroll 1, outlives
        // the repair.
        for (const QVariantList& f : {QVariantList{0, 1}, QVariantList{2024, 27}, QVariantList{2024, 1}})
            ASSERT_GE(c.execute(QStringLiteral("INSERT INTO PRODUCTIVIDAD (PROD_ANIO, PROD_NUMNOMINA, PROD_EMPCVE, PROD_CONCEPTO) VALUES (?, ?, 1, 1)"), f), 0);
        ASSERT_GE(c.execute(QStringLiteral("CREATE TABLE [TABLA PROPIA] (X INTEGER)")), 0);
        ASSERT_GE(c.execute(QStringLiteral("INSERT INTO [TABLA PROPIA] (X) VALUES (1)")), 0);
        // Employee 1 has no rest-day text, so the Saturday and Sunday flags must produce NNNNNSS.
        // Employees 2 and 3 carry the same flags but already have SNNNNNN, which must win over
        // them. XVIEJA holds 5 so that the column left behind is not an empty one.
        for (int i = 1; i <= 3; ++i)
            ASSERT_GE(c.execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NDIASDESC, DescansoSabado, DescansoDomingo, XVIEJA) "
                                               "VALUES (?, ?, ?, 1, 1, 5)"),
                                {i, QStringLiteral("EMPLEADO %1").arg(i), i == 1 ? QVariant() : QVariant(QStringLiteral("SNNNNNN"))}),
                      0);
    }

    nAdo ado;
    // The directory goes when the fixture is destroyed, which is after TearDown has disconnected
    // ado from the file in it.
    QTemporaryDir m_dir;
    QString m_base;
    // Stays null if SetUp stops before reaching it; TearDown then hands that null to
    // setCompanyConnection.
    nConnection* m_prueba = nullptr;
    bool m_mostraba = true;
};

TEST_P(ReparacionTest, RebuildsTheCompanyWithTheProgramsSchemaAndLeavesNothingBehind)
{
    datosViejos();
    // Left by an earlier repair that never finished.
    if (GetParam() == Engine::Sqlite) {
        // An empty file under the very name NombreTemporal gives an SQLite rebuild. The repair has
        // to get past it, and restos() must not find it at the end.
        QFile f(m_base + QStringLiteral(".Reparacion"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    } else {
        // The first name reads as 5 March 2024, 14:07:09, and counts as an abandoned rebuild. The
        // second has month 13, so esBaseBasura does not take it for one.
        ASSERT_GE(cnn().execute(QStringLiteral("CREATE DATABASE ") + identificadorPg(m_base + QStringLiteral("_F240305140709"))), 0);
        ASSERT_GE(cnn().execute(QStringLiteral("CREATE DATABASE ") + identificadorPg(m_base + QStringLiteral("_F241305140709"))), 0);
    }
    // Set beforehand so that the check after the repair shows the state was given back, not merely
    // left at its default.
    kv::setEmpresaOn(true);
    BitacoraMantenimiento bitacora;
    OpcionesReparacion o;
    o.bitacora = &bitacora;
    const ResultadoReparacion r = Repara(o);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_TRUE(kv::EmpresaOn());
    ASSERT_TRUE(kv::hasCompanyConnection());
    // The repair ends on the same connection object of the same control, so code holding a
    // reference to it goes on working with the rebuilt database.
    EXPECT_EQ(&kv::cnn(), &ado.connection());

    nConnection& c = empresa();
    EXPECT_NEAR(c.scalar(QStringLiteral("SELECT VERSION FROM [INSTALACION DE EMPRESA]")).toDouble(), Insta::VersionPrograma, 1e-9);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT vPrograma FROM [INSTALACION DE EMPRESA]")).toLongLong(), NumeroDePrograma());
    // The version held in memory must move along with the one in the table; the two are separate
    // values.
    EXPECT_NEAR(Insta::VERSION, Insta::VersionPrograma, 1e-9) << "the login offers no further repair";
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT CIANOM FROM [INSTALACION DE EMPRESA]")).toString(), QStringLiteral("Prueba"));

    // Equal rows of the audit log end as one; the others all stay.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]")).toInt(), 3);
    // The column the program added gets the value standing for a missing one; the old
    // database's own column and table are left, and named.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS] WHERE NRFC = ' '")).toInt(), 3);
    EXPECT_FALSE(kv::schema::catalogue().existingColumns(c, QStringLiteral("CATALOGO EMPLEADOS")).contains(QStringLiteral("xvieja"), Qt::CaseInsensitive));
    EXPECT_FALSE(kv::schema::catalogue().tableExists(c, QStringLiteral("TABLA PROPIA")));
    const QString avisos = r.avisos.join(QLatin1Char('\n'));
    EXPECT_TRUE(avisos.contains(QStringLiteral("TABLA PROPIA"), Qt::CaseInsensitive)) << avisos.toStdString();
    EXPECT_TRUE(avisos.contains(QStringLiteral("XVIEJA"), Qt::CaseInsensitive)) << avisos.toStdString();
    // Rest days written from the flags where the text was empty; the others keep theirs.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT NDIASDESC FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 1")).toString(), QStringLiteral("NNNNNSS"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT NDIASDESC FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 2")).toString(), QStringLiteral("SNNNNNN"));
    // Productivity rows of no year or of payroll 27 go.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PRODUCTIVIDAD")).toInt(), 1);
    // No sign-in survives the rebuild.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM [USUARIOS LOCKS]")).toInt(), 0);

    bool copiaVista = false;
    // The copy line is looked for anywhere in the log because its position depends on the order in
    // which tables are copied. The creation line has a fixed place, row 1.
    for (const auto& f : bitacora.renglones()) copiaVista = copiaVista || f.texto == QStringLiteral("Traspasando CATALOGO EMPLEADOS");
    EXPECT_TRUE(copiaVista);
    EXPECT_EQ(bitacora.renglon(1).texto, QStringLiteral("Creando una Nueva base de Datos"));

    // Nothing of the rebuild remains; a leftover whose name does not read as a date stays.
    QStringList esperados;
    if (GetParam() == Engine::Postgres) esperados << m_base + QStringLiteral("_F241305140709");
    EXPECT_EQ(restos(), esperados);
    // This state is global to the process, so it is put back for the tests that follow.
    kv::setEmpresaOn(false);
}

TEST_P(ReparacionTest, ANewerDatabaseIsRefusedNamingBothVersions)
{
    // 2024.1 is above the program's 2023.191. The message must show both with three decimals, so
    // 2024.1 appears as 2024.100.
    ASSERT_GE(empresa().execute(QStringLiteral("UPDATE [INSTALACION DE EMPRESA] SET VERSION = 2024.1")), 0);
    const auto antes = foto();
    const ResultadoReparacion r = Repara();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensaje.contains(QStringLiteral("2024.100")) && r.mensaje.contains(QStringLiteral("2023.191"))) << r.mensaje.toStdString();
    EXPECT_EQ(foto(), antes);
    EXPECT_TRUE(restos().isEmpty());
}

TEST_P(ReparacionTest, AnotherWorkstationConnectedRefusesTheRepair)
{
    ASSERT_GE(empresa().execute(QStringLiteral("INSERT INTO [USUARIOS DERECHOS] (USUARIO_ID, NOMBRE) VALUES (2, 'CAPTURISTA')")), 0);
    nConnection otra;
    // A second session on the same database stands for the other workstation: the same file opened
    // again on SQLite, or another server connection to the same database.
    ASSERT_TRUE(GetParam() == Engine::Sqlite ? otra.openSqlite(m_base, false, true) : OpenSQL(empresa(), m_base, otra));
    nConnection* mia = &kv::cnn();
    tUsuarios segunda;
    segunda.ComputerName = QStringLiteral("ESTACION-2");
    // The company connection is swapped while the second user signs in, so the sign-in is made on
    // the other session under its own computer name. It is swapped back before Repara, which must
    // run as this workstation.
    kv::setCompanyConnection(&otra);
    ASSERT_TRUE(segunda.USUARIO_OPEN(2));
    kv::setCompanyConnection(mia);
    // Taken after the sign-in, so whatever the sign-in wrote is part of the state that has to stay
    // unchanged.
    const auto antes = foto();

    const ResultadoReparacion r = Repara();
    EXPECT_FALSE(r.ok);
    // The notice carries a count of one: the other workstation's user.
    EXPECT_EQ(r.mensaje, AvisoUsuariosConectados(1));
    EXPECT_EQ(foto(), antes);
    EXPECT_TRUE(restos().isEmpty());
    // The sign-out goes through the session that signed in, and mia is put back so that TearDown
    // finds the connection ado owns.
    kv::setCompanyConnection(&otra);
    segunda.USUARIO_CLOSE();
    kv::setCompanyConnection(mia);
}

TEST_P(ReparacionTest, AFailureAtAnyStepLeavesTheCompanyAsItWas)
{
    datosViejos();
    // One picture serves the whole loop. Since the repair is tried again after each failure, a
    // change left by an earlier step would also show up in the later ones.
    const auto antes = foto();
    for (const char* paso : {"version", "usuarios", "crear", "copia", "verifica", "chequeos", "sello", "aparte", "cambio"}) {
        kv::setEmpresaOn(true);
        OpcionesReparacion o;
        // Returning false stops the repair just before the named step; the other steps go ahead.
        // If Repara did not ask about one of these names, that round would succeed and the r.ok
        // check would report it.
        o.antesDe = [&](const QString& p) { return p != QLatin1String(paso); };
        const ResultadoReparacion r = Repara(o);
        EXPECT_FALSE(r.ok) << paso;
        EXPECT_FALSE(r.mensaje.isEmpty()) << paso;
        EXPECT_TRUE(kv::EmpresaOn()) << paso;
        // An ASSERT and not an EXPECT, because foto() on the next line works through the company
        // connection.
        ASSERT_TRUE(kv::hasCompanyConnection()) << paso;
        EXPECT_EQ(foto(), antes) << paso;
        EXPECT_EQ(restos(), QStringList()) << paso;
    }
    kv::setEmpresaOn(false);
    // And the company still repairs afterwards.
    EXPECT_TRUE(Repara().ok);
}

TEST_P(ReparacionTest, DataChecksRunTwiceChangeNothingTheSecondTime)
{
    nConnection& c = empresa();
    ASSERT_GE(c.execute(QStringLiteral("INSERT INTO [CATALOGO CENTROS DE COSTOS] (CCTO_ID, nivel, CDESCVARIABLE, CTURNOS) VALUES ('01 02', 2, 1, '1,2')")), 0);
    // Employees 1 and 2 have rest days and get a row in MOVIMIENTOS DESCANSOS; employee 3 has none
    // and gets no row, so two are expected. Only employee 1 has additional data: 0102 is two
    // fields of two digits, which the checks widen to 0001 and 0002 and fill with zeros to twenty
    // characters.
    for (int i = 1; i <= 3; ++i)
        ASSERT_GE(c.execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NCCTO, NDEP, NDIASDESC, NDATOS_ADICIONALES) VALUES (?, 'E', 1, 2, ?, ?)"),
                            {i, i == 3 ? QStringLiteral("NNNNNNN") : QStringLiteral("NNNNNSS"), i == 1 ? QStringLiteral("0102") : QString()}),
                  0);
    ASSERT_GE(c.execute(QStringLiteral("INSERT INTO [CATALOGO DATOS ADICIONALES] (CVETIPO, CVEID, DESCRIPCION) VALUES (1, 1, 'TALLA')")), 0);
    // A pending kiosk setting: seven fields parted by bars, the sixth being the sealed password.
    // The checks move it into CATALOGO EMPRESAS KIOSKO and leave the register entry blank.
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("KI_CONTROL"),
                                               QStringLiteral("S|S|servidor|3|usuario|") + Secrets::seal(QStringLiteral("secreta")) + QStringLiteral("|1")));

    ASSERT_TRUE(Chequeos::Todos());
    const auto primera = foto();
    ASSERT_TRUE(Chequeos::Todos());
    const auto segunda = foto();
    // Compared table by table, not map against map, so that a failure names the table the second
    // run changed. Widening the additional data a second time, for instance, would show here.
    for (auto it = primera.begin(); it != primera.end(); ++it) EXPECT_EQ(segunda.value(it.key()), it.value()) << it.key().toStdString();

    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS]")).toInt(), 2) << "NNNNNNN gets no row";
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT CTURNOS2 FROM [CATALOGO CENTROS DE COSTOS]")).toString(), QStringLiteral("1,2"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT NDATOS_ADICIONALES FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 1")).toString(),
              QStringLiteral("00010002000000000000"));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("ReparaADIC")).trimmed(), QStringLiteral("1"));
    // The kiosk's database password is stored sealed, never as the pending text held it.
    const QString pass = c.scalar(QStringLiteral("SELECT BDPASS FROM [CATALOGO EMPRESAS KIOSKO] WHERE CLAVE = 1")).toString();
    EXPECT_TRUE(Secrets::isSealed(pass)) << pass.toStdString();
    // Unsealing gives back the original text, so the password was sealed once and not sealed again
    // on top of the first seal.
    EXPECT_EQ(Secrets::unseal(pass), QStringLiteral("secreta"));
    EXPECT_TRUE(RutinasAsistencia::RegisterGet(QStringLiteral("KI_CONTROL")).trimmed().isEmpty());
}

TEST_P(ReparacionTest, MovementSummaryOfEachEmployee)
{
    nConnection& c = empresa();
    struct Mov {
        int trab;
        QDate fecha;
        const char* tipo;
    };
    // Employee 1 is hired, leaves and returns, so the hire date expected is that of the return, 1
    // February 2022, with no leaving date. Employee 2 ends on a leave, so both dates stay and the
    // employee is no longer active.
    QList<Mov> movs = {{1, {2020, 3, 1}, "A"}, {1, {2021, 6, 15}, "B"}, {1, {2022, 2, 1}, "R"},
                       {2, {2020, 3, 1}, "A"}, {2, {2021, 6, 15}, "B"}};
    // Fourteen monthly movements for employee 3: the hire in January 2010, then thirteen changes
    // up to February 2011.
    for (int i = 0; i < 14; ++i) movs.append({3, QDate(2010, 1, 1).addMonths(i), i ? "M" : "A"});
    for (int t = 1; t <= 3; ++t)
        ASSERT_GE(c.execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM) VALUES (?, 'E')"), {t}), 0);
    for (const Mov& m : movs)
        ASSERT_GE(c.execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS MOVIMIENTOS] (MTRAB, MFECHA, MTIPO, MSUELDO, MSDI) VALUES (?, ?, ?, 100.456, 50)"),
                            {m.trab, QDateTime(m.fecha, QTime(0, 0)), QString::fromLatin1(m.tipo)}),
                  0);
    ASSERT_TRUE(Chequeos::GeneraEmpleadosMovtos());

    struct Esperado {
        int trab;
        bool vigente;
        QDate alta, baja;
    };
    // The date expected in NEMPFECB when the employee has no leave in force.
    const QDate cero(1899, 12, 30);
    for (const Esperado& e : {Esperado{1, true, {2022, 2, 1}, cero}, Esperado{2, false, {2020, 3, 1}, {2021, 6, 15}},
                              Esperado{3, true, {2010, 1, 1}, cero}}) {
        nRecordset rs = c.open(QStringLiteral("SELECT NVIGENTE, NEMPFECA, NEMPFECB, NIMSS_MOVTOS FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"), {e.trab});
        ASSERT_TRUE(rs.ok() && !rs.eof());
        EXPECT_EQ(rs.toBool(QStringLiteral("NVIGENTE")), e.vigente) << e.trab;
        EXPECT_EQ(rs.toDate(QStringLiteral("NEMPFECA")), e.alta) << e.trab;
        EXPECT_EQ(rs.toDate(QStringLiteral("NEMPFECB")), e.baja) << e.trab;
        // The history starts with the newest movement, written as its type and then day, month and
        // two-digit year: M010211 is the change of 1 February 2011. The text is 240 characters
        // long for all three employees, though they have three, two and fourteen movements.
        const QString h = rs.text(QStringLiteral("NIMSS_MOVTOS"));
        EXPECT_EQ(h.size(), 240);
        if (e.trab == 3) {
            // The ten newest of fourteen: the hire and the three oldest changes are cut.
            EXPECT_TRUE(h.startsWith(QStringLiteral("M010211"))) << h.toStdString();
            EXPECT_FALSE(h.contains(QLatin1Char('A')));
        }
    }
}

TEST_P(ReparacionTest, TheWindowRepairsFromItsButtonAndInDirectModeClosesItself)
{
    kv::setEmpresaOn(true);
    {
        UT_REPARAR w;
        w.show();
        // The users control exists only when the window is opened for its button; in direct mode
        // the pointer is null, so code using it has to check.
        ASSERT_NE(w.ctl_Usuarios1, nullptr);
        EXPECT_TRUE(w.Iniciar());
        EXPECT_TRUE(boxes().prompts().contains(QStringLiteral("Proceso concluido satisfactoriamente.")));
        EXPECT_EQ(w.nGrid1->TextMatrix(1, 1).toString(), QStringLiteral("Creando una Nueva base de Datos"));
        EXPECT_GT(w.nGrid1->Rows(), 10);
        EXPECT_TRUE(w.TimeCount->Caption().startsWith(QStringLiteral("Tiempo ")));
        EXPECT_TRUE(w.isVisible()) << "started from its button, the window stays for the user to close";
    }
    boxes().clear();
    // The first repair already brought the version up to date. Setting it back to 2020 makes the
    // version check below prove that the direct window did the work.
    ASSERT_GE(empresa().execute(QStringLiteral("UPDATE [INSTALACION DE EMPRESA] SET VERSION = 2020")), 0);
    UT_REPARAR directa(true);
    EXPECT_EQ(directa.ctl_Usuarios1, nullptr);
    // exec() returns only once the dialog is closed, and nobody presses anything here, so the
    // window has to start the repair and accept itself.
    EXPECT_EQ(directa.exec(), QDialog::Accepted);
    EXPECT_NEAR(empresa().scalar(QStringLiteral("SELECT VERSION FROM [INSTALACION DE EMPRESA]")).toDouble(), Insta::VersionPrograma, 1e-9);
    EXPECT_TRUE(kv::EmpresaOn());
    kv::setEmpresaOn(false);
}

TEST_P(ReparacionTest, TheAuditLogKeepsEveryRowThatDiffersAndCollapsesEqualOnes)
{
    nConnection& c = empresa();
    // An older log: rows sharing employee, date-time and type were allowed.
    ASSERT_GE(c.execute(QStringLiteral("DROP TABLE [MOVIMIENTOS AUDITORIA]")), 0);
    ASSERT_GE(c.execute(QStringLiteral("CREATE TABLE [MOVIMIENTOS AUDITORIA] (Aud_EmpCve INTEGER, Aud_Fecha TIMESTAMP, Aud_TipoMov INTEGER, "
                                       "Aud_Hora INTEGER, Aud_Importe DOUBLE PRECISION, Aud_Usuario INTEGER, Aud_Terminal INTEGER, "
                                       "Aud_Valido INTEGER, Aud_FechaProc TIMESTAMP, Aud_EntSalida VARCHAR(10), Aud_Valor VARCHAR(255))")),
              0);
    const QDateTime d(QDate(2024, 3, 5), QTime(8, 0, 0));
    const QDateTime dia(QDate(2024, 3, 5), QTime(0, 0));
    // The columns that vary between the rows; employee 9, date-time, movement type 800 and the
    // rest are the same in all of them. A null valor is stored as NULL.
    struct Fila {
        const char* caso;
        int hora;
        double importe;
        const char* valor;
    };
    const Fila filas[] = {
        {"equal in every column, twice", 800, 1.0, "a"},
        {"equal in every column, twice", 800, 1.0, "a"},
        {"same key, another amount", 800, 2.0, "a"},
        {"same key, another value text", 800, 1.0, "b"},
        {"only the hour code differs", 801, 1.0, "a"},
        // The repair writes a text's default (one blank) for a NULL: these two become one row.
        {"a NULL where the other row has the default", 802, 1.0, nullptr},
        {"the default where the other row has a NULL", 802, 1.0, " "},
    };
    // The INSERT names no columns, so its values follow the order of the CREATE TABLE above: the
    // four after the date-time are type, hour, amount and user.
    for (const Fila& f : filas)
        ASSERT_GE(c.execute(QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] VALUES (9, ?, 800, ?, ?, 0, 0, 1, ?, '0', ?)"),
                            {d, f.hora, f.importe, dia, f.valor ? QVariant(QString::fromLatin1(f.valor)) : QVariant()}),
                  0)
            << f.caso;

    const ResultadoReparacion r = Repara();
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    // Rows sharing employee, date-time and type are numbered within them.
    const auto quedan = [&] {
        // Gives the rows as sorted text, such as "800 1 a". A value of one blank shows as two
        // blanks at the end, the separator and the value itself. Aud_Cons is left out of the text,
        // so the comparison does not depend on which row got which number.
        QStringList out;
        nRecordset rs = empresa().open(QStringLiteral("SELECT Aud_Hora, Aud_Importe, Aud_Valor, Aud_Cons FROM [MOVIMIENTOS AUDITORIA] "
                                                      "ORDER BY Aud_Hora, Aud_Importe, Aud_Valor"));
        for (; rs.ok() && !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3").arg(rs.toLong(QStringLiteral("Aud_Hora"))).arg(rs.toDouble(QStringLiteral("Aud_Importe"))).arg(rs.text(QStringLiteral("Aud_Valor")));
        return out;
    };
    EXPECT_EQ(quedan(), (QStringList{QStringLiteral("800 1 a"), QStringLiteral("800 1 b"), QStringLiteral("800 2 a"), QStringLiteral("801 1 a"),
                                     QStringLiteral("802 1  ")}));
    QList<int> numeros;
    for (nRecordset rs = empresa().open(QStringLiteral("SELECT Aud_Cons FROM [MOVIMIENTOS AUDITORIA] ORDER BY Aud_Cons")); !rs.eof(); rs.moveNext())
        numeros << int(rs.toLong(QStringLiteral("Aud_Cons")));
    // Seven rows become five, numbered from 0 without gaps. The rows with hours 801 and 802 are in
    // the same run because the hour is not part of what groups them.
    EXPECT_EQ(numeros, (QList<int>{0, 1, 2, 3, 4}));

    // The rebuilt log refuses a second row of that employee, date-time and type under the same
    // number; the writer moves on a second, and a second repair keeps every row as it is.
    const QString ins = QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, Aud_Fecha, Aud_TipoMov, Aud_Hora, Aud_Importe, Aud_Usuario, "
                                       "Aud_Terminal, Aud_Valido, Aud_FechaProc, Aud_EntSalida, Aud_Valor) VALUES (9, ?, 800, 800, 3, 0, 0, 1, ?, '0', 'a')");
    // The INSERT gives no Aud_Cons, and the number the row gets is already taken in this group.
    // The error kind is checked too, so that a failure for some other reason does not pass as the
    // expected refusal.
    EXPECT_LT(empresa().execute(ins, {d, dia}), 0);
    EXPECT_EQ(empresa().lastError().kind, nErrorKind::Constraint);
    cAuditoria aud;
    ASSERT_TRUE(aud.Agregar(9, d, 800, 800, 3, true, dia.date(), QStringLiteral("0"), QStringLiteral("a")));
    // The same employee, time and type as the refused row, but stored at 08:00:01. That makes six
    // rows, which the second repair must neither merge nor multiply.
    EXPECT_EQ(aud.ultimaFecha(), d.addSecs(1));
    const QStringList antes = quedan();
    ASSERT_TRUE(Repara().ok);
    EXPECT_EQ(quedan(), antes);
    EXPECT_EQ(empresa().scalar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]")).toInt(), 6);
}

TEST_P(ReparacionTest, ADatabaseOfAnEarlierGenerationIsRefusedAndStaysAsItWas)
{
    datosViejos();
    // The presence of this EMPRESA table is what sets this company apart from the one the first
    // test repairs, and is enough for the repair to be refused.
    ASSERT_GE(empresa().execute(QStringLiteral("CREATE TABLE EMPRESA (CLAVE INTEGER, NOMBRE VARCHAR(50))")), 0);
    ASSERT_GE(empresa().execute(QStringLiteral("INSERT INTO EMPRESA (CLAVE, NOMBRE) VALUES (1, 'VIEJA')")), 0);
    const auto antes = foto();
    const ResultadoReparacion r = Repara();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensaje, QStringLiteral("Reparar versión anterior."));
    EXPECT_EQ(foto(), antes);
    EXPECT_TRUE(restos().isEmpty());
    EXPECT_NEAR(empresa().scalar(QStringLiteral("SELECT VERSION FROM [INSTALACION DE EMPRESA]")).toDouble(), 2020.5, 1e-9);
}

KV_DB_TEST_SUITE(ReparacionTest);

TEST(Reparacion, NamesAndVersions)
{
    struct Caso {
        const char* candidata;
        bool basura;
    };
    // A leftover is the base name, then _F, then exactly twelve digits that read as year, month,
    // day, hour, minute and second. Month 13, day 32 and hour 25 fail, while 24:60:60 still
    // passes. Ten or thirteen digits, a letter among them or another base such as sa22 fail as
    // well, which keeps other databases out of the clean-up.
    const Caso casos[] = {
        {"sa2_F240305140709", true},  {"sa2_F241231246060", true},  {"sa2_F241305140709", false},
        {"sa2_F240332140709", false}, {"sa2_F240305250709", false}, {"sa2_F2403051407", false},
        {"sa2_F2403051407090", false}, {"sa2_X240305140709", false}, {"sa2", false},
        {"sa22_F240305140709", false}, {"sa2_F24030514070a", false},
    };
    for (const Caso& c : casos) EXPECT_EQ(esBaseBasura(QString::fromLatin1(c.candidata), QStringLiteral("sa2")), c.basura) << c.candidata;

    const QDateTime cuando(QDate(2024, 3, 5), QTime(14, 7, 9));
    // On the server the name carries the moment of the repair, so rebuilds from different seconds
    // do not collide. On SQLite the suffix is fixed, so a file from an interrupted repair has the
    // name the next one needs.
    EXPECT_EQ(NombreTemporal(QStringLiteral("SA2"), nProviderPostgres, cuando), QStringLiteral("SA2_F240305140709"));
    EXPECT_EQ(NombreTemporal(QStringLiteral("/datos/Empresa.db"), nProviderSqlite, cuando), QStringLiteral("/datos/Empresa.db.Reparacion"));

    // An empty notice means the repair may go on: the same version, an older one and 0 give none.
    // One thousandth more, 2023.192, is enough for a notice.
    EXPECT_TRUE(AvisoVersionMasNueva(2023.191).isEmpty());
    EXPECT_TRUE(AvisoVersionMasNueva(2023.19).isEmpty());
    EXPECT_TRUE(AvisoVersionMasNueva(0).isEmpty());
    const QString aviso = AvisoVersionMasNueva(2023.192);
    EXPECT_TRUE(aviso.contains(QStringLiteral("2023.192")) && aviso.contains(QStringLiteral("2023.191"))) << aviso.toStdString();
}

} // namespace pruebas_reparacion
