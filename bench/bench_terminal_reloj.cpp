// Consecutive time-clock passes on the offscreen terminal screen with the generator's company
// of 2,000 employees: each pass types a number and Enter, and the screen identifies the
// person, places the punch, writes the day row and audit row and shows the result. Every
// employee enters in the morning and leaves in the evening. Passes per second on SQLite and,
// when KRONVALE_TEST_PG is set, PostgreSQL. KV_BENCH_EMPLEADOS changes the company size.
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Ajustes.h"
#include "core/Db.h"
#include "core/Registro.h"
#include "core/RegistroCore.h"
#include "core/ZonaHoraria.h"
#include "core/tConfigEmpresa.h"
#include "devices/RegistroDevices.h"
#include "devices/terminales/PRO_LECTRJ.h"
#include "devices/terminales/RelojTerminal.h"
#include "engine/RegistroEngine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Created on first use and deleted with its contents when the process exits.
QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

int empleados() { return kvbench::empleadosDeBench(2000); }

// Prepares the company, then drives the real terminal widget through simulated key presses while a
// replaced clock supplies the time of each punch.
void pasadas(benchmark::State& state, int provider)
{
    nConnection cnn;
    QString schema;
    bool ok = kvbench::abreBase(cnn, provider, tempDir().filePath(QStringLiteral("reloj.db")),
                                QStringLiteral("kvbench_reloj_%1").arg(QCoreApplication::applicationPid()), &schema);
    if (ok) {
        kv::Registro r;
        kv::core::registrar(r);
        kv::engine::registrar(r);
        kv::devices::registrar(r);
        ok = r.tablas().createAll(cnn);
    }
    if (ok) {
        // Set before the catalogues are written, because the calls below are not handed a
        // connection.
        kv::setCompanyConnection(&cnn);
        kvbench::Empresa emp;
        emp.empleados = empleados();
        ok = kvbench::escribeCatalogos(emp);
        kv::SaveSetting(QStringLiteral("Generales"), QStringLiteral("Terminal"), 0);
        ConfigEmpresa().Leer(true);
    }
    // Failure can come before or after the company connection was set, so this path clears it in
    // both cases.
    if (!ok) {
        state.SkipWithError("engine not available");
        kv::setCompanyConnection(nullptr);
        return;
    }
    const QDate dia(2024, 3, 5);
    QDateTime ahora(dia, QTime(6, 30));
    // The lambda holds ahora by reference, so assigning ahora moves the terminal's clock. It must
    // be removed before ahora goes out of scope.
    kv::devices::terminal::fijarReloj([&] { return ahora; });
    long registradas = 0, total = 0;
    double segundos = 0;
    for (auto _ : state) {
        kv::devices::PRO_LECTRJ w;
        // With both timers stopped, the screen is driven by the key presses alone.
        w.tmrSec->stop();
        w.tmr3sec->stop();
        QElapsedTimer t;
        t.start();
        // Two sweeps over all employees, so 2,000 employees make 4,000 passes.
        for (const QTime inicio : {QTime(6, 30), QTime(18, 30)}) {
            for (long n = 1; n <= empleados(); ++n) {
                // Each employee punches n seconds after the start: number 1 at 06:30:01, number
                // 2000 at 07:03:20. From 19,800 employees on, the evening sweep reaches midnight
                // and runs into the next day.
                ahora = QDateTime(dia, inicio).addSecs(n);
                w.stxtEmpleado->setText(QString::number(n));
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                // sendEvent delivers synchronously, so the message label can be read on the next
                // lines. It doesn't take ownership, which is why the event can live on the stack.
                QApplication::sendEvent(w.stxtEmpleado, &enter);
                ++total;
                // Success is judged by the end of the message on screen. A registradas counter
                // below pasadas means some passes ended with another message.
                if (w.slblMensaje->text().endsWith(QLatin1String("REGISTRADA"))) ++registradas;
            }
        }
        segundos = t.nsecsElapsed() / 1e9;
    }
    // Removes the lambda while the local it refers to still exists.
    kv::devices::terminal::fijarReloj({});
    state.counters["pasadas"] = double(total);
    state.counters["registradas"] = double(registradas);
    // 4,000 passes in 8 seconds give 500. The total adds up over iterations but segundos holds the
    // last one, so the rate is right only with a single iteration.
    state.counters["pasadas_por_segundo"] = segundos > 0 ? total / segundos : 0;
    kv::setCompanyConnection(nullptr);
    if (provider == nProviderPostgres) cnn.execute(QStringLiteral("DROP SCHEMA ") + schema + QStringLiteral(" CASCADE"));
}

void BM_PasadasReloj_SQLite(benchmark::State& s) { pasadas(s, nProviderSqlite); }
// Fixed at one iteration, because a repeat would punch the same employees at the same times on a
// day already filled.
BENCHMARK(BM_PasadasReloj_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_PasadasReloj_PostgreSQL(benchmark::State& s) { pasadas(s, nProviderPostgres); }
BENCHMARK(BM_PasadasReloj_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria(); // as the program does
    // Has to precede QApplication, which picks its platform plugin on construction.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", tempDir().path().toUtf8());
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
