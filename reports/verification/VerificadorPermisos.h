#pragma once
// The permits verifier without its window (REP_PERMISOS): permits without pay, with pay and
// sanctions, one line per employee and day with counts by kind; or the partial absences, one
// line per captured row.
#include "reports/verification/VerifComun.h"

#include <QDate>
#include <QString>

namespace kv::reports {

class VerificadorPermisos {
public:
    struct Opciones {
        QString titulo = QStringLiteral("Reporte de captura de Permisos/Sanciones");
        // Selection texts ("1,3,5-12"), each written back cleaned.
        QString empleado, turno, ccto, depto, clase, puesto, nomina;
        QString cuentaDepto; // the account box "Departamento" ("01 02")
        QDate inicio, fin;
        int adicional1 = 0, adicional2 = 0;
        int imprimir = verif::Vigentes;
        int orden = verif::Numerico;
        // "Mostrar": permits without pay, with pay, sanctions, partial absences.
        bool mostrar[4] = {true, true, true, false};
    };

    // A click on member n of "Mostrar": partial absences exclude the other three, the last
    // checked member stays checked; the title names what is shown.
    static void marcaMostrar(Opciones& o, int n);

    // Prints the listing the options choose. False when nothing was printed (a refused
    // selection, the dates the wrong way round, no kind, a failed read).
    bool imprimir(Opciones& o);
    // Employee lines of the last run.
    int empleados() const { return m_empleados; }

private:
    int m_empleados = 0;
};

} // namespace kv::reports
