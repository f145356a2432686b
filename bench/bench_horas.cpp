// The hour banks on the generator's company grown to 10,000 employees: the yearly opening of
// economic time (every employee granted, the list saved as PDF) and the mass hour-balance
// assignment with procedure 0 (every employee's history replaced by one reset), each timed on
// SQLite and, when KRONVALE_TEST_PG is set, PostgreSQL. KV_BENCH_EMPLEADOS changes the company
// size (10000). The target is 5 s for each on SQLite.
#include "attendance/GeneraHoras.h"
#include "attendance/SaldosAnuales.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/ZonaHoraria.h"
#include "core/sPrinter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Built on first use and kept until the process ends, when Qt deletes it with its contents. The
// databases, the PDF and the default KRONVALE_HOME all go here.
QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

int empleados() { return kvbench::empleadosDeBench(10000); }

// Builds the company, then spreads hire dates by NTRAB % 3: employee 3 gets 2015-04-01, 4 gets
// 2023-11-01 and 5 gets 2023-05-01, which on 2024-01-01 is over eight years, two months and eight
// months. It can fail after the base is built, when the UPDATE returns a negative count, so
// callers run cierraBase on failure too.
bool prepara(kvbench::BaseBench& e, int provider, const QString& nombre)
{
    if (!kvbench::preparaBase(e, provider, tempDir().path(), nombre, empleados())) return false;
    // Seniority of every kind: years, under six months, six months or more.
    e.ok = e.cnn.execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NEMPFECA = CASE WHEN NTRAB % 3 = 0 THEN ")
                         + Sql::sqlDate(QDate(2015, 4, 1)) + QStringLiteral(" WHEN NTRAB % 3 = 1 THEN ")
                         + Sql::sqlDate(QDate(2023, 11, 1)) + QStringLiteral(" ELSE ") + Sql::sqlDate(QDate(2023, 5, 1))
                         + QStringLiteral(" END"))
           >= 0;
    return e.ok;
}

void apertura(benchmark::State& state, int provider)
{
    kvbench::BaseBench e;
    if (!prepara(e, provider, QStringLiteral("apertura"))) {
        state.SkipWithError("engine not available");
        kvbench::cierraBase(e);
        return;
    }
    RutinasAsistencia::RegisterPut(QStringLiteral("TECOHRAS"), QStringLiteral("40"));
    // An empty handler takes the preview, so an unattended run has no window to wait for.
    sPrinter::setPreviewHandler([](sPrinter&) {});
    const QString pdf = tempDir().filePath(QStringLiteral("apertura.pdf"));
    // Overwritten on each pass, so the counters show the last one; the registrations below ask for
    // a single iteration.
    double segundos = 0, pdfSeg = 0;
    SaldosAnuales::Apertura a;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        sPrinter p;
        SaldosAnuales::GeneraSaldos(2024, QDate(2024, 1, 1), p, &a, QDate(2024, 2, 1), kv::FiltroEmpleados::Derechos());
        // Splits the time in two: segundos covers both the opening and the PDF, segundos_pdf the
        // PDF alone. With 3 s of opening and 1 s of PDF they read 4 and 1.
        const qint64 antesPdf = t.nsecsElapsed();
        p.GuardarPDF(pdf);
        segundos = t.nsecsElapsed() / 1e9;
        pdfSeg = (t.nsecsElapsed() - antesPdf) / 1e9;
    }
    state.counters["empleados"] = a.listados;
    state.counters["concedidos"] = a.concedidos;
    state.counters["segundos"] = segundos;
    state.counters["segundos_pdf"] = pdfSeg;
    // QFileInfo gives size 0 for a file that does not exist, so a PDF that was not written shows
    // as 0 KB.
    state.counters["pdf_kb"] = QFileInfo(pdf).size() / 1024.0;
    kvbench::cierraBase(e);
}

void asignacion(benchmark::State& state, int provider)
{
    kvbench::BaseBench e;
    if (!prepara(e, provider, QStringLiteral("asignacion"))) {
        state.SkipWithError("engine not available");
        kvbench::cierraBase(e);
        return;
    }
    GeneraHoras::Filtros f;
    // Read once, outside the timing; the same numbers serve the two preparing calls and the
    // measured one.
    const QList<GeneraHoras::Empleado> lista = GeneraHoras::FillGrid(f, kv::FiltroEmpleados::Derechos());
    QList<long> numeros;
    for (const GeneraHoras::Empleado& x : lista) numeros << x.ntrab;
    // A history to delete: two movements per employee.
    GeneraHoras::Aplicar({GeneraHoras::Reiniciar, 8, {}, {}}, numeros, QDate(2024, 1, 2));
    // The adjustment has to follow the reset: a reset replaces the whole history, so in the
    // opposite order one movement would be left instead of two.
    GeneraHoras::Aplicar({GeneraHoras::Ajustar, 10, {}, {}}, numeros, QDate(2024, 1, 3));
    double segundos = 0;
    GeneraHoras::Resultado r;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // A second pass would find the single reset left by the first, not the two prepared
        // movements, and would measure less deletion.
        r = GeneraHoras::Aplicar({GeneraHoras::Reiniciar, 12, QDate(2024, 1, 1), QDate(2024, 12, 31)}, numeros, QDate(2024, 2, 1));
        segundos = t.nsecsElapsed() / 1e9;
    }
    state.counters["empleados"] = double(numeros.size());
    state.counters["aplicados"] = r.aplicados;
    // Failed employees do not stop the benchmark; they show only here, so read the time together
    // with this count.
    state.counters["fallidos"] = double(r.fallidos.size());
    state.counters["segundos"] = segundos;
    kvbench::cierraBase(e);
}

// Wall time is used because PostgreSQL works in its own server process, whose CPU time this
// process does not see.
void BM_AperturaTiempoEconomico_SQLite(benchmark::State& s) { apertura(s, nProviderSqlite); }
BENCHMARK(BM_AperturaTiempoEconomico_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_AperturaTiempoEconomico_PostgreSQL(benchmark::State& s) { apertura(s, nProviderPostgres); }
BENCHMARK(BM_AperturaTiempoEconomico_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_AsignacionMasivaProc0_SQLite(benchmark::State& s) { asignacion(s, nProviderSqlite); }
BENCHMARK(BM_AsignacionMasivaProc0_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_AsignacionMasivaProc0_PostgreSQL(benchmark::State& s) { asignacion(s, nProviderPostgres); }
BENCHMARK(BM_AsignacionMasivaProc0_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria(); // as the program does
    // Has to come before QApplication, which picks its platform plugin when constructed; a value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the PDF list needs fonts
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", tempDir().path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
