// Mass incidence capture on the generator's company grown to 10,000 employees: a whole-day kind
// and a timed kind that draws on the hour bank, each over every employee x 5 days, through the
// single-incidence save (day-row marks, permit minutes, hour bank, audit). Timed on SQLite and,
// when KRONVALE_TEST_PG is set, PostgreSQL. KV_BENCH_EMPLEADOS changes the company size (10000).
// The target on SQLite is 2,000 incidences per second.
#include "attendance/Incidencias.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/ZonaHoraria.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

// Builds the base through the generator, then adds the data that both kinds of run need. On false
// the caller skips the benchmark but still has to close the base.
bool prepara(kvbench::BaseBench& e, int provider, const QString& nombre)
{
    if (!kvbench::preparaBase(e, provider, tempDir().path(), nombre, kvbench::empleadosDeBench(10000))) return false;
    // Kinds 240 and 241 are deleted first so that the insert cannot meet rows with the same keys.
    // Only 241 has CONSUMESALDO set, and every employee starts with a balance of 100 for it to
    // draw on.
    e.ok = e.cnn.execute(QStringLiteral("DELETE FROM [CATALOGO MOVIMIENTOS] WHERE CLAVE IN (240, 241)")) >= 0
           && e.cnn.execute(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE, TIPOMOV, VALOR, CONSUMESALDO) VALUES "
                                           "(240, 'DIA COMPLETO', 4, '', 0), (241, 'PERMISO CON BOLSA', 2, '', 1)"))
                  >= 0
           && e.cnn.execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET SaldoHoras = 100")) >= 0;
    return e.ok;
}

void masiva(benchmark::State& state, int provider, bool horas)
{
    kvbench::BaseBench e;
    if (!prepara(e, provider, horas ? QStringLiteral("masiva_horas") : QStringLiteral("masiva_dia"))) {
        state.SkipWithError("engine not available");
        kvbench::cierraBase(e);
        return;
    }
    QList<long> numeros;
    // The employee numbers are read before the clock starts, so this query is not part of the
    // measured time.
    for (nRecordset rs = e.cnn.open(QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS] ORDER BY NTRAB")); !rs.eof(); rs.moveNext())
        numeros << long(rs.toLong(QStringLiteral("NTRAB")));
    // Read after prepara has written the two kinds, and also outside the timed part.
    tCacheIncidencias cache;
    cache.Leer();
    Incidencias::Masiva p;
    p.ini = QDate(2024, 3, 4);
    // Both ends count: 4 to 8 March is five days, so 10,000 employees make 50,000 incidences.
    p.fin = p.ini.addDays(4);
    p.concepto = horas ? 241 : 240;
    if (horas) {
        // fin_ closes the span that inicio opens, while fin above is the last date. The whole-day
        // kind leaves both at their defaults.
        p.inicio = 900;
        p.fin_ = 1030;
    }
    long escritas = 0;
    double segundos = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        escritas = Incidencias::ProcesaIncidencias(p, numeros, cache);
        segundos = t.nsecsElapsed() / 1e9;
    }
    state.counters["empleados"] = double(numeros.size());
    state.counters["incidencias"] = double(escritas);
    state.counters["segundos"] = segundos;
    // 50,000 incidences in 20 seconds give 2,500. A time of zero reports 0 instead of dividing by
    // it.
    state.counters["por_segundo"] = segundos > 0 ? escritas / segundos : 0;
    kvbench::cierraBase(e);
}

void BM_MasivaDiaCompleto_SQLite(benchmark::State& s) { masiva(s, nProviderSqlite, false); }
// Real time is used because work done in a database server does not show in this process's CPU
// time. One iteration is enough, as each run prepares its own base and fills it once.
BENCHMARK(BM_MasivaDiaCompleto_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_MasivaDiaCompleto_PostgreSQL(benchmark::State& s) { masiva(s, nProviderPostgres, false); }
BENCHMARK(BM_MasivaDiaCompleto_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_MasivaConBolsaDeHoras_SQLite(benchmark::State& s) { masiva(s, nProviderSqlite, true); }
BENCHMARK(BM_MasivaConBolsaDeHoras_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_MasivaConBolsaDeHoras_PostgreSQL(benchmark::State& s) { masiva(s, nProviderPostgres, true); }
BENCHMARK(BM_MasivaConBolsaDeHoras_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A home directory already set in the environment is kept; otherwise the run uses the
    // temporary one.
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", tempDir().path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
