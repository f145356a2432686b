#pragma once
// "Roles de descanso por empleado": one line per listed employee with one cell per day of a
// range, "D" on a rest day and, when rows carry shifts (TURNOENDESC), the shift of a work day.
// Rest days and shifts come from the engine's rest-day cache, as on the programming window.
#include <QDate>
#include <QList>
#include <QString>

class sPrinter;

namespace ReporteRoles {

struct Encabezados {
    QString meses;   // "|Agosto|    |Septiembre"
    QString semana;  // " Vie| Sáb| Dom|"
    QString dias;    // " 30 | 31 | 1  |"
    QString anchos;  // "15,45, 6, 6, 6"
};
Encabezados encabezados(const QDate& ini, const QDate& fin);

// Checks the range, with the window's warnings. True when it may be printed.
bool validarFechas(const QDate& ini, const QDate& fin);

// Prints the report for the employees (in list order) over [ini, fin]; turnoEnDesc as the
// company setting TURNOENDESC. False when the range is refused.
bool reporte(sPrinter& p, const QDate& ini, const QDate& fin, const QList<long>& empleados, bool turnoEnDesc);

} // namespace ReporteRoles
