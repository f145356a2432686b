// Every cell both ways: what the program writes (its own books, its edits, the .xlsx copy of an
// .xls) reads in LibreOffice, recalculated, as the program read it, and the program reads books
// of other writers as LibreOffice does: functions newer than the .xls format, the _xHHHH_
// escapes of texts, whole columns of an .xls and numbers to their last bit.
#include "common/EscritoresXls.h"
#include "common/LectoresExternos.h"
#include "common/LibreOffice.h"
#include "common/ZipParte.h"
#include "core/XlsReader.h"
#include "core/Xlsx.h"
#include "core/XlsxEditor.h"
#include "core/XlsxReader.h"
#include "core/XlsxWriter.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <random>
#include <gtest/gtest.h>

namespace copia_fiel {

using kvtest::CeldaLibreOffice;
using kvtest::CeldaOpenpyxl;
using kvtest::HojaLibreOffice;

// A number, a text, an error or a logical value as LibreOffice shows it (a number to the 15
// digits its flat ODF holds).
bool igual(const CeldaLibreOffice& lo, const QVariant& v)
{
    const int t = v.metaType().id();
    if (lo.tipo.isEmpty()) return !v.isValid() || (t == QMetaType::QString && v.toString().isEmpty());
    if (lo.tipo == QLatin1String("error")) return t == QMetaType::QString && v.toString() == lo.texto;
    // LibreOffice's flat ODF keeps no control character but the line feed, nor U+FFFE and U+FFFF.
    static const QRegularExpression controles(QStringLiteral("[\\x00-\\x09\\x0b-\\x1f\\x{fffe}\\x{ffff}]"));
    // Nor a carriage return: it shows a line break in its place.
    const auto plano = [](QString s) { return s.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')).remove(controles); };
    if (lo.tipo == QLatin1String("string")) return t == QMetaType::QString && plano(v.toString()) == plano(lo.valor);
    if (lo.tipo == QLatin1String("boolean")) return t == QMetaType::Bool && v.toBool() == (lo.valor == QLatin1String("true"));
    if (lo.tipo == QLatin1String("float") || lo.tipo == QLatin1String("percentage") || lo.tipo == QLatin1String("currency")) {
        const bool numero = t == QMetaType::Double || t == QMetaType::Bool || t == QMetaType::Int || t == QMetaType::LongLong;
        const double n = lo.valor.toDouble(), d = v.toDouble();
        return numero && std::abs(d - n) <= 1e-12 * std::max(1.0, std::abs(n));
    }
    return false;
}

bool mismoDoble(const QVariant& v, double d) { return v.metaType().id() == QMetaType::Double && v.toDouble() == d; }

std::string muestra(const CeldaLibreOffice& lo)
{
    return (lo.tipo + QLatin1Char(' ') + (lo.tipo == QLatin1String("error") ? lo.texto : lo.valor)).toStdString();
}

std::string muestra(const QVariant& v)
{
    if (!v.isValid()) return "(vacía)";
    QString s = v.metaType().id() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17) : v.toString();
    for (QChar c = QChar(0); c.unicode() < 0x20; c = QChar(c.unicode() + 1)) s.replace(c, QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')));
    return (QString::fromLatin1(v.typeName()) + QLatin1Char(' ') + s).toStdString();
}

// The sheet of LibreOffice's flat ODF, cell by cell.
HojaLibreOffice hojaDe(const QString& fods)
{
    QString error;
    const QList<HojaLibreOffice> hojas = kvtest::leeFods(fods, &error);
    EXPECT_FALSE(hojas.isEmpty()) << fods.toStdString() << ": " << error.toStdString();
    return hojas.value(0);
}

// Every cell LibreOffice shows in `hoja` (but those of the row `otraFila`) reads in `lector` as it
// shows it, and the reader finds nothing where it shows nothing.
template <class Lector>
void comoLibreOffice(Lector& lector, const HojaLibreOffice& hoja, const QString& nombre, int otraFila = 0)
{
    SCOPED_TRACE(nombre.toStdString());
    EXPECT_FALSE(hoja.celdas.isEmpty());
    for (auto it = hoja.celdas.cbegin(); it != hoja.celdas.cend(); ++it) {
        if (it.key().first == otraFila) continue;
        const QVariant v = lector.value(it.key().first, it.key().second);
        EXPECT_TRUE(igual(it.value(), v)) << Xlsx::columnName(it.key().second).toStdString() << it.key().first
                                                  << ": LibreOffice " << muestra(it.value()) << ", leída " << muestra(v);
    }
    for (int f = 1; f <= lector.lastRow(); ++f)
        for (int c = 1; c <= lector.lastColumn(); ++c)
            if (f != otraFila && !hoja.celdas.contains({f, c})) {
                EXPECT_TRUE(igual(CeldaLibreOffice(), lector.value(f, c))) << Xlsx::columnName(c).toStdString() << f << ": leída "
                                                                          << muestra(lector.value(f, c));
            }
}

// Two readings of LibreOffice alike, cell by cell (but those of the row `otraFila`).
void mismasCeldas(const HojaLibreOffice& a, const HojaLibreOffice& b, const QString& nombre, int otraFila = 0)
{
    SCOPED_TRACE(nombre.toStdString());
    EXPECT_EQ(a.celdas.keys(), b.celdas.keys());
    for (auto it = a.celdas.cbegin(); it != a.celdas.cend(); ++it) {
        if (it.key().first == otraFila) continue;
        const CeldaLibreOffice o = b.celdas.value(it.key());
        EXPECT_TRUE(o.tipo == it->tipo && o.valor == it->valor && o.texto == it->texto)
            << Xlsx::columnName(it.key().second).toStdString() << it.key().first << ": " << muestra(*it) << " / " << muestra(o);
    }
}

// Gnumeric's ssconvert, working the formulas out, from an .xlsx to an .xls (BIFF8).
kvtest::Orden gnumericCalculando(const QString& xlsx, const QString& xls)
{
    kvtest::Orden o = kvtest::gnumeric(xlsx, xls, QStringLiteral("excel_biff8"));
    o.argumentos.prepend(QStringLiteral("--recalc"));
    return o;
}

// IFERROR, SUMIFS, COUNTIFS, AVERAGEIF and AVERAGEIFS are functions of the first .xlsx
// spreadsheet: an .xls calls them through a name with the mark of later functions, a .xlsx by
// their plain name, and a spreadsheet that recalculates a copy that keeps the mark shows #NAME?.
// IFNA, later still, keeps the mark in a .xlsx too.
TEST(CopiaFiel, AFunctionAnXlsCallsByNameIsWrittenInTheCopyAsAnXlsxSpellsIt)
{
    if (!kvtest::hayLibreOffice() || !kvtest::hayGnumeric()) GTEST_SKIP() << "sin LibreOffice o Gnumeric";
    const QList<QPair<QString, QString>> formulas = {
        {"IFERROR(1/0,\"sin\")", "IFERROR"},
        {"IFERROR(A1*2,0)", "IFERROR"},
        {"SUMIFS(A1:A4,A1:A4,\">4\")", "SUMIFS"},
        {"COUNTIFS(A1:A4,\">4\",A1:A4,\"<7\")", "COUNTIFS"},
        {"AVERAGEIF(A1:A4,\">4\")", "AVERAGEIF"},
        {"AVERAGEIFS(A1:A4,A1:A4,\">0\")", "AVERAGEIFS"},
        {"IFERROR(VLOOKUP(9,A1:A4,1,0),\"no\")", "IFERROR"},
        {"IFNA(NA(),\"n\")", "_xlfn.IFNA"},
    };
    const QList<QVariant> datos = {5.0, 7.0, QStringLiteral("x"), 2.0};
    QTemporaryDir dir;
    // LibreOffice's .xls from the sender's flat ODF, Gnumeric's from openpyxl's .xlsx (Gnumeric
    // writes the other functions into an .xls without their arguments, and IFNA as its result).
    kvtest::HojaFods hoja{QStringLiteral("Funciones"), {}};
    QList<CeldaOpenpyxl> celdas;
    for (int i = 0; i < formulas.size(); ++i) {
        const QVariant dato = datos.value(i);
        hoja.filas << QList<kvtest::CeldaFods>{kvtest::CeldaFods(dato.toString()), kvtest::CeldaFods(kvtest::formulaOds(formulas[i].first))};
        if (dato.isValid()) celdas << CeldaOpenpyxl{QStringLiteral("A%1").arg(i + 1), dato, {}};
        if (formulas[i].second == QLatin1String("IFERROR"))
            celdas << CeldaOpenpyxl{QStringLiteral("B%1").arg(i + 1), QStringLiteral("=") + formulas[i].first, {}};
    }
    QString error;
    const QString fods = dir.filePath("lo.fods"), fuente = dir.filePath("fuente.xlsx"), gn = dir.filePath("gn.xls");
    ASSERT_TRUE(kvtest::escribeFods(fods, {hoja}));
    ASSERT_TRUE(kvtest::escribeConOpenpyxl(fuente, {{QStringLiteral("Funciones"), celdas}}, &error)) << error.toStdString();
    const QStringList fallos = kvtest::correJuntos({gnumericCalculando(fuente, gn)});
    ASSERT_TRUE(fallos.value(0).isEmpty()) << fallos.value(0).toStdString();
    const QStringList lo = kvtest::libreOffice({fods}, "xls", dir.path(), &error);
    ASSERT_EQ(lo.size(), 1) << error.toStdString();

    // The copies, and the .xls and the copies as LibreOffice reads them recalculated.
    const QStringList libros = {lo[0], gn};
    QStringList copias;
    for (const QString& xls : libros) {
        SCOPED_TRACE(xls.toStdString());
        XlsReader r(xls);
        ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
        copias << dir.filePath(QStringLiteral("copia-") + QFileInfo(xls).completeBaseName() + QStringLiteral(".xlsx"));
        ASSERT_TRUE(r.saveAsXlsx(copias.last())) << r.error().toStdString();
        const QString hojaXml = QString::fromUtf8(kvtest::parteZip(copias.last(), "xl/worksheets/sheet1.xml"));
        const bool deGnumeric = xls == gn;
        for (int i = 0; i < formulas.size(); ++i) {
            if (deGnumeric && formulas[i].second != QLatin1String("IFERROR")) continue;
            // Each formula in the copy, by the name a .xlsx gives its function.
            const QRegularExpression celda(QStringLiteral("<c r=\"B%1\"[^>]*><f>([^<]*)</f>").arg(i + 1));
            const QString f = celda.match(hojaXml).captured(1);
            EXPECT_TRUE(f.startsWith(formulas[i].second + QLatin1Char('('))) << "B" << i + 1 << ": " << f.toStdString();
        }
        EXPECT_EQ(hojaXml.count(QStringLiteral("_xlfn.")), deGnumeric ? 0 : 1) << hojaXml.mid(hojaXml.indexOf("<sheetData")).toStdString();
    }
    const QList<QStringList> leidos = kvtest::libreOfficeJuntos({{libros + copias, "fods", dir.filePath("leidos"), true}}, &error);
    ASSERT_EQ(leidos.value(0).size(), 4) << error.toStdString();
    for (int i = 0; i < libros.size(); ++i) {
        const HojaLibreOffice xls = hojaDe(leidos[0][i]), copia = hojaDe(leidos[0][i + 2]);
        XlsReader r(libros[i]);
        XlsxReader x(copias[i]);
        ASSERT_TRUE(r.isOpen() && x.isOpen());
        comoLibreOffice(r, xls, libros[i]);
        comoLibreOffice(x, copia, copias[i]);
        mismasCeldas(xls, copia, copias[i]);
    }
}

// A text's characters XML cannot hold (and the carriage return XML would turn into a line
// feed) are written as "_xHHHH_", and a "_xHHHH_" the text holds has its underscore so written:
// the program reads them back, in LibreOffice's books, its own, its edits and its copies of an
// .xls, as LibreOffice does.
TEST(CopiaFiel, AnEscapedCharacterReadsAsItselfAndATextThatSpellsAnEscapeStaysAsIs)
{
    if (!kvtest::hayLibreOffice()) GTEST_SKIP() << "sin LibreOffice";
    if (const QString falta = kvtest::faltaEscritor("xlwt"); !falta.isEmpty()) GTEST_SKIP() << falta.toStdString();
    const QStringList textos = {
        QStringLiteral("a\r\nb"),    QStringLiteral("\x01" "c\x1f"), QStringLiteral("_x0041_"), QStringLiteral("a_x005F_x0041_b"),
        QStringLiteral("_x00e9_ y _X0041_ y _x41_"), QStringLiteral("tab\tlínea\nfin"), QStringLiteral("_x000D_\r"),
    };
    QTemporaryDir dir;
    // LibreOffice's .xlsx: texts typed, and texts a formula gives.
    kvtest::HojaFods hoja{QStringLiteral("Textos"), {}};
    hoja.filas << QList<kvtest::CeldaFods>{kvtest::CeldaFods("a_x0041_b"), kvtest::CeldaFods("_x005F_x0041_"), kvtest::CeldaFods("x_x0009_y"),
                                          kvtest::CeldaFods("_x0041_")};
    hoja.filas << QList<kvtest::CeldaFods>{kvtest::CeldaFods("=\"r\"&CHAR(13)&CHAR(10)&\"s\""), kvtest::CeldaFods("=CHAR(1)&\"_x0041_\""),
                                          kvtest::CeldaFods("=\"_x00\"&\"41_\"")};
    const QString fods = dir.filePath("lo.fods");
    ASSERT_TRUE(kvtest::escribeFods(fods, {hoja}));
    QString error;
    // The program's own book: texts, and texts as formulas' results.
    const QString propio = dir.filePath("propio.xlsx");
    {
        XlsxWriter w(propio);
        for (int i = 0; i < textos.size(); ++i) {
            ASSERT_TRUE(w.setCell(i + 1, 1, textos[i])) << w.error().toStdString();
            ASSERT_TRUE(w.setFormula(i + 1, 2, QStringLiteral("A%1").arg(i + 1), textos[i], {})) << w.error().toStdString();
        }
        w.setKnownResults(true);
        ASSERT_TRUE(w.save()) << w.error().toStdString();
    }
    // xlwt's .xls of the same texts, and the program's copy of it.
    const QString xls = dir.filePath("xlwt.xls"), copia = dir.filePath("copia.xlsx");
    QList<CeldaOpenpyxl> celdas;
    for (int i = 0; i < textos.size(); ++i)
        celdas << CeldaOpenpyxl{QStringLiteral("A%1").arg(i + 1), textos[i], {}}
               << CeldaOpenpyxl{QStringLiteral("B%1").arg(i + 1), QStringLiteral("=A%1").arg(i + 1), {}};
    ASSERT_TRUE(kvtest::escribeConXlwt(xls, {{QStringLiteral("Textos"), celdas}}, &error)) << error.toStdString();
    {
        XlsReader r(xls);
        ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
        ASSERT_TRUE(r.saveAsXlsx(copia)) << r.error().toStdString();
    }
    const QStringList loXlsx = kvtest::libreOffice({fods}, "xlsx", dir.path(), &error);
    ASSERT_EQ(loXlsx.size(), 1) << error.toStdString();
    // An edit of the program's book: the texts the other way round over its first column, and
    // its formulas' results worked out again, and the texts in a column of their own.
    const QString editado = dir.filePath("editado.xlsx");
    ASSERT_TRUE(QFile::copy(propio, editado));
    const int n = int(textos.size());
    {
        XlsxEditor e(editado);
        ASSERT_TRUE(e.isOpen()) << e.error().toStdString();
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(e.setCell(1, i + 1, 1, textos[n - 1 - i])) << e.error().toStdString();
            ASSERT_TRUE(e.setCell(1, i + 1, 4, textos[i])) << e.error().toStdString();
        }
        ASSERT_TRUE(e.save()) << e.error().toStdString();
    }

    const QStringList libros = {loXlsx[0], propio, copia, editado};
    // Recalculated: LibreOffice does not undo the escapes of a formula's text result it shows as saved.
    const QList<QStringList> leidos = kvtest::libreOfficeJuntos({{libros, "fods", dir.filePath("leidos"), true}}, &error);
    ASSERT_EQ(leidos.value(0).size(), libros.size()) << error.toStdString();
    for (int i = 0; i < libros.size(); ++i) {
        XlsxReader x(libros[i]);
        ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
        // LibreOffice neither works out again the formulas of a book it saved itself nor undoes the
        // escapes of their text results: those are checked below.
        comoLibreOffice(x, hojaDe(leidos[0][i]), libros[i], i == 0 ? 2 : 0);
        SCOPED_TRACE(libros[i].toStdString());
        // And what was written, as it was given.
        for (int f = 1; i > 0 && f <= n; ++f) {
            const QString a = i == 3 ? textos[n - f] : textos[f - 1];
            EXPECT_EQ(x.value(f, 1).toString(), a) << f;
            EXPECT_EQ(x.value(f, 2).toString(), a) << f;
            if (i == 3) {
                EXPECT_EQ(x.value(f, 4).toString(), textos[f - 1]) << f;
            }
        }
    }
    // LibreOffice's formulas' text results, as the formulas give them.
    XlsxReader lo(loXlsx[0]);
    EXPECT_EQ(lo.value(1, 1).toString(), QStringLiteral("a_x0041_b"));
    EXPECT_EQ(lo.value(2, 1).toString(), QStringLiteral("r\r\ns"));
    EXPECT_EQ(lo.value(2, 2).toString(), QStringLiteral("\x01" "_x0041_"));
    EXPECT_EQ(lo.value(2, 3).toString(), QStringLiteral("_x0041_"));
}

// A text that spells an escape ("_x0041_") reads as the program that wrote the book reads it:
// LibreOffice and openpyxl decode only the escapes of the characters XML cannot hold and of the
// underscore, Gnumeric none; formulas over it give what the sender's program stored.
TEST(CopiaFiel, ATextThatSpellsAnEscapeReadsAsItsWritersProgramReadsIt)
{
    if (!kvtest::hayLibreOffice() || !kvtest::hayGnumeric()) GTEST_SKIP() << "sin LibreOffice o Gnumeric";
    QTemporaryDir dir;
    QString error;
    const QString fuente = dir.filePath("openpyxl.xlsx"), gn = dir.filePath("gnumeric.xlsx");
    QList<CeldaOpenpyxl> celdas{{"A1", QStringLiteral("_x0041_"), {}}, {"A2", QStringLiteral("_x005F_"), {}}, {"A3", QStringLiteral("a_x00e9_b"), {}}};
    for (int f = 1; f <= 3; ++f)
        celdas << CeldaOpenpyxl{QStringLiteral("B%1").arg(f), QStringLiteral("=LEN(A%1)").arg(f), {}}
               << CeldaOpenpyxl{QStringLiteral("C%1").arg(f), QStringLiteral("=EXACT(A%1,\"_x\"&\"0041_\")").arg(f), {}}
               << CeldaOpenpyxl{QStringLiteral("D%1").arg(f), QStringLiteral("=REPLACE(A%1,1,2,\"\")").arg(f), {}};
    ASSERT_TRUE(kvtest::escribeConOpenpyxl(fuente, {{QStringLiteral("Hoja"), celdas}}, &error)) << error.toStdString();
    kvtest::Orden o = kvtest::gnumeric(fuente, gn, QStringLiteral("xlsx2"));
    o.argumentos.prepend(QStringLiteral("--recalc"));
    for (const QString& f : kvtest::correJuntos({o})) ASSERT_TRUE(f.isEmpty()) << f.toStdString();
    const QStringList lo = kvtest::libreOffice({fuente}, "xlsx", dir.filePath("lo"), &error);
    ASSERT_EQ(lo.size(), 1) << error.toStdString();
    const QStringList libros = {fuente, lo[0], gn};
    const QList<QStringList> leidos = kvtest::libreOfficeJuntos({{libros, "fods", dir.filePath("leidos"), true}}, &error);
    ASSERT_EQ(leidos.value(0).size(), libros.size()) << error.toStdString();
    for (int i = 0; i < libros.size(); ++i) {
        XlsxReader x(libros[i]);
        ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
        SCOPED_TRACE(libros[i].toStdString());
        EXPECT_EQ(x.value(1, 1).toString(), QStringLiteral("_x0041_"));
        EXPECT_EQ(x.value(1, 2).toDouble(), 7.0);
        EXPECT_EQ(x.value(1, 3), QVariant(true));
        EXPECT_EQ(x.value(1, 4).toString(), QStringLiteral("0041_"));
        EXPECT_EQ(x.value(3, 1).toString(), QStringLiteral("a_x00e9_b"));
        // Gnumeric shows (and stored its formulas over) "_x005F_" as it is; LibreOffice decodes it.
        if (libros[i] == gn) {
            EXPECT_EQ(x.value(2, 1).toString(), QStringLiteral("_x005F_"));
            EXPECT_EQ(x.value(2, 2).toDouble(), 7.0);
            comoLibreOffice(x, hojaDe(leidos[0][i]), libros[i], 2);
        } else {
            EXPECT_EQ(x.value(2, 1).toString(), QStringLiteral("_"));
            comoLibreOffice(x, hojaDe(leidos[0][i]), libros[i]);
        }
    }
}

// Random texts of every kind of character a cell may hold: control characters (NUL among
// them), U+FFFE and U+FFFF, sequences that spell or nearly spell an "_xHHHH_" escape, lone
// underscores, letters, accents, a pair of surrogates, markup.
QStringList textosAlAzar(int cuantos, bool mitades, quint32 semilla)
{
    std::mt19937 g(semilla);
    const auto al = [&g](int n) { return int(g() % quint32(n)); };
    const QString hex = QStringLiteral("0123456789abcdefABCDEF");
    QStringList textos;
    while (textos.size() < cuantos) {
        QString t;
        for (int k = 1 + al(8); k > 0; --k) {
            switch (al(mitades ? 11 : 10)) {
            case 0: t += QChar(char16_t(al(0x20))); break;
            case 1: t += QChar(char16_t(0xFFFE + al(2))); break;
            case 2: { // "_xHHHH_", with or without its closing underscore, or cut short
                t += QStringLiteral("_x");
                for (int d = 4 - (al(4) == 0 ? 1 : 0); d > 0; --d) t += hex[al(int(hex.size()))];
                if (al(3)) t += QLatin1Char('_');
                break;
            }
            case 3: t += QLatin1Char('_'); break;
            case 4: t += QLatin1Char('x'); break;
            case 5: t += hex[al(int(hex.size()))]; break;
            case 6: t += QStringLiteral("ñé\u0301 a"); break;
            case 7: t += QString::fromUcs4(U"\U0001F600"); break;
            case 8: t += QStringLiteral("&<>\"'"); break;
            case 9: t += QStringLiteral("\r\n\t"); break;
            default: t += QChar(char16_t(0xD800 + al(0x800))); break; // half a pair, alone
            }
        }
        textos << t;
    }
    return textos;
}

std::string visible(const QString& t)
{
    QString s;
    for (const QChar c : t) s += c.unicode() < 0x20 || c.unicode() >= 0xD800 ? QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')) : QString(c);
    return s.toStdString();
}

// A text without the characters XML cannot hold (control characters but tab and line feed,
// U+FFFE, U+FFFF, half a surrogate pair alone); with `retorno`, a carriage return is kept.
QString sinProhibidos(const QString& t, bool retorno)
{
    QString s;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        const bool solo = (QChar::isHighSurrogate(c) && (i + 1 == t.size() || !t[i + 1].isLowSurrogate())) ||
                          (QChar::isLowSurrogate(c) && (i == 0 || !t[i - 1].isHighSurrogate()));
        if ((c < 0x20 && c != u'\t' && c != u'\n' && !(retorno && c == u'\r')) || c >= 0xFFFE || solo) continue;
        s += t[i];
    }
    return s;
}

// What xmllint says of an XML text; empty when it is well formed.
QString xmllintDice(const QByteArray& xml)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("-")});
    p.write(xml);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) return QStringLiteral("xmllint no terminó");
    return p.exitCode() == 0 ? QString() : QStringLiteral("xmllint: ") + QString::fromUtf8(p.readAllStandardError());
}

// The rows of a CSV file as Gnumeric writes it: a field in quotes may hold anything, a quote doubled.
QList<QStringList> filasCsv(const QString& texto)
{
    QList<QStringList> filas;
    QStringList fila;
    QString campo;
    bool comillas = false, algo = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (comillas) {
            if (c != u'"') campo += c;
            else if (i + 1 < texto.size() && texto[i + 1] == u'"') campo += texto[++i];
            else comillas = false;
        } else if (c == u'"') {
            comillas = algo = true;
        } else if (c == u',') {
            fila << campo;
            campo.clear();
        } else if (c == u'\n') {
            filas << (fila << campo);
            fila.clear();
            campo.clear();
            algo = false;
        } else {
            campo += c;
            algo = true;
        }
    }
    if (algo || !fila.isEmpty()) filas << (fila << campo);
    return filas;
}

// The escapes of a cell's text, back and forth, give every text back as it was.
TEST(CopiaFiel, TheEscapesOfATextGiveItBackWhateverItHolds)
{
    QStringList textos = textosAlAzar(100000, true, 108);
    textos << QStringLiteral("_x0042") + QChar(0x1D) + QStringLiteral("_dos") << QStringLiteral("a") + QChar(0) + QStringLiteral("b")
           << QStringLiteral("_x005F_x0041_") << QStringLiteral("__x0041__") << QStringLiteral("_x0041") + QChar(0xFFFE);
    for (const QString& t : std::as_const(textos)) {
        const QString e = Xlsx::escapedText(t);
        ASSERT_EQ(Xlsx::unescapedText(e), t) << visible(t) << " -> " << visible(e);
        for (qsizetype i = 0; i < e.size(); ++i) ASSERT_FALSE(Xlsx::xmlForbids(e, i)) << visible(e);
    }
}

// Every text the program writes (its own book, the .xlsx copy of an .xls, an edit of its own
// book and of LibreOffice's) is valid XML to xmllint, and reads back as itself in the program
// and, but for what LibreOffice's flat ODF cannot keep, in LibreOffice recalculated.
TEST(CopiaFiel, EveryTextWrittenIsValidXmlAndReadsBackAsItself)
{
    if (!kvtest::hayLibreOffice()) GTEST_SKIP() << "sin LibreOffice";
    if (const QString falta = kvtest::faltaEscritor("xlwt"); !falta.isEmpty()) GTEST_SKIP() << falta.toStdString();
    QProcess version;
    version.start(QStringLiteral("xmllint"), {QStringLiteral("--version")});
    if (!version.waitForFinished(60000) || version.exitCode() != 0) GTEST_SKIP() << "sin xmllint";
    QStringList textos = textosAlAzar(300, false, 2026);
    textos << QStringLiteral("_x0042") + QChar(0x1D) + QStringLiteral("_dos") << QStringLiteral("a") + QChar(0) + QStringLiteral("b")
           << QStringLiteral("x") + QChar(0xFFFE) + QStringLiteral("y") + QChar(0xFFFF) << QStringLiteral("_x0041_");
    const int n = int(textos.size());
    QTemporaryDir dir;
    QString error;
    const QString propio = dir.filePath("propio.xlsx"), xls = dir.filePath("xlwt.xls"), copia = dir.filePath("copia.xlsx"),
                  editado = dir.filePath("editado.xlsx");
    {
        XlsxWriter w(propio);
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(w.setCell(i + 1, 1, textos[i])) << w.error().toStdString();
            ASSERT_TRUE(w.setFormula(i + 1, 2, QStringLiteral("A%1").arg(i + 1), textos[i], {})) << w.error().toStdString();
        }
        w.setKnownResults(true);
        ASSERT_TRUE(w.save()) << w.error().toStdString();
    }
    QList<CeldaOpenpyxl> celdas;
    for (int i = 0; i < n; ++i)
        celdas << CeldaOpenpyxl{QStringLiteral("A%1").arg(i + 1), textos[i], {}} << CeldaOpenpyxl{QStringLiteral("B%1").arg(i + 1), textos[i], {}};
    ASSERT_TRUE(kvtest::escribeConXlwt(xls, {{QStringLiteral("Textos"), celdas}}, &error)) << error.toStdString();
    {
        XlsReader r(xls);
        ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
        ASSERT_TRUE(r.saveAsXlsx(copia)) << r.error().toStdString();
    }
    // LibreOffice's own .xlsx, edited: its texts are decoded as LibreOffice decodes them.
    kvtest::HojaFods hoja{QStringLiteral("Textos"), {{kvtest::CeldaFods("a_x0041_b"), kvtest::CeldaFods("=LEN(A1)")}}};
    const QString fods = dir.filePath("lo.fods");
    ASSERT_TRUE(kvtest::escribeFods(fods, {hoja}));
    const QStringList loXlsx = kvtest::libreOffice({fods}, "xlsx", dir.filePath("lo"), &error);
    ASSERT_EQ(loXlsx.size(), 1) << error.toStdString();
    ASSERT_TRUE(QFile::copy(propio, editado));
    for (const QString& libro : {editado, loXlsx[0]}) {
        XlsxEditor e(libro);
        ASSERT_TRUE(e.isOpen()) << e.error().toStdString();
        for (int i = 0; i < n; ++i) ASSERT_TRUE(e.setCell(1, i + 1, 4, textos[i])) << e.error().toStdString();
        ASSERT_TRUE(e.save()) << e.error().toStdString();
    }
    const QStringList libros = {propio, copia, editado, loXlsx[0]};
    for (const QString& libro : libros) {
        SCOPED_TRACE(libro.toStdString());
        for (const char* parte : {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"}) {
            const QByteArray xml = kvtest::parteZip(libro, parte);
            if (xml.isEmpty()) continue;
            EXPECT_EQ(xmllintDice(xml), QString()) << parte;
        }
        XlsxReader x(libro);
        ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
        for (int i = 0; i < n; ++i) {
            for (int c : {1, 2, 4}) {
                if ((c == 4) != (libro == editado || libro == loXlsx[0])) continue;
                EXPECT_EQ(x.value(i + 1, c).toString(), textos[i]) << Xlsx::columnName(c).toStdString() << i + 1 << ": " << visible(textos[i]);
            }
        }
        if (libro == loXlsx[0]) {
            EXPECT_EQ(x.value(1, 1).toString(), QStringLiteral("a_x0041_b"));
        }
    }
    const QList<QStringList> leidos = kvtest::libreOfficeJuntos({{libros, "fods", dir.filePath("leidos"), true}}, &error);
    ASSERT_EQ(leidos.value(0).size(), libros.size()) << error.toStdString();
    for (int i = 0; i < libros.size(); ++i) {
        XlsxReader x(libros[i]);
        comoLibreOffice(x, hojaDe(leidos[0][i]), libros[i]);
    }
    // openpyxl, the sender of none of these books, decodes no "_xHHHH_" escape and drops every
    // "x005F_" of a shared string: a text reads there as itself unless it holds a character XML
    // forbids (written as its escape), or, in a shared string, spells "x005F_", or, written in the
    // cell (the editor's texts, a formula's result), holds an underscore before an "x".
    if (const QString falta = kvtest::faltaEscritor("openpyxl"); !falta.isEmpty()) return;
    int distintos = 0;
    for (const QString& libro : libros) {
        SCOPED_TRACE(libro.toStdString());
        const QJsonObject externo = kvtest::libroExterno(libro, &error);
        ASSERT_FALSE(externo.isEmpty()) << error.toStdString();
        for (int i = 0; i < n; ++i) {
            for (int c : {1, 2, 4}) {
                if ((c == 4) != (libro == editado || libro == loXlsx[0])) continue;
                const bool formula = c == 2 && libro != copia, compartido = c == 1 || (c == 2 && libro == copia);
                const QString ref = Xlsx::columnName(c) + QString::number(i + 1);
                const QString leido = kvtest::celdaExterna(externo, 0, ref).value(formula ? QStringLiteral("r") : QStringLiteral("v")).toString();
                const QString& t = textos[i];
                const bool igual = sinProhibidos(t, false) == t && !t.contains(compartido ? QLatin1String("x005F_") : QLatin1String("_x"));
                EXPECT_EQ(leido == t, igual) << ref.toStdString() << ": " << visible(t) << " / " << visible(leido);
                distintos += igual ? 0 : 1;
            }
        }
    }
    EXPECT_GT(distintos, 0);
}

// An edit of a book Gnumeric wrote keeps its texts as Gnumeric writes and reads them: underscores
// and "_xHHHH_" spellings as they are, and a character XML forbids left out, since no form of it
// reads back there, with a notice naming the cell (a formula's result too) exactly when some went.
// Gnumeric and the program read every text back as it was given, but for those characters.
TEST(CopiaFiel, AnEditOfAGnumericBookReadsBackInGnumericAsWrittenButForWhatXmlForbids)
{
    if (!kvtest::hayGnumeric()) GTEST_SKIP() << "sin Gnumeric";
    if (const QString falta = kvtest::faltaEscritor("openpyxl"); !falta.isEmpty()) GTEST_SKIP() << falta.toStdString();
    if (!xmllintDice("<a/>").isEmpty()) GTEST_SKIP() << "sin xmllint";
    QStringList textos = textosAlAzar(400, true, 1108);
    textos << QStringLiteral("c_x0041_d") << QStringLiteral("e_xf") << QStringLiteral("_x005F_") << QStringLiteral("a_x0001_b")
           << QStringLiteral("a") + QChar(1) + QStringLiteral("b") << QStringLiteral("_x000D_\r") << QString(QChar(0))
           << QStringLiteral("x") + QChar(0xFFFE) + QStringLiteral("_x0042") + QChar(0x1D) + QStringLiteral("_dos") << QStringLiteral("  dos  ");
    const int n = int(textos.size());
    QTemporaryDir dir;
    QString error;
    // Gnumeric's book, its formulas worked out by it.
    const QString fuente = dir.filePath("fuente.xlsx"), gn = dir.filePath("gnumeric.xlsx"), csv = dir.filePath("gnumeric.csv");
    ASSERT_TRUE(kvtest::escribeConOpenpyxl(fuente,
                                           {{QStringLiteral("Datos"),
                                             {{"A1", QStringLiteral("uno"), {}}, {"A2", QStringLiteral("dos"), {}},
                                              {"B1", QStringLiteral("=A1"), {}}, {"B2", QStringLiteral("=A2&\"_x0041_\""), {}}}}},
                                           &error))
        << error.toStdString();
    kvtest::Orden o = kvtest::gnumeric(fuente, gn, QStringLiteral("xlsx2"));
    o.argumentos.prepend(QStringLiteral("--recalc"));
    for (const QString& f : kvtest::correJuntos({o})) ASSERT_TRUE(f.isEmpty()) << f.toStdString();
    {
        XlsxEditor e(gn);
        ASSERT_TRUE(e.isOpen()) << e.error().toStdString();
        for (int i = 0; i < n; ++i) ASSERT_TRUE(e.setCell(1, i + 1, 1, textos[i])) << e.error().toStdString();
        ASSERT_TRUE(e.save()) << e.error().toStdString();
        QStringList esperados;
        for (int i = 0; i < n; ++i) {
            if (sinProhibidos(textos[i], true) != textos[i])
                esperados << QStringLiteral("La celda A%1 de la hoja 'Datos' llevaba caracteres que un libro de Gnumeric no puede guardar; "
                                            "se dejaron fuera.").arg(i + 1);
        }
        const QStringList avisos = e.notices();
        EXPECT_EQ(avisos.size(), esperados.size());
        for (int i = 0; i < std::min(avisos.size(), esperados.size()); ++i)
            if (avisos[i] != esperados[i]) {
                ADD_FAILURE() << avisos[i].toStdString() << " / " << esperados[i].toStdString();
                break;
            }
    }
    const QString hoja = QString::fromUtf8(kvtest::parteZip(gn, "xl/worksheets/sheet1.xml"));
    EXPECT_EQ(xmllintDice(hoja.toUtf8()), QString());
    for (const QString& f : kvtest::correJuntos({{QStringLiteral("ssconvert"), {QStringLiteral("-T"), QStringLiteral("Gnumeric_stf:stf_csv"), gn, csv}, {}}}))
        ASSERT_TRUE(f.isEmpty()) << f.toStdString();
    QFile archivo(csv);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QList<QStringList> filas = filasCsv(QString::fromUtf8(archivo.readAll()));
    ASSERT_EQ(filas.size(), n);
    XlsxReader x(gn);
    ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
    for (int i = 0; i < n; ++i) {
        const QString a = sinProhibidos(textos[i], true);
        EXPECT_EQ(filas[i].value(0), a) << "Gnumeric A" << i + 1 << ": " << visible(textos[i]);
        EXPECT_EQ(x.value(i + 1, 1).toString(), a) << "A" << i + 1 << ": " << visible(textos[i]);
    }
    // The formulas' results, worked out over the texts as kept, as Gnumeric shows them stored and the program reads them.
    const QString b1 = sinProhibidos(textos[0], true), b2 = sinProhibidos(textos[1], true) + QStringLiteral("_x0041_");
    EXPECT_EQ(filas[0].value(1), b1) << visible(filas[0].value(1)) << " / " << visible(b1);
    EXPECT_EQ(filas[1].value(1), b2) << visible(filas[1].value(1)) << " / " << visible(b2);
    EXPECT_EQ(x.value(1, 2).toString(), b1) << copia_fiel::visible(x.value(1, 2).toString()) << " / " << visible(b1);
    EXPECT_EQ(x.value(2, 2).toString(), b2) << visible(x.value(2, 2).toString()) << " / " << visible(b2);
}

// A whole column of an .xls reaches as far as the program that wrote it counts it: to the .xls
// sheet's last row, 65,536, in a book written for Excel (WriteExcel), and to row 1,048,576 in
// one LibreOffice or Gnumeric saved, which read an .xls into a sheet of their own size and store
// their results so; the .xlsx copy keeps meaning the same cells. Two functions over the same
// column never count it differently.
TEST(CopiaFiel, AWholeColumnOfAnXlsIsAsLongAsItsWriterCountsItAndItsCopyKeepsIt)
{
    if (!kvtest::hayLibreOffice() || !kvtest::hayGnumeric()) GTEST_SKIP() << "sin LibreOffice o Gnumeric";
    if (const QString falta = kvtest::faltaEscritor("writeexcel"); !falta.isEmpty()) GTEST_SKIP() << falta.toStdString();
    const QStringList formulas = {
        "COUNTIF(A:A,\"<>x\")", "COUNTIF($A:$A,\"<>y\")", "SUMIF(A:A,\">0\")+COUNTIF(A:A,\"x\")", "COUNTIF(A:B,\"<>x\")",
        "SUM(A:A)", "COUNTIF(A:A,\"<>\")", "MATCH(\"x\",A:A,0)", "COUNTBLANK(A:A)", "COUNTBLANK(A1:A65536)",
    };
    // Stored by the spreadsheets that work them out (the program works these out in no book).
    // A whole row: Gnumeric counts and stores it to 16,384 columns, where LibreOffice, working
    // the .xls out again, counts the .xls sheet's 256, and saves none in an .xls (#REF!): row 12
    // is the sender's.
    const QStringList guardadas = {"COUNTIF(A:A,\"\")", "ROWS(A:A)", "COUNTBLANK(1:1)"};
    QTemporaryDir dir;
    const QString writeexcel = dir.filePath("writeexcel.xls"), fuente = dir.filePath("fuente.xlsx"), gn = dir.filePath("gnumeric.xls");
    QString error;
    // Spreadsheet::WriteExcel (xlwt spells no whole column), and Gnumeric and LibreOffice from
    // openpyxl's .xlsx, each working the formulas out.
    QString perl = QStringLiteral("use Spreadsheet::WriteExcel; my $wb = Spreadsheet::WriteExcel->new($ARGV[0]); my $ws = $wb->add_worksheet('Hoja');"
                                  "$ws->write_string(0, 0, 'x'); $ws->write_number(1, 0, 5); $ws->write_number(2, 0, -2); $ws->write_string(4, 0, 'y');");
    QList<CeldaOpenpyxl> celdas{{"A1", QStringLiteral("x"), {}}, {"A2", 5.0, {}}, {"A3", -2.0, {}}, {"A5", QStringLiteral("y"), {}}};
    for (int i = 0; i < formulas.size(); ++i) {
        perl += QStringLiteral("$ws->write_formula(%1, 2, '=%2');").arg(i).arg(QString(formulas[i]).replace("'", "\\'"));
        celdas << CeldaOpenpyxl{QStringLiteral("C%1").arg(i + 1), QStringLiteral("=") + formulas[i], {}};
    }
    perl += QStringLiteral("$wb->close() or die;");
    for (int i = 0; i < guardadas.size(); ++i)
        celdas << CeldaOpenpyxl{QStringLiteral("C%1").arg(formulas.size() + i + 1), QStringLiteral("=") + guardadas[i], {}};
    ASSERT_TRUE(kvtest::escribeConOpenpyxl(fuente, {{QStringLiteral("Hoja"), celdas}}, &error)) << error.toStdString();
    const QStringList fallos =
        kvtest::correJuntos({{QStringLiteral("perl"), {QStringLiteral("-e"), perl, writeexcel}, {}}, gnumericCalculando(fuente, gn)});
    for (const QString& f : fallos) ASSERT_TRUE(f.isEmpty()) << f.toStdString();
    const QStringList lo = kvtest::libreOffice({fuente}, "xls", dir.filePath("lo"), &error);
    ASSERT_EQ(lo.size(), 1) << error.toStdString();

    const QStringList libros = {writeexcel, gn, lo[0]};
    QStringList copias;
    for (const QString& xls : libros) {
        XlsReader r(xls);
        ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
        copias << dir.filePath(QStringLiteral("copia-%1.xlsx").arg(copias.size()));
        ASSERT_TRUE(r.saveAsXlsx(copias.last())) << r.error().toStdString();
    }
    // LibreOffice works the books and the copies out again: it reads a whole column of an .xls
    // as its writer counts it.
    const QList<QStringList> leidos = kvtest::libreOfficeJuntos({{libros + copias, "fods", dir.filePath("leidos"), true}}, &error);
    ASSERT_EQ(leidos.value(0).size(), 2 * libros.size()) << error.toStdString();
    const int n = int(libros.size());
    for (int i = 0; i < n; ++i) {
        const HojaLibreOffice xls = hojaDe(leidos[0][i]), copia = hojaDe(leidos[0][i + n]);
        XlsReader r(libros[i]);
        XlsxReader x(copias[i]);
        ASSERT_TRUE(r.isOpen() && x.isOpen());
        SCOPED_TRACE(libros[i].toStdString());
        const double filas = libros[i] == writeexcel ? 65536 : 1048576;
        EXPECT_EQ(r.value(1, 3).toDouble(), filas - 1);
        EXPECT_EQ(r.value(8, 3).toDouble(), filas - 4); // COUNTBLANK
        EXPECT_EQ(r.value(6, 3).toDouble() + r.value(8, 3).toDouble(), filas);
        EXPECT_EQ(r.value(9, 3).toDouble(), 65532.0); // a range to row 65,536, not a whole column
        if (libros[i] != writeexcel) {
            EXPECT_EQ(r.value(10, 3).toDouble(), filas - 4); // COUNTIF(A:A,""), as COUNTBLANK
            EXPECT_EQ(r.value(11, 3).toDouble(), filas);     // ROWS
        }
        const int filaEntera = 12;
        if (libros[i] == gn) {
            EXPECT_EQ(r.value(filaEntera, 3).toDouble(), 16382.0);
            EXPECT_EQ(x.value(filaEntera, 3).toDouble(), 16382.0);
        }
        // Gnumeric's stored whole row is its own: LibreOffice, working the .xls out again, counts
        // 254 there (the two part ways, the stored result stands); Gnumeric checks it below.
        const int otra = libros[i] == gn ? filaEntera : 0;
        comoLibreOffice(r, xls, libros[i], otra);
        mismasCeldas(xls, copia, copias[i], otra);
        comoLibreOffice(x, copia, copias[i], otra);
        // Gnumeric, working the copy out again, reads every cell as the program reads the book,
        // the whole row too.
        const QString copiaEnGn = dir.filePath(QStringLiteral("gn-copia-%1.csv").arg(i));
        for (const QString& f : kvtest::correJuntos({{QStringLiteral("ssconvert"), {QStringLiteral("--recalc"), copias[i], copiaEnGn}, {}}}))
            ASSERT_TRUE(f.isEmpty()) << f.toStdString();
        const QList<QStringList> enGn = kvtest::leeCsv(copiaEnGn);
        for (int f = 1; f <= r.lastRow(); ++f)
            for (int c = 1; c <= r.lastColumn(); ++c)
                if (r.problem(f, c).isEmpty()) {
                    const QVariant v = r.value(f, c);
                    const QString leido = v.metaType().id() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17) : v.toString();
                    EXPECT_EQ(enGn.value(f - 1).value(c - 1), leido) << Xlsx::columnName(c).toStdString() << f;
                }
        // The copy spells the whole column as far as the book counts it.
        EXPECT_TRUE(kvtest::parteZip(copias[i], "xl/worksheets/sheet1.xml")
                        .contains(libros[i] == writeexcel ? "<f>COUNTIF(A$1:A$65536,\"&lt;&gt;x\")</f>" : "<f>COUNTIF(A:A,\"&lt;&gt;x\")</f>"));
    }
}

// The .xlsx copy of an .xls keeps what its sender hid: rows a filter hid and one hidden by hand
// outside it, a hidden column, the filter over its range with its condition. An answer made of
// the copy (an edit of it) keeps them too: LibreOffice and Gnumeric, working it out again, read
// every cell as they read the sender's book, so SUBTOTAL leaves out the same rows and an IF over
// it says what it said there. Books of LibreOffice, Gnumeric, Spreadsheet::WriteExcel and xlwt
// (which writes no filter: its rows are hidden by hand).
TEST(CopiaFiel, TheCopyOfAnXlsHidesWhatItsSenderHidAndItsSubtotalsReadAsTheSenders)
{
    if (!kvtest::hayLibreOffice() || !kvtest::hayGnumeric()) GTEST_SKIP() << "sin LibreOffice o Gnumeric";
    for (const char* e : {"writeexcel", "xlwt"})
        if (const QString falta = kvtest::faltaEscritor(e); !falta.isEmpty()) GTEST_SKIP() << falta.toStdString();
    const QList<int> valores{5, 12, 7, 30, 2, 18, 40, 1, 9, 25, 3, 11}; // A2:A13: those up to 10 filtered away
    const QStringList formulas{"SUBTOTAL(9,A2:A16)", "SUBTOTAL(109,A2:A16)", "SUBTOTAL(3,A2:A16)", "SUBTOTAL(103,A2:A16)",
                               "IF(SUBTOTAL(109,A2:A16)=SUM(A2:A16),\"igual\",\"distinto\")", "SUM(A2:A16)", "SUBTOTAL(9,D1:D3)"};
    QList<int> ocultas{16}; // A16, by hand, outside the filter
    for (int i = 0; i < valores.size(); ++i)
        if (valores[i] <= 10) ocultas << i + 2;
    QTemporaryDir dir;
    const QString fuente = dir.filePath("fuente.xlsx"), xlwt = dir.filePath("xlwt.xls"), writeexcel = dir.filePath("writeexcel.xls"),
                  gn = dir.filePath("gnumeric.xls");
    QJsonArray jv, jf, jo;
    for (int v : valores) jv << v;
    for (const QString& f : formulas) jf << f;
    for (int o : ocultas) jo << o;
    const QString datos = QString::fromUtf8(QJsonDocument(QJsonObject{{"v", jv}, {"f", jf}, {"o", jo}}).toJson(QJsonDocument::Compact));
    QProcess py;
    py.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
             {"-c", "import sys, json, openpyxl, xlwt\n"
                    "from openpyxl.worksheet.filters import FilterColumn, CustomFilters, CustomFilter\n"
                    "d = json.loads(sys.argv[3])\n"
                    "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Hoja'\n"
                    "ws['A1'] = 'v'; ws['B1'] = 'w'; ws['A16'] = 100\n"
                    "for i, v in enumerate(d['v'], 2): ws.cell(row=i, column=1, value=v); ws.cell(row=i, column=2, value=i)\n"
                    "for i in range(1, 4): ws.cell(row=i, column=4, value=i)\n"
                    "for i, f in enumerate(d['f'], 1): ws.cell(row=i, column=6, value='=' + f)\n"
                    "for r in d['o']: ws.row_dimensions[r].hidden = True\n"
                    "ws.column_dimensions['D'].hidden = True\n"
                    "ws.auto_filter.ref = 'A1:B13'\n"
                    "ws.auto_filter.filterColumn.append(FilterColumn(colId=0, customFilters=CustomFilters(customFilter=[CustomFilter(operator='greaterThan', val='10')])))\n"
                    "wb.save(sys.argv[1])\n"
                    "wb = xlwt.Workbook(); ws = wb.add_sheet('Hoja')\n"
                    "ws.write(0, 0, 'v'); ws.write(0, 1, 'w'); ws.write(15, 0, 100)\n"
                    "for i, v in enumerate(d['v'], 1): ws.write(i, 0, v); ws.write(i, 1, i + 1)\n"
                    "for i in range(3): ws.write(i, 3, i + 1)\n"
                    "for i, f in enumerate(d['f']): ws.write(i, 5, xlwt.Formula(f))\n"
                    "for r in d['o']: ws.row(r - 1).hidden = True\n"
                    "ws.col(3).hidden = True\n"
                    "wb.save(sys.argv[2])\n",
              fuente, xlwt, datos});
    ASSERT_TRUE(py.waitForFinished(120000) && py.exitCode() == 0) << py.readAllStandardError().toStdString();
    QString perl = QStringLiteral("use Spreadsheet::WriteExcel; my $wb = Spreadsheet::WriteExcel->new($ARGV[0]); my $ws = $wb->add_worksheet('Hoja');"
                                  "$ws->write_string(0, 0, 'v'); $ws->write_string(0, 1, 'w'); $ws->write_number(15, 0, 100);"
                                  "$ws->autofilter(0, 0, 12, 1); $ws->filter_column(0, 'x > 10'); $ws->set_column(3, 3, undef, undef, 1);");
    for (int i = 0; i < valores.size(); ++i) perl += QStringLiteral("$ws->write_number(%1, 0, %2); $ws->write_number(%1, 1, %3);").arg(i + 1).arg(valores[i]).arg(i + 2);
    for (int i = 0; i < 3; ++i) perl += QStringLiteral("$ws->write_number(%1, 3, %2);").arg(i).arg(i + 1);
    for (int i = 0; i < formulas.size(); ++i) perl += QStringLiteral("$ws->write_formula(%1, 5, '=%2');").arg(i).arg(formulas[i]);
    for (int r : ocultas) perl += QStringLiteral("$ws->set_row(%1, undef, undef, 1);").arg(r - 1);
    perl += QStringLiteral("$wb->close() or die;");
    const QStringList fallos = kvtest::correJuntos({{QStringLiteral("perl"), {QStringLiteral("-e"), perl, writeexcel}, {}}, gnumericCalculando(fuente, gn)});
    for (const QString& f : fallos) ASSERT_TRUE(f.isEmpty()) << f.toStdString();
    QString error;
    const QStringList lo = kvtest::libreOffice({fuente}, "xls", dir.filePath("lo"), &error);
    ASSERT_EQ(lo.size(), 1) << error.toStdString();

    const QStringList libros{lo[0], gn, writeexcel, xlwt};
    QStringList copias, respuestas;
    for (const QString& xls : libros) {
        XlsReader r(xls);
        ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
        const int n = int(copias.size());
        copias << dir.filePath(QStringLiteral("copia-%1.xlsx").arg(n));
        ASSERT_TRUE(r.saveAsXlsx(copias.last())) << r.error().toStdString();
        // The answer: the copy with a mark written beside the rows, as the mailed requests get.
        respuestas << dir.filePath(QStringLiteral("respuesta-%1.xlsx").arg(n));
        ASSERT_TRUE(QFile::copy(copias.last(), respuestas.last()));
        XlsxEditor e(respuestas.last());
        ASSERT_TRUE(e.isOpen()) << e.error().toStdString();
        ASSERT_TRUE(e.setCell(1, 1, 8, QStringLiteral("Guardado")) && e.save()) << e.error().toStdString();
    }
    for (int i = 0; i < libros.size(); ++i) {
        SCOPED_TRACE(libros[i].toStdString());
        const QString hoja = QString::fromUtf8(kvtest::parteZip(copias[i], "xl/worksheets/sheet1.xml"));
        for (int r : ocultas)
            EXPECT_TRUE(hoja.contains(QRegularExpression(QStringLiteral("<row r=\"%1\"[^>]* hidden=\"1\"").arg(r)))) << "renglón " << r;
        EXPECT_TRUE(hoja.contains(QRegularExpression("<col min=\"4\" max=\"4\"[^>]* hidden=\"1\""))) << hoja.left(2000).toStdString();
        if (libros[i] != xlwt) {
            EXPECT_TRUE(hoja.contains("<autoFilter ref=\"A1:B13\"")) << hoja.toStdString();
        }
        // Gnumeric writes its condition "or" none, and reads it back as no condition.
        if (libros[i] != xlwt && libros[i] != gn) {
            EXPECT_TRUE(hoja.contains("<customFilter operator=\"greaterThan\" val=\"10\"/>")) << hoja.toStdString();
        }
    }
    // Gnumeric, working out the sender's book, its copy and the answer again.
    QList<kvtest::Orden> ordenes;
    QStringList csv;
    for (const QString& f : libros + copias + respuestas) {
        csv << dir.filePath(QFileInfo(f).completeBaseName() + QStringLiteral("-%1.csv").arg(csv.size()));
        ordenes << kvtest::Orden{QStringLiteral("ssconvert"), {QStringLiteral("--recalc"), f, csv.last()}, {}};
    }
    for (const QString& f : kvtest::correJuntos(ordenes)) ASSERT_TRUE(f.isEmpty()) << f.toStdString();
    // LibreOffice, likewise: it shows the results a book saved, so Gnumeric's book is left to Gnumeric.
    const QList<QStringList> leidos = kvtest::libreOfficeJuntos({{libros + copias + respuestas, "fods", dir.filePath("leidos"), true}}, &error);
    ASSERT_EQ(leidos.value(0).size(), 3 * libros.size()) << error.toStdString();
    const int n = int(libros.size());
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(libros[i].toStdString());
        const QList<QStringList> enviado = kvtest::leeCsv(csv[i]);
        ASSERT_FALSE(enviado.isEmpty());
        EXPECT_EQ(kvtest::leeCsv(csv[i + n]), enviado);
        QList<QStringList> respuesta = kvtest::leeCsv(csv[i + 2 * n]);
        ASSERT_EQ(respuesta.size(), enviado.size());
        EXPECT_EQ(respuesta[0].value(7), QStringLiteral("Guardado"));
        for (int f = 0; f < respuesta.size(); ++f) respuesta[f] = respuesta[f].mid(0, enviado[f].size()); // but the mark's column
        EXPECT_EQ(respuesta, enviado);
        if (libros[i] == gn) continue;
        const HojaLibreOffice xls = hojaDe(leidos[0][i]);
        mismasCeldas(xls, hojaDe(leidos[0][i + n]), copias[i]);
        HojaLibreOffice contestada = hojaDe(leidos[0][i + 2 * n]);
        contestada.celdas.remove({1, 8});
        mismasCeldas(xls, contestada, respuestas[i]);
        // The sender's spreadsheet leaves the hidden rows out of SUBTOTAL(109), and those a filter
        // hid out of SUBTOTAL(9) too.
        EXPECT_EQ(xls.celdas.value({1, 6}).valor, libros[i] == xlwt ? QStringLiteral("263") : QStringLiteral("236")) << muestra(xls.celdas.value({1, 6}));
        EXPECT_EQ(xls.celdas.value({2, 6}).valor, QStringLiteral("136")) << muestra(xls.celdas.value({2, 6}));
        EXPECT_EQ(xls.celdas.value({5, 6}).valor, QStringLiteral("distinto"));
    }
}

// Numbers that take 17 significant digits: the copy of an .xls, the program's own books and its
// edits hold each as the same double; the program works the formulas over them out as it does in
// the .xls, and LibreOffice loads the same doubles (it shows 15 digits, and saves an .xls, whose
// numbers are the doubles themselves, with what it loaded and worked out).
TEST(CopiaFiel, EveryNumberWrittenReadsBackAsTheSameDouble)
{
    if (!kvtest::hayLibreOffice()) GTEST_SKIP() << "sin LibreOffice";
    if (const QString falta = kvtest::faltaEscritor("xlwt"); !falta.isEmpty()) GTEST_SKIP() << falta.toStdString();
    const QList<double> numeros = {0.1, 0.30000000000000004, 1.0000000000000002, 46097.35416666667, 123456789.12345679, -0.7071067811865476,
                                   2.2250738585072014e-308, 1.7976931348623157e308, 1e20, 0.3};
    const int n = int(numeros.size());
    QTemporaryDir dir;
    QList<CeldaOpenpyxl> celdas;
    for (int i = 0; i < n; ++i) celdas << CeldaOpenpyxl{QStringLiteral("A%1").arg(i + 1), numeros[i], {}};
    // A difference in the last bits, made large.
    celdas << CeldaOpenpyxl{"B1", QStringLiteral("=(A2-A10)*10^20"), {}} << CeldaOpenpyxl{"B2", QStringLiteral("=A3-1"), {}}
           << CeldaOpenpyxl{"B3", QStringLiteral("=A1*3"), {}} << CeldaOpenpyxl{"B4", QStringLiteral("=A4+A5"), {}};
    const QString xls = dir.filePath("xlwt.xls"), copia = dir.filePath("copia.xlsx"), propio = dir.filePath("propio.xlsx"),
                  editado = dir.filePath("editado.xlsx");
    QString error;
    ASSERT_TRUE(kvtest::escribeConXlwt(xls, {{QStringLiteral("Numeros"), celdas}}, &error)) << error.toStdString();
    {
        XlsReader r(xls);
        ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
        ASSERT_TRUE(r.saveAsXlsx(copia)) << r.error().toStdString();
    }
    // The program's own book: the numbers, as cells and as formulas' results.
    {
        XlsxWriter w(propio);
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(w.setCell(i + 1, 1, numeros[i]));
            ASSERT_TRUE(w.setFormula(i + 1, 2, QStringLiteral("A%1").arg(i + 1), numeros[i], {}));
        }
        w.setKnownResults(true);
        ASSERT_TRUE(w.save()) << w.error().toStdString();
    }
    // Its edit of the copy: the numbers again, one column over.
    ASSERT_TRUE(QFile::copy(copia, editado));
    {
        XlsxEditor e(editado);
        ASSERT_TRUE(e.isOpen()) << e.error().toStdString();
        for (int i = 0; i < n; ++i) ASSERT_TRUE(e.setCell(1, i + 1, 3, numeros[i]));
        ASSERT_TRUE(e.save()) << e.error().toStdString();
    }
    // Read back by the program: every number as it was, every formula as in the .xls.
    XlsReader r(xls);
    ASSERT_TRUE(r.isOpen());
    // A difference in the last bits of its numbers, made large: none to LibreOffice, which takes it
    // for 0, and thousands to Gnumeric, which keeps it: named, not one of them taken.
    EXPECT_FALSE(r.value(1, 2).isValid()) << muestra(r.value(1, 2));
    EXPECT_FALSE(r.problem(1, 2).isEmpty());
    const QStringList libros = {copia, propio, editado};
    for (int i = 0; i < libros.size(); ++i) {
        SCOPED_TRACE(libros[i].toStdString());
        XlsxReader x(libros[i]);
        ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
        for (int f = 1; f <= n; ++f) {
            EXPECT_TRUE(mismoDoble(x.value(f, 1), numeros[f - 1])) << f << ": " << muestra(x.value(f, 1));
            const QVariant b = i == 1 ? QVariant(numeros[f - 1]) : r.value(f, 2);
            if (b.isValid()) {
                EXPECT_TRUE(mismoDoble(x.value(f, 2), b.toDouble())) << "B" << f << ": " << muestra(x.value(f, 2)) << " / " << muestra(b);
            }
            if (i == 2) {
                EXPECT_TRUE(mismoDoble(x.value(f, 3), numeros[f - 1])) << "C" << f << ": " << muestra(x.value(f, 3));
            }
        }
    }
    // Read back by LibreOffice, recalculated: the copy and the edit as the .xls, cell by cell, and
    // the program's own book with its numbers.
    const QList<QStringList> guardados = kvtest::libreOfficeJuntos({{QStringList{xls} + libros, "xls", dir.filePath("lo"), true}}, &error);
    ASSERT_EQ(guardados.value(0).size(), 4) << error.toStdString();
    XlsReader lo(guardados[0][0]);
    ASSERT_TRUE(lo.isOpen()) << lo.error().toStdString();
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(libros[i - 1].toStdString());
        XlsReader o(guardados[0][i]);
        ASSERT_TRUE(o.isOpen()) << o.error().toStdString();
        for (int f = 1; f <= n; ++f) {
            EXPECT_TRUE(mismoDoble(o.value(f, 1), numeros[f - 1])) << "A" << f << ": " << muestra(o.value(f, 1));
            const QVariant b = i == 2 ? QVariant(numeros[f - 1]) : lo.value(f, 2);
            if (b.isValid()) {
                EXPECT_TRUE(mismoDoble(o.value(f, 2), b.toDouble())) << "B" << f << ": " << muestra(o.value(f, 2)) << " / " << muestra(b);
            }
        }
    }
}

} // namespace copia_fiel
