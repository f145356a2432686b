/*
 * Decides the monthly premium for one employee at a time and turns a grant into concepts.
 * paraCorrida prepares the object once for a run, with the month and, when asked, the sanctioned
 * employees; aplicaPremio then takes an employee through two gates. ValidaPremio looks at fixed
 * data only, and an employee who passes it costs a gathering run over the premium month, whose day
 * records revisaDias walks. Month 12 belongs to the year before, both in the attendance dates and
 * in the sanction query.
 */
#include "payroll/prenomina/PremioMensual.h"

#include "controls/nConnection.h"
#include "core/cAuditoria.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tConfigEmpresa.h"
#include "personnel/EmpresasNomina.h"

#include <cmath>

namespace kv::payroll {

namespace premio {

const QString kModulo = QStringLiteral("REP_PRENOMINA");

QString fecha(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Keeps the day records of the one employee the gathering run evaluates.
class Recolector : public ConsumidorPrenomina {
public:
    // The callback is kept by reference, so the function passed in must outlive this object.
    explicit Recolector(const std::function<bool()>& c) : m_cancelado(c) {}
    void empleado(const EmpleadoCorrida& e) override
    {
        if (e.dias) dias = *e.dias;
    }
    // An empty function means nobody can cancel; calling it untested would throw
    // std::bad_function_call.
    bool cancelado() override { return m_cancelado && m_cancelado(); }
    std::vector<DiaPrenomina> dias;

private:
    const std::function<bool()>& m_cancelado;
};

// The earliest capture of the day's rows of an audit group (the search gives newest first);
// invalid when there is none.
QDate captura(long empleado, const QDate& dia, int grupo)
{
    cAuditoria aud;
    nRecordset rs = aud.Buscar(empleado, dia, QDate(), grupo);
    QDate primera;
    // Walking every row keeps the result independent of the search order; rows without a valid
    // capture date are passed over.
    for (; rs.ok() && !rs.eof(); rs.moveNext()) {
        const QDate d = rs.toDateTime(QStringLiteral("Aud_Fecha")).date();
        if (d.isValid() && (!primera.isValid() || d < primera)) primera = d;
    }
    return primera;
}

} // namespace premio

PremioMensual::PremioMensual(int tipoNomina) : m_opciones(leerOpciones())
{
    m_opciones.tipoNomina = tipoNomina;
}

// Adding a month to the first and stepping back one day finds the month's length: month 2 of 2024
// ends on the 29th. Month 12 with working year 2025 gives 1 to 31 December 2024.
void PremioMensual::mesDelPremio(int mes, int anioTrabajo, QDate& ini, QDate& fin)
{
    if (mes == 12) {
        ini = QDate(anioTrabajo - 1, 12, 1);
        fin = QDate(anioTrabajo - 1, 12, 31);
    } else {
        ini = QDate(anioTrabajo, mes, 1);
        fin = ini.addMonths(1).addDays(-1);
    }
}

std::unique_ptr<PremioMensual> PremioMensual::paraCorrida(const OpcionesPrenomina& o, std::function<bool()> cancelado)
{
    if (Insta::swEmpresa != Insta::kEdicionTorvex || o.premioEspecialMes < 1 || o.premioEspecialMes > 12) return nullptr;
    auto p = std::make_unique<PremioMensual>(o.tipoNomina);
    p->m_mes = o.premioEspecialMes;
    p->m_cancelado = std::move(cancelado);
    p->m_consultarSanciones = o.consultarSanciones;
    // The result is not looked at: when the history cannot be read, the sanction list stays empty
    // and ValidaPremio refuses nobody on that ground.
    if (o.consultarSanciones) p->ObtenerHistoricoNomina(p->m_mes, long(RutinasAsistencia::dval(o.selEmpresa)));
    return p;
}

void PremioMensual::aplicaPremio(const EmpleadoPremio& e, ConceptosPrenomina& c, AvisosPrenomina& a)
{
    QString motivo;
    if (!ValidaPremio(e, m_mes, motivo)) return;
    motivo.clear();
    if (ObtenerPremioTorvex(e.ntrab, m_mes, motivo)) {
        const auto agrega = [&](int concepto, double unidades) {
            c.AgregaConcepto(concepto, unidades, 0, QString(), 0, 0, 0, QDate(), false, false, false, int(e.puesto), 0, QString(),
                             QString(), QString());
        };
        if (e.nnomi == 1101) {
            agrega(17, 3);
            agrega(53, 3);
        } else {
            agrega(18, 2.75);
        }
    } else if (!motivo.isEmpty()) {
        a.agregaAviso(kAvisoPremioRechazado, motivo, QDate());
    }
}

bool PremioMensual::ObtenerHistoricoNomina(int mes, long empresaNomina)
{
    // The month picks the column: only a number from 1 to 12 reaches the statement.
    if (mes < 1 || mes > 12) return false;
    personnel::EmpresasNomina::Empresa e;
    if (!personnel::EmpresasNomina::leer(empresaNomina, &e) || e.tipoBD.trimmed().isEmpty()) return false;
    nConnection c;
    bool abierta = false;
    if (e.tipoBD.trimmed().toUpper() == QLatin1String("A")) {
        abierta = Sql::OpenAccess(c, e.nomina);
    } else {
        bool ok = false;
        const QString pass = personnel::EmpresasNomina::passwordConexion(e, &ok);
        abierta = ok && Sql::OpenSQL(c, e.servidor, e.nomina, e.usuario, pass);
    }
    if (!abierta) {
        MsgBox(QStringLiteral("No fue posible conectarse a Paylorn. No se considerarán las amonestaciones."), vbExclamation);
        return false;
    }
    // The year has to follow mesDelPremio: month 12 with working year 2025 reads the history of
    // 2024.
    const int anio = ConfigEmpresa().IGEANO - (mes == 12 ? 1 : 0);
    // The month is part of a column name, which cannot be a bound parameter; two digits make month
    // 3 read AUNSA03.
    const QString mm = RutinasAsistencia::PadCero(mes, 2);
    const QString sql = QStringLiteral("SELECT ATRAB, AUNSA%1 FROM [historico de nominas acumulados mensuales] "
                                       "WHERE ipyear = ? AND (ACONC = 43 OR ACONC = 23) AND AUNSA%1 > 0")
                            .arg(mm);
    nRecordset rs = kv::sql::abrir(c, sql, {anio}, kv::sql::Donde(premio::kModulo, QStringLiteral("ObtenerHistoricoNomina")));
    if (!rs.ok()) return false;
    QSet<long> s;
    for (; !rs.eof(); rs.moveNext()) s.insert(long(rs.toLong(QStringLiteral("ATRAB"))));
    if (!s.isEmpty()) m_sanciones = s;
    return true;
}

bool PremioMensual::ValidaPremio(const EmpleadoPremio& e, int mes, QString& motivo) const
{
    return ValidaPremio(e, mes, ConfigEmpresa().IGEANO, motivo);
}

// The first failing test sets the reason and ends the check, so the order sanction, position,
// payroll, entry date decides which reason is reported. motivo is left as it was on success.
bool PremioMensual::ValidaPremio(const EmpleadoPremio& e, int mes, int anioTrabajo, QString& motivo) const
{
    if (m_consultarSanciones && m_sanciones.contains(e.ntrab)) {
        motivo = QStringLiteral("Motivo: Tiene sanción capturada en Paylorn");
        return false;
    }
    if (e.puesto == 106 || e.puesto == 232 || e.puesto == 46) {
        motivo = QStringLiteral("Motivo: Puesto ") + QString::number(e.puesto);
        return false;
    }
    static const QList<long> nominas {1101, 2101, 2102, 2104, 2105, 2106, 2109, 5101};
    if (!nominas.contains(e.nnomi)) {
        motivo = QStringLiteral("Motivo: No aplica en esta nómina: ") + QString::number(e.nnomi);
        return false;
    }
    QDate ini, fin;
    mesDelPremio(mes, anioTrabajo, ini, fin);
    if (e.ingreso.isValid() && e.ingreso >= ini && e.ingreso <= fin) {
        if (e.ingreso.day() > 2) {
            motivo = QStringLiteral("Motivo: Ingreso después del día 2 del mes(") + premio::fecha(e.ingreso) + QLatin1Char(')');
            return false;
        }
        // Day 2 passes only on a Sunday: an entry on Sunday the 2nd is accepted, one on Tuesday
        // the 2nd is refused.
        if (e.ingreso.day() == 2 && e.ingreso.dayOfWeek() != Qt::Sunday) {
            motivo = QStringLiteral("Motivo: Ingreso después del día 1 del mes (") + premio::fecha(e.ingreso) + QLatin1Char(')');
            return false;
        }
    }
    return true;
}

bool PremioMensual::ObtenerPremioTorvex(long empleado, int mes, QString& motivo)
{
    QDate ini, fin;
    mesDelPremio(mes, ConfigEmpresa().IGEANO, ini, fin);
    // The stored options are copied, so narrowing them to one employee and one month leaves
    // m_opciones intact for the next call.
    OpcionesPrenomina o = m_opciones;
    o.fechaInicial = ini;
    o.fechaFinal = fin;
    o.selEmpleado = QString::number(empleado);
    o.selNomina.clear();
    o.selPuesto.clear();
    // With month 0 paraCorrida returns null, so the gathering run cannot start a premium step of
    // its own.
    o.premioEspecialMes = 0;
    o.consultarSanciones = false;
    // The premium's own evaluation takes the absences by lateness as a whole number (the nearest,
    // halves to the even one) and converts a whole day for each.
    o.faltasPorSancion = std::nearbyint(o.faltasPorSancion);
    CorridaPrenomina corrida(o);
    corrida.soloRecopilar();
    premio::Recolector r(m_cancelado);
    corrida.Reporte(r);
    m_dias = std::move(r.dias);
    return revisaDias(m_dias, empleado, motivo);
}

// The walk goes on after a bad day, so motivo ends with the last refusing day. The branches
// exclude one another: a day marked as absence is not looked at as incapacity, lateness or
// vacation.
bool PremioMensual::revisaDias(const std::vector<DiaPrenomina>& dias, long empleado, QString& motivo)
{
    bool otorgado = true;
    int incapacidades = 0;
    // Returns the first capture when it was made on the day itself or later, else an invalid date:
    // for the 10th, a capture on the 9th is in time, one on the 10th or 12th is late.
    const auto aDestiempo = [empleado](const QDate& dia, int grupo) {
        const QDate c = premio::captura(empleado, dia, grupo);
        return c.isValid() && c >= dia ? c : QDate();
    };
    for (const DiaPrenomina& d : dias) {
        const bool entrada = !d.Entrada1Texto.trimmed().isEmpty();
        const bool salida = !d.Salida2Texto.trimmed().isEmpty();
        QString falla;
        if (d.FaltaMarcada) {
            if (!entrada && !salida) falla = QStringLiteral(" Motivo: Falta");
        } else if (d.Incapacidad) {
            // The count runs over the whole walk: seven such days are tolerated, the eighth and
            // those after it refuse.
            if (++incapacidades >= 8) falla = QStringLiteral(" Motivo: Incapacidades 8 o más");
        } else if (d.Retardo) {
            if (d.TipoMovIncidencia > 0) {
                const QDate c = aDestiempo(d.Fecha, 2);
                if (c.isValid())
                    falla = QStringLiteral(" Motivo: Retardo con permiso especial a destiempo (") + premio::fecha(c) + QLatin1Char(')');
            } else {
                falla = QStringLiteral(" Motivo: Retardo sin permiso especial");
            }
        } else if (d.EsVacacion) {
            const QDate c = aDestiempo(d.Fecha, 3);
            if (c.isValid()) falla = QStringLiteral(" Motivo: Vacaciones capturadas a destiempo (") + premio::fecha(c) + QLatin1Char(')');
        } else if (d.TipoMovIncidencia > 0) {
            const QDate c = aDestiempo(d.Fecha, 2);
            if (c.isValid() && !entrada)
                falla = QStringLiteral(" Motivo: Permiso especial a destiempo (") + premio::fecha(c) + QStringLiteral(") sin Entrada");
        }
        if (!falla.isEmpty()) {
            otorgado = false;
            motivo = QStringLiteral("Fecha: ") + premio::fecha(d.Fecha) + falla;
        }
    }
    return otorgado;
}

} // namespace kv::payroll
