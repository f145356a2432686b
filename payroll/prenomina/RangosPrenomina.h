#pragma once
// The calendar helpers of the pre-payroll: the notes shown when a period's calculation dates
// differ from its payroll dates, the fixed weekly overtime of edition 12, and the hour texts and
// punch hours of the listing and the time cards.
#include "payroll/prenomina/ConceptosPrenomina.h"
#include "payroll/prenomina/DiaPrenomina.h"

#include <QDate>
#include <QString>

#include <vector>

namespace kv::payroll {

// The notes on a modified period: empty when the calculation dates are unset or equal. Only a
// start moved earlier or an end moved earlier is noted.
QString notasRangos(const QDate& ini, const QDate& fin, const QDate& iniPre, const QDate& finPre);

// Edition 12: fixed overtime for periods of 4 or 5 whole weeks; one row per qualifying week on
// shift 2, 3 or 4.
void HorasFijasQuincenales(const std::vector<DiaPrenomina>& dias, int conceptoFijas, int puesto, ConceptosPrenomina& c);

// Hours as "HH:MM" ("" for 0): 7.5 gives " 7:30".
QString HorasF(double horas);

// Hours of a day from its punches (minutes since midnight, negative when absent): the meal break
// between the first exit and the second entry (or a fixed 90 / 45 minutes with restarComida) is
// taken off the last exit; minutosFuera is the time spent outside already measured.
double printHoras(int e1, int s1, int e2, int s2, int permiso, bool restarComida, int minutosFuera = 0);

} // namespace kv::payroll
