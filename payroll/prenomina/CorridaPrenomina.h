#pragma once
// The pre-payroll period run: the selected employees of a payroll type with their day rows of
// the period, each evaluated day by day, turned into concepts (seventh days, rules, day payment),
// sorted, and handed with its days and warnings to a consumer (the listing, the exchange file,
// the time cards). Window-free: the options come in as a value.
#include "payroll/prenomina/AvisosPrenomina.h"
#include "payroll/prenomina/ConceptosPrenomina.h"
#include "payroll/prenomina/DiaPrenomina.h"
#include "payroll/prenomina/OpcionesPrenomina.h"

#include <QDate>
#include <QString>

#include <vector>

namespace kv::payroll {

// One employee as the run hands it on.
struct EmpleadoCorrida {
    long ntrab = 0;
    QString nombre;
    long nnomi = 0;
    int ccto = 0, depto = 0, puesto = 0;
    int turnoNomi = 0; // NTURNONOMI, for the hours listing
    const std::vector<ConceptoPrenomina>* conceptos = nullptr; // sorted and merged
    const std::vector<DiaPrenomina>* dias = nullptr;
    std::vector<ErrorPrenomina> avisos; // the warnings raised for this employee
    QString disp1; // NDISP1, shown beside the number in edition 751's listing
    int clase = 0; // NCL, the labour class
};

class ConsumidorPrenomina {
public:
    virtual ~ConsumidorPrenomina() = default;
    virtual void empleado(const EmpleadoCorrida& e) = 0;
    // The end of the run: every warning, the grand totals; cancelled runs get no totals.
    virtual void fin(const AvisosPrenomina& avisos, const TotalesConcepto& totales, bool cancelado)
    {
        (void)avisos, (void)totales, (void)cancelado;
    }
    // Asked before each employee: true ends the run there.
    virtual bool cancelado() { return false; }
};

class CorridaPrenomina {
public:
    enum Resultado { Terminada, Cancelada, PeriodoVacio, SinPeriodo, Fallo };

    explicit CorridaPrenomina(OpcionesPrenomina opciones) : m_o(std::move(opciones)) {}

    // The run's first and last day from the period of the session's current period number and
    // the options' dates; both invalid when the period is not in the catalogue.
    void fechasCorrida(const QDate& catIni, const QDate& catFin, QDate& ini, QDate& fin, QDate& finModificado) const;

    // The statement of the employees and their day rows between ini and fin, and its values.
    bool consulta(const QDate& ini, const QDate& fin, QString& sql, QVariantList& valores, QString* error = nullptr) const;

    Resultado Reporte(ConsumidorPrenomina& consumidor);

    // A run made only to print (a listing sent by e-mail) leaves the stored options alone.
    void setGuardarOpciones(bool guardar) { m_guardarOpciones = guardar; }

    const QDate& inicio() const { return m_ini; }
    const QDate& final() const { return m_fin; }

    // A gathering run (one employee, one month, for the monthly premium): the options' dates are
    // the run's, and it writes no settings and regenerates no production rows.
    void soloRecopilar() { m_recopilar = true; }

private:
    struct Periodo;
    struct Ejecucion;
    void avisaSemanaDeDescansos() const;
    // The message naming the first stored payroll-type selection of the run that is no
    // selection (the company's EMPNOMIS and EMPNOMIF, the overtime filter when it is on).
    QString seleccionIlegible() const;
    // The run's period and dates; false with the result to give when there is none to run.
    bool periodo(Periodo& p, Resultado& falla);

    OpcionesPrenomina m_o;
    bool m_recopilar = false;
    QDate m_ini, m_fin;
    bool m_guardarOpciones = true;
};

} // namespace kv::payroll
