#pragma once
// Seventh days: which unworked working days are absences and which the floating rest day, and
// the seventh-day concept of each day in proportion to the days worked.
#include "payroll/prenomina/AvisosPrenomina.h"
#include "payroll/prenomina/ConceptosPrenomina.h"
#include "payroll/prenomina/DiaPrenomina.h"
#include "payroll/prenomina/OpcionesPrenomina.h"

#include <functional>
#include <vector>

namespace kv::payroll {

struct AjustesSeptimos {
    int diasSep = 0, faltasSep = 0, icDiasLab = 0, icFestPag = 0;
    bool incapacidades = false; // INC_CAP
    int incMaternidad = 0, incRiesgo = 0, incTrayecto = 0, incProfesional = 0, incEnfermedad3 = 0, incEnfermedad4 = 0,
        incInterna = 0;
    int permisoSinGoce = 0, permisoConGoce = 0, sancion = 0;
    bool sinCompensarPermisos = false; // HEXT_CFG "S"
    int edicion = 0;
    bool diasCompletos = false;
    // The payroll company's own absence concepts.
    int conceptoFaltasEmpresa = 0, conceptoFaltasSeptimoEmpresa = 0;
    QString nominasFaltasEmpresa;
    // The seventh-day concept of an incidence kind (CONSEP); none: 0.
    std::function<int(int incidencia)> septimoIncidencia;
    static AjustesSeptimos leer();
};

struct EmpleadoSeptimos {
    long nnomi = 0;
    int ccto = 0, depto = 0, puesto = 0;
    bool noValidado = false;
    bool descansoFlotante = false;
    std::vector<bool> mascaraDescansos; // programmed rest days, day 1 first
    int diasLaborables = 0;             // lowered from 7 to 6 for a 7-day period
    int incapacidadesEnFestivo = 0;
    QDate fechaIngreso;
};

// Marks absences and the floating rest day and adds the seventh-day rows. ultimoDia is the run's
// last day; the ratio of incapacities on holidays it applied comes back.
double CalcularSeptimos(const AjustesSeptimos& a, EmpleadoSeptimos& e, const OpcionesPrenomina& o, bool nominaQuincenal,
                        std::vector<DiaPrenomina>& dias, ConceptosPrenomina& c, AvisosPrenomina& avisos);

// The date of the dias-th working day counted from desde (desde counts as the first), the
// employee's rest days and the holidays skipped; desde - 1 for no days. A span that finds no
// working day within dias weeks and one more stops there.
void DiasExtras(const QDate& desde, int dias, QDate& hasta, const std::function<bool(const QDate&)>& descanso,
                const std::function<bool(const QDate&)>& festivo);

} // namespace kv::payroll
