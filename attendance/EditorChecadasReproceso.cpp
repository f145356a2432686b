// The punch editor's reprocess of one employee: reset the day rows of a range and replay the
// punch log through the engine's placement, keeping hand-entered punches when asked.
#include "attendance/EditorChecadas.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/cAuditoria.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "core/tbEmpleados.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cParametrosMotor.h"
#include "engine/cReprocesaChecadas.h"
#include "engine/clsChecadas.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <map>

using namespace RutinasAsistencia;

namespace editorchkrep {
// Rebuilds the attendance slots of one employee over a range of dates. The work is a lambda run
// inside a transaction: it zeroes slots in the day rows, adds temporary omission rows for special
// permits, loads the punches from the audit log, hands them in time order to clsChecadas, and at
// the end takes the omission punches out again. The load has to follow the reset, because it also
// picks up the omission rows the reset has just added. The failed statement and the no-punches
// flag travel through captured variables to the retry loop and the closing message.
const QString kModReproceso = QStringLiteral("PRO_CHKMANUAL");
const QString kRutinaReproceso = QStringLiteral("reprocesar");

// One punch to replay: momento gives the sort order and the time placed, proc is the day the log
// assigned it to, and tipo decides between the canteen and the normal placement.
struct Checada {
    QDateTime momento;
    QDate proc;
    int tipo = 0;
};

// The hour written between parentheses in an incidence comment ("... (9)" -> 9); -1 when none.
int horaDelComentario(const QString& com)
{
    // The first "(" and the first ")" after it delimit the text, so an earlier pair of parentheses
    // wins: "(x) (9)" gives -1.
    const int a = int(com.indexOf(QLatin1Char('(')));
    if (a < 0) return -1;
    const int b = int(com.indexOf(QLatin1Char(')'), a + 1));
    if (b < 0) return -1;
    bool ok = false;
    // Spaces inside the parentheses are accepted, anything else that is not a whole hour is not:
    // "( 9 )" gives 9, while "(9:30)" and "(24)" give -1.
    const int h = com.mid(a + 1, b - a - 1).trimmed().toInt(&ok);
    return ok && h >= 0 && h < 24 ? h : -1;
}
} // namespace editorchkrep

using namespace editorchkrep;

// Returns true once the replay is committed and the grid refilled. False means no employee, a
// failure the user chose not to retry, or a range without punches; in that last case the reset has
// still been committed.
bool EditorChecadas::reprocesar(const OpcionesReproceso& o)
{
    const long emp = m_emp.ntrab;
    if (emp == 0) return false;
    // A missing limit falls back to the year shown in the editor: with m_ini in 2023 and no dates
    // given, the range is 1 January to 31 December 2023.
    const int Y = m_ini.isValid() ? m_ini.year() : QDate::currentDate().year();
    const QDate ini = o.desde.isValid() && !Sql::isZeroDate(o.desde) ? o.desde : QDate(Y, 1, 1);
    const QDate fin = o.hasta.isValid() && !Sql::isZeroDate(o.hasta) ? o.hasta : QDate(Y, 12, 31);
    tbEmpleados te;
    if (!te.Buscar(emp, 0)) return false;
    const QString cc = QString::number(te.NCCTO) + QLatin1Char(' ') + QString::number(te.NDEP);
    const long usuario = Usuario().USER_ID;
    const QDateTime ahora = QDateTime::currentDateTime();
    // The upper limit is the day after fin, exclusive, because AUD_FECHA carries a time: a punch
    // at 18:00 on the last day would fall outside a plain "<= fin".
    const QString rango = QStringLiteral(" AND AUD_FECHA >= ") + Sql::sqlDate(ini) + QStringLiteral(" AND AUD_FECHA < ") + Sql::sqlDate(fin.addDays(1));

    bool sinChecadas = false;
    QString fallo;
    // Only a negative result is a failure; an update that touches no rows passes. The statement
    // text is kept in fallo for the error dialog.
    const auto ejecuta = [&fallo](tSqlMake& m) {
        if (m.Run() >= 0) return true;
        fallo = m.shown();
        return false;
    };
    // The whole employee is one transaction: a failure leaves his days as they were.
    const auto trabajo = [&]() -> bool {
        // Cleared on entry because a retry runs the whole lambda again and must not inherit the
        // result of the previous attempt.
        sinChecadas = false;
        bool especiales = false;
        // 1. Reset the day rows of the range.
        {
            nRecordset rs = kv::cnn().open(QStringLiteral("SELECT * FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND REG_FCH BETWEEN ")
                                               + Sql::sqlDate(ini) + QStringLiteral(" AND ") + Sql::sqlDate(fin),
                                           {qlonglong(emp)});
            if (!rs.ok()) {
                fallo = QStringLiteral("SELECT * FROM [REGISTRO MOVIMIENTOS]");
                return false;
            }
            struct Reset {
                QDate fecha;
                bool manual;
                int pesp;
            };
            // The updates are collected first and run after the recordset has been replaced, so
            // the day rows are not written while they are still being read.
            std::vector<std::pair<tSqlMake, Reset>> cambios;
            for (; !rs.eof(); rs.moveNext()) {
                const QDate f = rs.toDate(QStringLiteral("REG_FCH"));
                tSqlMake m(&kv::cnn());
                m.Inicializa(QStringLiteral("REGISTRO MOVIMIENTOS"), tSqlMake::Update);
                m.AddKey(QStringLiteral("REG_FCH"), f, true, tSqlMake::Date);
                m.AddKey(QStringLiteral("REG_EMPCVE"), qlonglong(emp));
                bool manual = false;
                for (const char* c : {"REG_ENTRADA1", "REG_SALIDA1", "REG_ENTRADA2", "REG_SALIDA2"}) {
                    const long v = long(rs.toLong(QString::fromLatin1(c)));
                    if (v <= 0) continue;
                    // The last digit of a slot is a mark, and 2 means entered by hand. With
                    // respetarAjustes, 4802 stays and 4801 is zeroed; without it both are zeroed.
                    if (o.respetarAjustes && v % 10 == 2) manual = true;
                    else m.Add(QString::fromLatin1(c), QVariant(0));
                }
                // Canteen slots are cleared under the same option that later loads type 2 punches;
                // clearing them without that load would lose them.
                if (o.comedor)
                    for (const char* c : {"REG_COM1", "REG_COM2", "REG_COM3"})
                        if (rs.toLong(QString::fromLatin1(c)) > 0) m.Add(QString::fromLatin1(c), QVariant(0));
                m.Add(QStringLiteral("REG_FECHAENT"), Sql::zeroDate(), true, tSqlMake::Date);
                // A day that keeps a hand punch also keeps its shift.
                if (!manual) m.Add(QStringLiteral("REG_TURNO"), QVariant(0));
                m.Add(QStringLiteral("REG_MODIFICADO"), ahora, true, tSqlMake::DateTime);
                m.Add(QStringLiteral("REG_USUARIO"), qlonglong(usuario));
                cambios.push_back({m, {f, manual, int(rs.toLong(QStringLiteral("Reg_esPEsp")))}});
            }
            rs = nRecordset();
            for (auto& [m, r] : cambios) {
                if (!ejecuta(m)) return false;
                if (r.pesp <= 0) continue;
                // A special permit standing for a missing entry or exit takes part as an
                // omission row at the hour its comment gives.
                especiales = true;
                QString com;
                long tipo = 0;
                // com starts empty and is handed to ClaveIncapacidad, so the hour can be looked
                // for only after this call.
                PermisoNombreCorto(ClaveIncapacidad(emp, r.fecha, com), tipo, false);
                const int h = horaDelComentario(com);
                // Type 7 becomes an omission row 71 and type 8 a row 74. A type 7 permit whose
                // comment ends in "(9)" adds a 71 at 09:00 of that day; with no usable hour
                // nothing is added.
                if (h < 0 || (tipo != 7 && tipo != 8)) continue;
                if (!m_auditoria->Agregar(emp, QDateTime(r.fecha, QTime(h, 0)), 0, tipo == 7 ? 71 : 74, 0, false, r.fecha,
                                          QStringLiteral("0"), QString())) {
                    fallo = QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA]");
                    return false;
                }
            }
        }

        // 2. The punches to replay, in time order.
        std::vector<Checada> checadas;
        {
            // Types 71 and 74 are the omission rows added above, visible here because the same
            // connection wrote them. Canteen punches, type 2, join only when comedor is set.
            const QString sql = QStringLiteral("SELECT Aud_Fecha, Aud_FechaProc, Aud_TipoMov FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_EMPCVE = ?")
                                + rango + QStringLiteral(" AND AUD_TIPOMOV IN (1, 71, 74") + (o.comedor ? QStringLiteral(", 2") : QString())
                                + QStringLiteral(") ORDER BY AUD_FECHA ASC");
            nRecordset rs = kv::cnn().open(sql, {qlonglong(emp)});
            if (!rs.ok()) {
                fallo = sql;
                return false;
            }
            for (; !rs.eof(); rs.moveNext())
                checadas.push_back({rs.toDateTime(QStringLiteral("Aud_Fecha")), rs.toDate(QStringLiteral("Aud_FechaProc")),
                                    int(rs.toLong(QStringLiteral("Aud_TipoMov")))});
        }
        if (!o.respetarAjustes) {
            // Hand changes of a slot (its last change per day; a cleared slot drops it) are
            // replayed at the day changed and the hour typed. Kept hand punches stay in their
            // rows instead, so they are not placed twice.
            const QString sql = QStringLiteral("SELECT Aud_Fecha, Aud_FechaProc, Aud_TipoMov, Aud_Hora FROM [MOVIMIENTOS AUDITORIA] WHERE "
                                               "AUD_EMPCVE = ? AND Aud_FechaProc BETWEEN ")
                                + Sql::sqlDate(ini) + QStringLiteral(" AND ") + Sql::sqlDate(fin)
                                + QStringLiteral(" AND AUD_TIPOMOV BETWEEN 11 AND 14 ORDER BY AUD_FECHA ASC");
            nRecordset rs = kv::cnn().open(sql, {qlonglong(emp)});
            if (!rs.ok()) {
                fallo = sql;
                return false;
            }
            // Keyed by day and slot type. Rows arrive in the order the changes were made, so a
            // later one overwrites an earlier one: a type 11 change to 4801 followed by one to 0
            // leaves nothing to replay, and a new hour typed after that puts it back.
            std::map<std::pair<qint64, int>, Checada> ultimos;
            for (; !rs.eof(); rs.moveNext()) {
                const QDate proc = rs.toDate(QStringLiteral("Aud_FechaProc"));
                const int tipo = int(rs.toLong(QStringLiteral("Aud_TipoMov")));
                const long hora = long(rs.toLong(QStringLiteral("Aud_Hora")));
                const auto clave = std::make_pair(proc.toJulianDay(), tipo);
                if (hora <= 0) {
                    ultimos.erase(clave);
                    continue;
                }
                // Dividing by 10 drops the mark digit before the conversion to a time: 4802
                // becomes 480.
                ultimos[clave] = {QDateTime(proc, Int2Time(hora / 10)), proc, tipo};
            }
            for (const auto& [k, c] : ultimos) checadas.push_back(c);
            // The changes were appended after the log punches, so the list must be sorted again
            // for the repetition test below. Being stable, the sort leaves a log punch ahead of a
            // hand change at the same time.
            std::stable_sort(checadas.begin(), checadas.end(), [](const Checada& a, const Checada& b) { return a.momento < b.momento; });
        }
        if (checadas.empty()) {
            sinChecadas = true;
            return true; // the reset stays
        }

        // 3. Replay.
        clsChecadas chk;
        // Comes before the parameters are read and before the first punch is placed.
        chk.InicializaReproceso();
        const long espera = chk.parametros().ETESPERA;
        const QDateTime desdeHora = QDateTime(ini, o.hora);
        QDateTime ultimo;
        bool primero = true;
        int hechos = 0;
        if (progreso) progreso(0, int(checadas.size()));
        for (const Checada& c : checadas) {
            // A start hour of midnight turns this filter off. Otherwise it trims just the first
            // day: from 5 March at 14:00, a punch on 5 March at 09:00 is passed over and one on 6
            // March at 09:00 is placed.
            if (o.hora != QTime(0, 0) && c.momento < desdeHora) continue;
            if (progreso) progreso(++hechos, int(checadas.size()));
            if (c.proc.isValid() && c.proc < m_ini && !cReprocesaChecadas::limpiaDiaAnterior(emp, c.momento, c.proc, fallo)) return false;
            // The comparison is with the last punch placed, not the last one seen: if B repeats A
            // and is skipped, C is still measured against A. The primero flag covers the first
            // punch, when ultimo is still null.
            if (!primero && cReprocesaChecadas::repetida(c.momento, ultimo, espera)) continue;
            primero = false;
            ultimo = c.momento;
            // Omission rows and hand changes take the same route as ordinary punches; only type 2
            // goes to the canteen.
            if (c.tipo == 2) chk.Inserta_ChecadaComedor(emp, c.momento, true);
            else chk.Inserta_Checada(emp, c.momento, false, 0, cc, true, false, false, true, o.turno);
            if (hechos % 50 == 0) QCoreApplication::processEvents();
        }
        if (!especiales) return true;

        // 4. The omission rows' punches leave the day rows, and the rows leave the log.
        {
            nRecordset rs = kv::cnn().open(QStringLiteral("SELECT Aud_Fecha, Aud_FechaProc FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_EMPCVE = ?")
                                               + rango + QStringLiteral(" AND AUD_TIPOMOV IN (71, 74) ORDER BY AUD_FECHA ASC"),
                                           {qlonglong(emp)});
            if (!rs.ok()) {
                fallo = QStringLiteral("SELECT FROM [MOVIMIENTOS AUDITORIA]");
                return false;
            }
            std::vector<std::pair<QDate, int>> omisiones;
            for (; !rs.eof(); rs.moveNext())
                omisiones.push_back({rs.toDate(QStringLiteral("Aud_FechaProc")), Time2Int(rs.toDateTime(QStringLiteral("Aud_Fecha")), 1)});
            rs = nRecordset();
            // Each of the four slots is tested by value, so a slot is zeroed only where it holds
            // exactly the omission's hour. Updates that match nothing are normal here, and only a
            // negative result aborts.
            for (const auto& [proc, valor] : omisiones) {
                for (const char* c : {"REG_ENTRADA1", "REG_SALIDA1", "REG_ENTRADA2", "REG_SALIDA2"}) {
                    const QString col = QString::fromLatin1(c);
                    const QString upd = QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET ") + col + QStringLiteral(" = 0 WHERE REG_EMPCVE = ? AND REG_FCH = ")
                                        + Sql::sqlDate(proc) + QStringLiteral(" AND ") + col + QStringLiteral(" = ?");
                    if (kv::cnn().execute(upd, {qlonglong(emp), valor}) < 0) {
                        fallo = upd;
                        return false;
                    }
                }
            }
        }
        const QString del = QStringLiteral("DELETE FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_EMPCVE = ? AND AUD_TIPOMOV IN (71, 74)");
        if (kv::cnn().execute(del, {qlonglong(emp)}) < 0) {
            fallo = del;
            return false;
        }
        return true;
    };
    for (;;) {
        fallo.clear();
        // Returning false from the lambda undoes the attempt, so a retry starts again from the
        // original rows.
        if (kv::inTransaction(kv::cnn(), trabajo)) break;
        if (ManejaError(kModReproceso, kRutinaReproceso, fallo, true) != kv::vbRetry) return false;
    }
    if (sinChecadas) {
        kv::MsgBox(QStringLiteral("No hay checadas que procesar"), kv::vbInformation);
        return false;
    }
    // Runs after the commit, so the grid shows the replayed days.
    Refill(emp, int(te.NNOMI), 0);
    return true;
}
