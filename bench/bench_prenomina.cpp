// The whole pre-payroll run of one fortnight over a made-up company of 10,000 employees
// (KV_BENCH_EMPLEADOS changes it) whose 15 day rows each are written directly, with lateness,
// overtime, absences, vacations, captured incidences, 20 rules and a 10-line per-day script:
// every employee's days evaluated, readers, seventh days, rules, day payment, scripts, sorting,
// handed to a consumer that keeps nothing (no printing, no file). Several repetitions, medians
// reported. The raw baselines only read the run's employee and day rows, to show what the
// evaluation adds to the reading: one column of each row, and every column of each row (the
// values the run has to read). SQLite and, when KRONVALE_TEST_PG is set, PostgreSQL.
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Sql.h"
#include "core/Registro.h"
#include "core/ZonaHoraria.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "attendance/SchemaAttendance.h"
#include "engine/cParametrosMotor.h"
#include "payroll/SchemaPayroll.h"
#include "payroll/prenomina/CorridaPrenomina.h"
#include "production/SchemaProduction.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace kv::payroll;

QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

int empleados() { return kvbench::empleadosDeBench(10000); }

const QDate kInicio(2024, 3, 1); // the fifth fortnight of 2024: 1 to 15 March
constexpr int kDias = 15;

// Rows of one table written many at a time: one statement per batch of rows.
class Lote {
public:
    Lote(nConnection& c, const QString& tabla, const QStringList& columnas) : m_c(c), m_n(int(columnas.size()))
    {
        m_cabeza = QStringLiteral("INSERT INTO [") + tabla + QStringLiteral("] (") + columnas.join(QLatin1Char(',')) +
                   QStringLiteral(") VALUES ");
        m_fila = QLatin1Char('(') + QStringList(m_n, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    }
    bool agrega(const QVariantList& fila)
    {
        m_valores << fila;
        return ++m_filas < 100 || vacia();
    }
    bool vacia()
    {
        if (m_filas == 0) return true;
        QStringList filas(m_filas, m_fila);
        const bool ok = m_c.execute(m_cabeza + filas.join(QLatin1Char(',')), m_valores) >= 0;
        m_valores.clear();
        m_filas = 0;
        return ok;
    }

private:
    nConnection& m_c;
    int m_n;
    QString m_cabeza, m_fila;
    QVariantList m_valores;
    int m_filas = 0;
};

// Day rows of the fortnight, incidences, vacations, rules and settings of a usual company.
bool escribeQuincena(nConnection& c, int n)
{
    std::mt19937 rnd(20240301);
    Lote dias(c, QStringLiteral("REGISTRO MOVIMIENTOS"),
              {QStringLiteral("REG_FCH"), QStringLiteral("REG_EMPCVE"), QStringLiteral("REG_TURNO"), QStringLiteral("REG_ENTRADA1"),
               QStringLiteral("REG_SALIDA1"), QStringLiteral("REG_ENTRADA2"), QStringLiteral("REG_SALIDA2"), QStringLiteral("Reg_HEHoras"),
               QStringLiteral("REG_ESVAC"), QStringLiteral("REG_CCTO"), QStringLiteral("REG_DEPTO")});
    Lote incidencias(c, QStringLiteral("REGISTRO INCIDENCIAS"),
                     {QStringLiteral("INC_EMPCVE"), QStringLiteral("INC_FECHA"), QStringLiteral("INC_CONCVE"), QStringLiteral("INC_REG"),
                      QStringLiteral("INC_VALOR")});
    const bool escritos = kvbench::recorreDiasBench(n, kInicio, kDias, rnd, [&](const kvbench::DiaBench& d) {
        if (!dias.agrega({Sql::fechaParam(d.fecha), d.emp, d.turno, d.e1, d.s1, d.e2, d.s2, d.autorizadas, d.vacacion ? 1 : 0, 0, 0}))
            return false;
        // A captured incidence on one employee-day in 30: a paid day permit or a bonus.
        return d.descanso || rnd() % 30 != 0 || incidencias.agrega({d.emp, Sql::fechaParam(d.fecha), rnd() % 2 ? 4 : 6, 1, 150.0});
    });
    if (!escritos || !dias.vacia() || !incidencias.vacia()) return false;
    // Incidence kinds: a paid day permit (kind 4) and a bonus (kind 6), each with its concept.
    if (c.execute(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE, NOMINA, TIPOMOV) VALUES "
                                 "(4, 'PERMISO CON GOCE', 20, 4), (6, 'BONO', 21, 6)")) < 0)
        return false;
    // Twenty rules over the period's counts.
    Lote reglas(c, QStringLiteral("CATALOGO REGLAS"),
                {QStringLiteral("Reg_Cve"), QStringLiteral("Reg_Desc"), QStringLiteral("Reg_Activo"), QStringLiteral("Reg_Vigencia"),
                 QStringLiteral("Reg_Formula"), QStringLiteral("Reg_NoAplicaPara"), QStringLiteral("Reg_IdConCve")});
    static const char* formulas[] = {"PDIATRA * 10 + PDIAPER", "PDIAAUS * 2", "PDIARET + MINRETARDOS / 60", "PHDOBLES * 1.5",
                                     "TSDODIA * PDIATRA / 15", "PDIAVAC + PDIAFESTIVO", "CDESAYUNO + CCOMIDA + CCENA",
                                     "DESCLAB * 2 + PERESP", "(PDIATRA - PDIAAUS) * 3", "HORASTRAB / 8"};
    for (int r = 1; r <= 20; ++r)
        if (!reglas.agrega({r, QStringLiteral("Regla %1").arg(r), 1, Sql::fechaParam(Sql::zeroDate()),
                            QString::fromLatin1(formulas[(r - 1) % 10]), QStringLiteral("NNNNNNNNNNNNNNNNN"), 100 + r}))
            return false;
    if (!reglas.vacia()) return false;
    if (c.execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNOMI = 2001")) < 0) return false;
    return c.execute(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPMES, IPFECI, IPFECF) VALUES (2, 5, "
                                    "'QUINCENA 5 DE 2024', 3, ?, ?)"),
                     {Sql::fechaParam(kInicio), Sql::fechaParam(kInicio.addDays(kDias - 1))}) >= 0;
}

using Empresa = kvbench::BaseBench;

// One company per engine, loaded once for every repetition.
Empresa g_sqlite, g_pg;

Empresa* empresa(int provider)
{
    static bool hecho[2] = {false, false};
    Empresa& e = provider == nProviderPostgres ? g_pg : g_sqlite;
    bool& listo = hecho[provider == nProviderPostgres ? 1 : 0];
    if (listo) return e.ok ? &e : nullptr;
    listo = true;
    kvbench::Empresa emp;
    emp.empleados = empleados();
    emp.inicio = kInicio;
    emp.dias = kDias;
    const QString nombre = provider == nProviderPostgres ? QStringLiteral("prenomina_pg") : QStringLiteral("prenomina_sqlite");
    e.ok = kvbench::preparaBase(e, provider, tempDir().path(), nombre, emp, [](kv::Registro& r) {
               kv::schema::registerAttendance(r.tablas());
               kv::schema::registerProduction(r.tablas());
               kv::schema::registerPayroll(r.tablas());
           }) && kv::inTransaction(e.cnn, [&] { return escribeQuincena(e.cnn, emp.empleados); });
    // The concepts a usual company pays, so that the run has its work to do.
    for (const char* s : {"ICDIASLAB=1", "ICFALTAS=2", "DIAS_SEP=3", "FALTAS_SEP=4", "ICRETARDOS=5", "ICRETARDOM=6", "ICHEXTRAS=7",
                          "ICPRIMADOM=8", "ICDESLAB=9", "ICFESTLAB=10", "C_VAC_APLI=30", "CVACACION=31", "C7MOVAC=32"}) {
        const QStringList p = QString::fromLatin1(s).split(QLatin1Char('='));
        e.ok = e.ok && ConfigEmpresa().Grabar(p[0], p[1]);
    }
    kv::setCompanyConnection(nullptr);
    return e.ok ? &e : nullptr;
}

class Descarta : public ConsumidorPrenomina {
public:
    void empleado(const EmpleadoCorrida& e) override
    {
        ++empleados;
        conceptos += long(e.conceptos->size());
        // A check figure of the results, so that a faster run can be seen to give the same.
        for (const ConceptoPrenomina& c : *e.conceptos) suma += c.Concepto * (c.Unidades + c.Importe);
        for (const DiaPrenomina& d : *e.dias) suma += d.HorasReales + d.HorasExtras + d.MinutosTarde;
    }
    long empleados = 0, conceptos = 0;
    double suma = 0;
};

OpcionesPrenomina opciones()
{
    OpcionesPrenomina o;
    o.tipoNomina = 2;
    o.mandarImpresion = false;
    o.codigoPorDia = QStringLiteral("IF DIATRABAJADO = 1 THEN AGREGA(90, 1, 0)\r\n"
                                    "IF MINRETARDOS > 10 THEN AGREGA(91, MINRETARDOS, 0)\r\n"
                                    "IF HORASEXTRAS > 0 THEN AGREGA(92, HORASEXTRAS, 0)\r\n"
                                    "IF ESDESCANSO = 1 THEN AGREGA(93, 1, 0)\r\n"
                                    "IF ESFALTA = 1 THEN AGREGA(94, 1, 0)\r\n"
                                    "VAR_A = HORASTRAB - HORASDIA\r\n"
                                    "IF VAR_A > 0 THEN AGREGA(95, VAR_A, 0)\r\n"
                                    "IF ESVACACION = 1 THEN AGREGA(96, 1, 0)\r\n"
                                    "IF TURNO = 4 THEN AGREGA(97, 1, 0)\r\n"
                                    "IF ESDOMINGO = 1 THEN AGREGA(98, 1, 0)");
    return o;
}

void usa(Empresa& e)
{
    kv::setCompanyConnection(&e.cnn);
    ConfigEmpresa().Leer(true);
    cParametrosMotor::olvidar();
    Usuario().SET_IPNO(2, 5);
    Usuario().SET_IPYEAR(2, 2024);
}

void corrida(benchmark::State& state, int provider)
{
    Empresa* e = empresa(provider);
    if (!e) {
        state.SkipWithError("engine not available");
        return;
    }
    usa(*e);
    long empleadosCorridos = 0, conceptos = 0;
    double suma = 0;
    for (auto _ : state) {
        Descarta d;
        if (CorridaPrenomina(opciones()).Reporte(d) != CorridaPrenomina::Terminada) state.SkipWithError("run failed");
        empleadosCorridos = d.empleados;
        conceptos = d.conceptos;
        suma = d.suma;
    }
    state.counters["verificacion"] = suma;
    state.counters["empleados"] = double(empleadosCorridos);
    state.counters["conceptos"] = double(conceptos);
    state.counters["empleados_por_segundo"] = benchmark::Counter(double(empleadosCorridos), benchmark::Counter::kIsIterationInvariantRate);
    kv::setCompanyConnection(nullptr);
}

// The run's statement read row by row, nothing evaluated: its employee number, or every column.
void lectura(benchmark::State& state, int provider, bool todas)
{
    Empresa* e = empresa(provider);
    if (!e) {
        state.SkipWithError("engine not available");
        return;
    }
    usa(*e);
    CorridaPrenomina c(opciones());
    const QDate ini = kInicio, fin = kInicio.addDays(kDias - 1);
    QString sql;
    QVariantList valores;
    c.consulta(ini, fin, sql, valores);
    long filas = 0;
    for (auto _ : state) {
        nRecordset rs = e->cnn.open(sql, valores);
        filas = 0;
        const int columnas = rs.fieldCount();
        for (; !rs.eof(); rs.moveNext()) {
            if (todas)
                for (int i = 0; i < columnas; ++i) benchmark::DoNotOptimize(rs.value(i));
            else
                benchmark::DoNotOptimize(rs.toLong(QStringLiteral("NTRAB")));
            ++filas;
        }
    }
    state.counters["filas"] = double(filas);
    kv::setCompanyConnection(nullptr);
}

void BM_CorridaPrenomina_SQLite(benchmark::State& s) { corrida(s, nProviderSqlite); }
void BM_LecturaBase_SQLite(benchmark::State& s) { lectura(s, nProviderSqlite, false); }
void BM_LecturaCompleta_SQLite(benchmark::State& s) { lectura(s, nProviderSqlite, true); }
void BM_CorridaPrenomina_PostgreSQL(benchmark::State& s) { corrida(s, nProviderPostgres); }
void BM_LecturaBase_PostgreSQL(benchmark::State& s) { lectura(s, nProviderPostgres, false); }
void BM_LecturaCompleta_PostgreSQL(benchmark::State& s) { lectura(s, nProviderPostgres, true); }
BENCHMARK(BM_CorridaPrenomina_SQLite)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LecturaBase_SQLite)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LecturaCompleta_SQLite)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CorridaPrenomina_PostgreSQL)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LecturaBase_PostgreSQL)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LecturaCompleta_PostgreSQL)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria(); // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", tempDir().path().toUtf8());
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    if (!g_pg.schema.isEmpty()) g_pg.cnn.execute(QStringLiteral("DROP SCHEMA ") + g_pg.schema + QStringLiteral(" CASCADE"));
    // The connections close while the application still exists.
    g_pg.cnn.close();
    g_sqlite.cnn.close();
    return 0;
}
