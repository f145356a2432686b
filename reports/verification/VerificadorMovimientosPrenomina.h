#pragma once
// The pre-payroll movements verifier without its window (REP_CAPMOV, id REP_CAPMOVTOS): the
// captured pre-payroll movements of the payroll periods that hold the first or the last date, one
// line each under its employee, then their count and the units per concept.
#include "reports/verification/VerifComun.h"

#include <QDate>
#include <QString>

namespace kv::reports {

class VerificadorMovimientosPrenomina {
public:
    struct Opciones : verif::Seleccion {
        Opciones() { titulo = QStringLiteral("Reporte de Captura de Prenomina"); }
        QString documento, concepto; // "Docto :", "Concepto :": selection texts
    };

    // False when nothing was printed (a refused selection, the dates the wrong way round, a failed read).
    bool imprimir(Opciones& o);
    int movimientos() const { return m_movimientos; }

private:
    int m_movimientos = 0;
};

} // namespace kv::reports
