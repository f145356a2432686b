#pragma once
// Time cards printed from the pre-payroll run, one card per employee: letterhead and logo, the
// employee's data and schedule, one line per day with its punches, hours and marks, a summary
// of the counts and the signature lines. A consumer of the run; the document is set up at the
// first employee and finished at the end of the run.
#include "payroll/prenomina/CorridaPrenomina.h"

#include <QDate>
#include <QString>

#include <memory>
#include <vector>

class cHorario;
class sPrinter;
class tbEmpleados;
class tCacheCCostos;

namespace kv::payroll {

// The period the cards show (month number, start, name).
struct PeriodoTarjeta {
    int mes = 0;
    QDate inicio;
    QString nombre;
};

class TarjetasPrenomina : public ConsumidorPrenomina {
public:
    // Kind 1..5 and the fixed-shift exemption come from the options; the period is the session's
    // current period of the options' payroll type.
    TarjetasPrenomina(sPrinter& impresora, const OpcionesPrenomina& opciones);
    ~TarjetasPrenomina() override;

    void empleado(const EmpleadoCorrida& e) override;
    void fin(const AvisosPrenomina& avisos, const TotalesConcepto& totales, bool cancelado) override;
    bool cancelado() override;

    // The layout a card kind prints with (kind 5 shares layout 3).
    static int layout(int tipo);
    // The shift most days of the card use; ties go to the lower number; shift 0 is not counted.
    static int turnoMasFrecuente(const std::vector<DiaPrenomina>& dias);
    // Logo file of the cards, in the data folder; a missing file leaves the picture out.
    static QString archivoLogo();

    // Prints one card; the days are the card's own copy (a commission day's overtime is set).
    void ImprimeTarjeta(std::vector<DiaPrenomina>& dias, long empleado);

    void setPeriodo(const PeriodoTarjeta& p) { m_periodo = p; }
    int tarjetas() const { return m_tarjetas; }

private:
    void preparaDocumento();
    // The stages of a card that read the card's own state; the rest are the file's own.
    void membrete();
    void datosEmpleado(tbEmpleados& emp, long empleado, int turnoFrecuente);
    QString horarioDelTurno(int turno);

    sPrinter& m_p;
    int m_tipo = 1;
    bool m_exentoFijo = false;
    PeriodoTarjeta m_periodo;
    bool m_abierto = false;
    int m_tarjetas = 0;
    // Read at the first card.
    std::unique_ptr<tCacheCCostos> m_ccostos;
    std::unique_ptr<cHorario> m_horario;
};

} // namespace kv::payroll
