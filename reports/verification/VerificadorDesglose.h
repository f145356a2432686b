#pragma once
// The departmental breakdown verifier without its window (REP_DESGLOSEDEPTOS): the hours and
// overtime charged to other departments per employee and day, beside the day row's shift and time
// worked; then the count and the hours per charged cost centre and department.
#include "reports/verification/VerifComun.h"

#include <QDate>
#include <QString>

namespace kv::reports {

class VerificadorDesglose {
public:
    struct Opciones : verif::Seleccion {
        Opciones()
        {
            titulo = QStringLiteral("Reporte de desglose por depto");
            imprimir = verif::Todos;
        }
        QString documento, concepto; // "Docto :", "Concepto :": selection texts
    };

    // False when nothing was printed (a refused selection, the dates the wrong way round, a failed read).
    bool imprimir(Opciones& o);
    int lineas() const { return m_lineas; }

private:
    int m_lineas = 0;
};

} // namespace kv::reports
