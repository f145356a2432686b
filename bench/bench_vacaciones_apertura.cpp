// The vacation ledger's year opening on the generator's company grown to 10,000 employees, half
// of them with a row for the year before; timed on SQLite and, when KRONVALE_TEST_PG is set,
// PostgreSQL. KV_BENCH_EMPLEADOS changes the company size (10000). Target on SQLite: 2,000
// employees/s.
#include "attendance/SaldosVacaciones.h"
#include "attendance/SchemaAttendance.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Registro.h"
#include "core/ZonaHoraria.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Holds the benchmark database and is deleted when the process exits.
QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

int empleados() { return kvbench::empleadosDeBench(10000); }

// The callback adds the attendance tables to the registry passed to it. On failure the caller must
// still close the base.
bool prepara(kvbench::BaseBench& e, int provider, const QString& nombre)
{
    if (!kvbench::preparaBase(e, provider, tempDir().path(), nombre, empleados(),
                              [](kv::Registro& r) { kv::schema::registerAttendance(r.tablas()); }))
        return false;
    // The expression is evaluated per employee and gives 1 to 4: number 4 gets 1, number 7 gets 4.
    e.ok = kvbench::escribeVacaciones(e.cnn, QStringLiteral("1 + NTRAB % 4"));
    return e.ok;
}

void apertura(benchmark::State& state, int provider)
{
    kvbench::BaseBench e;
    // The insert runs only if the preparation succeeded, and a negative result from execute counts
    // as failure. It gives even-numbered employees a 2023 row, so the opening meets both cases:
    // employees with a previous year and employees without one.
    if (!prepara(e, provider, QStringLiteral("apertura")) ||
        e.cnn.execute(QStringLiteral("INSERT INTO [VACACIONES CONTROL] (ATRAB, IPYEAR, VPER1_ACT, VPER1_ACT_DIS, VPER2_ACT) "
                                     "SELECT NTRAB, 2023, 10, 4, 10 FROM [CATALOGO EMPLEADOS] WHERE NTRAB % 2 = 0")) < 0) {
        state.SkipWithError("engine not available");
        kvbench::cierraBase(e);
        return;
    }
    double segundos = 0;
    SaldosVacaciones::Apertura r;
    for (auto _ : state) {
        // A default selection with no field changed, built before the timer starts.
        SaldosVacaciones::Seleccion sel;
        QElapsedTimer t;
        t.start();
        // Opens 2024, the year right after the seeded rows.
        r = SaldosVacaciones::abrirAnio(2024, sel);
        segundos = t.nsecsElapsed() / 1e9;
    }
    // A failed opening is reported after the loop without returning, so the counters are still
    // filled and the base is still closed.
    if (!r.error.isEmpty()) state.SkipWithError(r.error.toUtf8().constData());
    state.counters["empleados"] = r.procesados;
    state.counters["segundos"] = segundos;
    // 10,000 employees in 4 seconds give 2,500; a zero time gives 0 rather than a division by
    // zero.
    state.counters["empleados_s"] = segundos > 0 ? r.procesados / segundos : 0;
    kvbench::cierraBase(e);
}

void BM_VacacionesApertura_SQLite(benchmark::State& s) { apertura(s, nProviderSqlite); }
// Runs once, because a second iteration would open a year that is already open. Wall time includes
// the waits on the PostgreSQL server.
BENCHMARK(BM_VacacionesApertura_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_VacacionesApertura_PostgreSQL(benchmark::State& s) { apertura(s, nProviderPostgres); }
BENCHMARK(BM_VacacionesApertura_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
// Both environment variables are only filled in when empty, so a caller can choose another
// platform or home folder. The platform has to be set before QApplication exists.
int main(int argc, char** argv)
{
    kv::fijaZonaHoraria();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", tempDir().path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
