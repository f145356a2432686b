/*
 * Turns the loosely typed value of a sheet cell into a number, day, time or text, or into a
 * refusal line in Spanish for the user. leer is the centre: it settles unknown formulas, empty
 * cells and text columns first, then refuses logical and error values, and only then converts by
 * what the column expects, with numeroDeTexto and diaDeTexto reading typed text. Each refusal is
 * worded by rechaza from encontrado and esperado, and resumen and primeras shorten lists of such
 * lines. FinDeDatos keeps state between calls to tell a closing word from one with employees still
 * below it.
 */
#include "core/CeldaImport.h"

#include "core/Xlsx.h"
#include "core/XlsxFormula.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3 and 5.0 as 5. From 1e15
// on the text turns to exponent form.
QString numeroTexto(double v) { return QString::number(v, 'g', 15); }

} // namespace

bool CeldaImport::esError(const QString& t) { return Xlsx::isErrorText(t.trimmed().toUpper()); }

bool CeldaImport::esTexto(const QVariant& v) { return v.typeId() == QMetaType::QString && !esError(v.toString()); }

namespace {

// Names the type as well as the value, so the user can tell a text "5" from the number 5. Long
// texts are cut to 40 characters to keep the refusal on one readable line.
QString encontrado(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("el valor lógico VERDADERO") : QStringLiteral("el valor lógico FALSO");
    case QMetaType::QDate: return QStringLiteral("la fecha ") + v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return QStringLiteral("la fecha y hora ") + v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::QTime: return QStringLiteral("la hora ") + v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const double d = v.toDouble();
        return std::isfinite(d) ? QStringLiteral("el número ") + numeroTexto(d) : QStringLiteral("un número fuera de rango");
    }
    default: break;
    }
    const QString t = v.toString().trimmed();
    if (CeldaImport::esError(t)) return QStringLiteral("el error ") + t.toUpper();
    return QStringLiteral("el texto \"") + (t.size() > 40 ? t.left(40) + QStringLiteral("...") : t) + QLatin1Char('"');
}

QString esperado(CeldaImport::Espera e)
{
    switch (e) {
    case CeldaImport::EsperaNumero: return QStringLiteral("un número");
    case CeldaImport::EsperaDia:
    case CeldaImport::EsperaDiaOSerie: return QStringLiteral("una fecha");
    case CeldaImport::EsperaHora: return QStringLiteral("una hora");
    case CeldaImport::EsperaEmpleado: return QStringLiteral("un número de empleado (entero, mayor que 0)");
    case CeldaImport::EsperaAnio: return QStringLiteral("un año");
    case CeldaImport::EsperaTexto: break;
    }
    return QStringLiteral("un texto");
}

// Builds a fresh result, so a refused cell never carries a number or day that was half read before
// the refusal.
CeldaImport rechaza(const CeldaImport::Lugar& l, CeldaImport::Espera e, const QString& hallado)
{
    CeldaImport c;
    c.clase = CeldaImport::Rechazada;
    QString celda = Xlsx::columnName(l.columna) + QString::number(l.fila);
    if (!l.hoja.isEmpty()) celda += QStringLiteral(" de la hoja ") + l.hoja;
    c.rechazo = QStringLiteral("La celda %1 debe tener %2 y tiene %3: corríjala y vuelva a importar el libro.").arg(celda, esperado(e), hallado);
    return c;
}

bool esBlanco(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0xa0); }

bool esDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

QDate diaDeTexto(const QString& t)
{
    // The first format that fits wins, so day comes before month: 5/3/2024 is 5 March. A time
    // after the day is accepted and dropped.
    for (const char* f : {"d/M/yyyy", "d/M/yyyy H:mm", "d/M/yyyy H:mm:ss", "d-M-yyyy", "yyyy-M-d", "yyyy-M-d H:mm:ss", "d/M/yy"}) {
        const QLatin1String formato(f);
        QDate d = QDateTime::fromString(t, formato).date();
        if (!d.isValid()) d = QDate::fromString(t, formato);
        if (!d.isValid()) continue;
        // Qt reads a two-digit year as 19yy. Years before 1930 move up a century: 5/3/24 gives
        // 1924, then 2024, while 5/3/85 stays 1985.
        if (formato == QLatin1String("d/M/yy") && d.year() < 1930) d = d.addYears(100);
        return d;
    }
    return {};
}

} // namespace

bool CeldaImport::numeroDeTexto(const QString& t, double& numero)
{
    qsizetype i = 0, fin = t.size();
    while (i < fin && esBlanco(t[i])) ++i;
    while (fin > i && esBlanco(t[fin - 1])) --fin;
    const qsizetype inicio = i;
    if (i < fin && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
    qsizetype digitos = 0;
    bool punto = false;
    for (; i < fin; ++i) {
        if (esDigito(t[i])) ++digitos;
        else if (t[i] == QLatin1Char('.') && !punto) punto = true;
        else break;
    }
    if (digitos == 0) return false;
    if (i < fin && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        if (i < fin && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
        const qsizetype exponente = i;
        while (i < fin && esDigito(t[i])) ++i;
        // An exponent sign needs digits after it: "1e" and "1e+" are no numbers.
        if (i == exponente) return false;
    }
    if (i != fin) return false;
    bool ok = false;
    const double v = t.mid(inicio, fin - inicio).toDouble(&ok); // the C locale: a point, no groups
    // A well-formed text can still be too large for a double, such as "1e999".
    if (!ok || !std::isfinite(v)) return false;
    numero = v;
    return true;
}

// An error value is no word here, so a "#N/A" in the employee column cannot end the data through
// FinDeDatos; leer refuses it instead.
bool CeldaImport::esPalabra(const QVariant& v)
{
    if (!esTexto(v)) return false;
    const QString t = v.toString();
    qsizetype i = 0;
    while (i < t.size() && esBlanco(t[i])) ++i;
    if (i == t.size()) return false; // blank: an empty cell
    // A text without a digit can be no number ("-", "N/A"); one with digits is a word only when
    // it does not begin as a number ("Total 2024", not "2 3").
    if (std::none_of(t.cbegin(), t.cend(), esDigito)) return true;
    const QChar c = t[i];
    return !esDigito(c) && c != QLatin1Char('+') && c != QLatin1Char('-') && c != QLatin1Char('.');
}

QString CeldaImport::resumen(const QStringList& lineas, int primeras)
{
    if (lineas.isEmpty()) return QString();
    return (lineas.size() == 1 ? QStringLiteral("No se importó 1 renglón:") : QStringLiteral("No se importaron %1 renglones:").arg(lineas.size()))
        + QLatin1Char('\n') + CeldaImport::primeras(lineas, primeras);
}

QString CeldaImport::primeras(const QStringList& lineas, int cuantas, const QString& separador)
{
    QStringList l = lineas.mid(0, cuantas);
    // With 8 lines and cuantas 5, five are shown and the last entry counts the other 3.
    if (lineas.size() > cuantas) l << QStringLiteral("... y %1 más.").arg(lineas.size() - cuantas);
    return l.join(separador);
}

QString CeldaImport::renglones(const QList<int>& filas)
{
    QStringList tramos;
    for (qsizetype i = 0; i < filas.size();) {
        qsizetype j = i;
        while (j + 1 < filas.size() && filas[j + 1] == filas[j] + 1) ++j;
        // A run is shortened from three rows on: 3, 4, 5 becomes "3 a 5", but 5, 6 stays as two
        // entries and reads "5 y 6". Runs are found between neighbours in the list, so filas
        // should come in ascending order.
        if (j >= i + 2) {
            tramos << QStringLiteral("%1 a %2").arg(filas[i]).arg(filas[j]);
        } else {
            for (qsizetype k = i; k <= j; ++k) tramos << QString::number(filas[k]);
        }
        i = j + 1;
    }
    if (tramos.size() < 2) return tramos.join(QString());
    const QString ultimo = tramos.takeLast();
    return tramos.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultimo;
}

// Looks down from the word until a non-word, enough blanks or the last row settles the answer, and
// remembers how far it got. Calls must go down the sheet, since the memory is never reset. With
// words in rows 10 and 11 and an employee in 12, the call for 10 stores m_siguiente = 12, and the
// call for 11 returns false without reading a cell.
bool FinDeDatos::palabraFinal(int fila, bool conDatos)
{
    if (!conDatos) return false;
    if (m_siguiente > fila) return false;
    // The scan stops at the first non-word, so having looked past fila with none waiting below
    // means the data has already been found to end.
    if (m_vistaHasta > fila) return true;
    // Each row is looked at once however many words stand in a row.
    for (int f = std::max(fila, m_vistaHasta) + 1; f <= m_ultima; ++f) {
        m_vistaHasta = f;
        const QVariant v = m_clave(f);
        if (!v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())) {
            if (++m_blancos >= m_blancosFin) return true;
            continue;
        }
        m_blancos = 0;
        if (!CeldaImport::esPalabra(v)) {
            m_siguiente = f;
            return false;
        }
    }
    // One past the last row, so that a later word, even in the last row itself, gets the same
    // answer without a new scan.
    m_vistaHasta = m_ultima + 1;
    return true;
}

bool CeldaImport::esDiaDeLibro(const QDate& dia) { return dia.isValid() && dia >= QDate(1900, 1, 1); }

QString CeldaImport::comoTexto(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return numeroTexto(v.toDouble());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    default: return v.toString();
    }
}

CeldaImport CeldaImport::leer(const QVariant& v, Espera e, const Lugar& lugar, const QString& problema)
{
    // Comes before the empty test: a formula of unknown value may arrive without a value and must
    // not pass as an empty cell.
    if (!problema.isEmpty()) {
        CeldaImport c;
        c.clase = Rechazada;
        c.rechazo = problema;
        return c;
    }
    CeldaImport c;
    if (!v.isValid() || v.isNull()) return c;
    const int tipo = v.typeId();
    // This local hides the static esTexto and differs from it: it is also true for error values,
    // hence the separate esError tests below.
    const bool esTexto = tipo == QMetaType::QString;
    const QString texto = esTexto ? v.toString().trimmed() : QString();
    if (esTexto && texto.isEmpty()) return c;
    if (e == EsperaTexto) {
        if (esTexto && esError(texto)) return rechaza(lugar, e, encontrado(v));
        c.clase = Texto;
        // Converted from v, not from the trimmed texto, so blanks around a typed text are kept.
        // Logical values are accepted here, as "Verdadero" or "Falso".
        c.texto = comoTexto(v);
        return c;
    }
    // Nothing of these is a number, a day or a time, whatever the column.
    if (tipo == QMetaType::Bool || (esTexto && esError(texto))) return rechaza(lugar, e, encontrado(v));
    const bool numerico = tipo == QMetaType::Double || tipo == QMetaType::Float || tipo == QMetaType::Int || tipo == QMetaType::LongLong;
    // Must precede the conversions, as the range tests below would let a NaN through.
    if (numerico && !std::isfinite(v.toDouble())) return rechaza(lugar, e, encontrado(v));

    switch (e) {
    case EsperaNumero:
    case EsperaEmpleado:
    case EsperaAnio: {
        if (numerico) {
            c.numero = v.toDouble();
        } else if (!esTexto || !CeldaImport::numeroDeTexto(texto, c.numero)) {
            return rechaza(lugar, e, encontrado(v));
        }
        const double n = c.numero;
        // 12.7 is neither employee 12 nor 13; a serial such as 46083 is a day, not a year.
        const bool entero = n == std::trunc(n);
        // 0 passes, and the upper limit is the largest 32-bit int, so an accepted number fits an
        // int without loss.
        if (e == EsperaEmpleado && (!entero || n < 0 || n > 2147483647.0))
            return rechaza(lugar, e, encontrado(v));
        if (e == EsperaAnio && (!entero || n < 1900 || n > 9999)) return rechaza(lugar, e, encontrado(v));
        c.clase = Numero;
        return c;
    }
    case EsperaDia:
    case EsperaDiaOSerie: {
        QDate d;
        if (tipo == QMetaType::QDate) d = v.toDate();
        else if (tipo == QMetaType::QDateTime) d = v.toDateTime().date();
        else if (esTexto) d = diaDeTexto(texto);
        else if (numerico && e == EsperaDiaOSerie) {
            // The spreadsheet's serial, in the book's date system: 0 and below name no day, nor
            // does 60 of a 1900 book (its 29/02/1900).
            const double n = std::floor(v.toDouble());
            // Chooses the wording alone; the refusal itself depends on d being invalid. The floor
            // above drops the time of day, so 60.5 counts as 60 too.
            const bool inexistente = n == 60 && !lugar.de1904;
            if (n >= 1) d = Xlsx::fromExcelSerial(n, lugar.de1904).date();
            if (!d.isValid())
                return rechaza(lugar, e, encontrado(v) + (inexistente ? QStringLiteral(", el 29/02/1900, un día que no existe")
                                                                      : QStringLiteral(", que no es ningún día")));
        }
        // Also catches a plain number in an EsperaDia column, a time without a day, and text that
        // fits no format.
        if (!d.isValid()) return rechaza(lugar, e, encontrado(v));
        // Passes the day as read, not v, so the user sees how the cell was understood.
        if (!esDiaDeLibro(d)) return rechaza(lugar, e, encontrado(QVariant(d)) + QStringLiteral(", anterior a 1900"));
        c.clase = Dia;
        c.dia = d;
        return c;
    }
    case EsperaHora: {
        QTime t;
        if (tipo == QMetaType::QTime) t = v.toTime();
        else if (esTexto) {
            for (const char* f : {"H:mm", "H:mm:ss"})
                if (!t.isValid()) t = QTime::fromString(texto, QLatin1String(f));
        }
        // Numbers and date-times end here too: neither sets t, so a time column takes a true time
        // or a text such as "7:30" or "7:30:15".
        if (!t.isValid()) return rechaza(lugar, e, encontrado(v));
        c.clase = Hora;
        c.hora = t;
        return c;
    }
    case EsperaTexto: break;
    }
    return c;
}

} // namespace kv
