#pragma once
// Vacation rosters in a pre-payroll run: the periods assigned to an employee in
// [REGISTRO DE ROLES VACACIONALES2] for the roster being paid become enjoyed and paid vacation
// concepts, with a text that names the period and its dates.
#include "payroll/prenomina/ConceptosPrenomina.h"

#include <QDate>
#include <QString>

namespace kv::payroll {

struct AjustesRolesVacaciones {
    bool usarRoles = false;  // VACROLES
    int anio = 0;            // IGEANO
    int tipoNomina = 0;
    int periodoRol = 0;      // the roster period to pay
    int cDisfrutadas = 0;    // RVAC_DISF
    int cPagadas = 0;        // RVAC_PAGA
    static AjustesRolesVacaciones leer(int tipoNomina, int periodoRol);
};

// Days of one roster period by labour class, period key and complement.
double diasPeriodoRol(int clase, int clave, bool complemento);

// Adds the employee's roster concepts; false when a statement failed (rows added stay).
bool LeerRolesdeVacaciones(long empleado, int clase, int ccto, int depto, int puesto, const AjustesRolesVacaciones& aj,
                           ConceptosPrenomina& conceptos);

} // namespace kv::payroll
