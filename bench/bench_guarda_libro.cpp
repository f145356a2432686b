// Saving an edited .xlsx (XlsxEditor): the editor's open, edits and save, in thread CPU seconds
// (the median of KV_BENCH_REPETICIONES, 5 by default, each over a fresh copy of the book):
// - a chain of 5, 10 or 20 sheets of 1,000 rows, each sheet's formulas reading the formulas of
//   the sheet before, its results stored; one value of the first sheet changes, so every
//   formula of the book is to be worked out again; the 20 sheets once more in the opposite order
//   (each reading the sheet after it in the book);
// - a mailed request's answer: a sheet of 10 or 10,000 rows without formulas, every row given a
//   text and a filled, boxed cell.
// peak_mb is the process's peak resident memory: run one case per process to read it.
// KV_BENCH_CARPETA keeps the books in a folder, for another build to save the same ones.
#include "bench/Comparacion.h"
#include "core/XlsxEditor.h"
#include "core/XlsxWriter.h"

#include <QColor>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <sys/resource.h>
#include <vector>

namespace {

QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

// Where the books are written once: KV_BENCH_CARPETA when given (to share them with another
// build's run), else a temporary folder.
QString carpeta(const QString& nombre)
{
    const QString dada = qEnvironmentVariable("KV_BENCH_CARPETA");
    return dada.isEmpty() ? tempDir().filePath(nombre) : dada + QLatin1Char('/') + nombre;
}

double cpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Sheets H1..Hn of `filas` rows: H1 holds values in A, every other sheet's A reads the sheet
// before's B, and B = A*2; each formula with its result. Inverted, Hn comes first in the book.
QString cadena(int hojas, int filas, bool invertida = false)
{
    const QString archivo = carpeta(QStringLiteral("cadena_%1%2.xlsx").arg(hojas).arg(invertida ? "_invertida" : ""));
    if (QFile::exists(archivo)) return archivo;
    XlsxWriter w(archivo);
    w.setKnownResults(true);
    for (int i = 1; i <= hojas; ++i) {
        const int h = invertida ? hojas + 1 - i : i;
        w.addSheet(QStringLiteral("H%1").arg(h));
        for (int r = 1; r <= filas; ++r) {
            double a = r;
            for (int k = 2; k <= h; ++k) a = a * 2 + 1;
            if (h == 1) w.setCell(r, 1, a);
            else w.setFormula(r, 1, QStringLiteral("H%1!B%2+1").arg(h - 1).arg(r), a, {});
            w.setFormula(r, 2, QStringLiteral("A%1*2").arg(r), a * 2, {});
        }
    }
    return w.save() ? archivo : QString();
}

// A request of `filas` rows, as senders fill one in: number, date, code, hours, flag.
QString solicitud(int filas)
{
    const QString archivo = carpeta(QStringLiteral("solicitud_%1.xlsx").arg(filas));
    if (QFile::exists(archivo)) return archivo;
    XlsxWriter w(archivo);
    w.addSheet(QStringLiteral("Movimientos"));
    for (const auto& [c, t] : {std::pair{1, "EMPLEADO"}, std::pair{2, "FECHA"}, std::pair{3, "INS"}, std::pair{4, "HORAS"}, std::pair{5, "S"}})
        w.setCell(1, c, QString::fromLatin1(t));
    for (int r = 2; r <= filas + 1; ++r) {
        w.setCell(r, 1, 1000 + r);
        w.setCell(r, 2, QDate(2026, 3, 2).addDays(r % 28));
        w.setCell(r, 3, QStringLiteral("INS"));
        w.setCell(r, 4, 8.5);
        w.setCell(r, 5, QStringLiteral("S"));
    }
    return w.save() ? archivo : QString();
}

template<class Edita>
void mide(benchmark::State& state, const QString& libro, Edita edita)
{
    if (libro.isEmpty()) {
        state.SkipWithError("No se escribió el libro");
        return;
    }
    const QString copia = tempDir().filePath(QStringLiteral("editado.xlsx"));
    std::vector<double> tiempos;
    for (auto _ : state) {
        for (int i = 0; i < repeticiones(5); ++i) {
            QFile::remove(copia);
            QFile::copy(libro, copia);
            const double t0 = cpu();
            XlsxEditor e(copia);
            const bool ok = e.isOpen() && edita(e) && e.save();
            tiempos.push_back(cpu() - t0);
            if (!ok) {
                state.SkipWithError(("No se guardó: " + e.error()).toStdString().c_str());
                return;
            }
        }
    }
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    state.counters["guardar_s"] = mediana(tiempos);
    state.counters["peak_mb"] = double(uso.ru_maxrss) / 1024.0;
}

void BM_GuardaCadena(benchmark::State& state)
{
    mide(state, cadena(int(state.range(0)), 1000), [](XlsxEditor& e) { return e.setCell(1, 1, 1, 7.0); });
}
BENCHMARK(BM_GuardaCadena)->Arg(5)->Arg(10)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_GuardaCadenaInvertida(benchmark::State& state)
{
    // H1, whose value changes, is the last sheet of the book.
    const int hojas = int(state.range(0));
    mide(state, cadena(hojas, 1000, true), [hojas](XlsxEditor& e) { return e.setCell(hojas, 1, 1, 7.0); });
}
BENCHMARK(BM_GuardaCadenaInvertida)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_GuardaRespuesta(benchmark::State& state)
{
    const int filas = int(state.range(0));
    mide(state, solicitud(filas), [filas](XlsxEditor& e) {
        bool ok = true;
        for (int r = 2; ok && r <= filas + 1; ++r)
            ok = e.setCell(1, r, 6, QStringLiteral("Línea %1: la importación se realizó").arg(r)) && e.setStyle(1, r, 6, QColor(255, 255, 0), true);
        return ok;
    });
}
BENCHMARK(BM_GuardaRespuesta)->Arg(10)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
