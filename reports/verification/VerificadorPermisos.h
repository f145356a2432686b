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
    struct Opciones : verif::Seleccion {
        Opciones() { titulo = QStringLiteral("Reporte de captura de Permisos/Sanciones"); }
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
