/*
 * Turns stored text and packed numbers into values for the rules. valNumero reads the number at
 * the start of a text, through a short path for plain whole numbers and a general one for the
 * rest. DoubleToDate unpacks a ddmmyyyy number into a date and reports one that names no real day.
 */
#include "payroll/reglas/ConceptosRegla.h"

#include "core/Globales.h"
#include "core/Sql.h"

namespace kv::payroll {

double valNumero(const QString& texto)
{
    int i = 0;
    while (i < texto.size() && texto.at(i) == QLatin1Char(' ')) ++i;
    // The usual text, a short whole number of plain digits, is read without the conversion.
    {
        int k = i;
        const bool signo = k < texto.size() && (texto.at(k) == QLatin1Char('-') || texto.at(k) == QLatin1Char('+'));
        if (signo) ++k;
        const int primera = k;
        qint64 entero = 0;
        // Up to 16 digits are taken so that a longer number shows as too long below; 15 digits
        // still fit a double exactly.
        for (; k < texto.size() && k - primera <= 15 && texto.at(k) >= QLatin1Char('0') && texto.at(k) <= QLatin1Char('9'); ++k)
            entero = entero * 10 + (texto.at(k).unicode() - u'0');
        const int cifras = k - primera;
        // "12 x" ends here as 12, while "12.5" stops at the point and goes to the general reading.
        const bool termina = k == texto.size() || (texto.at(k) != QLatin1Char('.') && !texto.at(k).isDigit());
        if (cifras > 0 && cifras <= 15 && termina)
            return signo && texto.at(i) == QLatin1Char('-') ? -double(entero) : double(entero);
    }
    QString s;
    if (i < texto.size() && (texto.at(i) == QLatin1Char('-') || texto.at(i) == QLatin1Char('+'))) s += texto.at(i++);
    bool punto = false;
    for (; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('.') && !punto) punto = true;
        else if (!c.isDigit()) break;
        s += c;
    }
    bool ok = false;
    const double v = s.toDouble(&ok);
    // A sign or a point alone does not convert and gives 0.
    return ok ? v : 0.0;
}

QDate DoubleToDate(double valor)
{
    if (valor <= 0) return Sql::zeroDate();
    QString t = QString::number(valor, 'f', 0);
    // 5032024 becomes "05032024", read as 5 March 2024.
    if (t.size() < 8) t.prepend(QLatin1Char('0'));
    bool okD = false, okM = false, okA = false;
    const int d = t.mid(0, 2).toInt(&okD);
    const int m = t.mid(2, 2).toInt(&okM);
    const int a = t.mid(4, 4).toInt(&okA);
    const QDate f(a, m, d);
    if (okD && okM && okA && f.isValid()) return f;
    Globales::raiseErr(Globales::ErrClass::Other, 13, QStringLiteral("Fecha no válida: ") + t);
    ManejaError(QStringLiteral("REP_PRENOMINA"), QStringLiteral("DoubleToDate"), QString(), true);
    return Sql::zeroDate();
}

} // namespace kv::payroll
