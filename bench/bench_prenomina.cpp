// The whole pre-payroll run of one week over a made-up company (300 employees with a month of
// placed punches by default; KV_BENCH_EMPLEADOS changes it): every employee's days evaluated,
// readers, seventh days, day payment, sorting, handed to a consumer that keeps nothing. Several
// repetitions, medians reported. The raw baseline only reads the run's employee and day rows,
// to show what the evaluation adds to the reading. SQLite and, when KRONVALE_TEST_PG is set,
// PostgreSQL.
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Registro.h"
#include "core/RegistroCore.h"
#include "core/ZonaHoraria.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "attendance/SchemaAttendance.h"
#include "engine/RegistroEngine.h"
#include "engine/cParametrosMotor.h"
#include "payroll/SchemaPayroll.h"
#include "payroll/prenomina/CorridaPrenomina.h"
#include "production/SchemaProduction.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace kv::payroll;

QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

int empleados() { return kvbench::empleadosDeBench(300); }

struct Empresa {
    nConnection cnn;
    QString schema;
    bool ok = false;
};

// One company per engine, loaded once for every repetition.
Empresa g_sqlite, g_pg;

Empresa* empresa(int provider)
{
    static bool hecho[2] = {false, false};
    Empresa& e = provider == nProviderPostgres ? g_pg : g_sqlite;
    bool& listo = hecho[provider == nProviderPostgres ? 1 : 0];
    if (listo) return e.ok ? &e : nullptr;
    listo = true;
    const QString nombre = provider == nProviderPostgres ? QStringLiteral("pg") : QStringLiteral("sqlite");
    e.ok = kvbench::abreBase(e.cnn, provider, tempDir().filePath(nombre + QStringLiteral(".db")),
                             QStringLiteral("kvbench_prenomina_%1_%2").arg(nombre).arg(QCoreApplication::applicationPid()), &e.schema);
    if (!e.ok) return nullptr;
    kv::Registro r;
    kv::core::registrar(r);
    kv::engine::registrar(r);
    kv::schema::registerAttendance(r.tablas());
    kv::schema::registerProduction(r.tablas());
    kv::schema::registerPayroll(r.tablas());
    e.ok = r.tablas().createAll(e.cnn);
    if (!e.ok) return nullptr;
    kv::setCompanyConnection(&e.cnn);
    kvbench::Empresa emp;
    emp.empleados = empleados();
    e.ok = kvbench::cargaDemo(emp);
    // The concepts a usual company pays, so that the run has its work to do.
    for (const char* s : {"ICDIASLAB=1", "ICFALTAS=2", "DIAS_SEP=3", "FALTAS_SEP=4", "ICRETARDOS=5", "ICRETARDOM=6", "ICHEXTRAS=7",
                          "ICPRIMADOM=8", "ICDESLAB=9", "ICFESTLAB=10"}) {
        const QStringList p = QString::fromLatin1(s).split(QLatin1Char('='));
        e.ok = e.ok && ConfigEmpresa().Grabar(p[0], p[1]);
    }
    kv::setCompanyConnection(nullptr);
    return e.ok ? &e : nullptr;
}

class Descarta : public ConsumidorPrenomina {
public:
    void empleado(const EmpleadoCorrida& e) override
    {
        ++empleados;
        conceptos += long(e.conceptos->size());
    }
    long empleados = 0, conceptos = 0;
};

OpcionesPrenomina opciones()
{
    OpcionesPrenomina o;
    o.tipoNomina = 1;
    return o;
}

void usa(Empresa& e)
{
    kv::setCompanyConnection(&e.cnn);
    ConfigEmpresa().Leer(true);
    cParametrosMotor::olvidar();
    // The second week of March, inside the punched month.
    Usuario().SET_IPNO(1, 10);
    Usuario().SET_IPYEAR(1, 2024);
}

void corrida(benchmark::State& state, int provider)
{
    Empresa* e = empresa(provider);
    if (!e) {
        state.SkipWithError("engine not available");
        return;
    }
    usa(*e);
    long empleadosCorridos = 0, conceptos = 0;
    for (auto _ : state) {
        Descarta d;
        if (CorridaPrenomina(opciones()).Reporte(d) != CorridaPrenomina::Terminada) state.SkipWithError("run failed");
        empleadosCorridos = d.empleados;
        conceptos = d.conceptos;
    }
    state.counters["empleados"] = double(empleadosCorridos);
    state.counters["conceptos"] = double(conceptos);
    state.counters["empleados_por_segundo"] = benchmark::Counter(double(empleadosCorridos), benchmark::Counter::kIsIterationInvariantRate);
    kv::setCompanyConnection(nullptr);
}

// The run's statement read row by row, nothing evaluated.
void lectura(benchmark::State& state, int provider)
{
    Empresa* e = empresa(provider);
    if (!e) {
        state.SkipWithError("engine not available");
        return;
    }
    usa(*e);
    CorridaPrenomina c(opciones());
    const QDate ini(2024, 3, 4), fin(2024, 3, 10);
    QString sql;
    QVariantList valores;
    c.consulta(ini, fin, sql, valores);
    long filas = 0;
    for (auto _ : state) {
        nRecordset rs = e->cnn.open(sql, valores);
        filas = 0;
        for (; !rs.eof(); rs.moveNext()) {
            benchmark::DoNotOptimize(rs.toLong(QStringLiteral("NTRAB")));
            ++filas;
        }
    }
    state.counters["filas"] = double(filas);
    kv::setCompanyConnection(nullptr);
}

void BM_CorridaPrenomina_SQLite(benchmark::State& s) { corrida(s, nProviderSqlite); }
void BM_LecturaBase_SQLite(benchmark::State& s) { lectura(s, nProviderSqlite); }
void BM_CorridaPrenomina_PostgreSQL(benchmark::State& s) { corrida(s, nProviderPostgres); }
void BM_LecturaBase_PostgreSQL(benchmark::State& s) { lectura(s, nProviderPostgres); }
BENCHMARK(BM_CorridaPrenomina_SQLite)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LecturaBase_SQLite)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CorridaPrenomina_PostgreSQL)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LecturaBase_PostgreSQL)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria(); // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", tempDir().path().toUtf8());
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    if (!g_pg.schema.isEmpty()) g_pg.cnn.execute(QStringLiteral("DROP SCHEMA ") + g_pg.schema + QStringLiteral(" CASCADE"));
    // The connections close while the application still exists.
    g_pg.cnn.close();
    g_sqlite.cnn.close();
    return 0;
}
