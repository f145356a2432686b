#pragma once
// The authorised overtime listing without its window (REP_HEXTAUT): every day row of a period
// with authorised overtime, the overtime the engine computes for it, their difference, who last
// changed the row and the reason; department and cost-centre totals in the departmental order.
#include "reports/frame/EstatusReporte.h"

#include <QDate>
#include <QString>

class sPrinter;

namespace kv::reports {

class HorasAutorizadas {
public:
    enum Orden { Numerico = 1, Alfabetico = 2, Departamental = 3, Motivo = 4 };
    using enum EstatusReporte; // "Imprimir"

    struct Opciones {
        QString titulo = QStringLiteral("Reporte de Horas extras autorizadas");
        QDate desde, hasta;
        // Selection texts ("1,3,5-12"), each written back in normal form.
        QString turno, empleado, departamento, ccto, supervisor, nomina, motivo;
        int empresa = 0;
        int agrupador = 0;
        int adicional1 = 0, adicional2 = 0;
        int orden = Numerico;
        int imprimir = Vigentes;
        bool sinDiferencia = false; // "No mostrar horas no autorizadas"
        bool pie = false;           // "Imprimir pie de página"
    };

    // Defaults with the stored checks (HEXTAUTNO, HEXTAPIE).
    static Opciones defaults();
    // The customer whose company gets its own signature footer: the company name run together
    // equals the setting HEXTAUT_CLIENTE run together (no customer while it is empty).
    static bool esClienteFirmas();

    explicit HorasAutorizadas(sPrinter& impresora);
    HorasAutorizadas();

    // Prints the listing. False when the period or a selection was refused (with its message) or
    // the read failed; true otherwise, also for an empty or cancelled run.
    bool imprimir(Opciones& o);
    int renglones() const { return m_renglones; } // day rows printed by the last run

private:
    sPrinter& m_p;
    int m_renglones = 0;
};

} // namespace kv::reports
