// Production records and piecework: the pre-payroll's load of a fortnight of production for
// 10,000 employees (two rows a day) with a walk of every employee; the production capture day of
// 2,000 employees; the piecework calculation and save of 1,000 employee lines. Timed on SQLite
// and, when KRONVALE_TEST_PG is set, PostgreSQL. The target on SQLite is under 1 s each.
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Registro.h"
#include "core/RegistroCore.h"
#include "core/Sql.h"
#include "core/ZonaHoraria.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "personnel/RegistroPersonnel.h"
#include "production/RegistroProduction.h"
#include "production/destajos/Destajos.h"
#include "production/produccion/CapturaProduccion.h"
#include "production/produccion/Produccion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QDate kInicio(2024, 3, 4);

QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

// The connection lives here, on the benchmark's stack, while abre hands out its address as the
// company connection; cierra must run before the struct dies.
struct Base {
    nConnection cnn;
    QString schema;
    bool ok = false;
};

// Opens the database, collects the modules' tables in a local registry, creates them, and only on
// success publishes the connection. On failure the caller still calls cierra.
bool abre(Base& b, int provider, const QString& nombre)
{
    // The process id in the schema name keeps two benchmark processes on one server apart.
    b.ok = kvbench::abreBase(b.cnn, provider, tempDir().filePath(nombre + QStringLiteral(".db")),
                             QStringLiteral("kvbench_%1_%2").arg(nombre).arg(QCoreApplication::applicationPid()), &b.schema);
    if (!b.ok) return false;
    kv::Registro r;
    kv::core::registrar(r);
    kv::engine::registrar(r);
    kv::personnel::registrar(r);
    kv::production::registrar(r);
    b.ok = r.tablas().createAll(b.cnn);
    if (b.ok) kv::setCompanyConnection(&b.cnn);
    return b.ok;
}

// Withdraws the company connection first, so the global doesn't keep a pointer to b.cnn after the
// caller returns. The PostgreSQL schema is dropped with CASCADE because it still holds the tables;
// a SQLite file goes with the temporary folder.
void cierra(Base& b, int provider)
{
    kv::setCompanyConnection(nullptr);
    if (provider == nProviderPostgres && b.ok) b.cnn.execute(QStringLiteral("DROP SCHEMA ") + b.schema + QStringLiteral(" CASCADE"));
}

void carga(benchmark::State& state, int provider)
{
    Base b;
    if (!abre(b, provider, QStringLiteral("produccion_carga"))) {
        state.SkipWithError("engine not available");
        cierra(b, provider);
        return;
    }
    const int empleados = kvbench::empleadosDeBench(10000);
    // 10,000 employees by 15 days by 2 rows make 300,000 inserts; outside a transaction SQLite
    // would commit each on its own, which is far slower.
    b.cnn.beginTrans();
    // Runs on across employees and days, so each row has its own CP_CONSEC1, the only inserted
    // value that tells an employee's two rows of a day apart.
    long n = 0;
    for (int e = 1; e <= empleados; ++e)
        for (int d = 0; d < 15; ++d)
            for (int k = 0; k < 2; ++k)
                b.cnn.execute(QStringLiteral("INSERT INTO [CAPTURA DE PRODUCCION] (CP_SUPERVISOR, CP_CONSEC1, CP_CONSEC2, CP_FECHA, "
                                             "CP_EMPCVE, CP_UNI1, CP_CC1, CP_DP1, CP_UNI2) VALUES (1, ?, 0, ?, ?, 4, 1, 1, 1)"),
                              {qlonglong(++n), Sql::fechaParam(kInicio.addDays(d)), e});
    b.cnn.commitTrans();
    long entradas = 0;
    double segundos = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        kv::production::cProduccion p;
        // Day 14 counted from 0 is the fifteenth, 18 March, the last one written above.
        p.CargarProduccion(kInicio, kInicio.addDays(14));
        entradas = 0;
        // The range is loaded once; each Filtrar_Empleado then narrows the walk to one employee,
        // and MoveNext steps until hayEntrada is false. The count starts again each iteration.
        for (int e = 1; e <= empleados; ++e)
            for (p.Filtrar_Empleado(e); p.hayEntrada(); p.MoveNext()) ++entradas;
        segundos = t.nsecsElapsed() / 1e9;
    }
    state.counters["filas"] = double(entradas);
    state.counters["segundos"] = segundos;
    cierra(b, provider);
}

void diaCaptura(benchmark::State& state, int provider)
{
    Base b;
    if (!abre(b, provider, QStringLiteral("produccion_dia"))) {
        state.SkipWithError("engine not available");
        cierra(b, provider);
        return;
    }
    kvbench::Empresa emp;
    emp.empleados = 2000;
    // Takes no connection, so it relies on the company connection abre has set. It must come
    // before the day rows, which are built from the employee file.
    kvbench::escribeCatalogos(emp);
    ConfigEmpresa().Leer(true);
    b.cnn.beginTrans();
    // One day row per employee, with the cost centre and department of the employee's own record.
    // The recordset belongs to the for statement, so it is gone before commitTrans.
    for (nRecordset rs = b.cnn.open(QStringLiteral("SELECT NTRAB, NCCTO, NDEP FROM [CATALOGO EMPLEADOS]")); !rs.eof(); rs.moveNext())
        b.cnn.execute(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_CCTO, REG_DEPTO, REG_ENTRADA1, "
                                     "REG_SALIDA2) VALUES (?, ?, 1, ?, ?, 8000, 17000)"),
                      {Sql::fechaParam(kInicio), rs.value(0), rs.value(1), rs.value(2)});
    b.cnn.commitTrans();
    Usuario().USER_ID = 1;
    long lineas = 0;
    double segundos = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        kv::production::CapturaProduccion c;
        c.cargar();
        c.refill(kInicio);
        lineas = c.renglones().size();
        segundos = t.nsecsElapsed() / 1e9;
    }
    state.counters["lineas"] = double(lineas);
    state.counters["segundos"] = segundos;
    cierra(b, provider);
}

void calculo(benchmark::State& state, int provider)
{
    Base b;
    if (!abre(b, provider, QStringLiteral("destajos_calculo"))) {
        state.SkipWithError("engine not available");
        cierra(b, provider);
        return;
    }
    namespace dj = kv::production::destajos;
    ConfigEmpresa().IP_ANIO = 2024;
    dj::aceptarPeriodo(1, 1, 10, QStringLiteral("Semana 10"));
    QList<dj::Linea> lineas;
    for (int e = 1; e <= 1000; ++e) {
        dj::Linea l;
        l.empleado = e;
        // Odd employees go to group 2 and even ones to group 1: e = 1 gives 2, e = 2 gives 1.
        l.grupo = 1 + e % 2;
        l.rangos = QStringLiteral("0,100,1.5|101,200,2|201,500,2.5");
        for (int d = 0; d < dj::kDias; ++d) l.asistencia[size_t(d)] = d == 1 ? QString() : QStringLiteral("A");
        lineas << l;
    }
    dj::Figuras f{};
    for (auto& g : f)
        for (int d = 0; d < dj::kDias; ++d) g[size_t(d)] = 50.0 * (d + 1);
    dj::Semana s;
    s.tipo = 1;
    s.periodo = 10;
    s.anio = 2024;
    s.nombre = QStringLiteral("Semana 10");
    double segundos = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // Pointers into lineas: the list must not grow or shrink while p is in use. The same
        // pointers go to calcular and then to guardarSemana, so the save works on the lines as the
        // calculation left them.
        QList<dj::Linea*> p;
        for (auto& l : lineas) p << &l;
        dj::calcular(p, f);
        dj::guardarSemana(s, f, p);
        segundos = t.nsecsElapsed() / 1e9;
    }
    state.counters["lineas"] = double(lineas.size());
    state.counters["segundos"] = segundos;
    cierra(b, provider);
}

void BM_CargarProduccion_SQLite(benchmark::State& s) { carga(s, nProviderSqlite); }
// One iteration: with no fixed number the library could call carga several times while searching
// for a count, inserting all the rows anew each time.
BENCHMARK(BM_CargarProduccion_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_CargarProduccion_PostgreSQL(benchmark::State& s) { carga(s, nProviderPostgres); }
BENCHMARK(BM_CargarProduccion_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_DiaDeCaptura_SQLite(benchmark::State& s) { diaCaptura(s, nProviderSqlite); }
BENCHMARK(BM_DiaDeCaptura_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_DiaDeCaptura_PostgreSQL(benchmark::State& s) { diaCaptura(s, nProviderPostgres); }
BENCHMARK(BM_DiaDeCaptura_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_CalculoDestajos_SQLite(benchmark::State& s) { calculo(s, nProviderSqlite); }
BENCHMARK(BM_CalculoDestajos_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_CalculoDestajos_PostgreSQL(benchmark::State& s) { calculo(s, nProviderPostgres); }
BENCHMARK(BM_CalculoDestajos_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria();
    // QApplication chooses its platform plugin when built, so the default must be in place before;
    // a value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", tempDir().path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
