/*
 * Applies the lateness lock in two steps, a decision and a later write. verificaBloqueo decides
 * from the count and lock handed to it and parks the late arrival in m_pendiente; cuentaRetardo
 * takes it from there and raises the count on the employee row. Values that may belong to an
 * earlier period have to pass through ValidarPeriodo first, because verificaBloqueo does not look
 * at the date of the last late arrival. Both rely on the periods loaded by verificaFiltrosBloqueo.
 */
#include "devices/terminales/BloqueoTerminal.h"
#include "core/Registro.h"

#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/cAuditoria.h"
#include "core/tConfigEmpresa.h"

namespace kv::devices {

namespace {
const QString kBloqModulo = QStringLiteral("PRO_LECTRJ_DISE");
// Day, month and two-digit year for the messages: 5 March 2024 reads 05/03/24.
QString bloqFecha(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yy"));
}
} // namespace

void BloqueoTerminal::verificaFiltrosBloqueo(bool forzar)
{
    // The mark is only read here, not cleared, so every unforced call reloads for as long as it
    // stays "1".
    if (!forzar && RutinasAsistencia::RegisterGet(QStringLiteral("BLOQMODIF"), 0).trimmed() != QLatin1String("1")) return;
    m_periodos.leerFiltros();
    // The stored periods go into a separate object and are copied row by row; assigning it whole
    // would wipe the rows that are blank in the settings. Rows count from 1, which leaves 0 free
    // for buscar to mean "no period".
    const PeriodosBloqueo leidos = PeriodosBloqueo::leer();
    for (int k = 1; k <= PeriodosBloqueo::kRenglones; ++k)
        if (!leidos.renglon(k).vacio()) m_periodos.renglon(k) = leidos.renglon(k);
}

void BloqueoTerminal::ValidarPeriodo(const QDateTime& punch, QDateTime& retFecha, long emp, bool& bloqueo, int& num)
{
    const int k = m_periodos.buscar(punch.date());
    // Without a period for the punch the three values stay as the caller passed them;
    // verificaBloqueo deals with the missing period.
    if (k == 0) return;
    const PeriodosBloqueo::Periodo& p = m_periodos.renglon(k);
    // A last late arrival in the same period needs no reset and no database access. An invalid
    // date goes on, since the row may hold a newer one.
    if (retFecha.isValid() && p.contiene(retFecha.date())) return;
    const kv::sql::Donde donde(kBloqModulo, QStringLiteral("ValidarPeriodo"));
    // Only a row whose last late arrival still lies outside the period is reset.
    const long n = kv::sql::ejecutar(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET RET_BLOQUEO = ") + Sql::SqlTrue(false)
                                         + QStringLiteral(", RET_NUM = 0, RET_FECHA = NULL WHERE NTRAB = ? AND RET_FECHA IS NOT NULL "
                                                          "AND NOT (RET_FECHA >= ? AND RET_FECHA < ?)"),
                                     {qlonglong(emp), Sql::fechaParam(p.inicio), Sql::fechaParam(p.fin.addDays(1))}, donde);
    // On a failed statement the caller keeps its own values.
    if (n < 0) return;
    // Nothing was reset: the stored date is empty or already inside the period, or there is no
    // such employee. The upper limit above is the day after the end, so with a period from 1 to 15
    // March a late arrival on the 15th at 18:40 counts as inside (before the 16th at 0:00).
    if (n == 0) {
        nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT RET_NUM, RET_BLOQUEO, RET_FECHA FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"),
                                       {qlonglong(emp)}, donde);
        if (!rs.ok() || rs.eof()) return;
        num = int(rs.toLong(QStringLiteral("RET_NUM")));
        bloqueo = rs.toBool(QStringLiteral("RET_BLOQUEO"));
        const QDateTime f = rs.toDateTime(QStringLiteral("RET_FECHA"));
        // A year up to 1900 stands for an empty date and becomes an invalid one, the form the test
        // at the top expects.
        retFecha = f.isValid() && f.date().year() > 1900 ? f : QDateTime();
        return;
    }
    // The caller's values now mirror what the statement wrote: no date, no lock, count 0.
    retFecha = QDateTime();
    bloqueo = false;
    num = 0;
    // The reset is logged with the moment it happens, not with the time of the punch.
    const QDateTime ahora = QDateTime::currentDateTime();
    cAuditoria().Agregar(emp, ahora, 0, 62, 0, true, ahora.date(), QStringLiteral("0"), QStringLiteral("0"));
}

void BloqueoTerminal::nuevaPasada()
{
    mensaje.clear();
    aviso.clear();
    observacion.clear();
    m_pendiente.reset();
}

int BloqueoTerminal::verificaBloqueo(long emp, long nomina, long ccto, long depto, long clase, long turno, int num,
                                     const QDateTime& punch, int minutos, bool bloqueo)
{
    // Must come first: a late arrival left from an earlier pass would otherwise be counted in this
    // one whenever a return below sets none.
    nuevaPasada();
    if (ConfigEmpresa().BLOQ_RET == 0) return 0;
    if (m_periodos.exento(emp, nomina, ccto, depto, clase, turno)) return 0;
    // A filter that is no selection cannot tell whether the employee is exempt: the punch goes
    // on uncounted, and the screen names the setting to put right.
    if (const QString ilegible = m_periodos.filtroIlegible(); !ilegible.isEmpty()) {
        observacion = QStringLiteral("La entrada se registró sin aplicar el bloqueo por retardos. ") + ilegible;
        return 0;
    }
    const int k = m_periodos.buscar(punch.date());
    if (k == 0) {
        mensaje = QStringLiteral("No se han configurados las fechas de corte para el bloqueo de retardos.");
        aviso = QStringLiteral("Verifique el menú ") + kv::menu::ruta::BloqueoRetardos + QStringLiteral(".");
        return -1;
    }
    const PeriodosBloqueo::Periodo& p = m_periodos.renglon(k);
    // Both conditions are needed. With a maximum of 3, a count of 3 without the lock still passes,
    // is counted as 4, and that update sets the lock.
    if (num >= p.maximo && bloqueo) {
        mensaje = QStringLiteral("No es posible registrar su asistencia, cuenta con ") + QString::number(num)
                  + QStringLiteral(" retardos acumulados en el período ") + bloqFecha(p.inicio) + QStringLiteral(" - ")
                  + bloqFecha(p.fin) + QLatin1Char('.');
        aviso = QStringLiteral("Por favor verifique con Recursos Humanos.");
        return 1;
    }
    // The period is copied, so reloading the settings before cuentaRetardo runs does not change
    // the maximum or dates this entry is judged by.
    m_pendiente = Pendiente{emp, punch, minutos, p};
    return 0;
}

bool BloqueoTerminal::cuentaRetardo()
{
    if (!m_pendiente) return true;
    const Pendiente c = *m_pendiente;
    // Released before the first statement, so a failure does not leave it waiting for a later
    // pass; trying again takes a new verificaBloqueo.
    m_pendiente.reset();
    const kv::sql::Donde donde(kBloqModulo, QStringLiteral("verificaBloqueo"));
    // A missing count starts from 0. The CASE repeats the addition because expressions in SET see
    // the row as it was before the update; below the maximum the lock keeps its present value.
    if (kv::sql::ejecutar(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET RET_NUM = COALESCE(RET_NUM, 0) + 1, RET_FECHA = ?, "
                                         "RET_BLOQUEO = CASE WHEN COALESCE(RET_NUM, 0) + 1 >= ? THEN ")
                              + Sql::SqlTrue() + QStringLiteral(" ELSE RET_BLOQUEO END WHERE NTRAB = ?"),
                          {Sql::fechaParam(c.punch), c.periodo.maximo, qlonglong(c.emp)}, donde)
        < 0)
        return false;
    // The count is read back instead of computed from the earlier one, which another terminal may
    // have raised meanwhile.
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT RET_NUM FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"), {qlonglong(c.emp)}, donde);
    if (!rs.ok()) return false;
    rs.detach(); // read on while the blocking is audited
    m_cuenta = rs.eof() ? 0 : int(rs.toLong(QStringLiteral("RET_NUM")));
    m_bloqueado = m_cuenta >= c.periodo.maximo;
    // The lock must be logged along with the count; failing to log it fails the whole step. The
    // text below is built only after this, so a failed step shows no confirmation.
    if (m_bloqueado && !cAuditoria().Agregar(c.emp, c.punch, 0, 61, 0, true, c.punch.date(), QStringLiteral("0"), QStringLiteral("0")))
        return false;
    observacion = textoRetardo(c.minutos, m_cuenta, c.periodo.inicio, c.periodo.fin);
    return true;
}

QString BloqueoTerminal::textoRetardo(int minutos, int cuenta, const QDate& inicio, const QDate& fin)
{
    QString s = QStringLiteral("La entrada se registró, con retardo de ");
    // Splits the minutes: 135 gives "2 horas 15 minutos", 60 gives "1 hora " alone, and 61 gives
    // "1 hora 1 minuto". A part that is zero is left out.
    const int h = minutos / 60, m = minutos % 60;
    if (h > 0) s += QString::number(h) + QStringLiteral(" hora") + (h == 1 ? QStringLiteral(" ") : QStringLiteral("s "));
    if (m > 0) s += QString::number(m) + QStringLiteral(" minuto") + (m > 1 ? QStringLiteral("s") : QString());
    s += QStringLiteral("\r\ncuenta con ") + QString::number(cuenta) + QStringLiteral(" retardo")
         + (cuenta > 1 ? QStringLiteral("s") : QString()) + QStringLiteral(" en el período ") + bloqFecha(inicio)
         + QStringLiteral(" - ") + bloqFecha(fin) + QLatin1Char('.');
    return s;
}

} // namespace kv::devices
