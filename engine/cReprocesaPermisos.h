#pragma once
// Rebuilds the hour-permit marks of day rows (Reg_IniPer, Reg_MinPer) from the incidences that
// carry hours, for the employees the session user may handle, in one transaction.
#include <functional>

class cReprocesaPermisos {
public:
    // False when there was nothing to rebuild, the run was cancelled or failed (then nothing
    // changed).
    bool Reprocesa_Permisos();
    long leidos = 0, procesados = 0;
    // Asked when a new employee starts: true stops the run.
    std::function<bool()> cancelado;
    std::function<void(long leidos, long procesados)> avance;
    // Told the number of incidence rows once they are read, and each time a day group starts.
    std::function<void(long total)> inicio;
    std::function<void()> grupo;
    // Set when the run ended on a database error (not on a cancel or for want of rows).
    bool fallo = false;
};
