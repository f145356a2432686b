// The .xlsx copy of an .xls (XlsReader::saveAsXlsx): a sheet of 10,000 rows of numbers (two a
// row, each of at most 15 digits) beside the same sheet with one number that needs 17 digits to
// read back as the same double, copied in the same run. One number written in full must not
// cost the copy of the others: the ratio stays near 1. Each repetition copies both books; medians
// and their ratio are reported. KV_BENCH_REPETICIONES changes the count (7). The books are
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

// Writes `archivo` with xlwt; with `largo`, the first number is 0.1 + 0.2 (17 digits). Empty,
// or what went wrong.
QString escribe(const QString& archivo, bool largo)
{
    static const char* const kGuion = R"PY(
import sys, xlwt
salida, largo = sys.argv[1], sys.argv[2] == "1"
wb = xlwt.Workbook()
ws = wb.add_sheet("Numeros")
for r in range(10000):
    ws.write(r, 0, 0.1 + 0.2 if largo and r == 0 else r * 1.25 + 0.5)
    ws.write(r, 1, (r % 97) * 3.75)
wb.save(salida)
)PY";
    QProcess p;
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
    p.start(python, {QStringLiteral("-c"), QString::fromUtf8(kGuion), archivo, largo ? QStringLiteral("1") : QStringLiteral("0")});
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

int repeticiones()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("KV_BENCH_REPETICIONES", &ok);
    return ok && n > 0 ? n : 7;
}

void BM_CopiaXls_UnNumeroLargo(benchmark::State& state)
{
    const QString largo = tempDir().filePath(QStringLiteral("largo.xls")), corto = tempDir().filePath(QStringLiteral("corto.xls"));
    for (const auto& [archivo, l] : {std::pair{largo, true}, std::pair{corto, false}})
        if (!QFile::exists(archivo))
            if (const QString error = escribe(archivo, l); !error.isEmpty()) {
                state.SkipWithError(error.toStdString().c_str());
                return;
            }
    std::vector<double> l, c;
    for (auto _ : state) {
        for (int i = 0; i < repeticiones(); ++i) {
            l.push_back(copia(largo));
            c.push_back(copia(corto));
            if (l.back() < 0 || c.back() < 0) {
                state.SkipWithError("El libro no se copió");
                return;
            }
        }
    }
    anotaComparacion(state, "un_largo_s", mediana(l), "cortos_s", mediana(c), "razon");
}
BENCHMARK(BM_CopiaXls_UnNumeroLargo)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
