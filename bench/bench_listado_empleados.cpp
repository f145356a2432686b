// The employee listing of a whole company: every employee of the generator's company printed
// through the standard body (numeric order, and department order with its group headers and
// subtotals) and saved as PDF. Reported as the seconds of the listing, of the PDF and of both,
// and employees per second, on SQLite and, when KRONVALE_TEST_PG is set, PostgreSQL.
// KV_BENCH_EMPLEADOS changes the company size (10000).
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/Registro.h"
#include "core/RegistroCore.h"
#include "core/SchemaFrame.h"
#include "core/ZonaHoraria.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "personnel/ListadoEmpleados.h"
#include "personnel/RegistroPersonnel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

int empleados() { return kvbench::empleadosDeBench(10000); }

// Owns one company for the length of a benchmark: the constructor builds it and leaves the outcome
// in ok, the destructor takes it down. Members are destroyed in reverse order, so the connection
// goes before the directory that holds the SQLite file.
struct EmpresaListado {
    QTemporaryDir dir;
    nConnection cnn;
    QString schema;
    bool ok = false;

    explicit EmpresaListado(bool pg)
    {
        if (pg) {
            ok = cnn.openPostgres(qEnvironmentVariable("KRONVALE_TEST_PG"));
            schema = QStringLiteral("bench_listado_%1").arg(QCoreApplication::applicationPid());
            // The name depends only on the process id, so both PostgreSQL benchmarks of a run use
            // the same schema. Dropping it first lets each one start with empty tables.
            ok = ok && cnn.execute(QStringLiteral("DROP SCHEMA IF EXISTS ") + schema + QStringLiteral(" CASCADE")) >= 0
                 && cnn.execute(QStringLiteral("CREATE SCHEMA ") + schema) >= 0
                 && cnn.execute(QStringLiteral("SET search_path TO ") + schema) >= 0;
        } else {
            ok = cnn.openSqlite(dir.filePath(QStringLiteral("listado.db")));
        }
        kv::Registro r;
        kv::core::registrar(r);
        kv::schema::registerFrame(r.tablas());
        kv::engine::registrar(r);
        kv::personnel::registrar(r);
        // The registrations above only gather the table definitions; the tables are created here,
        // and only if the connection opened.
        ok = ok && r.tablas().createAll(cnn);
        // Set before the catalogues are written, since that call is given no connection.
        kv::setCompanyConnection(&cnn);
        kvbench::Empresa e;
        e.empleados = empleados();
        ok = ok && kvbench::escribeCatalogos(e);
        ConfigEmpresa().Leer(true);
        Usuario().USER_ID = 1;
    }
    ~EmpresaListado()
    {
        // This body runs before the members are destroyed, so the connection can still drop the
        // schema. SQLite leaves the schema name empty and needs no drop.
        kv::setCompanyConnection(nullptr);
        if (!schema.isEmpty()) cnn.execute(QStringLiteral("DROP SCHEMA IF EXISTS ") + schema + QStringLiteral(" CASCADE"));
    }
};

void listado(benchmark::State& st, bool pg, int orden)
{
    // Checked before the company is built, so that no connection is tried without a connection
    // string.
    if (pg && qEnvironmentVariableIsEmpty("KRONVALE_TEST_PG")) {
        st.SkipWithError("KRONVALE_TEST_PG no está definido");
        return;
    }
    EmpresaListado emp(pg);
    if (!emp.ok) {
        st.SkipWithError("no se pudo crear la empresa");
        return;
    }
    // An empty handler takes the place of the preview, so the listing goes on without showing it.
    // It is removed after the loop.
    sPrinter::setPreviewHandler([](sPrinter&) {});
    double segListado = 0, segPdf = 0;
    int impresos = 0, paginas = 0;
    bool fallo = false;
    for (auto _ : st) {
        kv::personnel::ListadoEmpleados l;
        kv::personnel::ListadoEmpleados::Opciones o;
        o.imprimir = kv::personnel::ListadoEmpleados::Todos;
        o.orden = orden;
        QElapsedTimer t;
        t.start();
        // The call stands to the left of the or, so it runs even after an earlier failure, and a
        // failure once seen is kept.
        fallo = !l.imprimir(o, kv::personnel::ListadoEmpleados::Estandar) || fallo;
        segListado = t.nsecsElapsed() / 1e9;
        // The clock starts again here, so the PDF time does not include the listing. The PDF is
        // saved from the shared printer, which is why the listing must come first.
        t.restart();
        fallo = !kv::printer().GuardarPDF(emp.dir.filePath(QStringLiteral("listado.pdf"))) || fallo;
        segPdf = t.nsecsElapsed() / 1e9;
        impresos = l.impresos();
        paginas = kv::printer().Paginas();
    }
    sPrinter::setPreviewHandler({});
    st.counters["empleados"] = impresos;
    st.counters["paginas"] = paginas;
    st.counters["s_listado"] = segListado;
    st.counters["s_pdf"] = segPdf;
    st.counters["s_total"] = segListado + segPdf;
    // The rate covers both phases: 10,000 employees with 6 seconds of listing and 2 of PDF give
    // 1,250 per second.
    st.counters["empleados/s"] = impresos / (segListado + segPdf);
    // A listing that left employees out would look fast, so a count that differs from the company
    // size is reported as an error instead of a result.
    if (fallo || impresos != empleados()) st.SkipWithError("el listado no imprimió a todos los empleados");
}

void BM_ListadoSqlite(benchmark::State& st) { listado(st, false, kv::personnel::ListadoEmpleados::Numerico); }
void BM_ListadoDepartamentalSqlite(benchmark::State& st) { listado(st, false, kv::personnel::ListadoEmpleados::Departamental); }
void BM_ListadoPostgres(benchmark::State& st) { listado(st, true, kv::personnel::ListadoEmpleados::Numerico); }
void BM_ListadoDepartamentalPostgres(benchmark::State& st) { listado(st, true, kv::personnel::ListadoEmpleados::Departamental); }

} // namespace

// Each benchmark builds its own company and prints it once. Real time also counts the waits for
// the database server.
BENCHMARK(BM_ListadoSqlite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ListadoDepartamentalSqlite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ListadoPostgres)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ListadoDepartamentalPostgres)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Being a local of main, this directory lasts until all the benchmarks have run.
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", home.path().toUtf8());
    // Message boxes get the default answer for their flags, so none waits for a person during the
    // run.
    kv::setMsgBoxAnswerer([](const QString&, int flags, const QString&) { return kv::defaultAnswer(flags); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
