#pragma once
// A fresh company database for a test, on SQLite (always) or PostgreSQL (when KRONVALE_TEST_PG
// names a server). Database tests are parameterised over both engines:
//
//   class MyTest : public kvtest::DbTest {};
//   TEST_P(MyTest, Something) { ... cnn() ... }
//   KV_DB_TEST_SUITE(MyTest);
#include "controls/nConnection.h"
#include "controls/nConnectionWrites.h"
#include "core/Db.h"
#include "core/MsgBox.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace kvtest {

enum class Engine { Sqlite, Postgres };
std::string engineName(const ::testing::TestParamInfo<Engine>& info);
bool postgresAvailable();

class TestDb {
public:
    explicit TestDb(Engine e);
    ~TestDb();
    bool ok() const { return m_ok; }
    nConnection& cnn() { return m_cnn; }
    Engine engine() const { return m_engine; }
    // Creates every table the catalogue holds so far.
    bool createSchema();
    // Opens a second connection on the same database (a second workstation).
    std::unique_ptr<nConnection> openAnother();
    // The company as it stands: on SQLite the bytes of its file and journal (so that a change
    // taken back leaves them equal), on PostgreSQL every row of every table of its schema.
    QByteArray estado();

private:
    Engine m_engine;
    nConnection m_cnn;
    QTemporaryDir m_dir;
    QString m_file;
    QString m_schema;
    bool m_ok = false;
};

// Records every message box and answers it with the queued answers (default button when none).
class MsgBoxRecorder {
public:
    MsgBoxRecorder();
    ~MsgBoxRecorder();
    void queue(int answer) { m_answers << answer; }
    // Forgets the answers queued and not used (no box asked for them).
    void dropAnswers() { m_answers.clear(); }
    const QStringList& prompts() const { return m_prompts; }
    const QStringList& titles() const { return m_titles; }
    void clear() { m_prompts.clear(); m_titles.clear(); }

private:
    QStringList m_prompts;
    QStringList m_titles;
    QList<int> m_answers;
};

// Fixture: a fresh database with the catalogue's tables, installed as the company connection,
// every message box recorded.
class DbTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override;
    void TearDown() override;
    nConnection& cnn() { return m_db->cnn(); }
    TestDb& db() { return *m_db; }
    MsgBoxRecorder& boxes() { return *m_boxes; }
    // Registers the tables the suite needs before the schema is created (core's by default).
    virtual void registerSchema();

private:
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<MsgBoxRecorder> m_boxes;
};

// The test server's administrator (KRONVALE_TEST_PG_ADMIN, a role that may create roles), for
// what the company's user may not do. A connection as it (on the company's database unless
// named), or none when it is not set.
bool adminAvailable();
std::unique_ptr<nConnection> openAdmin(const QString& database = QString());

// While it lives, the program's request for an administrator's connection is answered with the
// test server's administrator (or with the account given); count() tells how often it was asked.
class AdminAnswerer {
public:
    AdminAnswerer();
    AdminAnswerer(const QString& user, const QString& password);
    ~AdminAnswerer();
    int count() const { return m_count; }
    const QStringList& reasons() const { return m_reasons; }

private:
    int m_count = 0;
    QStringList m_reasons;
};

// What the company connection holds unfinished now (nConnection::unfinishedStatements), none
// without one installed.
QStringList sentenciasAbiertas();
// Fails the running test when the company connection holds anything unfinished after `tras` (a
// user's action or input event): a statement kept open between the user's actions pins the
// connection's read snapshot, and the program's next write fails once another connection
// commits. Told once per test; the tests' main runs it after every input event and record bar
// action.
void revisaConexionLibre(const QString& tras);

// Switches off, while it lives, the tests' check that a connection never writes while a statement
// of its own is still being read (see main.cxx): for a test that does so on purpose.
class EscrituraSinRevisar {
public:
    EscrituraSinRevisar() : m_antes(nSetWriteHook({})) {}
    ~EscrituraSinRevisar() { nSetWriteHook(std::move(m_antes)); }
    EscrituraSinRevisar(const EscrituraSinRevisar&) = delete;
    EscrituraSinRevisar& operator=(const EscrituraSinRevisar&) = delete;

private:
    nWriteHook m_antes;
};

// Users with rights, on workstation EQUIPO-A: 1 without restriction; 3 supervisor of cost centre
// 01 01 only, payroll type 1, may not modify employee 3; 5 may not modify employee 2. Cost centres
// 01, 01 01 and 01 02 with their supervisor flags.
void usuariosConDerechos(nConnection& c);

// The calendar of rotation `clave` ([CATALOGO DE ROLES DET]) from ini to fin: a rest day where
// descansa says so, a working day elsewhere.
void calendarioRol(nConnection& c, int clave, const QDate& ini, const QDate& fin,
                   const std::function<bool(const QDate&)>& descansa);

} // namespace kvtest

#define KV_DB_TEST_SUITE(Suite)                                                                                  \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(kvtest::Engine::Sqlite, kvtest::Engine::Postgres), \
                             kvtest::engineName)
