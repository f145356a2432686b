/*
 * Collects the employees and logged punches that a selection reaches, asks for confirmation, and
 * then works employee by employee in ascending key order. The lists are read in full before the
 * first change, so the replay goes through memory and not through an open recordset. For each
 * employee the clearing comes first, then his punches go one at a time to a single clsChecadas
 * object. A small state (last punch, next pause, counters) passes from one employee to the next
 * and is put back when an attempt fails.
 */
#include "engine/cReprocesaChecadas.h"
#include "engine/VentanaMasiva.h"

#include "core/Db.h"
#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/tConfigEmpresa.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tUsuarios.h"
#include "core/tbEmpleados.h"
#include "engine/RutinasAsistenciaMotor.h"

#include <QCoreApplication>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace {
const QString kModReproceso = QStringLiteral("PRO_REPROCESACHECADAS");
const QString kTituloReproceso = QStringLiteral("Reproceso de checadas");
// One logged punch. proc is the day the log files it under, which can differ from the date in
// fecha and may be invalid, so it is tested before use.
struct Fila {
    long emp;
    QDateTime fecha;
    QDate proc;
    int tipo;
};
} // namespace

bool cReprocesaChecadas::limpiaDiaAnterior(long emp, const QDateTime& momento, const QDate& proc, QString& fallo)
{
    const QString sel = QStringLiteral("SELECT * FROM [REGISTRO MOVIMIENTOS]  WHERE REG_EMPCVE = ") + QString::number(emp)
                        + QStringLiteral(" AND REG_FCH =  ") + Sql::sqlDate(proc);
    nRecordset rs = kv::cnn().open(sel);
    if (!rs.ok()) {
        fallo = sel;
        return false;
    }
    // No day row means there is nothing to clear, which counts as success.
    if (rs.eof()) return true;
    const char* cols[] = {"REG_ENTRADA1", "REG_SALIDA1", "REG_ENTRADA2", "REG_SALIDA2"};
    const int hhmm = momento.time().hour() * 100 + momento.time().minute();
    for (int i = 0; i < 4; ++i) {
        // Slots hold HHMM * 10 + 1, so dividing by 10 drops the last digit: 22001 gives 2200,
        // which matches a punch at 22:00 whatever its seconds.
        if (rs.toLong(QString::fromLatin1(cols[i])) / 10 != hhmm) continue;
        QString set;
        // With a match in the second slot (i = 1), REG_SALIDA1, REG_ENTRADA2 and REG_SALIDA2 go to
        // 0 and REG_ENTRADA1 stays.
        for (int j = i; j < 4; ++j) set += QString::fromLatin1(cols[j]) + QStringLiteral(" = 0, ");
        if (i == 0) set += QStringLiteral("REG_TURNO = 0, ");
        // Takes off the comma and space left after the last assignment, which would break the
        // statement.
        set.chop(2);
        const QString upd = QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET ") + set + QStringLiteral(" WHERE REG_EMPCVE = ")
                            + QString::number(emp) + QStringLiteral(" AND REG_FCH = ") + Sql::sqlDate(proc);
        if (kv::cnn().execute(upd) < 0) {
            fallo = upd;
            return false;
        }
        // Only the first matching slot counts; the later ones were already zeroed by the same
        // update.
        break;
    }
    return true;
}

bool cReprocesaChecadas::reprocesar(const QDate& S, Filtros& f, bool especial, bool comedor, bool pausa, int horaPausa)
{
    m_procesados = 0;
    // The boxes' selection and, always, the user's rights: in the clearing and in the replay.
    kv::FiltroEmpleados filtro(QStringLiteral("CE"));
    const std::tuple<QString*, const char*, const char*> cajas[] = {
        {&f.empleado, "NTRAB", "Empleado"},     {&f.ccto, "NCCTO", "Centro de C."},   {&f.depto, "NDEP", "Depto."},
        {&f.clase, "NCL", "Clase laboral"},      {&f.nomina, "NNOMI", "Nómina."},      {&f.puesto, "NPUESTO_NO", "Puesto"}};
    // Each text goes in by pointer because seleccion may rewrite it for the caller. The first one
    // it rejects ends the run before anything is read or changed.
    for (const auto& [texto, columna, caja] : cajas) {
        if (filtro.seleccion(QString::fromLatin1(columna), *texto, QString::fromUtf8(caja))) continue;
        kv::MsgBox(filtro.error(), kv::vbExclamation, kTituloReproceso);
        return false;
    }
    const QString cond = filtro.where();
    const QVariantList valores = filtro.valores();
    std::set<long> empleados;
    // A special run clears no day rows from the start day on, so its employees come from the log
    // query alone.
    if (!especial) {
        // Only day rows from the start day on are cleared: an employee with none there is not
        // changed by the clearing, and is not counted for it.
        const QString sql = QStringLiteral("SELECT DISTINCT NTRAB FROM [CATALOGO EMPLEADOS] AS CE INNER JOIN [REGISTRO MOVIMIENTOS] "
                                           "AS RM ON RM.REG_EMPCVE = CE.NTRAB ")
                            + (cond.isEmpty() ? QStringLiteral(" WHERE ") : cond + QStringLiteral(" AND "))
                            + QStringLiteral("RM.REG_FCH >= ? ORDER BY CE.NTRAB");
        // The start day is bound last because its placeholder comes after the filter's condition
        // in the text.
        nRecordset rs = kv::sql::abrir(sql, QVariantList(valores) << Sql::fechaParam(S), {kModReproceso, QStringLiteral("reprocesar")});
        if (!rs.ok()) return false;
        for (; !rs.eof(); rs.moveNext()) empleados.insert(long(rs.toLong(QStringLiteral("NTRAB"))));
    }
    const QString D = Sql::sqlDate(S);
    // The order matters to the replay: punches must come grouped by employee and in sequence,
    // since each is compared with the one before. A special run takes types 11 and 14 in order of
    // the processing day; a normal one takes type 1, plus type 2 when the dining punches are
    // included, in order of the punch time.
    const QString tipos = especial ? QStringLiteral(" AND AUD_TIPOMOV in (11,14) ORDER BY AUD_EMPCVE,AUD_FECHAproc ASC ")
                                   : QStringLiteral(" AND AUD_TIPOMOV in (1") + (comedor ? QStringLiteral(",2") : QString())
                                         + QStringLiteral(" ) ORDER BY AUD_EMPCVE,AUD_FECHA ASC ");
    // The catalogue is joined only when there is a condition, because the condition names columns
    // of CE. It brings its own WHERE, so the date is added with "and".
    const QString sql = cond.isEmpty()
                            ? QStringLiteral("SELECT MA.AUD_EMPCVE, MA.AUD_FECHA, MA.AUD_FECHAPROC, MA.AUD_TIPOMOV FROM "
                                             "[MOVIMIENTOS AUDITORIA] AS MA WHERE AUD_FECHA >= ")
                                  + D + tipos
                            : QStringLiteral("SELECT MA.AUD_EMPCVE, MA.AUD_FECHA, MA.AUD_FECHAPROC, MA.AUD_TIPOMOV FROM "
                                             "[MOVIMIENTOS AUDITORIA] AS MA LEFT JOIN [Catalogo empleados] as CE  on "
                                             "CE.NTRAB=MA.Aud_empcve ")
                                  + cond + QStringLiteral(" and AUD_FECHA >= ") + D + tipos;
    // Punches by employee, each list in the order of the query. The block that follows closes the
    // recordset before the transactions begin.
    std::map<long, std::vector<Fila>> filas;
    {
        nRecordset rs = kv::sql::abrir(sql, cond.isEmpty() ? QVariantList() : valores, {kModReproceso, QStringLiteral("reprocesar")});
        if (!rs.ok()) return false;
        for (; !rs.eof(); rs.moveNext()) {
            const long e = long(rs.toLong(QStringLiteral("AUD_EMPCVE")));
            filas[e].push_back({e, rs.toDateTime(QStringLiteral("AUD_FECHA")), rs.toDate(QStringLiteral("AUD_FECHAPROC")),
                                int(rs.toLong(QStringLiteral("AUD_TIPOMOV")))});
            // Adds employees who have punches but no day row to clear; the set keeps those already
            // found from counting twice.
            empleados.insert(e);
        }
    }
    if (empleados.empty()) {
        // Nothing to clear and nothing to replay: nobody is asked about.
        if (especial)
            return kv::masiva::sinEmpleados(0,
                                            {QStringLiteral("Los empleados de la selección no tienen checadas manuales desde el %1.")
                                                 .arg(S.toString(QStringLiteral("dd/MM/yyyy")))},
                                            kTituloReproceso);
        kv::MsgBox(QStringLiteral("No se encontró información"), kv::vbInformation, kTituloReproceso);
        return false;
    }
    // Asked once the employees it reaches are known, before anything is changed.
    if (kv::MsgBox(kv::masiva::preguntaEmpleados(
                       QStringLiteral("Atención: Está a punto de reprocesar las checadas a partir de la fecha indicada, este proceso "
                                      "solo conservará los registros del reloj checador y eliminará las correcciones manuales, es "
                                      "recomendable hacer un respaldo antes de realizar este proceso. ¿Desea continuar?"),
                       long(empleados.size())),
                   kv::vbYesNo | kv::vbQuestion, kTituloReproceso)
        != kv::vbYes)
        return false;
    clsChecadas chk;
    chk.Inicializa(m_log, 1);
    chk.InicializaReproceso();

    const long etespera = chk.parametros().ETESPERA;
    // Only whole hours are kept: 630 gives 6, 650 gives 6.5 and so 6, 750 gives 7.5 and so 8.
    const int H = int(std::nearbyint(horaPausa / 100.0)); // half to even, as the rounding of the pause hour
    // What the replay carries from one punch to the next; kept per employee so that an employee
    // run again after an error starts from where the previous one ended.
    struct Estado {
        QDateTime momento; // next pause
        long desdePausa = 0;
        long ultimoEmp = -1;
        QDateTime ultimo;
        long procesados = 0;
    } st;
    tbEmpleados emp;
    int hechos = 0, vistos = 0;
    bool detenido = false;
    QString fallo; // the statement that failed, for the error reporter
    long limpiados = 0; // day rows the clearing of the employee changed
    // Runs a statement inside the employee's transaction. It adds the rows changed to limpiados,
    // or leaves the text in fallo for the error reporter.
    auto ejecutar = [&fallo, &limpiados](const QString& sql) {
        const long n = kv::cnn().execute(sql);
        if (n >= 0) {
            limpiados += n;
            return true;
        }
        fallo = sql;
        return false;
    };
    if (progreso) progreso(0, int(empleados.size()));
    for (long e : empleados) {
        // Lets the window handle pending events, so that a click on a cancel button can reach
        // cancelado before the next employee starts.
        QCoreApplication::processEvents();
        if (cancelado && cancelado()) {
            kv::MsgBox(kv::masiva::cierreEmpleados(QStringLiteral("Proceso cancelado por el usuario"), hechos), kv::vbInformation,
                       kTituloReproceso);
            return false;
        }
        // Copy of the state as the previous employee left it, needed if this one has to run again.
        const Estado antes = st;
        // One pass is one attempt: success leaves the loop, a retry goes round again, and anything
        // else ends the run.
        for (;;) {
            fallo.clear();
            limpiados = 0;
            const bool ok = kv::inTransaction(kv::cnn(), [&] {
                if (!especial) {
                    QString upd = QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET REG_ENTRADA1 = 0, REG_SALIDA1 = 0, "
                                                 "REG_ENTRADA2 = 0, REG_SALIDA2 = 0, REG_TURNO = 0, ");
                    // The dining columns are cleared only when type 2 punches were loaded;
                    // otherwise nothing would fill them again.
                    if (comedor) upd += QStringLiteral("REG_COM1 = 0, REG_COM2 = 0, REG_COM3 = 0, ");
                    upd += QStringLiteral("REG_MODIFICADO = ") + Sql::sqlDateTime(QDateTime::currentDateTime())
                           + QStringLiteral(", REG_USUARIO = ") + QString::number(Usuario().USER_ID)
                           + QStringLiteral(" WHERE REG_EMPCVE = ") + QString::number(e) + QStringLiteral(" AND REG_FCH >= ") + D;
                    if (!ejecutar(upd)) return false;
                }
                for (const Fila& r : filas[e]) {
                    // Dining punches go their own way: they skip the repeat check and the pause,
                    // and are not counted in procesados.
                    if (r.tipo == 2) {
                        chk.Inserta_ChecadaComedor(r.emp, r.fecha, true);
                        continue;
                    }
                    // Two catalogue numbers joined by a space, such as "12 3"; it stays empty when
                    // the employee is not found.
                    QString cc;
                    if (emp.Buscar(r.emp, 0)) cc = QString::number(emp.NCCTO) + QLatin1Char(' ') + QString::number(emp.NDEP);
                    // The general clearing starts at S, so a punch filed under an earlier day
                    // still sits in that day's row. With S on the 10th, a punch at 06:00 on the
                    // 10th filed under the 9th is removed from the row of the 9th before it is
                    // placed again.
                    if (r.proc.isValid() && r.proc < S && !limpiaDiaAnterior(r.emp, r.fecha, r.proc, fallo)) return false;
                    if (pausa) {
                        // The first punch only sets the mark. With H = 6 and a punch on the 3rd,
                        // the next pause comes at the first punch from 06:00 on the 4th. The mark
                        // carries over between employees, so the next one's earlier punches do not
                        // pause again.
                        if (!st.momento.isValid()) {
                            st.momento = r.fecha.date().addDays(1).startOfDay().addSecs(qint64(H) * 3600);
                        } else if (r.fecha >= st.momento) {
                            const QString txt = QStringLiteral("Pausa el día ") + r.fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                                                + QStringLiteral("\r\nRegistros procesados: ") + QString::number(st.desdePausa)
                                                + QStringLiteral("\r\nFavor de obtener el reporte de errores del día ")
                                                + r.fecha.date().addDays(-1).toString(QStringLiteral("dd/MM/yyyy"))
                                                + QStringLiteral("\r\nPresione aceptar para continuar");
                            if (kv::MsgBox(txt, kv::vbOKCancel | kv::vbInformation) != kv::vbOK) {
                                kv::MsgBox(kv::masiva::cierreEmpleados(QStringLiteral("Proceso cancelado por el usuario"), hechos),
                                           kv::vbInformation);
                                // Tells a stop by the user from a failed statement. Both return
                                // false and undo this employee, but the stop must not reach the
                                // error reporter.
                                detenido = true;
                                return false;
                            }
                            st.momento = r.fecha.date().addDays(1).startOfDay().addSecs(qint64(H) * 3600);
                            st.desdePausa = 0;
                        }
                    }
                    // The distance is taken from the last punch replayed, not the last one read.
                    // With a wait of 5 minutes and punches at 08:00, 08:04 and 08:08, the second
                    // is dropped and the third, 8 minutes after the first, is replayed.
                    if (r.emp == st.ultimoEmp && repetida(r.fecha, st.ultimo, etespera)) continue;
                    st.ultimoEmp = r.emp;
                    st.ultimo = r.fecha;
                    ++st.desdePausa;
                    ++st.procesados;
                    chk.Inserta_Checada(r.emp, r.fecha, false, 0, cc, true, false, false, false, 0);
                }
                return true;
            });
            if (ok) break;
            if (detenido) return false;
            // The employee's work was rolled back: a retry runs him again from the start.
            st = antes;
            if (ManejaError(kModReproceso, QStringLiteral("reprocesar"), fallo, true) != kv::vbRetry) {
                kv::masiva::cierre(hechos, false, false, kTituloReproceso);
                return false;
            }
        }
        // Published only after the employee's transaction succeeds, so procesados() leaves out
        // punches that were rolled back.
        m_procesados = st.procesados;
        // Counted when his day rows were cleared or a punch of his replayed.
        if (limpiados > 0 || !filas[e].empty()) ++hechos;
        // vistos advances for every employee, even one left unchanged, so the progress reaches its
        // total; hechos is the figure shown in the closing message.
        if (progreso) progreso(++vistos, int(empleados.size()));
    }
    kv::MsgBox(kv::masiva::cierreEmpleados(QStringLiteral("Proceso terminado."), hechos), kv::vbInformation, kTituloReproceso);
    return true;
}
