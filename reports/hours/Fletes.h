#pragma once
// The transport listing without its window (ESP_FLETES): the employees with a route (free field
// NDISP1) and a shift, with the shift's entry and exit times and the hire date, counted per
// route, per shift or per route and shift, with per-shift and overall totals at the end.
#include "reports/frame/EstatusReporte.h"

#include <QDate>
#include <QMap>
#include <QString>

class sPrinter;

namespace kv::reports {

class Fletes {
public:
    // The order box's values.
    enum Orden { Numerico = 1, Alfabetico = 2, Flete = 3, Turno = 4, FechaAlta = 5 };
    // "Totales por:" options.
    enum Totales { General = 0, PorFlete = 1, FleteYTurno = 2, PorTurno = 3 };
    using enum EstatusReporte; // "Imprimir"

    struct Opciones {
        QString titulo = QStringLiteral("Reporte de fletes");
        // Selection texts ("1,3,5-12"), each written back in normal form.
        QString turno, empleado, flete, departamento, ccto, nomina, clase;
        QDate altaDesde, altaHasta;             // hire range; either may be invalid (not given)
        QDate asistenciaDesde, asistenciaHasta; // attendance range; either may be invalid
        int adicional1 = 0, adicional2 = 0;
        int imprimir = Vigentes;
        int orden = Numerico;
        int totales = General;
        bool soloTotales = false;

        // The order a totals option imposes (the order box is free only with "General").
        static int ordenDe(int totales);
    };

    // Defaults, then the stored ESP_FLETES digits when the setting is not blank.
    static Opciones defaults();
    // The four digits stored under ESP_FLETES: status index, "Sólo totales", order index, totals.
    static QString digitos(const Opciones& o);
    static void aplicaDigitos(const QString& digitos, Opciones& o);

    explicit Fletes(sPrinter& impresora);
    Fletes();

    // Prints the listing. False when the hire range is reversed or a selection was refused (with
    // its message) or the read failed; true otherwise, also for an empty or cancelled run.
    bool imprimir(Opciones& o);
    int empleados() const { return m_empleados; } // employees counted by the last run
    const QMap<int, int>& porTurno() const { return m_porTurno; }

private:
    struct Corrida;
    sPrinter& m_p;
    int m_empleados = 0;
    QMap<int, int> m_porTurno;
};

} // namespace kv::reports
