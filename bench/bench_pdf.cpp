// Saving a long listing as PDF: 1,000 pages of day lines (a bold employee heading, 31 lines of
// fields in character columns, the repeated column headers), the size of a month of entries and
// exits for 1,000 employees. The printer's own writer (GuardarPDF) against Qt's PDF writer
// drawing the same pages (Dibuja on a QPdfWriter), both into a file.
#include "core/Memoria.h"
#include "core/sPrinter.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// One page per employee, so this is also the number of pages that carry data in the listing.
constexpr int kEmpleados = 1000;

// Created on the first call and deleted with its contents at process exit, so the PDFs are still
// there when the counters read their sizes.
QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

// Both benchmarks share this one listing and ask for it before their timed loops, so they save
// identical pages and neither time includes composing them.
sPrinter& listado()
{
    static sPrinter p;
    // The lambda is called in the initializer of a static, so it fills the printer on the first
    // call only; later calls return the same finished report.
    static const bool hecho = [] {
        p.setPreviewHandler([](sPrinter&) {});
        p.IniciaReporte();
        p.ModoArchivo();
        p.Titulo(QStringLiteral("Verificador de movimientos"));
        p.FechaEncabezado(QStringLiteral("del 01-Mar-24 al 31-Mar-24"));
        p.AnchosColumnas(QStringLiteral("15,13,8,8,8,6,6,6,6,9,7,7,7,7,6,4,4,4,6,4,4,2"));
        p.AgregaEncabezado(QStringLiteral("Estatus|Fecha|Ent.|Sal. com.|Ent. com.|Sal.|Pmso|Min Ret|No. Ret|Traba.|Permso|"
                                          "Extras|Autor.|Difer.|De|Co|Ce|Tu|Cc|Dp|M"));
        const QStringList dias{QStringLiteral("Lu"), QStringLiteral("Ma"), QStringLiteral("Mi"), QStringLiteral("Ju"),
                               QStringLiteral("Vi"), QStringLiteral("Sá"), QStringLiteral("Do")};
        for (int e = 1; e <= kEmpleados; ++e) {
            p.Estilo(11);
            p.Imprime(QStringLiteral("1001  %1  %2       %3 GÓMEZ MARTÍNEZ ÁNGEL").arg(e % 9).arg(e % 7).arg(e), 0, 1);
            p.Estilo(12);
            p.SaltoLinea();
            for (int d = 1; d <= 31; ++d) {
                // 1 March 2024 was a Friday, so remainders 2 and 3 are Saturday and Sunday: days
                // 2, 3, 9, 10 and so on are rest days.
                const bool descanso = d % 7 == 2 || d % 7 == 3;
                p.Imprime(descanso ? QStringLiteral("Descanso") : QString());
                // The +3 lines the names up with the calendar: day 1 gives index 4, Vi, and day 3
                // gives index 6, Do.
                p.Imprime(QStringLiteral("%1 %2-Mar-24").arg(dias[(d + 3) % 7]).arg(d, 2, 10, QLatin1Char('0')));
                for (const char* h : {"08:00", "14:00", "15:00", "17:00"}) p.Imprime(descanso ? QString() : QString::fromLatin1(h));
                p.Imprime(QString());
                p.ImprimeNumero(d % 5 ? 0 : 24, 6);
                p.ImprimeNumero(d % 5 ? 0 : 1, 6);
                // A working day prints 8, 6, 4 and 2; a rest day prints four zeros.
                for (int k = 0; k < 4; ++k) p.ImprimeNumero(descanso ? 0 : 8 - k * 2, 9, 2);
                for (int k = 0; k < 7; ++k) p.ImprimeNumero((d + k) % 2, 4);
                p.SaltoLinea();
            }
            p.NuevaPagina();
        }
        p.TerminaReporte();
        return true;
    }();
    (void)hecho;
    return p;
}

void BM_EscritorPropio(benchmark::State& state)
{
    sPrinter& p = listado();
    const QString pdf = tempDir().filePath(QStringLiteral("propio.pdf"));
    for (auto _ : state)
        if (!p.GuardarPDF(pdf)) state.SkipWithError("no se guardó");
    state.counters["paginas"] = p.Paginas();
    state.counters["bytes"] = double(QFile(pdf).size());
}

void BM_QPdfWriter(benchmark::State& state)
{
    sPrinter& p = listado();
    const QString pdf = tempDir().filePath(QStringLiteral("qt.pdf"));
    for (auto _ : state) {
        QFile file(pdf);
        if (!file.open(QIODevice::WriteOnly)) state.SkipWithError("no se abrió");
        // Order of declaration matters: at the end of each pass the painter is destroyed first,
        // which finishes the document, then the writer, then the file, which flushes and closes.
        // All of that falls inside the timed loop, and the file is complete when its size is read
        // below.
        QPdfWriter writer(&file);
        p.PreparaDispositivo(&writer);
        QPainter painter(&writer);
        p.Dibuja(&writer, painter);
    }
    state.counters["paginas"] = p.Paginas();
    state.counters["bytes"] = double(QFile(pdf).size());
}

} // namespace

// Five repetitions of a single save each, of which only the aggregates are printed. Real time is
// used so that waiting on the disk counts too.
BENCHMARK(BM_EscritorPropio)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QPdfWriter)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    kv::ajustaMemoria();
    // Must precede QApplication, which picks its platform plugin on construction; a value already
    // set is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
