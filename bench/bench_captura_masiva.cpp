// Mass capture of movements on the generator's company grown to 10,000 employees: one run of
// "TODOS " writing an 08:00 entry over 15 days for every employee (new day rows with their audit
// rows), timed on SQLite and, when KRONVALE_TEST_PG is set, PostgreSQL. KV_BENCH_EMPLEADOS
// changes the company size (10000). The target is 5,000 day rows per second on SQLite.
#include "attendance/CapturaMasiva.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Registro.h"
#include "core/RegistroCore.h"
#include "core/ZonaHoraria.h"
#include "core/tConfigEmpresa.h"
#include "engine/RegistroEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Holds the SQLite file and the default KRONVALE_HOME, and is removed with its contents at exit.
QTemporaryDir& cmTempDir()
{
    static QTemporaryDir d;
    return d;
}

struct CmEmpresa {
    nConnection cnn;
    QString schema;
    bool ok = false;
};

// The order matters: the tables must exist before the catalogues are written, and the company
// connection must be set first because escribeCatalogos is handed none. The configuration is read
// once the catalogues are in. A false result may come after the connection was set, so the caller
// clears it on failure too.
bool cmPrepara(CmEmpresa& e, int provider)
{
    // The process id in the schema name keeps simultaneous runs on one server apart.
    e.ok = kvbench::abreBase(e.cnn, provider, cmTempDir().filePath(QStringLiteral("captura.db")), QStringLiteral("kvbench_captura_%1").arg(QCoreApplication::applicationPid()), &e.schema);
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
    ConfigEmpresa().Leer(true);
    return e.ok;
}

void capturaMasiva(benchmark::State& state, int provider)
{
    CmEmpresa e;
    if (!cmPrepara(e, provider)) {
        state.SkipWithError("engine not available");
        // e is local to this function, so the global pointer has to be cleared before it goes, or
        // it would point at a destroyed connection.
        kv::setCompanyConnection(nullptr);
        return;
    }
    RolMasiva::Filtros f;
    const QList<CapturaMasiva::Empleado> lista = CapturaMasiva::FillGrid(f, {}, kv::FiltroEmpleados::Derechos());
    CapturaMasiva::Opciones op;
    op.ini = QDate(2024, 3, 1);
    // Both ends count: 1 March plus 14 days is 15 March, which makes 15 days and, for 10,000
    // employees, 150,000 day rows.
    op.fin = op.ini.addDays(14);
    // Hours times 100 plus minutes, so 800 is 08:00.
    op.hora = 800;
    op.tipo = CapturaMasiva::Entrada;
    double segundos = 0;
    CapturaMasiva::Resultado res;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // Built inside the timed part, so its setup counts; the employee list was filled before.
        CapturaMasiva::Proceso p;
        res = p.ProcesarTodos(lista, op);
        segundos = t.nsecsElapsed() / 1e9;
    }
    // Rows are counted in the table and not taken from the result, so the rate rests on what was
    // stored: 150,000 rows in 30 s are 5,000 a second.
    const double filas = double(e.cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]")).toLongLong());
    state.counters["empleados"] = res.empleados;
    state.counters["filas_dia"] = filas;
    state.counters["auditoria"] = double(e.cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]")).toLongLong());
    state.counters["segundos"] = segundos;
    state.counters["filas_por_segundo"] = segundos > 0 ? filas / segundos : 0;
    kv::setCompanyConnection(nullptr);
    // CASCADE takes the tables along with the schema, which would otherwise stay on the server.
    // The SQLite file goes with the temporary directory.
    if (provider == nProviderPostgres) e.cnn.execute(QStringLiteral("DROP SCHEMA ") + e.schema + QStringLiteral(" CASCADE"));
}

void BM_CapturaMasiva_SQLite(benchmark::State& s) { capturaMasiva(s, nProviderSqlite); }
BENCHMARK(BM_CapturaMasiva_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_CapturaMasiva_PostgreSQL(benchmark::State& s) { capturaMasiva(s, nProviderPostgres); }
BENCHMARK(BM_CapturaMasiva_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria(); // as the program does
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", cmTempDir().path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
