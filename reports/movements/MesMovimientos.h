#pragma once
// The monthly movements grid without its window: for a period of at most 31 days, one block per
// employee with a 6-character cell per day (the day's punches on up to five lines, or a code word
// written down the block: absence, vacation, permit, incapacity, sanction, partial absence,
// special permit, rest day, holiday, discharged) and the employee's totals per code. The
// departmental order groups the blocks by payroll type, cost centre and department. The report
// ends with the per-day count row, the special-permit summary and the legend. The window
// REP_MESMOVTOS fills Opciones from its panel.
#include "reports/frame/SeleccionReporte.h"

#include <QDate>
#include <QString>

#include <array>

namespace kv::reports {

class MesMovimientos {
public:
    enum Orden { Numerico = 1, Alfabetico = 2, Departamental = 3 };
    // Indexes of the selection boxes stxt(n).
    enum Caja { Turno = 0, Empleado = 1, ClaseLaboral = 2, Titulo = 3, Departamento = 4, CentroCosto = 5, Desde = 6, Hasta = 7,
                Nomina = 8 };
    static CajasReporte cajas();
    // The totals of a block, in their printed order.
    enum Total { AS, FA, RE, VA, IE, IM, RT, PCG, PSG, SA, CHI, ESP, kTotales };
    static constexpr int kMaxDias = 31;

    struct Opciones {
        Opciones() : sel(cajas()) {}
        SeleccionReporte sel;
        QString cuenta;              // "Departamento" account "03 12": its department joins the box
        int permisoEspecial = 0;     // "Permiso especial:" concept; 0 none
        QString marcaFalta;          // "Marcar falta con:"; blank: "FA"
        bool detalle = true;         // "Detalle" (else "Totales": no employee blocks)
        bool turnoNomina = false;    // "Usar turno de nómina"
        bool checadasComida = false; // "Imprimir checadas de comida"
        bool restarComida = false;   // "Restar el tiempo de comida"
        bool soloPrimerRenglon = false; // "Imprimir solo el primer renglón"
        bool totalEspeciales = false;   // "Total de permisos especiales"
        // As read when the window opened: REP_ESGRAF is written after a run when it differs. -1: never read.
        int ordenLeido = -1;
    };

    // Prints the report to the program's printer. False when the period is wrong, a selection
    // was refused (a message says which) or the read failed; true otherwise, also when cancelled
    // or empty. A period above 31 days is cut to 31 (o.sel.hasta receives the new end).
    bool imprimir(Opciones& o);
    int impresos() const { return m_impresos; }
    bool cancelado() const { return m_cancelado; }

    // The worked time cell of a day row from its stored punch integers: "hh:mm " or six blanks.
    // restar: "Restar el tiempo de comida"; fija: the company's fixed meal (RESTAMIN_COM).
    static QString celdaHoras(int entrada1, int salida1, int entrada2, int salida2, int inicioPermiso, bool restar, bool fija);

private:
    int m_impresos = 0;
    bool m_cancelado = false;
};

} // namespace kv::reports
