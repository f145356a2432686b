#pragma once
// The movements grid of a week (REP_MOVIMIENTOS) without its window: per employee one row with
// the number, the name and one cell per day holding the day's four punches, or the day's status
// word in the slots a missing punch leaves. Three layouts share the body: the grid (with optional
// departmental groups and their employee counts), the receipt (a page per employee with the days
// worked, the absences and a signature line) and the error listing (only the days that fail the
// day-error test, with their count). Edition 123 prints narrower cells (first entry and last
// exit) and five totals per employee.
#include "reports/frame/SeleccionReporte.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <array>

class sPrinter;

namespace kv::reports {

class MovimientosGrid {
public:
    enum Orden { Numerico = 1, Alfabetico = 2, Departamental = 3 };
    // Combo1's fourth item: current employees and those who left within the period.
    enum : int { VigentesYBajasPeriodo = 4 };
    static constexpr int kMaxDias = 30; // the last day is at most the first day + 30
    static CajasReporte cajas();

    struct Opciones {
        Opciones();
        SeleccionReporte sel;      // layout M boxes, dates, status (1..4), order, additional data
        bool recibo = false;       // "Imprimir formato recibo"
        bool soloErrores = false;  // "Sólo errores"
        bool sinChecada = true;    // "Imprimir renglones sin checada"
        bool turnoNomina = false;  // "Usar turno de nómina"
    };

    // REP_MOVSEM: "order|rows without punches|receipt".
    static void leeOpciones(const QString& valor, Opciones& o);
    static QString claveOpciones(const Opciones& o);

    // The day's four slots (and the permit start as the fifth) after a status word fills the
    // blank ones: a blank slot takes the word's first five characters and, when the next slot is
    // blank too, the next slot takes characters 6 to 10. Every slot padded to 5 characters.
    static void llenaRanuras(std::array<QString, 5>& ranuras, const QString& estatus);
    // The weekday names of the column header from the first day, each padded to ancho.
    static QString nombresDias(const QDate& inicio, int ancho);

    MovimientosGrid();
    explicit MovimientosGrid(sPrinter& impresora);

    // Edition 123 runs its variant; every other edition Reporte3. False when the period or a
    // selection was refused (with its message) or the read failed; true for an empty or
    // cancelled run.
    bool imprimir(Opciones& o);
    bool Reporte3(Opciones& o);
    bool Reporte3Edicion123(Opciones& o);

    int empleados() const { return m_empleados; } // employees printed
    int errores() const { return m_errores; }     // error days listed
    QDate hasta() const { return m_hasta; }       // the last day after the cut

private:
    bool corre(Opciones& o, bool angosto);
    bool consulta(Opciones& o, QString& sql, QVariantList& valores);
    sPrinter& m_p;
    int m_empleados = 0;
    int m_errores = 0;
    QDate m_hasta;
};

} // namespace kv::reports
