/*
 * Decides which work date a punch at T belongs to, using the day rows of T's date and of the day
 * before. The rows come from memory or from one query, and each entry becomes an absolute time.
 * Two cases go straight to the day before; otherwise a shift R and a candidate date W are worked
 * out. If the punch opens a new day, W is returned, perhaps moved one day on; if not, the punch
 * joins today's or yesterday's row.
 */
#include "engine/DiaDeTrabajo.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/Insta.h"
#include "core/Sql.h"
#include "core/ZonaHoraria.h"
#include "engine/ResolutorTurnos.h"
#include "core/SqlEjecuta.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cHorario.h"
#include "engine/tbCCtos.h"
#include "engine/tbPuestos.h"

namespace kv::engine {

QDate DiaDeTrabajo::calcular(long emp, const QDateTime& T, int ccto, int depto, int puesto, bool turnoEmpleado,
                             int& turno, const QString& mascara, bool& siguiente)
{
    siguiente = false;
    const cParametrosMotor& p = horario.parametros();
    const QDate D = T.date();
    // A missing row keeps these zeros, so the tests below treat it like a row without entry, exit
    // or meals.
    struct Dia {
        int e1 = 0, s2 = 0, com = 0, turno = 0;
        QDate fch, fechaEnt;
        qint64 entrada = 0; // the entry, in seconds since the epoch, when hayEntrada
        bool hayEntrada = false;
    } hoy, ayer;
    if (leidas) leidas->clear();
    const auto toma = [&](const Fila& f) {
        // Whatever is not dated D goes to ayer, so both sources must supply only D and the day
        // before.
        Dia& d = f.fch == D ? hoy : ayer;
        d.fch = f.fch;
        d.e1 = f.e1;
        d.s2 = f.s2;
        d.com = f.com;
        d.turno = f.turno;
        d.fechaEnt = f.fechaEnt;
        if (leidas) leidas->push_back(f);
    };
    if (dadas) {
        for (const Fila& f : *dadas)
            if (f.fch == D || f.fch == D.addDays(-1)) toma(f);
    } else {
        const QString sql = QStringLiteral("SELECT ") + Fila::columnas()
                            + QStringLiteral(" FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE=? AND ( REG_FCH BETWEEN ? AND ?)");
        const QVariantList params{qint64(emp), Sql::fechaParam(D.addDays(-1)), Sql::fechaParam(D)};
        const QString mod = procesador ? QStringLiteral("clsChecadas") : QStringLiteral("RutinasAsistencia");
        const QString info = procesador ? QStringLiteral("Turno:") + QString::number(turno) + QStringLiteral(" - FechaHora: ")
                                              + T.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                                        : QString();
        nRecordset rs = kv::sql::abrir(sql, params, {mod, QStringLiteral("ProcessDayNew"), info});
        if (!rs.ok()) return QDate();
        for (; !rs.eof(); rs.moveNext()) toma(Fila::lee(rs));
    }
    for (Dia* d : {&hoy, &ayer}) {
        if (!d->fch.isValid() || d->e1 <= 0) continue;
        // An entry that keeps its own date is that date's start and the entry's seconds (a
        // processor converts each date once); any other as the day row places it.
        if (dias && d->fechaEnt.isValid() && d->fechaEnt > QDate(2000, 1, 1)) {
            d->entrada = dias->segundos(d->fechaEnt, RutinasAsistencia::Int2Seg(d->e1, 1));
            d->hayEntrada = true;
        } else {
            const QDateTime e = RutinasAsistencia::entradaDelRegistro(horario, d->turno, d->fch, d->fechaEnt, d->e1);
            d->entrada = e.toSecsSinceEpoch();
            d->hayEntrada = e.isValid();
        }
    }

    bool de24 = false;
    // A shift that SalidaNextDay reports for yesterday's row claims the punch whatever else that
    // row holds.
    if (procesador && ayer.fch.isValid() && ayer.turno > 0 && horario.SalidaNextDay(ayer.turno) && ayer.fch == D.addDays(-1)) de24 = true;
    // Yesterday has meals but no entry or exit: the day was begun, so the punch continues it.
    if (p.swEmpresa != Insta::kEdicion5 && ayer.e1 == 0 && ayer.s2 == 0 && ayer.com >= 1) return D.addDays(-1);
    if (de24) return D.addDays(-1);

    QDate W;
    // R stays 0 unless a source or the employee's shift sets it, and with R at 0 no move to the
    // next date happens below.
    int R = 0;
    const OrigenTurno origen = origenTurno(p.TURNO_POR);
    if (origen == OrigenTurno::Empleado) {
        W = RutinasAsistencia::DiaDeregistroEntrada(horario, turno, T);
        if (procesador && p.CIANOM.left(6).toUpper() == QLatin1String("TRAVEN") && R == 0) R = turno;
    } else {
        turnoDelOrigen(origen, cctos, puestos, ccto, depto, puesto, T, R, &W);
    }
    // The employee's own shift replaces the one from the source. With a mask, the processor takes
    // the nearest shift instead and passes it back through turno only when one was found; W is
    // then recomputed to match R.
    if (turnoEmpleado) {
        R = turno;
        if (procesador) {
            if (!mascara.trimmed().isEmpty()) {
                R = horario.turnoMasCercano(T, mascara);
                if (R > 0) turno = R;
            }
            W = RutinasAsistencia::DiaDeregistroEntrada(horario, R, T);
        }
    }
    // In minutes, to compare with mins: a parameter of 16 gives 960.
    const qint64 lim = qint64(p.IC_TMINHRA) * 60;
    // Minutes from a day's entry to the punch.
    const auto tiene = [](const Dia& d) { return d.hayEntrada; };
    // Each side is cut to whole minutes before subtracting, so an entry at 08:00:59 and a punch at
    // 08:01:00 are one minute apart.
    const auto mins = [&T](const Dia& d) { return T.toSecsSinceEpoch() / 60 - d.entrada / 60; };
    // A new day starts when today has no entry and yesterday is closed or empty, when the open
    // entry is older than lim, or, for the processor, when today is complete and W lies later.
    // With lim 960, an entry yesterday at 08:00 and a punch today at 07:00 are 1380 minutes apart:
    // new day. An entry at 22:00 and a punch at 06:00 are 480 apart: still yesterday's.
    const bool nuevo = (ayer.s2 > 0 && hoy.e1 == 0) || (ayer.e1 == 0 && ayer.s2 == 0 && hoy.e1 == 0)
                       || (hoy.e1 > 0 && tiene(hoy) && mins(hoy) > lim)
                       || (procesador && hoy.e1 > 0 && hoy.s2 > 0 && W.isValid() && W > hoy.fch)
                       || (hoy.e1 == 0 && tiene(ayer) && mins(ayer) > lim);
    if (nuevo) {
        // No source gave a work date: the punch belongs to its calendar date.
        if (!W.isValid()) W = D;
        const bool domingo = W.dayOfWeek() == 7;
        if (procesador) {
            // The Sunday rule needs both W and the punch to fall on Sunday; siguiente and turno
            // tell the caller about the move.
            if (domingo && T.date().dayOfWeek() == 7) {
                if (R > 0 && (horario.EntradaDomingoLunes(R) || horario.EntradaNextDay(R))) {
                    W = W.addDays(1);
                    siguiente = true;
                    turno = R;
                }
            } else if (R > 0 && horario.EntradaNextDay(R)) {
                W = W.addDays(1);
                siguiente = true;
                turno = R;
            }
        } else if (R > 0) {
            if (domingo && horario.EntradaDomingoLunes(R)) {
                int hora = 0;
                const bool conRango = horario.RangoDomingoLunes(R, hora);
                // hora is compared in seconds since midnight, so 72000 means 20:00 and only a
                // later punch moves. Without a range the punch moves at any time.
                if (!conRango || T.time().msecsSinceStartOfDay() / 1000 > hora) W = W.addDays(1);
            } else if (horario.EntradaNextDay(R)) {
                W = W.addDays(1);
            }
        }
        return W;
    }
    if (ayer.s2 > 0 || ayer.e1 == 0) return D;
    // Strictly less: an entry exactly lim minutes old is neither new above nor yesterday's here,
    // and the punch stays on D.
    if (tiene(ayer) && mins(ayer) < lim) return D.addDays(-1);
    return D;
}

const QString& DiaDeTrabajo::Fila::columnas()
{
    static const QString c = QStringLiteral("REG_FCH, REG_ENTRADA1, REG_SALIDA1, REG_ENTRADA2, REG_SALIDA2, REG_COM1, REG_COM2, REG_COM3, "
                                            "REG_TURNO, REG_FECHAENT");
    return c;
}

DiaDeTrabajo::Fila DiaDeTrabajo::Fila::lee(const nRecordset& rs)
{
    // Filled by position in the order Fila declares its fields; most are int, so a swapped pair
    // would still compile.
    return {rs.toDate(QStringLiteral("REG_FCH")),
            int(rs.toLong(QStringLiteral("REG_TURNO"))),
            int(rs.toLong(QStringLiteral("REG_ENTRADA1"))),
            int(rs.toLong(QStringLiteral("REG_SALIDA1"))),
            int(rs.toLong(QStringLiteral("REG_ENTRADA2"))),
            int(rs.toLong(QStringLiteral("REG_SALIDA2"))),
            int(rs.toLong(QStringLiteral("REG_COM1")) + rs.toLong(QStringLiteral("REG_COM2")) + rs.toLong(QStringLiteral("REG_COM3"))),
            rs.toDate(QStringLiteral("REG_FECHAENT"))};
}

} // namespace kv::engine
