#pragma once
// The employment movements of an employee that matter for a run, read from the movement history
// of the employee file, and the effective seniority split into years, fortnights and days.
#include "payroll/prenomina/DiaPrenomina.h"

#include <QString>

#include <vector>

namespace kv::payroll {

// Reads the history (up to 10 entries of 24 characters, newest first: a letter and ddmmyy) into
// movtos: first the hires, rehires and terminations dated after primerDia, newest first (their
// number goes to cuantos), then the movement in force at primerDia ("R" stored as "A"). A history
// of salary changes only counts as a hire at its oldest entry. enPeriodo counts the movements
// that fall inside the run plus the hire in force; the run itself does not use it.
void GET_MOVTOS(const QString& historia, const QDate& primerDia, const QDate& ultimoDia, std::vector<MovimientoIMSS>& movtos,
                int& cuantos, int& enPeriodo);

// Seniority days as years of 360 days, fortnights of 15 and the days left.
void CalcularAntiguedadEfectiva(double dias, double& anios, double& quincenas, double& resto);

} // namespace kv::payroll
