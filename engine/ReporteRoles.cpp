/*
 * Prints a line per employee with one cell per day, and builds the month, weekday and day headings
 * that stand over the cells. reporte checks the range, takes the headings from encabezados, loads
 * the rest-day cache once and then asks it about each employee in turn. The widths built in
 * encabezados and the column positions computed in reporte describe the same layout, so they have
 * to change together.
 */
#include "engine/ReporteRoles.h"

#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/sPrinter.h"
#include "core/tbEmpleados.h"
#include "engine/tCacheEmpDescansos.h"

namespace ReporteRoles {

Encabezados encabezados(const QDate& ini, const QDate& fin)
{
    Encabezados e;
    e.anchos = QStringLiteral("15,45");
    QString nombreAnterior;
    bool despuesDeNombre = false;
    // An invalid start date ends the loop at once and leaves only the two widths before the days.
    for (QDate d = ini; d.isValid() && d <= fin; d = d.addDays(1)) {
        e.dias += QLatin1Char(' ') + QString::number(d.day()).leftJustified(3) + QLatin1Char('|');
        e.semana += QLatin1Char(' ') + RutinasAsistencia::dia2Str(d.dayOfWeek()).left(3) + QLatin1Char('|');
        // The month is named on the first day of the range and at each change of month.
        if (d == ini || d.month() != d.addDays(-1).month()) {
            nombreAnterior = RutinasAsistencia::Mes2Str(d.month(), 2).trimmed();
            e.meses += QLatin1Char('|') + nombreAnterior;
            despuesDeNombre = true;
        } else if (despuesDeNombre) {
            // The day after the name only fills up its space: Agosto has 6 letters, so 4 blanks
            // follow, and with both bars that makes 12 characters, two cells of 6. A name over 10
            // letters gets no blanks.
            e.meses += QLatin1Char('|') + QString(qMax(0, 10 - int(nombreAnterior.size())), QLatin1Char(' '));
            despuesDeNombre = false;
        } else {
            e.meses += QLatin1Char('|') + QString(5, QLatin1Char(' '));
        }
        e.anchos += QStringLiteral(", 6");
    }
    return e;
}

bool validarFechas(const QDate& ini, const QDate& fin)
{
    if (!ini.isValid() || !fin.isValid()) {
        kv::MsgBox(QStringLiteral("Debe seleccionar la fecha de inicio y fecha fin para el reporte."), kv::vbExclamation);
        return false;
    }
    // Equal dates pass, so a report of a single day is possible.
    if (fin < ini) {
        kv::MsgBox(QStringLiteral("La fecha de inicio debe ser menor a la fecha fin."), kv::vbExclamation);
        return false;
    }
    return true;
}

bool reporte(sPrinter& p, const QDate& ini, const QDate& fin, const QList<long>& empleados, bool turnoEnDesc)
{
    // Refused before anything reaches the printer, so no started report is left open.
    if (!validarFechas(ini, fin)) return false;
    const Encabezados e = encabezados(ini, fin);
    const QString a = QString(9, QLatin1Char(' ')) + QLatin1Char('|') + QString(41, QLatin1Char(' '));
    const QString b = QString(9, QLatin1Char(' ')) + QLatin1Char('|') + QString(40, QLatin1Char(' ')) + QLatin1Char('|');
    // Closed by "|" as B is, so the first day's number starts its own column, not the name's.
    const QString c = QStringLiteral(" Empleado|Nombre") + QString(34, QLatin1Char(' ')) + QLatin1Char('|');
    p.IniciaReporte();
    p.Titulo(QStringLiteral("Roles de descanso por empleado"));
    p.FechaEncabezado(QStringLiteral(" del ") + RutinasAsistencia::Date2Str(ini, 11) + QStringLiteral(" al ")
                      + RutinasAsistencia::Date2Str(fin, 11));
    p.ConfiguraPagina(-1, -1, 2);
    p.AgregaEncabezado(a + e.meses);
    p.AgregaEncabezado(b + e.semana);
    p.AgregaEncabezado(c + e.dias);
    p.AgregaEncabezado(QString());
    p.AnchosColumnas(e.anchos);

    tCacheEmpDescansos cache;
    cache.parametros().TURNOENDESC = turnoEnDesc;
    // Read once for all employees (0) up to the last day, instead of once per employee inside the
    // loop.
    cache.Leer(fin, 0, true);
    tbEmpleados emp;
    for (long n : empleados) {
        // A number of 0 or less ends the list, while an employee who is not on file is only
        // skipped. Cancelling also just leaves the loop: the report is still closed and the result
        // is true.
        if (n <= 0) break;
        if (p.Cancelado()) break;
        if (!emp.Buscar(n, 0)) continue;
        std::vector<bool> descansos;
        std::vector<int> turnos;
        int cuenta = 0, turno = 0;
        bool flotante = false, variable = false;
        // Without turnoEnDesc no shift list is requested, and the work days below stay blank.
        cache.Buscar(n, ini, fin, emp.NDIASDESC, int(emp.NCCTO), emp.NDEP, descansos, turnoEnDesc ? &turnos : nullptr, cuenta,
                     flotante, int(emp.NPUESTO_NO), variable, turno,
                     tCacheEmpDescansos::Rotacion::Ignorada);
        p.ImprimeNumero(n, 9, 0, false, false, 0, 1);
        p.Imprime(QString(emp.nnom).replace(QLatin1Char('/'), QLatin1Char(' ')), 40);
        // Each day in its own column of the widths (15 + 45 before the first), under its heading.
        for (size_t k = 0; k < descansos.size(); ++k) {
            // 15 + 45 = 60 characters come before the days, so the first day starts at column 61
            // and the third at 61 + 12 = 73.
            const int columna = 61 + 6 * int(k);
            if (descansos[k]) {
                p.Imprime(QStringLiteral("   D "), 6, columna);
            } else if (turnoEnDesc) {
                // A work day without a programmed shift shows the employee's own.
                const int t = k < turnos.size() && turnos[k] > 0 ? turnos[k] : emp.NTURNO;
                p.Imprime(QLatin1Char(' ') + QString::number(t).leftJustified(3) + QLatin1Char(' '), 6, columna);
            }
        }
        p.SaltoLinea();
    }
    p.TerminaReporte();
    return true;
}

} // namespace ReporteRoles
