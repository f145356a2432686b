#pragma once
// The special permits verifier without its window (REP_INCIDENCIAS): the captured special
// permits of a period, each with its kind, its hours between start and end, its units or amount
// and its comment; ends with the count of permit lines.
#include "reports/verification/VerifComun.h"

#include <QDate>
#include <QString>

namespace kv::reports {

class VerificadorPermisosEspeciales {
public:
    struct Opciones : verif::Seleccion {
        Opciones() { titulo = QStringLiteral("Verificador de permisos especiales"); }
        QString permiso; // "Permiso especial": a selection of kinds
        int agrupador = 0;
    };

    // Hours from start to end (punch-time encoding), across midnight; 0 when either is missing.
    static double horas(int inicio, int fin);

    // False when nothing was printed (a refused selection, the dates the wrong way round, a
    // failed read).
    bool imprimir(Opciones& o);
    // Permit lines of the last run.
    int lineas() const { return m_lineas; }

private:
    int m_lineas = 0;
};

} // namespace kv::reports
