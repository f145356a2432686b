#pragma once
// Vacations paid complete on their payment day in a pre-payroll run: [REGISTRO DE VACACIONES]
// read once for the run, ordered by employee, and the filters of vacation payment and premium.
#include "payroll/prenomina/ConceptosPrenomina.h"
#include "payroll/prenomina/LectorIncidencias.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace kv::payroll {

// The employee passes a filter of six "|"-separated selections (payroll numbers, labour classes,
// cost centres, payroll shifts, departments, positions); empty parts admit everybody. The text
// is trimmed in place; fewer than six parts answer false.
bool FiltroPrimaoVac(long nnomi, int ccto, int depto, int clase, int turnoNomi, int puesto, QString& filtro);

// The employee's vacation that starts on that date counts half a day (Vac_Dias 0.5).
bool EsMedioDiadeVacaciones(const QDate& fecha, long empleado);

struct AjustesVacaciones {
    bool pagarCompletas = false; // IV_PVACCOM
    bool pagarPrima = false;     // IV_PAGPRIM 1
    int cVacacion = 0, cPrima = 0, cSeptimo = 0;
    int cVac[3] = {0, 0, 0};
    int edicion = 0;
    QString filtroVacaciones, filtroPrima; // VACACFILTR, PRIMAFILTR
    std::function<bool(int concepto)> pagaPorDia; // ICDIAS not empty
    static AjustesVacaciones leer();
};

struct VacacionPeriodo {
    long empleado = 0;
    QDate fecha, fechaPago;
    double dias = 0, dias1 = 0, dias2 = 0, dias3 = 0;
    double septimo = 0;
};

struct EmpleadoVacaciones {
    long ntrab = 0, nnomi = 0;
    int ccto = 0, depto = 0, clase = 0, turnoNomi = 0, puesto = 0;
    int diasLaborables = 0;
    // The employee's rest days and the holidays, for the span of a vacation.
    std::function<bool(const QDate&)> descanso, festivo;
};

class LectorVacaciones {
public:
    // Rows paid up to the run's last day; of an employee without a payment in the run none are
    // kept, and of the others only from the earliest vacation paid in the run on.
    bool cargar(const QDate& ini, const QDate& fin);
    void empleado(const EmpleadoVacaciones& e);
    // The day row of date f marks a vacation payment. Returns false when the employee lies
    // outside the vacation filter (the run then handles the days one by one).
    bool LeerVacaciones(const QDate& f, const QDate& primerDia, const AjustesVacaciones& aj, ConceptosPrenomina& conceptos);

private:
    std::vector<VacacionPeriodo> m_vac;
    CursorEmpleado m_c;
    EmpleadoVacaciones m_e;
    int m_ultimoDia = 0;
};

} // namespace kv::payroll
