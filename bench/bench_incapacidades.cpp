// The incapacity workbook import on the generator's company grown to 10,000 employees: one
// three-day incapacity per employee, stored with its day marks, timed on SQLite and, when
// KRONVALE_TEST_PG is set, PostgreSQL. KV_BENCH_EMPLEADOS changes the company size (10000).
// The target on SQLite is 1,000 rows per second.
#include "attendance/ImportaIncapacidades.h"
#include "attendance/RegistroAttendance.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Registro.h"
#include "core/RegistroCore.h"
#include "core/XlsxWriter.h"
#include "core/ZonaHoraria.h"
#include "core/tConfigEmpresa.h"
#include "engine/RegistroEngine.h"
#include "personnel/RegistroPersonnel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The directory is made on the first call and removed when the program ends. The SQLite file, the
// workbook and, unless the environment already names one, KRONVALE_HOME share it.
QTemporaryDir& dirInc()
{
    static QTemporaryDir d;
    return d;
}

int empleadosInc() { return kvbench::empleadosDeBench(10000); }

// One row per employee: captured on 1 March, starting on a weekday of March, three days.
QString libroInc(int filas)
{
    const QString f = dirInc().filePath(QStringLiteral("incapacidades.xlsx"));
    XlsxWriter w(f);
    w.addSheet(QStringLiteral("Hoja1"));
    w.setCell(1, 1, QStringLiteral("Empleado"));
    for (int i = 1; i <= filas; ++i) {
        // The remainder spreads the starts over twenty days: employee 1 starts on 5 March and ends
        // on 7 March, and employee 20, with remainder 0, starts on 4 March.
        const QDate ini = QDate(2024, 3, 4).addDays(i % 20);
        const QVariantList v{i, QDate(2024, 3, 1), 3, 1, ini, 3, ini.addDays(2), QStringLiteral("S%1").arg(i), QString(), QString()};
        // Row 1 holds the heading and cells are counted from 1, so employee 1 goes to row 2 and
        // the first value to column 1.
        for (int c = 0; c < v.size(); ++c) w.setCell(i + 1, c + 1, v.at(c));
    }
    w.save();
    return f;
}

void importacion(benchmark::State& state, int provider)
{
    nConnection cnn;
    QString schema;
    bool ok = false;
    if (provider == nProviderSqlite) {
        ok = cnn.openSqlite(dirInc().filePath(QStringLiteral("inc.db")));
    } else {
        const QString conn = qEnvironmentVariable("KRONVALE_TEST_PG");
        // The process id in the name keeps apart runs that share a server.
        schema = QStringLiteral("kvbench_inc_%1").arg(QCoreApplication::applicationPid());
        // Each step runs only if the one before it worked; a negative result means failure. With
        // the variable empty nothing is opened and the benchmark is skipped.
        ok = !conn.isEmpty() && cnn.openPostgres(conn) && cnn.execute(QStringLiteral("CREATE SCHEMA ") + schema) >= 0 &&
             cnn.execute(QStringLiteral("SET search_path TO ") + schema) >= 0;
    }
    kv::Registro r;
    kv::core::registrar(r);
    kv::engine::registrar(r);
    kv::personnel::registrar(r);
    kv::attendance::registrar(r);
    ok = ok && r.tablas().createAll(cnn);
    if (ok) {
        // The catalogue writer and the settings take no connection as an argument, so the company
        // connection is set before they are called.
        kv::setCompanyConnection(&cnn);
        kvbench::Empresa emp;
        emp.empleados = empleadosInc();
        ok = kvbench::escribeCatalogos(emp);
        ConfigEmpresa().Leer(true);
    }
    if (!ok) {
        state.SkipWithError("engine not available");
    } else {
        const QString f = libroInc(empleadosInc());
        ImportaIncapacidades::Resultado res;
        double segundos = 0;
        // The workbook is already written, so its cost stays out of the time. A second pass would
        // import the same rows into a database that already holds them, hence the single iteration
        // registered below.
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            res = ImportaIncapacidades::importar(f, kv::FiltroEmpleados::Derechos());
            segundos = t.nsecsElapsed() / 1e9;
        }
        state.counters["importados"] = res.importados;
        state.counters["segundos"] = segundos;
        // 10,000 rows in 8 seconds give 1,250. A time of zero gives 0 instead of a division by
        // zero.
        state.counters["filas_por_segundo"] = segundos > 0 ? res.importados / segundos : 0;
    }
    // The connection is a local, so the global pointer to it is cleared before it goes out of
    // scope.
    kv::setCompanyConnection(nullptr);
    if (provider == nProviderPostgres && ok) cnn.execute(QStringLiteral("DROP SCHEMA ") + schema + QStringLiteral(" CASCADE"));
}

void BM_ImportaIncapacidades_SQLite(benchmark::State& s) { importacion(s, nProviderSqlite); }
BENCHMARK(BM_ImportaIncapacidades_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_ImportaIncapacidades_PostgreSQL(benchmark::State& s) { importacion(s, nProviderPostgres); }
BENCHMARK(BM_ImportaIncapacidades_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria();
    // Qt picks its platform when the application object is built, so this has to come first.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", dirInc().path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
