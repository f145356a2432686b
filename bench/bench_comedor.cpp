// Canteen sales through the window-free save on the generator's 2,000 employees: each sale
// verifies the employee by number, takes three dishes with subsidies and a daily limit, writes
// in one transaction and sends its raw ticket to a file; then a month's consumption report of
// them saved as PDF. Timed on SQLite and, when KRONVALE_TEST_PG is set, PostgreSQL.
// KV_BENCH_EMPLEADOS changes the company size (2000).
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Registro.h"
#include "core/TCacheNomina.h"
#include "core/ZonaHoraria.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "production/SchemaProduction.h"
#include "production/comedor/CajaComedor.h"
#include "production/comedor/Comedor.h"
#include "production/comedor/ReporteComedor.h"
#include "production/comedor/TicketConsumo.h"
#include "production/comedor/VentaComedor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace kv::production::comedor;

// The static local is made on the first call and deletes its directory at process exit, so the
// databases, the ticket and the PDF of both engines share one place that outlives every benchmark.
QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

int empleados() { return kvbench::empleadosDeBench(2000); }

// Builds the generator's company with the production tables added, then the fixed canteen rows the
// sales rely on. A false return may leave the base partly built, so `ventas` closes it in that
// case too.
bool prepara(kvbench::BaseBench& e, int provider, const QString& nombre)
{
    if (!kvbench::preparaBase(e, provider, tempDir().path(), nombre, empleados(),
                              [](kv::Registro& r) { kv::schema::registerProduction(r.tablas()); }))
        return false;
    // Dish 1 lists subsidy 1, dish 2 lists subsidy 2 and dish 3 none, so one sale meets all three
    // cases. At list price it comes to 65 + 15 + 20 = 100, under both limits (500 and 800).
    const QStringList datos = {
        QStringLiteral("INSERT INTO [Comedor Concesionarios] (CON_Clave, CON_Nombre, CON_Usuario, CON_Impresora, CON_Activo) "
                       "VALUES (1, 'COCINA', '1', '', 1)"),
        QStringLiteral("INSERT INTO [Comedor Subsidios] (SUB_Clave, SUB_Descripcion, SUB_MaximoVeces, SUB_ValorPorcentaje, SUB_Valor, "
                       "SUB_AplicaNomina) VALUES (1, 'COMIDA', 1, 'P', 50, '1,2,3,4,5'), (2, 'BEBIDA', 2, 'V', 5, '1,2')"),
        QStringLiteral("INSERT INTO [Comedor Platillos] (PLA_Concesionario, PLA_Codigo, PLA_Descripcion, PLA_PrecioNeto, PLA_Subsidios, "
                       "PLA_Activo) VALUES (1, 1, 'COMIDA CORRIDA', 65, '1', 1), (1, 2, 'AGUA', 15, '2', 1), (1, 3, 'POSTRE', 20, '', 1)"),
        QStringLiteral("INSERT INTO [Comedor Limites] (LIM_Nomina, LIM_Limite) VALUES (1, 500), (2, 800)"),
    };
    // The && stops at the first failure: later inserts are not run and e.ok stays false.
    for (const QString& s : datos) e.ok = e.ok && e.cnn.execute(s) >= 0;
    return e.ok;
}

// Prepares the base, then times two stretches with a stopwatch of its own: the sales and the
// report. The benchmark's own time covers both together, so the separate figures go out as
// counters.
void ventas(benchmark::State& state, int provider)
{
    kvbench::BaseBench e;
    if (!prepara(e, provider, QStringLiteral("comedor"))) {
        state.SkipWithError("engine not available");
        kvbench::cierraBase(e);
        return;
    }
    // With an empty handler a preview shows nothing and cannot hold up an unattended run.
    sPrinter::setPreviewHandler([](sPrinter&) {});
    const QString ticket = tempDir().filePath(QStringLiteral("ticket.bin"));
    const QDate dia(2024, 3, 4);
    // Read once before the stopwatch starts; the employee lookups and the report share it.
    tCacheCCostos cache;
    cache.Leer();
    double segundos = 0, reporte = 0;
    long grabadas = 0;
    for (auto _ : state) {
        VentaComedor g(e.cnn);
        g.imprimir = false;
        QElapsedTimer t;
        t.start();
        int segundo = 0;
        for (long n = 1; n <= empleados(); ++n) {
            // The sales clock starts at 12:00:00 on `dia` and moves one second per attempted sale,
            // refused ones included: the 2,000th would fall at 12:33:19. The lambda refers to
            // `segundo`, a local of this pass, so it must not be called once the pass ends.
            setReloj([&] { return QDateTime(dia, QTime(12, 0)).addSecs(segundo); });
            const EmpleadoCaja emp = LeeEmpleado(e.cnn, n, dia, &cache);
            if (!emp.existe || !emp.vigente) continue;
            Venta v;
            v.concesionario = 1;
            v.concesionarioNombre = QStringLiteral("COCINA");
            v.fecha = dia;
            v.empleado = n;
            v.nomina = emp.nomina;
            v.ccTexto = emp.ccTexto;
            // Dishes are read again for each sale, so these lookups are part of the measured cost.
            for (long p : {1, 2, 3}) {
                const PlatilloCaja pl = LeePlatillo(e.cnn, 1, p);
                v.renglones << RenglonVenta{p, pl.descripcion, 1, pl.precio, pl.precio};
            }
            const auto r = g.Grabar(v);
            ++segundo;
            // A sale that was not recorded sends no ticket and is left out of the count, though
            // its time still counts.
            if (r.estado != VentaComedor::Grabada) continue;
            ++grabadas;
            DatosTicket d;
            d.concesionario = v.concesionarioNombre;
            d.fecha = dia;
            d.hora = r.hora;
            d.folio = r.folio;
            d.empleado = QString::number(n);
            d.total = v.total();
            d.subsidio = r.subsidio;
            EnviaCrudo(QStringLiteral("file:") + ticket, BytesTicket(d));
        }
        segundos = t.nsecsElapsed() / 1e9;

        t.restart();
        SeleccionConsumos s;
        // First and last day of the month of `dia`: 4 March plus (1 - 4) days is 1 March, and a
        // month later less one day is 31 March.
        s.desde = dia.addDays(1 - dia.day());
        s.hasta = s.desde.addMonths(1).addDays(-1);
        // Loaded after the restart, so reading the payrolls counts as report time.
        TCacheNomina nominas;
        nominas.Leer();
        ReporteConsumos(e.cnn, s, cache, nominas);
        kv::printer().GuardarPDF(tempDir().filePath(QStringLiteral("consumos.pdf")));
        reporte = t.nsecsElapsed() / 1e9;
    }
    // Drops the clock lambda, whose `segundo` no longer exists.
    setReloj({});
    state.counters["ventas"] = double(grabadas);
    state.counters["ventas_por_segundo"] = segundos > 0 ? grabadas / segundos : 0;
    state.counters["segundos_reporte_pdf"] = reporte;
    kvbench::cierraBase(e);
}

void BM_VentasComedor_SQLite(benchmark::State& s) { ventas(s, nProviderSqlite); }
// One iteration is part of the measurement: `grabadas` adds up over passes while `segundos` keeps
// the last one, and another pass would sell to the same employees on the same day.
BENCHMARK(BM_VentasComedor_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_VentasComedor_PostgreSQL(benchmark::State& s) { ventas(s, nProviderPostgres); }
BENCHMARK(BM_VentasComedor_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria(); // as the program does
    // Must be set before QApplication is built, which picks the platform then; a value already in
    // the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the PDF report needs fonts
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", tempDir().path().toUtf8());
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
