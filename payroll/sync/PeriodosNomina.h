#pragma once
// Pay periods of the payroll synchronisation: the first-period starts, the insertion of one
// period, the days of a month and the rebuilding of a kind's periods a number of days earlier
// than the payroll product's (weekly, biweekly with the ten-day series, special).
#include <QDate>
#include <QString>
#include <array>

namespace PeriodosNomina {

// IPFECI of period 1 of each payroll type 1..5 (index 0 unused; the zero date when missing).
using Inicios = std::array<QDate, 6>;

// Days of the month in that year (February 29 in years divisible by 4); 0 for another month.
int MES_DIASNATURALES(int mes, int anio);

// Reads period 1 of types 1..5 from the company's [CATALOGO PERIODOS]; types without one keep
// their value. False after a failure went to the error reporter.
bool CargarPeriodos(Inicios& inicios);

// Inserts one period (no calculation dates); the texts are bound values.
bool GrabaRegistro(int tipo, int numero, const QString& nombre, const QDate& inicio, const QDate& fin, int mes,
                   const QString& lugarMes);

// "03 Ene 2022".
QString textoFecha(const QDate& d);

// Number of periods of a fixed-length series of the payroll type (1 or 5), taken from 2022.
int numeroPeriodos(int tipo, int dias);

// Rebuilds the periods of kind 1 (weekly), 2 (biweekly, then the ten-day periods when type 4 is
// in use) or 5 (special): deletes the kind's periods and writes a new series starting desfase
// days before period 1 of the kind. The kind is rebuilt whole or left as it was. False when
// nothing was rebuilt (length 0 on a fixed series: its message; a failure: reported).
bool ARMAPERIODOS(int clase, int desfase, const QString& prefijo, int dias, const Inicios& inicios);

} // namespace PeriodosNomina
