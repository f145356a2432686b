/*
 * Counts the selected employees of a single day by category and payroll shift, then prints the
 * table and the names behind two of its counts. imprimir clears the last results, runs one query
 * ordered by employee and passes its rows to a Corrida, which settles the employee's state for the
 * day before it judges his day rows. The categories overlap: one employee can add to several.
 * Counts and lists are kept in the report object, so resumen and listas work from them alone and
 * callers can read them after the run.
 */
#include "reports/daily/TotalesTurno.h"

#include "core/FiltroEmpleados.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/tCacheEmpDescansos.h"
#include "payroll/prenomina/IncidenciasReporte.h"
#include "reports/daily/ComunDiarios.h"

#include <QCoreApplication>

namespace kv::reports {

namespace {
const QString dia_kModuloTurnos = QStringLiteral("REP_TOTALESTURNO");
namespace RA = RutinasAsistencia;
} // namespace

// An interval box names the employee column it filters on. The date box names none, because
// imprimir puts the day into the query itself.
CajasReporte TotalesTurno::cajas()
{
    return {{0, Rol::Reporte, "Reporte :"},
            {1, Rol::Titulo, "Nombre :"},
            {Fecha, Rol::Fecha, "Fecha:"},
            {CentroCosto, Rol::Intervalo, "Centro de costo :", "NCCTO"},
            {Departamento, Rol::Intervalo, "Departamento :", "NDEP"},
            {Turno, Rol::Intervalo, "Turno :", "NTURNONOMI"},
            {Nomina, Rol::Intervalo, "Nómina", "NNOMI"},
            {Empleado, Rol::Intervalo, "No. de empleado :", "NTRAB"},
            {Clase, Rol::Intervalo, "Clase lab:", "NCL"},
            {Puesto, Rol::Intervalo, "Puesto :", "NPUESTO_NO"}};
}

TotalesTurno::Opciones::Opciones() : sel(cajas())
{
    sel.titulo = QStringLiteral("Reporte totales por turno");
    // Discharged employees are read too.
    sel.estatus = SeleccionReporte::Todos;
}

// Column 0 is left out because shifts are numbered from 1.
int TotalesTurno::total(int categoria) const
{
    const auto& f = m_cuentas[size_t(categoria)];
    return f[1] + f[2] + f[3];
}

// Employee 1234 is padded to seven places and followed by three spaces, so the names line up from
// the eleventh character. A longer number is not cut and pushes its name to the right.
void TotalesTurno::AgregaBajaYAsist(long empleado, const QString& nombre)
{
    m_bajas << QString::number(empleado).leftJustified(7) + QStringLiteral("   ") + nombre;
}

// Here the number is right-aligned: 1234 gets five spaces before it and two after, and the name
// starts at the twelfth character. descanso chooses between the rest list and the list of those
// who do not check.
void TotalesTurno::AgregaNochecan(long empleado, const QString& nombre, bool descanso)
{
    (descanso ? m_descansos : m_noChecan) << QString::number(empleado).rightJustified(9) + QStringLiteral("  ") + nombre;
}

// One run: the day, its rest programming, holidays and incidences, and the employee being counted.
struct TotalesTurno::Corrida {
    Corrida(TotalesTurno& r, const QDate& d) : rep(r), D(d) {}
    void prepara();
    void empleado(nRecordset& rs);
    void sinChecar();
    void filaDelDia(const nRecordset& rs);
    int ultimo(const QString& sqlUltimo, const QString& columna) const;
    // turno picks the column, so it has to be set for the current employee before anything is
    // counted.
    void cuenta(int categoria) { ++rep.m_cuentas[size_t(categoria)][size_t(turno)]; }

    TotalesTurno& rep;
    const QDate D;
    tCacheEmpDescansos descansos;
    // Holds for the whole run: a holiday is a rest day for every employee.
    bool festivo = false;
    payroll::IncidenciasReporte incidencias;
    // The employee being counted.
    long ntrab = 0;
    QString nombre;
    int turno = 1;
    // Set afresh by empleado for each employee; sinChecar and filaDelDia only read them.
    bool activo = false, descansa = false, flotante = false, noValidar = false, especial = false;
};

// Loads what depends on the day alone, once, before the first employee is counted.
void TotalesTurno::Corrida::prepara()
{
    descansos.Leer(D, 0, true);
    std::vector<bool> festivos;
    int cuantos = 0;
    RA::LeerFestivos(festivos, D, D, cuantos);
    // The range is one day long, so slot 0 is that day; an empty answer means no holiday.
    festivo = !festivos.empty() && festivos[0];
}

// The latest incapacity or permit record of a flagged day; a missing one counts as what the
// caller says (an internal incapacity, no permit line) and the run goes on.
int TotalesTurno::Corrida::ultimo(const QString& sqlUltimo, const QString& columna) const
{
    // The values go in as employee, then day, the order both callers' queries use. Those queries
    // sort the newest first and stop at the day, so with records of the 3rd and the 10th, the 12th
    // takes the one of the 10th.
    nRecordset r = kv::sql::abrir(sqlUltimo, {qlonglong(ntrab), Sql::fechaParam(D)}, {dia_kModuloTurnos, QStringLiteral("Reporte")});
    // A failed read gives -1 just as a missing record does.
    return r.ok() && !r.eof() ? int(r.toLong(columna)) : -1;
}

// An employee's rows: his state of the day, then each day row (rs left on the next employee).
void TotalesTurno::Corrida::empleado(nRecordset& rs)
{
    ntrab = long(rs.toLong(QStringLiteral("NTRAB")));
    nombre = rs.text(QStringLiteral("NNOM"));
    QString movtos = rs.text(QStringLiteral("MOVTOS"));
    std::vector<bool> activos;
    RA::GetDiasMovimientos_IMSSAN(D, D, movtos, activos);
    // No answer for the day counts as not active.
    activo = !activos.empty() && activos[0];
    std::vector<bool> rest;
    int cuentaDescansos = 0, turnoProgramado = 0;
    bool variable = false;
    flotante = false;
    // flotante is cleared beforehand so that a floating rest found for the previous employee does
    // not carry over.
    descansos.Buscar(ntrab, D, D, rs.text(QStringLiteral("NDIASDESC")), int(rs.toLong(QStringLiteral("NCCTO"))),
                     int(rs.toLong(QStringLiteral("NDEP"))), rest, nullptr, cuentaDescansos, flotante,
                     int(rs.toLong(QStringLiteral("NPUESTO_NO"))), variable, turnoProgramado);
    descansa = (!rest.empty() && rest[0]) || festivo;
    // Keeps the shift inside the table's columns: 0 or a missing shift counts as 1, and 5 counts
    // as 3.
    turno = std::clamp(int(rs.toLong(QStringLiteral("NTURNONOMI"))), 1, 3);
    noValidar = rs.toBool(QStringLiteral("NNOVALIDAR"));
    if (activo) cuenta(Activos);
    // These employees are listed whether or not they have punches. sinChecar is not called for
    // them, so they cannot enter the same count a second time as resting.
    if (rs.toBool(QStringLiteral("NVIGENTE")) && noValidar) {
        cuenta(SinFaltaSinAsistencia);
        rep.AgregaNochecan(ntrab, nombre, false);
    }
    const std::vector<payroll::IncidenciaReporte> delDia = incidencias.del(ntrab);
    // Only the first incidence of the day decides.
    especial = !delDia.empty() && (delDia.front().tipoMov == 4 || delDia.front().tipoMov == 5);
    if (especial) cuenta(PermisoEspecial);
    // The outer join gives an employee without a row for the day a single record with an empty
    // date, so one moveNext reaches the next employee.
    if (rs.isNull(QStringLiteral("REG_FCH"))) {
        if (activo && !noValidar) sinChecar();
        rs.moveNext();
        return;
    }
    // Relies on the query's order by number; the end of the rows is tested before the number is
    // read.
    for (; !rs.eof() && long(rs.toLong(QStringLiteral("NTRAB"))) == ntrab; rs.moveNext()) filaDelDia(rs);
}

// A day without punches nor flags of an active employee who validates the clock.
void TotalesTurno::Corrida::sinChecar()
{
    // Rest comes first, then the special permit, which empleado has already counted, so nothing is
    // added for it here. What remains is a floating rest or, failing that, an unjustified absence.
    // An employee on a holiday is therefore never counted as absent by this route.
    if (descansa) {
        cuenta(SinFaltaSinAsistencia);
        rep.AgregaNochecan(ntrab, nombre, true);
    } else if (!especial) {
        cuenta(flotante ? DescansosFlotantes : FaltaInjustificada);
    }
}

void TotalesTurno::Corrida::filaDelDia(const nRecordset& rs)
{
    // Only whether the sum is above zero matters: one punch out of the four is enough for
    // attendance.
    const qint64 checadas = rs.toLong(QStringLiteral("REG_ENTRADA1")) + rs.toLong(QStringLiteral("REG_SALIDA1"))
                            + rs.toLong(QStringLiteral("REG_ENTRADA2")) + rs.toLong(QStringLiteral("REG_SALIDA2"));
    const qint64 esInc = rs.toLong(QStringLiteral("REG_ESINC")), esPer = rs.toLong(QStringLiteral("REG_ESPER"));
    const qint64 esVac = rs.toLong(QStringLiteral("REG_ESVAC")), esSan = rs.toLong(QStringLiteral("REG_ESSAN"));
    if (checadas > 0) {
        cuenta(Asistencia);
        // Someone not active on the day counts as present and also as discharged with punches, so
        // attendance can exceed the active count.
        if (!activo) {
            cuenta(BajasConAsistencia);
            rep.AgregaBajaYAsist(ntrab, nombre);
        }
    } else if (esInc + esPer + esVac + esSan == 0 && activo && !noValidar) {
        sinChecar();
    }
    // The flags are judged apart from the punches and from each other: a day with punches and a
    // vacation flag counts in both categories.
    if (esInc == 1) {
        const int tipo = ultimo(QStringLiteral("SELECT REG_TIPOINC FROM [REGISTRO VACACIONES] WHERE REG_EMPCVE = ? AND REG_FECHAAPLI <= ? "
                                               "AND REG_TIPOMOVTO = 1 ORDER BY REG_FECHAAPLI DESC"),
                                QStringLiteral("REG_TIPOINC"));
        // The last case takes every other type, including the -1 of a missing record.
        cuenta(tipo == 1 ? IncapMaternidad : tipo == 2 ? IncapRiesgo : tipo == 3 ? IncapEnfermedad : IncapInterna);
    }
    if (esPer == 1) {
        const int tipo = ultimo(QStringLiteral("SELECT REG_TIPOMOVTO FROM [REGISTRO PERMISOS] WHERE REG_EMPCVE = ? AND REG_FECHA <= ? "
                                               "AND (REG_TIPOMOVTO = 1 OR REG_TIPOMOVTO = 2) ORDER BY REG_FECHA DESC"),
                                QStringLiteral("REG_TIPOMOVTO"));
        // Without a record neither branch applies and the permit is not counted.
        if (tipo == 1) cuenta(PermisoSinGoce);
        else if (tipo == 2) cuenta(PermisoConGoce);
    }
    // Any positive vacation value counts, while the other three flags count only when they are
    // exactly 1.
    if (esVac > 0) cuenta(Vacaciones);
    if (esSan == 1) cuenta(FaltaSancion);
}

bool TotalesTurno::imprimir(Opciones& o)
{
    // Cleared before anything can fail, so a refused run shows no counts from the one before.
    m_cuentas = {};
    m_noChecan.clear();
    m_descansos.clear();
    m_bajas.clear();
    SeleccionReporte& sel = o.sel;
    // Without a valid date the report is for today.
    Corrida c(*this, sel.desde.isValid() ? sel.desde : QDate::currentDate());
    // Overrides the caller's choice, in his options too: without the discharged employees the
    // count of those with punches would miss them.
    sel.estatus = SeleccionReporte::Todos;
    kv::FiltroEmpleados filtro(QString(), kv::FiltroEmpleados::Derechos::consulta());
    if (!sel.filtrar(filtro, sel.titulo)) return false;
    c.prepara();

    // The day comes first because its question mark stands in the subquery, ahead of the filter's.
    QVariantList valores{Sql::fechaParam(c.D)};
    valores << filtro.valores();
    const QString cond = filtro.condicion();
    // The day is tested inside the subquery, not in WHERE, so employees without a row that day are
    // kept; they are the ones who may turn out absent.
    const QString sql = QStringLiteral("SELECT EM.NTRAB, EM.NNOM, RM.REG_FCH, RM.REG_ENTRADA1, RM.REG_ENTRADA2, RM.REG_SALIDA1, RM.REG_SALIDA2, "
                                       "EM.NCCTO, EM.NDEP, EM.MOVTOS, RM.REG_ESVAC, RM.REG_ESPER, RM.REG_ESSAN, RM.REG_ESINC, EM.NNOVALIDAR, "
                                       "EM.NVIGENTE, EM.NDIASDESC, EM.NPUESTO_NO, EM.NTURNONOMI, EM.NDATOS_ADICIONALES "
                                       "FROM [CATALOGO EMPLEADOS] AS EM LEFT JOIN (SELECT * FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH = ?) AS RM "
                                       "ON RM.REG_EMPCVE = EM.NTRAB")
                        + (cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond) + QStringLiteral(" ORDER BY NTRAB, REG_FCH");
    nRecordset rs = kv::sql::abrir(sql, valores, {dia_kModuloTurnos, QStringLiteral("Reporte")});
    if (!rs.ok()) return false;

    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.Titulo(QStringLiteral("Totales por turno del día ") + fechaCaja(c.D));
    // Each shift's heading ends where its right-aligned counts end.
    p.AgregaEncabezado(QStringLiteral("Descripción                        Turno 1        Turno 2      Turno 3     T o t a l"));
    // Must be loaded before the loop, where empleado asks for each employee's incidences.
    c.incidencias.CargarIncidendias(c.D, c.D, true, dia_kModuloTurnos);
    while (!rs.eof()) {
        QCoreApplication::processEvents();
        if (p.Cancelado()) break;
        // The additional data belong to the employee, so all his rows give the same answer and a
        // rejected one drops out row by row.
        if (!sel.adicionalesCoinciden(rs.text(QStringLiteral("NDATOS_ADICIONALES")))) {
            rs.moveNext();
            continue;
        }
        c.empleado(rs);
    }
    resumen();
    listas();
    p.TerminaReporte();
    return true;
}

void TotalesTurno::resumen()
{
    sPrinter& p = kv::printer();
    // One text, the three shifts, the total and a second text, in the order linea passes them.
    const QString picture = QStringLiteral("\\                          \\       ###,##0        ###,##0      ###,##0       ###,##0     \\                                       \\");
    const auto linea = [&](const QString& etiqueta, const std::array<int, 4>& f, const QString& segundo = QString()) {
        p.ImprimeFormato(picture, {etiqueta, f[1], f[2], f[3], f[1] + f[2] + f[3], segundo});
    };
    const auto fila = [this](int categoria) { return m_cuentas[size_t(categoria)]; };
    const auto regla = [&p](QChar c) {
        p.Imprime(QString(18, QLatin1Char(' ')) + QString(63, c), 80, 5);
        p.SaltoLinea();
    };
    linea(QStringLiteral("ACTIVOS"), fila(Activos));
    linea(QStringLiteral("ASISTENCIA"), fila(Asistencia));
    regla(QLatin1Char('-'));
    // Can go below zero: with 10 active employees all present and one discharged employee with
    // punches in the same shift, the row shows 10 - 11 = -1.
    std::array<int, 4> dif{};
    for (int t = 1; t <= 3; ++t) dif[size_t(t)] = fila(Activos)[size_t(t)] - fila(Asistencia)[size_t(t)];
    linea(QStringLiteral("DIFERENCIAS"), dif);
    regla(QLatin1Char('='));
    p.SaltoLinea();

    struct Renglon {
        const char* etiqueta;
        int categoria;
    };
    static const Renglon ausencias[] = {{"FALTA INJUSTIFICADA", FaltaInjustificada}, {"DESCANSOS FLOTANTES", DescansosFlotantes},
                                        {"PERMISO ESPECIAL", PermisoEspecial},       {"VACACIONES", Vacaciones},
                                        {"PERMISO C/GOCE", PermisoConGoce},          {"PERMISO S/GOCE", PermisoSinGoce},
                                        {"INCAP X ENFERMEDAD", IncapEnfermedad},     {"INCAP X RIESGO DE TRAB.", IncapRiesgo},
                                        {"INCAP X MATERNIDAD", IncapMaternidad},     {"INCAP INTERNA", IncapInterna},
                                        {"FALTA X SANCIÓN", FaltaSancion}};
    std::array<int, 4> suma{};
    // Each category is added to the sum before the test that may skip its line. Only the floating
    // rests are left out when they are zero; the other rows print even then.
    for (const Renglon& r : ausencias) {
        for (int t = 1; t <= 3; ++t) suma[size_t(t)] += fila(r.categoria)[size_t(t)];
        if (r.categoria == DescansosFlotantes && total(DescansosFlotantes) == 0) continue;
        linea(QString::fromUtf8(r.etiqueta), fila(r.categoria));
    }
    regla(QLatin1Char('-'));
    // Need not match DIFERENCIAS: an employee with punches and a vacation flag adds one here and
    // nothing there, while those neither absent nor present are missing from this sum.
    linea(QStringLiteral("TOTAL AUSENTISMOS"), suma);
    regla(QLatin1Char('='));
    p.SaltoLinea(2);
    linea(QStringLiteral("SIN FALTA Y SIN ASISTENCIA"), fila(SinFaltaSinAsistencia));
    // The note says what the count holds; beside the counts it would stand under no heading.
    p.Imprime(QStringLiteral("Empleados que no checan o descansos"), 40, 5);
    p.SaltoLinea();
    p.Imprime(QStringLiteral("(Detalle en la siguiente hoja)"));
    p.SaltoLinea(2);
    linea(QStringLiteral("DADOS DE BAJA CON ASISTENCIA"), fila(BajasConAsistencia));
}

// The employees behind the last two counts, on a page of their own.
void TotalesTurno::listas()
{
    sPrinter& p = kv::printer();
    p.NuevaPagina();
    p.LimpiaEncabezado();
    p.AgregaEncabezado(QStringLiteral(" Empleado  N  o   m   b   r   e"));
    // Also used for an empty list, which then prints only its total of 0.
    const auto lista = [&p](const QStringList& l) {
        for (const QString& e : l) {
            p.Imprime(e, 50);
            p.SaltoLinea();
        }
        // Each list counts its own employees.
        p.Imprime(QStringLiteral("Total empleados: ") + QString::number(l.size()));
        p.SaltoLinea(2);
    };
    // With nothing to list the page still comes, with its header.
    if (total(SinFaltaSinAsistencia) == 0 && total(BajasConAsistencia) == 0) p.SaltoLinea();
    // The count covers both lists, as each addition to it in the run also adds a name to one of
    // them. With names in just one, the other still prints its title and a total of 0.
    if (total(SinFaltaSinAsistencia) > 0) {
        p.SaltoLinea();
        p.Imprime(QStringLiteral("EMPLEADOS SIN FALTA Y SIN ASISTENCIA"));
        p.SaltoLinea(2);
        p.Imprime(QStringLiteral("Empleados marcados como 'No validar checador'"));
        p.SaltoLinea();
        lista(m_noChecan);
        p.Imprime(QStringLiteral("Empleados detectados como descansos"));
        p.SaltoLinea();
        lista(m_descansos);
    }
    if (total(BajasConAsistencia) > 0) {
        p.Imprime(QStringLiteral("EMPLEADOS DADOS DE BAJA Y CON ASISTENCIA"));
        p.SaltoLinea(2);
        // These names get no total line of their own; their number stands in the summary.
        for (const QString& e : m_bajas) {
            p.Imprime(e);
            p.SaltoLinea();
        }
    }
}

} // namespace kv::reports
