// The payroll database run: a payroll company database (an SQLite file) of 10,000 employees with
// their history, periods, positions, payroll types and concepts copied into an empty company
// database, on SQLite and, when KRONVALE_TEST_PG is set, PostgreSQL. KV_BENCH_EMPLEADOS changes
// the size. The target on SQLite is under 5 seconds.
#include "attendance/RegistroAttendance.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/Registro.h"
#include "core/RegistroCore.h"
#include "core/Schema.h"
#include "core/ZonaHoraria.h"
#include "core/tConfigEmpresa.h"
#include "engine/RegistroEngine.h"
#include "payroll/RegistroPayroll.h"
#include "payroll/sync/CorridaBase.h"
#include "personnel/RegistroPersonnel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// One directory for the whole process: it holds the payroll file, the SQLite company and, by
// default, KRONVALE_HOME. Being new for each process, it can't hand over a payroll file built with
// another KV_BENCH_EMPLEADOS.
QTemporaryDir& dirSinc()
{
    static QTemporaryDir d;
    return d;
}

int empleadosSinc() { return kvbench::empleadosDeBench(10000); }

// Must run before nominaSinc and createAll: tablaSinc fails for a table the catalogue doesn't
// have. The local Registro isn't needed once the modules have registered.
void registraSinc()
{
    kv::Registro r;
    kv::core::registrar(r);
    kv::engine::registrar(r);
    kv::personnel::registrar(r);
    kv::attendance::registrar(r);
    kv::payroll::registrar(r);
}

// Builds a payroll table from the definition the catalogue has under the same name, then adds the
// requested columns that definition lacks, as VARCHAR(100). An empty list means the catalogue's
// columns are enough. False means an unknown table or a failed statement.
bool tablaSinc(nConnection& c, const char* nombre, const QStringList& columnas)
{
    const kv::schema::Table* t = kv::schema::catalogue().find(QString::fromLatin1(nombre));
    if (!t) return false;
    for (const QString& s : kv::schema::catalogue().createStatements(*t, c.provider()))
        if (c.execute(s) < 0) return false;
    // Names are compared in upper case, so Adiciona7mo in a list matches ADICIONA7MO in the
    // catalogue and isn't added twice.
    QSet<QString> hay;
    for (const auto& col : t->columns) hay << col.name.toUpper();
    // hay isn't updated as columns are added, so a list must not repeat a name: the second ALTER
    // TABLE would fail on a column that already exists.
    for (const QString& col : columnas)
        if (!hay.contains(col.toUpper()) &&
            c.execute(QStringLiteral("ALTER TABLE [%1] ADD COLUMN %2 VARCHAR(100)").arg(QString::fromLatin1(nombre), col)) < 0)
            return false;
    return true;
}

// The payroll company's database, written once.
QString nominaSinc()
{
    const QString f = dirSinc().filePath(QStringLiteral("nomina.db"));
    // The SQLite and PostgreSQL benchmarks read the same file; the second one finds it here. This
    // relies on a failed build removing its file at the end, since existence is the only test.
    if (QFile::exists(f)) return f;
    nConnection c;
    if (!c.openSqlite(f)) return QString();
    // From here on ok carries the result: after the first failure the remaining steps are skipped
    // and control falls through to the cleanup.
    bool ok = tablaSinc(c, "CATALOGO EMPLEADOS", {"NTRAB", "NNOM", "NCCTO", "NTURNO", "NPUESTO_DESC", "NAFIL", "NDEP", "NVIGENTE", "NRFC",
                                                   "NFECA", "NCL", "NNOMI", "NPUESTO_NO", "NFNACIMIENTO", "NSDO", "NIMSS_MOVTOS", "NPROPS",
                                                   "NUMF", "NCURP", "NSM", "NPUESTO_E", "NEMPFECA", "NEMPFECB", "NDISP1", "NDISP2",
                                                   "NDISP3", "NDISP4", "NDISP5", "NFECANT", "NFECV", "NCONTRATISTA", "NAGRUPACION",
                                                   "NSEXO", "NENTNAC", "NDATOS_ADICIONALES", "NDISP6", "NDISP7", "NDISP8", "NDISP9",
                                                   "NDISP10", "NISPT"});
    for (const char* t : {"CATALOGO PERIODOS", "CATALOGO NOMINAS", "Configuracion de Empresa", "REGISTRO"}) ok = ok && tablaSinc(c, t, {});
    ok = ok && tablaSinc(c, "CATALOGO PUESTOS", {"CVEID", "ISHDESC"});
    ok = ok && tablaSinc(c, "CATALOGO CENTROS DE COSTOS", {"CCTO_ID", "CUENTA1", "CUENTA2", "CUENTA3", "ICDCL", "ICDCONC", "ICDNOM", "ICDSM", "NIVEL"});
    ok = ok && tablaSinc(c, "CATALOGO CONCEPTOS", {"IDCONC", "Adiciona7mo", "BASE", "DISPTC", "Filtro_Nomina", "ICAJUS", "ICCGON3", "ICCTAA",
                                                    "ICCTAC", "ICCTAF", "ICCTAP", "ICDESFASE", "ICDIAS", "ICDTOPE", "ICFORO", "ICFORU",
                                                    "ICIFCVE", "ICIFEXE", "ICIMCVE", "ICNOM", "ICPAGT", "ICPAGV", "ICPDIA", "ICPROV",
                                                    "ICRUCVE", "ICTURNO", "ICVACA", "ImprimirEn", "ImpuestoSustitutivo", "PrevisionSocial"});
    ok = ok && tablaSinc(c, "CATALOGO CONTRATISTAS", {"CVE", "NOMBRE", "ACTIVO", "AGRUPACION"});
    ok = ok && tablaSinc(c, "INSTALACION DE BASES DE PAGO POR ANTIGUEDAD", {"CVEID", "Nombre", "Fechas", "Importe1", "Importe2"});
    ok = ok && tablaSinc(c, "INSTALACION DE CLASES LABORALES", {"IDCLASE", "ICLNOM", "IPEPVAC", "IPVDIAS1", "IPVDIAS2", "IPVDIAS3",
                                                                  "IGANUM", "IGRDIAS1", "IGRDIAS2", "IGRDIAS3", "IDTIPO"});
    ok = ok && tablaSinc(c, "CATALOGO DATOS ADICIONALES", {"CVETIPO", "CVEID", "DESCRIPCION", "CODIF1", "CODIF2"});
    ok = ok && tablaSinc(c, "CATALOGO EMPLEADOS DATOS ADICIONALES", {"ANTRAB"});
    ok = ok && tablaSinc(c, "INSTALACION DE EMPRESA", {"Modulos"});
    ok = ok && c.execute(QStringLiteral("CREATE TABLE [Catalogo Empleados Movimientos] (MTRAB INTEGER, MTIPO VARCHAR(1), MFECHA TIMESTAMP)")) >= 0;
    // The history is three times as long as the employee table, so a lookup by employee would
    // otherwise scan 30,000 rows at the default size.
    ok = ok && c.execute(QStringLiteral("CREATE INDEX MovEmp ON [Catalogo Empleados Movimientos] (MTRAB)")) >= 0;
    // About 40,000 inserts share this transaction; committing each one would make building the
    // file far slower.
    ok = ok && c.beginTrans();
    // Values are derived from the number so that runs repeat exactly. Employee 7 gets payroll 1001
    // (odd), cost centre 8, NDEP 3, position 8 and NSDO 307. Positions stay within 1 to 30 and
    // payrolls are 1001 or 2001, so they all exist in the catalogues filled below.
    for (int i = 1; ok && i <= empleadosSinc(); ++i) {
        ok = c.execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NNOMI, NVIGENTE, NISPT, NRFC, NEMPFECA, NCCTO, NDEP, NCL, "
                                      "NPUESTO_NO, NSDO) VALUES (?, ?, ?, 1, 'N', ?, ?, ?, ?, 1, ?, ?)"),
                       {i, QStringLiteral("EMPLEADO %1").arg(i), i % 2 ? 1001 : 2001, QStringLiteral("RFC%1").arg(i),
                        QStringLiteral("2015-03-01 00:00:00"), 1 + i % 20, 1 + i % 5, 1 + i % 30, 300.0 + i % 100}) >= 0;
        // Three movements per employee, a year apart: A on 1 March 2015, the same date as
        // NEMPFECA, then R on 1 March 2016 and 2017.
        for (int m = 0; ok && m < 3; ++m)
            ok = c.execute(QStringLiteral("INSERT INTO [Catalogo Empleados Movimientos] (MTRAB, MTIPO, MFECHA) VALUES (?, ?, ?)"),
                           {i, m == 0 ? QStringLiteral("A") : QStringLiteral("R"), QDateTime(QDate(2015, 3, 1).addYears(m), QTime(0, 0))}) >= 0;
    }
    // Weeks run Monday to Sunday. Period 1 is 1 to 7 January 2024; period 53 starts 364 days
    // later, on 30 December 2024, and ends on 5 January 2025.
    for (int p = 1; ok && p <= 53; ++p)
        ok = c.execute(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPFECI, IPFECF, IPMES, IPMESP) VALUES (1, ?, ?, ?, ?, 1, '1')"),
                       {p, QStringLiteral("Semana %1").arg(p), QDateTime(QDate(2024, 1, 1).addDays(7 * (p - 1)), QTime(0, 0)),
                        QDateTime(QDate(2024, 1, 7).addDays(7 * (p - 1)), QTime(0, 0))}) >= 0;
    // Must cover every NPUESTO_NO given above, which is 1 + i % 30.
    for (int p = 1; ok && p <= 30; ++p)
        ok = c.execute(QStringLiteral("INSERT INTO [CATALOGO PUESTOS] (CVEID, ISHDESC) VALUES (?, ?)"), {p, QStringLiteral("Puesto %1").arg(p)}) >= 0;
    for (int p = 1; ok && p <= 200; ++p)
        ok = c.execute(QStringLiteral("INSERT INTO [CATALOGO CONCEPTOS] (IDCONC, ICNOM) VALUES (?, ?)"), {p, QStringLiteral("Concepto %1").arg(p)}) >= 0;
    // The two payrolls that odd and even employees point to.
    ok = ok && c.execute(QStringLiteral("INSERT INTO [CATALOGO NOMINAS] (CVENOM, INONOM) VALUES (1001, 'Semanal'), (2001, 'Quincenal')")) >= 0;
    ok = ok && c.commitTrans();
    // The message is read while the connection is still open, before close.
    if (!ok) qWarning("payroll database: %s", qPrintable(c.lastError().description));
    // Closed before the file is removed or handed to the run, so this connection no longer holds
    // it.
    c.close();
    // A partly built file must not stay, or the next call would take it as complete.
    if (!ok) QFile::remove(f);
    return ok ? f : QString();
}

void corridaSinc(benchmark::State& state, int provider)
{
    // A company database on a server is offered file payroll databases in this edition only.
    Insta::swEmpresa = provider == nProviderPostgres ? Insta::kEdicion31 : 0;
    registraSinc();
    // Built before any timing starts; an empty path means it failed, and the company database is
    // then not even opened.
    const QString nomina = nominaSinc();
    nConnection cnn;
    QString schema;
    bool ok = !nomina.isEmpty() &&
              kvbench::abreBase(cnn, provider, dirSinc().filePath(QStringLiteral("empresa.db")), QStringLiteral("kvbench_sinc"), &schema) &&
              kv::schema::catalogue().createAll(cnn);
    if (ok) {
        kv::setCompanyConnection(&cnn);
        // This row carries the path of the payroll file. The run itself is given no path, only the
        // companies that cargarEmpresas returns.
        ok = cnn.execute(QStringLiteral("INSERT INTO [CATALOGO EMPRESAS] (Clave, Nombre, TIPOBD, Nomina) VALUES (1, 'Nomina', 'A', ?)"), {nomina}) >= 0;
        // Read only now, when the tables exist and the company connection is set.
        ConfigEmpresa().Leer(true);
    }
    if (!ok) {
        state.SkipWithError("engine not available");
    } else {
        // Nobody is there to answer a message box, so each one gets its default answer and the run
        // can't stop to wait. The answerer is removed again after the loop.
        kv::setMsgBoxAnswerer([](const QString&, int flags, const QString&) { return kv::defaultAnswer(flags); });
        double segundos = 0;
        long empleados = 0;
        for (auto _ : state) {
            // A new object for each pass, with its companies loaded before the clock starts, so
            // the seconds are those of ImportarBd alone.
            kv::payroll::CorridaBase c;
            c.empresas = kv::payroll::CorridaBase::cargarEmpresas();
            QElapsedTimer t;
            t.start();
            c.ImportarBd();
            segundos = t.nsecsElapsed() / 1e9;
            // The company started with empty tables, so this count shows how many employees were
            // really copied, and it can be checked against KV_BENCH_EMPLEADOS.
            empleados = cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS]")).toLongLong();
        }
        kv::setMsgBoxAnswerer(nullptr);
        state.counters["empleados"] = double(empleados);
        state.counters["segundos"] = segundos;
    }
    // Reached on failure as well: cnn is local, so the global pointer must be cleared before it
    // goes out of scope.
    kv::setCompanyConnection(nullptr);
    // The name stays empty if no schema was made, and then there is nothing to drop. It needs cnn
    // still open.
    if (!schema.isEmpty()) cnn.execute(QStringLiteral("DROP SCHEMA ") + schema + QStringLiteral(" CASCADE"));
}

void BM_SincronizaBase_SQLite(benchmark::State& s) { corridaSinc(s, nProviderSqlite); }
// One iteration, because the run is meant to fill an empty company; a second pass would find the
// rows of the first.
BENCHMARK(BM_SincronizaBase_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_SincronizaBase_PostgreSQL(benchmark::State& s) { corridaSinc(s, nProviderPostgres); }
BENCHMARK(BM_SincronizaBase_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria();
    // Set before QApplication is built, which is when Qt picks the platform plugin; with offscreen
    // no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A home given by the caller is kept; otherwise files written there go away with the temporary
    // directory.
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", dirSinc().path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
