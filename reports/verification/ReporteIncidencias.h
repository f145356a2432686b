#pragma once
// The incidences report without its window (REP_AUSMOVTOS): per employee, the vacations,
// incapacities with their kind, permits with or without pay, sanctions and special permits with
// their hours marked on the day rows of a range, and the captured special permits of the range;
// counts per kind for the listing or per department and cost centre.
#include "reports/verification/VerifComun.h"

#include <QDate>
#include <QString>

#include <array>

class sPrinter;

namespace kv::reports {

class ReporteIncidencias {
public:
    enum Clase { Vacaciones, Incapacidades, Permisos, Sanciones, PermisosEspeciales };
    struct Opciones : verif::Seleccion {
        Opciones() { titulo = QStringLiteral("Reporte de incidencias "); }
        bool mostrar[5] = {true, true, true, true, true}; // by Clase
    };

    // False when nothing was printed (a refused selection, the dates the wrong way round, no
    // kind chosen, a failed read).
    bool imprimir(Opciones& o);
    // Lines of each kind printed by the last run.
    int cuenta(Clase c) const { return m_cuentas[c]; }
    // The totals' lines: each kind counted above 0, in the order permits, vacations, sanctions,
    // incapacities, special permits, its label at the column and its count at 78.
    static void imprimeClases(sPrinter& p, const std::array<int, 5>& cuentas, int columna);

private:
    int m_cuentas[5] = {0, 0, 0, 0, 0};
};

} // namespace kv::reports
