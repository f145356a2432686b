/*
 * Builds a reproducible company in a database and describes, as a list of cases, the reports that
 * can be run over it. cargaEmpresa creates the tables and writes the rows, then clears the company
 * connection, so usa has to select the connection again before a report runs. casos builds
 * descriptions without running a query; a case's factory makes a new report body, wrapped in a
 * Corrida whose two functions share it. Corre must go before cuenta, because the count is read
 * from the body just printed. The fixed dates and random seeds shared by the writers and the cases
 * keep runs comparable.
 */
#pragma once
// The reports' company and the listings printed over it, shared by the report benchmarks: the
// generator's employees with a month of day rows written directly (lateness, overtime partly
// authorised, absences, vacations, canteen registrations), their punch log, attendance-only
// people, production captures and the month's captures of the verification listings; and each
// listing as a case that prints it to PDF, with the bare read of its rows beside it.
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

#include <QCoreApplication>
#include <QDate>
#include <QString>

#include <functional>
#include <random>

namespace kvbench::reportes {

// 1 March 2024 is a Friday. kDia and kFin further down are computed from this date while the
// program starts, so it has to stay defined above them.
inline const QDate kInicio(2024, 3, 1);
// Counts both ends: the last day is kInicio plus 30, 31 March. The loops below run d from 0 to 30
// for the same reason.
constexpr int kDias = 31;
// Fixed by hand, not derived from kInicio: if the month moves, this must move too and still fall
// on a Monday, because the weekly reports take this day plus six as Monday to Sunday, here 4 to 10
// March.
inline const QDate kSemana(2024, 3, 4); // the month's first Monday

// The month's day rows of every employee (kvbench::recorreDiasBench, an absence without a row),
// each with a canteen punch now and then; authorised overtime carries supervisor 1.
inline bool escribeMes(nConnection& c, int n)
{
    // A fixed seed gives the same sequence on each run, so timings compare over equal data. The
    // callback below draws from this generator too: adding, dropping or moving a draw there
    // changes the values that follow it.
    std::mt19937 rnd(20240301);
    // Eleven columns and eleven placeholders, bound by position. A column added here needs its
    // value at the same place in the execute list below.
    const QString sql = QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA1, "
                                       "REG_ENTRADA2, REG_SALIDA2, REG_HEHORAS, REG_HESUPCVE, REG_ESVAC, REG_COM1) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
    // Used for accepted and refused punches alike: Aud_Valido is bound per row. Aud_Fecha takes
    // the moment of the punch, Aud_FechaProc the day it is counted on, and the two can differ on a
    // night shift.
    const QString bitacora = QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, Aud_Fecha, Aud_TipoMov, Aud_Valido, "
                                            "Aud_FechaProc, Aud_EntSalida) VALUES (?, ?, ?, ?, ?, ?)");
    // The callback answers false as soon as a write fails, and true for a day on which there is
    // nothing to write. An absence is therefore a success without a row, not an error.
    return kvbench::recorreDiasBench(n, kInicio, kDias, rnd, [&](const kvbench::DiaBench& d) {
        if (d.falta) return true; // an absence has no day row
        const QDate& f = d.fecha;
        // A negative answer from execute is taken as the failure. The supervisor is derived from
        // the authorised hours, 1 when they are above zero and 0 otherwise, and the last value
        // sets the canteen mark on about one day in three.
        if (c.execute(sql, {Sql::fechaParam(f), d.emp, d.turno, d.e1, d.s1, d.e2, d.s2, d.autorizadas, d.autorizadas > 0 ? 1 : 0,
                            d.vacacion ? 1 : 0, rnd() % 3 == 0 ? 1 : 0})
            < 0)
            return false;
        // The punch log the day came from: its entry and last exit, and one refused punch in twenty days.
        if (d.e1 == 0) return true;
        // Turns a day row's clock value into a moment on day f. The last digit is dropped first,
        // then hours and minutes are split: 17304 / 10 = 1730, which gives 17:30, and 8050 gives
        // 805 and so 08:05.
        const auto hora = [&f](int registro) {
            const int hhmm = registro / 10;
            return QDateTime(f, QTime(hhmm / 100, hhmm % 100));
        };
        // Pairs a moment with its Aud_EntSalida code: 1 for the first entry, 2 for the second
        // exit. The middle exit and entry, s1 and e2, are not logged. Both start on day f; the
        // next line corrects a shift that crosses midnight.
        QList<QPair<QDateTime, int>> log{{hora(d.e1), 1}, {hora(d.s2), 2}};
        // An exit earlier than its entry belongs to the next morning: entry 22:00 and exit 06:00
        // on 5 March become 22:00 on the 5th and 06:00 on the 6th. The row's Aud_FechaProc stays
        // the 5th, the day the shift began.
        if (log[1].first < log[0].first) log[1].first = log[1].first.addDays(1);
        for (const auto& [cuando, es] : log)
            if (c.execute(bitacora, {d.emp, Sql::fechaParam(cuando), 1, true, Sql::fechaParam(f), QString::number(es)}) < 0) return false;
        // In nineteen cases of twenty the left side is true and the insert is skipped. Otherwise a
        // punch with Aud_Valido false is written two minutes after the entry, 08:07 for an entry
        // at 08:05, and its success becomes the day's answer.
        return rnd() % 20 != 0
               || c.execute(bitacora, {d.emp, Sql::fechaParam(hora(d.e1).addSecs(120)), 1, false, Sql::fechaParam(f), QStringLiteral("1")}) >= 0;
    });
}

// Attendance-only people (numbers from kSinNomina on) and their month in the punch log: an entry
// and an exit on working days, now and then a lone punch or a canteen punch; and production
// captures of every third employee's days, half changed by hand, plus his Sundays without a day row.
constexpr long kSinNomina = 900000;

// Has to run after escribeMes, because the production captures are selected from the day rows
// already in the table. Answers false at the first statement that fails; cargaEmpresa calls it
// inside a transaction of its own.
inline bool escribeSinNominaYProduccion(nConnection& c, int n)
{
    // A generator of its own, with another seed: a change to the draws in escribeMes leaves these
    // people's punches as they were.
    std::mt19937 rnd(20240302);
    // There are as many attendance-only people as payroll employees: with n = 50 they are numbered
    // 900001 to 900050. The high base keeps them apart from the employees, whose numbers in the
    // captures below run from 1 to n.
    for (int i = 1; i <= n; ++i)
        if (c.execute(QStringLiteral("INSERT INTO [Catalogo Empleados Asistencia] (EmpCve, EmpNombre, EmpActivo, FIRD, FIRI) "
                                     "VALUES (?, ?, ?, 'Servicio social', 'Enero a junio')"),
                      {qlonglong(kSinNomina + i), QStringLiteral("PRESTADOR/%1").arg(i), true})
            < 0)
            return false;
    // Here the entry or exit code is the literal '0', so these punches do not say which they are,
    // unlike the 1 and 2 written by escribeMes. Five placeholders remain to be bound.
    const QString punch = QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, Aud_Fecha, Aud_TipoMov, Aud_Valido, "
                                         "Aud_FechaProc, Aud_EntSalida) VALUES (?, ?, ?, ?, ?, '0')");
    // The number is cast to qlonglong when it is bound because QVariant has no constructor for a
    // plain long, and the call would be ambiguous.
    for (int i = 1; i <= n; ++i) {
        for (int d = 0; d < kDias; ++d) {
            const QDate f = kInicio.addDays(d);
            // Qt numbers the days from Monday = 1 to Sunday = 7. March 2024 has five Sundays, the
            // 3rd, 10th, 17th, 24th and 31st, which leaves 26 days with punches per person.
            if (f.dayOfWeek() == 7) continue;
            // The day starts with an entry between 08:00 and 08:19, of type 1. This punch is
            // unconditional, so a working day has at least one.
            QList<QPair<QTime, int>> dia{{QTime(8, int(rnd() % 20)), 1}};
            // The exit, 14:00 to 14:29, is left out about one day in twenty, which gives days with
            // an entry and no exit.
            if (rnd() % 20 != 0) dia.append({QTime(14, int(rnd() % 30)), 1});
            // A type 2 punch between 13:00 and 13:29, about one day in three. It is appended after
            // the exit, so rows are not inserted in time order: a 13:10 punch can follow a 14:20
            // one, and a reader that needs order has to sort.
            if (rnd() % 3 == 0) dia.append({QTime(13, int(rnd() % 30)), 2});
            // The punches of these people are written with Aud_Valido false, entry and exit
            // included, and with the calendar day itself as Aud_FechaProc.
            for (const auto& [hora, tipo] : dia)
                if (c.execute(punch, {qlonglong(kSinNomina + i), Sql::fechaParam(QDateTime(f, hora)), tipo, false, Sql::fechaParam(f)}) < 0)
                    return false;
        }
    }
    // One capture per day row of the employees divisible by three, made in the database by a
    // single statement. Among them the even numbers are marked as modified: 6 and 12 get 1, 3 and
    // 9 get 0. CP_Consec2 is 0 here and 1 in the Sunday rows below, which keeps the two sets
    // apart.
    if (c.execute(QStringLiteral("INSERT INTO [CAPTURA DE PRODUCCION] (CP_Supervisor, CP_Consec1, CP_Consec2, CP_Fecha, CP_EMPCVE, "
                                 "CP_Uni1, CP_Cc1, CP_Dp1, CP_Uni2, CP_Cc2, CP_Dp2, CP_Cat, CP_Turno, CP_Usuario, CP_Modificado) "
                                 "SELECT 1, REG_EMPCVE, 0, REG_FCH, REG_EMPCVE, 8, 1, 1, 2, 2, 1, 1, REG_TURNO, 1, CASE WHEN REG_EMPCVE % 2 = 0 THEN 1 ELSE 0 END "
                                 "FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE % 3 = 0"))
        < 0)
        return false;
    // Visits the same employees as the statement above: 3, 6, 9 and so on up to n. With n below 3
    // nothing is written and the result is still success.
    for (int emp = 3; emp <= n; emp += 3)
        for (int d = 0; d < kDias; ++d) {
            const QDate f = kInicio.addDays(d);
            // The reverse of the test used for the punches: here only Sundays pass, so a selected
            // employee gets five captures in the month.
            if (f.dayOfWeek() != 7) continue;
            // These captures fill the first group of units, cost centre and department columns
            // only, and are marked as modified whatever the employee's number. CP_Consec1 repeats
            // the employee number, as in the statement above.
            if (c.execute(QStringLiteral("INSERT INTO [CAPTURA DE PRODUCCION] (CP_Supervisor, CP_Consec1, CP_Consec2, CP_Fecha, CP_EMPCVE, "
                                         "CP_Uni1, CP_Cc1, CP_Dp1, CP_Cat, CP_Turno, CP_Usuario, CP_Modificado) "
                                         "VALUES (1, ?, 1, ?, ?, 4, 1, 1, 1, 1, 1, ?)"),
                          {emp, Sql::fechaParam(f), emp, true})
                < 0)
                return false;
        }
    return true;
}

// The company's tables and data on an open connection: core's, engine's and the report areas'
// tables, the generator's catalogues of `empleados` employees and the month's rows.
inline bool cargaEmpresa(nConnection& cnn, int empleados)
{
    // The registry gathers table definitions first and creates them later in one step, so an area
    // whose table is written or read by a report must be registered before createAll.
    kv::Registro r;
    kv::core::registrar(r);
    kv::schema::registerFrame(r.tablas());
    kv::engine::registrar(r);
    kv::schema::registerPersonnel(r.tablas());
    kv::schema::registerAttendance(r.tablas());
    kv::schema::registerProduction(r.tablas());
    kv::schema::registerPayroll(r.tablas());
    // Leaves before the company connection is touched, so this early exit has nothing to restore.
    if (!r.tablas().createAll(cnn)) return false;
    // The catalogue and capture writers receive no connection, only the company's description, so
    // the company connection must already point at this database when they are called.
    kv::setCompanyConnection(&cnn);
    kvbench::Empresa emp;
    emp.empleados = empleados;
    emp.inicio = kInicio;
    emp.dias = kDias;
    // The order matters and the chain stops at the first failure: employees first, then their day
    // rows, then the captures selected from those rows. The routes are an update, so the employees
    // must exist by then: number 11 gets R12, number 12 gets R1 and number 25 gets R2.
    const bool ok = kvbench::escribeCatalogos(emp) && kv::inTransaction(cnn, [&] { return escribeMes(cnn, emp.empleados); })
                    && kv::inTransaction(cnn, [&] { return escribeSinNominaYProduccion(cnn, emp.empleados); })
                    // Twelve transport routes, in the employee's free text 1.
                    && cnn.execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDISP1 = 'R' || CAST(NTRAB % 12 + 1 AS VARCHAR(5))")) >= 0
                    && kvbench::escribeCapturas(emp);
    // Reached on success and on failure alike, so the global pointer does not outlive this load. A
    // caller that goes on to print has to call usa first.
    kv::setCompanyConnection(nullptr);
    return ok;
}

// The company connection for a run: its settings read, the engine's parameters read again, user 1.
inline void usa(nConnection& cnn)
{
    // Must come before the settings are read, since they belong to the company this connection
    // opens.
    kv::setCompanyConnection(&cnn);
    ConfigEmpresa().Leer(true);
    // The engine's parameters are shared across connections through a static call. Forgetting them
    // here keeps a run on one database from using those of the database before it.
    cParametrosMotor::olvidar();
    Usuario().USER_ID = 1;
}

// Options for the weekly movements over Monday 4 to Sunday 10 March, every status, with the
// cut-off on the week's last day. They are not part of casos: a caller makes the report itself and
// passes them in.
inline kv::reports::MovimientosSemanales::Opciones opcionesSemanal()
{
    kv::reports::MovimientosSemanales::Opciones o;
    o.sel.desde = kSemana;
    o.sel.hasta = kSemana.addDays(6);
    o.sel.estatus = kv::reports::SeleccionReporte::Todos;
    o.corte = kSemana.addDays(6);
    o.minimoMinutos = 30;
    return o;
}

// A report's run over [desde, hasta]: prints into the program's printer (or its own PDF) and
// answers false when it failed; cuenta gives the lines or employees it printed.
struct Corrida {
    // Receives the path of the PDF to write. Timing this call therefore covers printing and saving
    // together.
    std::function<bool(const QString& pdf)> corre;
    // Reads the body that corre filled, so it is meaningful only after corre has answered true.
    std::function<int()> cuenta;
};
using FabricaCorrida = std::function<Corrida()>;

// The bare ordered read of a report's own statement; none: the employee file with its day rows.
using Lectura = std::function<nRecordset(nConnection&)>;

// Prints into the program's printer, then saves its document.
inline bool aPdf(bool impreso, const QString& pdf) { return impreso && kv::printer().GuardarPDF(pdf); }

// 15 March, a Friday near the middle of the month, so the one-day listings have a working day to
// show.
inline const QDate kDia = kInicio.addDays(14);
// The period includes both ends, hence kDias - 1: 1 March plus 30 days is 31 March.
inline const QDate kFin = kInicio.addDays(kDias - 1);

// One report to measure. Cases are written as brace lists in member order, so a new member belongs
// at the end with a default, or the existing lists stop matching.
struct Caso {
    // The pointer is not owned: it has to refer to text that lives as long as the case, such as
    // the string literals used below.
    const char* nombre;
    // These dates describe the period but do not drive the report: the factory's lambdas set their
    // own options. Changing a case's period means changing both places.
    QDate desde, hasta;
    FabricaCorrida fabrica;
    // When left empty, the case has no statement of its own and the general read described at
    // Lectura applies.
    Lectura lectura = {};
    bool piso = false; // also measured against its floor
};

// A report's repetitions: each makes a fresh body, corre prints into the program's printer (the
// document then saved as PDF) and cuenta gives the lines or employees it printed.
template <class R>
FabricaCorrida fabricaDe(std::function<bool(R&)> corre, std::function<int(R&)> cuenta)
{
    // Both functions are captured by value, so the factory can be stored in a case and called long
    // after the lambdas passed in have gone.
    return [corre, cuenta] {
        // Created inside the factory, not captured from outside: a repetition starts with no rows,
        // totals or counters from the one before. The shared pointer keeps the body alive for as
        // long as either function of the Corrida exists.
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
    // The statement is kept by value and the list of values is built anew at each read. The values
    // must match the statement's placeholders in number and order, since nothing here checks them.
    return {nombre, kInicio, kFin, fabricaDe<R>(corre, cuenta), [sql, valores](nConnection& c) { return c.open(sql, valores()); }};
}

// A listing's options over the month, every status.
template <class O>
O delMes(O o)
{
    // Works on a copy and returns it, so the call can wrap a default-built Opciones. It fits
    // option types that have inicio, fin and imprimir; those with a sel member are filled by hand
    // in casos.
    o.inicio = kInicio;
    o.fin = kFin;
    o.imprimir = kv::reports::verif::Todos;
    return o;
}

// The two bounds of a BETWEEN ? AND ?, first day and last day. Statements with another shape
// supply their own list instead.
inline QVariantList fechasMes() { return {Sql::fechaParam(kInicio), Sql::fechaParam(kFin)}; }

// Appends to the caller's list and leaves what is already there, so the position of the call in
// casos decides where these cases appear.
inline void casosVerificacion(std::vector<Caso>& v)
{
    using namespace kv::reports;
    // Stops before FROM so that a case can add columns of its own before naming its table, as the
    // first one does with NDATOS_ADICIONALES.
    const QString permisos = QStringLiteral(" SELECT MA.*, NNOM, NCCTO, NDEP, NNOMI, NVIGENTE, NPUESTO_DESC");
    // Goes right after a table name, which becomes MA. The left join keeps movements whose
    // employee is not in the catalogue, with empty employee columns. The blanks at both ends are
    // needed, because the pieces are joined as they stand.
    const QString empleado = QStringLiteral(" AS MA LEFT JOIN [CATALOGO EMPLEADOS] AS CE ON CE.NTRAB = MA.REG_EMPCVE ");
    // The parentheses around the three types are needed: AND binds tighter than OR, so without
    // them the dates would limit type 3 alone and types 1 and 2 would come from the whole table.
    v.push_back(casoVerificacion<VerificadorPermisos>(
        "Permisos", [](VerificadorPermisos& r) { auto o = delMes(VerificadorPermisos::Opciones()); return r.imprimir(o); },
        [](const VerificadorPermisos& r) { return r.empleados(); },
        permisos + QStringLiteral(", CE.NDATOS_ADICIONALES FROM [REGISTRO PERMISOS]") + empleado
            + QStringLiteral("WHERE (REG_TipoMovto = 1 OR REG_TipoMovto = 2 OR REG_TipoMovto = 3) AND REG_FECHA BETWEEN ? AND ? "
                             "ORDER BY MA.REG_EMPCVE, REG_FECHA ASC"),
        fechasMes));
    // The same report class as the case above, switched to another listing through its options.
    // Its read goes to a different table and has no filter by type.
    v.push_back(casoVerificacion<VerificadorPermisos>(
        "FaltasParciales",
        [](VerificadorPermisos& r) {
            auto o = delMes(VerificadorPermisos::Opciones());
            o.mostrar[3] = true; // as a click on "Faltas parciales" leaves it
            // Called after the flag is set, with the index of the flag that changed, so that the
            // options are in the state a click would leave before printing.
            VerificadorPermisos::marcaMostrar(o, 3);
            return r.imprimir(o);
        },
        [](const VerificadorPermisos& r) { return r.empleados(); },
        permisos + QStringLiteral(" FROM [REGISTRO FALTAS PARCIALES]") + empleado
            + QStringLiteral("WHERE REG_FECHA BETWEEN ? AND ? ORDER BY MA.REG_EMPCVE, REG_FECHA ASC"),
        fechasMes));
    // Reads REGISTRO VACACIONES limited to type 1, which is not the REGISTRO DE VACACIONES of the
    // vacation cases below. The count is of incapacities, not of employees.
    v.push_back(casoVerificacion<VerificadorIncapacidades>(
        "Incapacidades", [](VerificadorIncapacidades& r) { auto o = delMes(VerificadorIncapacidades::Opciones()); return r.imprimir(o); },
        [](const VerificadorIncapacidades& r) { return r.incapacidades(); },
        permisos + QStringLiteral(" FROM [REGISTRO VACACIONES]") + empleado
            + QStringLiteral("WHERE (MA.REG_TIPOMOVTO = 1) AND REG_FECHA BETWEEN ? AND ? ORDER BY MA.REG_EMPCVE, REG_FECHA ASC"),
        fechasMes));
    // Shared by the two vacation cases up to the join; they differ in the WHERE they add and in
    // the edition passed to imprimir.
    const QString vacaciones = QStringLiteral(" SELECT MA.*, NNOM, NCCTO, NDEP, NNOMI, NCL, NEMPFECA, NEMPFECB, NFECANT, NVIGENTE, "
                                              "NDATOS_ADICIONALES FROM [REGISTRO DE VACACIONES] AS MA "
                                              "LEFT JOIN [CATALOGO EMPLEADOS] AS CE ON CE.NTRAB = MA.VAC_EMPCVE ");
    // Selects by the starting date alone: a vacation from 26 February to 5 March is left out,
    // although some of its days fall in the month.
    v.push_back(casoVerificacion<VerificadorVacaciones>(
        "Vacaciones", [](VerificadorVacaciones& r) { auto o = delMes(VerificadorVacaciones::Opciones()); return r.imprimir(o, 0); },
        [](const VerificadorVacaciones& r) { return r.vacaciones(); },
        vacaciones + QStringLiteral(" WHERE VAC_FECHA BETWEEN ? AND ? ORDER BY MA.VAC_EMPCVE, VAC_FECHA ASC"), fechasMes));
    // Selects by overlap: a vacation from 26 February to 5 March starts before the 31st and ends
    // after the 1st, so it is read. The second half of the OR admits a row that starts within the
    // month even if its end date is null. The values go in as last day, first day, first day.
    v.push_back(casoVerificacion<VerificadorVacaciones>(
        "Vacaciones751",
        [](VerificadorVacaciones& r) { auto o = delMes(VerificadorVacaciones::Opciones()); return r.imprimir(o, Insta::kEdicionZeltamora); },
        [](const VerificadorVacaciones& r) { return r.empleados(); }, // this edition counts employees only
        vacaciones + QStringLiteral(" WHERE (VAC_FECHA <= ? AND (VAC_FFIN >= ? OR VAC_FECHA >= ?)) ORDER BY MA.VAC_EMPCVE, VAC_FECHA ASC"),
        [] { return QVariantList{Sql::fechaParam(kFin), Sql::fechaParam(kInicio), Sql::fechaParam(kInicio)}; }));
    // Counts printed lines, since one employee can have several incidences in the month; Inc_Reg
    // settles the order of those on the same date.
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
    // The second left join brings the day row of the same employee and date, so a breakdown
    // without a day row is still read, with empty shift and clock columns. Several breakdowns on
    // one day repeat the same day row.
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
    // Gives no lectura, so the comparison falls to the general read. R must offer Opciones,
    // imprimir and a cuenta that accepts the classes of ReporteIncidencias, because both editions
    // go through this one function.
    return {nombre, kInicio, kFin, fabricaDe<R>(
                                       [](R& r) {
                                           typename R::Opciones o = delMes(typename R::Opciones());
                                           return r.imprimir(o);
                                       },
                                       [](R& r) {
                                           int n = 0;
                                           // Adds the counts of classes 0 to 4. The limit is
                                           // written by hand, so a class added to the enumeration
                                           // needs it raised to enter the total.
                                           for (int c = 0; c < 5; ++c) n += r.cuenta(kv::reports::ReporteIncidencias::Clase(c));
                                           return n;
                                       })};
}

// Builds descriptions only: report bodies and options are made later, inside the factories. The
// list can therefore be asked for before a database is open, for example to register benchmarks by
// name.
inline std::vector<Caso> casos()
{
    using namespace kv::reports;
    std::vector<Caso> v;
    v.push_back({"GraficoGeneral", kInicio, kFin, fabricaDe<GraficoGeneral>(
                                                      [](GraficoGeneral& r) {
                                                          GraficoGeneral::Opciones o;
                                                          o.sel.desde = kInicio;
                                                          o.sel.hasta = kFin;
                                                          o.sel.estatus = SeleccionReporte::Todos;
                                                          // Turns on the whole breakdown, so the measurement
                                                          // covers the report with its sections enabled
                                                          // instead of its default selection.
                                                          o.desglose.fill(true);
                                                          return r.imprimir(o, 0);
                                                      },
                                                      [](GraficoGeneral& r) { return r.lineas(); })});
    v.push_back({"AsistenciaDiaria", kDia, kDia, fabricaDe<AsistenciaDiaria>(
                                                     [](AsistenciaDiaria& r) {
                                                         AsistenciaDiaria::Opciones o;
                                                         // One assignment sets both ends to the same day,
                                                         // which matches the kDia, kDia given to the case.
                                                         o.sel.desde = o.sel.hasta = kDia;
                                                         o.sel.estatus = SeleccionReporte::Todos;
                                                         return r.imprimir(o);
                                                     },
                                                     [](AsistenciaDiaria& r) { return r.mostrados(); })});
    // Its count is the report's total for Activos, a number of people and not of printed lines, so
    // it is not comparable with the line counts of other cases.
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
                                                           // Sets the report's minutes to 10 explicitly, so the
                                                           // number of lines does not depend on the option's
                                                           // default.
                                                           o.minutos = 10;
                                                           return r.imprimir(o);
                                                       },
                                                       [](RetardosDiarios& r) { return r.lineas(); })});
    // Absences and late arrivals are counted apart by the report, and their sum is taken as the
    // size of the listing.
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
        // Does not use fabricaDe, because that path saves the program's printer and this report
        // writes the file itself. The variant is captured by value, since the loop that supplies
        // it has ended when the factory is called. The empty braces leave the read at its default
        // so that piso can be set.
        v.push_back({nombre, kInicio, kFin, [variante] {
                         auto r = std::make_shared<ListadoHoras>(variante);
                         return Corrida{[r, variante](const QString& pdf) {
                                            // Starts from the variant's own defaults and then
                                            // replaces the period and status, so the two variants
                                            // keep the options in which they differ.
                                            ListadoHoras::Opciones o = ListadoHoras::defaults(variante);
                                            o.desde = kInicio;
                                            o.hasta = kFin;
                                            o.imprimir = ListadoHoras::Todos;
                                            return r->imprimirArchivo(o, pdf);
                                        },
                                        [r] { return r->empleados(); }};
                     },
                     {}, true});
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
                                                                       // aPdf saves the printer's document, so the
                                                                       // spreadsheet output is switched off explicitly
                                                                       // instead of relying on the defaults.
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
                                                     // kInicio plus 29 is 30 March, which is earlier than
                                                     // kFin, so the selection covers 30 days of a 31-day
                                                     // month.
                                                     o.sel.hasta = std::min(kFin, kInicio.addDays(29));
                                                     o.sel.estatus = SeleccionReporte::Todos;
                                                     o.incluirValidas = true;
                                                     return r.imprimir(o);
                                                 },
                                                 [](NoValidas& r) { return r.empleados(); }),
                 {}, true});
    v.push_back({"Fletes", kInicio, kFin, fabricaDe<Fletes>(
                                              [](Fletes& r) {
                                                  Fletes::Opciones o;
                                                  o.asistenciaDesde = kInicio;
                                                  o.asistenciaHasta = kFin;
                                                  o.imprimir = Fletes::Todos;
                                                  o.totales = Fletes::FleteYTurno;
                                                  // Derived from the totals chosen on the line above,
                                                  // so it has to follow that line: set earlier, it
                                                  // would be the order for the default totals.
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
    // Uses finGrid both for the case and for the options, so the two periods agree if the grid's
    // limit shortens the month. It is captured by value because the local is gone by the time the
    // factory runs.
    v.push_back({"MovimientosGrid", kInicio, finGrid, fabricaDe<MovimientosGrid>(
                                                          [finGrid](MovimientosGrid& r) {
                                                              MovimientosGrid::Opciones o;
                                                              o.sel.desde = kInicio;
                                                              o.sel.hasta = finGrid;
                                                              o.sel.estatus = SeleccionReporte::Todos;
                                                              return r.Reporte3(o);
                                                          },
                                                          [](MovimientosGrid& r) { return r.empleados(); })});
    // Brings its own read, since this listing does not come from the employee file with its day
    // rows.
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
                     // Takes the statement from the report itself, so the two cannot drift apart.
                     // The bounds carry a time: with a bare 31 March, which means midnight, the
                     // punches made during that day would fall outside.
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
                     // The statement needs the period twice, so the pair is joined to itself:
                     // first day, last day, first day, last day.
                     return c.open(Produccion::sentencia(QString(), Produccion::Numerico), d + d);
                 }});
    // Its count is what the report says it printed, which can be fewer than the employees
    // selected.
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

} // namespace kvbench::reportes
