// The statement builder: building INSERT and UPDATE texts alone, and building plus running them
// on SQLite (always) and PostgreSQL (when KRONVALE_TEST_PG is set), in rows per second.
//
// Beside it, the raw baseline the engine benchmarks are compared with: per punch, read a day
// row, write it back and insert an audit row, as SQL text through the sqlite3 C API, one
// transaction per punch, WAL journal (synchronous=NORMAL, as the program's connection runs).
// Rates are wall-clock rows per second (the database work waits on the disk and the server).
#include "controls/nConnection.h"
#include "core/Schema.h"
#include "core/tSqlMake.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace {

// The employee keys of the builder's rows and the employees loaded into the raw database use the
// same range, 1 to 1000.
constexpr int kEmployees = 1000;
// Also the fewest rows runUpdates accepts before it starts.
constexpr int kRowsPerTransaction = 200;
const QDateTime kBase(QDate(2024, 1, 1), QTime(0, 0));
const QString kTable = QStringLiteral("MOVIMIENTOS AUDITORIA");

QTemporaryDir& tempDir()
{
    static QTemporaryDir dir;
    return dir;
}

// One open connection per engine with the audit table created, for the whole run.
struct Engine {
    nConnection cnn;
    QString schema;
    bool ok = false;
    long long next = 0; // rows inserted so far: keys stay unique across runs
};

// Uses a catalogue of its own with the core tables, and creates just the audit table from it.
bool createTable(nConnection& c)
{
    kv::schema::Catalogue cat;
    kv::schema::registerCore(cat);
    const kv::schema::Table* t = cat.find(kTable);
    if (!t) return false;
    for (const QString& s : cat.createStatements(*t, c.provider()))
        if (c.execute(s) < 0) return false;
    return true;
}

// Owned here and closed by main while the application object still exists: a connection left
// to the static destructors outlives Qt's SQL driver and crashes the exit.
std::unique_ptr<Engine> g_engines[2];

// Opens the engine on first use and remembers the outcome. A failed attempt stays in its slot with
// ok false, so later calls return null at once instead of trying again.
Engine* engine(int provider)
{
    // Slot 1 is SQLite and slot 0 the server; closeEngines relies on slot 0 being the one with a
    // schema to drop.
    std::unique_ptr<Engine>& e = g_engines[provider == nProviderSqlite ? 1 : 0];
    if (e) return e->ok ? e.get() : nullptr;
    e = std::make_unique<Engine>();
    if (provider == nProviderSqlite) {
        e->ok = e->cnn.openSqlite(tempDir().filePath(QStringLiteral("sqlmake.db"))) && createTable(e->cnn);
    } else {
        const QString conn = qEnvironmentVariable("KRONVALE_TEST_PG");
        e->schema = QStringLiteral("kvbench_%1").arg(QCoreApplication::applicationPid());
        // The search_path must be set before createTable, so that the table lands in this
        // process's own schema, which closeEngines can drop whole.
        e->ok = !conn.isEmpty() && e->cnn.openPostgres(conn) && e->cnn.execute(QStringLiteral("CREATE SCHEMA ") + e->schema) >= 0 &&
                e->cnn.execute(QStringLiteral("SET search_path TO ") + e->schema) >= 0 && createTable(e->cnn);
    }
    return e->ok ? e.get() : nullptr;
}

void closeEngines()
{
    // Dropping the schema needs the connection, so it comes before the resets that destroy it.
    if (Engine* e = g_engines[0].get(); e && e->ok) e->cnn.execute(QStringLiteral("DROP SCHEMA ") + e->schema + QStringLiteral(" CASCADE"));
    for (auto& e : g_engines) e.reset();
}

// Builds row i from i alone. For i = 1500: employee 501, date 00:25:00 on 1 January 2024, Aud_Hora
// 60, Aud_Importe 125.0 and Aud_FechaProc 10 February. The date moves one second per row, so the
// keys never repeat while i keeps growing.
void fillInsert(tSqlMake& m, long long i)
{
    m.Inicializa(kTable, tSqlMake::Insert);
    m.AddKey(QStringLiteral("Aud_EmpCve"), qlonglong(i % kEmployees + 1));
    m.AddKey(QStringLiteral("Aud_Fecha"), kBase.addSecs(i), true, tSqlMake::DateTime);
    m.AddKey(QStringLiteral("Aud_TipoMov"), 61);
    m.Add(QStringLiteral("Aud_Hora"), qlonglong(i % 1440));
    m.Add(QStringLiteral("Aud_Importe"), double(i % 1000) / 4.0);
    m.Add(QStringLiteral("Aud_Usuario"), 1);
    m.Add(QStringLiteral("Aud_Valido"), true, true, tSqlMake::Boolean);
    m.Add(QStringLiteral("Aud_FechaProc"), QDate(2024, 1, 1).addDays(i % 365), true, tSqlMake::Date);
    m.Add(QStringLiteral("Aud_EntSalida"), QStringLiteral("E"));
    // The apostrophe makes the builder deal with a quote inside a text value, which plain text
    // wouldn't exercise.
    m.Add(QStringLiteral("Aud_Valor"), QStringLiteral("Checada O'Brien %1").arg(i));
}

// The three keys are computed exactly as in fillInsert, so update i finds the row insert i wrote;
// change them together. The new values differ: for i = 1500, Aud_Hora goes from 60 to 67.
void fillUpdate(tSqlMake& m, long long i)
{
    m.Inicializa(kTable, tSqlMake::Update);
    m.AddKey(QStringLiteral("Aud_EmpCve"), qlonglong(i % kEmployees + 1));
    m.AddKey(QStringLiteral("Aud_Fecha"), kBase.addSecs(i), true, tSqlMake::DateTime);
    m.AddKey(QStringLiteral("Aud_TipoMov"), 61);
    m.Add(QStringLiteral("Aud_Hora"), qlonglong((i + 7) % 1440));
    m.Add(QStringLiteral("Aud_Valido"), false, true, tSqlMake::Boolean);
    m.Add(QStringLiteral("Aud_Valor"), QStringLiteral("Corregida %1").arg(i));
}

// Building the text only: what the builder itself costs.
void BM_SqlMake_BuildInsert(benchmark::State& state)
{
    // Made without a connection: only text is built here. The same object is refilled each time,
    // since Inicializa begins a new statement.
    tSqlMake m;
    long long i = 0;
    for (auto _ : state) {
        fillInsert(m, i++);
        // Keeps the compiler from discarding the text as an unused result.
        benchmark::DoNotOptimize(m.sql());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqlMake_BuildInsert);

void BM_SqlMake_BuildUpdate(benchmark::State& state)
{
    tSqlMake m;
    long long i = 0;
    for (auto _ : state) {
        fillUpdate(m, i++);
        benchmark::DoNotOptimize(m.sql());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqlMake_BuildUpdate);

// The library may call this several times with growing iteration counts. The engine and its next
// counter outlast each call, so a later call goes on with new keys instead of colliding with rows
// already in the table.
void runInserts(benchmark::State& state, int provider)
{
    Engine* e = engine(provider);
    if (!e) {
        state.SkipWithError("engine not available");
        return;
    }
    tSqlMake m(&e->cnn);
    long long rows = 0;
    for (auto _ : state) {
        // The cost of a commit is spread over 200 rows, unlike the raw baseline below, which
        // commits every punch.
        e->cnn.beginTrans();
        for (int k = 0; k < kRowsPerTransaction; ++k) {
            fillInsert(m, e->next++);
            // Exactly one affected row is expected; anything else stops the benchmark, so no rate
            // is reported for failed inserts.
            if (m.Execute(false) != 1) {
                state.SkipWithError("insert failed");
                e->cnn.rollbackTrans();
                return;
            }
        }
        e->cnn.commitTrans();
        rows += kRowsPerTransaction;
    }
    state.SetItemsProcessed(rows);
}

// Needs the rows the insert benchmark left on the same engine in this process. If a filter selects
// only the updates, it is skipped with a message.
void runUpdates(benchmark::State& state, int provider)
{
    Engine* e = engine(provider);
    if (!e || e->next < kRowsPerTransaction) {
        state.SkipWithError(e ? "no rows to update (run the insert benchmark first)" : "engine not available");
        return;
    }
    tSqlMake m(&e->cnn);
    long long i = 0, rows = 0;
    for (auto _ : state) {
        e->cnn.beginTrans();
        for (int k = 0; k < kRowsPerTransaction; ++k) {
            // Walks the inserted rows in order and starts over at the end: with 400 rows, the
            // 401st update goes to row 0 again.
            fillUpdate(m, i++ % e->next);
            if (m.Execute(false) != 1) {
                state.SkipWithError("update failed");
                e->cnn.rollbackTrans();
                return;
            }
        }
        e->cnn.commitTrans();
        rows += kRowsPerTransaction;
    }
    state.SetItemsProcessed(rows);
}

void BM_SqlMake_Insert_SQLite(benchmark::State& s) { runInserts(s, nProviderSqlite); }
void BM_SqlMake_Update_SQLite(benchmark::State& s) { runUpdates(s, nProviderSqlite); }
void BM_SqlMake_Insert_PostgreSQL(benchmark::State& s) { runInserts(s, nProviderPostgres); }
void BM_SqlMake_Update_PostgreSQL(benchmark::State& s) { runUpdates(s, nProviderPostgres); }
// Registration order matters: inserts come first, so the updates have rows to work on.
BENCHMARK(BM_SqlMake_Insert_SQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SqlMake_Update_SQLite)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- raw baseline -------------------------------------------------------------------------------

struct Raw {
    sqlite3* db = nullptr;
    // Goes on counting across repeated calls of the benchmark.
    long long punch = 0;
    ~Raw() { if (db) sqlite3_close(db); }
};

bool exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Opens and fills the raw database once. When creating or filling it fails, the handle is closed
// and set to null, which makes later calls return null and keeps the destructor from closing it
// twice.
Raw* raw()
{
    static std::unique_ptr<Raw> r;
    if (r) return r->db ? r.get() : nullptr;
    r = std::make_unique<Raw>();
    const QByteArray file = tempDir().filePath(QStringLiteral("raw.db")).toUtf8();
    if (sqlite3_open(file.constData(), &r->db) != SQLITE_OK) return nullptr;
    // The chain ends in BEGIN so that the 31,000 day rows below (1,000 employees by 31 days) are
    // loaded in one transaction.
    bool ok = exec(r->db, "PRAGMA journal_mode=WAL") && exec(r->db, "PRAGMA synchronous=NORMAL") &&
              exec(r->db, "CREATE TABLE dia (emp INTEGER, fecha TEXT, checadas INTEGER, minutos INTEGER, "
                          "entrada TEXT, salida TEXT, PRIMARY KEY (emp, fecha))") &&
              exec(r->db, "CREATE TABLE auditoria (emp INTEGER, fecha TEXT, tipo INTEGER, hora INTEGER, "
                          "valor TEXT, PRIMARY KEY (emp, fecha, tipo))") &&
              exec(r->db, "BEGIN");
    char sql[256];
    for (int emp = 1; ok && emp <= kEmployees; ++emp)
        for (int d = 0; ok && d < 31; ++d) {
            // d counts from 0, so d + 1 gives the days 01 to 31. The date text must match the
            // WHERE clauses of the benchmark character by character, because fecha is compared as
            // text.
            std::snprintf(sql, sizeof sql, "INSERT INTO dia VALUES (%d, '2024-01-%02d 00:00:00', 0, 0, NULL, NULL)", emp, d + 1);
            ok = exec(r->db, sql);
        }
    ok = ok && exec(r->db, "COMMIT");
    if (!ok) {
        sqlite3_close(r->db);
        r->db = nullptr;
        return nullptr;
    }
    return r.get();
}

// One iteration is one punch in its own transaction: read the day row, write it back with one more
// punch, add the audit row. ok links the steps, so after a failure the remaining statements aren't
// sent.
void BM_RawBaseline_PunchSQLite(benchmark::State& state)
{
    Raw* r = raw();
    if (!r) {
        state.SkipWithError("raw database not available");
        return;
    }
    char sql[320];
    for (auto _ : state) {
        // Punches go through all employees before moving to the next day. Punch 2500 gives
        // employee 501, day 3 and minute 340, which is 05:40.
        const long long p = r->punch++;
        const int emp = int(p % kEmployees) + 1;
        const int day = int((p / kEmployees) % 31) + 1;
        const int minute = int((p * 37) % 1440);
        bool ok = exec(r->db, "BEGIN");
        std::snprintf(sql, sizeof sql, "SELECT checadas, minutos FROM dia WHERE emp = %d AND fecha = '2024-01-%02d 00:00:00'", emp, day);
        sqlite3_stmt* st = nullptr;
        int checadas = 0, minutos = 0;
        ok = ok && sqlite3_prepare_v2(r->db, sql, -1, &st, nullptr) == SQLITE_OK;
        // If no row came back, both counts would stay at zero.
        if (ok && sqlite3_step(st) == SQLITE_ROW) {
            checadas = sqlite3_column_int(st, 0);
            minutos = sqlite3_column_int(st, 1);
        }
        // Ends the read before the update and the commit. It also runs when the prepare failed: st
        // is null then, and finalizing null does nothing.
        sqlite3_finalize(st);
        // minute is split into hour and minute for salida, and its minute part is added to the
        // total: 340 gives 05:40 and adds 40.
        std::snprintf(sql, sizeof sql,
                      "UPDATE dia SET checadas = %d, minutos = %d, salida = '2024-01-%02d %02d:%02d:00' "
                      "WHERE emp = %d AND fecha = '2024-01-%02d 00:00:00'",
                      checadas + 1, minutos + minute % 60, day, minute / 60, minute % 60, emp, day);
        ok = ok && exec(r->db, sql);
        std::snprintf(sql, sizeof sql, "INSERT INTO auditoria VALUES (%d, '2024-01-%02d 00:00:00', 61, %lld, 'checada')", emp,
                      day, p);
        ok = ok && exec(r->db, sql);
        ok = ok && exec(r->db, "COMMIT");
        if (!ok) {
            // The message is taken before ROLLBACK, since that call would replace the connection's
            // last error.
            state.SkipWithError(sqlite3_errmsg(r->db));
            exec(r->db, "ROLLBACK");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
// Wall-clock time, so that waiting for the disk counts.
BENCHMARK(BM_RawBaseline_PunchSQLite)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", tempDir().path().toUtf8());
    // The server benchmarks are registered here and not statically, so without the variable they
    // don't appear at all. This has to happen before the run starts.
    if (!qEnvironmentVariableIsEmpty("KRONVALE_TEST_PG")) {
        benchmark::RegisterBenchmark("BM_SqlMake_Insert_PostgreSQL", BM_SqlMake_Insert_PostgreSQL)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("BM_SqlMake_Update_PostgreSQL", BM_SqlMake_Update_PostgreSQL)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // After the last benchmark, since they share these engines, and before app is destroyed at the
    // end of main.
    closeEngines();
    return 0;
}
