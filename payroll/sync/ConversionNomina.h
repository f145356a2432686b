#pragma once
// How the fields of a payroll row ("|"-separated texts) read as numbers, flags and dates.
#include <QDate>
#include <QString>
#include <stdexcept>

namespace kv::payroll {

// A field that cannot become its column's value: the row goes to the error reporter.
struct FalloFila : std::runtime_error {
    explicit FalloFila(const QString& texto) : std::runtime_error(texto.toStdString()) {}
};

namespace conv {

// The number at the start of the text: blanks, tabs and line feeds anywhere are skipped
// ("01 05" reads 105); sign, digits, one decimal point and an exponent; "&H"/"&O" read hex or
// octal. No digits give 0.
double numero(const QString& texto);
// True only when the number of the text is exactly 1.
bool bandera(const QString& texto);
// "dd/mm/yyyy" by character positions, with rollover (month 13 is January of the next year,
// day 0 the last day of the month before); years 0-29 are 2000-2029 and 30-99 are 1930-1999.
// A part that is not an integer throws FalloFila.
QDate fecha(const QString& texto);
// The text followed by blanks, cut to exactly 30 characters.
QString relleno30(const QString& texto);
// Date of the head of a movement history ("A150320..."): day from characters 2-3, month 4-5,
// year 6-7; the zero date unless the head has 7 characters.
QDate cabezaMovimientos(const QString& historia);

} // namespace conv
} // namespace kv::payroll
