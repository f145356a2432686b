#pragma once
// The employees' salaries by department ([Tabulador por Departamento]) for pricing partial
// absences in a pre-payroll run: read once, ordered by employee. The combined cost-centre and
// department code is split by the common GetCCTO / GetDPTO.
#include "payroll/prenomina/ConceptosPrenomina.h"
#include "payroll/prenomina/LectorIncidencias.h"

#include <vector>

namespace kv::payroll {

class TabuladorDepartamento {
public:
    bool cargar();
    // Department 0: the sum of the employee's salaries, dias unchanged. Another department: the
    // salary and working days of its row (the last one when repeated); 0 and dias unchanged when
    // none. filas: the employee's rows of any department.
    double SueldoTabuladorPorDepto(long empleado, int departamento, int& dias, int& filas);

private:
    struct Fila {
        long ntrab = 0;
        int departamento = 0;
        double sueldo = 0;
        double dias = 0;
    };
    std::vector<Fila> m_filas;
    CursorEmpleado m_c;
};

// Pricing the partial absences of a day, for the edition that captures them by department.
struct AjustesFaltaParcial {
    bool activo = false;          // that edition, with the sanction concept set (CSANCION)
    int conceptoFalta = 0;        // IC_FALTAP
    bool dobleInjustificada = false; // ITPTIP has "S" at position 5: unjustified hours count twice
    bool fraccion = false;        // FALTAPFRACC: the hours are shared among the employee's departments
    static AjustesFaltaParcial leer();
};

// Each of the day's partial absences (hours H in its department): amount = H x salary / working
// days of that department, rounded to cents (0 without working days). A concept number up to 100
// carries the amount on concept 225 instead.
void PreciaFaltasParciales(const std::vector<FaltaParcialPeriodo>& faltas, const QDate& dia, long empleado, int puesto,
                           int turno, TabuladorDepartamento& tabulador, const AjustesFaltaParcial& aj, ConceptosPrenomina& conceptos);

} // namespace kv::payroll
