// The project's own corpus of workbooks: one book of numbers, texts, booleans, errors and
// formulas of every common kind, in every common number format, in the 1900 and the 1904 date
// systems, written as .xls (BIFF8 and BIFF5) and .xlsx by the programs senders use. Every cell
// the readers give must be what LibreOffice shows, or be named to the user; the count of cells
// read silently different is printed per book.
#include "common/EscritoresXls.h"
#include "common/LibreOffice.h"
#include "core/XlsReader.h"
#include "core/Xlsx.h"
#include "core/XlsxReader.h"
#include "core/XlsxWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <vector>
#include <cmath>
#include <gtest/gtest.h>
#include <iostream>

namespace {

using kvtest::CasoLibro;
using kvtest::CeldaLibreOffice;

// The spreadsheet's format code and the style escribeFods gives it.
const QList<QPair<QString, QString>> kFormatos = {
    {"General", ""},        {"#,##0.00", "moneda"}, {"$#,##0.00", "dinero"},        {"0.00%", "porcentaje"},
    {"dd/mm/yyyy", "fecha"}, {"hh:mm:ss", "hora"},   {"dd/mm/yyyy hh:mm", "fechahora"}, {"@", "texto"},
};

// Row 5 holds 1234.5 (the reference formula reads it).
const QList<CasoLibro> kCasos = {
    {CasoLibro::Numero, "0"},
    {CasoLibro::Numero, "1"},
    {CasoLibro::Numero, "-1"},
    {CasoLibro::Numero, "1234.5"},
    {CasoLibro::Numero, "0.25"},
    {CasoLibro::Numero, "46097"},
    {CasoLibro::Numero, "46097.5"},
    {CasoLibro::Numero, "0.999999"},
    {CasoLibro::Numero, "60"},
    {CasoLibro::Numero, "61"},
    {CasoLibro::Numero, "123456789.123"},
    {CasoLibro::Texto, "ALTO"},
    {CasoLibro::Texto, "12"},
    {CasoLibro::Texto, QString::fromUtf8("Niño  López")},
    {CasoLibro::Booleano, "TRUE"},
    {CasoLibro::Booleano, "FALSE"},
    {CasoLibro::Error, "#N/A"},
    {CasoLibro::Error, "#DIV/0!"},
    {CasoLibro::Formula, "617.25*2"},
    {CasoLibro::Formula, "5+5"},
    {CasoLibro::Formula, "10/4"},
    {CasoLibro::Formula, "SUM(1,2,3)"},
    {CasoLibro::Formula, "$B$5*2"},
    {CasoLibro::Formula, "ROUND(2.567,2)"},
    {CasoLibro::Formula, "LEN(\"abcd\")"},
    {CasoLibro::Formula, "IF(1>0,3,4)"},
    {CasoLibro::Formula, "IF(1>0,\"ALTO\",\"BAJO\")"},
    {CasoLibro::Formula, "CHOOSE(2,10,20,30)"},
    {CasoLibro::Formula, "CHOOSE(2,\"a\",\"b\",\"c\")"},
    {CasoLibro::Formula, "TEXT(1234.5,\"0.00\")"},
    {CasoLibro::Formula, "CONCATENATE(\"a\",\"b\")"},
    {CasoLibro::Formula, "\"x\"&\"y\""},
    {CasoLibro::Formula, "\"n\"&5"},
    {CasoLibro::Formula, "LEFT(\"Kronvale\",3)"},
    {CasoLibro::Formula, "MID(\"Kronvale\",3,2)"},
    {CasoLibro::Formula, "RIGHT(\"Kronvale\",4)"},
    {CasoLibro::Formula, "UPPER(\"abc\")"},
    {CasoLibro::Formula, "LOWER(\"ABC\")"},
    {CasoLibro::Formula, "PROPER(\"juan perez\")"},
    {CasoLibro::Formula, "TRIM(\"  a  b \")"},
    {CasoLibro::Formula, "SUBSTITUTE(\"a-b\",\"-\",\"+\")"},
    {CasoLibro::Formula, "REPT(\"ab\",3)"},
    {CasoLibro::Formula, "REPT(\"abc\",3000)"},
    {CasoLibro::Formula, "DATE(2026,3,16)"},
    {CasoLibro::Formula, "TIME(8,30,0)"},
    {CasoLibro::Formula, "DATE(2026,3,16)+TIME(8,30,0)"},
    {CasoLibro::Formula, "1>0"},
    {CasoLibro::Formula, "TRUE()"},
    {CasoLibro::Formula, "NA()"},
    {CasoLibro::Formula, "1/0"},
    {CasoLibro::Formula, "IF(1>2,1,\"\")"},
    // Lookups over the plain rows above (c1 to c13): a text found in a number cell, a number, a
    // place, the header row, a key not there.
    {CasoLibro::Formula, "VLOOKUP(\"c12\",$A$2:$B$14,2,0)"},
    {CasoLibro::Formula, "INDEX($B$2:$B$14,MATCH(\"C4\",$A$2:$A$14,0))"},
    {CasoLibro::Formula, "MATCH(\"c12\",$A$2:$A$14,0)"},
    {CasoLibro::Formula, "HLOOKUP(\"General\",$B$1:$I$2,2,0)"},
    {CasoLibro::Formula, "VLOOKUP(\"c99\",$A$2:$B$14,2,0)"},
    // By order, over keys that ascend.
    {CasoLibro::Formula, "VLOOKUP(\"c2z\",$A$2:$A$3,1)"},
    {CasoLibro::Formula, "MATCH(0.5,$B$2:$B$3)"},
    // What payroll sheets use: a text where a lookup finds nothing, a text of a check, powers and
    // percents, roundings, the IS functions, MIN, MAX, SUMIF and COUNTIF.
    {CasoLibro::Formula, "IFERROR(VLOOKUP(\"c99\",$A$2:$B$14,2,0),\"sin tarifa\")"},
    {CasoLibro::Formula, "IFERROR(VLOOKUP(\"c4\",$A$2:$B$14,2,0),\"sin tarifa\")"},
    {CasoLibro::Formula, "IFNA(MATCH(\"c99\",$A$2:$A$14,0),0)"},
    {CasoLibro::Formula, "IF(ISERROR($B$5/0),\"revisar\",$B$5)"},
    {CasoLibro::Formula, "\"x\"&2^2"},
    {CasoLibro::Formula, "2^10-50%*$B$5"},
    {CasoLibro::Formula, "ROUND($B$5*1.16,2)"},
    {CasoLibro::Formula, "ROUNDUP(2.341,2)+ROUNDDOWN(-2.349,2)"},
    {CasoLibro::Formula, "INT(-2.5)+ABS(-3)+MOD(7,-3)"},
    {CasoLibro::Formula, "MIN($B$2:$B$6)+MAX($B$2:$B$6)"},
    {CasoLibro::Formula, "SUMIF($B$2:$B$6,\">0\")+COUNTIF($A$2:$A$14,\"c1\")"},
    {CasoLibro::Formula, "IF(ISNUMBER($B$5),\"n\",\"t\")&IF(ISTEXT($B$13),\"t\",\"n\")&IF(ISBLANK($J$2),\"v\",\"l\")"},
    // Comparisons: numbers to fifteen digits, texts in an order every spreadsheet shares.
    {CasoLibro::Formula, "IF(0.1+0.2=0.3,\"SI\",\"NO\")&IF(1-0.9=0.1,\"SI\",\"NO\")&IF(0.1*3<>0.3,\"SI\",\"NO\")"},
    {CasoLibro::Formula, "IF(\"abc\"<\"ABD\",\"SI\",\"NO\")"},
    {CasoLibro::Formula, "IF(\"~\"<\"a\",\"SI\",\"NO\")&IF(\"a_b\"<\"a-b\",\"SI\",\"NO\")&IF(\"{\"<\"0\",\"SI\",\"NO\")"},
    // A day brought by a reference, shown as the cell is formatted.
    {CasoLibro::Formula, "$F$7"},
};

kvtest::LibroCorpus libro(bool fecha1904)
{
    kvtest::LibroCorpus l;
    l.fecha1904 = fecha1904;
    for (const auto& f : kFormatos) l.formatos << f.first;
    l.casos = kCasos;
    return l;
}

// The same book as LibreOffice's own flat ODF: what a sender types in LibreOffice.
QList<kvtest::HojaFods> hojaFods()
{
    kvtest::HojaFods h{QStringLiteral("Corpus"), {}};
    QList<kvtest::CeldaFods> cabecera{kvtest::CeldaFods()};
    for (const auto& f : kFormatos) cabecera << kvtest::CeldaFods(f.first, {}, 1, true);
    h.filas << cabecera;
    for (int i = 0; i < kCasos.size(); ++i) {
        const CasoLibro& c = kCasos[i];
        QList<kvtest::CeldaFods> fila{kvtest::CeldaFods(QStringLiteral("c%1").arg(i + 1))};
        QString v = c.valor;
        if (c.tipo == CasoLibro::Booleano) v = QStringLiteral("=") + c.valor + QStringLiteral("()");
        if (c.tipo == CasoLibro::Error) v = c.valor == QLatin1String("#N/A") ? QStringLiteral("=NA()") : QStringLiteral("=1/0");
        if (c.tipo == CasoLibro::Formula) v = kvtest::formulaOds(c.valor);
        for (const auto& f : kFormatos) fila << kvtest::CeldaFods(v, f.second, 1, c.tipo == CasoLibro::Texto);
        h.filas << fila;
    }
    return {h};
}

// The book as the program's own writer (libxlsxwriter) leaves it: every formula's result 0, to be
// worked out on opening; errors as the formulas a sender types for them. Its dates count from 1900.
bool escribeConLibxlsxwriter(const QString& archivo)
{
    XlsxWriter w(archivo);
    if (!w.addSheet(QStringLiteral("Corpus"))) return false;
    bool ok = true;
    for (int j = 0; j < kFormatos.size(); ++j) ok = ok && w.setCell(1, j + 2, kFormatos[j].first);
    for (int i = 0; i < kCasos.size(); ++i) {
        const CasoLibro& c = kCasos[i];
        ok = ok && w.setCell(i + 2, 1, QStringLiteral("c%1").arg(i + 1));
        for (int j = 0; j < kFormatos.size(); ++j) {
            XlsxWriter::Style estilo;
            if (j > 0) estilo.numberFormat = kFormatos[j].first;
            const int fila = i + 2, col = j + 2;
            switch (c.tipo) {
            case CasoLibro::Numero: ok = ok && w.setCell(fila, col, c.valor.toDouble(), estilo); break;
            case CasoLibro::Texto: ok = ok && w.setCell(fila, col, c.valor, estilo); break;
            case CasoLibro::Booleano: ok = ok && w.setCell(fila, col, c.valor == QLatin1String("TRUE"), estilo); break;
            case CasoLibro::Error:
                ok = ok && w.setFormula(fila, col, c.valor == QLatin1String("#N/A") ? QStringLiteral("NA()") : QStringLiteral("1/0"), 0.0, estilo);
                break;
            case CasoLibro::Formula: ok = ok && w.setFormula(fila, col, c.valor, 0.0, estilo); break;
            }
        }
    }
    return ok && w.save();
}

// A book of the corpus: who wrote it, and the flat ODF of LibreOffice's reading of it.
struct LibroEscrito {
    QString escritor;
    QString archivo;
    QString leido;
    bool fecha1904 = false;
};

// Seconds of LibreOffice's time or date-time value, to the millisecond; the spreadsheet shows
// them cut to the second ("23:59:59" for 0.999999 of a day).
std::optional<qint64> segundos(const QString& tiempo)
{
    static const QRegularExpression re(QStringLiteral("^(-?)PT(\\d+)H(\\d+)M(\\d+(?:\\.\\d+)?)S$"));
    const QRegularExpressionMatch m = re.match(tiempo);
    if (!m.hasMatch()) return std::nullopt;
    const double s = m.captured(2).toDouble() * 3600 + m.captured(3).toDouble() * 60 + m.captured(4).toDouble();
    const qint64 ms = std::llround(s * 1000);
    return (m.captured(1).isEmpty() ? 1 : -1) * (ms / 1000);
}

std::optional<QDateTime> fechaHora(const QString& valor)
{
    const QDate d = QDate::fromString(valor.left(10), Qt::ISODate);
    if (!d.isValid()) return std::nullopt;
    if (valor.size() == 10) return QDateTime(d, QTime(0, 0));
    const auto s = segundos(QStringLiteral("PT%1H%2M%3S").arg(valor.mid(11, 2), valor.mid(14, 2), valor.mid(17)));
    if (!s) return std::nullopt;
    return QDateTime(d, QTime(0, 0)).addSecs(*s);
}

double comoNumero(const QVariant& v, bool* ok)
{
    const int t = v.metaType().id();
    *ok = t == QMetaType::Double || t == QMetaType::Bool || t == QMetaType::Int || t == QMetaType::LongLong;
    return v.toDouble();
}

// The cell holds what LibreOffice shows. A boolean is the number 1 or 0 (LibreOffice shows it
// by its format), a time only its time of day, a date cell without time only its day.
bool mismo(const CeldaLibreOffice& lo, const QVariant& v)
{
    const int t = v.metaType().id();
    if (lo.tipo.isEmpty()) return !v.isValid() || (t == QMetaType::QString && v.toString().isEmpty());
    if (lo.tipo == QLatin1String("error")) return t == QMetaType::QString && v.toString() == lo.texto;
    if (lo.tipo == QLatin1String("string")) return t == QMetaType::QString && v.toString() == lo.valor;
    if (lo.tipo == QLatin1String("float") || lo.tipo == QLatin1String("percentage") || lo.tipo == QLatin1String("currency")
        || lo.tipo == QLatin1String("boolean")) {
        const double n = lo.tipo == QLatin1String("boolean") ? (lo.valor == QLatin1String("true") ? 1 : 0) : lo.valor.toDouble();
        bool ok = false;
        const double d = comoNumero(v, &ok);
        return ok && std::abs(d - n) <= 1e-9 * std::max(1.0, std::abs(n));
    }
    if (lo.tipo == QLatin1String("date")) {
        const auto dt = fechaHora(lo.valor);
        if (!dt) return false;
        if (t == QMetaType::QDate) return v.toDate() == dt->date();
        if (t == QMetaType::QDateTime) return v.toDateTime() == *dt;
        if (t == QMetaType::QTime) return v.toTime() == dt->time();
        return false;
    }
    if (lo.tipo == QLatin1String("time")) {
        const auto s = segundos(lo.valor);
        if (!s) return false;
        const int delDia = int(((*s % 86400) + 86400) % 86400);
        if (t == QMetaType::QTime) return v.toTime().msecsSinceStartOfDay() == delDia * 1000;
        if (t == QMetaType::QDateTime) return v.toDateTime().time().msecsSinceStartOfDay() == delDia * 1000;
        return false;
    }
    return false;
}

// The serial of a day, a time or both in the book's date system.
std::optional<double> serial(const QVariant& v, bool fecha1904)
{
    const int t = v.metaType().id();
    if (t == QMetaType::QTime) return v.toTime().msecsSinceStartOfDay() / 86400000.0;
    QDateTime dt;
    if (t == QMetaType::QDate) dt = QDateTime(v.toDate(), QTime(0, 0));
    else if (t == QMetaType::QDateTime) dt = v.toDateTime();
    if (!dt.isValid()) return std::nullopt;
    if (!fecha1904) return Xlsx::toExcelSerial(dt);
    return QDate(1904, 1, 1).daysTo(dt.date()) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

// LibreOffice's serial of a day or time it shows: its days count from 30 December 1899 (1 January
// 1904 in a 1904 book).
std::optional<double> serialLibreOffice(const CeldaLibreOffice& lo, bool fecha1904)
{
    if (lo.tipo == QLatin1String("time")) {
        const auto s = segundos(lo.valor);
        return s ? std::optional<double>(*s / 86400.0) : std::nullopt;
    }
    const auto dt = fechaHora(lo.valor);
    if (!dt) return std::nullopt;
    return (fecha1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30)).daysTo(dt->date()) + dt->time().msecsSinceStartOfDay() / 86400000.0;
}

// Differences that are LibreOffice's, not the reader's (README, "workbooks"); the name of the
// class, or empty.
QString aceptada(const CeldaLibreOffice& lo, const QVariant& v, bool fecha1904, bool celdaDeFecha, const QString& escritor,
                 const CasoLibro* caso)
{
    const int t = v.metaType().id();
    // Gnumeric compares numbers to the last bit and texts by their codes: the result it saved, which
    // stands where the reader does not work the formula out, is what its user saw.
    if (escritor == QLatin1String("gnumeric") && caso && lo.tipo == QLatin1String("string") && t == QMetaType::QString
        && (caso->valor.startsWith(QLatin1String("IF(0.1+0.2=0.3")) || caso->valor.startsWith(QLatin1String("IF(\"~\"<"))))
        return QStringLiteral("comparación de Gnumeric");
    const bool fechaLo = lo.tipo == QLatin1String("date") || lo.tipo == QLatin1String("time");
    // LibreOffice has no boolean: TRUE in a date cell shows as its day 1.
    if (t == QMetaType::Bool && fechaLo) {
        const auto n = serialLibreOffice(lo, fecha1904);
        if (n && *n == (v.toBool() ? 1 : 0)) return QStringLiteral("booleano");
    }
    // A formula's number in a cell formatted as a date or time: LibreOffice shows the plain number,
    // the reader the day of the cell's format; the same serial.
    if (celdaDeFecha && lo.tipo == QLatin1String("float")) {
        const auto n = serial(v, fecha1904);
        if (n && std::abs(*n - lo.valor.toDouble()) < 1e-6) return QStringLiteral("número en celda de fecha");
    }
    // The spreadsheet shows no date past 31/12/9999; LibreOffice shows 32767.
    if (fechaLo && t == QMetaType::Double && v.toDouble() >= 2958466) return QStringLiteral("después de 9999");
    // LibreOffice reads the #DIV/0! constant it saved into an .xls back as #N/A.
    if (lo.tipo == QLatin1String("error") && t == QMetaType::QString && v.toString().startsWith(QLatin1Char('#')))
        return QStringLiteral("otro error");
    // A negative time is no time of day: LibreOffice shows "-24:00:00", the reader the number.
    if (lo.tipo == QLatin1String("time") && t == QMetaType::Double && segundos(lo.valor).value_or(0) < 0) return QStringLiteral("hora negativa");
    if (fecha1904 || !fechaLo) return {};
    // In the 1900 date system LibreOffice counts days from 30 December 1899 without the
    // spreadsheet's 29 February 1900: it shows serials before 61 one day early, and 0 and
    // negative serials, which the spreadsheet shows as no date, as days of 1899. The reader
    // reads them as the spreadsheet shows them: the day after LibreOffice's, or the number.
    if (lo.tipo == QLatin1String("time")) {
        // Serial 60 is the spreadsheet's 29 February 1900, which never was: no day, read as its
        // number, though a time cell shows its midnight.
        return t == QMetaType::Double && v.toDouble() == 60 ? QStringLiteral("29 de febrero de 1900") : QString();
    }
    const auto dt = fechaHora(lo.valor);
    if (!dt || dt->date() >= QDate(1900, 3, 1)) return {};
    if (t == QMetaType::Double) return QStringLiteral("día 0 o antes de 1900");
    const QDateTime despues = dt->addDays(1);
    if ((t == QMetaType::QDate && v.toDate() == despues.date()) || (t == QMetaType::QDateTime && v.toDateTime() == despues))
        return QStringLiteral("antes del 1 de marzo de 1900");
    return {};
}

// Reader faults the corpus found that nobody has fixed yet: counted and printed by name, apart
// from the silent ones. Empty this list as they are fixed; never add a difference without its fault.
struct Contexto {
    const QString& escritor;
    bool fecha1904;
    const CasoLibro* caso;
    const QString& formato;
    const CeldaLibreOffice& lo;
    const QVariant& v;
};
struct Abierta {
    const char* nombre;
    bool (*es)(const Contexto&);
};
const std::vector<Abierta> kAbiertas{};

QString muestra(const QVariant& v)
{
    if (!v.isValid()) return QStringLiteral("(vacía)");
    QString s = QStringLiteral("%1 %2").arg(QString::fromLatin1(v.typeName()), v.toString());
    return s.size() > 60 ? s.left(57) + QStringLiteral("...") : s;
}

struct Cuenta {
    int celdas = 0, iguales = 0, nombradas = 0, aceptadas = 0, silenciosas = 0;
    QMap<QString, int> clases;   // accepted differences by class
    QMap<QString, int> abiertas; // known open faults by name
    QStringList lineas;
};

template <class Lector>
void compara(Lector& r, const QString& nombre, const QString& escritor, const kvtest::HojaLibreOffice& hoja, bool fecha1904, Cuenta& k)
{
    QSet<QPair<int, int>> vistas;
    auto revisa = [&](int fila, int columna, const CeldaLibreOffice& lo) {
        const QVariant v = r.value(fila, columna);
        ++k.celdas;
        const QString celda = Xlsx::columnName(columna) + QString::number(fila);
        const QString formato = fila >= 2 && columna >= 2 && columna - 2 < kFormatos.size() ? kFormatos[columna - 2].first : QString();
        if (mismo(lo, v)) {
            ++k.iguales;
        } else if (!r.problem(fila, columna).isEmpty()) {
            ++k.nombradas;
        } else if (const QString a = aceptada(lo, v, fecha1904, Xlsx::formatKind(0, formato) != 0, escritor,
                                              fila >= 2 && fila - 2 < kCasos.size() ? &kCasos[fila - 2] : nullptr);
                   !a.isEmpty()) {
            ++k.aceptadas;
            ++k.clases[a];
        } else {
            const CasoLibro* caso = fila >= 2 && fila - 2 < kCasos.size() ? &kCasos[fila - 2] : nullptr;
            const Contexto contexto{escritor, fecha1904, caso, formato, lo, v};
            const Abierta* abierta = nullptr;
            for (const Abierta& a : kAbiertas)
                if (!abierta && a.es(contexto)) abierta = &a;
            if (abierta) ++k.abiertas[QString::fromUtf8(abierta->nombre)];
            else ++k.silenciosas;
            QString visto = lo.tipo + QLatin1Char(' ') + (lo.tipo == QLatin1String("string") || lo.tipo == QLatin1String("error") ? lo.texto : lo.valor);
            if (visto.size() > 60) visto = visto.left(57) + QStringLiteral("...");
            k.lineas << (abierta ? QStringLiteral("(abierta) ") : QString())
                            + QStringLiteral("%1 %2 [%3 | %4]: LibreOffice %5, leída %6")
                                  .arg(nombre, celda, caso ? caso->valor.left(40) : QString(), formato, visto, muestra(v));
        }
    };
    for (auto it = hoja.celdas.cbegin(); it != hoja.celdas.cend(); ++it) {
        vistas.insert(it.key());
        revisa(it.key().first, it.key().second, it.value());
    }
    // What the reader finds where LibreOffice shows nothing.
    for (int f = 1; f <= r.lastRow(); ++f)
        for (int c = 1; c <= r.lastColumn(); ++c)
            if (!vistas.contains({f, c})) revisa(f, c, CeldaLibreOffice());
}

class CorpusLibros : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // Compares every book of the writer; skips when the writer cannot run here.
    void comparaEscritor(const QString& escritor);

    static QTemporaryDir* s_dir;
    static QList<LibroEscrito> s_libros;
    static QHash<QString, QString> s_faltan; // writer -> what is missing
    static QString s_error;
    static Cuenta s_total;
};

QTemporaryDir* CorpusLibros::s_dir = nullptr;
QList<LibroEscrito> CorpusLibros::s_libros;
QHash<QString, QString> CorpusLibros::s_faltan;
QString CorpusLibros::s_error;
Cuenta CorpusLibros::s_total;

void CorpusLibros::SetUpTestSuite()
{
    if (!kvtest::hayLibreOffice()) {
        s_error = QStringLiteral("LibreOffice (soffice) no está instalado: tools/deps.sh lo instala");
        return;
    }
    s_dir = new QTemporaryDir;
    const QDir d(s_dir->path());
    d.mkpath(QStringLiteral("hechos"));
    d.mkpath(QStringLiteral("leidos"));
    const QString hechos = d.filePath(QStringLiteral("hechos")), leidos = d.filePath(QStringLiteral("leidos"));
    auto leido = [&](const QString& archivo) { return QDir(leidos).filePath(QFileInfo(archivo).completeBaseName() + QStringLiteral(".fods")); };

    // The writers first, all at once, then Gnumeric from openpyxl's .xlsx.
    struct Escrito {
        QString escritor, nombre;
    };
    const QList<Escrito> escritores = {{"xlwt", "xlwt.xls"},          {"writeexcel", "writeexcel.xls"}, {"sheetjs-biff8", "sheetjs8.xls"},
                                       {"sheetjs-biff5", "sheetjs5.xls"}, {"sheetjs-xlsx", "sheetjs.xlsx"}};
    for (const QString& e : {QStringLiteral("xlwt"), QStringLiteral("writeexcel"), QStringLiteral("sheetjs-biff8"), QStringLiteral("openpyxl")})
        if (const QString f = kvtest::faltaEscritor(e); !f.isEmpty()) s_faltan.insert(e.section(QLatin1Char('-'), 0, 0), f);
    if (!kvtest::hayGnumeric()) s_faltan.insert(QStringLiteral("gnumeric"), QStringLiteral("gnumeric (ssconvert)"));
    if (s_faltan.contains(QStringLiteral("openpyxl"))) {
        s_faltan.insert(QStringLiteral("gnumeric"), s_faltan.value(QStringLiteral("openpyxl")));
        s_faltan.insert(QStringLiteral("libxlsxwriter"), s_faltan.value(QStringLiteral("openpyxl")));
    }

    QList<kvtest::Orden> ordenes, deGnumeric;
    QStringList fuentes, hechosPorLibreOffice[3];
    QStringList otros; // books of other writers, for LibreOffice to read
    for (const bool e1904 : {false, true}) {
        const QString epoca = e1904 ? QStringLiteral("-1904") : QStringLiteral("-1900");
        const kvtest::LibroCorpus l = libro(e1904);
        for (const Escrito& e : escritores) {
            if (s_faltan.contains(e.escritor.section(QLatin1Char('-'), 0, 0))) continue;
            const QString archivo = d.filePath(e.nombre.section(QLatin1Char('.'), 0, 0) + epoca + QLatin1Char('.') + e.nombre.section(QLatin1Char('.'), 1));
            ordenes << kvtest::escribeLibro(e.escritor, l, archivo);
            s_libros.append({e.escritor.section(QLatin1Char('-'), 0, 0), archivo, leido(archivo), e1904});
            otros << archivo;
        }
        if (!s_faltan.contains(QStringLiteral("openpyxl"))) {
            const QString fuente = d.filePath(QStringLiteral("openpyxl") + epoca + QStringLiteral(".xlsx"));
            if (!e1904) {
                // LibreOffice shows the results saved in a book and works out none of them again: the
                // program's own book is what LibreOffice shows in openpyxl's, which holds none.
                const QString archivo = d.filePath(QStringLiteral("libxlsxwriter") + epoca + QStringLiteral(".xlsx"));
                if (!escribeConLibxlsxwriter(archivo)) s_error = QStringLiteral("No se escribió ") + archivo;
                s_libros.append({QStringLiteral("libxlsxwriter"), archivo, leido(fuente), e1904});
            }
            ordenes << kvtest::escribeLibro(QStringLiteral("openpyxl"), l, fuente);
            fuentes << fuente;
            // Read as it is too: formulas without results.
            s_libros.append({QStringLiteral("openpyxl"), fuente, leido(fuente), e1904});
            otros << fuente;
            if (!s_faltan.contains(QStringLiteral("gnumeric")))
                for (const auto& [exportador, nombre] : {std::pair{"excel_biff8", "gnumeric8%1.xls"}, std::pair{"excel_biff7", "gnumeric5%1.xls"},
                                                         std::pair{"xlsx2", "gnumeric%1.xlsx"}}) {
                    const QString archivo = d.filePath(QString::fromLatin1(nombre).arg(epoca));
                    deGnumeric << kvtest::gnumeric(fuente, archivo, QString::fromLatin1(exportador));
                    s_libros.append({QStringLiteral("gnumeric"), archivo, leido(archivo), e1904});
                    otros << archivo;
                }
        }
        // LibreOffice saves the sender's .fods as .xls and .xlsx, and first as .ods, then as .xls.
        // It writes no BIFF5: its Excel 95 filter only reads.
        const QStringList rutas = {"lo-fods", "lo-x", "lo-ods"};
        for (int i = 0; i < rutas.size(); ++i) {
            const QString fods = d.filePath(rutas[i] + epoca + QStringLiteral(".fods"));
            if (!kvtest::escribeFods(fods, hojaFods(), e1904)) s_error = QStringLiteral("No se escribió ") + fods;
            hechosPorLibreOffice[i] << fods;
        }
        const QString ext[] = {"xls", "xlsx", "xls"};
        for (int i = 0; i < rutas.size(); ++i) {
            const QString archivo = QDir(hechos).filePath(rutas[i] + epoca + QLatin1Char('.') + ext[i]);
            // Through .ods, the book is what LibreOffice showed in the .ods it saved it from.
            s_libros.append({QStringLiteral("libreoffice"), archivo, leido(i == 2 ? rutas[i] + epoca + QStringLiteral(".ods") : archivo), e1904});
        }
        if (!s_faltan.contains(QStringLiteral("openpyxl"))) {
            const QString copia = d.filePath(QStringLiteral("lo-xlsx") + epoca + QStringLiteral(".xlsx"));
            hechosPorLibreOffice[0] << copia;
            s_libros.append({QStringLiteral("libreoffice"), QDir(hechos).filePath(QStringLiteral("lo-xlsx") + epoca + QStringLiteral(".xls")),
                             leido(QStringLiteral("lo-xlsx") + epoca + QStringLiteral(".xls")), e1904});
        }
    }
    QStringList errores = kvtest::correJuntos(ordenes);
    for (const QString& fuente : fuentes) {
        const QString epoca = fuente.endsWith(QLatin1String("-1904.xlsx")) ? QStringLiteral("-1904") : QStringLiteral("-1900");
        QFile::copy(fuente, d.filePath(QStringLiteral("lo-xlsx") + epoca + QStringLiteral(".xlsx")));
    }
    errores << kvtest::correJuntos(deGnumeric);
    errores.removeAll(QString());
    if (!errores.isEmpty()) {
        s_error = errores.join(QLatin1Char('\n'));
        return;
    }
    // LibreOffice in two rounds of conversions run at once: it starts slowly.
    QString error;
    const QList<QStringList> primera = kvtest::libreOfficeJuntos(
        {{hechosPorLibreOffice[0], QStringLiteral("xls"), hechos},
         {hechosPorLibreOffice[1], QStringLiteral("xlsx"), hechos},
         {hechosPorLibreOffice[2], QStringLiteral("ods"), hechos},
         {otros, QStringLiteral("fods"), leidos}},
        &error);
    if (primera.isEmpty()) {
        s_error = error;
        return;
    }
    const QStringList porLeer = primera[0] + primera[1] + primera[2];
    const QList<QStringList> segunda =
        kvtest::libreOfficeJuntos({{primera[2], QStringLiteral("xls"), hechos}, {porLeer, QStringLiteral("fods"), leidos}}, &error);
    if (segunda.isEmpty()) s_error = error;
}

void CorpusLibros::TearDownTestSuite()
{
    int abiertas = 0;
    for (int n : std::as_const(s_total.abiertas)) abiertas += n;
    std::cout << "[ corpus   ] " << s_total.celdas << " celdas: " << s_total.iguales << " iguales a LibreOffice, " << s_total.nombradas
              << " nombradas, " << s_total.aceptadas << " distintas aceptadas (README), " << abiertas
              << " distintas por fallas abiertas, " << s_total.silenciosas << " leídas distintas en silencio" << std::endl;
    for (auto it = s_total.clases.cbegin(); it != s_total.clases.cend(); ++it)
        std::cout << "[ corpus   ]   aceptadas, " << it.key().toStdString() << ": " << it.value() << std::endl;
    for (auto it = s_total.abiertas.cbegin(); it != s_total.abiertas.cend(); ++it)
        std::cout << "[ corpus   ]   ABIERTAS (fallas conocidas del lector), " << it.key().toStdString() << ": " << it.value() << std::endl;
    if (s_total.silenciosas && s_dir) {
        s_dir->setAutoRemove(false);
        std::cout << "[ corpus   ] libros en " << s_dir->path().toStdString() << std::endl;
    }
    delete s_dir;
    s_dir = nullptr;
}

void CorpusLibros::comparaEscritor(const QString& escritor)
{
    if (!s_error.isEmpty() && !kvtest::hayLibreOffice()) GTEST_SKIP() << s_error.toStdString();
    ASSERT_TRUE(s_error.isEmpty()) << s_error.toStdString();
    if (s_faltan.contains(escritor))
        GTEST_SKIP() << "No está instalado " << s_faltan.value(escritor).toStdString() << ": tools/deps.sh lo instala";
    int libros = 0;
    for (const LibroEscrito& l : std::as_const(s_libros)) {
        if (l.escritor != escritor) continue;
        ++libros;
        const QString nombre = QFileInfo(l.archivo).fileName();
        QString error;
        const QList<kvtest::HojaLibreOffice> hojas = kvtest::leeFods(l.leido, &error);
        ASSERT_FALSE(hojas.isEmpty()) << nombre.toStdString() << ": " << error.toStdString();
        Cuenta k;
        if (l.archivo.endsWith(QLatin1String(".xlsx"))) {
            XlsxReader r;
            ASSERT_TRUE(r.open(l.archivo)) << nombre.toStdString() << ": " << r.error().toStdString();
            ASSERT_TRUE(r.selectSheet(1));
            compara(r, nombre, l.escritor, hojas.first(), l.fecha1904, k);
        } else {
            XlsReader r;
            ASSERT_TRUE(r.open(l.archivo)) << nombre.toStdString() << ": " << r.error().toStdString();
            ASSERT_TRUE(r.selectSheet(1)) << nombre.toStdString() << ": " << r.error().toStdString();
            compara(r, nombre, l.escritor, hojas.first(), l.fecha1904, k);
        }
        std::cout << "[ corpus   ] " << nombre.toStdString() << ": " << k.celdas << " celdas, " << k.nombradas << " nombradas, "
                  << k.aceptadas << " aceptadas, " << k.silenciosas << " distintas en silencio" << std::endl;
        for (auto it = k.clases.cbegin(); it != k.clases.cend(); ++it) s_total.clases[it.key()] += it.value();
        for (auto it = k.abiertas.cbegin(); it != k.abiertas.cend(); ++it) {
            std::cout << "    ABIERTA, " << it.key().toStdString() << ": " << it.value() << std::endl;
            s_total.abiertas[it.key()] += it.value();
        }
        for (const QString& linea : std::as_const(k.lineas)) std::cout << "    " << linea.toStdString() << std::endl;
        s_total.celdas += k.celdas;
        s_total.iguales += k.iguales;
        s_total.nombradas += k.nombradas;
        s_total.aceptadas += k.aceptadas;
        s_total.silenciosas += k.silenciosas;
        EXPECT_EQ(k.silenciosas, 0) << nombre.toStdString() << ": celdas leídas distintas de LibreOffice sin decirlo";
    }
    EXPECT_GT(libros, 0);
}

TEST_F(CorpusLibros, Xlwt) { comparaEscritor(QStringLiteral("xlwt")); }
TEST_F(CorpusLibros, SpreadsheetWriteExcel) { comparaEscritor(QStringLiteral("writeexcel")); }
TEST_F(CorpusLibros, SheetJS) { comparaEscritor(QStringLiteral("sheetjs")); }
TEST_F(CorpusLibros, Gnumeric) { comparaEscritor(QStringLiteral("gnumeric")); }
TEST_F(CorpusLibros, LibreOffice) { comparaEscritor(QStringLiteral("libreoffice")); }
TEST_F(CorpusLibros, Openpyxl) { comparaEscritor(QStringLiteral("openpyxl")); }
TEST_F(CorpusLibros, Libxlsxwriter) { comparaEscritor(QStringLiteral("libxlsxwriter")); }

} // namespace
