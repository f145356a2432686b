// The .xlsx copy of an .xls (XlsReader::saveAsXlsx): a sheet of 10,000 rows of numbers (two a
// row, each of at most 15 digits) beside the same sheet with one number that needs 17 digits to
// read back as the same double, and beside a sheet whose first column needs 17 digits in every
// row, copied in the same run. One number written in full must not cost the copy of the others,
// and the cost of many grows with how many: both ratios stay near 1. Each repetition copies the
// books compared; medians and their ratio are reported. KV_BENCH_REPETICIONES changes the count (7). The books are
// written once by xlwt (tools/deps.sh installs it); without it the bench says so and skips.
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

// Writes `archivo` with xlwt; the first `largos` rows' first number needs 17 digits (0.1 + 0.2
// and its multiples). Empty, or what went wrong.
QString escribe(const QString& archivo, int largos)
{
    static const char* const kGuion = R"PY(
import sys, xlwt
salida, largos = sys.argv[1], int(sys.argv[2])
wb = xlwt.Workbook()
ws = wb.add_sheet("Numeros")
for r in range(10000):
    ws.write(r, 0, (0.1 + 0.2) * (r + 1) if r < largos else r * 1.25 + 0.5)
    ws.write(r, 1, (r % 97) * 3.75)
wb.save(salida)
)PY";
    QProcess p;
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
    p.start(python, {QStringLiteral("-c"), QString::fromUtf8(kGuion), archivo, QString::number(largos)});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) return QString::fromUtf8(p.readAllStandardError()).trimmed() + QStringLiteral(" (xlwt)");
    return {};
}

// Seconds to open the book and save its copy; negative when it fails.
double copia(const QString& archivo)
{
    QElapsedTimer t;
    t.start();
    XlsReader r(archivo);
    if (!r.isOpen() || !r.saveAsXlsx(archivo + QStringLiteral(".xlsx"))) return -1;
    return double(t.nsecsElapsed()) / 1e9;
}

// Copies `archivo` and `base` in turn `repeticiones(7)` times and reports both medians.
void compara(benchmark::State& state, int largos, const char* nombre, const char* archivo, const char* base)
{
    const QString libro = tempDir().filePath(QString::fromLatin1(archivo)), corto = tempDir().filePath(QString::fromLatin1(base));
    for (const auto& [a, l] : {std::pair{libro, largos}, std::pair{corto, 0}})
        if (!QFile::exists(a))
            if (const QString error = escribe(a, l); !error.isEmpty()) {
                state.SkipWithError(error.toStdString().c_str());
                return;
            }
    std::vector<double> l, c;
    for (auto _ : state) {
        for (int i = 0; i < repeticiones(7); ++i) {
            l.push_back(copia(libro));
            c.push_back(copia(corto));
            if (l.back() < 0 || c.back() < 0) {
                state.SkipWithError("El libro no se copió");
                return;
            }
        }
    }
    anotaComparacion(state, nombre, mediana(l), "cortos_s", mediana(c), "razon");
}

void BM_CopiaXls_UnNumeroLargo(benchmark::State& state) { compara(state, 1, "un_largo_s", "largo.xls", "corto.xls"); }
BENCHMARK(BM_CopiaXls_UnNumeroLargo)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopiaXls_DiezMilLargos(benchmark::State& state) { compara(state, 10000, "diez_mil_largos_s", "largos.xls", "corto.xls"); }
BENCHMARK(BM_CopiaXls_DiezMilLargos)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
