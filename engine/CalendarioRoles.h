#pragma once
// Calendar layouts of the rotation window (three years, one row per month, 37 day slots under
// weekday letters) and of the per-employee programming window (one column per day of the
// working year, 366 in a leap year, with week numbers), and the rest days they paint, as the
// shift resolver answers them.
#include <QDate>
#include <QList>
#include <QString>
#include <QVector>

namespace CalendarioRoles {

// ---- rotation window: rows 1-12 the working year, 13 separator, 14-25 next year, 26
// separator, 27-38 the year after; columns 1..37 day slots.
constexpr int kFilas = 39;
constexpr int kColumnas = 38;
// Row label: "Ene".."Dic", or "-2025 -" on a separator row.
QString etiquetaFila(int anioTrabajo, int fila);
// Weekday (1 Monday .. 7 Sunday) of slot column k: cycling from the weekday of 1 January.
int diaSemanaColumna(int anioTrabajo, int columna);
// "L","M","M","J","V","S","D" of a slot column.
QString letraColumna(int anioTrabajo, int columna);
// Leading blank slots of a month row (0 on separator rows).
int desplazamiento(int anioTrabajo, int fila);
// The date of a cell; invalid for a blank slot or a separator row. A day beyond the month's
// last day is the last day (as the selection reads it).
QDate fechaCelda(int anioTrabajo, int fila, int columna, bool ajustarFinDeMes = false);
// Row and column of a date; false beyond the third year.
bool celda(int anioTrabajo, const QDate& d, int* fila, int* columna);

// ---- per-employee programming window
// Day columns of the working year (366 in a leap year); day k (0-based) is 1 January + k.
int diasDelAnio(int anioTrabajo);
// Week number of each day: week 1 begins on 1 January and a new week begins on every later day
// whose weekday is the week-start weekday.
QVector<int> semanas(int anioTrabajo, int inicioSemana);

// Rest flags of an employee over [ini, fin] as the punch placement applies them (the source
// TURNO_POR chooses, the programmed weeks when its rest days are variable): what a calendar
// repaints after any change. An employee not in the file has none.
QVector<bool> descansosEmpleado(long empleado, const QDate& ini, const QDate& fin);

} // namespace CalendarioRoles
