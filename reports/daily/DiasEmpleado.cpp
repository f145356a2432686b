/*
 * Decides for one employee at a time whether each day of a date range is attended, rest or
 * absence. The constructor loads what all employees share; evalua then resets the days and runs
 * employment, rest schedule and permits, day rows and trailing days in that order, each step
 * reading what the earlier ones left in the members. The recordset must come ordered by employee
 * and date. evalua moves it past the employee's rows itself, so the calling loop must not advance
 * it again.
 */
#include "reports/daily/DiasEmpleado.h"

#include "controls/nConnection.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "reports/frame/SeleccionReporte.h"

namespace kv::reports {

DiasEmpleado::DiasEmpleado(const QDate& ini, const QDate& fin, const QString& ventana) : m_ini(ini), m_fin(fin)
{
    // Both ends count: from the 1st to the 7th daysTo gives 6, so there are 7 days. A reversed
    // range ends up with no days.
    const int n = int(ini.daysTo(fin)) + 1;
    m_dias.resize(size_t(std::max(n, 0)));
    m_descansos.Leer(fin, 0, true);
    int cuantos = 0;
    RutinasAsistencia::LeerFestivos(m_festivos, ini, fin, cuantos);
    m_festivos.resize(m_dias.size(), false);
    m_incidencias.CargarIncidendias(ini, fin, true, ventana);
}

// Weeks are blocks of seven days from the start of the range, not calendar weeks: days 1 to 7 are
// block 0, day 8 opens block 1. With one rest allowed and days 3 and 5 missed, day 3 becomes the
// rest and day 5 an absence. Days must arrive in ascending order, because the count restarts only
// when a later block begins.
void DiasEmpleado::flotanteRegla(int d)
{
    const int s = (d - 1) / 7;
    if (s > m_semana) {
        m_semana = s;
        m_usados = 0;
    }
    if (m_usados < m_permitidos) {
        ++m_usados;
        dia(d).falta = false;
        dia(d).descanso = true;
    } else {
        dia(d).falta = true;
    }
}

void DiasEmpleado::laborable(int d)
{
    if (m_flotante) flotanteRegla(d);
    else dia(d).falta = true;
}

// A day without a day row before a later row of the employee.
void DiasEmpleado::sinRegistro(int d)
{
    Dia& x = dia(d);
    if (m_conIncidencias) {
        // An employee with incidences in the range keeps the day as created: no floating rest.
        if (m_justificados.contains(x.fecha)) x.falta = false;
        if (descansa(d) || !x.activo) {
            x.falta = false;
            x.descanso = true;
        }
    } else if (x.activo && !descansa(d)) {
        laborable(d);
    } else {
        // A day outside employment is also marked as rest so that it is not an absence; activo
        // tells the two apart.
        x.falta = false;
        x.descanso = true;
    }
}

void DiasEmpleado::evalua(nRecordset& rs, const std::function<void(Dia&, const nRecordset&)>& fila)
{
    const long ntrab = long(rs.toLong(QStringLiteral("NTRAB")));
    // Each day is rebuilt with just its date, so nothing of the previous employee remains. This
    // has to come before empleo, which fills activo.
    for (int k = 0; k < numeroDias(); ++k) m_dias[size_t(k)] = Dia{m_ini.addDays(k)};
    empleo(rs);
    programa(rs, ntrab);
    despuesDeFilas(filas(rs, ntrab, fila));
}

// Employed or not: the employment history, or with a blank one the employee's MOVTOS.
void DiasEmpleado::empleo(const nRecordset& rs)
{
    const int N = numeroDias();
    const QString historia = rs.text(QStringLiteral("NIMSS_MOVTOS"));
    if (!historia.trimmed().isEmpty()) {
        std::vector<payroll::MovimientoIMSS> movtos;
        int cuantos = 0;
        GET_MOVTOS(historia, m_ini, m_fin, movtos, cuantos);
        const std::vector<DiaReporte> generados = GeneraDias(m_ini, m_fin, movtos, cuantos);
        // Entry k of the generated list stands for the day m_ini + k; only the status "A" counts
        // as employed.
        for (int k = 0; k < N; ++k) m_dias[size_t(k)].activo = generados[size_t(k)].estatus == QLatin1Char('A');
    } else {
        QString movs = rs.text(QStringLiteral("MOVTOS"));
        std::vector<bool> activos;
        RutinasAsistencia::GetDiasMovimientos_IMSSAN(m_ini, m_fin, movs, activos);
        // If the list is shorter than the range, the days it lacks count as not employed.
        for (int k = 0; k < N; ++k) m_dias[size_t(k)].activo = size_t(k) < activos.size() && activos[size_t(k)];
    }
}

// The employee's rest days (and floating rest) and his full-day permits of the range.
void DiasEmpleado::programa(const nRecordset& rs, long ntrab)
{
    int cuentaDescansos = 0, turnoProgramado = 0;
    bool variable = false;
    m_flotante = false;
    m_descansos.Buscar(ntrab, m_ini, m_fin, rs.text(QStringLiteral("NDIASDESC")), int(rs.toLong(QStringLiteral("NCCTO"))),
                       int(rs.toLong(QStringLiteral("NDEP"))), m_rest, nullptr, cuentaDescansos, m_flotante,
                       int(rs.toLong(QStringLiteral("NPUESTO_NO"))), variable, turnoProgramado);
    // Days the search did not cover become ordinary, non-rest days.
    m_rest.resize(m_dias.size(), false);
    // With floating rest the week's rest days are taken where the employee did not come.
    m_permitidos = m_flotante ? cuentaDescansos : 0;
    // The floating rest counters run from day to day, so they must start from zero for each
    // employee.
    m_usados = m_semana = 0;
    const std::vector<payroll::IncidenciaReporte> incidencias = m_incidencias.del(ntrab);
    // An incidence of any type sets this, not only a permit, and sends the employee's days without
    // a row down the other branch of sinRegistro.
    m_conIncidencias = !incidencias.empty();
    m_justificados.clear();
    for (const payroll::IncidenciaReporte& i : incidencias)
        if (i.tipoMov == 4 || i.tipoMov == 5) m_justificados.insert(i.fecha);
}

// The employee's day rows in date order, the days between them without one; gives the day after
// the last row (rs left on the next employee's first row).
QDate DiasEmpleado::filas(nRecordset& rs, long ntrab, const std::function<void(Dia&, const nRecordset&)>& fila)
{
    // Reads the row rs stands on at the moment of the call: the current day before moveNext, the
    // next one after it.
    const auto marcas = [&rs] {
        return rs.toLong(QStringLiteral("REG_ESINC")) + rs.toLong(QStringLiteral("REG_ESSAN")) + rs.toLong(QStringLiteral("REG_ESPER"))
               + rs.toLong(QStringLiteral("REG_ESVAC"));
    };
    const auto mismo = [&rs, ntrab] { return !rs.eof() && long(rs.toLong(QStringLiteral("NTRAB"))) == ntrab; };
    QDate actual = m_ini;
    while (mismo()) {
        // An employee without day rows has a single row with a null date. It is skipped and actual
        // stays at m_ini, so despuesDeFilas settles the whole range.
        if (rs.isNull(QStringLiteral("REG_FCH"))) {
            rs.moveNext();
            break;
        }
        const QDate fch = rs.toDate(QStringLiteral("REG_FCH"));
        // With rows on the 1st and the 4th, the 2nd and 3rd are settled here before the 4th is
        // read, which keeps the days in the order flotanteRegla needs.
        for (; actual < fch; actual = actual.addDays(1)) sinRegistro(int(m_ini.daysTo(actual)) + 1);
        const int i = int(m_ini.daysTo(fch)) + 1;
        Dia& d = dia(i);
        d.entrada1 = int(rs.toLong(QStringLiteral("REG_ENTRADA1")));
        d.entrada2 = int(rs.toLong(QStringLiteral("REG_ENTRADA2")));
        d.salida1 = int(rs.toLong(QStringLiteral("REG_SALIDA1")));
        d.salida2 = int(rs.toLong(QStringLiteral("REG_SALIDA2")));
        // The callback runs after the hours are filled and before the day is judged, so hours it
        // changes count in the attendance test below.
        if (fila) fila(d, rs);
        // One punch of the four is enough for attendance.
        if (d.entrada1 + d.salida1 + d.entrada2 + d.salida2 > 0) {
            d.falta = false;
        } else {
            if (marcas() == 0) {
                if (descansa(i)) {
                    d.falta = false;
                    d.descanso = true;
                } else {
                    laborable(i);
                }
            } else {
                d.falta = false;
            }
            // Comes after laborable, which may just have marked the day absent; the permit clears
            // that mark.
            if (m_justificados.contains(fch)) d.falta = false;
        }
        rs.moveNext();
        actual = fch.addDays(1);
        // A flag on the employee's next day row excuses this day too.
        if (mismo() && !rs.isNull(QStringLiteral("REG_FCH")) && marcas() != 0) d.falta = false;
    }
    return actual;
}

// Days after the last day row.
void DiasEmpleado::despuesDeFilas(const QDate& actual)
{
    const int N = numeroDias();
    // Number of the first day not yet settled: 1 when there were no day rows, N + 1 when the last
    // row was on the final day, and then nothing is left to do.
    const int p = int(m_ini.daysTo(actual)) + 1;
    if (p < N) {
        for (int k = p; k <= N; ++k) {
            Dia& d = dia(k);
            if (d.activo && !descansa(k)) {
                laborable(k);
            } else {
                d.falta = false;
                d.descanso = true;
            }
            // The permit lifts an absence set just above, but a floating rest spent on the day
            // stays spent.
            if (m_justificados.contains(d.fecha)) d.falta = false;
        }
    } else if (p == N) {
        Dia& d = dia(N);
        if (m_justificados.contains(d.fecha)) d.falta = false;
        if (descansa(N) || !d.activo) {
            d.falta = false;
            d.descanso = true;
        }
        if (m_flotante) flotanteRegla(N);
    }
}

} // namespace kv::reports
