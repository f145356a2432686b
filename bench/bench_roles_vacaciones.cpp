// Roster vacations on the generator's company grown to 10,000 employees: every active employee
// holds one roster period of the year, and "Reprocesar" marks them all on the day rows; timed on
// SQLite and, when KRONVALE_TEST_PG is set, PostgreSQL. KV_BENCH_EMPLEADOS changes the company
// size (10000). Target on SQLite: 1,000 employees/s.
#include "attendance/RolesVacaciones.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Registro.h"
#include "core/RegistroCore.h"
#include "core/Sql.h"
#include "core/ZonaHoraria.h"
#include "core/tConfigEmpresa.h"
#include "engine/RegistroEngine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Both the SQLite file and, when KRONVALE_HOME isn't set, the program's home live here. The
// directory is created on first use and removed when the process ends.
QTemporaryDir& rolesDir()
{
    static QTemporaryDir d;
    return d;
}

// The company connection registered with kv::setCompanyConnection points into this object, so it
// must stay alive until rolesTermina has cleared that pointer.
struct RolesEmpresa {
    nConnection cnn;
    QString schema;
    bool ok = false;
};

// Each step runs only if the ones before it worked. A false return can come after the company
// connection was set, so the caller must run rolesTermina in that case too.
bool rolesPrepara(RolesEmpresa& e, int provider)
{
    // The process id in the schema name keeps two runs on one server apart.
    e.ok = kvbench::abreBase(e.cnn, provider, rolesDir().filePath(QStringLiteral("roles.db")), QStringLiteral("kvbench_roles_%1").arg(QCoreApplication::applicationPid()), &e.schema);
    if (!e.ok) return false;
    kv::Registro r;
    kv::core::registrar(r);
    kv::engine::registrar(r);
    e.ok = r.tablas().createAll(e.cnn);
    if (!e.ok) return false;
    // The catalogue writer and the roster calls below receive no connection argument, so the
    // company connection has to be in place before them.
    kv::setCompanyConnection(&e.cnn);
    kvbench::Empresa emp;
    emp.empleados = kvbench::empleadosDeBench(10000);
    e.ok = kvbench::escribeCatalogos(emp);
    // Gives all employees the same NCL and NVIGENTE, so the number marked doesn't depend on how
    // the generator spread those values.
    e.ok = e.ok && e.cnn.execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NCL = 1, NVIGENTE = 1")) >= 0;
    // Period 30 runs from Monday 21 to Sunday 27 July 2025; it is the one rol.periodoPago refers
    // to below.
    e.ok = e.ok && e.cnn.execute(QStringLiteral("INSERT INTO [HISTORICO DE PERIODOS] (IPTIPO, IPYEAR, IPNO, IPNOM, IPMES, IPFECI, IPFECF) "
                                                "VALUES (1, 2025, 30, 'Semana 30', 7, %1, %2)")
                                     .arg(Sql::sqlDate(QDate(2025, 7, 21)), Sql::sqlDate(QDate(2025, 7, 27))))
                       >= 0;
    RolesVacaciones::Rol rol;
    rol.anio = 2025;
    rol.tipo = 1;
    rol.clase = 1;
    rol.numero = 4;
    rol.periodoPago = 30;
    rol.inicio = QDate(2025, 7, 7);
    rol.semestral = false;
    QString error;
    const RolesVacaciones::Calendario cal = RolesVacaciones::Calendario::leer(2025, QStringLiteral("NNNNNSS"));
    // The roster is saved only if its terms were generated, since && stops at the first failure.
    e.ok = e.ok && RolesVacaciones::generarTermino(rol, {6, 8, 10, 12, 14, 16}, cal, error)
           && RolesVacaciones::grabarRoles({rol}, error);
    // One row per employee, tied to the roster above by year 2025 and number 4. NTRAB % 12 + 1
    // spreads employees over periods 1 to 12: employee 12 gets 1, employee 23 gets 12.
    e.ok = e.ok && e.cnn.execute(QStringLiteral("INSERT INTO [REGISTRO DE ROLES VACACIONALES2] (RolEmpCve, RolYear, RolPeriodos, "
                                                "PeriodoClave, PeriodoRol, PeriodoTipo, RolEstatus) SELECT NTRAB, 2025, 1, "
                                                "NTRAB % 12 + 1, 4, 1, 1 FROM [CATALOGO EMPLEADOS]"))
                       >= 0;
    ConfigEmpresa().Leer(true);
    return e.ok;
}

void rolesTermina(RolesEmpresa& e, int provider)
{
    kv::setCompanyConnection(nullptr);
    if (provider == nProviderPostgres && e.ok) e.cnn.execute(QStringLiteral("DROP SCHEMA ") + e.schema + QStringLiteral(" CASCADE"));
}

void marcado(benchmark::State& state, int provider)
{
    RolesEmpresa e;
    if (!rolesPrepara(e, provider)) {
        state.SkipWithError("engine not available");
        rolesTermina(e, provider);
        return;
    }
    double segundos = 0;
    int n = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // The returned count is the numerator of the rate: 10,000 employees in 8 seconds would be
        // 1,250 per second. Preparation stays outside the loop and the timer.
        n = RolesVacaciones::ReprocesarRolesTodos(2025);
        segundos = t.nsecsElapsed() / 1e9;
    }
    state.counters["empleados"] = n;
    state.counters["segundos"] = segundos;
    state.counters["empleados_s"] = segundos > 0 ? n / segundos : 0;
    rolesTermina(e, provider);
}

void BM_RolesMarcado_SQLite(benchmark::State& s) { marcado(s, nProviderSqlite); }
BENCHMARK(BM_RolesMarcado_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_RolesMarcado_PostgreSQL(benchmark::State& s) { marcado(s, nProviderPostgres); }
BENCHMARK(BM_RolesMarcado_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria();
    // Qt chooses its platform plugin while the application object is built, so this must come
    // first; offscreen needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", rolesDir().path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
