/*
 * Turns an employee's days before the period into payroll concepts and warnings. DiasAnteriores
 * opens one statement for the whole window and, employee by employee, has the attendance evaluator
 * build the list of days. ConceptosDiasAnteriores walks such a list and adds rows to the caller's
 * concept collection. abrir must succeed before empleado is called, since it sets the evaluator's
 * dates and keeps the statement builder that empleado may need again.
 */
#include "payroll/prenomina/CorridaPrenominaAnteriores.h"

#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "engine/cHorario.h"

namespace kv::payroll {

// A day is either absent or late, never both, but the worked-rest-day and overtime steps below run
// for it in either case. Results are only added to c and avisos, so rows already there stay.
void ConceptosDiasAnteriores(const AjustesDiasAnteriores& a, const EmpleadoAnteriores& e, const std::vector<clAsistencia::Dia>& dias,
                             cHorario& horario, ConceptosPrenomina& c, AvisosPrenomina& avisos)
{
    // The company's own absence concepts hold only for the payrolls it names.
    const bool deLaEmpresa = Sql::ChecarSeleccion(double(e.nnomi), a.nominas);
    // Zero here means that the general absence concepts in the settings are used further down.
    const int conceptoFalta = deLaEmpresa ? a.conceptoFalta : 0;
    const int conceptoSeptimo = deLaEmpresa ? a.conceptoSeptimo : 0;
    const double w = e.diasLaborables;
    const auto agrega = [&](const clAsistencia::Dia& d, int concepto, double unidades, bool anterior, int turno) {
        // A concept number of zero or less yields no row, so callers can pass unset concepts
        // without checking.
        if (concepto <= 0) return;
        // Not merged on adding: a previous-period absence must keep its mark apart from the
        // period's absences; the final sort merges equal rows.
        c.AgregaConcepto(concepto, unidades, 0, QString(), 0, 0, 0, d.fecha, false, anterior, false, e.puesto, turno, QString(),
                         QString(), QString());
    };
    for (const clAsistencia::Dia& d : dias) {
        // Days before the hire (or after a termination) are no days of the employee's.
        if (!d.nomina || !d.fecha.isValid()) continue;
        const int dow = RutinasAsistencia::DiaSemana(d.fecha);
        if (d.falta) {
            if (!e.noValidado) {
                agrega(d, conceptoFalta > 0 ? conceptoFalta : a.icFaltas, 1, true, 0);
                // The seventh-day share lost with one absence: with 6 working days, 7 / 6 - 1 =
                // 0.1667; with 5, 0.4. Zero working days gives 0 instead of a division by zero.
                if (a.faltasSep > 0 || conceptoSeptimo > 0)
                    agrega(d, conceptoSeptimo > 0 ? conceptoSeptimo : a.faltasSep, w > 0 ? 7.0 / w - 1 : 0, false, 0);
            }
        } else if (d.minutosTarde > 0) {
            const int minutos = d.minutosTarde;
            // Exactly 240 minutes raises no warning, and a longer delay is still charged below.
            if (minutos > 240)
                avisos.agregaError(3, e.ntrab, e.nombre, QString::number(minutos) + QStringLiteral(" minutos de retardo"), d.fecha);
            // One unit per late day stands unless a setting below selects a fraction of the shift
            // or the plain minutes.
            double u = 1;
            if (a.retUniret == 0 && a.retMinret == 0) {
                const double jornada =
                    d.turno > 0 ? horario.getHorasXDia(d.turno, dow, 0, 0, 0, 0, 0, 0, false, true, horario.ComidaMinutos(d.turno)) : 0;
                // 90 minutes late on an 8-hour shift gives 90 / 60 / 8 = 0.1875 of a day; without
                // shift hours it is 0.
                u = jornada > 0 ? minutos / 60.0 / jornada : 0;
            } else if (a.retMinret == 1) {
                u = minutos;
            }
            if (!d.descanso && !d.festivo) {
                agrega(d, a.icRetardos, u, false, d.turno);
                agrega(d, a.icRetardoMinutos, u, false, d.turno);
                // Same share as for absences, scaled by the lateness: 0.1875 units with 6 working
                // days add 0.03125.
                agrega(d, a.retSep, w > 0 ? u * 7 / w - u : 0, false, d.turno);
            }
        }
        const bool checo = d.checadas[0] + d.checadas[1] + d.checadas[2] + d.checadas[3] > 0;
        if (a.pago.icDesLab > 0 && a.pago.descansoAutoriza && d.descanso && d.marcaDescanso && checo)
            agrega(d, a.pago.icDesLab, 1, false, d.turno);
        // Must stay after the worked-rest-day concept, which a day without a shift can still earn.
        if (!checo || d.turno <= 0) continue;

        // Overtime: rounded, then capped and authorised as the period's days are.
        const bool libre = d.descanso || d.festivo;
        int anticipada = 0;
        double calculadas = horario.CalculaHorasExtras(d.turno, dow, d.checadas[0], d.checadas[1], d.checadas[2], d.checadas[3], !libre,
                                                       d.fecha, e.hextrasCfg, e.hextrasTope, &anticipada, e.ntrab, false);
        if (a.redondeo.modo > 0)
            calculadas = Redondea(calculadas, a.redondeo.modo, a.redondeo.limite1, a.redondeo.limite2, a.pago.edicion);
        DatosHorasExtras x;
        x.calculadas = calculadas;
        x.minutosEntradaAnticipada = anticipada;
        x.autorizadas = d.horasExtraAut;
        x.tope = horario.TopeHrasExtras(d.turno);
        x.diaSemana = dow;
        x.claseTipo1 = e.claseTipo1;
        x.ignoraAutorizacion = e.ignoraAutorizacion;
        // A scratch day that lets the period's overtime rules run here; only its HorasExtras is
        // read back, then it is discarded.
        DiaPrenomina dia;
        dia.Fecha = d.fecha;
        dia.Estatus = QStringLiteral("A");
        dia.EsDescanso = d.descanso;
        dia.EsFestivo = d.festivo;
        dia.HorasTrabajadas = d.horas;
        EvaluaHorasExtras(a.extras, x, dia, [&](int tipo, const QString& texto) {
            avisos.agregaError(tipo, e.ntrab, e.nombre, texto, d.fecha);
        });
        if (dia.HorasExtras > 0 && a.pago.icHExtras > 0)
            agrega(d, ConceptoHorasExtras(a.pago, a.pago.icHExtras, d.turno, d.fecha), dia.HorasExtras, false, d.turno);
    }
}

namespace anteriores {
const QString kModulo = QStringLiteral("REP_PRENOMINA");
} // namespace anteriores

bool DiasAnteriores::abrir(const QDate& ini, const QDate& fin, const Consulta& consulta)
{
    m_consulta = consulta;
    m_asistencia.Inicializar(ini, fin);
    QString sql;
    QVariantList valores;
    if (!m_consulta(0, sql, valores)) return false;
    m_rs = kv::sql::abrir(sql, valores, kv::sql::Donde(anteriores::kModulo, QStringLiteral("Reporte")));
    return m_rs.ok();
}

// The reference points into the evaluator's own list, so use it before asking for the next
// employee.
const std::vector<clAsistencia::Dia>& DiasAnteriores::empleado(long ntrab)
{
    // The shared cursor only moves forward: an employee it has passed reads its own rows.
    if (m_rs.eof() || m_rs.toLong(QStringLiteral("NTRAB")) > ntrab) {
        QString sql;
        QVariantList valores;
        nRecordset propio;
        if (m_consulta(ntrab, sql, valores))
            propio = kv::sql::abrir(sql, valores, kv::sql::Donde(anteriores::kModulo, QStringLiteral("Reporte")));
        // The shared cursor is left where it stands, so later employees can still be read from it.
        m_asistencia.ProcesarEmpleado(propio, ntrab, false);
        return m_asistencia.dias;
    }
    m_asistencia.ProcesarEmpleado(m_rs, ntrab, false);
    return m_asistencia.dias;
}

} // namespace kv::payroll
