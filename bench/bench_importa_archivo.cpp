// A punch-file import of the generator's month (KV_BENCH_CHECADAS records, 100,000) through the
// text import, beside the raw limit measured in the same run: per punch, read a day row, write
// it back and insert an audit row through the sqlite3 C API with bound statements, the whole
// file in one transaction, WAL journal. Each repetition runs both on fresh files; medians and
// their ratio are reported. KV_BENCH_REPETICIONES changes the count (3). With KRONVALE_TEST_PG
// the import also runs on PostgreSQL, beside the same raw program through libpq (schemas of
// their own per repetition). KV_BENCH_FORMATO=csv writes the same punches as comma-separated lines.
#include "bench/generator/CrudoPostgres.h"
#include "bench/generator/CrudoSqlite.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Schema.h"
#include "core/ZonaHoraria.h"
#include "core/tConfigEmpresa.h"
#include "devices/HE_ImportaChecadas.h"
#include "engine/SchemaEngine.h"
#include "engine/SchemaShifts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <map>
#include <string>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

// Statements SQLite ran during the placement (after the file was read and staged), by text;
// counted through sqlite3's own trace, so nothing of the program is in between.
struct ImportaCuenta {
    bool activa = false;
    long total = 0;
    std::map<std::string, long> porTexto;
};

int importaTraza(unsigned, void* ctx, void* p, void*)
{
    auto* c = static_cast<ImportaCuenta*>(ctx);
    if (!c->activa) return 0;
    ++c->total;
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(p));
    if (sql) ++c->porTexto[std::string(sql).substr(0, 90)];
    return 0;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

constexpr int kCrudoEmp = 2000;

// The raw limit: n punches of kCrudoEmp employees in one transaction, prepared statements bound
// per punch; punches per second, or 0.
template <class Crudo>
double unaTransaccion(Crudo& db, long n)
{
    if (!db.ok()) return 0;
    QElapsedTimer t;
    t.start();
    db.exec("BEGIN");
    for (long p = 0; p < n; ++p) db.coloca(int(p % kCrudoEmp) + 1, int((p / kCrudoEmp) % 31) + 1, int((p * 37) % 1440), p);
    db.exec("COMMIT");
    return n / (t.nsecsElapsed() / 1e9);
}

// On SQLite, a file of its own.
double crudo(long n, int rep)
{
    kvbench::CrudoSqlite db(tempDir().filePath(QStringLiteral("crudo%1.db").arg(rep)).toUtf8(), kCrudoEmp);
    return unaTransaccion(db, n);
}

// On PostgreSQL through libpq, in a schema of its own.
double crudoPg(const QByteArray& conn, long n, int rep)
{
    kvbench::CrudoPostgres db(conn, "kvbench_crudoimp_" + std::to_string(QCoreApplication::applicationPid()) + "_" + std::to_string(rep),
                              kCrudoEmp);
    return unaTransaccion(db, n);
}

// The file: the generator's month, one record a line, cut at n records. As comma-separated
// lines (csv), a header and then one punch a line: employee,,,dd/MM/yyyy,,HH:mm:ss.
long escribeArchivo(const QString& archivo, const QStringList& buffers, long n, bool csv)
{
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return 0;
    QTextStream out(&f);
    if (csv) out << "empleado,evento,terminal,fecha,x,hora1,hora2,hora3,hora4\n";
    long escritos = 0;
    for (const QString& b : buffers)
        for (qsizetype pos = 0; pos + 23 <= b.size() && escritos < n; pos += 23, ++escritos) {
            const QString r = b.mid(pos, 23);
            if (!csv) {
                out << r << '\n';
                continue;
            }
            out << r.left(8).toLong() << ",,," << r.mid(8, 2) << '/' << r.mid(10, 2) << "/20" << r.mid(12, 2) << ",," << r.mid(14, 2)
                << ':' << r.mid(16, 2) << ':' << r.mid(18, 2) << '\n';
        }
    return escritos;
}

// Punches per second of the text import on a fresh company, or 0; *lectura gets the share of
// the time spent reading and staging the file (before the first punch is placed).
double importa(int provider, int rep, const QString& archivo, long n, const kvbench::Empresa& emp, double* lectura,
               ImportaCuenta* cuenta)
{
    nConnection c;
    QString schema;
    if (!kvbench::abreBase(c, provider, tempDir().filePath(QStringLiteral("importa%1.db").arg(rep)),
                           QStringLiteral("kvbench_importa_%1_%2").arg(QCoreApplication::applicationPid()).arg(rep), &schema))
        return 0;
    auto& cat = kv::schema::catalogue();
    kv::schema::registerCore(cat);
    kv::schema::registerShifts(cat);
    kv::schema::registerEngine(cat);
    double rate = 0;
    kv::setCompanyConnection(&c);
    if (cat.createAll(c) && kvbench::escribeCatalogos(emp)) {
        ConfigEmpresa().Leer(true);
        if (provider == nProviderSqlite) {
            const QVariant h = c.nativeHandle();
            if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
                sqlite3_trace_v2(*static_cast<sqlite3* const*>(h.constData()), SQLITE_TRACE_STMT, importaTraza, cuenta);
        }
        Globales::LogBox log;
        HE_ImportaChecadas imp(&log);
        QElapsedTimer t;
        t.start();
        long llamadas = 0;
        qint64 etapa = 0;
        // The reading asks every 500 lines (comma-separated lines never), the placement at every
        // punch.
        const long primera = archivo.endsWith(QLatin1String(".csv")) ? 1 : n / 500 + 1;
        imp.alAvanzar = [&] {
            if (++llamadas == primera) {
                etapa = t.nsecsElapsed();
                cuenta->activa = true;
            }
            return true;
        };
        const auto r = imp.importaTexto(archivo, false, QDate(), false, false);
        const qint64 total = t.nsecsElapsed();
        cuenta->activa = false;
        if (r.ok) rate = n / (total / 1e9);
        *lectura = double(etapa) / double(total);
    }
    kv::setCompanyConnection(nullptr);
    if (provider == nProviderPostgres && !schema.isEmpty()) c.execute(QStringLiteral("DROP SCHEMA ") + schema + QStringLiteral(" CASCADE"));
    return rate;
}

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria(); // as the program does
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", tempDir().path().toUtf8());
    const long pedidas = qEnvironmentVariableIntValue("KV_BENCH_CHECADAS") > 0 ? qEnvironmentVariableIntValue("KV_BENCH_CHECADAS") : 100000;
    const int reps = qEnvironmentVariableIntValue("KV_BENCH_REPETICIONES") > 0 ? qEnvironmentVariableIntValue("KV_BENCH_REPETICIONES") : 3;
    kvbench::Empresa emp;
    emp.empleados = kvbench::empleadosDeBench(2000);
    // KV_BENCH_FORMATO=csv: the same punches as comma-separated lines.
    const bool csv = qgetenv("KV_BENCH_FORMATO") == "csv";
    const QString archivo = tempDir().filePath(csv ? QStringLiteral("checadas.csv") : QStringLiteral("checadas.txt"));
    const long n = escribeArchivo(archivo, kvbench::checadas(emp), pedidas, csv);
    const bool pg = !qEnvironmentVariableIsEmpty("KRONVALE_TEST_PG");
    std::vector<double> base, basePg, sqlite, postgres, lecturaSqlite, lecturaPg, segLectura, segLecturaPg;
    double lectura = 0;
    ImportaCuenta cuenta, cuentaPg;
    for (int i = 0; i < reps; ++i) {
        base.push_back(crudo(n, i));
        sqlite.push_back(importa(nProviderSqlite, i, archivo, n, emp, &lectura, i == 0 ? &cuenta : &cuentaPg));
        lecturaSqlite.push_back(lectura);
        if (sqlite.back() > 0) segLectura.push_back(lectura * n / sqlite.back());
        if (pg) {
            basePg.push_back(crudoPg(qgetenv("KRONVALE_TEST_PG"), n, i));
            postgres.push_back(importa(nProviderPostgres, i, archivo, n, emp, &lectura, &cuentaPg));
            lecturaPg.push_back(lectura);
            if (postgres.back() > 0) segLecturaPg.push_back(lectura * n / postgres.back());
        }
    }
    std::printf("%ld punches (%s), %d employees, median of %d runs\n", n, csv ? "csv lines" : "records", emp.empleados, reps);
    std::printf("raw SQLite, one transaction for the file  %9.0f punches/s\n", mediana(base));
    std::printf("text import, SQLite                       %9.0f punches/s  %.2f of raw, %.0f%% reading and staging\n",
                mediana(sqlite), mediana(base) > 0 ? mediana(sqlite) / mediana(base) : 0.0, 100 * mediana(lecturaSqlite));
    std::printf("reading and staging the file, SQLite     %9.3f s\n", mediana(segLectura));
    if (pg) {
        std::printf("reading and staging the file, PostgreSQL %9.3f s\n", mediana(segLecturaPg));
        std::printf("raw PostgreSQL, one transaction for the file %6.0f punches/s\n", mediana(basePg));
        std::printf("text import, PostgreSQL                   %9.0f punches/s  %.2f of raw, %.0f%% reading and staging\n",
                    mediana(postgres), mediana(basePg) > 0 ? mediana(postgres) / mediana(basePg) : 0.0, 100 * mediana(lecturaPg));
    }
    // Statements a punch of the first SQLite run, and (KV_BENCH_SENTENCIAS) the texts that ran most.
    std::printf("SQLite statements while placing          %9.2f a punch\n", n > 0 ? double(cuenta.total) / double(n) : 0.0);
    if (!qEnvironmentVariableIsEmpty("KV_BENCH_SENTENCIAS")) {
        std::vector<std::pair<long, std::string>> orden;
        for (const auto& [texto, veces] : cuenta.porTexto) orden.push_back({veces, texto});
        std::sort(orden.rbegin(), orden.rend());
        for (size_t i = 0; i < orden.size() && i < 20; ++i) std::printf("  %8.3f  %s\n", double(orden[i].first) / double(n), orden[i].second.c_str());
    }
    return 0;
}
