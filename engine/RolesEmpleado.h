#pragma once
// What the rest-day programming per employee reads and writes, apart from its window: who may be
// listed (the one employee filter, with the session user's rights), the saved list order, the
// notes of the rest rows and the deletion of an employee's programming.
#include "core/FiltroEmpleados.h"

#include <QDate>
#include <QList>
#include <QString>

namespace RolesEmpleado {

struct Fila {
    long ntrab = 0;
    QString nombre; // "/" shown as " "
};

// Selection of the group listing: interval texts written back cleaned, and the grouper number.
struct Seleccion {
    QString empleados, cctos, deptos;
    int agrupador = 0;
};

// Whether the employee exists, is active and is one the user may handle.
bool empleadoVisible(long empleado,
                     const kv::FiltroEmpleados::Derechos& derechos = kv::FiltroEmpleados::Derechos::sesion());
// The active employees of the selection the user may handle, in the saved order (employees
// without one first, by number). A selection text with anything but numbers, commas and dashes
// is refused with a message (ok false) and lists nothing.
QList<Fila> listar(Seleccion& s, bool* ok = nullptr,
                   const kv::FiltroEmpleados::Derechos& derechos = kv::FiltroEmpleados::Derechos::sesion());
// Stores the list order 1..n of the employees, in one transaction.
bool guardarOrden(const QList<long>& empleados);
// Deletes the employee's rest rows starting between ini and fin; false when he does not exist
// or the delete failed.
bool borrarPrograma(long empleado, const QDate& ini, const QDate& fin);

// One rest row as the calendar's notes show it.
struct Nota {
    QDate fini;
    QString dia;      // rest mask, Monday first
    QString horarios; // Mov_Horarios
    QString usuario;  // name of the user who wrote it
};
// The employee's rest rows from desde on; false when the read failed.
bool notas(long empleado, const QDate& desde, QList<Nota>* out);

} // namespace RolesEmpleado
