#pragma once
// The incidences a report shows beside its day rows: [REGISTRO INCIDENCIAS] of one day or a range
// read once, ordered by employee, optionally with the kind of each code from the movement
// catalogue, and found employee by employee with the pre-payroll's cursor (one pass when the
// report visits employees in numeric order, a restart from the top otherwise).
#include "payroll/prenomina/LectorIncidencias.h"

#include <QDate>

#include <vector>

namespace kv::payroll {

struct IncidenciaReporte {
    long empleado = 0;
    QDate fecha;
    int clave = 0;
    int hFin = 0, hInicio = 0;
    int tipoMov = 0; // TIPOMOV of the code; 0 when not asked for or not in the catalogue
};

class IncidenciasReporte {
public:
    // The incidences (code above 0) of desde..hasta (one day: both the same); conTipo joins each
    // code's kind; ventana names the window in an error report. The search starts again from the
    // top. False when the read failed (reported; no rows then).
    bool CargarIncidendias(const QDate& desde, const QDate& hasta, bool conTipo,
                           const QString& ventana = QStringLiteral("Reportes"));
    // Positions the search on employee e's rows: primero() .. primero() + cuenta() - 1.
    void INCIDENCIAS_FIND_EMPLEADO(long e);
    // Employee e's rows, found as above.
    std::vector<IncidenciaReporte> del(long e);

    int filas() const { return int(m_filas.size()); }
    const IncidenciaReporte& fila(int i) const { return m_filas[size_t(i)]; }
    int primero() const { return m_cursor.Primero; }
    int cuenta() const { return m_cursor.Cuenta; }
    const CursorEmpleado& cursor() const { return m_cursor; }

private:
    std::vector<IncidenciaReporte> m_filas;
    CursorEmpleado m_cursor;
};

} // namespace kv::payroll
