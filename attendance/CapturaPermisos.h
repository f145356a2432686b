#pragma once
// The save of the whole permits window for one employee: permits without pay, with pay, the
// partial absences and the sanctions, each grid's process-log row, and the check for days with
// conflicting incidences after a save that changed anything.
#include "attendance/FaltasParciales.h"
#include "attendance/Permisos.h"

namespace CapturaPermisos {

struct Rejillas {
    QList<Permisos::Fila> sinGoce, conGoce, sanciones;
    QList<FaltasParciales::Fila> parciales;
};

// Saves in the window's order; false at the first grid that failed (what was not saved stays
// changed). modificado: the record bar was marked modified, which runs the conflict check.
bool Grabar(long empleado, Rejillas& r, bool modificado);

// What keeps a changed row with a date from being stored (its days, a partial absence's
// department), named by its grid's title and date; empty when every such row can be stored.
QString faltante(const Rejillas& r);

} // namespace CapturaPermisos
