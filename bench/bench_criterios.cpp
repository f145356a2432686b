// The workbook readers' COUNTIF over a long column of texts: a criterion with wildcards matched
// against every cell (cells per second), the texts plain and the texts holding emoji.
#include "core/XlsxFormula.h"

#include <QString>
#include <QVariant>
#include <benchmark/benchmark.h>

namespace {

constexpr int kFilas = 100000;

void cuenta(benchmark::State& state, const QString& prefijo)
{
    QList<QVariant> textos;
    textos.reserve(kFilas);
    for (int i = 0; i < kFilas; ++i) textos << QVariant(prefijo + QStringLiteral("empleado %1 turno %2").arg(i).arg(i % 7));
    const Xlsx::FormulaCells celdas = [&textos](const QString&, int row, int column) -> Xlsx::FormulaCell {
        if (column != 1 || row < 1 || row > kFilas) return {};
        return {textos[row - 1], true};
    };
    double total = 0;
    for (auto _ : state) total += Xlsx::evaluateFormula(QStringLiteral("COUNTIF(A1:A100000,\"*turno 3\")"), celdas).toDouble();
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * kFilas);
}

void BM_CountIf_Comodines(benchmark::State& state) { cuenta(state, QString()); }
BENCHMARK(BM_CountIf_Comodines)->Unit(benchmark::kMillisecond);

void BM_CountIf_ComodinesConEmoji(benchmark::State& state) { cuenta(state, QStringLiteral("😀 ")); }
BENCHMARK(BM_CountIf_ComodinesConEmoji)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
