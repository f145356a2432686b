// Several workstations placing punches into one company at once: 1, 2 and 4 processes, each with
// its own connection, stage and place their share of the generator's month of punches (the
// employees are dealt out among them, as each workstation collects its own clocks). Reported as
// punches per second of the whole company, from the moment all start until the last one ends,
// on SQLite and, when KRONVALE_TEST_PG is set, PostgreSQL. KV_BENCH_EMPLEADOS changes the
// company size (200).
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/Schema.h"
#include "core/ZonaHoraria.h"
#include "core/tConfigEmpresa.h"
#include "engine/SchemaEngine.h"
#include "engine/SchemaShifts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// Runs the same executable in two roles. The parent creates a company, starts copies of itself
// with KV_EST_ variables in their environment, and main sends those copies to estacionHija. Files
// in the temporary directory act as signals: each child creates its ".lista" file when ready and
// waits for its start file, which the parent creates once the children are prepared. Each child
// prints the number of punches it placed, and the parent adds these up and divides by the time
// until the last one ends.
QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

int empleados() { return kvbench::empleadosDeBench(200); }

// destino is a file path on SQLite and a schema name on PostgreSQL, where the server comes from
// KRONVALE_TEST_PG. The parent must have created the schema beforehand.
bool abre(nConnection& c, int provider, const QString& destino)
{
    if (provider == nProviderSqlite) return c.openSqlite(destino);
    return c.openPostgres(qEnvironmentVariable("KRONVALE_TEST_PG")) && c.execute(QStringLiteral("SET search_path TO ") + destino) >= 0;
}

// The records of the buffers whose employee falls to this station.
QStringList reparto(const QStringList& buffers, int estacion, int estaciones)
{
    QStringList out;
    for (const QString& b : buffers) {
        QString mio;
        // Records are 23 characters long with no separator, and an incomplete one at the end is
        // left out.
        for (int pos = 0; pos + 23 <= b.size(); pos += 23) {
            const QString r = b.mid(pos, 23);
            // The first 8 characters are the employee number, and its remainder picks the station:
            // employee 7 among 4 stations goes to station 3. All punches of one employee thus stay
            // with one station, and each record belongs to exactly one.
            if (r.left(8).toLong() % estaciones == estacion) mio += r;
        }
        // Appended even when empty, so the result has as many buffers as the input, in the same
        // order.
        out << mio;
    }
    return out;
}

// A station: waits for the start file, places its share, prints how many.
int estacionHija()
{
    // The whole job comes through environment variables, since the process is started without
    // arguments. Failing to open the database ends it with code 2 and nothing printed.
    const int provider = qEnvironmentVariableIntValue("KV_EST_PROVEEDOR");
    nConnection c;
    if (!abre(c, provider, qEnvironmentVariable("KV_EST_DESTINO"))) return 2;
    kv::setCompanyConnection(&c);
    kv::setMsgBoxAnswerer([](const QString&, int flags, const QString&) { return kv::defaultAnswer(flags); });
    ConfigEmpresa().Leer(true);
    kvbench::Empresa emp;
    // Each child generates the full month again and keeps its share, so parent and children must
    // agree on the company size. They do because the parent's environment is passed on.
    emp.empleados = empleados();
    const QStringList mias = reparto(kvbench::checadas(emp), qEnvironmentVariableIntValue("KV_EST_NUMERO"),
                                     qEnvironmentVariableIntValue("KV_EST_TOTAL"));
    const QString salida = qEnvironmentVariable("KV_EST_SALIDA");
    // Created after connecting and preparing the share, so none of that setup falls inside the
    // measured time.
    QFile(salida + QStringLiteral(".lista")).open(QIODevice::WriteOnly);
    while (!QFile::exists(salida)) QThread::usleep(500);
    const long n = kvbench::colocaChecadas(mias);
    // The parent converts the complete standard output to one number, so anything else printed
    // there by the child would make the conversion yield 0.
    std::printf("%ld\n", n);
    kv::setCompanyConnection(nullptr);
    return 0;
}

void estaciones(benchmark::State& state, int provider)
{
    const int total = int(state.range(0));
    static int corrida = 0; // each repetition writes a company of its own
    ++corrida;
    nConnection c;
    QString destino;
    if (provider == nProviderSqlite) {
        destino = tempDir().filePath(QStringLiteral("estaciones%1_%2.db").arg(total).arg(corrida));
        if (!c.openSqlite(destino)) return state.SkipWithError("SQLite not available");
    } else {
        if (qEnvironmentVariableIsEmpty("KRONVALE_TEST_PG")) return state.SkipWithError("KRONVALE_TEST_PG not set");
        // Process id, station count and run number together keep each company in a schema of its
        // own.
        destino = QStringLiteral("kvbench_est_%1_%2_%3").arg(QCoreApplication::applicationPid()).arg(total).arg(corrida);
        if (!c.openPostgres(qEnvironmentVariable("KRONVALE_TEST_PG")) || c.execute(QStringLiteral("CREATE SCHEMA ") + destino) < 0
            || c.execute(QStringLiteral("SET search_path TO ") + destino) < 0)
            return state.SkipWithError("PostgreSQL not available");
    }
    // The tables are registered before createAll, and the company connection is set before the
    // catalogues are written, since escribeCatalogos is given no connection. The children find a
    // finished company and create no tables.
    auto& cat = kv::schema::catalogue();
    kv::schema::registerCore(cat);
    kv::schema::registerShifts(cat);
    kv::schema::registerEngine(cat);
    kv::setCompanyConnection(&c);
    kvbench::Empresa emp;
    emp.empleados = empleados();
    if (!cat.createAll(c) || !kvbench::escribeCatalogos(emp)) {
        kv::setCompanyConnection(nullptr);
        return state.SkipWithError("company not written");
    }
    // Reported beside the number placed, so punches lost or refused when stations compete show up
    // as a difference.
    const long esperadas = kvbench::cuentaChecadas(kvbench::checadas(emp));
    double porSegundo = 0;
    long colocadas = 0;
    for (auto _ : state) {
        const QString salida = tempDir().filePath(QStringLiteral("inicio-%1-%2").arg(provider).arg(total));
        std::vector<std::unique_ptr<QProcess>> hijos;
        for (int i = 0; i < total; ++i) {
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("KV_EST_PROVEEDOR"), QString::number(provider));
            env.insert(QStringLiteral("KV_EST_DESTINO"), destino);
            env.insert(QStringLiteral("KV_EST_NUMERO"), QString::number(i));
            env.insert(QStringLiteral("KV_EST_TOTAL"), QString::number(total));
            // Every child gets a start file of its own, the common name followed by its number,
            // from which it also derives the name of its ".lista" file.
            env.insert(QStringLiteral("KV_EST_SALIDA"), salida + QString::number(i));
            p->setProcessEnvironment(env);
            p->start(QCoreApplication::applicationFilePath(), {});
            hijos.push_back(std::move(p));
        }
        // Everyone connected and ready: then all start at once.
        for (int i = 0; i < total; ++i)
            while (!QFile::exists(salida + QString::number(i) + QStringLiteral(".lista"))
                   && hijos[size_t(i)]->state() != QProcess::NotRunning)
                QThread::msleep(5);
        QElapsedTimer t;
        t.start();
        // The empty files are the start signal. The timer is already running, so the children's
        // polling delay of about half a millisecond is included.
        for (int i = 0; i < total; ++i) QFile(salida + QString::number(i)).open(QIODevice::WriteOnly);
        colocadas = 0;
        for (auto& p : hijos) {
            // Waits without a time limit. Waiting in order does not distort the total: if the
            // first child takes 3 s and the second 2 s, the loop still ends after 3 s.
            p->waitForFinished(-1);
            // A child that printed nothing counts as 0, which leaves the sum below the expected
            // figure.
            colocadas += QString::fromLatin1(p->readAllStandardOutput()).trimmed().toLong();
        }
        porSegundo = colocadas / (t.nsecsElapsed() / 1e9);
    }
    state.counters["estaciones"] = total;
    state.counters["checadas"] = double(colocadas);
    state.counters["esperadas"] = double(esperadas);
    state.counters["checadas_por_s"] = porSegundo;
    // The pointer is cleared while c still exists. The schema is dropped after the children have
    // ended; the SQLite files go with the temporary directory.
    kv::setCompanyConnection(nullptr);
    if (provider == nProviderPostgres) c.execute(QStringLiteral("DROP SCHEMA ") + destino + QStringLiteral(" CASCADE"));
}

void BM_Estaciones_SQLite(benchmark::State& state) { estaciones(state, nProviderSqlite); }
BENCHMARK(BM_Estaciones_SQLite)->Arg(1)->Arg(2)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_Estaciones_PostgreSQL(benchmark::State& state) { estaciones(state, nProviderPostgres); }
BENCHMARK(BM_Estaciones_PostgreSQL)->Arg(1)->Arg(2)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria(); // as the program does
    QCoreApplication app(argc, argv);
    // Set before children are started, so they inherit the parent's home directory and do not make
    // one of their own.
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", tempDir().path().toUtf8());
    // A non-empty KV_EST_DESTINO marks a child. The test comes before the benchmark library
    // starts, so a child does not run the benchmarks and launch further processes.
    if (!qEnvironmentVariableIsEmpty("KV_EST_DESTINO")) return estacionHija();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
