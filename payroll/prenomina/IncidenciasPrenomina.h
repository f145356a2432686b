#pragma once
// Helpers of the pre-payroll's incidences: absences made of accumulated lateness, and the filter
// of employees whose overtime counts without authorisation.
#include "payroll/prenomina/DiaPrenomina.h"

#include <QString>

#include <vector>

namespace kv::payroll {

// Every porFalta late working days (a day late more than once counts each time when the run
// counts them) turn attendance days, from the day the count is reached on, into absences worth
// valor in all. Returns the total absence value. With porFalta 0 or less nothing is converted;
// a value that is not a multiple of 0.5 stops once it is used up; rest days and holidays are not
// converted.
double FaltasPorRetardo(std::vector<DiaPrenomina>& dias, int porFalta, double valor, bool ignorarRetardoMayor);

// The employee lies in every selection of the automatic-overtime filter (an empty selection
// admits everybody).
struct FiltroSinAutorizacion {
    QString nominas, cctos, clases, deptos, puestos, turnos; // IEXT_NOMI, IEXT_CCTO, IEXT_CLAB, IEXT_DEP, IEXT_PUE, IEXT_TUR
    static constexpr int kAjustes = 6;
    // The company settings, in the order above, and the name a message gives each.
    static QString clave(int ajuste);
    static QString nombre(int ajuste);
    static FiltroSinAutorizacion leer();
    // The message naming the first selection that is no selection; empty when all read.
    QString ilegible() const;
    bool NoValidarAutorizacion(long nnomi, int ccto, int clase, int depto, int puesto, int turnoNomi) const;

private:
    QString* texto(int ajuste);
    const QString* texto(int ajuste) const { return const_cast<FiltroSinAutorizacion*>(this)->texto(ajuste); }
};

} // namespace kv::payroll
