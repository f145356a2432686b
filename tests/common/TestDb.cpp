/*
 * Gives each database test its own empty company, in a temporary SQLite file or a new PostgreSQL
 * schema, and removes it afterwards. DbTest drives the sequence: it installs the message box
 * recorder, opens the database, registers and creates the tables, then hands the connection to the
 * program; TearDown undoes this in reverse. The recorder and the administrator answerer put
 * callbacks into program-wide hooks and take them out when destroyed. The rest are helpers that
 * look for unfinished statements or fill tables with sample rows.
 */
#include "TestDb.h"

#include "core/Globales.h"
#include "core/RegistroCore.h"
#include "core/Schema.h"
#include "core/Sql.h"
#include "core/UT_ADMINSERVIDOR.h"
#include "core/tUsuarios.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>

namespace kvtest {
namespace {
// Together with the process id it keeps schema names apart, both within one run and between test
// programs sharing a server: kvt_4211_0, then kvt_4211_1.
QAtomicInt g_serial;
}

std::string engineName(const ::testing::TestParamInfo<Engine>& info)
{
    return info.param == Engine::Sqlite ? "SQLite" : "PostgreSQL";
}

bool postgresAvailable()
{
    return !qEnvironmentVariableIsEmpty("KRONVALE_TEST_PG");
}

// m_ok stays false unless every step for the engine succeeds, so the caller must test ok() before
// using the connection.
TestDb::TestDb(Engine e) : m_engine(e)
{
    if (e == Engine::Sqlite) {
        m_file = m_dir.filePath(QStringLiteral("empresa.db"));
        m_ok = m_cnn.openSqlite(m_file);
        return;
    }
    if (!postgresAvailable()) return;
    if (!m_cnn.openPostgres(qEnvironmentVariable("KRONVALE_TEST_PG"))) return;
    m_schema = QStringLiteral("kvt_%1_%2").arg(QCoreApplication::applicationPid()).arg(g_serial.fetchAndAddOrdered(1));
    // With search_path set to the new schema, table names written without a schema are created and
    // found there, apart from other tests' tables.
    m_ok = m_cnn.execute(QStringLiteral("CREATE SCHEMA ") + m_schema) >= 0
           && m_cnn.execute(QStringLiteral("SET search_path TO ") + m_schema) >= 0;
}

TestDb::~TestDb()
{
    // A test may end inside nested transactions. They are unwound first, since PostgreSQL refuses
    // commands in a failed transaction, and a DROP in one still open would be lost when the
    // connection closes.
    if (m_engine == Engine::Postgres && m_ok) {
        while (m_cnn.transactionDepth() > 0) m_cnn.rollbackTrans();
        m_cnn.execute(QStringLiteral("DROP SCHEMA ") + m_schema + QStringLiteral(" CASCADE"));
    }
    // Closed by hand because m_dir is declared after m_cnn and so is destroyed first: the file
    // must be released before its folder is deleted.
    m_cnn.close();
}

bool TestDb::createSchema()
{
    return kv::schema::catalogue().createAll(m_cnn);
}

std::unique_ptr<nConnection> TestDb::openAnother()
{
    auto c = std::make_unique<nConnection>();
    if (m_engine == Engine::Sqlite) {
        if (!c->openSqlite(m_file)) return nullptr;
        return c;
    }
    if (!c->openPostgres(qEnvironmentVariable("KRONVALE_TEST_PG"))) return nullptr;
    // search_path belongs to the session, so the new connection needs it set again to see the same
    // tables.
    c->execute(QStringLiteral("SET search_path TO ") + m_schema);
    return c;
}

QByteArray TestDb::estado()
{
    QByteArray out;
    if (m_engine == Engine::Sqlite) {
        // Committed changes may still be only in the -wal, so the main file alone would not show
        // them. A file that does not exist adds nothing, not even its name, so its appearing or
        // vanishing also changes the result.
        for (const QString& f : {m_file, m_file + QStringLiteral("-wal"), m_file + QStringLiteral("-journal")}) {
            QFile archivo(f);
            if (archivo.open(QIODevice::ReadOnly)) out += f.toUtf8() + '\n' + archivo.readAll();
        }
        return out;
    }
    QStringList tablas;
    for (nRecordset t = m_cnn.open(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = ? AND "
                                                  "table_type = 'BASE TABLE' ORDER BY table_name"),
                                   {m_schema});
         !t.eof(); t.moveNext())
        tablas << t.value(0).toString();
    for (const QString& t : tablas) {
        QStringList filas;
        for (nRecordset rs = m_cnn.open(QStringLiteral("SELECT * FROM \"%1\"").arg(t)); !rs.eof(); rs.moveNext()) {
            QStringList campos;
            for (int i = 0; i < rs.fieldCount(); ++i) campos << rs.value(i).toString();
            filas << campos.join(QLatin1Char('|'));
        }
        // A SELECT without ORDER BY promises no row order; sorting makes two readings of the same
        // data compare equal.
        filas.sort();
        out += t.toUtf8() + '\n' + filas.join(QLatin1Char('\n')).toUtf8() + '\n';
    }
    return out;
}

MsgBoxRecorder::MsgBoxRecorder()
{
    // The callback holds this, so the recorder must outlive its installation; the destructor takes
    // it out. Answers are used in the order queued, one for each box.
    kv::setMsgBoxAnswerer([this](const QString& prompt, int flags, const QString& title) {
        m_prompts << prompt;
        m_titles << title;
        if (!m_answers.isEmpty()) return m_answers.takeFirst();
        return kv::defaultAnswer(flags);
    });
    kv::routeLibraryMsgBoxes(true);
}

MsgBoxRecorder::~MsgBoxRecorder()
{
    kv::routeLibraryMsgBoxes(false);
    kv::setMsgBoxAnswerer(nullptr);
}

void DbTest::registerSchema()
{
    kv::Registro r;
    kv::core::registrar(r);
}

// The order matters: the recorder is in place before the database opens, and the tables are
// registered before createSchema, which creates what the catalogue holds by then. The program gets
// the connection last, once the schema is complete.
void DbTest::SetUp()
{
    if (GetParam() == Engine::Postgres && !postgresAvailable())
        GTEST_SKIP() << "KRONVALE_TEST_PG no está definido";
    Globales::setRetryPause(0);
    m_boxes = std::make_unique<MsgBoxRecorder>();
    m_db = std::make_unique<TestDb>(GetParam());
    ASSERT_TRUE(m_db->ok()) << m_db->cnn().lastError().description.toStdString();
    registerSchema();
    ASSERT_TRUE(m_db->createSchema()) << m_db->cnn().lastError().description.toStdString();
    kv::setCompanyConnection(&m_db->cnn());
}

// The program must let go of the connection before m_db destroys it. GoogleTest also calls this
// after a skipped or failed SetUp, when the pointers may be empty; resetting them then does
// nothing.
void DbTest::TearDown()
{
    kv::setCompanyConnection(nullptr);
    m_db.reset();
    m_boxes.reset();
}

namespace {
// Finds one value in a space-separated list of key=value parts: in "host=db port=5433", "port"
// gives "5433". The first match wins, and a missing key gives an empty string.
QString adminPart(const QString& key)
{
    for (const QString& p : qEnvironmentVariable("KRONVALE_TEST_PG_ADMIN").split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (p.startsWith(key + QLatin1Char('='))) return p.mid(key.size() + 1);
    return QString();
}
} // namespace

bool adminAvailable()
{
    return !qEnvironmentVariableIsEmpty("KRONVALE_TEST_PG_ADMIN");
}

std::unique_ptr<nConnection> openAdmin(const QString& database)
{
    if (!adminAvailable()) return nullptr;
    QString dbname = database;
    // Without a name given, the database is the one in the ordinary user's connection string; 7 is
    // the length of "dbname=".
    if (dbname.isEmpty())
        for (const QString& p : qEnvironmentVariable("KRONVALE_TEST_PG").split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (p.startsWith(QStringLiteral("dbname="))) dbname = p.mid(7);
    auto c = std::make_unique<nConnection>();
    const QString port = adminPart(QStringLiteral("port"));
    if (!c->openPostgres(adminPart(QStringLiteral("host")), port.isEmpty() ? 5432 : port.toInt(), dbname, adminPart(QStringLiteral("user")),
                         adminPart(QStringLiteral("password"))))
        return nullptr;
    return c;
}

AdminAnswerer::AdminAnswerer() : AdminAnswerer(adminPart(QStringLiteral("user")), adminPart(QStringLiteral("password"))) {}

AdminAnswerer::AdminAnswerer(const QString& user, const QString& password)
{
    // The account is copied into the callback, but the count and reasons are written through this,
    // so the object must live while it is installed. An empty user makes it return false.
    kv::setAdministradorAnswerer([this, user, password](const QString& motivo, kv::CuentaServidor& cuenta) {
        ++m_count;
        m_reasons << motivo;
        cuenta.usuario = user;
        cuenta.clave = password;
        return !user.isEmpty();
    });
}

AdminAnswerer::~AdminAnswerer()
{
    kv::setAdministradorAnswerer({});
}

QStringList sentenciasAbiertas()
{
    return kv::hasCompanyConnection() ? kv::cnn().unfinishedStatements() : QStringList();
}

void revisaConexionLibre(const QString& tras)
{
    const ::testing::TestInfo* prueba = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!prueba) return;
    static std::string avisada;
    const std::string nombre = std::string(prueba->test_suite_name()) + "." + prueba->name();
    // Tested before asking the connection, so once a test has been reported its later events cost
    // only this comparison. Remembering the last name is enough, as tests run one after another.
    if (nombre == avisada) return;
    const QStringList abiertas = sentenciasAbiertas();
    if (abiertas.isEmpty()) return;
    avisada = nombre;
    ADD_FAILURE() << "La conexión del programa quedó con algo sin terminar tras " << tras.toStdString() << ":\n"
                  << abiertas.join(QLatin1Char('\n')).toStdString();
}

void usuariosConDerechos(nConnection& c)
{
    // A negative result from execute means failure. These checks do not stop the function, so the
    // cost centres are still inserted when the users fail.
    EXPECT_GE(c.execute(QStringLiteral(
                  "INSERT INTO [USUARIOS DERECHOS] (USUARIO_ID, NOMBRE, TIPO, PERMISOS, IPDATA, NOMINA_FILTRO, PERMISO_FILTRO, "
                  "USUARIOBLOCK) VALUES (1, 'ADMIN', 0, '', '', '', '', 0), (3, 'SUPER', 1, '', '', '1', '', 3), "
                  "(5, 'CAPTURA', 0, '', '', '', '', 2)")),
              0);
    EXPECT_GE(c.execute(QStringLiteral("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, NIVEL, ICDNOM, CSUPERVI) VALUES "
                                       "('01', 1, 'PLANTA', 'SSS'), ('01 01', 2, 'A', 'NNS'), ('01 02', 2, 'B', 'SSN')")),
              0);
    Usuario().ComputerName = QStringLiteral("EQUIPO-A");
}

void calendarioRol(nConnection& c, int clave, const QDate& ini, const QDate& fin,
                   const std::function<bool(const QDate&)>& descansa)
{
    // Both ends are included: the 1st to the 7th writes seven rows, and ini after fin writes none.
    // ASSERT_EQ leaves only this function at the first failed insert; the calling test goes on
    // unless it checks for a fatal failure.
    for (QDate d = ini; d <= fin; d = d.addDays(1))
        ASSERT_EQ(c.execute(QStringLiteral("INSERT INTO [CATALOGO DE ROLES DET] (Rol_RolCve, Rol_Fecha, Rol_EmpCve, Rol_Desc) "
                                           "VALUES (?, ?, 0, ?)"),
                            {clave, Sql::fechaParam(d), descansa(d) ? 1 : 0}),
                  1)
            << c.lastError().description.toStdString();
}

} // namespace kvtest
