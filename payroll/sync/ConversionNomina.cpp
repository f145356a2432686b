/*
 * Turns the text fields of payroll rows into numbers, flags, dates and fixed-width text. The
 * number reader is lenient: it takes the longest usable start of the text and falls back to 0.
 * fecha is strict instead and throws FalloFila, so its callers must be ready to give up the row.
 * bandera and cabezaMovimientos are built on numero and share its leniency.
 */
#include "payroll/sync/ConversionNomina.h"

#include "core/Sql.h"

#include <cmath>

namespace kv::payroll::conv {

double numero(const QString& texto)
{
    QString s;
    s.reserve(texto.size());
    for (const QChar c : texto)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r')) s += c;
    if (s.size() >= 2 && s.at(0) == QLatin1Char('&')) {
        const QChar base = s.at(1).toUpper();
        const int radix = base == QLatin1Char('H') ? 16 : base == QLatin1Char('O') ? 8 : 0;
        if (radix == 0) return 0;
        qint64 v = 0;
        for (int i = 2; i < s.size(); ++i) {
            bool ok = false;
            const int d = QString(s.at(i)).toInt(&ok, radix);
            // The first character that is no digit in the radix ends the number, so "&H1G" reads
            // 1.
            if (!ok) break;
            v = v * radix + d;
        }
        return double(v);
    }
    int i = 0;
    QString n;
    if (i < s.size() && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))) n += s.at(i++);
    bool digitos = false, punto = false;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            n += c;
            digitos = true;
        } else if (c == QLatin1Char('.') && !punto) {
            n += c;
            punto = true;
        } else {
            break;
        }
    }
    if (!digitos) return 0;
    if (i < s.size() && (s.at(i) == QLatin1Char('E') || s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('D')
                         || s.at(i) == QLatin1Char('d'))) {
        int j = i + 1;
        QString e = QStringLiteral("e");
        if (j < s.size() && (s.at(j) == QLatin1Char('+') || s.at(j) == QLatin1Char('-'))) e += s.at(j++);
        const int inicio = j;
        while (j < s.size() && s.at(j).isDigit() && s.at(j).unicode() < 128) e += s.at(j++);
        if (j > inicio) n += e;
    }
    bool ok = false;
    const double v = n.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

bool bandera(const QString& texto)
{
    return numero(texto) == 1.0;
}

namespace {

int parteFecha(const QString& texto, int desde, int largo)
{
    const QString p = texto.mid(desde, largo).trimmed();
    bool ok = false;
    const int v = p.toInt(&ok);
    if (!ok || v < -32768 || v > 32767)
        throw FalloFila(QStringLiteral("Fecha no válida: '%1'").arg(texto));
    return v;
}

} // namespace

QDate fecha(const QString& texto)
{
    const int dia = parteFecha(texto, 0, 2);
    const int mes = parteFecha(texto, 3, 2);
    int anio = parteFecha(texto, 6, 4);
    if (anio >= 0 && anio <= 29) anio += 2000;
    else if (anio >= 30 && anio <= 99) anio += 1900;
    // Month and day roll over as the date functions of the payroll files do.
    const int meses = anio * 12 + (mes - 1);
    // Division rounds down, also below zero, so m stays within 1-12. Month 0 of 2024 gives meses
    // 24287, hence year 2023 and month 12.
    const int a = meses >= 0 ? meses / 12 : -((-meses + 11) / 12);
    const int m = meses - a * 12 + 1;
    const QDate base(a, m, 1);
    if (!base.isValid()) throw FalloFila(QStringLiteral("Fecha no válida: '%1'").arg(texto));
    // Counting from the first of the month makes the day roll over: 31/02/2024 is 1 February plus
    // 30 days, 2 March 2024.
    return base.addDays(dia - 1);
}

QString relleno30(const QString& texto)
{
    return texto.leftJustified(30, QLatin1Char(' '), true);
}

QDate cabezaMovimientos(const QString& historia)
{
    const QString cabeza = historia.left(7);
    if (cabeza.size() != 7) return Sql::zeroDate();
    const int dia = int(numero(cabeza.mid(1, 2)));
    const int mes = int(numero(cabeza.mid(3, 2)));
    int anio = int(numero(cabeza.mid(5, 2)));
    anio += anio <= 29 ? 2000 : 1900;
    const QDate d(anio, 1, 1);
    // Parts without digits read 0 and roll back: "A000020" gives 30 November 2019.
    return d.addMonths(mes - 1).addDays(dia - 1);
}

} // namespace kv::payroll::conv
