// Permits and the pay table by department on the generator's company grown to 10,000 employees:
// a 5-day permit without pay saved for every employee (row, day-row marks and audit pair, one
// transaction each) and then deleted, and the pay table of two departments per employee printed
// and saved as PDF; timed on SQLite and, when KRONVALE_TEST_PG is set, PostgreSQL.
// KV_BENCH_EMPLEADOS changes the company size (10000).
#include "attendance/FaltasParciales.h"
#include "attendance/Permisos.h"
#include "attendance/SchemaAttendance.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Registro.h"
#include "core/ZonaHoraria.h"
#include "core/sPrinter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

int empleados() { return kvbench::empleadosDeBench(10000); }

// Opens a company for one engine with the attendance tables registered, then registers the
// coverages. On false the caller skips its benchmark, but still passes the base to cierraBase.
bool prepara(kvbench::BaseBench& e, int provider, const QString& nombre)
{
    if (!kvbench::preparaBase(e, provider, tempDir().path(), nombre, empleados(),
                              [](kv::Registro& r) { kv::schema::registerAttendance(r.tablas()); }))
        return false;
    Permisos::registraCoberturas();
    FaltasParciales::registraCobertura();
    return e.ok;
}

// One timed pass saves a permit for every employee and then deletes them all. The benchmark's own
// time is the sum of both halves; the counters give each half apart.
void permisos(benchmark::State& state, int provider)
{
    kvbench::BaseBench e;
    if (!prepara(e, provider, QStringLiteral("permisos"))) {
        state.SkipWithError("engine not available");
        kvbench::cierraBase(e);
        return;
    }
    // A Monday, so the five days run to Friday 8 March without touching a weekend.
    const QDate dia(2024, 3, 4);
    double grabar = 0, borrar = 0;
    long grabados = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // Reset on each pass, so the counter holds the rows of one pass and not a running total.
        grabados = 0;
        for (long n = 1; n <= empleados(); ++n) {
            Permisos::Fila f;
            f.fecha = dia;
            f.dias = 5;
            // All four change flags are raised, although only the date and the number of days are
            // given values here.
            f.cambiada = f.fechaCambiada = f.diasCambiados = f.finCambiado = true;
            QList<Permisos::Fila> filas{f};
            // Starts at zero for each employee, so a call that writes nothing adds nothing to the
            // total.
            int escritas = 0;
            Permisos::grabarFilas(n, Permisos::SinGoce, filas, &escritas);
            grabados += escritas;
        }
        grabar = t.nsecsElapsed() / 1e9;
        t.restart();
        // Kind, start date and length must match those saved above, since they are what identifies
        // the permit to delete.
        for (long n = 1; n <= empleados(); ++n) Permisos::borrar(n, Permisos::SinGoce, dia, 5);
        borrar = t.nsecsElapsed() / 1e9;
    }
    state.counters["permisos"] = double(grabados);
    state.counters["segundos_grabar"] = grabar;
    state.counters["segundos_borrar"] = borrar;
    // The rate covers saving only; the check avoids dividing by a zero time.
    state.counters["permisos_por_segundo"] = grabar > 0 ? grabados / grabar : 0;
    kvbench::cierraBase(e);
}

// Loads the pay table untimed, then times the whole path from reading it to the saved PDF.
void tabulador(benchmark::State& state, int provider)
{
    kvbench::BaseBench e;
    if (!prepara(e, provider, QStringLiteral("tabulador"))) {
        state.SkipWithError("engine not available");
        kvbench::cierraBase(e);
        return;
    }
    // One transaction around all the inserts, 20,000 at the default size, spares a commit per row
    // while preparing.
    e.cnn.beginTrans();
    // Pay varies by employee and department: employee 100 gets 103 in department 1 and 203 in
    // department 2, because 100 % 97 is 3.
    for (long n = 1; n <= empleados(); ++n)
        for (int d : {1, 2})
            e.cnn.execute(QStringLiteral("INSERT INTO [Tabulador por Departamento] (NTRAB, DEPARTAMENTO, SUELDO, DIASLABORABLES) "
                                         "VALUES (?, ?, ?, 6)"),
                          {qlonglong(n), d, 100.0 * d + n % 97});
    e.cnn.commitTrans();
    // An empty handler takes the place of the preview, so nothing waits for a user during the run.
    sPrinter::setPreviewHandler([](sPrinter&) {});
    const QString pdf = tempDir().filePath(QStringLiteral("tabulador.pdf"));
    double segundos = 0;
    int lineas = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // A new printer for each pass, so composing the listing is part of the time, along with
        // the query and the PDF.
        sPrinter p;
        FaltasParciales::Reporte(p, FaltasParciales::tabulador(kv::FiltroEmpleados::Derechos()), QStringLiteral("PERMISOS SIN GOCE"),
                                 &lineas);
        p.GuardarPDF(pdf);
        segundos = t.nsecsElapsed() / 1e9;
    }
    state.counters["lineas"] = lineas;
    state.counters["segundos"] = segundos;
    state.counters["pdf_kb"] = QFileInfo(pdf).size() / 1024.0;
    kvbench::cierraBase(e);
}

void BM_PermisosGrabarYBorrar_SQLite(benchmark::State& s) { permisos(s, nProviderSqlite); }
// A single iteration, since one pass already goes through every employee; the result is in seconds
// of real time.
BENCHMARK(BM_PermisosGrabarYBorrar_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_PermisosGrabarYBorrar_PostgreSQL(benchmark::State& s) { permisos(s, nProviderPostgres); }
BENCHMARK(BM_PermisosGrabarYBorrar_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_TabuladorPorDepartamento_SQLite(benchmark::State& s) { tabulador(s, nProviderSqlite); }
BENCHMARK(BM_TabuladorPorDepartamento_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_TabuladorPorDepartamento_PostgreSQL(benchmark::State& s) { tabulador(s, nProviderPostgres); }
BENCHMARK(BM_TabuladorPorDepartamento_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria(); // as the program does
    // Set before QApplication is constructed, because that is when Qt chooses the platform; it
    // lets the program run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the PDF list needs fonts
    // Without a home of its own the program gets the temporary folder, which is deleted at exit.
    // It has to be set before the benchmarks run.
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", tempDir().path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
