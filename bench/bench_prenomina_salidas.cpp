// The pre-payroll run's outputs on the generator's 2,000 employees for one week: the bare run
// (a consumer that keeps nothing), the run writing the exchange file (Windows-1252, gzipped in
// place) and the run printing its listing saved as PDF. Medians of three runs each, and the
// ratio of each output run to the bare one. SQLite and, when KRONVALE_TEST_PG is set, PostgreSQL.
// KV_BENCH_EMPLEADOS changes the company size (2000).
#include "attendance/SchemaAttendance.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/Registro.h"
#include "core/Sql.h"
#include "core/ZonaHoraria.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "payroll/SchemaPayroll.h"
#include "payroll/prenomina/ArchivoIntercambio.h"
#include "payroll/prenomina/ListadoPrenomina.h"
#include "production/SchemaProduction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace kv::payroll;

QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

int empleados() { return kvbench::empleadosDeBench(2000); }

const QDate kLunes(2024, 3, 4); // week 10 of the generator's year

// Works in dependent steps: tables and employees, then the period and day rows, then the settings
// and the user's current period. On false the base may already be open, so the caller closes it
// either way.
bool prepara(kvbench::BaseBench& e, int provider)
{
    const auto registra = [](kv::Registro& r) {
        kv::schema::registerAttendance(r.tablas());
        kv::schema::registerPayroll(r.tablas());
        kv::schema::registerProduction(r.tablas());
    };
    if (!kvbench::preparaBase(e, provider, tempDir().path(), QStringLiteral("prenomina"), empleados(), registra)) return false;
    // The week's period, and five worked days per employee written straight into the day rows.
    e.ok = kv::inTransaction(e.cnn, [&] {
        // Type 1 and number 10, the same pair handed to SET_IPNO below; the dates run from Monday
        // 4 to Sunday 10 March 2024.
        if (e.cnn.execute(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPFECI, IPFECF) VALUES (1, 10, 'SEMANA 10 DE 2024', ?, ?)"),
                          {Sql::fechaParam(kLunes), Sql::fechaParam(kLunes.addDays(6))}) < 0)
            return false;
        // Five rows per employee, Monday 4 to Friday 8 March, so 2,000 employees give 10,000 rows
        // and the weekend has none. The first failed insert returns false and ends the whole load.
        for (long n = 1; n <= empleados(); ++n)
            for (int d = 0; d < 5; ++d)
                if (e.cnn.execute(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA2) "
                                                 "VALUES (?, ?, 1, 8001, 17001)"),
                                  {Sql::fechaParam(kLunes.addDays(d)), qlonglong(n)}) < 0)
                    return false;
        return true;
    });
    // The concepts of days worked, absences and their sevenths, so every employee has lines.
    for (const char* a : {"ICDIASLAB=1", "ICFALTAS=2", "DIAS_SEP=3", "FALTAS_SEP=4"}) {
        const QStringList p = QString::fromLatin1(a).split(QLatin1Char('='));
        e.ok = e.ok && ConfigEmpresa().Grabar(p[0], p[1]);
    }
    // Read after the four writes, so the settings in memory include them when the run starts.
    ConfigEmpresa().Leer(true);
    Usuario().SET_IPNO(1, 10);
    Usuario().SET_IPYEAR(1, 2024);
    return e.ok;
}

// The cheapest consumer: it only counts the employees handed to it, so its time is that of the run
// itself, and the count later shows whether the run reached anyone.
class Nada : public ConsumidorPrenomina {
public:
    void empleado(const EmpleadoCorrida&) override { ++n; }
    long n = 0;
};

// Sorts its own copy, so the caller's order is kept. Three samples give index 3 / 2 = 1, the
// middle one: 0.9, 0.7, 0.8 gives 0.8. An even count gives the upper of the two middle values, an
// empty list 0.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void salidas(benchmark::State& state, int provider)
{
    kvbench::BaseBench e;
    if (!prepara(e, provider)) {
        state.SkipWithError("engine not available");
        kvbench::cierraBase(e);
        return;
    }
    QStringList avisos;
    // Collects each message and answers 1. The lambda holds a reference to avisos, so it must be
    // removed before this function returns.
    kv::setMsgBoxAnswerer([&](const QString& t, int, const QString&) {
        avisos << t;
        return 1;
    });
    OpcionesPrenomina o;
    o.tipoNomina = 1;
    o.orden = 2;
    const auto tiempo = [](const std::function<void()>& f) {
        QElapsedTimer t;
        t.start();
        f();
        return t.nsecsElapsed() / 1e9;
    };
    std::vector<double> sola, archivo, listado;
    long hechos = 0, lineas = 0, paginas = 0;
    int resultado = -1;
    for (auto _ : state) {
        // The three variants take turns within each round, so a change in the machine's pace falls
        // on all of them, not on one.
        for (int i = 0; i < 3; ++i) {
            sola.push_back(tiempo([&] {
                Nada n;
                resultado = CorridaPrenomina(o).Reporte(n);
                hechos = n.n;
            }));
            // Works on a copy of the options, so the other runs keep theirs. Opening the file and
            // destroying the writer both fall inside the timed lambda.
            archivo.push_back(tiempo([&] {
                OpcionesPrenomina a = o;
                a.mandarImpresion = false;
                a.exportarArchivo = true;
                a.archivoSalida = tempDir().filePath(QStringLiteral("Semana 10.PRE"));
                ArchivosPrenomina arch(a, 10);
                if (arch.abrir()) CorridaPrenomina(a).Reporte(arch);
                lineas = arch.registros();
            }));
            listado.push_back(tiempo([&] {
                sPrinter p;
                p.ModoArchivo();
                ListadoPrenomina l(o, QStringLiteral("SEMANA 10 DE 2024"), p);
                CorridaPrenomina(o).Reporte(l);
                p.GuardarPDF(tempDir().filePath(QStringLiteral("prenomina.pdf")));
                paginas = p.Paginas();
            }));
        }
    }
    kv::setMsgBoxAnswerer({});
    // Both values come from the last bare run; with zero employees the ratios would mean nothing
    // even if the run ended normally.
    if (resultado != CorridaPrenomina::Terminada || hechos == 0)
        state.SkipWithError(QStringLiteral("the run ended with %1 after %2 employees: %3").arg(resultado).arg(hechos).arg(avisos.join(QLatin1Char('|'))).toStdString().c_str());
    const double s = mediana(sola), a = mediana(archivo), l = mediana(listado);
    state.counters["empleados"] = double(hechos);
    state.counters["lineas_archivo"] = double(lineas);
    state.counters["paginas_listado"] = double(paginas);
    state.counters["corrida_s"] = s;
    state.counters["con_archivo_s"] = a;
    state.counters["con_listado_pdf_s"] = l;
    state.counters["archivo_agrega_s"] = a - s;
    // With 0.8 s bare and 1.2 s with the file, archivo_agrega_s is 0.4 and this ratio 1.5; a bare
    // median of 0 gives 0 instead of a division by zero.
    state.counters["razon_archivo"] = s > 0 ? a / s : 0;
    state.counters["razon_listado"] = s > 0 ? l / s : 0;
    kvbench::cierraBase(e);
}

void BM_PrenominaSalidas_SQLite(benchmark::State& s) { salidas(s, nProviderSqlite); }
// A fixed single iteration keeps the library from calling the function again to find an iteration
// count, which would rebuild the company; the three samples come from the loop inside.
BENCHMARK(BM_PrenominaSalidas_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_PrenominaSalidas_PostgreSQL(benchmark::State& s) { salidas(s, nProviderPostgres); }
BENCHMARK(BM_PrenominaSalidas_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria();
    // Set before QApplication is built, which is when Qt picks its platform plugin; a value from
    // the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the PDF listing needs fonts
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", tempDir().path().toUtf8());
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
