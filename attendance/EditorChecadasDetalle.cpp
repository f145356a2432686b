// What lies behind a day of the punch editor: its shift, the canteen hint, the punch log of the
// day and its permits.
#include "attendance/EditorChecadas.h"

#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/Db.h"
#include "core/cAuditoria.h"
#include "core/tBitacora.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cParametrosMotor.h"

using namespace RutinasAsistencia;

namespace editorchkdet {
// Collects what is known about one grid row and removes punch-log rows on request. detalle() takes
// the day and shift from the row, turns the shift into text through m_horario, then adds the log
// rows found by m_auditoria and the permits of a joined query. Log rows pass through
// tipoHistoria(), which reads the slot digit that saving packs into the hour. borraHistoria()
// deletes by employee and exact moment in one transaction. Both work on m_emp, so an employee must
// be loaded first, and a caller has to ask detalle() again to see the log after a deletion.
const QString kModDetalle = QStringLiteral("PRO_CHKMANUAL");
// Process-log kind of a punch-log row deleted by hand from the editor.
constexpr int kBitacoraBorraHistoria = 17;

// Takes seconds since midnight: 30600 gives "08:30". QTime wraps at 24 hours, so an exit on the
// next day such as 90000 shows as "01:00".
QString hhmm(int seg)
{
    return QTime(0, 0).addSecs(seg).toString(QStringLiteral("HH:mm"));
}
} // namespace editorchkdet

// For types 1 and 2 the last digit of the hour picks the text: type 1 with 8151 has digit 1 and
// gives "Reloj-Entrada". A negative hour counts as digit 0 and takes the last choice of its type.
// The other types ignore the hour, and an unknown type gives an empty text.
QString EditorChecadas::tipoHistoria(int tipo, long hora)
{
    const int s = hora < 0 ? 0 : int(hora % 10);
    switch (tipo) {
    case 1:
        return s == 1 ? QStringLiteral("Reloj-Entrada")
                      : s == 2 ? QStringLiteral("Reloj-SalCom") : s == 3 ? QStringLiteral("Reloj-RegCom") : QStringLiteral("Reloj-Salida");
    case 2:
        return s == 1 ? QStringLiteral("Comedor-Des") : s == 2 ? QStringLiteral("Comedor-Com") : QStringLiteral("Comedor-Cen");
    case 9: return QStringLiteral("Borrado");
    case 11: return QStringLiteral("Mod. Entrada");
    case 12: return QStringLiteral("Mod. SalCom");
    case 13: return QStringLiteral("Mod. RegCom");
    case 14: return QStringLiteral("Mod. Salida");
    case 21: return QStringLiteral("Mod. Des");
    case 22: return QStringLiteral("Mod. Com");
    case 23: return QStringLiteral("Mod. Cen");
    case 71: return QStringLiteral("Omision. Ent");
    case 74: return QStringLiteral("Omision. Sal");
    default: return QString();
    }
}

// A row number outside the grid gives an empty result. A row without a date still gets its shift
// text, but returns before the log and permit queries, which need the day.
EditorChecadas::Detalle EditorChecadas::detalle(int row, const QString& rutina)
{
    Detalle r;
    if (row < 1 || row > filas()) return r;
    const Dia& d = dia(row);
    const QDate D = d.fecha();
    const int S = d[cTurno].toInt();
    r.conFecha = D.isValid();
    const cParametrosMotor par = cParametrosMotor::actuales();
    // A row without a date has no weekday, so its shift is described as of Monday (1).
    const int w = D.isValid() ? D.dayOfWeek() : 1;
    if (S > 0) {
        bool hay = false;
        const int ent = m_horario->ObtenerHorario(w, S, 1, hay);
        const int sal = m_horario->ObtenerHorario(w, S, 2, hay);
        const double horas = m_horario->getHorasXDia(S, w, 0, 0, 0, 0, 0, 0, false, false, m_horario->ComidaMinutos(S));
        if (par.swEmpresa == Insta::kEdicionTorvex) {
            r.turno = m_horario->Nombre(S);
        } else {
            r.turno = QStringLiteral("Entrada: ") + editorchkdet::hhmm(ent) + QStringLiteral("   Salida: ") + editorchkdet::hhmm(sal)
                      + QStringLiteral("  Horas por turno:  ") + QString::number(FNredo2(horas));
        }
    } else {
        r.turno = QStringLiteral("Sin horario.");
        // A day without a shift names the employee's own shift only when shifts are assigned by
        // employee (mode E); in other modes "Sin horario." stays.
        if (par.TURNO_POR.trimmed().toUpper() == QLatin1String("E")) {
            m_horario->Leer(m_emp.turno);
            r.turno = QStringLiteral("Turno asignado:") + QString::number(m_emp.turno) + QStringLiteral(" - ") + m_horario->Nombre(m_emp.turno);
        }
    }
    if (ConfigEmpresa().IPCOMEDOR == 1 && S > 0) {
        static const char* const comidas[] = {"", "Desayuno", "Comida", "Cena"};
        const int c = m_horario->ComidaDelTutno(S, w);
        // The bounds keep the index inside the table; another value leaves the canteen hint empty.
        if (c >= 1 && c <= 3) r.comedor = QStringLiteral("Enviar sólo ") + QString::fromUtf8(comidas[c]);
    }
    if (!D.isValid()) return r;

    nRecordset rs = m_auditoria->Buscar(m_emp.ntrab, D, QDate(), 1);
    if (rs.ok()) {
        for (; !rs.eof(); rs.moveNext()) {
            const int tipo = int(rs.toLong(QStringLiteral("Aud_TipoMov")));
            // These are the types tipoHistoria() has a text for. A new type has to be added in
            // both places, or its rows are skipped here or shown without a name.
            static const QList<int> kTipos{9, 1, 11, 2, 21, 22, 23, 12, 13, 14, 71, 74};
            if (!kTipos.contains(tipo)) continue;
            const long hora = long(rs.toLong(QStringLiteral("Aud_Hora")));
            Historia h;
            h.fecha = rs.toDateTime(QStringLiteral("Aud_Fecha"));
            h.texto = diaCorto(h.fecha.date()) + QLatin1Char(' ') + h.fecha.toString(QStringLiteral("dd")) + QLatin1Char('-')
                      + Mes2Str(h.fecha.date().month(), 1) + QLatin1Char('-') + h.fecha.toString(QStringLiteral("yy")) + QLatin1Char(' ')
                      + h.fecha.toString(QStringLiteral("HH:mm:ss"));
            h.tipo = tipoHistoria(tipo, hora);
            // A canteen punch stands for one meal, while a manual change (21 to 23) carries the
            // new count in Aud_Importe, where grabaFila() puts it.
            if (tipo == 2) h.comida = QStringLiteral("1");
            else if (tipo >= 21 && tipo <= 23) h.comida = QString::number(rs.toDouble(QStringLiteral("Aud_Importe")));
            // The stored hour is HHMM followed by the slot digit, so 8151 becomes 815 and is shown
            // as "0815". An hour of 0, as logged for a cleared punch, stays blank.
            if ((tipo == 1 || (tipo >= 11 && tipo <= 14)) && hora > 0)
                h.hora = QString::number(hora / 10).rightJustified(4, QLatin1Char('0'));
            if (tipo != 1) h.usuario = rs.text(QStringLiteral("NOMBRE"));
            r.historia.push_back(h);
        }
    }

    // The condition on tipomov also drops incidents whose code is not in the movement catalogue,
    // since the left join gives them a null type.
    const QString sql = QStringLiteral("SELECT * FROM [REGISTRO INCIDENCIAS] AS RI LEFT JOIN [CATALOGO MOVIMIENTOS] AS CM ON CM.CLAVE = "
                                       "RI.Inc_ConCve WHERE Inc_Fecha = ")
                        + Sql::sqlDate(D) + QStringLiteral(" AND INC_EMPCVE = ? AND (tipomov = 1 OR tipomov = 2 OR tipomov = 3 OR tipomov = 4)");
    nRecordset pr = kv::sql::abrir(sql, {qlonglong(m_emp.ntrab)}, {editorchkdet::kModDetalle, rutina});
    if (pr.ok()) {
        for (; !pr.eof(); pr.moveNext()) {
            const int tipo = int(pr.toLong(QStringLiteral("TIPOMOV")));
            const long ini = long(pr.toLong(QStringLiteral("INC_hInicio"))), fin = long(pr.toLong(QStringLiteral("INC_hFin")));
            int minutos = 0;
            if (ini > 0 && fin > 0) {
                minutos = (Int2Seg(int(fin), 1) - Int2Seg(int(ini), 1)) / 60;
                // A permit may run past midnight: 22:00 to 06:00 gives -960 minutes, and adding
                // 1440 makes 480, shown as 8 hours. If either limit is 0 the minutes stay 0.
                if (minutos < 0) minutos += 1440;
            }
            Permiso p;
            // Type 3 rows are listed with their hours only. The others use the short name of their
            // code and fall back on a general text when it is blank.
            if (tipo == 2 || tipo == 1 || tipo == 4) {
                long t = 0;
                const QString corto = PermisoNombreCorto(pr.toLong(QStringLiteral("Inc_ConCve")), t, false).trimmed();
                p.tipo = !corto.isEmpty() ? corto : tipo == 2 ? QStringLiteral("Per. sin goce") : QStringLiteral("Per. Con goce");
            }
            const double horas = minutos / 60.0;
            // Without a usable time span, type 4 is shown as a whole day and the rest as unknown
            // hours.
            p.horas = horas > 0 ? FMTNUM(FNredo2(horas), 2, true) : tipo == 4 ? QStringLiteral("completo") : QStringLiteral("??");
            r.permisos.push_back(p);
        }
    }
    return r;
}

bool EditorChecadas::borraHistoria(const QDateTime& momento)
{
    if (!momento.isValid()) return false;
    // Punch-log rows are the evidence of the day: deleting one needs the right to modify.
    if (!Usuario().Permiso(3)) return false;
    if (kv::MsgBox(QStringLiteral("Desea eliminar el movimiento"), kv::vbYesNo | kv::vbQuestion) != kv::vbYes) return false;
    // The rows are read before the deletion because their type, hour and process date go into the
    // process log and are gone afterwards. Several rows of different types can share one moment,
    // and all of them are deleted.
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT Aud_TipoMov, Aud_Hora, Aud_FechaProc FROM [MOVIMIENTOS AUDITORIA] WHERE "
                                                  "AUD_EMPCVE = ? AND aud_fecha = ") + Sql::sqlDateTime(momento),
                                   {qlonglong(m_emp.ntrab)}, {editorchkdet::kModDetalle, QStringLiteral("nGrid2_Delete")});
    if (!rs.ok()) return false;
    struct Borrada {
        long tipo, hora;
        QDate proc;
    };
    std::vector<Borrada> borradas;
    for (; !rs.eof(); rs.moveNext())
        borradas.push_back({long(rs.toLong(QStringLiteral("Aud_TipoMov"))), long(rs.toLong(QStringLiteral("Aud_Hora"))),
                            rs.toDate(QStringLiteral("Aud_FechaProc"))});
    // Lets go of the result set before the transaction begins.
    rs = nRecordset();
    // The rows and the trace of their deletion go together.
    return kv::inTransaction(kv::cnn(), [&] {
        // Only a negative result is a failure. Returning false from here or from the logging below
        // undoes the deletion, so no row disappears without its trace.
        if (kv::sql::ejecutar(QStringLiteral("DELETE FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_EMPCVE = ? AND aud_fecha = ")
                                  + Sql::sqlDateTime(momento),
                              {qlonglong(m_emp.ntrab)}, {editorchkdet::kModDetalle, QStringLiteral("nGrid2_Delete")})
            < 0)
            return false;
        // The deletion leaves a trace in the process log: who removed which row of which day.
        for (const Borrada& b : borradas)
            if (!tBitacora().Grabar(Usuario().USER_ID, editorchkdet::kBitacoraBorraHistoria, b.tipo, b.hora, 0, m_emp.ntrab, 0, b.proc))
                return false;
        return true;
    });
}
