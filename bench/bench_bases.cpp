// The company database tools on the generator's company (2,000 employees and three months of
// placed punches; KV_BENCH_EMPLEADOS changes the size), beside the generator's own load of the
// same rows: the repair of the SQLite company (target under 20 s), and the transfer to a new
// PostgreSQL database and back to a new SQLite file in rows per second, when KRONVALE_TEST_PG
// names a server.
#include "app/Arranque.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nAdo.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/ZonaHoraria.h"
#include "core/tConfigEmpresa.h"
#include "maintenance/MotorBases.h"
#include "maintenance/Reparacion.h"
#include "maintenance/Traspaso.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
using namespace kv::maintenance;

// The directory is made on the first call and removed when the static is destroyed at exit. Both
// SQLite files, the menu path and the default KRONVALE_HOME lie in it, so it has to last through
// every benchmark.
QTemporaryDir& dirBases()
{
    static QTemporaryDir d;
    return d;
}

// State shared by the benchmarks. ok stays false on each early return of empresaBases(), so a
// caller tests it before using the connection, and filas and segundosCarga count only when it is
// true.
struct EmpresaBases {
    nAdo ado;
    QString archivo;
    double segundosCarga = 0;
    qint64 filas = 0;
    bool ok = false;
};

// Sums one COUNT(*) per table that tablasDe lists. The brackets are needed because table names
// here contain spaces.
qint64 filasDe(nConnection& c)
{
    qint64 n = 0;
    for (const QString& t : tablasDe(c)) n += c.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(t)).toLongLong();
    return n;
}

// The SQLite company, made and loaded once; the load is the yardstick. Never destroyed: its
// connection control is a widget, which may not outlive the application.
EmpresaBases& empresaBases()
{
    static EmpresaBases& e = *new EmpresaBases;
    static bool hecha = false;
    if (hecha) return e;
    // Set before the work starts, so a company that failed to build is not tried again: later
    // callers get the same object with ok false and skip.
    hecha = true;
    Arranque::Registrar();
    e.archivo = dirBases().filePath(QStringLiteral("empresa.db"));
    QString error;
    if (!CreateAccess(e.archivo, error)) return e;
    e.ado.setDisplayErrors(false);
    e.ado.setAdoCnProvider(adoJet);
    e.ado.setAdoJetDatabase(e.archivo);
    if (e.ado.Connect(false) != 0) return e;
    // From here kv::cnn() is this connection. The loaders below take no connection of their own,
    // so this has to come before them.
    kv::setCompanyConnection(&e.ado.connection());
    kvbench::Empresa datos;
    datos.empleados = kvbench::empleadosDeBench(2000);
    datos.dias = 92;
    QElapsedTimer t;
    t.start();
    // The && chain stops at the first failure: without the installation row no catalogues are
    // written, and without the catalogues no punches are placed.
    bool ok = kv::cnn().execute(QStringLiteral("INSERT INTO [INSTALACION DE EMPRESA] (CIANOM, VERSION) VALUES ('Bench', 2023.191)")) >= 0
              && kvbench::escribeCatalogos(datos);
    ConfigEmpresa().Leer(true);
    ok = ok && kvbench::colocaChecadas(kvbench::checadas(datos)) > 0;
    e.segundosCarga = t.nsecsElapsed() / 1e9;
    // Counted after the load time is taken, so these queries are not part of the yardstick.
    e.filas = filasDe(kv::cnn());
    e.ok = ok;
    return e;
}

// Picks one value out of KRONVALE_TEST_PG, read as key=value pairs parted by blanks: with "host=db
// port=5433", the key port gives "5433". The group before the key keeps it from matching the tail
// of a longer key. A key that is absent gives an empty string.
QString parteServidor(const QString& clave)
{
    const QRegularExpression re(QStringLiteral("(?:^|\\s)") + clave + QStringLiteral("=(\\S+)"));
    return re.match(qEnvironmentVariable("KRONVALE_TEST_PG")).captured(1);
}

// razon_carga sets the measured time against the generator's load: 8 s beside a load of 4 s gives
// 2. Both divisions fall back to 0 when their divisor is not positive.
void cuenta(benchmark::State& state, const EmpresaBases& e, double segundos)
{
    state.counters["filas"] = double(e.filas);
    state.counters["segundos"] = segundos;
    state.counters["filas_por_s"] = segundos > 0 ? e.filas / segundos : 0;
    state.counters["carga_s"] = e.segundosCarga;
    state.counters["razon_carga"] = e.segundosCarga > 0 ? segundos / e.segundosCarga : 0;
}

void BM_Reparacion_SQLite(benchmark::State& state)
{
    EmpresaBases& e = empresaBases();
    if (!e.ok) {
        state.SkipWithError("the company could not be made");
        return;
    }
    double segundos = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const ResultadoReparacion r = Repara();
        segundos = t.nsecsElapsed() / 1e9;
        if (!r.ok) state.SkipWithError(qPrintable(r.mensaje));
    }
    cuenta(state, e, segundos);
}
// One fixed iteration, since the framework would otherwise repeat the case until it had run long
// enough. Real time is reported because work done in a server process does not show in this one's
// CPU time.
BENCHMARK(BM_Reparacion_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// SQLite to a new PostgreSQL database, then that database to a new SQLite file.
void BM_Traspaso(benchmark::State& state)
{
    EmpresaBases& e = empresaBases();
    if (!e.ok || qEnvironmentVariableIsEmpty("KRONVALE_TEST_PG")) {
        state.SkipWithError("needs the company and KRONVALE_TEST_PG");
        return;
    }
    // Argument 0 goes to PostgreSQL and 1 comes back. The second reads the database the first left
    // behind, so the order of the Arg calls below matters.
    const bool haciaPg = state.range(0) == 0;
    DestinoTraspaso d;
    d.servidor = parteServidor(QStringLiteral("host")) + QLatin1Char(':') + parteServidor(QStringLiteral("port"));
    d.usuario = parteServidor(QStringLiteral("user"));
    d.password = parteServidor(QStringLiteral("password"));
    // The process id keeps simultaneous runs apart, yet gives both directions the same name
    // because they run in one process.
    d.base = QStringLiteral("kvbench_bases_%1").arg(QCoreApplication::applicationPid());
    d.archivo = dirBases().filePath(QStringLiteral("vuelta.db"));
    OpcionesTraspaso o;
    o.menu = dirBases().filePath(QStringLiteral("Kronvale.MNU"));
    o.sobreescribir = true;
    nConnection servidor;
    // Connects to the postgres database, not to d.base, because PostgreSQL cannot drop the
    // database a session is connected to. The host:port text is split again here.
    if (!servidor.openPostgres(d.servidor.section(QLatin1Char(':'), 0, 0), d.servidor.section(QLatin1Char(':'), 1).toInt(),
                               QStringLiteral("postgres"), d.usuario, d.password)) {
        state.SkipWithError("no server");
        return;
    }
    nConnection pg;
    double segundos = 0;
    for (auto _ : state) {
        // Dropping an old copy or opening the source happens before the timer starts, so only
        // Traspasa is measured.
        if (haciaPg) sqlDeleteDatabase(servidor, d.base);
        else if (!OpenSQL(servidor, d.base, pg)) state.SkipWithError("run the transfer to PostgreSQL first");
        QElapsedTimer t;
        t.start();
        const ResultadoTraspaso r = haciaPg ? Traspasa(kv::cnn(), e.archivo, d, o) : Traspasa(pg, d.base, d, o);
        segundos = t.nsecsElapsed() / 1e9;
        if (!r.ok) state.SkipWithError(qPrintable(r.mensaje));
    }
    // Closed before the drop, which PostgreSQL refuses while another session uses the database.
    // Only the way back drops it.
    pg.close();
    if (!haciaPg) sqlDeleteDatabase(servidor, d.base);
    cuenta(state, e, segundos);
}
BENCHMARK(BM_Traspaso)->Arg(0)->Arg(1)->ArgName("a_sqlite")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria();
    // Has to be set before QApplication is constructed, which is when Qt chooses its platform
    // plugin. A value given by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", dirBases().path().toUtf8());
    // Message boxes get their default answer, so an unattended run does not stop to wait for a
    // person.
    kv::setMsgBoxAnswerer([](const QString&, int flags, const QString&) { return kv::defaultAnswer(flags); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    kv::setCompanyConnection(nullptr);
    return 0;
}
