/*
 * Pays an employee's complete vacation on its payment day: the days, the premium, the seventh days
 * and up to three additional concepts. cargar reads the vacation rows for the whole run, empleado
 * positions the reader on one employee, and LeerVacaciones is then called with that employee's
 * days in date order. The last day covered is remembered between those calls so that days inside a
 * vacation already paid are not processed again. The vacation and premium filters share one
 * matching function.
 */
#include "payroll/prenomina/LectorVacaciones.h"

#include "controls/nConnection.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tCatConceptos.h"
#include "core/tConfigEmpresa.h"
#include "payroll/prenomina/Septimos.h"
#include "payroll/reglas/ReglasPrenomina.h"

#include <cmath>

namespace kv::payroll {

namespace lectorvac {
const QString kModulo = QStringLiteral("REP_PRENOMINA");
constexpr int kEdicion2 = 2, kEdicion5 = 5, kEdicion403 = 403;
} // namespace lectorvac

// The parts are in the order of valores, which differs from the order of the parameters. The text
// "||10|||" restricts the cost centre to 10 and leaves the other five selections open.
bool FiltroPrimaoVac(long nnomi, int ccto, int depto, int clase, int turnoNomi, int puesto, QString& filtro)
{
    filtro = filtro.trimmed();
    // Five bars split into six empty parts, so an empty filter admits everybody instead of failing
    // the size test.
    if (filtro.isEmpty()) filtro = QStringLiteral("|||||");
    const QStringList p = filtro.split(QLatin1Char('|'));
    if (p.size() < 6) return false;
    const double valores[6] = {double(nnomi), double(clase), double(ccto), double(turnoNomi), double(depto), double(puesto)};
    bool pasa = true;
    for (int i = 0; i < 6; ++i)
        if (!p[i].trimmed().isEmpty() && !BuscarOcurrencia(valores[i], p[i].trimmed())) pasa = false;
    return pasa;
}

bool EsMedioDiadeVacaciones(const QDate& fecha, long empleado)
{
    const QVariant dias = kv::sql::escalar(QStringLiteral("SELECT VAC_DIAS FROM [REGISTRO DE VACACIONES] WHERE VAC_EMPCVE = ? AND VAC_FECHA = ?"),
                                           {qlonglong(empleado), Sql::fechaParam(fecha)},
                                           kv::sql::Donde(lectorvac::kModulo, QStringLiteral("EsMedioDiadeVacaciones")));
    // No row gives a null value and answers false. The exact comparison works because 0.5 has an
    // exact binary representation.
    return !dias.isNull() && dias.toDouble() == 0.5;
}

AjustesVacaciones AjustesVacaciones::leer()
{
    auto& cfg = ConfigEmpresa();
    const auto n = [&](const char* id) { return int(RutinasAsistencia::dval(cfg.VALOR(QString::fromLatin1(id)))); };
    AjustesVacaciones a;
    a.pagarCompletas = n("IV_PVACCOM") != 0;
    a.pagarPrima = n("IV_PAGPRIM") == 1;
    a.cVacacion = n("CVACACION");
    a.cPrima = n("CPRIMA_VAC");
    a.cSeptimo = n("C7MOVAC");
    a.cVac[0] = n("CVAC1");
    a.cVac[1] = n("CVAC2");
    a.cVac[2] = n("CVAC3");
    a.edicion = Insta::swEmpresa;
    a.filtroVacaciones = RutinasAsistencia::RegisterGet(QStringLiteral("VACACFILTR"));
    a.filtroPrima = RutinasAsistencia::RegisterGet(QStringLiteral("PRIMAFILTR"));
    // The lambda shares ownership of the catalogue, which therefore lives as long as some copy of
    // these settings does.
    auto cat = std::make_shared<tCatConceptos>();
    a.pagaPorDia = [cat](int c) { return !cat->ICDIAS(c).trimmed().isEmpty(); };
    return a;
}

bool LectorVacaciones::cargar(const QDate& ini, const QDate& fin)
{
    m_vac.clear();
    m_c = CursorEmpleado {};
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("SELECT VAC_EMPCVE, VAC_FECHA, VAC_FPAG, VAC_DIAS, Vac_Dias1, Vac_Dias2, Vac_Dias3, Vac_7mos "
                       "FROM [REGISTRO DE VACACIONES] WHERE VAC_FPAG <= ? ORDER BY VAC_EMPCVE, VAC_FECHA"),
        {Sql::fechaParam(fin)}, kv::sql::Donde(lectorvac::kModulo, QStringLiteral("LeerVacaciones")));
    if (!rs.ok()) return false;
    // Rows of the current employee before its first payment in the run can never be the latest
    // vacation of a payment in the run with that payment date: they are dropped.
    size_t inicioEmp = 0;
    bool pagoEnCorrida = false;
    for (; !rs.eof(); rs.moveNext()) {
        VacacionPeriodo v;
        v.empleado = long(rs.toLong(QStringLiteral("VAC_EMPCVE")));
        v.fecha = rs.toDate(QStringLiteral("VAC_FECHA"));
        v.fechaPago = rs.toDate(QStringLiteral("VAC_FPAG"));
        v.dias = rs.toDouble(QStringLiteral("VAC_DIAS"));
        v.dias1 = rs.toDouble(QStringLiteral("Vac_Dias1"));
        v.dias2 = rs.toDouble(QStringLiteral("Vac_Dias2"));
        v.dias3 = rs.toDouble(QStringLiteral("Vac_Dias3"));
        v.septimo = rs.toDouble(QStringLiteral("Vac_7mos"));
        // The size test covers the first row read, when there is no previous employee to close.
        if (inicioEmp < m_vac.size() && m_vac[inicioEmp].empleado != v.empleado) {
            if (!pagoEnCorrida) m_vac.resize(inicioEmp);
            inicioEmp = m_vac.size();
            pagoEnCorrida = false;
        }
        const bool enCorrida = v.fechaPago >= ini && v.fechaPago <= fin;
        // Until a payment in the run appears, each row replaces the one before it, so at most one
        // earlier row is left in front of the first payment. Later rows are kept whatever their
        // payment date.
        if (!pagoEnCorrida && !enCorrida) {
            m_vac.resize(inicioEmp);
        }
        pagoEnCorrida = pagoEnCorrida || enCorrida;
        m_vac.push_back(v);
    }
    // The last employee has no following row to close it, so the same test is repeated here.
    if (!pagoEnCorrida) m_vac.resize(inicioEmp);
    return true;
}

// Must be called before LeerVacaciones for each employee: it clears the last covered day, which
// would otherwise make the next employee's days look paid.
void LectorVacaciones::empleado(const EmpleadoVacaciones& e)
{
    m_e = e;
    m_ultimoDia = 0;
    INCIDENCIAS_FIND_EMPLEADO(m_c, int(m_vac.size()), [&](int r) { return m_vac[size_t(r)].empleado; }, e.ntrab);
}

// True also covers the cases where nothing is paid: complete payment switched off, a day already
// covered, or no payment that applies on f.
bool LectorVacaciones::LeerVacaciones(const QDate& f, const QDate& primerDia, const AjustesVacaciones& aj,
                                      ConceptosPrenomina& conceptos)
{
    if (!aj.pagarCompletas) return true;
    // Copied because the filter function rewrites its text and the settings are shared by all
    // employees.
    QString filtro = aj.filtroVacaciones;
    if (!FiltroPrimaoVac(m_e.nnomi, m_e.ccto, m_e.depto, m_e.clase, m_e.turnoNomi, m_e.puesto, filtro)) return false;
    // Days are numbered from 1 at primerDia. With m_ultimoDia at 9, days up to 8 are skipped and
    // day 9 is examined.
    if (m_ultimoDia > primerDia.daysTo(f) + 1) return true;
    const VacacionPeriodo* ultima = nullptr;
    double d0 = 0, d1 = 0, d2 = 0, d3 = 0, sep = 0;
    for (int i = m_c.Primero; m_c.Cuenta > 0 && i < m_c.Primero + m_c.Cuenta; ++i) {
        const VacacionPeriodo& v = m_vac[size_t(i)];
        // Among the rows paid up to f the latest start wins, and on equal starts the later row.
        // The amounts come from all rows paid exactly on f.
        if (v.fechaPago <= f && (!ultima || v.fecha >= ultima->fecha)) ultima = &v;
        if (v.fechaPago == f) {
            d0 += v.dias, d1 += v.dias1, d2 += v.dias2, d3 += v.dias3;
            sep += v.septimo;
        }
    }
    // When the vacation that starts last was paid on another date, the rows of f add nothing.
    if (!ultima || ultima->fechaPago != f) return true;
    const QDate inicio = ultima->fecha;
    // Half days round up for the calendar: 0.5 gives a span of one day, while the units paid stay
    // at d0.
    const int dias = int(std::lround(d0));
    // The span holding the days as working days; its holidays on working days.
    QDate fin;
    DiasExtras(inicio, dias, fin, m_e.descanso, m_e.festivo);
    int festivos = 0;
    for (QDate d = inicio; d <= fin; d = d.addDays(1))
        if (m_e.festivo && m_e.festivo(d) && !(m_e.descanso && m_e.descanso(d))) ++festivos;
    // Calendar days of the span that are not vacation days: a span of 8 days for 6 vacation days
    // leaves 2.
    const int noLaborables = dias > 0 ? int(inicio.daysTo(fin)) + 1 - dias : 0;
    QDate corriente = inicio.addDays(dias);
    const auto agrega = [&](int concepto, double u, const QDate& fecha) {
        conceptos.AgregaConcepto(concepto, u, 0, QString(), 0, m_e.ccto, m_e.depto, fecha, true, false, false, m_e.puesto, 0, QString(),
                                 QString(), QString());
    };
    QString filtroPrima = aj.filtroPrima;
    // The premium filter is separate from the vacation one: failing it drops the premium but the
    // vacation is still paid.
    if (aj.pagarPrima && d0 > 0 && aj.cPrima != 0 &&
        FiltroPrimaoVac(m_e.nnomi, m_e.ccto, m_e.depto, m_e.clase, m_e.turnoNomi, m_e.puesto, filtroPrima))
        agrega(aj.cPrima, d0, corriente);
    if (aj.cSeptimo > 0 && d0 > 0) {
        double u = 0;
        if (aj.edicion == lectorvac::kEdicion5) u = sep;
        else if (m_e.diasLaborables > 0)
            u = aj.edicion == lectorvac::kEdicion2 ? d0 * 7 / m_e.diasLaborables - d0
                                                   : (festivos + d0 * 7) / m_e.diasLaborables - d0;
        if (aj.edicion == lectorvac::kEdicion403 && m_e.nnomi > 2099) u = 0;
        agrega(aj.cSeptimo, u, aj.edicion == lectorvac::kEdicion5 ? QDate() : corriente);
    }
    if (d0 > 0 && aj.cVacacion >= 1) agrega(aj.cVacacion, d0, aj.edicion == lectorvac::kEdicion5 ? f : inicio);
    // Moves the date past the rest of the span, so that the additional concepts don't fall on the
    // vacation itself. The premium and seventh days above use the date before this step.
    corriente = corriente.addDays(noLaborables);
    const double otros[3] = {d1, d2, d3};
    for (int k = 0; k < 3; ++k) {
        if (aj.cVac[k] <= 0 || otros[k] <= 0) continue;
        // Concepts paid per day become one unit for each day on consecutive dates, with the count
        // rounded; the others go in as a single row with all their units.
        if (aj.pagaPorDia && aj.pagaPorDia(aj.cVac[k])) {
            for (long j = 0; j < std::lround(otros[k]); ++j) {
                corriente = corriente.addDays(1);
                agrega(aj.cVac[k], 1, corriente);
            }
        } else {
            agrega(aj.cVac[k], otros[k], corriente);
        }
    }
    // Set after the additional concepts, so the days they advanced over count as covered too. A
    // vacation of 6 consecutive days starting on day 3 leaves 9 here.
    m_ultimoDia = int(primerDia.daysTo(corriente)) + 1;
    return true;
}

} // namespace kv::payroll
