#pragma once
// The rows of a report's read, employee by employee, until the end or a cancel. The report's run
// says when an employee starts and ends (actual, empieza, termina, saltando, fin); `fila` takes a
// row of the employee being printed. The cancel is looked at only between employees, so an
// employee's lines are never cut in half.
#include "core/CamposEmpleado.h"

#include <QCoreApplication>
#include <QString>

namespace kv::reports {

template <class Corrida, class Recordset, class Impresora, class Fila>
void recorreEmpleados(Corrida& corrida, Recordset& rs, Impresora& p, Fila&& fila)
{
    int modoMensaje = 1;
    bool cancelado = false;
    for (; !rs.eof(); rs.moveNext()) {
        const long ntrab = long(rs.toLong(campos::NTRAB));
        if (ntrab != corrida.actual()) {
            QCoreApplication::processEvents();
            if (p.Cancelado()) {
                cancelado = true;
                break;
            }
            corrida.termina(false);
            corrida.empieza(rs, modoMensaje);
        }
        if (corrida.saltando()) continue;
        fila(rs);
    }
    corrida.termina(cancelado);
    corrida.fin();
}

} // namespace kv::reports
