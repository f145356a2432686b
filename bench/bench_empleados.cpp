// The employee file's read and save steps over a whole company: every employee of the
// generator's company is read through the read step (employees read per second), then saved
// back through the save step with a changed RFC and account (employees saved per
// second). SQLite, and PostgreSQL when KRONVALE_TEST_PG is set. KV_BENCH_EMPLEADOS changes the
// company size (10000).
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/Schema.h"
#include "core/SchemaFrame.h"
#include "core/ZonaHoraria.h"
#include "core/tCacheCCostos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/SchemaEngine.h"
#include "engine/SchemaShifts.h"
#include "personnel/Empleado.h"
#include "personnel/SchemaPersonnel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// Creates a company in a SQLite file or in a PostgreSQL schema of its own, then times reading and
// saving its employees. EmpresaBench opens the connection, creates the tables, makes the
// connection the program-wide company connection and fills the catalogues. leerYGrabar then keeps
// every employee it read in memory and saves from there, so the two rates are measured apart. The
// global state set up here has to be in place before the first read.
int empleados() { return kvbench::empleadosDeBench(10000); }

// Members are destroyed in reverse order, so cnn closes its database before dir deletes the
// directory holding it. Failures are gathered in ok, which the caller must check.
struct EmpresaBench {
    QTemporaryDir dir;
    nConnection cnn;
    // Stays empty on SQLite, which tells the destructor that there is no schema to drop.
    QString schema;
    bool ok = false;

    explicit EmpresaBench(bool pg)
    {
        if (pg) {
            ok = cnn.openPostgres(qEnvironmentVariable("KRONVALE_TEST_PG"));
            // The process id in the name keeps simultaneous runs on one server apart. With
            // search_path set to it, unqualified table names resolve inside this schema.
            schema = QStringLiteral("bench_emp_%1").arg(QCoreApplication::applicationPid());
            ok = ok && cnn.execute(QStringLiteral("DROP SCHEMA IF EXISTS ") + schema + QStringLiteral(" CASCADE")) >= 0
                && cnn.execute(QStringLiteral("CREATE SCHEMA ") + schema) >= 0
                && cnn.execute(QStringLiteral("SET search_path TO ") + schema) >= 0;
        } else {
            ok = cnn.openSqlite(dir.filePath(QStringLiteral("empleados.db")));
        }
        // Each module adds its tables to the shared catalogue before createAll creates them, so a
        // module registered later would have no tables here.
        auto& cat = kv::schema::catalogue();
        kv::schema::registerCore(cat);
        kv::schema::registerFrame(cat);
        kv::schema::registerShifts(cat);
        kv::schema::registerEngine(cat);
        kv::schema::registerPersonnel(cat);
        ok = ok && cat.createAll(cnn);
        // escribeCatalogos takes no connection argument, so the company connection is put in place
        // before it. The configuration and cost centre caches are read after the catalogues are
        // written.
        kv::setCompanyConnection(&cnn);
        kvbench::Empresa e;
        e.empleados = empleados();
        ok = ok && kvbench::escribeCatalogos(e);
        ConfigEmpresa().Leer(true);
        CacheCCostos().Leer();
        Usuario().USER_ID = 1;
    }
    // The global pointer is withdrawn before cnn goes away, so it is not left dangling. The schema
    // can still be dropped here because members outlive the destructor body.
    ~EmpresaBench()
    {
        kv::setCompanyConnection(nullptr);
        if (!schema.isEmpty()) cnn.execute(QStringLiteral("DROP SCHEMA IF EXISTS ") + schema + QStringLiteral(" CASCADE"));
    }
};

void leerYGrabar(benchmark::State& st, bool pg)
{
    if (pg && qEnvironmentVariableIsEmpty("KRONVALE_TEST_PG")) {
        st.SkipWithError("KRONVALE_TEST_PG no está definido");
        return;
    }
    EmpresaBench emp(pg);
    if (!emp.ok) {
        st.SkipWithError("no se pudo crear la empresa");
        return;
    }
    std::vector<long> numeros;
    for (nRecordset rs = emp.cnn.open(QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS] ORDER BY NTRAB")); !rs.eof(); rs.moveNext())
        numeros.push_back(long(rs.toLong(QStringLiteral("NTRAB"))));

    double leidosPorSeg = 0, grabadosPorSeg = 0;
    long errores = 0;
    for (auto _ : st) {
        kv::personnel::Empleado e;
        // Sized before the timer starts, so allocating the vector is not counted as reading.
        std::vector<kv::personnel::EmpleadoLeido> leidos(numeros.size());
        QElapsedTimer t;
        t.start();
        for (size_t i = 0; i < numeros.size(); ++i)
            if (!e.Leer(numeros[i], leidos[i])) ++errores;
        // Elapsed nanoseconds become seconds: 10000 employees in 2.5 s give 4000 per second.
        leidosPorSeg = double(numeros.size()) / (t.nsecsElapsed() / 1e9);

        t.restart();
        for (const kv::personnel::EmpleadoLeido& v : leidos) {
            kv::personnel::EmpleadoEdicion ed = kv::personnel::EmpleadoEdicion::desde(v);
            // The employee number makes each value distinct, BENCH15 for employee 15. For the
            // account just the changed flag is raised; no new value is given here.
            ed.entradas[QStringLiteral("NRFC")] = {QStringLiteral("BENCH%1").arg(v.ntrab), true};
            ed.cuenta.cambiado = true;
            if (e.Grabar(ed) != kv::personnel::ResultadoGrabar::Grabado) ++errores;
        }
        grabadosPorSeg = double(numeros.size()) / (t.nsecsElapsed() / 1e9);
    }
    st.counters["empleados"] = double(numeros.size());
    st.counters["leidos/s"] = leidosPorSeg;
    st.counters["grabados/s"] = grabadosPorSeg;
    // A single failed read or save marks the whole run as failed, since the rates would then
    // include work that was not done.
    if (errores) st.SkipWithError("hubo lecturas o grabaciones fallidas");
}

void BM_EmpleadosSqlite(benchmark::State& st) { leerYGrabar(st, false); }
void BM_EmpleadosPostgres(benchmark::State& st) { leerYGrabar(st, true); }

} // namespace

BENCHMARK(BM_EmpleadosSqlite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_EmpleadosPostgres)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria();
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", home.path().toUtf8());
    // There is no window to answer a message box, so each one receives its default answer.
    kv::setMsgBoxAnswerer([](const QString&, int flags, const QString&) { return kv::defaultAnswer(flags); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
