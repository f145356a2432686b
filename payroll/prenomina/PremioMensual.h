#pragma once
// The monthly attendance premium: whether an employee may receive it at all (sanctions in the
// payroll product, position, payroll number, entry date) and whether the month's attendance
// earned it. The month is evaluated by a gathering run of the pre-payroll over that month for
// the one employee; its day records are then walked for the days that refuse the premium.
#include "payroll/prenomina/CorridaPrenomina.h"

#include <QDate>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace kv::payroll {

struct EmpleadoPremio {
    long ntrab = 0;
    long puesto = 0;
    long nnomi = 0;
    QDate ingreso;
};

class PremioMensual {
public:
    // tipoNomina: the payroll type of the run that asks; the gathering run's other options are
    // the stored ones, read when this object is made.
    explicit PremioMensual(int tipoNomina);

    // First and last day of premium month mes (1..11 of the working year, 12 the December of
    // the year before).
    static void mesDelPremio(int mes, int anioTrabajo, QDate& ini, QDate& fin);

    // Sanctions of the month from the monthly history of the payroll company's own database;
    // false when the company has no database or it cannot be reached (the list is kept then).
    bool ObtenerHistoricoNomina(int mes, long empresaNomina);
    void setSanciones(const QSet<long>& s) { m_sanciones = s; }
    const QSet<long>& sanciones() const { return m_sanciones; }
    void setConsultarSanciones(bool c) { m_consultarSanciones = c; }

    // May the employee receive the premium of month mes; the reason of a refusal in motivo.
    bool ValidaPremio(const EmpleadoPremio& e, int mes, QString& motivo) const;
    bool ValidaPremio(const EmpleadoPremio& e, int mes, int anioTrabajo, QString& motivo) const;

    // Did the month's attendance earn it: runs the gathering run and walks its days.
    bool ObtenerPremioTorvex(long empleado, int mes, QString& motivo);
    // The walk alone over day records of the employee; the audit trail gives capture dates.
    static bool revisaDias(const std::vector<DiaPrenomina>& dias, long empleado, QString& motivo);

    // The premium step of a run with a premium month, in the edition that grants it (else null);
    // the sanctions are read first when the options ask for them.
    static std::unique_ptr<PremioMensual> paraCorrida(const OpcionesPrenomina& o, std::function<bool()> cancelado);
    // For the run's current employee: granted, concepts 17 and 53 with 3 units each for payroll
    // 1101, else concept 18 with 2.75; refused with a reason, a rejected-premium warning; not
    // allowed at all, nothing.
    void aplicaPremio(const EmpleadoPremio& e, ConceptosPrenomina& c, AvisosPrenomina& a);

    // The day records the last gathering run left (empty when it found no such employee).
    const std::vector<DiaPrenomina>& dias() const { return m_dias; }
    // Asked by the gathering run before each employee; true stops it.
    void setCancelado(std::function<bool()> f) { m_cancelado = std::move(f); }

private:
    OpcionesPrenomina m_opciones;
    QSet<long> m_sanciones;
    bool m_consultarSanciones = false;
    std::vector<DiaPrenomina> m_dias;
    std::function<bool()> m_cancelado;
    int m_mes = 0;
};

} // namespace kv::payroll
