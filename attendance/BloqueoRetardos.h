#pragma once
// The settings of the lock by accumulated lateness as the settings window reads and saves them,
// and its printed list of cut-off periods.
#include "engine/PeriodosBloqueo.h"

class sPrinter;

namespace BloqueoRetardos {

struct Ajustes {
    bool habilitado = false; // BLOQ_RET 1
    kv::PeriodosBloqueo periodos;
};

// BLOQ_RET, BLOQUEOFEC (the built-in list when blank) and the six filters.
Ajustes leer();
// Writes BLOQMODIF "1" (the terminals reload), BLOQ_RET (stored and in memory), BLOQUEOFEC and
// the filters. True when every write succeeded.
bool grabar(const Ajustes& a);

// A maximum the window accepts: one digit, 1 to 9; 0 is proposed as 3.
bool maximoValido(int maximo);
int maximoPropuesto(int maximo);
// The month name of a row number ("Diciembre", "Enero" ... "Enero"); "" outside 1..14.
QString mesDelRenglon(int renglon);

// "Bloqueos por retardos - Períodos": the stored periods (not the window's unsaved edits).
void reporte(sPrinter& p);

} // namespace BloqueoRetardos
