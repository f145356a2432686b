#pragma once
// Starting a pre-payroll run from its window, window-free: the options as the window opens them,
// the checks before the run, the payroll company's absence settings, the outputs the run feeds,
// the calculation period stored after the run, the group totals printed during it, and the
// calculation dates of the previous periods.
#include "payroll/prenomina/CorridaPrenomina.h"
#include "payroll/prenomina/OpcionesPrenomina.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class sPrinter;
class tCatPeriodos;

namespace kv::payroll {

// The options the window opens with: the stored ones, except that a REP_PRENOM row holding one
// "|" only (a name and a flag) is not a row of this window and restores nothing.
OpcionesPrenomina opcionesAlAbrir();

// The payroll company's absence concepts, from its settings EMPCONCF, EMPCONCF7 and EMPNOMIF
// (keys as the payroll companies window writes them: EmpresasNomina::claveRegistro).
struct FaltasEmpresa {
    int empresa = 0;
    int concepto = 0;
    int conceptoSeptimo = 0;
    QString nominas; // interval text; empty: every payroll
};
FaltasEmpresa leerFaltasEmpresa(int empresa);

// The checks before a run: false, with the warning shown, when the start is after the end; a
// zero early-punch margin is only a warning.
bool verificaInicio(const OpcionesPrenomina& o);

// After the run, for payroll types 2 to 5: the dates become the calculation period of the
// session's current period of the type. False when nothing was stored.
bool guardaPeriodoCalculo(tCatPeriodos& periodos, int tipoNomina, const QDate& inicio, const QDate& fin);

// ---- Outputs ----
// Hands every employee on to the outputs (listing, exchange and movements files, time cards); asks the printing component's cancel flag before each
// employee (letting the window's events through so a cancel click arrives) and, when the run
// ends, clears the flag.
class SalidasPrenomina : public ConsumidorPrenomina {
public:
    explicit SalidasPrenomina(sPrinter& impresora);
    // The outputs, in the order they get each employee.
    void agrega(std::unique_ptr<ConsumidorPrenomina> c);
    void empleado(const EmpleadoCorrida& e) override;
    void fin(const AvisosPrenomina& avisos, const TotalesConcepto& totales, bool cancelado) override;
    bool cancelado() override;
    int cuantas() const { return int(m_salidas.size()); }

private:
    std::vector<std::unique_ptr<ConsumidorPrenomina>> m_salidas;
    sPrinter& m_impresora;
};

// ---- Calculation dates of the previous period ----
struct FilaPeriodoCalculo {
    int ipno = 0;
    QString nombre;
    QDate inicio, fin; // the calculation dates, or the period's own where they are unset
};
// The period before the session's current one of the type (period 1 itself when that is the
// current one); false after a failed read (reported).
bool periodosCalculoAnterior(int tipoNomina, std::vector<FilaPeriodoCalculo>& filas);

} // namespace kv::payroll
