#include "payroll/prenomina/TabuladorDepartamento.h"

#include "controls/nConnection.h"
#include "core/SqlEjecuta.h"

namespace kv::payroll {

bool TabuladorDepartamento::cargar()
{
    m_filas.clear();
    m_c = CursorEmpleado {};
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT NTRAB, SUELDO, DIASLABORABLES, DEPARTAMENTO FROM [Tabulador por Departamento] "
                                                  "ORDER BY NTRAB"),
                                   {}, kv::sql::Donde(QStringLiteral("REP_PRENOMINA"), QStringLiteral("SueldoTabuladorPorDepto")));
    if (!rs.ok()) return false;
    for (; !rs.eof(); rs.moveNext())
        m_filas.push_back({long(rs.toLong(QStringLiteral("NTRAB"))), int(rs.toLong(QStringLiteral("DEPARTAMENTO"))),
                           rs.toDouble(QStringLiteral("SUELDO")), rs.toDouble(QStringLiteral("DIASLABORABLES"))});
    return true;
}

double TabuladorDepartamento::SueldoTabuladorPorDepto(long empleado, int departamento, int& dias, int& filas)
{
    INCIDENCIAS_FIND_EMPLEADO(m_c, int(m_filas.size()), [&](int r) { return m_filas[size_t(r)].ntrab; }, empleado);
    filas = m_c.Cuenta;
    double sueldo = 0;
    for (int i = m_c.Primero; m_c.Cuenta > 0 && i < m_c.Primero + m_c.Cuenta; ++i) {
        const Fila& f = m_filas[size_t(i)];
        if (departamento == 0) {
            sueldo += f.sueldo;
        } else if (f.departamento == departamento) {
            dias = int(f.dias);
            sueldo = f.sueldo;
        }
    }
    return sueldo;
}

} // namespace kv::payroll
