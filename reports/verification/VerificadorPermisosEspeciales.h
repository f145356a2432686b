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
    struct Opciones {
        QString titulo = QStringLiteral("Verificador de permisos especiales");
        // Selection texts ("1,3,5-12"), each written back cleaned; permiso is "Permiso especial".
        QString empleado, turno, ccto, depto, nomina, permiso;
        QString cuentaDepto; // the account box "Departamento" ("01 02")
        QDate inicio, fin;
        int agrupador = 0;
        int adicional1 = 0, adicional2 = 0;
        int imprimir = verif::Vigentes;
        int orden = verif::Numerico;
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
