/*
 * Reads a period's captured movement documents and audit log punches into memory once, then turns
 * the rows of one employee at a time into payroll concepts, punch text or minutes spent outside.
 * Both loaders order their queries by employee, so an employee's rows are contiguous and a cursor
 * can describe them by first index and count. cargar must therefore run before the per-employee
 * methods, and it resets the cursors along with the rows. Piecework is the exception: it is
 * queried per employee and keeps no state.
 */
#include "payroll/prenomina/LectorMovimientosPrenomina.h"

#include "controls/nConnection.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"

namespace kv::payroll {

namespace lectormov {
const QString kModulo = QStringLiteral("REP_PRENOMINA");
// Compared with the concept that nominaDe returns, not with the incidence kind stored in the
// document.
constexpr int kConceptoFalta = 110;
} // namespace lectormov

// Integer division drops the last digit and the rest is padded to four digits: 8305 becomes 830,
// then "0830", then "08:30". Without the padding, punches before ten would be split in the wrong
// place.
QString horaChecada(long hora)
{
    const QString t = QStringLiteral("%1").arg(hora / 10, 4, 10, QLatin1Char('0'));
    return t.left(2) + QLatin1Char(':') + t.mid(2, 2);
}

bool LectorMovimientosPrenomina::cargar(int anio, int tipo, int numero, const QDate& ini, const QDate& fin)
{
    m_mov.clear();
    m_chk.clear();
    // A cursor holds positions in the old vectors, so it has to be reset whenever they are
    // refilled.
    m_cMov = m_cChk = CursorEmpleado {};
    const kv::sql::Donde donde(lectormov::kModulo, QStringLiteral("CargarIncidencias"));
    // The order by ATRAB is what the employee search relies on; AINICIO puts an employee's
    // documents in date order.
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT ATRAB, ACONC, AIMPO, AUNSA, AINICIO FROM [MOVIMIENTOS PRENOMINA] "
                                                  "WHERE IPYEAR = ? AND IPTIPO = ? AND IPNO = ? ORDER BY ATRAB, AINICIO"),
                                   {anio, tipo, numero}, donde);
    if (!rs.ok()) return false;
    for (; !rs.eof(); rs.moveNext())
        m_mov.push_back({long(rs.toLong(QStringLiteral("ATRAB"))), int(rs.toLong(QStringLiteral("ACONC"))),
                         rs.toDouble(QStringLiteral("AIMPO")), rs.toDouble(QStringLiteral("AUNSA")), rs.toDate(QStringLiteral("AINICIO"))});
    // Ordering by Aud_Fecha within the employee makes the punch text of a day come out in time
    // order.
    nRecordset ra = kv::sql::abrir(QStringLiteral("SELECT Aud_EmpCve, Aud_Fecha, Aud_FechaProc, Aud_Hora FROM [MOVIMIENTOS AUDITORIA] "
                                                  "WHERE Aud_FechaProc BETWEEN ? AND ? AND Aud_TipoMov = 1 ORDER BY Aud_EmpCve, Aud_Fecha"),
                                   {Sql::fechaParam(ini), Sql::fechaParam(fin)}, donde);
    // At this point the movement documents are already loaded, so a false result can leave m_mov
    // filled and m_chk empty.
    if (!ra.ok()) return false;
    for (; !ra.eof(); ra.moveNext())
        m_chk.push_back({long(ra.toLong(QStringLiteral("Aud_EmpCve"))), ra.toDate(QStringLiteral("Aud_FechaProc")),
                         long(ra.toLong(QStringLiteral("Aud_Hora")))});
    return true;
}

void LectorMovimientosPrenomina::AgregaPrenomina(long e, int ccto, int depto, const std::function<int(int)>& nominaDe,
                                                 const std::function<QString(int)>& nombreDe, ConceptosPrenomina& conceptos)
{
    INCIDENCIAS_FIND_EMPLEADO(m_cMov, int(m_mov.size()), [&](int r) { return m_mov[size_t(r)].empleado; }, e);
    // Cuenta is tested because an employee without documents has no valid Primero to start from.
    for (int i = m_cMov.Primero; m_cMov.Cuenta > 0 && i < m_cMov.Primero + m_cMov.Cuenta; ++i) {
        const MovimientoDocumento& m = m_mov[size_t(i)];
        // Without a nominaDe function the concept is 0; the name lookup below works on the
        // translated concept, not on the incidence kind.
        const int concepto = nominaDe ? nominaDe(m.concepto) : 0;
        const QString nombre = concepto == lectormov::kConceptoFalta ? QStringLiteral("Falta (P y B)")
                                                                     : (nombreDe ? nombreDe(concepto) : QString());
        conceptos.AgregaConcepto(concepto, m.unidades, 0, QString(), 0, ccto, depto, m.inicio, false, false, false, 0, 0, QString(),
                                 QString(), nombre);
    }
}

// Needs cargar first, and dias must hold consecutive days starting at primerDia, because the
// position in the vector is computed from the date.
void LectorMovimientosPrenomina::AgregaChecadasAuditoria(long e, std::vector<DiaPrenomina>& dias, const QDate& primerDia)
{
    INCIDENCIAS_FIND_EMPLEADO(m_cChk, int(m_chk.size()), [&](int r) { return m_chk[size_t(r)].empleado; }, e);
    for (int i = m_cChk.Primero; m_cChk.Cuenta > 0 && i < m_cChk.Primero + m_cChk.Cuenta; ++i) {
        const ChecadaAuditoria& c = m_chk[size_t(i)];
        // The day is found by offset: a punch processed three days after primerDia goes to
        // dias[3]. Offsets before the first or past the last day are skipped, since the loaded
        // range may be wider than dias.
        const qint64 idx = primerDia.daysTo(c.fechaProc);
        if (idx < 0 || idx >= qint64(dias.size())) continue;
        QString& t = dias[size_t(idx)].ChecadasTexto;
        // New punches are appended to whatever text the day already has, giving for example "08:30
        // 17:05".
        t = t.isEmpty() ? horaChecada(c.hora) : t + QLatin1Char(' ') + horaChecada(c.hora);
    }
}

bool CargarDestajos(long e, int anio, int tipo, int numero, int conceptoDestajo, ConceptosPrenomina& conceptos)
{
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [HISTORICO DE DESTAJOS] WHERE IPYEAR = ? AND IPTIPO = ? AND IPNO = ? "
                                                  "AND ATRAB = ? ORDER BY ATRAB, GRUPO"),
                                   {anio, tipo, numero, qlonglong(e)},
                                   kv::sql::Donde(lectormov::kModulo, QStringLiteral("CargarIncidencias")));
    if (!rs.ok()) return false;
    // No piecework is a normal result: it answers true and adds nothing.
    if (rs.eof()) return true;
    // Adds the seven weekday columns, LUNES_IMPO to DOMINGO_IMPO, of the row that comes first by
    // GRUPO. Amounts of 100 on Monday and 50 on Tuesday give one concept with amount 150 and 0
    // units; a sum of zero or less adds none.
    double suma = 0;
    for (const char* d : {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES", "SABADO", "DOMINGO"})
        suma += rs.toDouble(QString::fromLatin1(d) + QStringLiteral("_IMPO"));
    if (suma > 0)
        conceptos.AgregaConcepto(conceptoDestajo, 0, suma, QString(), 0, int(rs.toLong(QStringLiteral("CC"))),
                                 int(rs.toLong(QStringLiteral("DP"))), QDate(), false, false, false, 0, 0, QString(), QString(),
                                 QString());
    return true;
}

bool LectorTiempoFuera::cargar(const QDate& ini, const QDate& fin)
{
    m_filas.clear();
    m_c = CursorEmpleado {};
    // Sorting by processing day and then by punch time lets minutosFuera pair neighbouring rows
    // without sorting again.
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT Aud_EmpCve, Aud_FechaProc, Aud_Fecha FROM [MOVIMIENTOS AUDITORIA] "
                                                  "WHERE Aud_FechaProc BETWEEN ? AND ? AND (Aud_TipoMov < 11 OR Aud_TipoMov > 14) "
                                                  "ORDER BY Aud_EmpCve, Aud_FechaProc, Aud_Fecha"),
                                   {Sql::fechaParam(ini), Sql::fechaParam(fin)},
                                   kv::sql::Donde(lectormov::kModulo, QStringLiteral("printHoras")));
    if (!rs.ok()) return false;
    for (; !rs.eof(); rs.moveNext())
        m_filas.push_back({long(rs.toLong(QStringLiteral("Aud_EmpCve"))), rs.toDate(QStringLiteral("Aud_FechaProc")),
                           rs.toDateTime(QStringLiteral("Aud_Fecha"))});
    return true;
}

// Expects cargar to have run. Entry 480 and exit 1020 (08:00 and 17:00) with punches at 12:00,
// 12:45 and 15:00 give 45 minutes: the first two form a pair and the third stays open.
int LectorTiempoFuera::minutosFuera(long e, const QDate& dia, int entrada, int salida)
{
    // A negative entry or exit means there is no interval to measure, so the answer is 0.
    if (entrada < 0 || salida < 0 || m_filas.empty()) return 0;
    INCIDENCIAS_FIND_EMPLEADO(m_c, int(m_filas.size()), [&](int r) { return m_filas[size_t(r)].empleado; }, e);
    const QDateTime base(dia, QTime(0, 0));
    // One minute is taken off at both ends so that the entry and exit punches themselves don't
    // enter the pairs: 480 and 1020 leave 08:01:00 to 16:59:00, both included.
    const QDateTime d1 = base.addSecs(qint64(entrada + 1) * 60), d2 = base.addSecs(qint64(salida - 1) * 60);
    int minutos = 0;
    QDateTime primera;
    for (int i = m_c.Primero; m_c.Cuenta > 0 && i < m_c.Primero + m_c.Cuenta; ++i) {
        const Fila& f = m_filas[size_t(i)];
        // Both dates must match: a punch processed on this day but made on another calendar day is
        // left out.
        if (f.fechaProc != dia || f.fecha.date() != dia || f.fecha < d1 || f.fecha > d2) continue;
        if (!primera.isValid()) {
            primera = f.fecha;
            continue;
        }
        // Seconds are cut per pair, not on the total: 44 minutes and 40 seconds count as 44.
        minutos += int(primera.secsTo(f.fecha) / 60);
        // An invalid primera marks that the next punch opens a new pair.
        primera = QDateTime();
    }
    return minutos;
}

} // namespace kv::payroll
