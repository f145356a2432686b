#pragma once
// The daily attendance report without its window (REP_ASISTENCIA): for one day, the employees
// who came or whose absence is covered by a sanction, permit, vacation, incapacity or full-day
// permit, with their punches and a code, one per line or two per line, grouped in departmental
// order with a page per department and subtotals; or, instead, the blank weekly sign-in sheet of
// the selected employees for the current payroll period.
#include "reports/frame/SeleccionReporte.h"

#include <QString>

namespace kv::reports {

class AsistenciaDiaria {
public:
    enum Orden { Numerico = 1, Alfabetico = 2, Departamental = 3, CctoDepto = 4 };
    enum Caja { Empleado = 2, Turno = 3, CentroCosto = 4, Departamento = 5, Clase = 6, Puesto = 7, Fecha = 8, Nomina = 9,
                Disponible2 = 10, TurnoRegistro = 11, Agrupador = 13 };
    static CajasReporte cajas();

    struct Opciones {
        Opciones();
        SeleccionReporte sel;          // sel.orden: Orden
        bool sinNomina = false;        // "Distribuir por nómina"
        bool turnoNomina = false;      // "Usar turno de nómina"
        bool detallado = false;        // "Incluir checadas de comida"
        bool soloTotales = false;      // "Sólo totales"
        QString periodo;               // the current payroll period's name, for the weekly sheet
    };

    // The day's report. False when a selection was refused (a message says which) or the read failed.
    bool imprimir(Opciones& o);
    // The weekly sign-in sheet ("Imprimir sólo listado").
    bool imprimirListado(Opciones& o);

    // The last run's shown employees and attendance count.
    int mostrados() const { return m_mostrados; }
    int asistencia() const { return m_asistencia; }

private:
    struct Corrida;
    struct Listado;
    int m_mostrados = 0, m_asistencia = 0;
};

} // namespace kv::reports
