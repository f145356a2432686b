// Placement one transaction per punch (as clock collection places), beside raw C programs with
// the same table shapes and statements as the other baselines here (per punch: BEGIN, read a day
// row, write it back, insert an audit row, COMMIT; statements prepared once, values bound):
// SQLite through the sqlite3 API, PostgreSQL through libpq. PostgreSQL runs on the server of
// KRONVALE_TEST_PG (test settings) and, when KV_BENCH_PG_DURABLE names one, on a durable server
// (fsync and synchronous_commit on). Each repetition measures raw and program back to back;
// medians and their ratio are printed. KV_BENCH_EMPLEADOS (60) sizes the company's month,
// KV_BENCH_REPETICIONES (3) the repetitions. bench/colocacion.sh runs it with the bulk import
// and the several-workstation figures, both servers started privately.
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
#include <libpq-fe.h>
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

// Raw SQLite: n punches, one transaction each.
double crudoSqlite(long n, int rep)
{
    kvbench::CrudoSqlite db(tempDir().filePath(QStringLiteral("crudo%1.db").arg(rep)).toUtf8(), kRawEmp);
    if (!db.ok()) return 0;
    QElapsedTimer t;
    t.start();
    for (long p = 0; p < n; ++p) {
        const PunchRaw k(p);
        db.exec("BEGIN IMMEDIATE");
        db.coloca(k.emp, k.day, k.minute, p);
        db.exec("COMMIT");
    }
    return n / (t.nsecsElapsed() / 1e9);
}

bool pgOk(PGresult* r)
{
    const ExecStatusType s = PQresultStatus(r);
    PQclear(r);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

// Raw libpq: the same statements as raw SQLite, in a schema of its own, one transaction a punch.
double crudoPostgres(const QByteArray& conn, long n, int rep)
{
    PGconn* pg = PQconnectdb(conn.constData());
    if (PQstatus(pg) != CONNECTION_OK) {
        PQfinish(pg);
        return 0;
    }
    const std::string schema = "kvbench_crudo_" + std::to_string(QCoreApplication::applicationPid()) + "_" + std::to_string(rep);
    bool ok = pgOk(PQexec(pg, ("SET client_min_messages TO warning; CREATE SCHEMA " + schema + "; SET search_path TO " + schema).c_str()))
              && pgOk(PQexec(pg, "CREATE TABLE dia (emp integer, fecha timestamp, checadas integer, minutos integer, entrada timestamp, "
                                 "salida timestamp, PRIMARY KEY (emp, fecha))"))
              && pgOk(PQexec(pg, "CREATE TABLE auditoria (emp integer, fecha timestamp, tipo smallint, hora integer, valor varchar(20), "
                                 "PRIMARY KEY (emp, fecha, tipo, hora))"))
              && pgOk(PQexec(pg, "INSERT INTO dia SELECT e, DATE '2024-01-01' + d, 0, 0, NULL, NULL FROM generate_series(1, 1000) e, "
                                 "generate_series(0, 30) d"))
              && pgOk(PQprepare(pg, "sel", "SELECT checadas, minutos FROM dia WHERE emp = $1 AND fecha = $2", 0, nullptr))
              && pgOk(PQprepare(pg, "upd", "UPDATE dia SET checadas = $1, minutos = $2, salida = $3 WHERE emp = $4 AND fecha = $5", 0,
                                nullptr))
              && pgOk(PQprepare(pg, "aud", "INSERT INTO auditoria VALUES ($1, $2, 61, $3, 'checada')", 0, nullptr));
    double rate = 0;
    if (ok) {
        char emp[16], fecha[32], salida[32], ch[16], mi[16], hora[24];
        QElapsedTimer t;
        t.start();
        for (long p = 0; p < n; ++p) {
            const PunchRaw k(p);
            std::snprintf(emp, sizeof emp, "%d", k.emp);
            std::snprintf(fecha, sizeof fecha, "2024-01-%02d 00:00:00", k.day);
            pgOk(PQexec(pg, "BEGIN"));
            const char* selArgs[] = {emp, fecha};
            PGresult* r = PQexecPrepared(pg, "sel", 2, selArgs, nullptr, nullptr, 0);
            int c = 0, m = 0;
            if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0) {
                c = std::atoi(PQgetvalue(r, 0, 0));
                m = std::atoi(PQgetvalue(r, 0, 1));
            }
            PQclear(r);
            std::snprintf(ch, sizeof ch, "%d", c + 1);
            std::snprintf(mi, sizeof mi, "%d", m + k.minute % 60);
            std::snprintf(salida, sizeof salida, "2024-01-%02d %02d:%02d:00", k.day, k.minute / 60, k.minute % 60);
            const char* updArgs[] = {ch, mi, salida, emp, fecha};
            pgOk(PQexecPrepared(pg, "upd", 5, updArgs, nullptr, nullptr, 0));
            std::snprintf(hora, sizeof hora, "%ld", p);
            const char* audArgs[] = {emp, fecha, hora};
            pgOk(PQexecPrepared(pg, "aud", 3, audArgs, nullptr, nullptr, 0));
            pgOk(PQexec(pg, "COMMIT"));
        }
        rate = n / (t.nsecsElapsed() / 1e9);
    }
    pgOk(PQexec(pg, ("DROP SCHEMA " + schema + " CASCADE").c_str()));
    PQfinish(pg);
    return rate;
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
