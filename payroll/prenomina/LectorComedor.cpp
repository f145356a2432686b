/*
 * Loads the canteen rows of a date range with one query and later sums one employee's rows into
 * concept amounts. cargar has to succeed first, because CalcularConsumosComedor works only on the
 * list in memory. The search cursor is kept between calls, so employees asked in ascending order
 * cost a single pass over the list.
 */
#include "payroll/prenomina/LectorComedor.h"

#include "controls/nConnection.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"

namespace kv::payroll {

bool LectorComedor::cargar(const QDate& ini, const QDate& fin)
{
    m_consumos.clear();
    // The resume point belongs to the old list, so it is reset along with the rows.
    m_c = CursorEmpleado {};
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("SELECT CC.COM_Empleado, CC.COM_Fecha, CC.COM_Concesionario, CC.COM_Total, CC.COM_SubsidioAplicado, "
                       "C.CON_ConcComidaDia, C.CON_ConcConsumoGeneral FROM [Comedor Consumos] CC "
                       "INNER JOIN [Comedor Concesionarios] C ON CC.COM_Concesionario = C.CON_Clave "
                       "WHERE CC.COM_Fecha BETWEEN ? AND ? ORDER BY CC.COM_Empleado, CC.COM_Fecha, CC.COM_Hora, CC.COM_Concesionario"),
        {Sql::fechaParam(ini), Sql::fechaParam(fin)}, kv::sql::Donde(QStringLiteral("REP_PRENOMINA"), QStringLiteral("CalcularConsumosComedor")));
    if (!rs.ok()) return false;
    for (; !rs.eof(); rs.moveNext()) {
        Consumo c;
        c.empleado = long(rs.toLong(QStringLiteral("COM_Empleado")));
        c.fecha = rs.toDate(QStringLiteral("COM_Fecha"));
        c.concesionario = int(rs.toLong(QStringLiteral("COM_Concesionario")));
        c.total = rs.toDouble(QStringLiteral("COM_Total"));
        c.subsidio = rs.toDouble(QStringLiteral("COM_SubsidioAplicado"));
        c.conceptoComida = int(rs.toLong(QStringLiteral("CON_ConcComidaDia")));
        c.conceptoGeneral = int(rs.toLong(QStringLiteral("CON_ConcConsumoGeneral")));
        m_consumos.push_back(c);
    }
    return true;
}

void LectorComedor::CalcularConsumosComedor(long empleado, int ccto, int depto, int puesto, ConceptosPrenomina& conceptos)
{
    INCIDENCIAS_FIND_EMPLEADO(m_c, int(m_consumos.size()), [&](int r) { return m_consumos[size_t(r)].empleado; }, empleado);
    if (m_c.Cuenta < 1) return;
    struct Casilla {
        int concesionario = 0, conceptoComida = 0, conceptoGeneral = 0;
        double comida = 0, general = 0;
    };
    std::vector<Casilla> casillas;
    QDate ultima;
    for (int i = m_c.Primero; i < m_c.Primero + m_c.Cuenta; ++i) {
        const Consumo& c = m_consumos[size_t(i)];
        // Rows come ordered by date, so this ends as the employee's last consumption date, and
        // every concept below carries it, whichever concessionaire it is for.
        ultima = c.fecha;
        auto it = std::find_if(casillas.begin(), casillas.end(), [&](const Casilla& s) { return s.concesionario == c.concesionario; });
        if (it == casillas.end()) {
            // Once kConcesionarios slots are taken, rows of a further concessionaire are skipped,
            // while those already held keep adding up.
            if (int(casillas.size()) >= kConcesionarios) continue;
            casillas.push_back({c.concesionario, c.conceptoComida, c.conceptoGeneral, 0, 0});
            it = casillas.end() - 1;
        }
        // With a total of 50, a subsidy of 30 adds 20 to the meals, a subsidy of 50 adds the full
        // 50, and no subsidy adds 50 to the general amount.
        if (c.subsidio > 0) it->comida += c.subsidio == c.total ? c.total : c.total - c.subsidio;
        else it->general += c.total;
    }
    for (const Casilla& s : casillas) {
        // Sums that are not positive produce no concept.
        if (s.comida > 0)
            conceptos.AgregaConcepto(s.conceptoComida, 0, s.comida, QString(), 0, ccto, depto, ultima, false, false, false, puesto, 0,
                                     QString(), QString(), QString());
        if (s.general > 0)
            conceptos.AgregaConcepto(s.conceptoGeneral, 0, s.general, QString(), 0, ccto, depto, ultima, false, false, false, puesto, 0,
                                     QString(), QString(), QString());
    }
}

} // namespace kv::payroll
