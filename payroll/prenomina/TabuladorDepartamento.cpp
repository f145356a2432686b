/*
 * Prices partial absences from a salary table held in memory. cargar must run before the first
 * lookup, and its order by employee is what lets a lookup treat one employee's rows as a single
 * block. PreciaFaltasParciales then takes the absences of one day, asks the table for the salary
 * and working days of each department, and adds the resulting rows to the concept list. The
 * settings decide whether any of this happens and how hours are doubled or shared.
 */
#include "payroll/prenomina/TabuladorDepartamento.h"

#include "controls/nConnection.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/tConfigEmpresa.h"
#include "core/Insta.h"

#include <cmath>

namespace kv::payroll {

bool TabuladorDepartamento::cargar()
{
    // Rows and cursor are emptied together, because the cursor keeps positions within the rows.
    // After a failed query the table is therefore empty, and lookups find nothing.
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
    // Places the cursor on the employee's block, first row and count, which depends on the rows
    // being sorted by NTRAB. The cursor is a member, so lookups change the object.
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

namespace tabdepto {
constexpr int kEdicionFaltasParciales = 34;
constexpr int kConceptoImporte = 225;
double centavos(double v) { return std::round(v * 100) / 100; }
} // namespace tabdepto

AjustesFaltaParcial AjustesFaltaParcial::leer()
{
    auto& cfg = ConfigEmpresa();
    AjustesFaltaParcial a;
    a.activo = Insta::swEmpresa == tabdepto::kEdicionFaltasParciales && cfg.CSANCION > 0;
    a.conceptoFalta = int(RutinasAsistencia::dval(cfg.VALOR(QStringLiteral("IC_FALTAP"))));
    a.dobleInjustificada = cfg.ITPTIP(5) == QLatin1String("S");
    a.fraccion = RutinasAsistencia::dval(cfg.VALOR(QStringLiteral("FALTAPFRACC"))) != 0;
    return a;
}

// f.dias holds hours here. With 2 unjustified hours doubled to 4, a salary of 3000 and 30 working
// days, the amount is 4 x 3000 / 30 = 400. A department that isn't found, or department 0, leaves
// dias at 0 and so the amount at 0.
void PreciaFaltasParciales(const std::vector<FaltaParcialPeriodo>& faltas, const QDate& dia, long empleado, int puesto,
                           int turno, TabuladorDepartamento& tabulador, const AjustesFaltaParcial& aj, ConceptosPrenomina& conceptos)
{
    if (!aj.activo || aj.conceptoFalta <= 0) return;
    for (const FaltaParcialPeriodo& f : faltas) {
        if (f.fecha != dia) continue;
        const int ccto = int(RutinasAsistencia::GetCCTO(f.departamento));
        const int depto = int(RutinasAsistencia::GetDPTO(f.departamento));
        int dias = 0, servicios = 0;
        const double sueldo = tabulador.SueldoTabuladorPorDepto(empleado, depto, dias, servicios);
        double horas = f.dias;
        if (aj.dobleInjustificada && f.tipo == QLatin1String("I")) horas *= 2;
        double importe = dias != 0 ? tabdepto::centavos(horas * sueldo / dias) : 0;
        const auto agrega = [&](int concepto, double u, double imp) {
            if (concepto <= 0) return;
            conceptos.AgregaConcepto(concepto, u, imp, QString(), 0, ccto, depto, dia, false, false, false, puesto, turno, QString(),
                                     QString(), QString());
        };
        // The row on concept 225 takes the full hours and the amount; clearing importe keeps the
        // same money from being added again with the absence row.
        if (aj.conceptoFalta <= 100) {
            agrega(tabdepto::kConceptoImporte, horas, importe);
            importe = 0;
        }
        // Without tabulator rows there is nothing to share the hours among.
        if (aj.fraccion && servicios > 0) horas = tabdepto::centavos(horas / servicios);
        agrega(aj.conceptoFalta, horas, importe);
    }
}

} // namespace kv::payroll
