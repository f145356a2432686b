#pragma once
// The punches of the people who punch at the clocks without being on the payroll (the
// attendance-only catalogue), without the window (REP_EMPASISTENCIA): one printed line per logged
// punch of a period of at most 31 days, canteen punches marked and counted per person and in
// total. Edition 31 prints instead one attendance sheet per person (Reporte2): a line per day with
// punches (first and last punch and the hours between them), the total of hours and a signature
// block for the immediate superior.
//
// These people have no day rows: "Sólo errores" tests each day on its own logged punches in time
// order (first entry, meal exit, meal return, last exit) and on its canteen punches, without a
// shift.
#include "reports/frame/SeleccionReporte.h"

#include <QDate>
#include <QString>

class sPrinter;

namespace kv::reports {

class EmpAsistencia {
public:
    enum Orden { Numerico = 1, Alfabetico = 2, Fecha = 3 };
    // The window's boxes (layout M): the person's number, the title and the period.
    static CajasReporte cajas();

    struct Opciones {
        Opciones();
        SeleccionReporte sel;     // stxt(1) person numbers, the title, the dates and the order
        bool soloErrores = false; // "Sólo errores"
        bool sinChecada = false;  // "Imprimir renglones sin checada": kept, prints nothing more
    };
    // The order of the last run (REP_EMPASIS), "Numérico" when none is stored.
    static int ordenGuardado();
    // The logo of the attendance sheet, in the data folder.
    static QString archivoLogo();

    EmpAsistencia();
    explicit EmpAsistencia(sPrinter& impresora);

    // Reporte2 in edition 31, Reporte otherwise. False when the period or the selection was
    // refused (with its message) or the read failed; true for an empty or cancelled run.
    bool imprimir(Opciones& o);
    bool Reporte(Opciones& o);
    bool Reporte2(Opciones& o);

    // The statement of a run: every attendance-only person (alias EM) with his punches between two
    // date-time values, the employee file beside him (alias CE) when conEmpleados, narrowed by
    // cond (whose values follow the two bounds), in an order. hoja adds the sheet's two texts.
    static QString sentencia(bool hoja, const QString& cond, bool conEmpleados, int orden);

    int renglones() const { return m_renglones; } // punch lines (Reporte) or day lines (Reporte2)
    int errores() const { return m_errores; }
    int hojas() const { return m_hojas; }         // attendance sheets printed by Reporte2

private:
    struct Consulta;
    struct Listado; // a run of Reporte
    struct Hoja;    // a run of Reporte2
    bool abrir(Opciones& o, bool hoja, Consulta& c);
    sPrinter& m_p;
    int m_renglones = 0, m_errores = 0, m_hojas = 0;
};

} // namespace kv::reports
