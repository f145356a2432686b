/*
 * Turns a task's schedule into a compact text and a Spanish description, reads a schedule back
 * from its caption, and works out the latest run that is due. armaPrograma writes the task as
 * three parts split by bars: code, detail and start; ultimaCorrida takes that same text apart, so
 * a change to one needs the matching change in the other. The caption, weekday and unit lists are
 * shared by position, which makes their order part of the logic.
 */
#include "maintenance/ProgramaTareas.h"

#include "core/DiasSemana.h"

#include <QRegularExpression>

namespace kv::maintenance {

// programaDeTexto picks captions by position and turns some positions straight into a Frecuencia,
// so the order must follow that enum. textoPrograma spells the same words itself and has to be
// kept in step.
const QStringList& captionsFrecuencia()
{
    static const QStringList c = {QStringLiteral("Sólo una vez"), QStringLiteral("Diario"),  QStringLiteral("Semanal"),
                                  QStringLiteral("2 veces al mes"), QStringLiteral("Mensual"), QStringLiteral("Anual"),
                                  QStringLiteral("Cada")};
    return c;
}

const QStringList& diasSemana()
{
    // The kv:: prefix is needed: without it the name would find this very function, which would
    // then call itself without end.
    return kv::diasSemana();
}

// ultimaCorrida tells the units apart by their position here: 0 and 1 count in days, 2 and 3 in
// months.
const QStringList& unidadesTarea()
{
    static const QStringList u = {QStringLiteral("Días"), QStringLiteral("Semanas"), QStringLiteral("Meses"), QStringLiteral("Años")};
    return u;
}

ProgramaArmado armaPrograma(const Programa& p)
{
    ProgramaArmado a;
    // Takes the first two and last two characters, so "0730" and "07:30" both give 07:30. The date
    // is copied as it comes and must be dd/MM/yyyy for ultimaCorrida to read it.
    const QString hora = p.hora.left(2) + QLatin1Char(':') + p.hora.right(2);
    a.inicio = p.fecha + QLatin1Char(' ') + hora;
    const QString al = QStringLiteral("A las ") + hora + QStringLiteral(" horas ");
    const QString comenzando = QStringLiteral(", comenzando el ") + p.fecha;
    switch (p.frecuencia) {
    case Frecuencia::Unica:
        a.codigo = QStringLiteral("S|");
        a.descripcion = al + QStringLiteral("el ") + p.fecha;
        break;
    case Frecuencia::Diaria:
        a.codigo = QStringLiteral("D|");
        a.descripcion = al + QStringLiteral("diariamente") + comenzando;
        break;
    case Frecuencia::Semanal:
        a.codigo = QStringLiteral("W|") + p.dia;
        a.descripcion = al + QStringLiteral("cada ") + p.dia + QStringLiteral(" de cada semana") + comenzando;
        break;
    case Frecuencia::Quincenal:
        a.codigo = QStringLiteral("T|");
        a.descripcion = al + QStringLiteral("2 veces al mes") + comenzando;
        break;
    case Frecuencia::Mensual:
        a.codigo = QStringLiteral("M|") + p.diaMes;
        a.descripcion = al + QStringLiteral("el día ") + p.diaMes + QStringLiteral(" de cada mes") + comenzando;
        break;
    case Frecuencia::Anual:
        a.codigo = QStringLiteral("Y|");
        a.descripcion = al + QStringLiteral("cada Año") + comenzando;
        break;
    case Frecuencia::Cada:
        // Gives, for example, "C2| Semanas". The blank after the bar keeps number and unit apart
        // when textoPrograma joins them into "Cada 2 Semanas"; ultimaCorrida trims it.
        a.codigo = QStringLiteral("C") + p.numero + QStringLiteral("| ") + p.unidad;
        a.descripcion = al + QStringLiteral("cada ") + p.numero + QLatin1Char(' ') + p.unidad + comenzando;
        break;
    }
    // Each code already holds one bar, even with no detail, so this second one always makes three
    // parts: a daily task starts with "D||", its middle part empty.
    a.tarea = a.codigo + QLatin1Char('|') + a.inicio;
    return a;
}

QString textoPrograma(const QString& codigo, const QString& detalle)
{
    // An empty code becomes 0 and falls to the default, which returns the detail alone; at(0) must
    // not be called on an empty string.
    switch (codigo.isEmpty() ? 0 : codigo.at(0).toUpper().unicode()) {
    case 'S': return QStringLiteral("Sólo una vez") + detalle;
    case 'D': return QStringLiteral("Diario") + detalle;
    case 'W': return QStringLiteral("Semanal ") + detalle;
    case 'T': return QStringLiteral("2 veces al mes") + detalle;
    case 'M': return QStringLiteral("Mensual ") + detalle;
    case 'Y': return QStringLiteral("Anual") + detalle;
    case 'C': return QStringLiteral("Cada ") + codigo.mid(1) + detalle;
    default: return detalle;
    }
}

// Reverses textoPrograma. Captions followed by a detail are matched by their beginning, the rest
// as a whole; a text that fits none leaves the frequency at its default.
Programa programaDeTexto(const QString& texto)
{
    Programa p;
    const QStringList& c = captionsFrecuencia();
    const auto empieza = [&texto](const QString& caption) { return texto.left(caption.size()).compare(caption, Qt::CaseInsensitive) == 0; };
    if (empieza(c.at(2))) {
        p.frecuencia = Frecuencia::Semanal;
        // "Semanal " is 8 characters long, blank included, so what follows is the day's name.
        // "Mensual " has the same length.
        p.dia = texto.mid(8).trimmed();
    } else if (empieza(c.at(4))) {
        p.frecuencia = Frecuencia::Mensual;
        p.diaMes = texto.mid(8).trimmed();
    } else if (empieza(c.at(6))) {
        p.frecuencia = Frecuencia::Cada;
        // "Cada 2 Semanas" gives "2" and "Semanas". Without digits the number stays empty, and a
        // bare "Cada" leaves both empty.
        static const QRegularExpression re(QStringLiteral("^Cada (\\d*)\\s*(.*)$"), QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = re.match(texto);
        p.numero = m.captured(1);
        p.unidad = m.captured(2).trimmed();
    } else {
        for (int i : {0, 1, 3, 5})
            if (texto.compare(c.at(i), Qt::CaseInsensitive) == 0) p.frecuencia = Frecuencia(i);
    }
    return p;
}

namespace {
// The day d of the month of a date, the month's last day when it has fewer.
QDate prg_diaDelMes(const QDate& mes, int d)
{
    return QDate(mes.year(), mes.month(), qBound(1, d, mes.daysInMonth()));
}
} // namespace

// The runner is started from outside (cron, a systemd timer) as often as the user likes; each run
// takes, per task, the latest time the schedule asks for that is not in the future. Weekly runs
// fall on the named day from the start date on; monthly ones on the given day (the month's last day
// in shorter months); "2 veces al mes" on the start's day and fifteen days from it, each month;
// "every n" counts n days, weeks, months or years from the start.
QDateTime ultimaCorrida(const QString& tarea, const QDateTime& ahora)
{
    const QStringList partes = tarea.split(QLatin1Char('|'));
    if (partes.size() != 3) return {};
    const QString codigo = partes.at(0).trimmed().toUpper();
    const QString detalle = partes.at(1).trimmed();
    const QDateTime inicio = QDateTime::fromString(partes.at(2).trimmed(), QStringLiteral("dd/MM/yyyy HH:mm"));
    // An invalid result means nothing is due. Rejecting a start still to come also lets the daily
    // and counted branches step back one run without going before the start.
    if (!inicio.isValid() || codigo.isEmpty() || inicio > ahora) return {};
    const QTime hora = inicio.time();
    const QDate hoy = ahora.date();
    const auto enFecha = [&](const QDate& d) { return QDateTime(d, hora); };
    switch (codigo.at(0).unicode()) {
    case 'S':
        return inicio;
    case 'D': {
        QDateTime t = enFecha(hoy);
        return t > ahora ? t.addDays(-1) : t;
    }
    case 'W': {
        // An unknown name gives 0 and no run. The search minds case, and the list must begin on
        // Monday, because dayOfWeek counts Monday as 1.
        const int dia = int(diasSemana().indexOf(detalle)) + 1;
        if (dia <= 0) return {};
        // On a Wednesday (3) with a Friday task (5), (3 - 5 + 7) % 7 is 5, so it goes back five
        // days to the last Friday. Adding 7 keeps the remainder from being negative.
        QDateTime t = enFecha(hoy.addDays(-((hoy.dayOfWeek() - dia + 7) % 7)));
        if (t > ahora) t = t.addDays(-7);
        return t.date() >= inicio.date() ? t : QDateTime();
    }
    case 'M':
    case 'T': {
        QList<int> dias;
        if (codigo.at(0) == QLatin1Char('M')) {
            bool ok = false;
            const int d = detalle.toInt(&ok);
            if (!ok || d < 1) return {};
            dias << d;
        } else {
            const int d = inicio.date().day();
            // A start on day 10 gives days 10 and 25; one on day 20 gives 20 and 5.
            dias << d << (d <= 15 ? d + 15 : d - 15);
        }
        QDateTime mejor;
        // This month and the one before are enough, as last month's days are all past. The latest
        // run that is neither in the future nor before the start date wins.
        for (int m = 0; m >= -1; --m) {
            const QDate mes = hoy.addMonths(m);
            for (int d : dias) {
                const QDateTime t = enFecha(prg_diaDelMes(mes, d));
                if (t <= ahora && t.date() >= inicio.date() && (!mejor.isValid() || t > mejor)) mejor = t;
            }
        }
        return mejor;
    }
    case 'Y': {
        QDateTime t = inicio.addYears(hoy.year() - inicio.date().year());
        return t > ahora ? t.addYears(-1) : t;
    }
    case 'C': {
        const int n = codigo.mid(1).toInt();
        // Text that is no number reads as 0 and stops here, which also keeps the divisions below
        // from dividing by zero.
        if (n < 1) return {};
        const int unidad = int(unidadesTarea().indexOf(detalle));
        if (unidad == 0 || unidad == 1) {
            const qint64 paso = qint64(n) * (unidad == 0 ? 1 : 7);
            // Every 2 weeks is a step of 14 days: 30 days after the start, 30 / 14 is 2, so the
            // run fell on day 28. If that run is today but its hour has not come, the one before
            // is taken.
            const qint64 k = inicio.date().daysTo(hoy) / paso;
            const QDateTime t = inicio.addDays(k * paso);
            return t > ahora ? inicio.addDays((k - 1) * paso) : t;
        }
        if (unidad == 2 || unidad == 3) {
            const int meses = (hoy.year() - inicio.date().year()) * 12 + hoy.month() - inicio.date().month();
            const int paso = n * (unidad == 2 ? 1 : 12);
            // The month count ignores the day and hour, so the first candidate may still lie ahead
            // and the loop steps back. Each one is counted from the start itself, so a start on
            // day 31 falls on 30 in April and on 31 again in May.
            for (int k = meses / paso; k >= 0; --k) {
                const QDateTime t(prg_diaDelMes(inicio.date().addMonths(k * paso), inicio.date().day()), hora);
                if (t <= ahora) return t;
            }
        }
        return {};
    }
    default:
        return {};
    }
}

} // namespace kv::maintenance
