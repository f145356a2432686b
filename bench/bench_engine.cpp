// The attendance engine on the generator's company: staging and placing a month of punches
// (punches per second) and evaluating every day row in memory (day rows per second), on SQLite
// and, when KRONVALE_TEST_PG is set, PostgreSQL. Beside them, the raw baseline: per punch, read
// a day row, write it back and insert an audit row through the sqlite3 C API, one transaction
// per punch, WAL journal, the way bench_sqlmake measures it; the placement is reported as a
// fraction of that rate. KV_BENCH_EMPLEADOS changes the company size (2000).
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/ZonaHoraria.h"
#include "core/tConfigEmpresa.h"
#include "engine/cHorario.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>

namespace {

// Times two stages of the attendance engine on one prepared company, first placing a month of
// punches through the database and then evaluating the resulting day rows from memory. A separate
// benchmark does comparable work per punch straight on the sqlite3 C API. It leaves its rate in
// rawRate, from which the SQLite placement derives its ratio, so it has to run first. Time zone
// and home directory are set in main before any of this starts.
QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

int empleados() { return kvbench::empleadosDeBench(2000); }

// Remains 0 when the baseline is filtered out or cannot open its database; placement then leaves
// the ratio out instead of dividing by zero.
double rawRate = 0; // raw baseline punches per second

// This is the peak resident size of the process so far, in kilobytes on Linux. It does not go
// down, so memory used by earlier benchmarks in the same process is included.
long rssKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void placement(benchmark::State& state, int provider)
{
    kvbench::BaseBench e;
    if (!kvbench::preparaBase(e, provider, tempDir().path(), QStringLiteral("engine"), empleados())) {
        kvbench::cierraBase(e);
        state.SkipWithError("engine not available");
        return;
    }
    kvbench::Empresa emp;
    emp.empleados = empleados();
    // The punches are generated before the loop, so producing them is not part of the placement
    // time.
    const QStringList buffers = kvbench::checadas(emp);
    const long total = kvbench::cuentaChecadas(buffers);
    double puncheSeg = 0, filasSeg = 0;
    long rssColocar = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const long n = kvbench::colocaChecadas(buffers);
        const double s = t.nsecsElapsed() / 1e9;
        puncheSeg = n / s;
        // Taken before the day rows are loaded, so the vector below does not raise the figure.
        rssColocar = rssKb();
        // Every day row, evaluated in memory.
        struct Dia { int turno, dia, e1, s1, e2, s2; };
        std::vector<Dia> dias;
        nRecordset rs = e.cnn.open(QStringLiteral("SELECT REG_FCH, REG_TURNO, REG_ENTRADA1, REG_SALIDA1, REG_ENTRADA2, REG_SALIDA2 "
                                                  "FROM [REGISTRO MOVIMIENTOS] ORDER BY REG_EMPCVE, REG_FCH"));
        // Rows are copied into plain integers first, and the timer restarts afterwards, so the
        // evaluation rate contains no database access. dayOfWeek numbers Monday as 1 and Sunday as
        // 7.
        for (; !rs.eof(); rs.moveNext())
            dias.push_back({int(rs.toLong("REG_TURNO")), rs.toDate("REG_FCH").dayOfWeek(), int(rs.toLong("REG_ENTRADA1")),
                            int(rs.toLong("REG_SALIDA1")), int(rs.toLong("REG_ENTRADA2")), int(rs.toLong("REG_SALIDA2"))});
        cHorario h;
        double suma = 0;
        const int vueltas = 10;
        t.restart();
        for (int v = 0; v < vueltas; ++v)
            for (const Dia& d : dias) {
                // minutosTarde gets the stored values divided by ten, while the two calls after it
                // take them as stored. The division is on integers, so 4805 becomes 480.
                suma += h.minutosTarde(d.turno, d.dia, d.e1 / 10, d.s1 / 10, d.e2 / 10, d.s2 / 10);
                suma += h.getHorasXDia(d.turno, d.dia, -1, d.e1, d.s1, d.e2, d.s2);
                suma += h.CalculaHorasExtras(d.turno, d.dia, d.e1, d.s1, d.e2, d.s2, false, QDate(), 0, 0, nullptr, 0, false);
            }
        // Without a use of the sum the compiler could drop the calculations being timed.
        benchmark::DoNotOptimize(suma);
        // One evaluation means the three calls for one row, repeated over ten passes: 60,000 rows
        // count as 600,000 evaluations.
        filasSeg = double(dias.size()) * vueltas / (t.nsecsElapsed() / 1e9);
        state.counters["filas_dia"] = double(dias.size());
    }
    state.counters["checadas"] = double(total);
    state.counters["checadas_por_s"] = puncheSeg;
    state.counters["filas_evaluadas_por_s"] = filasSeg;
    state.counters["rss_kb"] = double(rssColocar);
    // Both rates are punches per second, so 30,000 placed against a baseline of 60,000 gives 0.5.
    // It is limited to SQLite because the baseline runs on SQLite.
    if (provider == nProviderSqlite && rawRate > 0) state.counters["proporcion_vs_base"] = puncheSeg / rawRate;
    kvbench::cierraBase(e);
}

bool exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The raw baseline, measured the way bench_sqlmake measures it.
void BM_RawBaseline_Punch(benchmark::State& state)
{
    sqlite3* db = nullptr;
    const QString path = tempDir().filePath(QStringLiteral("raw.db"));
    // Google Benchmark may call this more than once: every run starts from an empty file.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) QFile::remove(path + suffix);
    // Kept in a variable so the bytes that constData points to stay alive during the open call.
    const QByteArray file = path.toUtf8();
    const int kEmp = 1000;
    // The chain stops at the first failure. Its last step opens a transaction around the 31,000
    // rows inserted below, 1000 employees by 31 days, which avoids a commit per row.
    bool ok = sqlite3_open(file.constData(), &db) == SQLITE_OK && exec(db, "PRAGMA journal_mode=WAL")
              && exec(db, "PRAGMA synchronous=NORMAL")
              && exec(db, "CREATE TABLE dia (emp INTEGER, fecha TEXT, checadas INTEGER, minutos INTEGER, entrada TEXT, salida TEXT, "
                          "PRIMARY KEY (emp, fecha))")
              && exec(db, "CREATE TABLE auditoria (emp INTEGER, fecha TEXT, tipo INTEGER, hora INTEGER, valor TEXT, PRIMARY KEY "
                          "(emp, fecha, tipo))")
              && exec(db, "BEGIN");
    char sql[320];
    for (int emp = 1; ok && emp <= kEmp; ++emp)
        for (int d = 0; ok && d < 31; ++d) {
            std::snprintf(sql, sizeof sql, "INSERT INTO dia VALUES (%d, '2024-01-%02d 00:00:00', 0, 0, NULL, NULL)", emp, d + 1);
            ok = exec(db, sql);
        }
    ok = ok && exec(db, "COMMIT");
    if (!ok) {
        state.SkipWithError((std::string("raw database not available: ") + (db ? sqlite3_errmsg(db) : "open")).c_str());
        sqlite3_close(db);
        return;
    }
    long long p = 0;
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        // Punches go through all the employees before moving to the next day. Punch 0 is employee
        // 1, day 1, minute 0; punch 1000 is employee 1 again, day 2, minute 37,000 % 1440 = 1000,
        // that is 16:40.
        const int emp = int(p % kEmp) + 1, day = int((p / kEmp) % 31) + 1, minute = int((p * 37) % 1440);
        exec(db, "BEGIN");
        std::snprintf(sql, sizeof sql, "SELECT checadas, minutos FROM dia WHERE emp = %d AND fecha = '2024-01-%02d 00:00:00'", emp,
                      day);
        sqlite3_stmt* st = nullptr;
        int ch = 0, mi = 0;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            ch = sqlite3_column_int(st, 0);
            mi = sqlite3_column_int(st, 1);
        }
        // Ends the read before the same row is updated. Finalizing a null statement does nothing,
        // so this also holds when the prepare failed.
        sqlite3_finalize(st);
        std::snprintf(sql, sizeof sql,
                      "UPDATE dia SET checadas = %d, minutos = %d, salida = '2024-01-%02d %02d:%02d:00' WHERE emp = %d AND fecha = "
                      "'2024-01-%02d 00:00:00'",
                      ch + 1, mi + minute % 60, day, minute / 60, minute % 60, emp, day);
        exec(db, sql);
        std::snprintf(sql, sizeof sql, "INSERT INTO auditoria VALUES (%d, '2024-01-%02d 00:00:00', 61, %lld, 'checada')", emp, day, p);
        exec(db, sql);
        exec(db, "COMMIT");
        ++p;
    }
    // Google Benchmark may run this function several times while choosing the iteration count; the
    // last run's rate is the one that stays.
    rawRate = double(p) / (t.nsecsElapsed() / 1e9);
    state.counters["checadas_por_s"] = rawRate;
    state.SetItemsProcessed(p);
    sqlite3_close(db);
}
// Benchmarks run in the order they are registered, so keeping this one above the placement ones is
// what makes rawRate available to them.
BENCHMARK(BM_RawBaseline_Punch)->UseRealTime();

void BM_Engine_PlaceAndEvaluate_SQLite(benchmark::State& state) { placement(state, nProviderSqlite); }
// Fixed at one iteration because the company is prepared outside the loop: a second pass would
// place the same punches into days already filled.
BENCHMARK(BM_Engine_PlaceAndEvaluate_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_Engine_PlaceAndEvaluate_PostgreSQL(benchmark::State& state) { placement(state, nProviderPostgres); }
BENCHMARK(BM_Engine_PlaceAndEvaluate_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria(); // as the program does
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", tempDir().path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
