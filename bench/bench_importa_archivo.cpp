// A punch-file import of the generator's month (KV_BENCH_CHECADAS records, 100,000) through the
// text import, beside the raw limit measured in the same run: per punch, read a day row, write
// it back and insert an audit row through the sqlite3 C API with bound statements, the whole
// file in one transaction, WAL journal. Each repetition runs both on fresh files; medians and
// their ratio are reported. KV_BENCH_REPETICIONES changes the count (3). With KRONVALE_TEST_PG
// the import also runs on PostgreSQL (a schema of its own per repetition).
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
#include <cstdio>
#include <sqlite3.h>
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

// The raw limit: n punches, one transaction, prepared statements bound per punch.
double crudo(long n, int rep)
{
    const int kEmp = 2000;
    kvbench::CrudoSqlite db(tempDir().filePath(QStringLiteral("crudo%1.db").arg(rep)).toUtf8(), kEmp);
    if (!db.ok()) return 0;
    QElapsedTimer t;
    t.start();
    db.exec("BEGIN");
    for (long p = 0; p < n; ++p) db.coloca(int(p % kEmp) + 1, int((p / kEmp) % 31) + 1, int((p * 37) % 1440), p);
    db.exec("COMMIT");
    return n / (t.nsecsElapsed() / 1e9);
}

// The file: the generator's month, one record a line, cut at n records.
long escribeArchivo(const QString& archivo, const QStringList& buffers, long n)
{
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return 0;
    QTextStream out(&f);
    long escritos = 0;
    for (const QString& b : buffers)
        for (qsizetype pos = 0; pos + 23 <= b.size() && escritos < n; pos += 23, ++escritos) out << b.mid(pos, 23) << '\n';
    return escritos;
}

// Punches per second of the text import on a fresh company, or 0; *lectura gets the share of
// the time spent reading and staging the file (before the first punch is placed).
double importa(int provider, int rep, const QString& archivo, long n, const kvbench::Empresa& emp, double* lectura)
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
        Globales::LogBox log;
        HE_ImportaChecadas imp(&log);
        QElapsedTimer t;
        t.start();
        long llamadas = 0;
        qint64 etapa = 0;
        // The reading asks every 500 lines, the placement at every punch.
        imp.alAvanzar = [&] {
            if (++llamadas == n / 500 + 1) etapa = t.nsecsElapsed();
            return true;
        };
        const auto r = imp.importaTexto(archivo, false, QDate(), false, false);
        const qint64 total = t.nsecsElapsed();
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
    const QString archivo = tempDir().filePath(QStringLiteral("checadas.txt"));
    const long n = escribeArchivo(archivo, kvbench::checadas(emp), pedidas);
    const bool pg = !qEnvironmentVariableIsEmpty("KRONVALE_TEST_PG");
    std::vector<double> base, sqlite, postgres, lecturaSqlite, lecturaPg;
    double lectura = 0;
    for (int i = 0; i < reps; ++i) {
        base.push_back(crudo(n, i));
        sqlite.push_back(importa(nProviderSqlite, i, archivo, n, emp, &lectura));
        lecturaSqlite.push_back(lectura);
        if (pg) {
            postgres.push_back(importa(nProviderPostgres, i, archivo, n, emp, &lectura));
            lecturaPg.push_back(lectura);
        }
    }
    std::printf("%ld punches, %d employees, median of %d runs\n", n, emp.empleados, reps);
    std::printf("raw SQLite, one transaction for the file  %9.0f punches/s\n", mediana(base));
    std::printf("text import, SQLite                       %9.0f punches/s  %.2f of raw, %.0f%% reading and staging\n",
                mediana(sqlite), mediana(base) > 0 ? mediana(sqlite) / mediana(base) : 0.0, 100 * mediana(lecturaSqlite));
    if (pg)
        std::printf("text import, PostgreSQL                   %9.0f punches/s  %.2f of raw SQLite, %.0f%% reading and staging\n",
                    mediana(postgres), mediana(base) > 0 ? mediana(postgres) / mediana(base) : 0.0, 100 * mediana(lecturaPg));
    return 0;
}
