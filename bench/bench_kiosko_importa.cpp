// The web kiosk's answer written into the company: 10,000 items (five a day per employee of the
// generator's 2,000: four justified lateness days and a one-day vacation), timed on SQLite and,
// when KRONVALE_TEST_PG is set, PostgreSQL. KV_BENCH_EMPLEADOS changes the company size.
// The target on SQLite is under 5 seconds.
#include "attendance/RegistroAttendance.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/JSON.h"
#include "core/Registro.h"
#include "core/RegistroCore.h"
#include "core/RutinasAsistencia.h"
#include "core/ZonaHoraria.h"
#include "core/tConfigEmpresa.h"
#include "devices/RegistroDevices.h"
#include "devices/kiosko/ImportaKiosko.h"
#include "engine/RegistroEngine.h"
#include "personnel/RegistroPersonnel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& dirKio()
{
    static QTemporaryDir d;
    return d;
}

// Items as the kiosk's JSON answer gives them.
QVariantList itemsKio(int empleados)
{
    QVariantList l;
    for (int e = 1; e <= empleados; ++e) {
        for (int d = 4; d <= 7; ++d)
            l << JSON::ParseJson(QStringLiteral("{empleado: %1, justificaRetardo: true, unidadImporte: 1, fecha: '2024-03-0%2'}").arg(e).arg(d));
        l << JSON::ParseJson(QStringLiteral("{empleado: %1, conceptoNomina: 30, unidadImporte: 1, fecha: '2024-03-08'}").arg(e));
    }
    return l;
}

void importacionKio(benchmark::State& state, int provider)
{
    kvbench::BaseBench base;
    nConnection& cnn = base.cnn;
    const int empleados = kvbench::empleadosDeBench(2000);
    bool ok = kvbench::preparaBase(base, provider, dirKio().path(), QStringLiteral("kio"), empleados, [](kv::Registro& r) {
        kv::personnel::registrar(r);
        kv::attendance::registrar(r);
        kv::devices::registrar(r);
    });
    if (ok) {
        ok = RutinasAsistencia::RegisterPut(QStringLiteral("CVACACION"), QStringLiteral("30"));
        ConfigEmpresa().Leer(true);
    }
    if (!ok) {
        state.SkipWithError("engine not available");
    } else {
        const QVariantList items = itemsKio(empleados);
        long escritos = 0;
        double segundos = 0;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            kv::kiosko::ImportaKiosko imp;
            imp.aplicar(items);
            segundos = t.nsecsElapsed() / 1e9;
            escritos = long(imp.filas.size());
        }
        // Process-log rows (one per employee given a vacation): the log holds 256 a second at most.
        state.counters["bitacora"] = cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM [Auditoria Procesos] WHERE Tipo = 12")).toDouble();
        state.counters["elementos"] = double(escritos);
        state.counters["segundos"] = segundos;
        state.counters["elementos_por_segundo"] = segundos > 0 ? escritos / segundos : 0;
    }
    kvbench::cierraBase(base);
}

void BM_KioskoImporta_SQLite(benchmark::State& s) { importacionKio(s, nProviderSqlite); }
BENCHMARK(BM_KioskoImporta_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_KioskoImporta_PostgreSQL(benchmark::State& s) { importacionKio(s, nProviderPostgres); }
BENCHMARK(BM_KioskoImporta_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", dirKio().path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
