/*
 * Keeps one day's production lines in memory and in step with their stored rows. refill or vaciar
 * sets the day and rebuilds the list; guardar and borrar then work on a line by its index and use
 * that day as part of the row's key. The rest of the key is the supervisor and two sequence
 * numbers, chosen so that a new line sorts between its neighbours. When no number is free or a
 * write fails, renumerar gives the supervisor's lines fresh numbers in one transaction. cargar has
 * to run first, because the cost-centre rights decide which employees are listed or refused.
 */
#include "production/produccion/CapturaProduccion.h"

#include "core/Db.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/cHorario.h"

#include <QSet>

namespace kv::production {

namespace {
const QString kModulo = QStringLiteral("PRO_CAPPROD");

// Cost centre 3 and department 12 at widths 2 give "03 12", the form capturaParte takes apart
// again by part number.
QString capturaCcdp(long cc, long dp, int anchoCc, int anchoDp)
{
    return RutinasAsistencia::PadCero(qlonglong(cc), anchoCc) + QLatin1Char(' ') + RutinasAsistencia::PadCero(qlonglong(dp), anchoDp);
}

// The byte of a "cc dp" part, as the row stores it.
quint8 capturaParte(const QString& ccdp, int n)
{
    const long v = RutinasAsistencia::lVal(RutinasAsistencia::GetCuenta(ccdp.trimmed(), n));
    // Clamped before the cast, which would otherwise wrap: 300 is stored as 255, not 44, and a
    // negative number as 0.
    return quint8(std::clamp(v, 0L, 255L));
}
} // namespace

CapturaProduccion::CapturaProduccion() : m_horario(std::make_unique<cHorario>()) {}
// Defined here, where cHorario is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
CapturaProduccion::~CapturaProduccion() = default;

CapturaProduccion::Consecutivo CapturaProduccion::consecutivo(long prev1, long prev2, long next1, long next2)
{
    // A next1 below 1 means there is no following line. After (4,0) with nothing below, or with
    // (6,0) below, the new line is (5,0); the first line of an empty day is (1,0).
    if (next1 < 1 || next1 - prev1 >= 2) return {prev1 + 1, 0, false};
    long paso = 0;
    if (next1 == prev1) {
        const long d = next2 - prev2;
        // The widest step that still lands before the next line, which leaves room for later
        // inserts. Between (5,200) and (5,250) the distance is 50, so the step is 10 and the line
        // becomes (5,210); a distance of 1 leaves no number free.
        paso = d >= 101 ? 100 : d >= 11 ? 10 : d >= 2 ? 1 : 0;
    } else {
        // The next line has another first number, so only the upper limit counts: each threshold
        // plus its step gives 31999, the highest second number handed out. Between (4,0) and (5,0)
        // the new line is (4,100).
        paso = prev2 <= 31899 ? 100 : prev2 <= 31989 ? 10 : prev2 <= 31998 ? 1 : 0;
    }
    // No step fits, so guardar has to go through renumerar.
    if (paso == 0) return {0, 0, true};
    return {prev1, prev2 + paso, false};
}

bool CapturaProduccion::cargar()
{
    // The logged-on user is the supervisor until setSupervisor names another, even when a cache
    // below fails to load.
    m_supervisor = Usuario().USER_ID;
    if (!m_usuarios.Leer() || !m_cc.Leer()) return false;
    // The result is not tested: positions only supply descriptions, so the capture can go on
    // without them.
    m_puestos.Leer();
    m_cc.CargaPermisos(Usuario().USER_ID);
    return true;
}

// Counts the punches of all employees, whatever the user's rights, so a day can pass here and
// still give no lines in refill.
bool CapturaProduccion::hayChecadas(const QDate& dia)
{
    return sql::escalar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH = ? AND (REG_ENTRADA1 > 0 "
                                       "OR REG_ENTRADA2 > 0 OR REG_SALIDA1 > 0 OR REG_SALIDA2 > 0)"),
                        {Sql::fechaParam(dia)}, sql::Donde(kModulo, QStringLiteral("ntxtFecha_Validar")), 0)
               .toLongLong()
        > 0;
}

void CapturaProduccion::vaciar(const QDate& dia)
{
    m_dia = dia;
    m_renglones.clear();
}

bool CapturaProduccion::cambiarDia(const QDate& dia)
{
    // The decision rests on punches alone. refill called directly also lists employees who have
    // only production rows that day.
    if (hayChecadas(dia)) return refill(dia);
    vaciar(dia);
    return true;
}

double CapturaProduccion::horasPropuestas(int turno, const QDate& dia, int e1, int s1, int e2, int s2)
{
    const int w = RutinasAsistencia::DiaSemana(dia);
    // With zeros for the punches the shift's own hours come back; the other call passes -1 and the
    // four punches, so that the real times count.
    if (ConfigEmpresa().DIAS_CFG.trimmed().toUpper() == QLatin1String("C")) return m_horario->getHorasXDia(turno, w, 0, 0, 0, 0, 0);
    return m_horario->getHorasXDia(turno, w, -1, e1, s1, e2, s2);
}

bool CapturaProduccion::refill(const QDate& dia)
{
    m_dia = dia;
    // Cleared before the query, so a failed read leaves the new day with no lines rather than the
    // old day's lines under a new date.
    m_renglones.clear();
    // Every employee with a day row that has punches or production, with each production row
    // of the day: an employee without a day row that day has no employee data and is not listed.
    nRecordset rs = sql::abrir(
        QStringLiteral("SELECT RM.REG_EMPCVE, RM.REG_TURNO, RM.REG_CCTO, RM.REG_DEPTO, RM.REG_ENTRADA1, RM.REG_SALIDA1, "
                       "RM.REG_ENTRADA2, RM.REG_SALIDA2, CE.NPUESTO_NO, CE.NNOM, CE.NCCTO, CE.NDEP, CP.CP_SUPERVISOR, "
                       "CP.CP_CONSEC1, CP.CP_CONSEC2, CP.CP_EMPCVE, CP.CP_UNI1, CP.CP_CC1, CP.CP_DP1, CP.CP_UNI2, CP.CP_CC2, "
                       "CP.CP_DP2, CP.CP_CAT, CP.CP_TURNO, CP.CP_USUARIO, CP.CP_FECHAMOD, CP.CP_MODIFICADO "
                       "FROM ([REGISTRO MOVIMIENTOS] AS RM INNER JOIN [CATALOGO EMPLEADOS] AS CE ON CE.NTRAB = RM.REG_EMPCVE) "
                       "LEFT JOIN [CAPTURA DE PRODUCCION] AS CP ON CP.CP_EMPCVE = RM.REG_EMPCVE AND CP.CP_FECHA = RM.REG_FCH "
                       "WHERE RM.REG_FCH = ? AND (RM.REG_ENTRADA1 > 0 OR RM.REG_ENTRADA2 > 0 OR RM.REG_SALIDA1 > 0 "
                       "OR RM.REG_SALIDA2 > 0 OR CP.CP_EMPCVE IS NOT NULL) "
                       "ORDER BY RM.REG_EMPCVE, CP.CP_CONSEC1, CP.CP_CONSEC2, CP.CP_SUPERVISOR"),
        {Sql::fechaParam(dia)}, sql::Donde(kModulo, QStringLiteral("Refill")));
    if (!rs.ok()) return false;
    int n1 = RutinasAsistencia::GetCCDP_NIVELES(1), n2 = RutinasAsistencia::GetCCDP_NIVELES(2);
    // Without configured widths, cost centre and department take two digits each, as in the stored
    // lines.
    if (n1 <= 0) n1 = 2;
    if (n2 <= 0) n2 = 2;
    for (; !rs.eof(); rs.moveNext()) {
        if (rs.isNull(QStringLiteral("NCCTO"))) continue;
        const long ncc = rs.toLong(QStringLiteral("NCCTO")), ndp = rs.toLong(QStringLiteral("NDEP"));
        // The right is checked on the employee's own cost centre, not on the one of the day's
        // record. One the cache does not know leaves the employee out as well.
        if (!m_cc.Buscar(ncc, ndp) || !m_cc.CAUTORIZADO) continue;
        Renglon r;
        r.empleado = rs.toLong(QStringLiteral("REG_EMPCVE"));
        // The left join leaves the CP_ columns null when there is no production row, so a positive
        // employee number shows that one exists and its key can be kept.
        if (rs.toLong(QStringLiteral("CP_EMPCVE")) > 0) {
            r.grabado = true;
            r.consec1 = rs.toLong(QStringLiteral("CP_CONSEC1"));
            r.consec2 = rs.toLong(QStringLiteral("CP_CONSEC2"));
            r.supervisor = int(rs.toLong(QStringLiteral("CP_SUPERVISOR")));
        }
        // Only a row marked as modified brings back its stored values. Any other line, stored or
        // not, is proposed again from the day's punches, but a stored one keeps its key and
        // supervisor.
        if (r.grabado && rs.toBool(QStringLiteral("CP_MODIFICADO"))) {
            r.marca = QStringLiteral("M");
            r.horas = rs.toDouble(QStringLiteral("CP_UNI1"));
            const long c1 = rs.toLong(QStringLiteral("CP_CC1")), d1 = rs.toLong(QStringLiteral("CP_DP1"));
            const long c2 = rs.toLong(QStringLiteral("CP_CC2")), d2 = rs.toLong(QStringLiteral("CP_DP2"));
            // Without a cost centre the text stays blank instead of becoming "00 00".
            if (c1 > 0 && d1 != 0) r.ccdp1 = capturaCcdp(c1, d1, 2, 2);
            r.horasExtra = rs.toDouble(QStringLiteral("CP_UNI2"));
            if (c2 > 0 && d2 > 0) r.ccdp2 = capturaCcdp(c2, d2, 2, 2);
            r.categoria = int(rs.toLong(QStringLiteral("CP_CAT")));
            r.turno = int(rs.toLong(QStringLiteral("CP_TURNO")));
            r.fechaMod = rs.toDateTime(QStringLiteral("CP_FECHAMOD"));
            r.usuarioMod = int(rs.toLong(QStringLiteral("CP_USUARIO")));
        } else {
            r.turno = int(rs.toLong(QStringLiteral("REG_TURNO")));
            r.horas = horasPropuestas(r.turno, dia, int(rs.toLong(QStringLiteral("REG_ENTRADA1"))),
                                      int(rs.toLong(QStringLiteral("REG_SALIDA1"))), int(rs.toLong(QStringLiteral("REG_ENTRADA2"))),
                                      int(rs.toLong(QStringLiteral("REG_SALIDA2"))));
            // The proposal takes the cost centre of the day's record, which may differ from the
            // employee's own in empCcdp below.
            r.ccdp1 = capturaCcdp(rs.toLong(QStringLiteral("REG_CCTO")), rs.toLong(QStringLiteral("REG_DEPTO")), n1, n2);
            r.categoria = int(rs.toLong(QStringLiteral("NPUESTO_NO")));
        }
        r.nombre = rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' '));
        r.empCcdp = capturaCcdp(ncc, ndp, 2, 2);
        r.empPuesto = int(rs.toLong(QStringLiteral("NPUESTO_NO")));
        m_renglones.append(r);
    }
    return true;
}

// Works on m_dia, so the day must be set first. The department right comes before the punch check
// because CAPTURA_PROD waives only the latter.
CapturaProduccion::Verificacion CapturaProduccion::verificarEmpleado(long empleado, QString* mensaje)
{
    const sql::Donde donde(kModulo, QStringLiteral("nText1_Validar"));
    nRecordset rs = sql::abrir(QStringLiteral("SELECT NCCTO, NDEP FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"),
                               {qlonglong(empleado)}, donde);
    // Refuses only when the cost centre is in the cache and not authorised. An employee not found,
    // or one with an unknown cost centre, goes on to the next checks.
    if (rs.ok() && !rs.eof() && m_cc.Buscar(rs.toLong(QStringLiteral("NCCTO")), rs.toLong(QStringLiteral("NDEP")))
        && !m_cc.CAUTORIZADO) {
        if (mensaje)
            *mensaje = QStringLiteral("No se pueden capturar producción a este empleado porque no tiene permiso al departamento \n")
                + m_cc.m_CCTO_ID.trimmed() + QLatin1Char(' ') + m_cc.m_sNomCompleto + QLatin1Char('.');
        return Verificacion::SinPermiso;
    }
    // A user the cache does not know has no right: the punch check applies.
    if (m_usuarios.Buscar(Usuario().USER_ID) && m_usuarios.CAPTURA_PROD) return Verificacion::Aceptado;
    // each punch compared on its own: a day's four punches summed overflow the server's small integers
    const long conChecadas = sql::escalar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH = ? AND REG_EMPCVE = ? "
                                                         "AND (REG_ENTRADA1 > 0 OR REG_ENTRADA2 > 0 OR REG_SALIDA1 > 0 OR REG_SALIDA2 > 0)"),
                                          {Sql::fechaParam(m_dia), qlonglong(empleado)}, donde, 0)
                                 .toLongLong();
    if (conChecadas > 0) return Verificacion::Aceptado;
    if (mensaje) *mensaje = QStringLiteral("No se pueden capturar producción a este empleado porque no tiene entrada registrada.");
    return Verificacion::SinEntrada;
}

void CapturaProduccion::llenar(TbProduccion& t, const Renglon& r) const
{
    // m_tb is reused for each save, so whatever the last line left in it is cleared first.
    t.limpiar();
    t.CP_EMPCVE = r.empleado;
    t.CP_CAT = r.categoria;
    t.CP_UNI1 = r.horas;
    t.CP_CCTO1 = capturaParte(r.ccdp1, 1);
    t.CP_DEPTO1 = capturaParte(r.ccdp1, 2);
    t.CP_UNI2 = r.horasExtra;
    t.CP_CCTO2 = capturaParte(r.ccdp2, 1);
    t.CP_DEPTO2 = capturaParte(r.ccdp2, 2);
    t.CP_CONSEC1 = r.consec1;
    t.CP_CONSEC2 = r.consec2;
    // A line that already has a supervisor keeps it; otherwise the one selected for the capture is
    // used.
    t.CP_SUPERVISOR = qint16(r.supervisor > 0 ? r.supervisor : m_supervisor);
    t.CP_FECHA = m_dia;
    t.CP_TURNO = r.turno;
}

bool CapturaProduccion::guardar(int i, bool nuevo)
{
    if (i < 0 || i >= m_renglones.size()) return false;
    Renglon& r = m_renglones[i];
    if (!nuevo) {
        // A line proposed from punches has no supervisor yet and gets the logged-on user, so
        // llenar does not fall back to m_supervisor for it.
        if (r.supervisor == 0) r.supervisor = Usuario().USER_ID;
    } else {
        // The neighbours come from list positions, so a new line must already be inserted at i. A
        // missing one counts as (0,0): a line put above (1,0) becomes (0,100).
        const Renglon* prev = i > 0 ? &m_renglones[i - 1] : nullptr;
        const Renglon* next = i + 1 < m_renglones.size() ? &m_renglones[i + 1] : nullptr;
        const Consecutivo c = consecutivo(prev ? prev->consec1 : 0, prev ? prev->consec2 : 0, next ? next->consec1 : 0,
                                          next ? next->consec2 : 0);
        if (c.renumerar) {
            const bool cambiado = r.cambiado;
            r.cambiado = false;
            return renumerar(i, cambiado);
        }
        r.consec1 = c.c1;
        r.consec2 = c.c2;
    }
    r.fechaMod = QDateTime::currentDateTime();
    // Kept aside because the line's flag is cleared before the write, while Agregar and a possible
    // renumbering still need it.
    const bool cambiado = r.cambiado;
    r.cambiado = false;
    llenar(m_tb, r);
    if (m_tb.Agregar(!nuevo, cambiado)) {
        // Agregar can succeed without writing; only a real write makes the line count as stored
        // under this key.
        if (m_tb.escrito) {
            r.grabado = true;
            r.supervisor = m_tb.CP_SUPERVISOR;
        }
        return true;
    }
    // A failed write gets one more try, with new numbers for the supervisor's lines.
    return renumerar(i, cambiado);
}

bool CapturaProduccion::renumerar(int i, bool cambiado)
{
    // The transaction undoes the table but not the list, so this copy puts the old numbers back if
    // anything fails.
    const QList<Renglon> antes = m_renglones;
    // Taken after the copy above: a reference taken before it would stay with the copy.
    Renglon& actual = m_renglones[i];
    const int sup = actual.supervisor > 0 ? actual.supervisor : m_supervisor;
    const sql::Donde donde(kModulo, QStringLiteral("GuardarRegistro"));
    // Rows of this supervisor and day that no line here stands for keep their numbers.
    QSet<long> ocupados;
    {
        QSet<QPair<long, long>> listados;
        for (const Renglon& r : m_renglones)
            if (r.grabado && r.supervisor == sup) listados.insert({r.consec1, r.consec2});
        nRecordset rs = sql::abrir(QStringLiteral("SELECT CP_CONSEC1, CP_CONSEC2 FROM [CAPTURA DE PRODUCCION] "
                                                  "WHERE CP_SUPERVISOR = ? AND CP_FECHA = ?"),
                                   {sup, Sql::fechaParam(m_dia)}, donde);
        if (!rs.ok()) return false;
        for (; !rs.eof(); rs.moveNext()) {
            const QPair<long, long> k{rs.toLong(QStringLiteral("CP_CONSEC1")), rs.toLong(QStringLiteral("CP_CONSEC2"))};
            // Only the first number is reserved: new keys have the form (n,0), so an unlisted
            // (7,100) blocks the whole of 7.
            if (!listados.contains(k)) ocupados.insert(k.first);
        }
    }
    const QString mover = QStringLiteral("UPDATE [CAPTURA DE PRODUCCION] SET CP_CONSEC1 = ?, CP_CONSEC2 = ? "
                                         "WHERE CP_SUPERVISOR = ? AND CP_CONSEC1 = ? AND CP_CONSEC2 = ? AND CP_FECHA = ?");
    const QString fecha = Sql::fechaParam(m_dia);
    const bool ok = kv::inTransaction(kv::cnn(), [&] {
        // Out of the way first (negative numbers are never given), so that no new key meets an old one.
        for (int j = 0; j < m_renglones.size(); ++j) {
            Renglon& r = m_renglones[j];
            // Lines of other supervisors and lines without a stored row have nothing to move.
            if (!r.grabado || r.supervisor != sup || r.empleado <= 0) continue;
            if (sql::ejecutar(mover, {-(j + 1), 0, sup, qlonglong(r.consec1), qlonglong(r.consec2), fecha}, donde) < 0) return false;
            // The list follows each update at once, because the second pass finds the row by these
            // temporary numbers: the first line waits at (-1,0), the second at (-2,0).
            r.consec1 = -(j + 1);
            r.consec2 = 0;
        }
        long n = 0;
        for (int j = 0; j < m_renglones.size(); ++j) {
            Renglon& r = m_renglones[j];
            const bool propio = r.grabado && r.supervisor == sup;
            // Line i takes its place in the order even when it has no stored row yet; other such
            // lines get no number.
            if (r.empleado <= 0 || (!propio && j != i)) continue;
            // With 2 reserved, three lines receive 1, 3 and 4.
            do ++n;
            while (ocupados.contains(n));
            // A line i not yet stored has no row to move; it gets its number in memory and Agregar
            // writes it below.
            if (propio) {
                if (sql::ejecutar(mover, {qlonglong(n), 0, sup, qlonglong(r.consec1), qlonglong(r.consec2), fecha}, donde) < 0)
                    return false;
            }
            r.consec1 = n;
            r.consec2 = 0;
        }
        // The line being saved, with its values.
        llenar(m_tb, actual);
        m_tb.CP_SUPERVISOR = qint16(sup);
        // An update when the line already has a row under this supervisor, moved just above;
        // otherwise an insert.
        if (!m_tb.Agregar(actual.grabado && actual.supervisor == sup, cambiado)) return false;
        if (m_tb.escrito) {
            actual.grabado = true;
            actual.supervisor = sup;
        }
        return true;
    });
    if (!ok) m_renglones = antes;
    return ok;
}

bool CapturaProduccion::borrar(int i)
{
    if (i < 0 || i >= m_renglones.size()) return false;
    const Renglon r = m_renglones[i];
    // A line that was only proposed has no row to delete and simply leaves the list.
    if (r.grabado) {
        const long n = sql::ejecutar(QStringLiteral("DELETE FROM [CAPTURA DE PRODUCCION] WHERE CP_SUPERVISOR = ? AND CP_CONSEC1 = ? "
                                                    "AND CP_CONSEC2 = ? AND CP_FECHA = ?"),
                                     {r.supervisor, qlonglong(r.consec1), qlonglong(r.consec2), Sql::fechaParam(m_dia)},
                                     sql::Donde(kModulo, QStringLiteral("nGrid1_Delete")));
        // On an error the line stays, so the list still shows what the table holds.
        if (n < 0) return false;
    }
    m_renglones.removeAt(i);
    return true;
}

} // namespace kv::production
