#pragma once
// Production hours and the departmental breakdown of an employee's days in a pre-payroll run:
// the breakdown copied into the production capture once per run, and the employee's production
// entries (read once for the run) spread over the day records.
#include "payroll/prenomina/DiaPrenomina.h"

#include <QDate>

#include <vector>

namespace kv::production {
class cProduccion;
}

namespace kv::payroll {

// The period's breakdown becomes the production capture of the period: the rows this copy wrote
// before (supervisor 0) are replaced, the supervisors' own captures stay; all or nothing.
bool TraspasaDesglose(const QDate& ini, const QDate& fin);
// The employee's production entries over the days (current entry list of prod, already filtered).
// False when an entry falls outside the days or a day would need a seventh slot: the employee's
// distribution ends there.
bool CalculaProduccionDesglose(kv::production::cProduccion& prod, std::vector<DiaPrenomina>& dias, const QDate& primerDia);
bool CalculaProduccionCaptura(kv::production::cProduccion& prod, std::vector<DiaPrenomina>& dias, const QDate& primerDia,
                              bool ignorarHoras);

} // namespace kv::payroll
