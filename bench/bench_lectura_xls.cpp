// Reading .xls books whose formulas hold no results (xlwt writes them so), the reader working
// them out, beside the same books with values in place of the formulas, read in the same run:
// - a book of twenty sheets of 3,000 rows, each row looking up a 200-row rate table of another
//   sheet by its exact key (60,000 lookups);
// - a sheet of 65,536 rows with three formulas a row (a product, a sum of the row, an IF);
// - the same with every reference fixed ("$A$1"), so that no two cells' formulas share a shape.
// Each repetition reads every sheet of both books and every cell; medians and their ratio are
// reported. KV_BENCH_REPETICIONES changes the count (5). The books are written once by xlwt
// (tools/deps.sh installs it); without it the bench says so and skips. KV_BENCH_LIBROS names a
// folder where they are kept from one run to the next: a run that finds them there writes none,
// so its peak memory is the reader's alone.
#include "bench/Comparacion.h"
#include "core/XlsReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <vector>

namespace {

QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

// Writes `archivo` with xlwt: "consultas" (the lookups book), "filas" (the 65,536 rows) or "fijas"
// (the same rows, references fixed), with formulas or with the values they give. Empty, or what
// went wrong.
QString escribe(const QString& archivo, const QString& libro, bool formulas)
{
    static const char* const kGuion = R"PY(
import sys, xlwt
salida, libro, formulas = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
wb = xlwt.Workbook()
if libro == "consultas":
    t = wb.add_sheet("Tarifas")
    for r in range(200):
        t.write(r, 0, r + 1)
        t.write(r, 1, 100.0 + (r + 1) * 1.5)
    for h in range(20):
        ws = wb.add_sheet("H%d" % (h + 1))
        for r in range(3000):
            k = (r * 7 + h) % 200 + 1
            ws.write(r, 0, k)
            if formulas:
                ws.write(r, 1, xlwt.Formula("VLOOKUP(A%d,Tarifas!$A$1:$B$200,2,FALSE)" % (r + 1)))
            else:
                ws.write(r, 1, 100.0 + k * 1.5)
else:
    ws = wb.add_sheet("Filas")
    d = "$" if libro == "fijas" else ""
    for r in range(65536):
        ws.write(r, 0, r % 97 + 0.5)
        if formulas:
            n = "%s%d" % (d, r + 1)
            ws.write(r, 1, xlwt.Formula("%sA%s*2" % (d, n)))
            ws.write(r, 2, xlwt.Formula("%sA%s+%sB%s" % (d, n, d, n)))
            ws.write(r, 3, xlwt.Formula("IF(%sC%s>100,%sC%s,0)" % (d, n, d, n)))
        else:
            a = r % 97 + 0.5
            ws.write(r, 1, a * 2)
            ws.write(r, 2, a * 3)
            ws.write(r, 3, a * 3 if a * 3 > 100 else 0)
wb.save(salida)
)PY";
    QProcess p;
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
    p.start(python, {QStringLiteral("-c"), QString::fromUtf8(kGuion), archivo, libro, formulas ? QStringLiteral("1") : QStringLiteral("0")});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) return QString::fromUtf8(p.readAllStandardError()).trimmed() + QStringLiteral(" (xlwt)");
    return {};
}

// Seconds to open the book and read every cell of every sheet; negative when it does not read.
double lee(const QString& archivo, double& suma)
{
    QElapsedTimer t;
    t.start();
    XlsReader r(archivo);
    if (!r.isOpen()) return -1;
    for (int h = 1; h <= r.sheetCount(); ++h) {
        if (!r.selectSheet(h)) return -1;
        for (int f = 1; f <= r.lastRow(); ++f)
            for (int c = 1; c <= r.lastColumn(); ++c) suma += r.value(f, c).toDouble();
        if (!r.problems().isEmpty()) return -1;
    }
    return double(t.nsecsElapsed()) / 1e9;
}

void compara(benchmark::State& state, const QString& libro)
{
    const QString carpeta = qEnvironmentVariable("KV_BENCH_LIBROS", tempDir().path());
    const QString conFormulas = carpeta + QStringLiteral("/") + libro + QStringLiteral("_formulas.xls");
    const QString conValores = carpeta + QStringLiteral("/") + libro + QStringLiteral("_valores.xls");
    for (const auto& [archivo, formulas] : {std::pair{conFormulas, true}, std::pair{conValores, false}})
        if (!QFile::exists(archivo))
            if (const QString error = escribe(archivo, libro, formulas); !error.isEmpty()) {
                state.SkipWithError(error.toStdString().c_str());
                return;
            }
    std::vector<double> f, v;
    double suma = 0;
    for (auto _ : state) {
        for (int i = 0; i < repeticiones(5); ++i) {
            f.push_back(lee(conFormulas, suma));
            v.push_back(lee(conValores, suma));
            if (f.back() < 0 || v.back() < 0) {
                state.SkipWithError("El libro no se leyó entero");
                return;
            }
        }
    }
    benchmark::DoNotOptimize(suma);
    anotaComparacion(state, "formulas_s", mediana(f), "valores_s", mediana(v), "razon");
}

void BM_LecturaXls_Consultas(benchmark::State& state) { compara(state, QStringLiteral("consultas")); }
BENCHMARK(BM_LecturaXls_Consultas)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_LecturaXls_Filas(benchmark::State& state) { compara(state, QStringLiteral("filas")); }
BENCHMARK(BM_LecturaXls_Filas)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_LecturaXls_Fijas(benchmark::State& state) { compara(state, QStringLiteral("fijas")); }
BENCHMARK(BM_LecturaXls_Fijas)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
