// The reports over the generator's company of 1,000 employees (KV_BENCH_EMPLEADOS changes it)
// with a month of day rows written directly (lateness, overtime partly authorised, absences,
// vacations, canteen registrations): each report printed to PDF, beside the bare read of the
// same ordered rows, to show what evaluating and printing add to the reading. Several
// repetitions, medians reported. SQLite and, when KRONVALE_TEST_PG is set, PostgreSQL.
//   - Semanal: the weekly movements report of the month's first week, numeric order.
//   - The general movements report, the daily reports (the day ones on the month's 15th, the
//     range ones over the month), the hours listings (entries and exits, overtime hours,
//     authorised overtime over the month, weekly overtime of the first week) and the incidences
//     listing over the month (also as edition 751 lists it), each beside the ordered read of the
//     employee file joined with its range's day rows.
//   - The verification listings of the month's captures the generator writes (permits and
//     sanctions, partial absences, incapacities, vacations also as edition 751 lists them,
//     special permits, pre-payroll movements of the weekly periods holding the first and the
//     last day, departmental breakdowns, the year's roster periods), each beside the bare
//     ordered read of its own statement with no employee selection.
//   - The punches of people outside the payroll over the month (as many attendance-only people as
//     employees, their entries, exits, lone punches and canteen punches in the punch log) and the
//     production listing over the month (captures of a third of the employees, half of them
//     changed by hand, some on days without a day row), each beside the bare ordered read of its
//     own statement.
#include "attendance/SchemaAttendance.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Registro.h"
#include "core/RegistroCore.h"
#include "core/SchemaFrame.h"
#include "core/Sql.h"
#include "core/Insta.h"
#include "core/Memoria.h"
#include "core/ZonaHoraria.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "engine/cParametrosMotor.h"
#include "payroll/SchemaPayroll.h"
#include "personnel/SchemaPersonnel.h"
#include "production/SchemaProduction.h"
#include "reports/daily/AsistenciaDiaria.h"
#include "reports/daily/FaltasDiarias.h"
#include "reports/daily/RetardosDiarios.h"
#include "reports/daily/RetardosFaltas.h"
#include "reports/daily/TotalesTurno.h"
#include "reports/grids/GraficoGeneral.h"
#include "reports/hours/Comedor.h"
#include "reports/hours/EmpAsistencia.h"
#include "reports/hours/Fletes.h"
#include "reports/hours/HorasAutorizadas.h"
#include "reports/hours/ListadoHoras.h"
#include "reports/hours/Produccion.h"
#include "reports/hours/SemanalExtras.h"
#include "reports/movements/MovimientosGrid.h"
#include "reports/movements/MesMovimientos.h"
#include "reports/movements/MovimientosSemanales.h"
#include "reports/movements/NoValidas.h"
#include "reports/verification/ReporteIncidencias.h"
#include "reports/verification/ReporteIncidencias751.h"
#include "reports/verification/VerificadorDesglose.h"
#include "reports/verification/VerificadorIncapacidades.h"
#include "reports/verification/VerificadorMovimientosPrenomina.h"
#include "reports/verification/VerificadorPermisos.h"
#include "reports/verification/VerificadorPermisosEspeciales.h"
#include "reports/verification/VerificadorRoles.h"
#include "reports/verification/VerificadorVacaciones.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>
#include <random>

namespace {

QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

int empleados() { return kvbench::empleadosDeBench(1000); }

const QDate kInicio(2024, 3, 1);
constexpr int kDias = 31;
const QDate kSemana(2024, 3, 4); // the month's first Monday

// The generator's shifts: 1 08:00-14:00 and 15:00-17:00 resting on weekends; 2 to 4 (06-14,
// 14-22, 22-06) resting on Sundays.
int turnoDe(int emp) { return emp % 10 < 5 ? 1 : 2 + emp % 3; }

// The month's day rows of every employee; authorised overtime carries supervisor 1.
bool escribeMes(nConnection& c, int n)
{
    std::mt19937 rnd(20240301);
    const QString sql = QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA1, "
                                       "REG_ENTRADA2, REG_SALIDA2, REG_HEHORAS, REG_HESUPCVE, REG_ESVAC, REG_COM1) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
    const auto checada = [](int hhmm) { return hhmm * 10 + 1; };
    const QString bitacora = QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, Aud_Fecha, Aud_TipoMov, Aud_Valido, "
                                            "Aud_FechaProc, Aud_EntSalida) VALUES (?, ?, ?, ?, ?, ?)");
    static const int entrada[] = {800, 600, 1400, 2200}, salida[] = {1700, 1400, 2200, 600};
    for (int emp = 1; emp <= n; ++emp) {
        const int t = turnoDe(emp);
        for (int d = 0; d < kDias; ++d) {
            const QDate f = kInicio.addDays(d);
            const int dow = f.dayOfWeek();
            const bool descanso = t == 1 ? dow >= 6 : dow == 7;
            const bool vacacion = emp % 50 == 0 && d >= 7 && d <= 11 && !descanso;
            const bool falta = !descanso && !vacacion && rnd() % 40 == 0;
            if (falta) continue; // an absence has no day row
            int e1 = 0, s1 = 0, e2 = 0, s2 = 0;
            double autorizadas = 0;
            if (!descanso && !vacacion) {
                const int tarde = rnd() % 15 == 0 ? int(rnd() % 40) + 5 : 0;
                int fin = salida[t - 1];
                if (rnd() % 8 == 0) {
                    const int horas = int(rnd() % 3) + 1;
                    fin = (fin + horas * 100) % 2400;
                    if (rnd() % 2) autorizadas = horas;
                }
                e1 = checada(entrada[t - 1] + tarde);
                s2 = checada(fin);
                if (t == 1) {
                    s1 = checada(1400);
                    e2 = checada(1500);
                }
            }
            if (c.execute(sql, {Sql::fechaParam(f), emp, t, e1, s1, e2, s2, autorizadas, autorizadas > 0 ? 1 : 0, vacacion ? 1 : 0, rnd() % 3 == 0 ? 1 : 0}) < 0)
                return false;
            // The punch log the day came from: its entry and last exit, and one refused punch in twenty days.
            if (e1 == 0) continue;
            const auto hora = [&f](int registro) {
                const int hhmm = registro / 10;
                return QDateTime(f, QTime(hhmm / 100, hhmm % 100));
            };
            QList<QPair<QDateTime, int>> log{{hora(e1), 1}, {hora(s2), 2}};
            if (log[1].first < log[0].first) log[1].first = log[1].first.addDays(1);
            for (const auto& [cuando, es] : log)
                if (c.execute(bitacora, {emp, Sql::fechaParam(cuando), 1, true, Sql::fechaParam(f), QString::number(es)}) < 0) return false;
            if (rnd() % 20 == 0 && c.execute(bitacora, {emp, Sql::fechaParam(hora(e1).addSecs(120)), 1, false, Sql::fechaParam(f), QStringLiteral("1")}) < 0)
                return false;
        }
    }
    return true;
}

// Attendance-only people (numbers from kSinNomina on) and their month in the punch log: an entry
// and an exit on working days, now and then a lone punch or a canteen punch; and production
// captures of every third employee's days, half changed by hand, plus his Sundays without a day row.
constexpr long kSinNomina = 900000;

bool escribeSinNominaYProduccion(nConnection& c, int n)
{
    std::mt19937 rnd(20240302);
    for (int i = 1; i <= n; ++i)
        if (c.execute(QStringLiteral("INSERT INTO [Catalogo Empleados Asistencia] (EmpCve, EmpNombre, EmpActivo, FIRD, FIRI) "
                                     "VALUES (?, ?, ?, 'Servicio social', 'Enero a junio')"),
                      {qlonglong(kSinNomina + i), QStringLiteral("PRESTADOR/%1").arg(i), true})
            < 0)
            return false;
    const QString punch = QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, Aud_Fecha, Aud_TipoMov, Aud_Valido, "
                                         "Aud_FechaProc, Aud_EntSalida) VALUES (?, ?, ?, ?, ?, '0')");
    for (int i = 1; i <= n; ++i) {
        for (int d = 0; d < kDias; ++d) {
            const QDate f = kInicio.addDays(d);
            if (f.dayOfWeek() == 7) continue;
            QList<QPair<QTime, int>> dia{{QTime(8, int(rnd() % 20)), 1}};
            if (rnd() % 20 != 0) dia.append({QTime(14, int(rnd() % 30)), 1});
            if (rnd() % 3 == 0) dia.append({QTime(13, int(rnd() % 30)), 2});
            for (const auto& [hora, tipo] : dia)
                if (c.execute(punch, {qlonglong(kSinNomina + i), Sql::fechaParam(QDateTime(f, hora)), tipo, false, Sql::fechaParam(f)}) < 0)
                    return false;
        }
    }
    if (c.execute(QStringLiteral("INSERT INTO [CAPTURA DE PRODUCCION] (CP_Supervisor, CP_Consec1, CP_Consec2, CP_Fecha, CP_EMPCVE, "
                                 "CP_Uni1, CP_Cc1, CP_Dp1, CP_Uni2, CP_Cc2, CP_Dp2, CP_Cat, CP_Turno, CP_Usuario, CP_Modificado) "
                                 "SELECT 1, REG_EMPCVE, 0, REG_FCH, REG_EMPCVE, 8, 1, 1, 2, 2, 1, 1, REG_TURNO, 1, CASE WHEN REG_EMPCVE % 2 = 0 THEN 1 ELSE 0 END "
                                 "FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE % 3 = 0"))
        < 0)
        return false;
    for (int emp = 3; emp <= n; emp += 3)
        for (int d = 0; d < kDias; ++d) {
            const QDate f = kInicio.addDays(d);
            if (f.dayOfWeek() != 7) continue;
            if (c.execute(QStringLiteral("INSERT INTO [CAPTURA DE PRODUCCION] (CP_Supervisor, CP_Consec1, CP_Consec2, CP_Fecha, CP_EMPCVE, "
                                         "CP_Uni1, CP_Cc1, CP_Dp1, CP_Cat, CP_Turno, CP_Usuario, CP_Modificado) "
                                         "VALUES (1, ?, 1, ?, ?, 4, 1, 1, 1, 1, 1, ?)"),
                          {emp, Sql::fechaParam(f), emp, true})
                < 0)
                return false;
        }
    return true;
}

struct Empresa {
    nConnection cnn;
    QString schema;
    bool ok = false;
};

// One company per engine, loaded once for every repetition.
Empresa g_sqlite, g_pg;

Empresa* empresa(int provider)
{
    static bool hecho[2] = {false, false};
    Empresa& e = provider == nProviderPostgres ? g_pg : g_sqlite;
    bool& listo = hecho[provider == nProviderPostgres ? 1 : 0];
    if (listo) return e.ok ? &e : nullptr;
    listo = true;
    const QString nombre = provider == nProviderPostgres ? QStringLiteral("pg") : QStringLiteral("sqlite");
    e.ok = kvbench::abreBase(e.cnn, provider, tempDir().filePath(nombre + QStringLiteral(".db")),
                             QStringLiteral("kvbench_reportes_%1_%2").arg(nombre).arg(QCoreApplication::applicationPid()), &e.schema);
    if (!e.ok) return nullptr;
    kv::Registro r;
    kv::core::registrar(r);
    kv::schema::registerFrame(r.tablas());
    kv::engine::registrar(r);
    kv::schema::registerPersonnel(r.tablas());
    kv::schema::registerAttendance(r.tablas());
    kv::schema::registerProduction(r.tablas());
    kv::schema::registerPayroll(r.tablas());
    e.ok = r.tablas().createAll(e.cnn);
    if (!e.ok) return nullptr;
    kv::setCompanyConnection(&e.cnn);
    kvbench::Empresa emp;
    emp.empleados = empleados();
    emp.inicio = kInicio;
    emp.dias = kDias;
    e.ok = kvbench::escribeCatalogos(emp) && kv::inTransaction(e.cnn, [&] { return escribeMes(e.cnn, emp.empleados); })
           && kv::inTransaction(e.cnn, [&] { return escribeSinNominaYProduccion(e.cnn, emp.empleados); })
           // Twelve transport routes, in the employee's free text 1.
           && e.cnn.execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDISP1 = 'R' || CAST(NTRAB % 12 + 1 AS VARCHAR(5))")) >= 0
           && kvbench::escribeCapturas(emp);
    kv::setCompanyConnection(nullptr);
    return e.ok ? &e : nullptr;
}

void usa(Empresa& e)
{
    kv::setCompanyConnection(&e.cnn);
    ConfigEmpresa().Leer(true);
    cParametrosMotor::olvidar();
    Usuario().USER_ID = 1;
}

kv::reports::MovimientosSemanales::Opciones opcionesSemanal()
{
    kv::reports::MovimientosSemanales::Opciones o;
    o.sel.desde = kSemana;
    o.sel.hasta = kSemana.addDays(6);
    o.sel.estatus = kv::reports::SeleccionReporte::Todos;
    o.corte = kSemana.addDays(6);
    o.minimoMinutos = 30;
    return o;
}

void semanal(benchmark::State& state, int provider)
{
    Empresa* e = empresa(provider);
    if (!e) {
        state.SkipWithError("engine not available");
        return;
    }
    usa(*e);
    sPrinter::setPreviewHandler([](sPrinter&) {});
    const QString pdf = tempDir().filePath(QStringLiteral("semanal.pdf"));
    int impresos = 0, paginas = 0;
    for (auto _ : state) {
        kv::reports::MovimientosSemanales::Opciones o = opcionesSemanal();
        kv::reports::MovimientosSemanales r;
        if (!r.imprimir(o) || !kv::printer().GuardarPDF(pdf)) state.SkipWithError("report failed");
        impresos = r.impresos();
        paginas = kv::printer().Paginas();
    }
    state.counters["empleados"] = impresos;
    state.counters["paginas"] = paginas;
    sPrinter::setPreviewHandler({});
    kv::setCompanyConnection(nullptr);
}

// The report's statement read in its order, nothing evaluated or printed.
void lecturaSemanal(benchmark::State& state, int provider)
{
    Empresa* e = empresa(provider);
    if (!e) {
        state.SkipWithError("engine not available");
        return;
    }
    usa(*e);
    const QString sql = kv::reports::MovimientosSemanales::sentencia(QString(), kv::reports::MovimientosSemanales::Numerico);
    long filas = 0;
    for (auto _ : state) {
        nRecordset rs = e->cnn.open(sql, {Sql::fechaParam(kSemana), Sql::fechaParam(kSemana.addDays(6))});
        filas = 0;
        for (; !rs.eof(); rs.moveNext()) {
            benchmark::DoNotOptimize(rs.toLong(QStringLiteral("NTRAB")));
            ++filas;
        }
    }
    state.counters["filas"] = double(filas);
    kv::setCompanyConnection(nullptr);
}

void BM_Semanal_SQLite(benchmark::State& s) { semanal(s, nProviderSqlite); }
void BM_LecturaSemanal_SQLite(benchmark::State& s) { lecturaSemanal(s, nProviderSqlite); }
void BM_Semanal_PostgreSQL(benchmark::State& s) { semanal(s, nProviderPostgres); }
void BM_LecturaSemanal_PostgreSQL(benchmark::State& s) { lecturaSemanal(s, nProviderPostgres); }
BENCHMARK(BM_Semanal_SQLite)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LecturaSemanal_SQLite)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Semanal_PostgreSQL)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LecturaSemanal_PostgreSQL)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

// A report's run over [desde, hasta]: prints into the program's printer (or its own PDF) and
// answers false when it failed; cuenta gives the lines or employees it printed.
struct Corrida {
    std::function<bool(const QString& pdf)> corre;
    std::function<int()> cuenta;
};
using FabricaCorrida = std::function<Corrida()>;

// One report's repetitions: a fresh body each time, printed to a PDF file.
void reporte(benchmark::State& state, int provider, const FabricaCorrida& fabrica)
{
    Empresa* e = empresa(provider);
    if (!e) {
        state.SkipWithError("engine not available");
        return;
    }
    usa(*e);
    sPrinter::setPreviewHandler([](sPrinter&) {});
    const QString pdf = tempDir().filePath(QStringLiteral("reporte.pdf"));
    int cuenta = 0;
    for (auto _ : state) {
        Corrida c = fabrica();
        if (!c.corre(pdf)) state.SkipWithError("report failed");
        cuenta = c.cuenta();
    }
    state.counters["lineas"] = cuenta;
    sPrinter::setPreviewHandler({});
    kv::setCompanyConnection(nullptr);
}

// The bare ordered read of a report's own statement; none: the employee file with its day rows.
using Lectura = std::function<nRecordset(nConnection&)>;

// The employee file with the range's day rows in employee and date order (or the report's own
// statement), nothing evaluated.
void lectura(benchmark::State& state, int provider, const QDate& desde, const QDate& hasta, const Lectura& propia = {})
{
    Empresa* e = empresa(provider);
    if (!e) {
        state.SkipWithError("engine not available");
        return;
    }
    usa(*e);
    const QString sql = kv::reports::MovimientosSemanales::sentencia(QString(), kv::reports::MovimientosSemanales::Numerico);
    long filas = 0;
    for (auto _ : state) {
        nRecordset rs = propia ? propia(e->cnn) : e->cnn.open(sql, {Sql::fechaParam(desde), Sql::fechaParam(hasta)});
        filas = 0;
        for (; !rs.eof(); rs.moveNext()) {
            benchmark::DoNotOptimize(propia ? rs.value(0).toLongLong() : rs.toLong(QStringLiteral("NTRAB")));
            ++filas;
        }
    }
    state.counters["filas"] = double(filas);
    kv::setCompanyConnection(nullptr);
}

// Prints into the program's printer, then saves its document.
bool aPdf(bool impreso, const QString& pdf) { return impreso && kv::printer().GuardarPDF(pdf); }

const QDate kDia = kInicio.addDays(14);
const QDate kFin = kInicio.addDays(kDias - 1);

struct Caso {
    const char* nombre;
    QDate desde, hasta;
    FabricaCorrida fabrica;
    Lectura lectura = {};
};

// A report's repetitions: each makes a fresh body, corre prints into the program's printer (the
// document then saved as PDF) and cuenta gives the lines or employees it printed.
template <class R>
FabricaCorrida fabricaDe(std::function<bool(R&)> corre, std::function<int(R&)> cuenta)
{
    return [corre, cuenta] {
        auto r = std::make_shared<R>();
        return Corrida{[r, corre](const QString& pdf) { return aPdf(corre(*r), pdf); }, [r, cuenta] { return cuenta(*r); }};
    };
}

// A verification listing over the month: a fresh body printed by corre, its count, beside the
// bare read of its statement over the month.
template <class R>
Caso casoVerificacion(const char* nombre, std::function<bool(R&)> corre, std::function<int(const R&)> cuenta, const QString& sql,
                      const std::function<QVariantList()>& valores)
{
    return {nombre, kInicio, kFin, fabricaDe<R>(corre, cuenta), [sql, valores](nConnection& c) { return c.open(sql, valores()); }};
}

// A listing's options over the month, every status.
template <class O>
O delMes(O o)
{
    o.inicio = kInicio;
    o.fin = kFin;
    o.imprimir = kv::reports::verif::Todos;
    return o;
}

QVariantList fechasMes() { return {Sql::fechaParam(kInicio), Sql::fechaParam(kFin)}; }

void casosVerificacion(std::vector<Caso>& v)
{
    using namespace kv::reports;
    const QString permisos = QStringLiteral(" SELECT MA.*, NNOM, NCCTO, NDEP, NNOMI, NVIGENTE, NPUESTO_DESC");
    const QString empleado = QStringLiteral(" AS MA LEFT JOIN [CATALOGO EMPLEADOS] AS CE ON CE.NTRAB = MA.REG_EMPCVE ");
    v.push_back(casoVerificacion<VerificadorPermisos>(
        "Permisos", [](VerificadorPermisos& r) { auto o = delMes(VerificadorPermisos::Opciones()); return r.imprimir(o); },
        [](const VerificadorPermisos& r) { return r.empleados(); },
        permisos + QStringLiteral(", CE.NDATOS_ADICIONALES FROM [REGISTRO PERMISOS]") + empleado
            + QStringLiteral("WHERE (REG_TipoMovto = 1 OR REG_TipoMovto = 2 OR REG_TipoMovto = 3) AND REG_FECHA BETWEEN ? AND ? "
                             "ORDER BY MA.REG_EMPCVE, REG_FECHA ASC"),
        fechasMes));
    v.push_back(casoVerificacion<VerificadorPermisos>(
        "FaltasParciales",
        [](VerificadorPermisos& r) {
            auto o = delMes(VerificadorPermisos::Opciones());
            o.mostrar[3] = true; // as a click on "Faltas parciales" leaves it
            VerificadorPermisos::marcaMostrar(o, 3);
            return r.imprimir(o);
        },
        [](const VerificadorPermisos& r) { return r.empleados(); },
        permisos + QStringLiteral(" FROM [REGISTRO FALTAS PARCIALES]") + empleado
            + QStringLiteral("WHERE REG_FECHA BETWEEN ? AND ? ORDER BY MA.REG_EMPCVE, REG_FECHA ASC"),
        fechasMes));
    v.push_back(casoVerificacion<VerificadorIncapacidades>(
        "Incapacidades", [](VerificadorIncapacidades& r) { auto o = delMes(VerificadorIncapacidades::Opciones()); return r.imprimir(o); },
        [](const VerificadorIncapacidades& r) { return r.incapacidades(); },
        permisos + QStringLiteral(" FROM [REGISTRO VACACIONES]") + empleado
            + QStringLiteral("WHERE (MA.REG_TIPOMOVTO = 1) AND REG_FECHA BETWEEN ? AND ? ORDER BY MA.REG_EMPCVE, REG_FECHA ASC"),
        fechasMes));
    const QString vacaciones = QStringLiteral(" SELECT MA.*, NNOM, NCCTO, NDEP, NNOMI, NCL, NEMPFECA, NEMPFECB, NFECANT, NVIGENTE, "
                                              "NDATOS_ADICIONALES FROM [REGISTRO DE VACACIONES] AS MA "
                                              "LEFT JOIN [CATALOGO EMPLEADOS] AS CE ON CE.NTRAB = MA.VAC_EMPCVE ");
    v.push_back(casoVerificacion<VerificadorVacaciones>(
        "Vacaciones", [](VerificadorVacaciones& r) { auto o = delMes(VerificadorVacaciones::Opciones()); return r.imprimir(o, 0); },
        [](const VerificadorVacaciones& r) { return r.vacaciones(); },
        vacaciones + QStringLiteral(" WHERE VAC_FECHA BETWEEN ? AND ? ORDER BY MA.VAC_EMPCVE, VAC_FECHA ASC"), fechasMes));
    v.push_back(casoVerificacion<VerificadorVacaciones>(
        "Vacaciones751",
        [](VerificadorVacaciones& r) { auto o = delMes(VerificadorVacaciones::Opciones()); return r.imprimir(o, Insta::kEdicionZeltamora); },
        [](const VerificadorVacaciones& r) { return r.empleados(); }, // this edition counts employees only
        vacaciones + QStringLiteral(" WHERE (VAC_FECHA <= ? AND (VAC_FFIN >= ? OR VAC_FECHA >= ?)) ORDER BY MA.VAC_EMPCVE, VAC_FECHA ASC"),
        [] { return QVariantList{Sql::fechaParam(kFin), Sql::fechaParam(kInicio), Sql::fechaParam(kInicio)}; }));
    v.push_back(casoVerificacion<VerificadorPermisosEspeciales>(
        "PermisosEspeciales",
        [](VerificadorPermisosEspeciales& r) { auto o = delMes(VerificadorPermisosEspeciales::Opciones()); return r.imprimir(o); },
        [](const VerificadorPermisosEspeciales& r) { return r.lineas(); },
        QStringLiteral("SELECT EM.NTRAB, EM.NNOM, RI.*, EM.NCCTO, EM.NDEP, EM.NNOMI, EM.NVIGENTE, EM.NDATOS_ADICIONALES "
                       "FROM [REGISTRO INCIDENCIAS] AS RI LEFT JOIN [CATALOGO EMPLEADOS] AS EM ON RI.INC_EMPCVE = EM.NTRAB "
                       "WHERE (INC_FECHA BETWEEN ? AND ?) ORDER BY NTRAB, INC_FECHA, Inc_Reg ASC"),
        fechasMes));
    // The weeks holding the first and the last day, as the listing finds them in the period history.
    v.push_back(casoVerificacion<VerificadorMovimientosPrenomina>(
        "MovimientosPrenomina",
        [](VerificadorMovimientosPrenomina& r) { auto o = delMes(VerificadorMovimientosPrenomina::Opciones()); return r.imprimir(o); },
        [](const VerificadorMovimientosPrenomina& r) { return r.movimientos(); },
        QStringLiteral("SELECT EM.NTRAB, EM.NNOM, PRE.*, EM.NCCTO, EM.NDEP, EM.NNOMI, EM.NVIGENTE, EM.NDATOS_ADICIONALES, EM.NDISP1 "
                       "FROM [MOVIMIENTOS PRENOMINA] AS PRE LEFT JOIN [CATALOGO EMPLEADOS] AS EM ON PRE.ATRAB = EM.NTRAB "
                       "WHERE ((PRE.IPTIPO = 1 AND PRE.IPNO = ? AND PRE.IPYEAR = ?) OR (PRE.IPTIPO = 1 AND PRE.IPNO = ? AND PRE.IPYEAR = ?)) "
                       "ORDER BY PRE.ATRAB, PRE.AINICIO"),
        [] { return QVariantList{kvbench::semanaDe(kInicio), kInicio.year(), kvbench::semanaDe(kFin), kFin.year()}; }));
    v.push_back(casoVerificacion<VerificadorDesglose>(
        "Desglose", [](VerificadorDesglose& r) { auto o = delMes(VerificadorDesglose::Opciones()); return r.imprimir(o); },
        [](const VerificadorDesglose& r) { return r.lineas(); },
        QStringLiteral("SELECT EM.NTRAB, EM.NNOM, MD.*, EM.NCCTO, EM.NDEP, EM.NNOMI, EM.NVIGENTE, EM.NDATOS_ADICIONALES, EM.NCL, RM.REG_TURNO, "
                       "RM.REG_ENTRADA1, RM.REG_ENTRADA2, RM.REG_SALIDA1, RM.REG_SALIDA2 FROM ([MOVIMIENTOS DESGLOSE DEPARTAMENTO] AS MD "
                       "LEFT JOIN [CATALOGO EMPLEADOS] AS EM ON MD.ATRAB = EM.NTRAB) LEFT JOIN [REGISTRO MOVIMIENTOS] AS RM "
                       "ON RM.REG_EMPCVE = MD.ATRAB AND RM.REG_FCH = MD.AINICIO WHERE (MD.AINICIO BETWEEN ? AND ?) ORDER BY MD.ATRAB, MD.AINICIO"),
        fechasMes));
    // Roster years are whole: the month's year.
    v.push_back(casoVerificacion<VerificadorRoles>(
        "RolesVacaciones", [](VerificadorRoles& r) { auto o = delMes(VerificadorRoles::Opciones()); return r.imprimir(o); },
        [](const VerificadorRoles& r) { return r.lineas(); },
        QStringLiteral(" SELECT MA.*, NNOM, NCCTO, NDEP, NNOMI, NCL, NVIGENTE, NPUESTO_DESC, NDISP3, NDISP4, NDISP5 "
                       " FROM [REGISTRO DE ROLES VACACIONALES2] AS MA LEFT JOIN [CATALOGO EMPLEADOS] AS CE ON CE.NTRAB = MA.ROLEMPCVE "
                       " WHERE ROLYEAR BETWEEN ? AND ? ORDER BY MA.ROLEMPCVE ASC, MA.ROLYEAR, PeriodoRol"),
        [] { return QVariantList{kInicio.year(), kFin.year()}; }));
}

// The incidences report (or edition 751's) over the month, beside the employee file's day rows.
template <class R>
Caso casoIncidencias(const char* nombre)
{
    return {nombre, kInicio, kFin, fabricaDe<R>(
                                       [](R& r) {
                                           typename R::Opciones o = delMes(typename R::Opciones());
                                           return r.imprimir(o);
                                       },
                                       [](R& r) {
                                           int n = 0;
                                           for (int c = 0; c < 5; ++c) n += r.cuenta(kv::reports::ReporteIncidencias::Clase(c));
                                           return n;
                                       })};
}

std::vector<Caso> casos()
{
    using namespace kv::reports;
    std::vector<Caso> v;
    v.push_back({"GraficoGeneral", kInicio, kFin, fabricaDe<GraficoGeneral>(
                                                      [](GraficoGeneral& r) {
                                                          GraficoGeneral::Opciones o;
                                                          o.sel.desde = kInicio;
                                                          o.sel.hasta = kFin;
                                                          o.sel.estatus = SeleccionReporte::Todos;
                                                          o.desglose.fill(true);
                                                          return r.imprimir(o, 0);
                                                      },
                                                      [](GraficoGeneral& r) { return r.lineas(); })});
    v.push_back({"AsistenciaDiaria", kDia, kDia, fabricaDe<AsistenciaDiaria>(
                                                     [](AsistenciaDiaria& r) {
                                                         AsistenciaDiaria::Opciones o;
                                                         o.sel.desde = o.sel.hasta = kDia;
                                                         o.sel.estatus = SeleccionReporte::Todos;
                                                         return r.imprimir(o);
                                                     },
                                                     [](AsistenciaDiaria& r) { return r.mostrados(); })});
    v.push_back({"TotalesTurno", kDia, kDia, fabricaDe<TotalesTurno>(
                                                 [](TotalesTurno& r) {
                                                     TotalesTurno::Opciones o;
                                                     o.sel.desde = o.sel.hasta = kDia;
                                                     return r.imprimir(o);
                                                 },
                                                 [](TotalesTurno& r) { return r.total(TotalesTurno::Activos); })});
    v.push_back({"FaltasDiarias", kInicio, kFin, fabricaDe<FaltasDiarias>(
                                                     [](FaltasDiarias& r) {
                                                         FaltasDiarias::Opciones o;
                                                         o.sel.desde = kInicio;
                                                         o.sel.hasta = kFin;
                                                         o.sel.estatus = SeleccionReporte::Todos;
                                                         return r.imprimir(o);
                                                     },
                                                     [](FaltasDiarias& r) { return r.listados(); })});
    v.push_back({"RetardosDiarios", kInicio, kFin, fabricaDe<RetardosDiarios>(
                                                       [](RetardosDiarios& r) {
                                                           RetardosDiarios::Opciones o;
                                                           o.sel.desde = kInicio;
                                                           o.sel.hasta = kFin;
                                                           o.minutos = 10;
                                                           return r.imprimir(o);
                                                       },
                                                       [](RetardosDiarios& r) { return r.lineas(); })});
    v.push_back({"RetardosFaltas", kInicio, kFin, fabricaDe<RetardosFaltas>(
                                                      [](RetardosFaltas& r) {
                                                          RetardosFaltas::Opciones o;
                                                          o.sel.desde = kInicio;
                                                          o.sel.hasta = kFin;
                                                          return r.imprimir(o);
                                                      },
                                                      [](RetardosFaltas& r) { return r.faltas() + r.retardos(); })});
    // The day-line listings print straight into their own file.
    for (const auto& [nombre, variante] : {std::pair{"EntradasSalidas", ListadoHoras::EntradasSalidas},
                                           std::pair{"HorasExtras", ListadoHoras::HorasExtras}}) {
        v.push_back({nombre, kInicio, kFin, [variante] {
                         auto r = std::make_shared<ListadoHoras>(variante);
                         return Corrida{[r, variante](const QString& pdf) {
                                            ListadoHoras::Opciones o = ListadoHoras::defaults(variante);
                                            o.desde = kInicio;
                                            o.hasta = kFin;
                                            o.imprimir = ListadoHoras::Todos;
                                            return r->imprimirArchivo(o, pdf);
                                        },
                                        [r] { return r->empleados(); }};
                     }});
    }
    v.push_back({"HorasAutorizadas", kInicio, kFin, fabricaDe<HorasAutorizadas>(
                                                        [](HorasAutorizadas& r) {
                                                            HorasAutorizadas::Opciones o = HorasAutorizadas::defaults();
                                                            o.desde = kInicio;
                                                            o.hasta = kFin;
                                                            o.imprimir = HorasAutorizadas::Todos;
                                                            return r.imprimir(o);
                                                        },
                                                        [](HorasAutorizadas& r) { return r.renglones(); })});
    v.push_back({"SemanalExtras", kSemana, kSemana.addDays(6), fabricaDe<SemanalExtras>(
                                                                   [](SemanalExtras& r) {
                                                                       SemanalExtras::Opciones o = SemanalExtras::defaults();
                                                                       o.desde = kSemana;
                                                                       o.hasta = kSemana.addDays(6);
                                                                       o.imprimir = EstatusReporte::Todos;
                                                                       o.excel = false;
                                                                       return r.imprimir(o);
                                                                   },
                                                                   [](SemanalExtras& r) { return r.empleados(); })});
    v.push_back(casoIncidencias<ReporteIncidencias>("Incidencias"));
    v.push_back(casoIncidencias<ReporteZeltamora>("Incidencias751"));
    casosVerificacion(v);
    // The punch log's listing, accepted and refused punches, and the canteen's day counters.
    v.push_back({"NoValidas", kInicio, kFin, fabricaDe<NoValidas>(
                                                 [](NoValidas& r) {
                                                     NoValidas::Opciones o;
                                                     o.sel.desde = kInicio;
                                                     o.sel.hasta = std::min(kFin, kInicio.addDays(29));
                                                     o.sel.estatus = SeleccionReporte::Todos;
                                                     o.incluirValidas = true;
                                                     return r.imprimir(o);
                                                 },
                                                 [](NoValidas& r) { return r.empleados(); })});
    v.push_back({"Fletes", kInicio, kFin, fabricaDe<Fletes>(
                                              [](Fletes& r) {
                                                  Fletes::Opciones o;
                                                  o.asistenciaDesde = kInicio;
                                                  o.asistenciaHasta = kFin;
                                                  o.imprimir = Fletes::Todos;
                                                  o.totales = Fletes::FleteYTurno;
                                                  o.orden = Fletes::Opciones::ordenDe(o.totales);
                                                  return r.imprimir(o);
                                              },
                                              [](Fletes& r) { return r.empleados(); })});
    v.push_back({"Comedor", kInicio, kFin, fabricaDe<Comedor>(
                                               [](Comedor& r) {
                                                   Comedor::Opciones o;
                                                   o.desde = kInicio;
                                                   o.hasta = kFin;
                                                   o.imprimir = Comedor::Todos;
                                                   return r.imprimir(o);
                                               },
                                               [](Comedor& r) { return r.renglones(); })});
    // The movements grid over the month (its longest period, 31 days).
    const QDate finGrid = std::min(kFin, kInicio.addDays(MovimientosGrid::kMaxDias));
    v.push_back({"MovimientosGrid", kInicio, finGrid, fabricaDe<MovimientosGrid>(
                                                          [finGrid](MovimientosGrid& r) {
                                                              MovimientosGrid::Opciones o;
                                                              o.sel.desde = kInicio;
                                                              o.sel.hasta = finGrid;
                                                              o.sel.estatus = SeleccionReporte::Todos;
                                                              return r.Reporte3(o);
                                                          },
                                                          [](MovimientosGrid& r) { return r.empleados(); })});
    v.push_back({"EmpAsistencia", kInicio, kFin,
                 fabricaDe<EmpAsistencia>(
                     [](EmpAsistencia& r) {
                         EmpAsistencia::Opciones o;
                         o.sel.desde = kInicio;
                         o.sel.hasta = kFin;
                         return r.imprimir(o);
                     },
                     [](EmpAsistencia& r) { return r.renglones(); }),
                 [](nConnection& c) {
                     return c.open(EmpAsistencia::sentencia(false, QString(), false, EmpAsistencia::Numerico),
                                   {Sql::fechaParam(QDateTime(kInicio, QTime(0, 0))), Sql::fechaParam(QDateTime(kFin, QTime(23, 59, 59)))});
                 }});
    v.push_back({"Produccion", kInicio, kFin,
                 fabricaDe<Produccion>(
                     [](Produccion& r) {
                         Produccion::Opciones o;
                         o.sel.desde = kInicio;
                         o.sel.hasta = kFin;
                         o.sel.estatus = SeleccionReporte::Todos;
                         return r.imprimir(o);
                     },
                     [](Produccion& r) { return r.renglones(); }),
                 [](nConnection& c) {
                     const QVariantList d{Sql::fechaParam(kInicio), Sql::fechaParam(kFin)};
                     return c.open(Produccion::sentencia(QString(), Produccion::Numerico), d + d);
                 }});
    v.push_back({"MesMovimientos", kInicio, kFin, fabricaDe<MesMovimientos>(
                                                      [](MesMovimientos& r) {
                                                          MesMovimientos::Opciones o;
                                                          o.sel.desde = kInicio;
                                                          o.sel.hasta = kFin;
                                                          o.sel.estatus = SeleccionReporte::Todos;
                                                          o.restarComida = true; // lines 1, 4 and 5, as the window opens
                                                          o.totalEspeciales = true;
                                                          return r.imprimir(o);
                                                      },
                                                      [](MesMovimientos& r) { return r.impresos(); })});
    return v;
}

// Each report and its bare read, SQLite then PostgreSQL, after the weekly report.
void registraCasos()
{
    for (const Caso& c : casos()) {
        for (const auto& [motor, provider] : {std::pair{"SQLite", int(nProviderSqlite)}, std::pair{"PostgreSQL", int(nProviderPostgres)}}) {
            const std::string base = std::string(c.nombre) + "_" + motor;
            benchmark::RegisterBenchmark(("BM_" + base).c_str(),
                                         [c, provider](benchmark::State& s) { reporte(s, provider, c.fabrica); })
                ->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
            benchmark::RegisterBenchmark(("BM_Lectura" + base).c_str(),
                                         [c, provider](benchmark::State& s) { lectura(s, provider, c.desde, c.hasta, c.lectura); })
                ->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria(); // as the program does
    kv::ajustaMemoria();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", tempDir().path().toUtf8());
    registraCasos();
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    if (!g_pg.schema.isEmpty()) g_pg.cnn.execute(QStringLiteral("DROP SCHEMA ") + g_pg.schema + QStringLiteral(" CASCADE"));
    // The connections close while the application still exists.
    g_pg.cnn.close();
    g_sqlite.cnn.close();
    return 0;
}
