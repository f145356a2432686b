#pragma once
// The production listing without its window (REP_PRODUCCCION): for a period, every day of every
// selected employee whose day row has punches or that has a production capture, one line a day.
// A capture changed by hand shows the captured values (category, shift, units with their cost
// centre and department, second units with theirs, "M" and the capturing user); any other day
// shows what the attendance record gives: job, the day's shift, hours worked and overtime by the
// shift evaluation, the day's cost centre and department. A capture on a day without a day row
// shows its captured values too. Employee counts per payroll, cost centre and department close
// with their groups.
#include "reports/frame/SeleccionReporte.h"

class sPrinter;

namespace kv::reports {

class Produccion {
public:
    enum Orden { Numerico = 1, Alfabetico = 2, Departamental = 3 };
    // The window's boxes, stxt(n).
    enum Caja : int { Reporte = 0, Titulo = 1, Nomina = 2, CentroCosto = 3, Departamento = 4, Empleado = 5, ClaseLaboral = 6,
                      Turno = 7, Puesto = 8, Desde = 9, Hasta = 10 };
    static CajasReporte cajas();

    struct Opciones {
        Opciones();
        SeleccionReporte sel;     // the boxes, status, order and the two dates
        bool turnoNomina = false; // "Usar siempre el turno de nómina": the shift box reads NTURNONOMI
    };

    Produccion();
    explicit Produccion(sPrinter& impresora);

    // False when a selection text was refused (with its message) or the read failed; true for an
    // empty or cancelled run. A first date after the last one lists nothing.
    bool imprimir(Opciones& o);

    // The statement of a run over the employee file's condition cond (alias CE) in an order; its
    // values: first and last date, cond's values, and the three again for the captures' half.
    static QString sentencia(const QString& cond, int orden);

    int empleados() const { return m_empleados; } // employees listed by the last run
    int renglones() const { return m_renglones; } // day lines
    int capturas() const { return m_capturas; }   // of them, capture lines

private:
    struct Corrida;
    sPrinter& m_p;
    int m_empleados = 0, m_renglones = 0, m_capturas = 0;
};

} // namespace kv::reports
