#pragma once
// The valid and invalid punches listing (REP_NOVALIDAS) without its window: one printed row per
// logged punch of the selected employees over at most 31 days, with whether the engine accepted
// it. Reporte lists the refused punches (and the accepted ones on request); ReporteConTotales
// lists both and adds the hours worked per calendar date of the punches. The receipt layout prints
// one page per employee with its day counts and a signature line.
#include "reports/frame/SeleccionReporte.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

class sPrinter;

namespace kv::reports {

class NoValidas {
public:
    enum Orden { Numerico = 1, Alfabetico = 2, Departamental = 3 };
    enum Caja : int { Disponible2 = 11 };
    static CajasReporte cajas();

    struct Opciones {
        Opciones();
        SeleccionReporte sel;          // boxes of layout M, the dates, order and additional data
        bool soloErrores = false;      // "Sólo errores"
        bool recibo = false;           // "Imprimir formato recibo"
        bool incluirValidas = false;   // "Incluir movimientos válidos" (Reporte only)
        bool turnoNomina = false;      // "Usar turno de nómina"
        bool totales = false;          // "Imprimir total de tiempo laborado": ReporteConTotales
        bool sinChecada = false;       // "Imprimir renglones sin checada" after today
    };

    // One logged punch of a day: its time and its entry/exit code (1 entry, 2 exit).
    using Checada = QPair<QDateTime, int>;
    // Hours worked of one day's punches in time order: from the first entry to the last exit less
    // the breaks between an exit and the next entry. 0 without both ends.
    static double CalculaTiempoTrabajado(const QList<Checada>& lista);

    // The stored REP_NOVALI ("order|valid" or "order|valid|totals") over the options.
    static void leeOpciones(const QString& valor, Opciones& o);
    static Opciones defaults();

    NoValidas();
    explicit NoValidas(sPrinter& impresora);

    // Runs ReporteConTotales when o.totales, else Reporte. False when the period or a selection
    // was refused (with its message) or the read failed; true for an empty or cancelled run.
    bool imprimir(Opciones& o);
    bool Reporte(Opciones& o);
    bool ReporteConTotales(Opciones& o);

    int empleados() const { return m_empleados; }
    int errores() const { return m_errores; }

private:
    bool corre(Opciones& o, bool conTotales);
    sPrinter& m_p;
    int m_empleados = 0;
    int m_errores = 0;
};

} // namespace kv::reports
