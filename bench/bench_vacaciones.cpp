// Vacations on the generator's company grown to 10,000 employees: the seniority, entitlement
// and balance lines of every employee, and a workbook of one vacation per employee imported and
// marked on the day rows; each timed on SQLite and, when KRONVALE_TEST_PG is set, PostgreSQL.
// KV_BENCH_EMPLEADOS changes the company size (10000). Targets on SQLite: 20,000 employees/s
// for the lines, 500 vacations/s for the import.
#include "attendance/CapturaVacaciones.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Insta.h"
#include "core/XlsxWriter.h"
#include "core/ZonaHoraria.h"
#include "core/tCatClasesLaborales.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Shared by the four benchmarks, which is why each prepares its database under its own name;
// removed at process exit.
QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

int empleados() { return kvbench::empleadosDeBench(10000); }

// Builds the company and then adds the vacation data, leaving the result in e.ok. When it returns
// false the caller still has to call cierraBase.
bool prepara(kvbench::BaseBench& e, int provider, const QString& nombre)
{
    if (!kvbench::preparaBase(e, provider, tempDir().path(), nombre, empleados())) return false;
    e.ok = kvbench::escribeVacaciones(e.cnn, QStringLiteral("1"));
    return e.ok;
}

// Reads every employee and computes the lines one by one. The query is inside the timed part, so
// the rate covers both reading the rows and the calculation.
void lineas(benchmark::State& state, int provider)
{
    kvbench::BaseBench e;
    if (!prepara(e, provider, QStringLiteral("lineas"))) {
        state.SkipWithError("engine not available");
        kvbench::cierraBase(e);
        return;
    }
    // A static flag that outlives this function, so it is switched off again after the loop to
    // keep it from affecting the benchmarks that follow.
    Insta::CIAMO12 = true;
    tCatClasesLaborales clases;
    // The classes are read once, outside the timing, and shared by all the calculations.
    clases.Leer();
    double segundos = 0;
    long n = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // Reset in each iteration so that n and segundos describe the same pass.
        n = 0;
        nRecordset rs = e.cnn.open(QStringLiteral("SELECT NTRAB, NCL, NEMPFECA, NFECANT, NEMPFECB FROM [CATALOGO EMPLEADOS]"));
        for (; !rs.eof(); rs.moveNext()) {
            CapturaVacaciones::Empleado x;
            x.ntrab = long(rs.toLong(QStringLiteral("NTRAB")));
            x.clase = int(rs.toLong(QStringLiteral("NCL")));
            x.alta = rs.toDate(QStringLiteral("NEMPFECA"));
            x.antiguedad = rs.toDate(QStringLiteral("NFECANT"));
            x.baja = rs.toDate(QStringLiteral("NEMPFECB"));
            // A fixed reference date keeps the seniority, and so the work done, the same whatever
            // day the benchmark runs.
            const CapturaVacaciones::Lineas l = CapturaVacaciones::CalculaAntiguedad(x, clases, QDate(2024, 6, 1));
            // Only employees with a balance line count, so the counter can be lower than the
            // number of rows read.
            if (!l.saldo.isEmpty()) ++n;
        }
        segundos = t.nsecsElapsed() / 1e9;
    }
    Insta::CIAMO12 = false;
    state.counters["empleados"] = double(n);
    state.counters["segundos"] = segundos;
    state.counters["empleados_s"] = segundos > 0 ? n / segundos : 0;
    kvbench::cierraBase(e);
}

// Writes a workbook from the employees in the database, untimed, and then measures only its
// import.
void importacion(benchmark::State& state, int provider)
{
    kvbench::BaseBench e;
    if (!prepara(e, provider, QStringLiteral("importa"))) {
        state.SkipWithError("engine not available");
        kvbench::cierraBase(e);
        return;
    }
    // The provider number in the name gives each engine its own workbook.
    const QString libro = tempDir().filePath(QStringLiteral("vacaciones_%1.xlsx").arg(provider));
    {
        // The enclosing block ends the writer and the recordset before the import opens the file.
        XlsxWriter w(libro);
        w.addSheet();
        w.setCell(1, 1, QStringLiteral("Empleado"));
        // Row 1 holds the heading, so data starts at row 2.
        int fila = 2;
        nRecordset rs = e.cnn.open(QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS] ORDER BY NTRAB"));
        for (; !rs.eof(); rs.moveNext(), ++fila) {
            // Spreads the start dates over 60 days from 4 March 2024: row 2 starts on 6 March, row
            // 59 on 2 May and row 60 on 4 March again.
            const QDate ini = QDate(2024, 3, 4).addDays(fila % 60);
            w.setCell(fila, 1, rs.toLong(QStringLiteral("NTRAB")));
            w.setCell(fila, 2, ini);
            // Adding 6 makes a period of seven days with both ends included: row 2 runs from 6 to
            // 12 March.
            w.setCell(fila, 3, ini.addDays(6));
            w.setCell(fila, 4, 1);
            w.setCell(fila, 5, 6);
        }
        w.save();
    }
    double segundos = 0;
    CapturaVacaciones::Importacion r;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        r = CapturaVacaciones::importar(libro);
        segundos = t.nsecsElapsed() / 1e9;
    }
    // This is the number the importer reports, not the rows written, so comparing it with the
    // company size shows whether rows were left out.
    state.counters["vacaciones"] = r.importados;
    state.counters["segundos"] = segundos;
    // The guard avoids a division by zero; 10,000 imported in 20 seconds give 500.
    state.counters["vacaciones_s"] = segundos > 0 ? r.importados / segundos : 0;
    kvbench::cierraBase(e);
}

void BM_VacacionesLineas_SQLite(benchmark::State& s) { lineas(s, nProviderSqlite); }
BENCHMARK(BM_VacacionesLineas_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_VacacionesLineas_PostgreSQL(benchmark::State& s) { lineas(s, nProviderPostgres); }
BENCHMARK(BM_VacacionesLineas_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_VacacionesImportacion_SQLite(benchmark::State& s) { importacion(s, nProviderSqlite); }
// A single iteration, since a second would import the same vacations into a database that already
// has them.
BENCHMARK(BM_VacacionesImportacion_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_VacacionesImportacion_PostgreSQL(benchmark::State& s) { importacion(s, nProviderPostgres); }
BENCHMARK(BM_VacacionesImportacion_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Set before any date is handled, so all the benchmarks run in the same time zone.
    kv::fijaZonaHoraria();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Points the program's home at the temporary folder unless the caller chose one, so a plain
    // run leaves no files behind there.
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", tempDir().path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
