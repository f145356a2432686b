#pragma once
// The shifts an employee may work on a date's weekday, with their scheduled times: what the
// assigned-shift listing shows beside the manual punch editor.
#include <QDate>
#include <QVector>

class cTurnosAsignados {
public:
    struct Fila {
        int turno = 0;
        int entrada = 0, salida = 0, salidaComida = 0, regresoComida = 0; // seconds since midnight, 0 none
    };
    // Only when shifts come by cost centre (TURNO_POR exactly "C"): the shifts of the employee's
    // cost centre, ordered by entry. actual receives the row of the given shift, -1 when absent.
    static QVector<Fila> lista(long empleado, const QDate& fecha, int turno, int& actual);
};
