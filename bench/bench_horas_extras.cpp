// Overtime authorisation on the generator's company grown to 10,000 employees: the per-date
// list of a date on which every employee has a day row (each evaluated by the engine), and the
// mass capture of 15 dates for every employee (150,000 day rows, half of them new), each timed
// on SQLite and, when KRONVALE_TEST_PG is set, PostgreSQL. KV_BENCH_EMPLEADOS changes the company
// size (10000). Targets on SQLite: the list under 1 s, the capture at 5,000 day rows per second.
#include "attendance/HorasExtrasFecha.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Registro.h"
#include "core/RegistroCore.h"
#include "core/ZonaHoraria.h"
#include "core/tConfigEmpresa.h"
#include "engine/RegistroEngine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& heDir()
{
    static QTemporaryDir d;
    return d;
}

const QDate kFechaHE(2024, 3, 11);

struct EmpresaHE {
    nConnection cnn;
    QString schema;
    bool ok = false;
};

bool preparaHE(EmpresaHE& e, int provider, const QString& nombre)
{
    e.ok = kvbench::abreBase(e.cnn, provider, heDir().filePath(nombre + QStringLiteral(".db")), QStringLiteral("kvbench_%1_%2").arg(nombre).arg(QCoreApplication::applicationPid()), &e.schema);
    if (!e.ok) return false;
    kv::Registro r;
    kv::core::registrar(r);
    kv::engine::registrar(r);
    e.ok = r.tablas().createAll(e.cnn);
    if (!e.ok) return false;
    kv::setCompanyConnection(&e.cnn);
    kvbench::Empresa emp;
    emp.empleados = kvbench::empleadosDeBench(10000);
    e.ok = kvbench::escribeCatalogos(emp);
    // A day row for every employee on the listed date, worked past its exit.
    e.ok = e.ok
           && e.cnn.execute(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA2, "
                                           "REG_HEHORAS) SELECT ?, NTRAB, NTURNO, 8001, 19001, CASE WHEN NTRAB % 4 = 0 THEN 1 ELSE 0 END "
                                           "FROM [CATALOGO EMPLEADOS]"),
                            {kFechaHE})
                  >= 0;
    ConfigEmpresa().Leer(true);
    return e.ok;
}

void terminaHE(EmpresaHE& e, int provider)
{
    kv::setCompanyConnection(nullptr);
    if (provider == nProviderPostgres && e.ok) e.cnn.execute(QStringLiteral("DROP SCHEMA ") + e.schema + QStringLiteral(" CASCADE"));
}

void lista(benchmark::State& state, int provider)
{
    EmpresaHE e;
    if (!preparaHE(e, provider, QStringLiteral("listahe"))) {
        state.SkipWithError("engine not available");
        terminaHE(e, provider);
        return;
    }
    double segundos = 0;
    long filas = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        HorasExtrasFecha::Seleccion sel;
        filas = long(HorasExtrasFecha::refill(kFechaHE, sel).size());
        segundos = t.nsecsElapsed() / 1e9;
    }
    state.counters["listados"] = double(filas);
    state.counters["segundos"] = segundos;
    terminaHE(e, provider);
}

void masiva(benchmark::State& state, int provider)
{
    EmpresaHE e;
    if (!preparaHE(e, provider, QStringLiteral("masivahe"))) {
        state.SkipWithError("engine not available");
        terminaHE(e, provider);
        return;
    }
    // Half of the dates already have day rows (updated), the others are inserted.
    e.cnn.execute(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO) SELECT ?, NTRAB, NTURNO FROM "
                                 "[CATALOGO EMPLEADOS]"),
                  {kFechaHE.addDays(2)});
    RolMasiva::Filtros f;
    const QList<RolMasiva::Empleado> lista = HorasExtrasFecha::listaMasiva(f);
    HorasExtrasFecha::Guardas g;
    g.periodoIni = kFechaHE.addDays(-30);
    g.periodoFin = kFechaHE.addDays(30);
    double segundos = 0;
    HorasExtrasFecha::ResultadoMasivo r;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        r = HorasExtrasFecha::ProcesaHoras(lista, kFechaHE, kFechaHE.addDays(14), 2, 0, g);
        segundos = t.nsecsElapsed() / 1e9;
    }
    state.counters["empleados"] = double(lista.size());
    state.counters["dias_escritos"] = double(r.escritos);
    state.counters["segundos"] = segundos;
    state.counters["dias_por_segundo"] = segundos > 0 ? r.escritos / segundos : 0;
    terminaHE(e, provider);
}

void BM_ListaHorasExtrasFecha_SQLite(benchmark::State& s) { lista(s, nProviderSqlite); }
BENCHMARK(BM_ListaHorasExtrasFecha_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_ListaHorasExtrasFecha_PostgreSQL(benchmark::State& s) { lista(s, nProviderPostgres); }
BENCHMARK(BM_ListaHorasExtrasFecha_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_CapturaMasivaHorasExtras_SQLite(benchmark::State& s) { masiva(s, nProviderSqlite); }
BENCHMARK(BM_CapturaMasivaHorasExtras_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_CapturaMasivaHorasExtras_PostgreSQL(benchmark::State& s) { masiva(s, nProviderPostgres); }
BENCHMARK(BM_CapturaMasivaHorasExtras_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", heDir().path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
