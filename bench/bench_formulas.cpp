// The pre-payroll formula evaluator and scripts: a rule formula read once and evaluated many
// times against reading it again for every evaluation (evaluations per second), and a ten-line
// per-day script read once and run day after day (script lines per second).
#include "payroll/reglas/Ecuaciones.h"
#include "payroll/reglas/ScriptPrenomina.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

const QString kFormula = QStringLiteral("(PDIATRA * TSDODIA + PHDOBLES * 2) - PDIAAUS * 50 + 10% > 100 + REGLA5");

void BM_Formula_ParsedOnce(benchmark::State& state)
{
    const kv::payroll::Expresion e(kFormula, kv::payroll::Expresion::Dialecto::Formula);
    kv::payroll::Expresion::Valores v {};
    kv::payroll::Expresion::Resultados r {};
    v[6] = 315.5;
    double suma = 0;
    long i = 0;
    for (auto _ : state) {
        v[1] = double(i % 7);
        v[2] = double(i % 3);
        v[5] = double(i % 11) / 4;
        r[5] = double(i % 5);
        suma += e.corrida(r, v);
        ++i;
    }
    benchmark::DoNotOptimize(suma);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Formula_ParsedOnce);

void BM_Formula_ReadEachTime(benchmark::State& state)
{
    kv::payroll::Expresion::Valores v {};
    kv::payroll::Expresion::Resultados r {};
    v[6] = 315.5;
    double suma = 0;
    long i = 0;
    for (auto _ : state) {
        v[1] = double(i % 7);
        suma += kv::payroll::SolveEc(kFormula, 0, r, v, false);
        ++i;
    }
    benchmark::DoNotOptimize(suma);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Formula_ReadEachTime);

class BenchConceptos : public kv::payroll::TablaConceptos {
public:
    void AgregaConcepto(const kv::payroll::ConceptoNuevo&) override { ++filas; }
    bool existe(const QDate&, int) const override { return false; }
    void borra(const QDate&, int, const QString&) override {}
    long filas = 0;
};

// Ten lines run per day: items are script lines.
void BM_Script_PerDay(benchmark::State& state)
{
    const kv::payroll::ScriptPrenomina script(QStringLiteral(
        "' overtime and lateness\r\n"
        "VAR_H = HORASTRAB - HORASDIA\r\n"
        "VAR_R = MINRETARDOS\r\n"
        "IF VAR_H > 0 THEN AGREGA(4, REDONDEA2(VAR_H), 0)\r\n"
        "IF ESFESTIVO = 1\r\n"
        "  AGREGA(20, 1, 0)\r\n"
        "ELSE\r\n"
        "  VAR_X = VAR_R * 2\r\n"
        "ENDIF\r\n"
        "IF CONC(4) > 0 THEN VAR_X = 1")); // ten lines, nine that do something
    kv::payroll::Expresion::Constantes k {};
    kv::payroll::EmpleadoScript emp;
    emp.numero = 1;
    BenchConceptos tabla;
    const QDate fecha(2024, 3, 4);
    long i = 0;
    for (auto _ : state) {
        k[11] = 8 + double(i % 3);
        k[12] = 8;
        k[3] = double(i % 4);
        k[4] = (i % 7 == 6) ? 1 : 0;
        script.ejecuta(k, emp, fecha, QString(), tabla);
        ++i;
    }
    benchmark::DoNotOptimize(tabla.filas);
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_Script_PerDay);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
