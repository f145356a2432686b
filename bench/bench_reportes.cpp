// The reports over the generator's company of 1,000 employees (KV_BENCH_EMPLEADOS changes it)
// with a month of day rows written directly (lateness, overtime partly authorised, absences,
// vacations, canteen registrations): each report printed to PDF, beside the bare read of the
// same ordered rows, to show what evaluating and printing add to the reading. Several
// repetitions, medians reported. SQLite and, when KRONVALE_TEST_PG is set, PostgreSQL.
//   - Semanal: the weekly movements report of the month's first week, numeric order.
//   - The general movements report, the daily reports (the day ones on the month's 15th, the
//     range ones over the month), the hours listings (entries and exits, overtime hours,
//     authorised overtime over the month, weekly overtime of the first week) and the incidences
//     listing over the month (also as edition 751 lists it), each beside the ordered read of the
//     employee file joined with its range's day rows.
//   - The verification listings of the month's captures the generator writes (permits and
//     sanctions, partial absences, incapacities, vacations also as edition 751 lists them,
//     special permits, pre-payroll movements of the weekly periods holding the first and the
//     last day, departmental breakdowns, the year's roster periods), each beside the bare
//     ordered read of its own statement with no employee selection.
//   - The punches of people outside the payroll over the month (as many attendance-only people as
//     employees, their entries, exits, lone punches and canteen punches in the punch log) and the
//     production listing over the month (captures of a third of the employees, half of them
//     changed by hand, some on days without a day row), each beside the bare ordered read of its
//     own statement.
//   - The three heaviest listings (entries and exits, overtime hours, valid and invalid punches)
//     also beside their floor: the same read plus their pages written straight as PDF.
#include "bench/EmpresaReportes.h"

#include "core/EscritorPdf.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

int empleados() { return kvbench::empleadosDeBench(1000); }

using namespace kvbench::reportes;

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
                             QStringLiteral("kvbench_reportes_%1_%2").arg(nombre).arg(QCoreApplication::applicationPid()), &e.schema);
    if (!e.ok) return nullptr;
    e.ok = cargaEmpresa(e.cnn, empleados());
    return e.ok ? &e : nullptr;
}

void usa(Empresa& e) { kvbench::reportes::usa(e.cnn); }

// The engine's company made the one in use; null, with the benchmark skipped, without the engine.
Empresa* enUso(benchmark::State& state, int provider)
{
    Empresa* e = empresa(provider);
    if (!e) {
        state.SkipWithError("engine not available");
        return nullptr;
    }
    usa(*e);
    return e;
}

void semanal(benchmark::State& state, int provider)
{
    Empresa* e = enUso(state, provider);
    if (!e) return;
    sPrinter::setPreviewHandler([](sPrinter&) {});
    const QString pdf = tempDir().filePath(QStringLiteral("semanal.pdf"));
    int impresos = 0, paginas = 0;
    for (auto _ : state) {
        kv::reports::MovimientosSemanales::Opciones o = opcionesSemanal();
        kv::reports::MovimientosSemanales r;
        if (!r.imprimir(o) || !kv::printer().GuardarPDF(pdf)) state.SkipWithError("report failed");
        impresos = r.impresos();
        paginas = kv::printer().Paginas();
    }
    state.counters["empleados"] = impresos;
    state.counters["paginas"] = paginas;
    sPrinter::setPreviewHandler({});
    kv::setCompanyConnection(nullptr);
}

// The report's statement read in its order, nothing evaluated or printed.
void lecturaSemanal(benchmark::State& state, int provider)
{
    Empresa* e = enUso(state, provider);
    if (!e) return;
    const QString sql = kv::reports::MovimientosSemanales::sentencia(QString(), kv::reports::MovimientosSemanales::Numerico);
    long filas = 0;
    for (auto _ : state) {
        nRecordset rs = e->cnn.open(sql, {Sql::fechaParam(kSemana), Sql::fechaParam(kSemana.addDays(6))});
        filas = 0;
        for (; !rs.eof(); rs.moveNext()) {
            benchmark::DoNotOptimize(rs.toLong(QStringLiteral("NTRAB")));
            ++filas;
        }
    }
    state.counters["filas"] = double(filas);
    kv::setCompanyConnection(nullptr);
}

void BM_Semanal_SQLite(benchmark::State& s) { semanal(s, nProviderSqlite); }
void BM_LecturaSemanal_SQLite(benchmark::State& s) { lecturaSemanal(s, nProviderSqlite); }
void BM_Semanal_PostgreSQL(benchmark::State& s) { semanal(s, nProviderPostgres); }
void BM_LecturaSemanal_PostgreSQL(benchmark::State& s) { lecturaSemanal(s, nProviderPostgres); }
BENCHMARK(BM_Semanal_SQLite)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LecturaSemanal_SQLite)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Semanal_PostgreSQL)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LecturaSemanal_PostgreSQL)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

// One report's repetitions: a fresh body each time, printed to a PDF file.
void reporte(benchmark::State& state, int provider, const FabricaCorrida& fabrica)
{
    Empresa* e = enUso(state, provider);
    if (!e) return;
    sPrinter::setPreviewHandler([](sPrinter&) {});
    const QString pdf = tempDir().filePath(QStringLiteral("reporte.pdf"));
    int cuenta = 0;
    for (auto _ : state) {
        Corrida c = fabrica();
        if (!c.corre(pdf)) state.SkipWithError("report failed");
        cuenta = c.cuenta();
    }
    state.counters["lineas"] = cuenta;
    sPrinter::setPreviewHandler({});
    kv::setCompanyConnection(nullptr);
}

// The employee file with the range's day rows in employee and date order (or the report's own
// statement) read through, nothing evaluated; answers the rows read.
[[gnu::noinline]] long leeFilas(nConnection& cnn, const QDate& desde, const QDate& hasta, const Lectura& propia)
{
    static const QString sql = kv::reports::MovimientosSemanales::sentencia(QString(), kv::reports::MovimientosSemanales::Numerico);
    nRecordset rs = propia ? propia(cnn) : cnn.open(sql, {Sql::fechaParam(desde), Sql::fechaParam(hasta)});
    long filas = 0;
    for (; !rs.eof(); rs.moveNext()) {
        benchmark::DoNotOptimize(propia ? rs.value(0).toLongLong() : rs.toLong(QStringLiteral("NTRAB")));
        ++filas;
    }
    return filas;
}

void lectura(benchmark::State& state, int provider, const QDate& desde, const QDate& hasta, const Lectura& propia = {})
{
    Empresa* e = enUso(state, provider);
    if (!e) return;
    long filas = 0;
    for (auto _ : state) filas = leeFilas(e->cnn, desde, hasta, propia);
    state.counters["filas"] = double(filas);
    kv::setCompanyConnection(nullptr);
}

// Pages of text lines written straight through the PDF writer, one text a line in the printer's
// monospaced font, on the page layout of medidas. Kept out of line, for a profiler to time apart.
[[gnu::noinline]] bool escribePaginas(const QString& pdf, const QList<QStringList>& paginas, QPdfWriter& medidas)
{
    QSaveFile archivo(pdf);
    if (!archivo.open(QIODevice::WriteOnly)) return false;
    EscritorPdf escritor(&archivo, medidas.pageLayout(), medidas.resolution());
    QFont fuente(QStringLiteral("DejaVu Sans Mono"));
    fuente.setStyleHint(QFont::Monospace);
    for (const QStringList& lineas : paginas) {
        escritor.nuevaPagina();
        const double alto = double(medidas.height()) / qMax(1, int(lineas.size()));
        fuente.setPixelSize(qMax(1, int(alto * 0.8)));
        if (!escritor.fuente(fuente)) return false;
        for (int l = 0; l < lineas.size(); ++l)
            if (!lineas[l].isEmpty()) escritor.texto(QPointF(0, (l + 0.8) * alto), lineas[l]);
    }
    return escritor.termina() && archivo.commit();
}

// A report's floor: its rows read as above, then its pages written straight through the PDF
// writer from the page texts of one run captured beforehand. What the report costs beyond it is
// evaluating and laying out.
// KV_BENCH_PDF names a folder that keeps that run's PDF as <case>.pdf, to compare builds.
void piso(benchmark::State& state, int provider, const Caso& c, const QString& nombre)
{
    Empresa* e = enUso(state, provider);
    if (!e) return;
    sPrinter::setPreviewHandler([](sPrinter&) {});
    const QString pdf = tempDir().filePath(QStringLiteral("piso.pdf"));
    Corrida corrida = c.fabrica();
    if (!corrida.corre(pdf)) {
        state.SkipWithError("report failed");
        return;
    }
    if (const QString guarda = qEnvironmentVariable("KV_BENCH_PDF"); !guarda.isEmpty()) {
        QFile::remove(QDir(guarda).filePath(nombre + QStringLiteral(".pdf")));
        QFile::copy(pdf, QDir(guarda).filePath(nombre + QStringLiteral(".pdf")));
    }
    const sPrinter& p = kv::printer();
    QList<QStringList> paginas;
    for (int i = 0; i < p.Paginas(); ++i) paginas.append(p.TextoPagina(i));
    QBuffer nada;
    QPdfWriter medidas(&nada);
    p.PreparaDispositivo(&medidas);
    long filas = 0;
    for (auto _ : state) {
        filas = leeFilas(e->cnn, c.desde, c.hasta, c.lectura);
        if (!escribePaginas(pdf, paginas, medidas)) state.SkipWithError("PDF not written");
    }
    state.counters["filas"] = double(filas);
    state.counters["paginas"] = double(paginas.size());
    sPrinter::setPreviewHandler({});
    kv::setCompanyConnection(nullptr);
}

// Each report, its bare read and, where the case asks, its floor; SQLite then PostgreSQL, after
// the weekly report.
void registraCasos()
{
    for (const Caso& c : casos()) {
        for (const auto& [motor, provider] : {std::pair{"SQLite", int(nProviderSqlite)}, std::pair{"PostgreSQL", int(nProviderPostgres)}}) {
            const std::string base = std::string(c.nombre) + "_" + motor;
            benchmark::RegisterBenchmark(("BM_" + base).c_str(),
                                         [c, provider](benchmark::State& s) { reporte(s, provider, c.fabrica); })
                ->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
            benchmark::RegisterBenchmark(("BM_Lectura" + base).c_str(),
                                         [c, provider](benchmark::State& s) { lectura(s, provider, c.desde, c.hasta, c.lectura); })
                ->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
            if (c.piso)
                benchmark::RegisterBenchmark(("BM_Piso" + base).c_str(), [c, provider, base](benchmark::State& s) { piso(s, provider, c, QString::fromStdString(base)); })
                    ->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria(); // as the program does
    kv::ajustaMemoria();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", tempDir().path().toUtf8());
    registraCasos();
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    if (!g_pg.schema.isEmpty()) g_pg.cnn.execute(QStringLiteral("DROP SCHEMA ") + g_pg.schema + QStringLiteral(" CASCADE"));
    // The connections close while the application still exists.
    g_pg.cnn.close();
    g_sqlite.cnn.close();
    return 0;
}
