// Placement one transaction per punch (as clock collection places), beside raw C programs with
// the same table shapes and statements as the other baselines here (per punch: BEGIN, read a day
// row, write it back, insert an audit row, COMMIT; statements prepared once, values bound):
// SQLite through the sqlite3 API, PostgreSQL through libpq. PostgreSQL runs on the server of
// KRONVALE_TEST_PG (test settings) and, when KV_BENCH_PG_DURABLE names one, on a durable server
// (fsync and synchronous_commit on). Each repetition measures raw and program back to back;
// medians and their ratio are printed. KV_BENCH_EMPLEADOS (60) sizes the company's month,
// KV_BENCH_REPETICIONES (3) the repetitions. bench/colocacion.sh runs it with the bulk import
// and the several-workstation figures, both servers started privately.
#include "bench/generator/CrudoPostgres.h"
#include "bench/generator/CrudoSqlite.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Schema.h"
#include "core/ZonaHoraria.h"
#include "core/tConfigEmpresa.h"
#include "engine/SchemaEngine.h"
#include "engine/SchemaShifts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

constexpr int kRawEmp = 1000;

// The punch p of the raw programs: employee, day and minute.
struct PunchRaw {
    int emp, day, minute;
    explicit PunchRaw(long p) : emp(int(p % kRawEmp) + 1), day(int((p / kRawEmp) % 31) + 1), minute(int((p * 37) % 1440)) {}
};

// A raw program: n punches, one transaction each, begun by `begin`; punches per second, or 0.
template <class Crudo>
double unaPorChecada(Crudo& db, long n, const char* begin)
{
    if (!db.ok()) return 0;
    QElapsedTimer t;
    t.start();
    for (long p = 0; p < n; ++p) {
        const PunchRaw k(p);
        db.exec(begin);
        db.coloca(k.emp, k.day, k.minute, p);
        db.exec("COMMIT");
    }
    return n / (t.nsecsElapsed() / 1e9);
}

// Raw SQLite, a file of its own.
double crudoSqlite(long n, int rep)
{
    kvbench::CrudoSqlite db(tempDir().filePath(QStringLiteral("crudo%1.db").arg(rep)).toUtf8(), kRawEmp);
    return unaPorChecada(db, n, "BEGIN IMMEDIATE");
}

// Raw libpq: the same statements as raw SQLite, in a schema of its own.
double crudoPostgres(const QByteArray& conn, long n, int rep)
{
    kvbench::CrudoPostgres db(conn, "kvbench_crudo_" + std::to_string(QCoreApplication::applicationPid()) + "_" + std::to_string(rep), kRawEmp);
    return unaPorChecada(db, n, "BEGIN");
}

// The program: the generator's month placed as clock collection places it, on a fresh company.
double programa(int provider, int rep, const kvbench::Empresa& emp, long* colocadas)
{
    nConnection c;
    QString schema;
    if (!kvbench::abreBase(c, provider, tempDir().filePath(QStringLiteral("programa%1.db").arg(rep)),
                           QStringLiteral("kvbench_coloca_%1_%2").arg(QCoreApplication::applicationPid()).arg(rep), &schema))
        return 0;
    auto& cat = kv::schema::catalogue();
    kv::schema::registerCore(cat);
    kv::schema::registerShifts(cat);
    kv::schema::registerEngine(cat);
    double rate = 0;
    kv::setCompanyConnection(&c);
    if (cat.createAll(c) && kvbench::escribeCatalogos(emp)) {
        ConfigEmpresa().Leer(true);
        const QStringList buffers = kvbench::checadas(emp);
        QElapsedTimer t;
        t.start();
        *colocadas = kvbench::colocaChecadas(buffers);
        rate = *colocadas / (t.nsecsElapsed() / 1e9);
    }
    kv::setCompanyConnection(nullptr);
    if (provider == nProviderPostgres && !schema.isEmpty()) c.execute(QStringLiteral("DROP SCHEMA ") + schema + QStringLiteral(" CASCADE"));
    return rate;
}

struct Fila {
    const char* nombre;
    std::vector<double> crudo, programa;
};

void imprime(const Fila& f)
{
    const double c = mediana(f.crudo), p = mediana(f.programa);
    std::printf("%-46s raw %8.0f/s  program %8.0f/s  ratio %.2f\n", f.nombre, c, p, c > 0 ? p / c : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria(); // as the program does
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", tempDir().path().toUtf8());
    const int reps = qEnvironmentVariableIntValue("KV_BENCH_REPETICIONES") > 0 ? qEnvironmentVariableIntValue("KV_BENCH_REPETICIONES") : 3;
    kvbench::Empresa emp;
    emp.empleados = kvbench::empleadosDeBench(60);
    const QByteArray prueba = qgetenv("KRONVALE_TEST_PG"), durable = qgetenv("KV_BENCH_PG_DURABLE");
    Fila sqlite{"SQLite, one transaction per punch", {}, {}};
    Fila pgPrueba{"PostgreSQL, one transaction per punch, test", {}, {}};
    Fila pgDurable{"PostgreSQL, one transaction per punch, durable", {}, {}};
    long n = 0;
    for (int i = 0; i < reps; ++i) {
        sqlite.programa.push_back(programa(nProviderSqlite, i, emp, &n));
        sqlite.crudo.push_back(crudoSqlite(n, i));
        for (auto [conn, fila] : {std::pair{prueba, &pgPrueba}, std::pair{durable, &pgDurable}}) {
            if (conn.isEmpty()) continue;
            qputenv("KRONVALE_TEST_PG", conn);
            fila->programa.push_back(programa(nProviderPostgres, i, emp, &n));
            fila->crudo.push_back(crudoPostgres(conn, n, i));
        }
        qputenv("KRONVALE_TEST_PG", prueba);
    }
    std::printf("%ld punches, %d employees, median of %d runs\n", n, emp.empleados, reps);
    imprime(sqlite);
    if (!prueba.isEmpty()) imprime(pgPrueba);
    if (!durable.isEmpty()) imprime(pgDurable);
    return 0;
}
