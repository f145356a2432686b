// The punch editor's day grid on the generator's company: a month of placed punches, then every
// employee read and his fortnight laid out and evaluated (lateness, overtime, justified lateness,
// rest days), as browsing the editor employee by employee does. Reported as employee periods
// per second, on SQLite and, when KRONVALE_TEST_PG is set, PostgreSQL. KV_BENCH_EMPLEADOS
// changes the company size (2000).
#include "attendance/EditorChecadas.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/Sql.h"
#include "core/ZonaHoraria.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

void periodos(benchmark::State& state, int provider)
{
    kvbench::Empresa emp; // March 2024
    emp.empleados = kvbench::empleadosDeBench(2000);
    kvbench::BaseBench e;
    if (!kvbench::preparaBase(e, provider, tempDir().path(), QStringLiteral("editor"), emp.empleados)) {
        kvbench::cierraBase(e);
        state.SkipWithError("engine not available");
        return;
    }
    kv::setMsgBoxAnswerer([](const QString&, int flags, const QString&) { return kv::defaultAnswer(flags); });
    kvbench::colocaChecadas(kvbench::checadas(emp));
    // Everyone on the fortnightly payroll, the session on its fifth period (1 to 15 March).
    e.cnn.execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNOMI = 2001"));
    e.cnn.execute(QStringLiteral("DELETE FROM [CATALOGO PERIODOS] WHERE IPTIPO = 2 AND IPNO = 5"));
    e.cnn.execute(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPMES, IPFECI, IPFECF) VALUES (2, 5, "
                                 "'QUINCENA 5 DE 2024', 3, ?, ?)"),
                  {Sql::fechaParam(QDate(2024, 3, 1)), Sql::fechaParam(QDate(2024, 3, 15))});
    ConfigEmpresa().Leer(true);
    Usuario().SET_IPNO(2, 5);
    QList<long> numeros;
    {
        nRecordset rs = e.cnn.open(QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS] ORDER BY NTRAB"));
        for (; !rs.eof(); rs.moveNext()) numeros << long(rs.toLong(QStringLiteral("NTRAB")));
    }
    double segundos = 0;
    long dias = 0;
    for (auto _ : state) {
        EditorChecadas ed;
        QElapsedTimer t;
        t.start();
        dias = 0;
        for (long n : numeros) {
            ed.cargarEmpleado(n);
            ed.Refill(n, ed.empleado().nomina, 0);
            dias += ed.filas();
        }
        segundos = t.nsecsElapsed() / 1e9;
    }
    state.counters["empleados"] = double(numeros.size());
    state.counters["dias"] = double(dias);
    state.counters["segundos"] = segundos;
    state.counters["periodos_por_s"] = segundos > 0 ? numeros.size() / segundos : 0;
    kvbench::cierraBase(e);
}

void BM_Editor_Periodos_SQLite(benchmark::State& s) { periodos(s, nProviderSqlite); }
void BM_Editor_Periodos_PostgreSQL(benchmark::State& s) { periodos(s, nProviderPostgres); }

} // namespace

BENCHMARK(BM_Editor_Periodos_SQLite)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Editor_Periodos_PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria(); // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", tempDir().path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
