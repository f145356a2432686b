// Rotation programming for a company: generating a year of rest-day rows from a rotation for
// every employee (rows written per second), then resolving every employee-day of that year
// through the engine's rest-day cache (employee-days per second), with the plain reader of the
// programming as a baseline. SQLite, and PostgreSQL when KRONVALE_TEST_PG is set.
// KV_BENCH_EMPLEADOS changes the company size (2000).
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Schema.h"
#include "core/SchemaFrame.h"
#include "engine/DescansosProgramados.h"
#include "engine/GeneraRoles.h"
#include "engine/SchemaEngine.h"
#include "engine/SchemaShifts.h"
#include "engine/tCacheEmpDescansos.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Both ends are included, so the range is 365 days.
const QDate kIni(2025, 1, 1), kFin(2025, 12, 31);
constexpr int kRol = 1;

int empleados() { return kvbench::empleadosDeBench(2000); }

// Members are destroyed in reverse order, so the connection goes before the directory that holds
// its SQLite file.
struct Empresa {
    QTemporaryDir dir;
    nConnection cnn;
    QString schema;
    bool ok = false;

    // Failures don't throw: they leave ok false, and the caller must check it before using the
    // company. The destructor runs either way and undoes what was set up.
    explicit Empresa(bool pg)
    {
        if (pg) {
            ok = cnn.openPostgres(qEnvironmentVariable("KRONVALE_TEST_PG"));
            schema = QStringLiteral("bench_rot_%1").arg(QCoreApplication::applicationPid());
            // A schema left by an earlier process with the same id is dropped first. The
            // search_path then makes the unqualified table names used everywhere else resolve to
            // this schema.
            ok = ok && cnn.execute(QStringLiteral("DROP SCHEMA IF EXISTS ") + schema + QStringLiteral(" CASCADE")) >= 0
                && cnn.execute(QStringLiteral("CREATE SCHEMA ") + schema) >= 0
                && cnn.execute(QStringLiteral("SET search_path TO ") + schema) >= 0;
        } else {
            ok = cnn.openSqlite(dir.filePath(QStringLiteral("rotaciones.db")));
        }
        // Tables must be registered before createAll, which builds the database from this
        // catalogue.
        auto& cat = kv::schema::catalogue();
        kv::schema::registerCore(cat);
        kv::schema::registerFrame(cat);
        kv::schema::registerEngine(cat);
        kv::schema::registerShifts(cat);
        ok = ok && cat.createAll(cnn);
        kv::setCompanyConnection(&cnn);
        // One transaction for all employees avoids a commit per row. The first insert that doesn't
        // add exactly one row ends the lambda with false. NROLCVE gets kRol, the same rotation
        // that generar later programs.
        ok = ok && kv::inTransaction(cnn, [&] {
            for (int e = 1; e <= empleados(); ++e)
                if (cnn.execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE, NROLCVE, NDIASDESC, "
                                               "NDESCVARIABLE, NCCTO, NDEP) VALUES (?, ?, 1, ?, 'NNNNNNS', 1, 1, 1)"),
                                {e, QStringLiteral("EMPLEADO/%1").arg(e), kRol})
                    != 1)
                    return false;
            return true;
        });
    }
    ~Empresa()
    {
        // Cleared before the members are destroyed, so the global pointer never refers to a dead
        // connection.
        kv::setCompanyConnection(nullptr);
        if (!schema.isEmpty()) cnn.execute(QStringLiteral("DROP SCHEMA IF EXISTS ") + schema + QStringLiteral(" CASCADE"));
    }
};

void generar(benchmark::State& st, bool pg)
{
    if (pg && qEnvironmentVariableIsEmpty("KRONVALE_TEST_PG")) {
        st.SkipWithError("KRONVALE_TEST_PG no está definido");
        return;
    }
    // Built before the state loop, so creating tables and employees isn't part of the measured
    // time.
    Empresa emp(pg);
    if (!emp.ok) {
        st.SkipWithError("no se pudo crear la empresa");
        return;
    }
    GeneraRoles::Contexto ctx;
    ctx.usuario = 1;
    ctx.turno = QStringLiteral("1");
    long filas = 0;
    for (auto _ : st) {
        if (!GeneraRoles::generarRol(kRol, kIni, kFin, 5, 2, QString(), ctx)) {
            st.SkipWithError("la generación falló");
            return;
        }
        // Counting the rows is only for the counters, so the clock is stopped around it.
        st.PauseTiming();
        filas = emp.cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS]")).toLongLong();
        st.ResumeTiming();
    }
    st.counters["empleados"] = empleados();
    st.counters["renglones"] = double(filas);
    // kIsRate divides by the benchmark's measured time, which here covers the generation alone.
    // The two reading rates further down are worked out by hand, because they are taken after the
    // loop has ended.
    st.counters["renglones/s"] = benchmark::Counter(double(filas) * st.iterations(), benchmark::Counter::kIsRate);

    // Resolve every employee-day of the year through the engine's rest-day cache.
    const int dias = int(kIni.daysTo(kFin)) + 1;
    tCacheEmpDescansos cache;
    cache.parametros().TURNO_POR = QStringLiteral("E");
    cache.parametros().TURNOENDESC = false;
    QElapsedTimer t;
    // The clock starts before Leer, so the cost of loading the cache counts in the rate. The
    // baseline is timed the same way, which keeps the two comparable.
    t.start();
    cache.Leer(kFin, 0, true);
    long descansos = 0;
    for (int e = 1; e <= empleados(); ++e) {
        // Declared inside the loop so that each employee starts from an empty vector and zero
        // counts; Buscar hands its results back through them.
        std::vector<bool> d;
        int cuenta = 0, turno = 0;
        bool flotante = false, variable = false;
        cache.Buscar(e, kIni, kFin, QStringLiteral("NNNNNNS"), 1, 1, d, nullptr, cuenta, flotante, 0, variable, turno,
                     tCacheEmpDescansos::Rotacion::Ignorada);
        descansos += cuenta;
    }
    const double seg = t.nsecsElapsed() / 1e9;
    // With 2,000 employees and 365 days this is 730,000 employee-days, so 2 seconds would give
    // 365,000 per second.
    st.counters["dias_empleado/s (cache)"] = double(empleados()) * dias / seg;
    st.counters["descansos"] = double(descansos);

    // Baseline: the plain reader of the programming.
    t.restart();
    DescansosProgramados r;
    r.Leer(kFin);
    long base = 0;
    // Each bool adds 0 or 1, so base ends as the number of rest days, the same quantity the cache
    // summed in descansos.
    for (int e = 1; e <= empleados(); ++e)
        for (bool b : r.Buscar(e, kIni, kFin)) base += b;
    st.counters["dias_empleado/s (lector simple)"] = double(empleados()) * dias / (t.nsecsElapsed() / 1e9);
    // The two rates can be compared only if both readers found the same programming. The check is
    // on the totals, not day by day.
    if (base != descansos) st.SkipWithError("la caché y el lector simple no coinciden");
}

void BM_RolAnualSqlite(benchmark::State& st) { generar(st, false); }
void BM_RolAnualPostgres(benchmark::State& st) { generar(st, true); }

} // namespace

// A single iteration, because generation writes into the company and a second pass would not start
// from an empty programming.
BENCHMARK(BM_RolAnualSqlite)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RolAnualPostgres)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    // Declared before the application object, so it is removed after that object is gone.
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
