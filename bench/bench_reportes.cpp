// The reports over the generator's company of 1,000 employees (KV_BENCH_EMPLEADOS changes it)
// with a month of day rows written directly (lateness, overtime partly authorised, absences,
// vacations, canteen registrations): each report printed to PDF, beside the bare read of the
// same ordered rows, to show what evaluating and printing add to the reading. Several
// repetitions, medians reported. SQLite and, when KRONVALE_TEST_PG is set, PostgreSQL.
//   - Semanal: the weekly movements report of the month's first week, numeric order.
#include "attendance/SchemaAttendance.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Registro.h"
#include "core/RegistroCore.h"
#include "core/SchemaFrame.h"
#include "core/Sql.h"
#include "core/ZonaHoraria.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "engine/cParametrosMotor.h"
#include "payroll/SchemaPayroll.h"
#include "personnel/SchemaPersonnel.h"
#include "production/SchemaProduction.h"
#include "reports/movements/MovimientosSemanales.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>

namespace {

QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

int empleados() { return kvbench::empleadosDeBench(1000); }

const QDate kInicio(2024, 3, 1);
constexpr int kDias = 31;
const QDate kSemana(2024, 3, 4); // the month's first Monday

// The generator's shifts: 1 08:00-14:00 and 15:00-17:00 resting on weekends; 2 to 4 (06-14,
// 14-22, 22-06) resting on Sundays.
int turnoDe(int emp) { return emp % 10 < 5 ? 1 : 2 + emp % 3; }

// The month's day rows of every employee.
bool escribeMes(nConnection& c, int n)
{
    std::mt19937 rnd(20240301);
    const QString sql = QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA1, "
                                       "REG_ENTRADA2, REG_SALIDA2, REG_HEHORAS, REG_ESVAC, REG_COM1) VALUES (?,?,?,?,?,?,?,?,?,?)");
    const auto checada = [](int hhmm) { return hhmm * 10 + 1; };
    static const int entrada[] = {800, 600, 1400, 2200}, salida[] = {1700, 1400, 2200, 600};
    for (int emp = 1; emp <= n; ++emp) {
        const int t = turnoDe(emp);
        for (int d = 0; d < kDias; ++d) {
            const QDate f = kInicio.addDays(d);
            const int dow = f.dayOfWeek();
            const bool descanso = t == 1 ? dow >= 6 : dow == 7;
            const bool vacacion = emp % 50 == 0 && d >= 7 && d <= 11 && !descanso;
            const bool falta = !descanso && !vacacion && rnd() % 40 == 0;
            if (falta) continue; // an absence has no day row
            int e1 = 0, s1 = 0, e2 = 0, s2 = 0;
            double autorizadas = 0;
            if (!descanso && !vacacion) {
                const int tarde = rnd() % 15 == 0 ? int(rnd() % 40) + 5 : 0;
                int fin = salida[t - 1];
                if (rnd() % 8 == 0) {
                    const int horas = int(rnd() % 3) + 1;
                    fin = (fin + horas * 100) % 2400;
                    if (rnd() % 2) autorizadas = horas;
                }
                e1 = checada(entrada[t - 1] + tarde);
                s2 = checada(fin);
                if (t == 1) {
                    s1 = checada(1400);
                    e2 = checada(1500);
                }
            }
            if (c.execute(sql, {Sql::fechaParam(f), emp, t, e1, s1, e2, s2, autorizadas, vacacion ? 1 : 0, rnd() % 3 == 0 ? 1 : 0}) < 0)
                return false;
        }
    }
    return true;
}

struct Empresa {
    nConnection cnn;
    QString schema;
    bool ok = false;
};

// One company per engine, loaded once for every repetition.
Empresa g_sqlite, g_pg;

Empresa* empresa(int provider)
{
    static bool hecho[2] = {false, false};
    Empresa& e = provider == nProviderPostgres ? g_pg : g_sqlite;
    bool& listo = hecho[provider == nProviderPostgres ? 1 : 0];
    if (listo) return e.ok ? &e : nullptr;
    listo = true;
    const QString nombre = provider == nProviderPostgres ? QStringLiteral("pg") : QStringLiteral("sqlite");
    e.ok = kvbench::abreBase(e.cnn, provider, tempDir().filePath(nombre + QStringLiteral(".db")),
                             QStringLiteral("kvbench_reportes_%1_%2").arg(nombre).arg(QCoreApplication::applicationPid()), &e.schema);
    if (!e.ok) return nullptr;
    kv::Registro r;
    kv::core::registrar(r);
    kv::schema::registerFrame(r.tablas());
    kv::engine::registrar(r);
    kv::schema::registerPersonnel(r.tablas());
    kv::schema::registerAttendance(r.tablas());
    kv::schema::registerProduction(r.tablas());
    kv::schema::registerPayroll(r.tablas());
    e.ok = r.tablas().createAll(e.cnn);
    if (!e.ok) return nullptr;
    kv::setCompanyConnection(&e.cnn);
    kvbench::Empresa emp;
    emp.empleados = empleados();
    emp.inicio = kInicio;
    emp.dias = kDias;
    e.ok = kvbench::escribeCatalogos(emp) && kv::inTransaction(e.cnn, [&] { return escribeMes(e.cnn, emp.empleados); });
    kv::setCompanyConnection(nullptr);
    return e.ok ? &e : nullptr;
}

void usa(Empresa& e)
{
    kv::setCompanyConnection(&e.cnn);
    ConfigEmpresa().Leer(true);
    cParametrosMotor::olvidar();
    Usuario().USER_ID = 1;
}

kv::reports::MovimientosSemanales::Opciones opcionesSemanal()
{
    kv::reports::MovimientosSemanales::Opciones o;
    o.sel.desde = kSemana;
    o.sel.hasta = kSemana.addDays(6);
    o.sel.estatus = kv::reports::SeleccionReporte::Todos;
    o.corte = kSemana.addDays(6);
    o.minimoMinutos = 30;
    return o;
}

void semanal(benchmark::State& state, int provider)
{
    Empresa* e = empresa(provider);
    if (!e) {
        state.SkipWithError("engine not available");
        return;
    }
    usa(*e);
    sPrinter::setPreviewHandler([](sPrinter&) {});
    const QString pdf = tempDir().filePath(QStringLiteral("semanal.pdf"));
    int impresos = 0, paginas = 0;
    for (auto _ : state) {
        kv::reports::MovimientosSemanales::Opciones o = opcionesSemanal();
        kv::reports::MovimientosSemanales r;
        if (!r.imprimir(o) || !kv::printer().GuardarPDF(pdf)) state.SkipWithError("report failed");
        impresos = r.impresos();
        paginas = kv::printer().Paginas();
    }
    state.counters["empleados"] = impresos;
    state.counters["paginas"] = paginas;
    sPrinter::setPreviewHandler({});
    kv::setCompanyConnection(nullptr);
}

// The report's statement read in its order, nothing evaluated or printed.
void lecturaSemanal(benchmark::State& state, int provider)
{
    Empresa* e = empresa(provider);
    if (!e) {
        state.SkipWithError("engine not available");
        return;
    }
    usa(*e);
    const QString sql = kv::reports::MovimientosSemanales::sentencia(QString(), kv::reports::MovimientosSemanales::Numerico);
    long filas = 0;
    for (auto _ : state) {
        nRecordset rs = e->cnn.open(sql, {Sql::fechaParam(kSemana), Sql::fechaParam(kSemana.addDays(6))});
        filas = 0;
        for (; !rs.eof(); rs.moveNext()) {
            benchmark::DoNotOptimize(rs.toLong(QStringLiteral("NTRAB")));
            ++filas;
        }
    }
    state.counters["filas"] = double(filas);
    kv::setCompanyConnection(nullptr);
}

void BM_Semanal_SQLite(benchmark::State& s) { semanal(s, nProviderSqlite); }
void BM_LecturaSemanal_SQLite(benchmark::State& s) { lecturaSemanal(s, nProviderSqlite); }
void BM_Semanal_PostgreSQL(benchmark::State& s) { semanal(s, nProviderPostgres); }
void BM_LecturaSemanal_PostgreSQL(benchmark::State& s) { lecturaSemanal(s, nProviderPostgres); }
BENCHMARK(BM_Semanal_SQLite)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LecturaSemanal_SQLite)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Semanal_PostgreSQL)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LecturaSemanal_PostgreSQL)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria(); // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", tempDir().path().toUtf8());
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    if (!g_pg.schema.isEmpty()) g_pg.cnn.execute(QStringLiteral("DROP SCHEMA ") + g_pg.schema + QStringLiteral(" CASCADE"));
    // The connections close while the application still exists.
    g_pg.cnn.close();
    g_sqlite.cnn.close();
    return 0;
}
