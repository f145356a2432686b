#pragma once
// The general movements report without its window: one line of day codes per employee over a
// period (attended, late, absent, vacation, permit, incapacity, sanction, partial absence,
// special permit, rest day, holiday) with the count of marked days, by month when the period
// is long or crosses a month end; subtotal rows by payroll, cost centre and department and a
// grand-total row that count the marked employees per day; printed as a ruled grid or as a
// "|"-separated layout for a spreadsheet. Edition 812 prints its own older layout.
#include <QDate>
#include <QString>
#include <array>

namespace kv::reports {

class GraficoGeneral {
public:
    enum Orden { Numerico = 1, Alfabetico = 2, Departamental = 3 };
    enum Imprimir { Todos = 1, Vigentes = 2, Bajas = 3 };
    // The "Desglose" boxes, by their index on the window.
    enum Desglose { Vacaciones = 0, Permisos, Incapacidades, Sanciones, Retardos, Faltas, Asistencia, PermisosEspeciales,
                    FaltaParcial };
    static constexpr int kDesglose = 9;
    // Editions with their own behaviour: 4 prints no subtotal rows, 812 its own layout.
    static constexpr int kEdicionSinSubtotales = 4;
    static constexpr int kEdicion812 = 812;

    struct Opciones {
        QDate del, al;
        // Selection texts ("1,3,5-12"); each is written back cleaned.
        QString empleado, nomina, ccto, depto, turno, clase;
        bool turnoNomina = false;           // "Usar turno de nómina": the shift box on NTURNONOMI
        int adicional1 = 0, adicional2 = 0; // additional-data codes of catalogues 1 and 2; 0 none
        int agrupador = 0;
        QString agrupadorNombre;            // the grouper's description, for the page header
        int orden = Numerico;
        int imprimir = Vigentes;
        bool totales = false;               // "Totales": group and total rows only
        bool excel = false;                 // "Formato para Excel"
        std::array<bool, kDesglose> desglose{false, false, false, false, false, false, true, false, false};
        bool retardoConR = false;           // "Marcar retardos con la letra 'R'"
        bool marcaIncompleta = false;       // "Marcar checada incompleta con " ...
        QString caracter;                   // ... this character
        int permisoEspecial = 0;            // special-permit concept; 0 any
        bool totalPermisosEspeciales = false;
        int minimoFaltas = 0;               // absences an employee needs to be printed
        QString titulo = QStringLiteral("Reporte general de movimientos");
    };

    // Prints the report to the program's printer. False when nothing was printed: the dates are
    // reversed or missing, a selection was refused (the message names the box), or the read
    // failed. A cancelled run still hands its document over and answers true.
    bool imprimir(Opciones& o, int edicion);
    // Employee lines counted by the last run (printed, or counted only with "Totales").
    int lineas() const { return m_lineas; }

    // The number in characters 1-4 or 5-8 of NDATOS_ADICIONALES: the code of catalogue 1 or 2.
    static int adicional(const QString& datos, int catalogo);

private:
    int m_lineas = 0;
};

} // namespace kv::reports
