/*
 * Reads incapacity certificates and whole-day permits into two lists and spreads the record that
 * applies to a date over the run's day rows, flagging each day and adding its concept. The order
 * is cargar once, empleado for each employee, then the two Leer methods with the dates to look up.
 * One call handles a record's days in the run together, so m_ultimoInc and m_perHechos remember
 * what is done and keep later dates from adding it twice.
 */
#include "payroll/prenomina/LectorIncapacidades.h"

#include "controls/nConnection.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tConfigEmpresa.h"
#include "payroll/prenomina/DiasIncidenciaReporte.h"

namespace kv::payroll {

namespace lectorincap {
const QString kModulo = QStringLiteral("REP_PRENOMINA");
// In this edition permits count on rest days and holidays whatever PER_DESCAN says.
constexpr int kEdicionPermisosEnDescanso = 120;

// Rows ordered by employee and start. Of the certificates starting before ini only each
// employee's last stays; of the permits those that reach ini.
bool leeLista(const QString& sql, const QVariantList& valores, const QString& rutina, const QDate& ini, bool incapacidad,
              std::vector<RegistroDias>& l)
{
    l.clear();
    nRecordset rs = kv::sql::abrir(sql, valores, kv::sql::Donde(kModulo, rutina));
    if (!rs.ok()) return false;
    for (; !rs.eof(); rs.moveNext()) {
        RegistroDias r;
        r.empleado = long(rs.toLong(QStringLiteral("REG_EMPCVE")));
        r.inicio = rs.toDate(incapacidad ? QStringLiteral("REG_FECHAAPLI") : QStringLiteral("REG_FECHA"));
        // A fraction of a day is cut off: 2.5 becomes 2.
        r.dias = int(rs.toDouble(QStringLiteral("REG_DIAS")));
        if (incapacidad) {
            r.tipo = int(rs.toLong(QStringLiteral("REG_TIPOINC")));
            r.control = int(rs.toLong(QStringLiteral("REG_CONTROL")));
            r.serie = rs.text(QStringLiteral("REG_SERIE"));
        } else {
            r.tipo = int(rs.toLong(QStringLiteral("REG_TIPOMOVTO")));
        }
        if (!incapacidad) {
            // inicio plus dias is the first day after the permit, hence the strict comparison: 3
            // days from the 1st give the 4th, which reaches a run starting on the 3rd but not one
            // starting on the 4th.
            if (r.inicio.addDays(r.dias) > ini) l.push_back(std::move(r));
            continue;
        }
        // Rows arrive by ascending start, so the one at the back is older and gives way when both
        // start before the run. Certificates starting inside the run are all kept.
        if (!l.empty() && l.back().empleado == r.empleado && l.back().inicio < ini && r.inicio < ini) l.pop_back();
        l.push_back(std::move(r));
    }
    return true;
}
} // namespace lectorincap

AjustesIncapacidades AjustesIncapacidades::leer()
{
    auto& cfg = ConfigEmpresa();
    const auto n = [&](const char* id) { return int(RutinasAsistencia::dval(cfg.VALOR(QString::fromLatin1(id)))); };
    AjustesIncapacidades a;
    a.icMater = n("ICMATER");
    a.icRiesgo = n("ICRIESGO");
    a.icEnfer3 = n("ICENFER3");
    a.icEnfer4 = n("ICENFER4");
    a.icAccTry = n("ICACCTRY");
    a.icEnfPrf = n("ICENFPRF");
    a.icInter = n("ICINTER");
    a.cambioConcepto = n("CINC_CAMB") == 1;
    a.septimoInterna = n("INC_SEPINT") > 0;
    const QString cap = cfg.VALOR(QStringLiteral("INC_CAP")).trimmed();
    // A blank INC_CAP leaves the concepts on; a value that reads as zero turns them off.
    a.conceptos = cap.isEmpty() || RutinasAsistencia::dval(cap) != 0;
    a.perSinGoce = n("CPER_SGOSE");
    a.perConGoce = n("CPER_CGOSE");
    a.permisosEnDescanso = cfg.PER_DESCAN.trimmed() == QLatin1String("1");
    a.edicion = Insta::swEmpresa;
    return a;
}

bool LectorIncapacidades::cargar(const QDate& ini, const QDate& fin)
{
    m_cInc = m_cPer = CursorEmpleado {};
    const QVariantList v {Sql::fechaParam(fin)};
    const bool a = lectorincap::leeLista(
        QStringLiteral("SELECT REG_EMPCVE, REG_FECHAAPLI, REG_DIAS, REG_TIPOINC, REG_CONTROL, REG_SERIE FROM [REGISTRO VACACIONES] "
                       "WHERE REG_FECHAAPLI <= ? AND REG_TIPOMOVTO = 1 ORDER BY REG_EMPCVE, REG_FECHAAPLI"),
        v, QStringLiteral("LeerIncapacidades"), ini, true, m_inc);
    const bool b = lectorincap::leeLista(
        QStringLiteral("SELECT REG_EMPCVE, REG_FECHA, REG_DIAS, REG_TIPOMOVTO FROM [REGISTRO PERMISOS] "
                       "WHERE REG_FECHA <= ? AND REG_TIPOMOVTO IN (1, 2) ORDER BY REG_EMPCVE, REG_FECHA"),
        v, QStringLiteral("LeerPermisos"), ini, false, m_per);
    // Both reads have already run at this point, so a failure of the first does not keep the
    // permits from loading.
    return a && b;
}

void LectorIncapacidades::empleado(long e, int ccto, int depto, int puesto)
{
    // Without this reset, the days remembered for the previous employee would suppress those of
    // the new one.
    m_e = e;
    m_ccto = ccto;
    m_depto = depto;
    m_puesto = puesto;
    m_ultimoInc = 0;
    m_perHechos.clear();
    IncapacidadesEnFestivo = 0;
    INCIDENCIAS_FIND_EMPLEADO(m_cInc, int(m_inc.size()), [&](int r) { return m_inc[size_t(r)].empleado; }, e);
    INCIDENCIAS_FIND_EMPLEADO(m_cPer, int(m_per.size()), [&](int r) { return m_per[size_t(r)].empleado; }, e);
}

const RegistroDias* LectorIncapacidades::ultimo(const std::vector<RegistroDias>& l, const CursorEmpleado& c, const QDate& f) const
{
    const RegistroDias* r = nullptr;
    // Starts ascend within the employee's rows, so the last match is the latest start. The length
    // is not checked here, and the pointer is valid only until the list is loaded again.
    for (int i = c.Primero; c.Cuenta > 0 && i < c.Primero + c.Cuenta; ++i)
        if (l[size_t(i)].inicio <= f) r = &l[size_t(i)];
    return r;
}

void LectorIncapacidades::LeerIncapacidades(const QDate& f, std::vector<DiaPrenomina>& dias, const QDate& primerDia,
                                            const AjustesIncapacidades& aj, ConceptosPrenomina& conceptos, AvisosPrenomina& avisos)
{
    // m_ultimoInc is a day number counted from 1. After a certificate was spread up to day 5, a
    // call for day 4 returns here and one for day 6 goes on.
    if (m_ultimoInc >= primerDia.daysTo(f) + 1) return;
    const RegistroDias* r = ultimo(m_inc, m_cInc, f);
    if (!r) return;
    // n is the day of illness. Control 3 starts it at 4, so with cambioConcepto all days of such a
    // certificate take the later concept; otherwise days 1 to 3 take the first one.
    int n = r->control == 3 ? 4 : 1;
    int ultimoDia = 0;
    for (int k = 0; k < r->dias; ++k, ++n) {
        const QDate dia = r->inicio.addDays(k);
        const qint64 idx = primerDia.daysTo(dia);
        // Days before the run are skipped but still advance n: if the certificate began two days
        // earlier, the run's first day is illness day 3.
        if (idx < 0) continue;
        if (idx >= qint64(dias.size())) break;
        DiaPrenomina& d = dias[size_t(idx)];
        d.Incapacidad = true;
        if (d.EsFestivo) ++IncapacidadesEnFestivo;
        avisos.AGREGAR_MOVTOS(dias, primerDia, kDiaIncapacidad, dia);
        int concepto = 0;
        switch (r->tipo) {
        case 1: concepto = aj.icMater; d.ClaseIncapacidad = 0; break;
        case 2: concepto = aj.icRiesgo; d.ClaseIncapacidad = 1; break;
        case 3:
            d.ClaseIncapacidad = 2;
            if (aj.cambioConcepto && n > 3) {
                concepto = aj.icEnfer4;
                d.TramoEnfermedad = 2;
            } else {
                concepto = aj.icEnfer3;
                d.TramoEnfermedad = 1;
            }
            break;
        case 5: concepto = aj.icAccTry; d.ClaseIncapacidad = 4; break;
        case 6: concepto = aj.icEnfPrf; d.ClaseIncapacidad = 5; break;
        // Same class as type 3, but on the later concept from its first day and without setting
        // TramoEnfermedad.
        case 7: concepto = aj.icEnfer4; d.ClaseIncapacidad = 2; break;
        default:
            d.ClaseIncapacidad = 3;
            concepto = aj.septimoInterna && d.EsDescanso ? 0 : aj.icInter;
            break;
        }
        // The day marks above stay even when concepts are switched off or the concept number is 0.
        if (aj.conceptos && concepto > 0)
            conceptos.AgregaConcepto(concepto, 1, 0, r->serie, 0, m_ccto, m_depto, dia, true, false, false, m_puesto, 0, QString(),
                                     QString(), QString());
        ultimoDia = int(idx) + 1;
    }
    m_ultimoInc = ultimoDia;
}

const RegistroDias* LectorIncapacidades::permiso(const QDate& f) const
{
    // Primero is -1 for an employee without rows, so the count must be tested before the pointer
    // is formed.
    return m_cPer.Cuenta > 0 ? permisoDelDia(m_per.data() + m_cPer.Primero, m_cPer.Cuenta, f) : nullptr;
}

// The permit that covers f spread over its days of the run, but for the days another permit
// covers (read when their own day comes) and those already read.
void LectorIncapacidades::LeerPermisos(const QDate& f, std::vector<DiaPrenomina>& dias, const QDate& primerDia,
                                       const AjustesIncapacidades& aj, ConceptosPrenomina& conceptos, AvisosPrenomina& avisos)
{
    const qint64 hoy = primerDia.daysTo(f);
    // After empleado has cleared the vector this fills it with false; on later calls the size
    // already matches and the marks survive.
    m_perHechos.resize(dias.size(), false);
    if (hoy < 0 || hoy >= qint64(dias.size()) || m_perHechos[size_t(hoy)]) return;
    const RegistroDias* r = permiso(f);
    if (!r) return;
    for (int k = 0; k < r->dias; ++k) {
        const QDate dia = r->inicio.addDays(k);
        const qint64 idx = primerDia.daysTo(dia);
        if (idx < 0) continue;
        if (idx >= qint64(dias.size())) break;
        // Both pointers point into m_per, so comparing them tells whether the same record applies.
        // If permit A covers days 1 to 5 and permiso picks B for days 3 and 4, reading A from day
        // 1 handles 1, 2 and 5 only.
        if (m_perHechos[size_t(idx)] || permiso(dia) != r) continue;
        // Marked before the rest-day test, so a free day that is passed over is not looked at
        // again.
        m_perHechos[size_t(idx)] = true;
        DiaPrenomina& d = dias[size_t(idx)];
        const bool libre = d.EsDescanso || d.EsFestivo;
        if (libre && !aj.permisosEnDescanso && aj.edicion != lectorincap::kEdicionPermisosEnDescanso) continue;
        d.DiaPermiso = 1;
        avisos.AGREGAR_MOVTOS(dias, primerDia, kDiaPermiso, dia);
        // The query admits only kinds 1 and 2, so the other branch means kind 2 here and in the
        // concept choice below.
        d.TipoPermiso = r->tipo == 1 ? 1 : 2;
        d.UnidadesPermiso = 1;
        const int concepto = r->tipo == 1 ? aj.perSinGoce : aj.perConGoce;
        conceptos.AgregaConcepto(concepto, 1, 0, QString(), 0, m_ccto, m_depto, dia, true, false, false, m_puesto, d.Turno, QString(),
                                 QString(), QString());
    }
}

} // namespace kv::payroll
