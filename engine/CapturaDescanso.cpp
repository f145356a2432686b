/*
 * Turns what the rest-day dialog holds into the texts its callers receive, and reads the shift and
 * period lists it offers. aceptar ties the text helpers together: it checks the date and document,
 * builds the weekday texts, lets the shift and sequence settings overwrite parts of them, and
 * hands everything out at the end. The order matters, since later steps replace slots that earlier
 * ones filled.
 */
#include "engine/CapturaDescanso.h"

#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "engine/DescansosSql.h"
#include "engine/Turnos.h"

namespace CapturaDescanso {

using kv::descansos::abrir;

namespace {
const QString kModulo = QStringLiteral("PRO_CAPDIASDESC");
// These are also the column names read from [CATALOGO TURNOS], picked by dia - 1, so both spelling
// and order must stay.
const QStringList kDias{QStringLiteral("Lunes"),   QStringLiteral("Martes"), QStringLiteral("Miercoles"), QStringLiteral("Jueves"),
                        QStringLiteral("Viernes"), QStringLiteral("Sabado"), QStringLiteral("Domingo")};

QString dosPuntos(const QString& hhmm)
{
    return Turnos::formatoHora(hhmm);
}
} // namespace

QString textoDias(const QList<bool>& dias)
{
    QString s;
    // value() answers false past the end of the list, so the text has seven letters even for a
    // short list.
    for (int i = 0; i < 7; ++i) s += dias.value(i) ? QLatin1Char('S') : QLatin1Char('N');
    return s;
}

QString textoSecuencia(const QString& mascara, const QString& trabajan, const QString& descansan)
{
    // Padded or cut to exactly seven characters, so position 5 exists. Each count is limited to
    // two characters and replaces as many as it has, which keeps the length: "6" and "1" over
    // "NNNNNSS" give "6NNNN1S", and an empty count changes nothing.
    QString s = mascara.leftJustified(7, QLatin1Char('N'), true);
    const QString t = trabajan.trimmed().left(2), d = descansan.trimmed().left(2);
    s.replace(0, int(t.size()), t);
    s.replace(5, int(d.size()), d);
    return s;
}

void leeSecuencia(const QString& texto, int* trabajan, int* descansan)
{
    // After a one-digit count the pair still holds a mask letter, such as "4S", and goes to dval
    // like that.
    if (trabajan) *trabajan = int(RutinasAsistencia::dval(texto.mid(0, 2)));
    if (descansan) *descansan = int(RutinasAsistencia::dval(texto.mid(5, 2)));
}

QString textoHorario(const QString& de, const QString& a)
{
    // A pair with one time missing counts as no schedule at all.
    if (de.trimmed().isEmpty() || a.trimmed().isEmpty()) return QString();
    return de.trimmed() + QLatin1Char('-') + a.trimmed();
}

QList<OpcionTurno> turnosDelDia(int dia)
{
    QList<OpcionTurno> out{{0, QStringLiteral("Sin horario fijo"), QString(), QString()}};
    // A weekday out of range gets just the "Sin horario fijo" item, without a query.
    if (dia < 1 || dia > 7) return out;
    nRecordset rs = abrir(kv::cnn(), QStringLiteral("SELECT * FROM [CATALOGO TURNOS] ORDER BY CLAVE"), {}, kModulo,
                          QStringLiteral("CargaHorarios"));
    for (; !rs.eof(); rs.moveNext()) {
        const QStringList p = Turnos::piezas(rs.text(kDias[dia - 1]));
        // offered with the times its hour boxes show: "800" as 08:00, a day of 0 and 0 not at all
        const QStringList horas = Turnos::horasEditables(p);
        if (horas[0].isEmpty() || horas[1].isEmpty()) continue;
        OpcionTurno o;
        o.clave = int(rs.toLong(QStringLiteral("Clave")));
        o.entrada = horas[0];
        o.salida = horas[1];
        const QString clave = QString::number(o.clave);
        // Monday's item shows the four pieces as stored, such as "3 de 0800-1300 y 1400-1700"; the
        // other days show the first two through formatoHora. The Monday form needs at least four
        // pieces in p.
        if (dia == 1)
            o.texto = clave + QStringLiteral(" de ") + p[0] + QLatin1Char('-') + p[1] + QStringLiteral(" y ") + p[2] + QLatin1Char('-') + p[3];
        else
            o.texto = clave + QStringLiteral(" - ") + dosPuntos(p[0]) + QLatin1Char('-') + dosPuntos(p[1]);
        out << o;
    }
    return out;
}

QList<Periodo> periodos(int tipo)
{
    QList<Periodo> out;
    nRecordset rs = abrir(kv::cnn(), QStringLiteral("SELECT IPNO, IPNOM FROM [CATALOGO PERIODOS] WHERE IPTIPO = ? ORDER BY IPNO ASC"),
                          {tipo}, kModulo, QStringLiteral("CargarPeriodos"));
    for (; !rs.eof(); rs.moveNext()) out.append({int(rs.toLong(QStringLiteral("IPNO"))), rs.text(QStringLiteral("IPNOM"))});
    return out;
}

int periodoDe(const QDate& fecha, int tipo)
{
    if (!fecha.isValid()) return 0;
    nRecordset rs = abrir(kv::cnn(),
                          QStringLiteral("SELECT IPNO FROM [CATALOGO PERIODOS] WHERE IPFECI <= ? AND IPFECF >= ? AND IPTIPO = ?"),
                          {fecha.startOfDay(), fecha.startOfDay(), tipo}, kModulo, QStringLiteral("CargarPeriodos"));
    // Both limits in the query are inclusive; should several periods match, the first row returned
    // is taken.
    return rs.eof() ? 0 : int(rs.toLong(QStringLiteral("IPNO")));
}

QDate hastaDeAnio(int anioNomina)
{
    return QDate(anioNomina > 0 ? anioNomina : QDate::currentDate().year(), 12, 31);
}

bool aceptar(const Captura& c, Resultado* out, Foco* foco)
{
    // Work is done on a copy, so a refusal at any step leaves *out untouched. A null out still
    // runs the same checks.
    Resultado r = out ? *out : Resultado();
    // Returns false so that each check can show its message, set the focus and leave in a single
    // return.
    auto rechazo = [&](const QString& texto, int icono, Foco f) {
        kv::MsgBox(texto, icono);
        if (foco) *foco = f;
        return false;
    };
    r.fecha = c.fecha;
    if (c.empleado != 0) {
        // With a latest change on 10 March, a new one on the 10th is refused and one on the 11th
        // passes. A modification, or an employee with no earlier change, skips this check, even
        // for an invalid date.
        if (!c.modifica && c.fechaTope.isValid() && (!c.fecha.isValid() || c.fecha <= c.fechaTope))
            return rechazo(QStringLiteral("La fecha del nuevo descanso debe de ser mayor a la fecha del último descanso: ")
                               + c.fechaTope.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('.'),
                           kv::vbExclamation, FocoFecha);
        if (c.edicion == 751 && c.docto.trimmed().isEmpty())
            return rechazo(QStringLiteral("Debe indicar el documento u oficio del cambio del horario"), kv::vbInformation, FocoDocto);
        r.docto = c.docto;
    }
    r.diaDesc = textoDias(c.dias);
    r.horarios = QStringList(7);
    r.turnos = QStringList(7);
    for (int i = 0; i < 7; ++i) {
        // value() again covers lists shorter than seven, giving an empty schedule here and shift 0
        // below.
        r.horarios[i] = textoHorario(c.de.value(i), c.a.value(i));
        r.turnos[i] = QString::number(c.turnoDia.value(i));
    }
    // One shift then governs the capture: the weekday tab's own, or that of the first sequence
    // row. The second row may have a shift only if the first has one, and may have days only with
    // a shift of its own.
    if (c.turnoEnDesc) {
        if (!c.secuencia) {
            r.turno = c.turno;
        } else {
            if (c.turno2 > 0 && c.turno1 <= 0)
                return rechazo(QStringLiteral("Debe configurar el turno en el primer renglón"), kv::vbExclamation, FocoTurno1);
            if (c.dias2 > 0 && c.turno2 <= 0)
                return rechazo(QStringLiteral("Debe configurar el turno del segundo renglón"), kv::vbExclamation, FocoTurno2);
            r.turno = c.turno1;
        }
        // Must follow the loop above, which filled this slot with Monday's shift; the other six
        // keep their weekday values here.
        r.turnos[0] = QString::number(r.turno);
    }
    if (c.secuencia) {
        // Writes the counts over the S/N letters, so it has to run after textoDias.
        r.diaDesc = textoSecuencia(r.diaDesc, c.trabajan, c.descansan);
        const int t = int(RutinasAsistencia::dval(c.trabajan)), d = int(RutinasAsistencia::dval(c.descansan));
        if (t <= 0 || d <= 0)
            return rechazo(QStringLiteral("Debe indicar cuantos días se trabajan y cuantos se descansan."), kv::vbInformation,
                           t <= 0 ? FocoTrabajan : FocoDescansan);
        // In a sequence the slots no longer stand for weekdays, so all seven take the same shift.
        // With turnoEnDesc off, that is the turno that came in through out.
        for (int i = 0; i < 7; ++i) r.turnos[i] = QString::number(r.turno);
        // Slots 1 and 2 are reused for the days of the first shift and for the second shift. With
        // 6 work days, shift 3 for 4 days and then shift 5, turnos becomes 3, 4, 5, 3, 3, 3, 3. If
        // dias1 were 6, the first shift would cover all the work days and the second would be left
        // out.
        if (r.turno >= 1 && c.turnoEnDesc && c.turno2 > 0 && c.dias1 < t) {
            r.turnos[1] = QString::number(c.dias1);
            r.turnos[2] = QString::number(c.turno2);
        }
    }
    // Stored after the last check, so a refused acceptance does not change the remembered date.
    RutinasAsistencia::RegisterPut(QStringLiteral("TOPEFECROL"), c.hasta.toString(QStringLiteral("dd/MM/yyyy")));
    if (out) *out = r;
    if (foco) *foco = Ninguno;
    return true;
}

} // namespace CapturaDescanso
