#pragma once
// The printed pre-payroll listing as a run consumer: a block of concept lines per employee (or
// one line of hour totals with "Imprimir listado"), department headers and group counts in
// departmental order through the report selection control's totals engine, the grand total by
// concept with the optional signature footers, and the warning list. A cancelled run ends with
// "Generación cancelada." and no totals.
#include "payroll/prenomina/CorridaPrenomina.h"

#include "core/ui/ctlSeleccion.h"
#include "core/tCacheCCostos.h"
#include "core/tCachePuestos.h"
#include "core/tCatConceptos.h"

#include <QDate>
#include <QMetaObject>
#include <QString>

#include <functional>
#include <memory>

class QSqlDatabase;
class cHorario;
class sPrinter;

namespace kv::payroll {

// The totals of one employee's line with "Imprimir listado": overtime with a date on a rest day,
// on a Saturday of payroll shift 3 or without a date counts as rest-day overtime.
struct HorasListado {
    double normales = 0, extras = 0, extrasDescanso = 0, vacaciones = 0, prima = 0;
};
struct ConceptosHoras {
    int horasExtras = 0, diasLaborados = 0, primaVacacional = 0, vacaciones = 0; // ICHEXTRAS, ICDIASLAB, CPRIMA_VAC, CVACACION
};
HorasListado sumaHorasListado(const EmpleadoCorrida& e, const ConceptosHoras& c);

class ListadoPrenomina : public ConsumidorPrenomina {
public:
    // seleccion: the window's selection control, whose totals engine groups the employees (it
    // is switched to departmental level changes); none: the listing keeps its own.
    ListadoPrenomina(const OpcionesPrenomina& o, const QString& nombrePeriodo, sPrinter& impresora, ctlSeleccion* seleccion = nullptr);
    ~ListadoPrenomina() override;

    bool activo() const { return m_activo; }
    // Starts the document: title, column headers and widths. continuar: the document is already
    // open (a second payroll type of the same listing) and this one starts on a new page.
    void inicia(bool continuar = false);
    void empleado(const EmpleadoCorrida& e) override;
    void fin(const AvisosPrenomina& avisos, const TotalesConcepto& totales, bool cancelado) override;
    bool cancelado() override;

    // The warning list printed after the grand total (the warnings' own printer).
    std::function<void(sPrinter&, const AvisosPrenomina&)> listaErrores;
    // fin() hands the document over (preview, printer or file); off when more follows.
    bool terminar = true;

    // Totals event of the selection control: a group of `nivel` (0 the whole run) closes.
    void totalesGrupo(int nivel, long empleados);

private:
    void encabezadoDepartamento(const EmpleadoCorrida& e);
    void lineaEmpleado(const EmpleadoCorrida& e);
    void lineaConcepto(const EmpleadoCorrida& e, const ConceptoPrenomina& c);
    void lineaConcepto751(const EmpleadoCorrida& e, const ConceptoPrenomina& c);
    void lineaHoras(const EmpleadoCorrida& e);
    void granTotal(const TotalesConcepto& totales);

    OpcionesPrenomina m_o;
    QString m_periodo;
    sPrinter& m_p;
    std::unique_ptr<ctlSeleccion> m_propia;
    ctlSeleccion* m_sel = nullptr;
    QMetaObject::Connection m_conexion;
    bool m_activo = false;
    bool m_iniciado = false;
    bool m_totalesFinales = false;
    int m_edicion = 0;
    int m_anchoCc = 2, m_anchoDep = 2;
    ConceptosHoras m_horas;
    tCatConceptos m_conceptos;
    tCacheCCostos m_ccostos;
    tCachePuestos m_puestos; // position descriptions of labour class 1
    std::unique_ptr<cHorario> m_horario; // shift names, read when a concept has a shift
    bool m_hayDepto = false;
    long m_nomiAnt = 0;
    int m_ccAnt = 0, m_depAnt = 0;
};

// The pre-payroll listing of one supervisor's employees (NSUP1, through the employee filter)
// for the current period of each payroll type they belong to, narrowed to desde..hasta, saved as
// PDF at rutaPdf. db must be the open company connection. False with the reason in error.
bool listadoPrenominaSupervisorPdf(QSqlDatabase& db, int supervisor, QDate desde, QDate hasta, const QString& rutaPdf, QString* error);

} // namespace kv::payroll
