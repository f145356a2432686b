#pragma once
// The general movements report without its window: one line of day codes per employee over a
// period (attended, late, absent, vacation, permit, incapacity, sanction, partial absence,
// special permit, rest day, holiday) with the count of marked days, by month when the period
// is long or crosses a month end; subtotal rows by payroll, cost centre and department and a
// grand-total row that count the marked employees per day; printed as a ruled grid or as a
// "|"-separated layout for a spreadsheet. Edition 812 prints its own older layout.
#include "reports/frame/SeleccionReporte.h"

#include <QDate>
#include <QString>
#include <array>

namespace kv::reports {

class GraficoGeneral {
public:
    enum Orden { Numerico = 1, Alfabetico = 2, Departamental = 3 };
    // The window's selection boxes, by their index.
    enum Caja { Turno = 0, Empleado = 1, ClaseLaboral = 2, Titulo = 3, Departamento = 4, CentroCosto = 5, Del = 6, Al = 7,
                Nomina = 8 };
    // The "Desglose" boxes, by their index on the window.
    enum Desglose { Vacaciones = 0, Permisos, Incapacidades, Sanciones, Retardos, Faltas, Asistencia, PermisosEspeciales,
                    FaltaParcial };
    static constexpr int kDesglose = 9;
    // Editions with their own behaviour: 4 prints no subtotal rows, 812 its own layout.
    static constexpr int kEdicionSinSubtotales = 4;
    static constexpr int kEdicion812 = 812;
    static inline const QString kNombre = QStringLiteral("Reporte general de movimientos");
    // The selection boxes in the panel's order; the shift box reads NTURNO.
    static CajasReporte cajas();

    struct Opciones {
        // Period, interval boxes, status, order, grouper and additional data; the cleaned texts
        // are written back into it.
        SeleccionReporte sel{cajas()};
        bool turnoNomina = false;           // "Usar turno de nómina": the shift box on NTURNONOMI
        bool totales = false;               // "Totales": group and total rows only
        bool excel = false;                 // "Formato para Excel"
        std::array<bool, kDesglose> desglose{false, false, false, false, false, false, true, false, false};
        bool retardoConR = false;           // "Marcar retardos con la letra 'R'"
        bool marcaIncompleta = false;       // "Marcar checada incompleta con " ...
        QString caracter;                   // ... this character
        int permisoEspecial = 0;            // special-permit concept; 0 any
        bool totalPermisosEspeciales = false;
        int minimoFaltas = 0;               // absences an employee needs to be printed
    };

    // Prints the report to the program's printer. False when nothing was printed: the dates are
    // reversed or missing, a selection was refused (the message names the box), or the read
    // failed. A cancelled run still hands its document over and answers true.
    bool imprimir(Opciones& o, int edicion);
    // Employee lines counted by the last run (printed, or counted only with "Totales").
    int lineas() const { return m_lineas; }

private:
    int m_lineas = 0;
};

} // namespace kv::reports
