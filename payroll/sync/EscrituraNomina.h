#pragma once
// What the database run of the payroll synchronisation writes back into the payroll company's
// database (the active employees' shifts, the year's vacation roster) and its small helpers:
// an employee's movement history text and the renumbering of a concept setting.
#include <QString>

class nConnection;

namespace EscrituraNomina {

// Writes each active company employee's shift into NDISP7 of the same active employee of the
// payroll database, in one transaction there. The company employees read, or -1 after a
// failure went to the error reporter (nothing written then).
long ActualizaTurnos(nConnection& nomina);

// Replaces the payroll database's vacation roster by the company's rows of the year, in one
// transaction there. Without rows for the year the payroll table is left as it is. The rows
// copied, or -1 after a failure (the payroll table as it was).
long ActualizaRegistrosVacacionales(nConnection& nomina, int anio);

// The employee's movement history from the payroll database: type letter and DDMMYY per
// movement, newest first, movements "M" left out, padded or cut to 140 characters.
QString GeneraEmpMovtos(nConnection& nomina, long empleado);

// The concept number after the payroll product's increase of concept numbers (101-200 +300,
// 201-250 +600, 251-300 +650; others unchanged).
int conceptoIncrementado(int concepto);
// Stores the renumbered concept under the setting; nothing for 0 or a number out of the ranges.
bool ValidaConceptoIncremento(int concepto, const QString& id);

} // namespace EscrituraNomina
