// The payroll export file of 10,000 employees with their catalogues (positions, cost centres,
// concepts, additional data, vacation balances) imported into an empty company, then again into
// the filled one (every row compared, none changed). Timed on SQLite and, when KRONVALE_TEST_PG
// is set, PostgreSQL. KV_BENCH_EMPLEADOS changes the number of employees (10000). The target on
// SQLite is under 5 s per import.
#include "attendance/RegistroAttendance.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Gzip.h"
#include "core/MsgBox.h"
#include "core/Registro.h"
#include "core/RegistroCore.h"
#include "core/ZonaHoraria.h"
#include "engine/RegistroEngine.h"
#include "payroll/RegistroPayroll.h"
#include "payroll/sync/ImportaArchivo.h"
#include "personnel/RegistroPersonnel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The static is built on the first call and lives until the process exits, when QTemporaryDir
// deletes the folder with the databases and the export file in it.
QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

// An unset, non-numeric, zero or negative variable gives 10000, because
// qEnvironmentVariableIntValue returns 0 when it can't read a number.
int empleados()
{
    const int n = qEnvironmentVariableIntValue("KV_BENCH_EMPLEADOS");
    return n > 0 ? n : 10000;
}

// Builds the export text line by line, compresses it and writes it once. The static path makes
// later calls return the same file, so both engines import identical data.
QString archivoNomina()
{
    static QString ruta;
    if (!ruta.isEmpty()) return ruta;
    QStringList l{QStringLiteral("Paylorn")};
    // A section header carries its row count right after the bracket, so the number here must
    // match the loop that follows.
    l << QStringLiteral("[CATALOGO PUESTOS]100");
    for (int i = 1; i <= 100; ++i) l << QStringLiteral("%1|PUESTO %1").arg(i);
    l << QStringLiteral("[CATALOGO CENTROS DE COSTOS]50");
    // The code is padded to two digits but the name is not: i = 7 gives 07|c1|c2|c3|1|0|CENTRO
    // 7|0|1.
    for (int i = 1; i <= 50; ++i) l << QStringLiteral("%1|c1|c2|c3|1|0|CENTRO %2|0|1").arg(i, 2, 10, QLatin1Char('0')).arg(i);
    l << QStringLiteral("[CATALOGO CONCEPTOS]300");
    for (int i = 1; i <= 300; ++i) {
        // Every field starts as "0", and only positions that need another value are overwritten.
        // The list size fixes the number of columns in the row.
        QStringList f(30, QStringLiteral("0"));
        f[0] = QString::number(i);
        f[19] = QStringLiteral("CONCEPTO %1").arg(i);
        l << f.join(QLatin1Char('|'));
    }
    const int n = empleados();
    l << QStringLiteral("[CATALOGO EMPLEADOS]%1").arg(n);
    for (int i = 1; i <= n; ++i) {
        QStringList f(41, QStringLiteral("0"));
        f[0] = QString::number(i);
        f[1] = QStringLiteral("EMPLEADO NUMERO %1").arg(i);
        // Cycles through 1 to 50: employee 49 gets 50 and employee 50 gets 1.
        f[2] = QString::number(1 + i % 50);
        f[3] = QStringLiteral("1");
        f[4] = QStringLiteral("OPERADOR");
        // The LL suffix keeps the sum in 64 bits, as the value doesn't fit in 32. Employee 7 gets
        // 10000000007, so each number is distinct.
        f[5] = QStringLiteral("%1").arg(10000000000LL + i);
        f[7] = QStringLiteral("1");
        f[8] = QStringLiteral("RFC%1").arg(i);
        for (int d : {9, 13, 21, 22, 28, 29}) f[d] = QStringLiteral("01/02/2019");
        f[14] = QStringLiteral("350.25");
        f[15] = QStringLiteral("A010219");
        f[18] = QStringLiteral("CURP%1").arg(i);
        // These fields are padded with spaces to 30 characters, so the importer also gets values
        // with trailing blanks.
        for (int d = 23; d <= 27; ++d) f[d] = QStringLiteral("LIBRE").leftJustified(30);
        for (int d = 36; d <= 40; ++d) f[d] = QStringLiteral("LIBRE").leftJustified(30);
        f[32] = QStringLiteral("M");
        f[33] = QStringLiteral("14");
        f[34] = QStringLiteral("A010219");
        f[35] = QStringLiteral("X");
        l << f.join(QLatin1Char('|'));
    }
    l << QStringLiteral("[CATALOGO EMPLEADOS DATOS ADICIONALES]%1").arg(n);
    for (int i = 1; i <= n; ++i) {
        // Here the filler is "1", and position 19 is the one date in the row.
        QStringList f(36, QStringLiteral("1"));
        f[0] = QString::number(i);
        f[19] = QStringLiteral("03/04/1980");
        l << f.join(QLatin1Char('|'));
    }
    l << QStringLiteral("[VACACIONES SALDOS]%1").arg(n);
    for (int i = 1; i <= n; ++i) l << QStringLiteral("%1|6|1200.50").arg(i);
    ruta = tempDir().filePath(QStringLiteral("nomina.ASA"));
    QFile f(ruta);
    // Lines are joined with CRLF, encoded as UTF-8 and gzipped as one block. The QFile destructor
    // closes the file on return, before an import opens it.
    if (f.open(QIODevice::WriteOnly)) f.write(kv::gzip::compress(l.join(QStringLiteral("\r\n")).toUtf8()));
    return ruta;
}

// Creates the tables in an empty database, then imports the same file twice within one benchmark
// iteration and reports the two times as separate counters.
void importa(benchmark::State& state, int provider)
{
    nConnection cnn;
    QString schema;
    const QString nombre = QStringLiteral("sync_archivo");
    // The process id in the schema name keeps simultaneous runs on one server apart.
    bool ok = kvbench::abreBase(cnn, provider, tempDir().filePath(nombre + QStringLiteral(".db")),
                                QStringLiteral("kvbench_%1_%2").arg(nombre).arg(QCoreApplication::applicationPid()), &schema);
    if (ok) {
        // Each module must register its tables before createAll, which works from this registry.
        kv::Registro r;
        kv::core::registrar(r);
        kv::engine::registrar(r);
        kv::personnel::registrar(r);
        kv::attendance::registrar(r);
        kv::payroll::registrar(r);
        ok = r.tablas().createAll(cnn);
    }
    // Leaves before the company connection and the message box answerer are set, so there is
    // nothing to undo here.
    if (!ok) {
        state.SkipWithError("engine not available");
        return;
    }
    // This global pointer refers to a local object and has to be cleared before the function
    // returns.
    kv::setCompanyConnection(&cnn);
    // Message boxes get their default answer, as nobody is there to press a button during the run.
    kv::setMsgBoxAnswerer([](const QString&, int flags, const QString&) { return kv::defaultAnswer(flags); });
    // The file is generated before the loop, so building and compressing it is not timed.
    const QString ruta = archivoNomina();
    double primera = 0, segunda = 0;
    long insertados = 0;
    for (auto _ : state) {
        for (int vuelta = 0; vuelta < 2; ++vuelta) {
            // Each pass has its own writer and importer, built before the timer starts, so no
            // importer state carries over from the first pass to the second.
            kv::payroll::EscritorTablas e;
            kv::payroll::ImportaArchivo imp(e);
            QElapsedTimer t;
            t.start();
            imp.IMPORTAR(ruta);
            (vuelta == 0 ? primera : segunda) = t.nsecsElapsed() / 1e9;
            // Only the first pass is counted, after its time has been taken, so the sum is the
            // rows inserted into the empty company.
            if (vuelta == 0)
                for (const auto& s : imp.secciones()) insertados += s.insertados;
        }
    }
    state.counters["empleados"] = empleados();
    state.counters["insertados"] = double(insertados);
    state.counters["seg_vacia"] = primera;
    state.counters["seg_llena"] = segunda;
    kv::setMsgBoxAnswerer({});
    kv::setCompanyConnection(nullptr);
    // PostgreSQL keeps the schema after the connection closes, so it is dropped here; the SQLite
    // file goes with the temporary folder.
    if (provider == nProviderPostgres) cnn.execute(QStringLiteral("DROP SCHEMA ") + schema + QStringLiteral(" CASCADE"));
}

void BM_ArchivoNomina_SQLite(benchmark::State& s) { importa(s, nProviderSqlite); }
// One iteration only: a second would start with a filled database, and seg_vacia would no longer
// measure an empty one. Real time is used because CPU time of this process would miss the work
// done in the PostgreSQL server.
BENCHMARK(BM_ArchivoNomina_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_ArchivoNomina_PostgreSQL(benchmark::State& s) { importa(s, nProviderPostgres); }
BENCHMARK(BM_ArchivoNomina_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

// The platform variable must be set before QApplication is constructed, since Qt reads it there.
// Values already in the environment are kept.
int main(int argc, char** argv)
{
    kv::fijaZonaHoraria();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", tempDir().path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
