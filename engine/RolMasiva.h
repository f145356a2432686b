#pragma once
// Mass rotation assignment: lists employees by filters or from a CSV file, stores the rotation
// in each listed employee's NROLCVE and regenerates their rest-day programming from the
// rotation's calendar, from an explicit effective date on (rows before it are never touched).
// The same regeneration runs for one employee when the rotation window or the employee file
// changes an employee's rotation.
#include "core/FiltroEmpleados.h"
#include "engine/GeneraRoles.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace RolMasiva {

struct Filtros {
    QString nomina, ccto, depto, empleado, clase, turno, puesto; // interval texts "1,3,5-12"
    int agrupador = 0;
};

// Narrows filtro to the boxes and the group of f (texts cleaned in place); false, with the
// message shown, at a refused box. The hour assignment lists its employees the same way.
bool aplicaFiltros(kv::FiltroEmpleados& filtro, Filtros& f);

struct Empleado {
    long ntrab = 0;
    QString nombre; // "/" shown as " "
    int rol = 0;
    int ccto = 0;
    int dep = 0;
    int turno = 0;  // NTURNO
    int puesto = 0; // NPUESTO_NO
    QString grupos; // NGRUPOS
};

// Active employees that meet the filters, within the user's rights (the session user's unless
// given). The interval texts are written back normalised; a text with anything but numbers,
// commas and dashes is refused with a message and lists nothing (ok false).
QList<Empleado> FillGrid(Filtros& f, const kv::FiltroEmpleados::Derechos& derechos = kv::FiltroEmpleados::Derechos::sesion(),
                         bool* ok = nullptr);
// The employees of a CSV file (the leading number of each line). Blank lines are skipped;
// numbers that are not employees the user may see are refused and listed in rechazados.
// A name not ending in "CSV" gives "El archivo debe de ser un csv.". False when unreadable.
bool leerCsv(const QString& archivo, QList<Empleado>* lista, QStringList* rechazados,
             const kv::FiltroEmpleados::Derechos& derechos = kv::FiltroEmpleados::Derechos::sesion());

// Regenerates the employees' rows from the rotation's calendar from desde on (update or
// insert), in one transaction. Employees with programming are left as they are when rol is 0.
// An invalid desde is refused: nothing is deleted without an effective date.
bool ReprocesarRoles2(int rol, const QList<long>& empleados, const QDate& desde, const GeneraRoles::Contexto& ctx);
// Stores the rotation in NROLCVE of each employee and regenerates them, in one transaction.
bool AsignarRoles(int rol, const QList<long>& empleados, const QDate& desde, const GeneraRoles::Contexto& ctx);
// The generate button: checks the rotation, asks, assigns, says "Proceso terminado.".
bool generar(int rol, const QList<long>& empleados, const QDate& desde, const GeneraRoles::Contexto& ctx);
// The silent regeneration of one employee asked by other windows.
bool regenerarEmpleado(int rol, long empleado, const QDate& desde, const GeneraRoles::Contexto& ctx);

} // namespace RolMasiva
