/*
 * Loads the incidences of a date range into memory and hands them out by employee. The load has to
 * come first; a search then moves the shared cursor, and primero and cuenta describe the employee
 * searched last. The search relies on the rows being sorted by employee, which both queries
 * ensure.
 */
#include "payroll/prenomina/IncidenciasReporte.h"

#include "core/Sql.h"
#include "core/SqlEjecuta.h"

namespace kv::payroll {

bool IncidenciasReporte::CargarIncidendias(const QDate& desde, const QDate& hasta, bool conTipo, const QString& ventana)
{
    m_filas.clear();
    // The cursor holds positions in the old rows, so it is reset together with them, before the
    // read can fail.
    m_cursor = CursorEmpleado {};
    const QString sql = conTipo
        ? QStringLiteral("SELECT RI.INC_EMPCVE, RI.INC_FECHA, RI.INC_CONCVE, RI.INC_HFIN, RI.INC_HINICIO, CM.TIPOMOV "
                         "FROM [REGISTRO INCIDENCIAS] AS RI LEFT JOIN [CATALOGO MOVIMIENTOS] AS CM ON CM.CLAVE = RI.INC_CONCVE "
                         "WHERE RI.INC_FECHA BETWEEN ? AND ? AND RI.INC_CONCVE > 0 ORDER BY RI.INC_EMPCVE, RI.INC_FECHA, RI.INC_REG")
        : QStringLiteral("SELECT INC_EMPCVE, INC_FECHA, INC_CONCVE, INC_HFIN, INC_HINICIO FROM [REGISTRO INCIDENCIAS] "
                         "WHERE INC_FECHA BETWEEN ? AND ? AND INC_CONCVE > 0 ORDER BY INC_EMPCVE, INC_FECHA, INC_REG");
    nRecordset rs = kv::sql::abrir(sql, {Sql::fechaParam(desde), Sql::fechaParam(hasta)},
                                   kv::sql::Donde(ventana, QStringLiteral("CargarIncidendias")));
    if (!rs.ok()) return false;
    for (; !rs.eof(); rs.moveNext()) {
        IncidenciaReporte i;
        i.empleado = long(rs.toLong(QStringLiteral("INC_EMPCVE")));
        i.fecha = rs.toDate(QStringLiteral("INC_FECHA"));
        i.clave = int(rs.toLong(QStringLiteral("INC_CONCVE")));
        i.hFin = int(rs.toLong(QStringLiteral("INC_HFIN")));
        i.hInicio = int(rs.toLong(QStringLiteral("INC_HINICIO")));
        // Only the joined query has this column, and its left join keeps incidences whose code is
        // not in the catalogue.
        if (conTipo) i.tipoMov = int(rs.toLong(QStringLiteral("TIPOMOV")));
        m_filas.push_back(i);
    }
    return true;
}

void IncidenciasReporte::INCIDENCIAS_FIND_EMPLEADO(long e)
{
    // The namespace is spelled out because the member of the same name would otherwise hide the
    // free function.
    kv::payroll::INCIDENCIAS_FIND_EMPLEADO(m_cursor, filas(), [this](int r) { return m_filas[size_t(r)].empleado; }, e);
}

std::vector<IncidenciaReporte> IncidenciasReporte::del(long e)
{
    // This moves the shared cursor, so positions taken earlier from primero and cuenta no longer
    // hold. An employee with a count of 0 gives an empty vector.
    INCIDENCIAS_FIND_EMPLEADO(e);
    std::vector<IncidenciaReporte> r;
    for (int i = 0; i < cuenta(); ++i) r.push_back(m_filas[size_t(primero() + i)]);
    return r;
}

} // namespace kv::payroll
