#pragma once
// The canteen consumption listing without its window (REP_COMEDOR): the three canteen counters of
// the day rows, per day and employee, split into the shift's normal meal and the additional ones
// (kind 1) or shown as breakfast, lunch and dinner (kind 2); employee totals, and in the
// departmental order department, cost-centre and payroll totals; a general total at the end.
#include "reports/frame/EstatusReporte.h"

#include <QDate>
#include <QString>

class sPrinter;

namespace kv::reports {

class Comedor {
public:
    enum Tipo { Normales = 1, Consumos = 2 };
    enum Orden { Numerico = 1, Alfabetico = 2, Departamental = 3 };
    using enum EstatusReporte; // "Imprimir"

    struct Opciones {
        int tipo = Normales;
        QString titulo = QStringLiteral("Reporte de comedor ");
        QDate desde, hasta;
        // Selection texts ("1,3,5-12"), each written back in normal form.
        QString empleado, turno, ccto, departamento, clase, puesto, empresa, nomina;
        int orden = Numerico;
        int imprimir = Vigentes;
        bool detalle = true; // "Detalle :"; off: "Totales :"
        // "Imprimir sólo:" (kind 2): which counters count.
        bool desayuno = true, comida = true, cena = true;
    };

    // Defaults with the stored kind (REP_COMREP) and meal checks (REP_COMD1); dates today.
    static Opciones defaults();
    // Stores the kind and the meal checks, as the window does when it closes.
    static void guardar(const Opciones& o);

    explicit Comedor(sPrinter& impresora);
    Comedor();

    // Prints the listing. False when the period or a selection was refused (with its message) or
    // the read failed; true otherwise, also for an empty or cancelled run.
    bool imprimir(Opciones& o);
    int renglones() const { return m_renglones; } // day lines printed by the last run

private:
    sPrinter& m_p;
    int m_renglones = 0;
};

} // namespace kv::reports
