/*
 * Turns an employee's day rows for a date range into one code and one count per day, for a single
 * employee or for each one of a department. An Empleado read from the catalogue goes into
 * porEmpleado or porDepartamento, which load the rows, combine them with active days, rest days
 * and holidays, and mark what the ticked boxes ask for. Every vector is indexed by days since the
 * range start, and anual relies on that to lay the result out by month and day. The schedules are
 * loaded once by the constructor, while the rest days are read again on each call, so the object
 * carries state between calls.
 */
#include "attendance/AnalisisFaltas.h"

#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "engine/RutinasAsistenciaMotor.h"

namespace kv::attendance {

namespace {
const QString kModAnalisis = QStringLiteral("PRO_ANALISIS");
// The edition that shows a plain absence of the department window as "1" and still validates
// the employees marked not to be validated.
constexpr int kEdicionFaltaUno = 34;
} // namespace

// One calendar day of the range. existe stays false when the table has no row for it, which the
// callers treat differently from a row whose values are all zero. checadas is a sum of clock
// values, useful just for comparing with zero, not a number of marks.
struct AnalisisFaltas::Fila {
    bool existe = false;
    int e1 = 0, s1 = 0, e2 = 0, s2 = 0;
    int turno = 0;
    int vac = 0, per = 0, inc = 0, san = 0, par = 0, pesp = 0;
    int checadas() const { return e1 + s1 + e2 + s2; }
};

// Value initialisation leaves every box false, so absences are the single one ticked.
AnalisisFaltas::Casillas AnalisisFaltas::casillasEmpleado()
{
    Casillas c{};
    c[Faltas] = true;
    return c;
}

AnalisisFaltas::Casillas AnalisisFaltas::casillasDepartamento()
{
    Casillas c{};
    c.fill(true);
    return c;
}

// A variant that does not convert to a date by itself is read as day/month/year text, so
// "05/03/2024" gives 5 March. When both attempts fail the result is an invalid date, for which
// porEmpleado and porDepartamento return an empty list.
QDate AnalisisFaltas::fecha(const QVariant& caja)
{
    const QDate d = caja.toDate();
    return d.isValid() ? d : QDate::fromString(caja.toString(), QStringLiteral("dd/MM/yyyy"));
}

QString AnalisisFaltas::titulo(int casilla)
{
    // The position in this table is the box number, so entries cannot be reordered on their own;
    // the empty one keeps the last title in its place.
    static const char* const kTitulos[kCasillas] = {"Vacaciones", "Permisos", "Incapacidades", "Sanciones", "Retardos",
                                                    "Faltas", "Permisos especiales", "", "Faltas parciales"};
    return casilla >= 0 && casilla < kCasillas ? QString::fromUtf8(kTitulos[casilla]) : QString();
}

// Boxes numbered above PermisosEspeciales are not looked at, so a selection made up of those alone
// gives false.
bool AnalisisFaltas::algunaMarcada(const Casillas& c)
{
    for (int i = 0; i <= PermisosEspeciales; ++i)
        if (c[size_t(i)]) return true;
    return false;
}

namespace {
AnalisisFaltas::Empleado empleadoDeFila(const nRecordset& rs)
{
    AnalisisFaltas::Empleado e;
    e.ntrab = long(rs.toLong(QStringLiteral("NTRAB")));
    // Slashes in the name become spaces, so the name held here can differ from the stored one and
    // should not be used to search the table.
    e.nombre = rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' '));
    e.puesto = rs.text(QStringLiteral("NPUESTO_DESC"));
    e.movtos = rs.text(QStringLiteral("MOVTOS"));
    e.diasDesc = rs.text(QStringLiteral("NDIASDESC"));
    e.ccto = int(rs.toLong(QStringLiteral("NCCTO")));
    e.depto = int(rs.toLong(QStringLiteral("NDEP")));
    e.puestoNo = int(rs.toLong(QStringLiteral("NPUESTO_NO")));
    e.permiso = int(rs.toLong(QStringLiteral("NPERCVE")));
    e.noValidar = rs.toBool(QStringLiteral("NNOVALIDAR"));
    e.vigente = rs.toBool(QStringLiteral("NVIGENTE"));
    return e;
}

// Shared by both catalogue queries; a column that empleadoDeFila reads has to be listed here too.
const QString kColumnasEmpleado = QStringLiteral(
    "NTRAB, NNOM, NPUESTO_DESC, MOVTOS, NDIASDESC, NCCTO, NDEP, NPUESTO_NO, NPERCVE, NNOVALIDAR, NVIGENTE");
} // namespace

// ok separates the two empty answers: it is false when the query failed, and true with a default
// Empleado when the number does not exist.
AnalisisFaltas::Empleado AnalisisFaltas::leerEmpleado(long ntrab, bool* ok)
{
    if (ok) *ok = false;
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT ") + kColumnasEmpleado + QStringLiteral(" FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"),
                                   {qlonglong(ntrab)}, kv::sql::Donde::sinSentencia(kModAnalisis, QStringLiteral("FillFaltas")));
    if (!rs.ok()) return {};
    if (ok) *ok = true;
    return rs.eof() ? Empleado{} : empleadoDeFila(rs);
}

AnalisisFaltas::AnalisisFaltas()
{
    m_horario.Leer();
}

// Fills one slot per day, so a day without a row keeps its default Fila. The range must be valid
// and in order, which both callers check first because the size is computed from it. False means
// the query failed.
bool AnalisisFaltas::leerFilas(long ntrab, const QDate& ini, const QDate& fin, std::vector<Fila>& filas, const QString& rutina)
{
    // Both ends count: 1 to 31 March is 30 days apart, plus one gives 31 slots.
    filas.assign(size_t(ini.daysTo(fin) + 1), Fila{});
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("SELECT REG_FCH, REG_TURNO, REG_ENTRADA1, REG_SALIDA1, REG_ENTRADA2, REG_SALIDA2, REG_ESVAC, REG_ESPER, "
                       "REG_ESINC, REG_ESSAN, REG_ESPAR, Reg_esPEsp FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND REG_FCH BETWEEN ")
            + Sql::sqlDate(ini) + QStringLiteral(" AND ") + Sql::sqlDate(fin) + QStringLiteral(" ORDER BY REG_FCH"),
        {qlonglong(ntrab)}, kv::sql::Donde::sinSentencia(kModAnalisis, rutina));
    if (!rs.ok()) return false;
    for (; !rs.eof(); rs.moveNext()) {
        const qint64 i = ini.daysTo(rs.toDate(QStringLiteral("REG_FCH")));
        if (i < 0 || i >= qint64(filas.size())) continue;
        // If a date comes back twice, the later row replaces all the fields of the earlier one.
        Fila& f = filas[size_t(i)];
        f.existe = true;
        f.turno = int(rs.toLong(QStringLiteral("REG_TURNO")));
        f.e1 = int(rs.toLong(QStringLiteral("REG_ENTRADA1")));
        f.s1 = int(rs.toLong(QStringLiteral("REG_SALIDA1")));
        f.e2 = int(rs.toLong(QStringLiteral("REG_ENTRADA2")));
        f.s2 = int(rs.toLong(QStringLiteral("REG_SALIDA2")));
        f.vac = int(rs.toLong(QStringLiteral("REG_ESVAC")));
        f.per = int(rs.toLong(QStringLiteral("REG_ESPER")));
        f.inc = int(rs.toLong(QStringLiteral("REG_ESINC")));
        f.san = int(rs.toLong(QStringLiteral("REG_ESSAN")));
        f.par = int(rs.toLong(QStringLiteral("REG_ESPAR")));
        f.pesp = int(rs.toLong(QStringLiteral("Reg_esPEsp")));
    }
    return true;
}

// Asks the schedule object whether the two entry marks are late for that weekday, shift and
// permission. The local variables just complete the argument list; their values are dropped and
// the returned flag is the whole answer.
bool AnalisisFaltas::retardo(const Fila& f, const QDate& d, int permiso)
{
    // No employee and no date: a justification of the day is not looked up here.
    int base = 0, minutos = 0, porDia = 0, contador = 0, temprano = 0;
    bool doble = false;
    QString tipos[2];
    return m_horario.ValidaRetardo(RutinasAsistencia::IntBd2Int(f.e1), RutinasAsistencia::IntBd2Int(f.e2),
                                   RutinasAsistencia::DiaSemana(d), f.turno, base, 0, 0, false, minutos, permiso, 0, QDate(),
                                   doble, porDia, tipos, contador, 0, temprano, false);
}

namespace {
// Codes of a day row that come before the absence, and after it; each that applies marks.
void marcar(AnalisisFaltas::Dia& dia, const QString& codigo)
{
    // The code is overwritten while the count adds up, so the order of the calls decides what is
    // shown: a day with vacation and then a late arrival ends as "R" with a count of 2.
    dia.codigo = codigo;
    ++dia.cuenta;
}

// Floating rest days: blocks of seven days from the range start, the allowance per block.
struct Flotantes {
    int permitidos = 0;
    // No real block is -1, so the first day tried always opens a new block.
    int bloque = -1, usados = 0;
    // True when the day is taken as a floating rest day.
    bool tomar(qint64 offset)
    {
        if (permitidos <= 0) return false;
        // With one day allowed, an absence at offset 3 is taken, another at offset 5 is refused,
        // and one at offset 8 falls in block 1, where the allowance starts again. Offsets must
        // come in ascending order, since just the current block is remembered.
        const int b = int(offset / 7);
        if (b != bloque) {
            bloque = b;
            usados = 0;
        }
        if (usados >= permitidos) return false;
        ++usados;
        return true;
    }
};
} // namespace

// Works in two passes: first the active, rest and holiday flags are gathered month by month into
// vectors covering the whole range, then each day is coded from its row and those flags. An
// invalid or reversed range, or a failed read, gives an empty vector.
std::vector<AnalisisFaltas::Dia> AnalisisFaltas::porEmpleado(const Empleado& e, const QDate& ini, const QDate& fin,
                                                              const Casillas& c)
{
    if (!ini.isValid() || !fin.isValid() || ini > fin) return {};
    std::vector<Fila> filas;
    if (!leerFilas(e.ntrab, ini, fin, filas, QStringLiteral("FillFaltas"))) return {};
    const qint64 n = ini.daysTo(fin) + 1;
    std::vector<bool> activos(size_t(n), false), descansos(size_t(n), false), festivos(size_t(n), false);
    Flotantes flot;
    bool primero = true;
    for (QDate a = ini; a <= fin;) {
        // Cuts the range at month ends: 15 January to 10 March is handled as 15 to 31 January, the
        // whole of February, and 1 to 10 March.
        const QDate b = std::min(fin, QDate(a.year(), a.month(), a.daysInMonth()));
        QString movtos = e.movtos;
        std::vector<bool> act, desc, fest;
        RutinasAsistencia::GetDiasMovimientos_IMSSAN(a, b, movtos, act);
        m_descansos.Leer(b, e.ntrab, true);
        std::vector<int> turnos;
        int cuenta = 0, programado = 0, nf = 0;
        bool flotante = false, variable = false;
        m_descansos.Buscar(e.ntrab, a, b, e.diasDesc, e.ccto, e.depto, desc, &turnos, cuenta, flotante, e.puestoNo, variable,
                           programado);
        // The floating rest of the first month holds for the whole range.
        if (primero) flot.permitidos = flotante ? cuenta : 0;
        primero = false;
        RutinasAsistencia::LeerFestivos(fest, a, b, nf);
        const qint64 base = ini.daysTo(a);
        for (qint64 k = 0; k <= a.daysTo(b); ++k) {
            // i is the position in the whole range and j the position in the month piece. A day
            // beyond the end of a returned vector counts as false.
            const size_t i = size_t(base + k), j = size_t(k);
            activos[i] = j < act.size() && act[j];
            descansos[i] = j < desc.size() && desc[j];
            festivos[i] = j < fest.size() && fest[j];
        }
        a = b.addDays(1);
    }

    std::vector<Dia> dias(static_cast<size_t>(n));
    for (qint64 k = 0; k < n; ++k) {
        const QDate d = ini.addDays(k);
        const Fila& f = filas[size_t(k)];
        Dia& dia = dias[size_t(k)];
        // Decides whether the day is an absence. The floating rest is tried last because tomar
        // uses up the allowance; asking earlier would spend it on rest days, holidays or days with
        // marks.
        const auto falta = [&](bool sinMarcas) {
            if (!c[Faltas] || e.noValidar) return false;
            if (descansos[size_t(k)] || festivos[size_t(k)]) return false;
            if (!sinMarcas) return false;
            if (!activos[size_t(k)]) return false;
            return !flot.tomar(k);
        };
        if (!f.existe) {
            if (falta(true)) marcar(dia, QStringLiteral("F"));
            continue;
        }
        if (c[Vacaciones] && f.vac > 0) marcar(dia, QStringLiteral("V"));
        if (c[Permisos] && f.per > 0) marcar(dia, QStringLiteral("P"));
        if (c[Incapacidades] && f.inc > 0) marcar(dia, QStringLiteral("I"));
        if (c[Sanciones] && f.san > 0) marcar(dia, QStringLiteral("S"));
        if (c[Retardos] && retardo(f, d, e.permiso)) marcar(dia, QStringLiteral("R"));
        // A row without clock marks is still no absence when vacation, permission, incapacity or
        // sanction explains it.
        if (falta(f.checadas() == 0 && f.inc + f.per + f.vac + f.san == 0)) marcar(dia, QStringLiteral("F"));
        if (c[PermisosEspeciales] && f.pesp > 0) marcar(dia, QStringLiteral("P*"));
        if (c[Parciales] && f.par > 0) marcar(dia, QStringLiteral("F"));
    }
    return dias;
}

// Differs from porEmpleado in reading the flags for the whole range at once, up to
// kMaxDiasDepartamento days, and in also showing days that are not absences: "D" and "B" are
// written straight into the code, without raising the count.
std::vector<AnalisisFaltas::Dia> AnalisisFaltas::porDepartamento(const Empleado& e, const QDate& ini, const QDate& fin,
                                                                  const Casillas& c, int edicion)
{
    if (!ini.isValid() || !fin.isValid() || ini > fin || ini.daysTo(fin) + 1 > kMaxDiasDepartamento) return {};
    std::vector<Fila> filas;
    if (!leerFilas(e.ntrab, ini, fin, filas, QStringLiteral("FillFaltas"))) return {};
    const qint64 n = ini.daysTo(fin) + 1;
    QString movtos = e.movtos;
    std::vector<bool> activos, descansos, festivos;
    RutinasAsistencia::GetDiasMovimientos_IMSSAN(ini, fin, movtos, activos);
    m_descansos.Leer(fin, e.ntrab, true);
    std::vector<int> turnos;
    int cuenta = 0, programado = 0, nf = 0;
    bool flotante = false, variable = false;
    m_descansos.Buscar(e.ntrab, ini, fin, e.diasDesc, e.ccto, e.depto, descansos, &turnos, cuenta, flotante, e.puestoNo, variable,
                       programado);
    RutinasAsistencia::LeerFestivos(festivos, ini, fin, nf);
    const auto en = [](const std::vector<bool>& v, qint64 k) { return size_t(k) < v.size() && v[size_t(k)]; };

    const bool uno = edicion == kEdicionFaltaUno;
    // An employee marked not to be validated gets no absence, "D" or "B" codes, except in the
    // edition that validates everyone; the other boxes still apply to his rows.
    const bool validar = c[Faltas] && (!e.noValidar || uno);
    Flotantes flot;
    flot.permitidos = flotante ? cuenta : 0;
    std::vector<Dia> dias(static_cast<size_t>(n));
    for (qint64 k = 0; k < n; ++k) {
        const QDate d = ini.addDays(k);
        const Fila& f = filas[size_t(k)];
        Dia& dia = dias[size_t(k)];
        const bool libre = en(descansos, k) || en(festivos, k), activo = en(activos, k);
        // The absence of a working day the employee was active on: the floating rest first, then
        // a plain absence ("1" in one edition, counted or not as the caller says) or "F".
        const auto ausencia = [&](bool cuentaUno) {
            // When there is a floating allowance, a day it covers stays as it was and one beyond
            // it is "F", even in the edition that otherwise writes "1".
            if (flot.permitidos > 0) {
                if (flot.tomar(k)) return;
                marcar(dia, QStringLiteral("F"));
            } else if (uno) {
                dia.codigo = QStringLiteral("1");
                if (cuentaUno) ++dia.cuenta;
            } else {
                marcar(dia, QStringLiteral("F"));
            }
        };
        if (!f.existe) {
            if (!validar) continue;
            // Without a row, a rest day or holiday is "D" if the employee was active and "B" if
            // not; an inactive working day is also "B". What remains is an absence, and there a
            // "1" is counted.
            if (libre) dia.codigo = activo ? QStringLiteral("D") : QStringLiteral("B");
            else if (!activo) dia.codigo = QStringLiteral("B");
            else ausencia(true);
            continue;
        }
        if (c[Vacaciones] && f.vac > 0) marcar(dia, QStringLiteral("V"));
        if (c[Permisos] && f.per > 0) marcar(dia, QStringLiteral("P"));
        if (c[Incapacidades] && f.inc > 0) marcar(dia, QStringLiteral("I"));
        if (c[Sanciones] && f.san > 0) marcar(dia, QStringLiteral("S"));
        if (c[Retardos] && retardo(f, d, e.permiso)) marcar(dia, QStringLiteral("R"));
        if (validar && !libre && f.checadas() == 0) {
            // With a row but no marks, "B" replaces any code set above and leaves the count alone.
            // A partial absence also rules out the full one here, leaving it to the Parciales step
            // below, and a "1" is shown without being counted.
            if (!activo) dia.codigo = QStringLiteral("B");
            else if (f.inc + f.per + f.vac + f.san + f.par == 0) ausencia(false);
        }
        if (c[PermisosEspeciales] && f.pesp > 0) marcar(dia, QStringLiteral("P*"));
        if (c[Parciales] && f.par > 0) marcar(dia, QStringLiteral("F"));
    }
    return dias;
}

// Day k of the vector is ini plus k, so ini must be the date the vector was built from: starting
// on 1 January, k = 31 lands in month 2, day 1. total[0] holds the grand total and the other
// positions the months. The year is not kept, so dates a year apart share a cell and their counts
// add up.
AnalisisFaltas::Anual AnalisisFaltas::anual(const std::vector<Dia>& dias, const QDate& ini)
{
    Anual a;
    for (size_t k = 0; k < dias.size(); ++k) {
        const QDate d = ini.addDays(qint64(k));
        const Dia& x = dias[k];
        if (!x.codigo.isEmpty()) a.celda[size_t(d.month())][size_t(d.day())] = x.codigo;
        a.total[size_t(d.month())] += x.cuenta;
        a.total[0] += x.cuenta;
    }
    return a;
}

// Picks the employees of one cost centre and department that are current or whose NEMPFECB is
// later than the range start, so someone no longer current can still be listed. ok tells a failed
// query from a department with nobody to show.
QList<AnalisisFaltas::Empleado> AnalisisFaltas::empleadosDepartamento(int ccto, int depto, const QDate& ini,
                                                                      const kv::FiltroEmpleados::Derechos& derechos, bool* ok)
{
    if (ok) *ok = false;
    kv::FiltroEmpleados filtro(QString(), derechos);
    QString sql = QStringLiteral("SELECT ") + kColumnasEmpleado + QStringLiteral(" FROM [CATALOGO EMPLEADOS] WHERE NCCTO = ? AND NDEP = ? AND (NVIGENTE <> 0 OR NEMPFECB > ")
                  + Sql::sqlDate(ini) + QLatin1Char(')');
    QVariantList valores{ccto, depto};
    if (const QString cond = filtro.condicion(); !cond.isEmpty()) {
        // The parentheses keep an OR inside the rights condition from widening the selection. Its
        // values are appended after ccto and depto because the placeholders are filled by
        // position.
        sql += QStringLiteral(" AND (") + cond + QLatin1Char(')');
        valores += filtro.valores();
    }
    sql += QStringLiteral(" ORDER BY NTRAB");
    QList<Empleado> out;
    nRecordset rs = kv::sql::abrir(sql, valores, kv::sql::Donde::sinSentencia(kModAnalisis, QStringLiteral("Refill")));
    if (!rs.ok()) return out;
    for (; !rs.eof(); rs.moveNext()) out.append(empleadoDeFila(rs));
    if (ok) *ok = true;
    return out;
}

} // namespace kv::attendance
