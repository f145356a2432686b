// Renumbering 200 listed employees of the generator's company (2,000 employees, three months of
// placed punches; KV_BENCH_EMPLEADOS changes the size): the product's run (one transaction per
// employee, each employee-keyed table copied under the new number, the old rows deleted, the
// movement summary rebuilt) beside the bare minimum, one UPDATE of the key per table and
// employee in a single transaction. The two alternate (the product moves the 200 away, the bare
// run brings them back), several repetitions, medians and their ratio reported. SQLite, and
// PostgreSQL when KRONVALE_TEST_PG is set. The target on SQLite is under 10 seconds.
#include "BaseMantenimiento.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/Registro.h"
#include "core/Schema.h"
#include "core/ZonaHoraria.h"
#include "maintenance/Renumera.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {
using namespace kv::maintenance;

constexpr int kListados = 200;
constexpr int kRepeticiones = 3;
constexpr qint64 kDesplazamiento = 100000; // the new numbers: old + this

QTemporaryDir& dirRenumera()
{
    static QTemporaryDir d;
    return d;
}

double mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// The listed employees: every tenth of the company.
qint64 listado(int i) { return qint64(i) * 10 + 1; }

// The bare run: the key of every table changed in place, all in one transaction.
bool crudo(nConnection& c, qint64 desde, qint64 hacia)
{
    QList<TablaDeEmpleado> tablas;
    for (const TablaDeEmpleado& t : TablasDeEmpleado())
        if (kv::schema::catalogue().find(t.tabla) && kv::schema::catalogue().tableExists(c, t.tabla)) tablas << t;
    if (!c.beginTrans()) return false;
    for (int i = 0; i < kListados; ++i)
        for (const TablaDeEmpleado& t : tablas)
            if (c.execute(QStringLiteral("UPDATE [%1] SET [%2] = ? WHERE [%2] = ?").arg(t.tabla, t.llave),
                          {listado(i) + hacia, listado(i) + desde})
                < 0) {
                c.rollbackTrans();
                return false;
            }
    return c.commitTrans();
}

void renumera(benchmark::State& state, int provider)
{
    kv::setMsgBoxAnswerer([](const QString&, int flags, const QString&) { return kv::defaultAnswer(flags); });
    const int empleados = kvbench::empleadosDeBench(2000);
    kvbench::BaseBench b;
    if (!preparaMantenimiento(state, b, provider, dirRenumera().path(), QStringLiteral("renumera"), empleados)) return;
    // Day rows of the listed employees (every tenth, from 1).
    const qint64 filas = b.cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE <= ? AND REG_EMPCVE % 10 = 1"),
                                      {listado(kListados - 1)})
                             .toLongLong();

    QList<double> producto, base;
    bool ok = true;
    for (auto _ : state) {
        for (int rep = 0; rep < kRepeticiones && ok; ++rep) {
            QElapsedTimer t;
            t.start();
            OpcionesRenumera o;
            o.eliminar = true;
            for (int i = 0; i < kListados && ok; ++i) ok = RenumeraEmpleado(b.cnn, listado(i), listado(i) + kDesplazamiento, o).ok;
            producto << double(t.nsecsElapsed()) / 1e9;
            t.restart();
            ok = ok && crudo(b.cnn, kDesplazamiento, 0);
            base << double(t.nsecsElapsed()) / 1e9;
        }
    }
    if (!ok) state.SkipWithError("a renumbering failed");
    state.counters["empleados"] = empleados;
    state.counters["listados"] = kListados;
    state.counters["filas_dia_listados"] = double(filas);
    state.counters["renumera_s"] = mediana(producto);
    state.counters["update_crudo_s"] = mediana(base);
    state.counters["renumera_vs_crudo"] = mediana(base) > 0 ? mediana(producto) / mediana(base) : 0;
    kvbench::cierraBase(b);
    kv::setMsgBoxAnswerer(nullptr);
}

void BM_Renumera_SQLite(benchmark::State& s) { renumera(s, nProviderSqlite); }
BENCHMARK(BM_Renumera_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_Renumera_PostgreSQL(benchmark::State& s) { renumera(s, nProviderPostgres); }
BENCHMARK(BM_Renumera_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", dirRenumera().path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
