#pragma once
// The employees' salaries by department ([Tabulador por Departamento]) for pricing partial
// absences in a pre-payroll run: read once, ordered by employee. The combined cost-centre and
// department code is split by the common GetCCTO / GetDPTO.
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

} // namespace kv::payroll
