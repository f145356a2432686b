#pragma once
// The days of one employee over a report's range as the absence reports classify them: employed
// or not (the employment history, or MOVTOS when it is blank), missed or not, taken as rest (rest
// days, holidays, floating rest per seven-day block counted from the first date), from the day
// rows, their incidence flags and the full-day permits (incidence kinds 4 and 5) of the range.
// The list is made afresh for every employee.
#include <QDate>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

#include "engine/tCacheEmpDescansos.h"
#include "payroll/prenomina/IncidenciasReporte.h"

class nRecordset;

namespace kv::reports {

class DiasEmpleado {
public:
    struct Dia {
        QDate fecha;
        bool activo = true;
        bool falta = true;     // missed
        bool descanso = false; // rest day, holiday or floating rest
        int entrada1 = 0, entrada2 = 0, salida1 = 0, salida2 = 0; // stored punches of the day row
    };

    // Reads the rest-day programming up to fin, the holidays and the incidences of the range
    // (ventana names the report in an error report).
    DiasEmpleado(const QDate& ini, const QDate& fin, const QString& ventana);

    // Evaluates the employee whose first row is the current one of rs (the employee file's
    // NTRAB, NIMSS_MOVTOS, MOVTOS, NDIASDESC, NCCTO, NDEP, NPUESTO_NO, NROLCVE and the range's day rows,
    // ordered by date, REG_FCH null when none) and leaves rs on the next employee's first row.
    // fila is called for every day row once its punches are on the day.
    void evalua(nRecordset& rs, const std::function<void(Dia&, const nRecordset&)>& fila = {});

    const std::vector<Dia>& dias() const { return m_dias; }
    int numeroDias() const { return int(m_dias.size()); }
    // Whether a day index (1-based) is a holiday.
    bool festivo(int d) const { return m_festivos[size_t(d - 1)]; }

private:
    Dia& dia(int d) { return m_dias[size_t(d - 1)]; }
    bool descansa(int d) const { return m_rest[size_t(d - 1)] || m_festivos[size_t(d - 1)]; }
    void empleo(const nRecordset& rs);
    void programa(const nRecordset& rs, long ntrab);
    QDate filas(nRecordset& rs, long ntrab, const std::function<void(Dia&, const nRecordset&)>& fila);
    void despuesDeFilas(const QDate& actual);
    void flotanteRegla(int d);
    void laborable(int d);
    void sinRegistro(int d);

    QDate m_ini, m_fin;
    std::vector<Dia> m_dias;
    std::vector<bool> m_festivos, m_rest;
    tCacheEmpDescansos m_descansos;
    payroll::IncidenciasReporte m_incidencias;
    // The employee being evaluated.
    bool m_flotante = false, m_conIncidencias = false;
    int m_permitidos = 0, m_usados = 0, m_semana = 0;
    QSet<QDate> m_justificados;
};

} // namespace kv::reports
