#pragma once
// Mass deletion of captured movements over a date range and an employee selection: clock
// punches and canteen counters of the day rows (with their audit rows), incidences, and
// authorised overtime. The preview counts exactly the rows the deletion then changes: both apply
// the same selection and the user's rights, and each employee is deleted in one transaction.
#include "core/FiltroEmpleados.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace BorradoMasivo {

// The kinds, in the order of the window's check boxes.
enum Tipo { Reloj = 0, Incidencias = 1, Comedor = 2, HorasExtras = 3 };

struct Seleccion {
    QDate ini, fin;
    bool tipos[4] = {false, false, false, false};
    // "Nómina", "Centro de costo :", "Departamento :", "No de empleado :", "Clase laboral :",
    // "Turno del mov.", "Puesto :" as interval texts ("1,3,5-12"); written back normalised.
    QString stxt[7];
};

struct Conteo {
    int tipo;
    QString etiqueta;
    long cuenta;
};

// The preview: one count per ticked kind, in the order clock punches, incidences, canteen
// (meals, not rows), overtime. ok false (and nothing counted) when a selection text is refused.
// empleados: how many employees the deletion would change.
QList<Conteo> Vista(Seleccion& sel, const kv::FiltroEmpleados::Derechos& derechos = kv::FiltroEmpleados::Derechos::sesion(),
                    bool* ok = nullptr, long* empleados = nullptr);

struct Resultado {
    int empleados = 0; // employees whose rows were changed (committed)
    bool ok = true;    // false after a failure: that employee rolled back, the run ended
};

// Deletes what the preview counted: clock punches, canteen counters, incidences and overtime
// in that order, employee by employee.
Resultado Borrar(Seleccion& sel, const kv::FiltroEmpleados::Derechos& derechos = kv::FiltroEmpleados::Derechos::sesion());

// How one incidence row is deleted: the incidence window's delete unless another is installed
// (an empty function gives that default back).
using BorraIncidencia = std::function<bool(long empleado, const QDate& fecha, int reg)>;
void setBorraIncidencia(BorraIncidencia f);

} // namespace BorradoMasivo
