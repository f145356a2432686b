// The .xlsx the program writes of an .xls reads back as it was written: the formulas' results it
// knows stand as results with their own types (an error, a bool, a text), and the book is not
// asked to be calculated again when every result is known; a result it does not know still is.
#include "common/EscritoresXls.h"
#include "common/LectoresExternos.h"
#include "common/LibreOffice.h"
#include "common/ZipParte.h"
#include "core/XlsReader.h"
#include "core/XlsxEditor.h"
#include "core/XlsxFormula.h"
#include "core/XlsxReader.h"
#include "core/XlsxWriter.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An .xls as LibreOffice writes it, with an error, a true and a false, a text, a number, a date
// and an empty text as formula results.
TEST(XlsCopia, ACopyReadsBackAsTheXlsAndLibreOfficeShowsTheSame)
{
    if (!kvtest::hayLibreOffice()) GTEST_SKIP() << "sin LibreOffice";
    using C = kvtest::CeldaFods;
    QString error;
    const QString xls = kvtest::hechoPorLibreOffice("copia_resultados", {{"Resultados", {
        {C{"7"}, C{"=1/0"}, C{"=TRUE()"}, C{"=[.A1]>9"}, C{"=\"Bono \"&[.A1]"}, C{"=[.A1]*2.5", "moneda"},
         C{"=DATE(2026;3;2)", "fecha"}, C{"=IF([.A1]>5;\"\";1)"}, C{"=NA()"}},
    }}}, "xls", &error);
    ASSERT_FALSE(xls.isEmpty()) << error.toStdString();
    QTemporaryDir dir;
    const QString copia = dir.filePath("copia.xlsx");
    XlsReader r(xls);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    ASSERT_TRUE(r.saveAsXlsx(copia)) << r.error().toStdString();

    const QList<QVariant> celdas = {7.0, QStringLiteral("#DIV/0!"), true, false, QStringLiteral("Bono 7"), 17.5,
                                    QDate(2026, 3, 2), QVariant(), QStringLiteral("#N/A")};
    XlsxReader x(copia);
    ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
    for (int c = 1; c <= celdas.size(); ++c) {
        EXPECT_EQ(r.value(1, c), celdas[c - 1]) << c;
        EXPECT_EQ(x.value(1, c), celdas[c - 1]) << c;
    }
    EXPECT_TRUE(r.problems().isEmpty()) << r.problems().join('\n').toStdString();
    EXPECT_TRUE(x.problems().isEmpty()) << x.problems().join('\n').toStdString();
    EXPECT_FALSE(kvtest::parteZip(copia, "xl/workbook.xml").contains("fullCalcOnLoad"));
    const QByteArray hoja = kvtest::parteZip(copia, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(hoja.contains("t=\"e\"><f>1/0</f><v>#DIV/0!</v>")) << hoja.mid(hoja.indexOf("<sheetData>")).toStdString();
    EXPECT_TRUE(hoja.contains("t=\"b\"><f>TRUE</f><v>1</v>")) << hoja.mid(hoja.indexOf("<sheetData>")).toStdString();

    const QStringList csv = kvtest::libreOffice({xls, copia}, "csv", dir.filePath("csv"), &error);
    ASSERT_EQ(csv.size(), 2) << error.toStdString();
    const QList<QStringList> original = kvtest::leeCsv(csv[0]), devuelto = kvtest::leeCsv(csv[1]);
    // LibreOffice shows a logical result of an .xls in a General cell as 1 or 0, and of an .xlsx as
    // TRUE or FALSE, as it shows the .xls once it calculates it again; the rest alike.
    ASSERT_EQ(original.size(), 1);
    EXPECT_EQ(original[0], (QStringList{"7", "#DIV/0!", "1", "0", "Bono 7", "17.50", "02/03/2026", "", "#N/A"}));
    ASSERT_EQ(devuelto.size(), 1);
    EXPECT_EQ(devuelto[0], (QStringList{"7", "#DIV/0!", "TRUE", "FALSE", "Bono 7", "17.50", "02/03/2026", "", "#N/A"}));
}

namespace {

// The type a cell of the sheet's XML is stored with ("" a number; nothing when the cell is not there).
QString tipoEnLaHoja(const QByteArray& hoja, const QString& ref)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("<c r=\"%1\"([^>]*)>").arg(ref)).match(QString::fromUtf8(hoja));
    if (!m.hasMatch()) return QStringLiteral("(no está)");
    return QRegularExpression(QStringLiteral("\\st=\"([a-zA-Z]+)\"")).match(m.captured(1)).captured(1);
}

} // namespace

// A formula's result keeps its own kind in the copy: a text that spells an error, "TRUE" or a
// number stays a text, told from the error, the logical value and the number a formula gives,
// whether this reader works the formula out (="#N/A") or takes the result the .xls saved
// (T(...)); and the formulas that look at such a text see a text.
TEST(XlsCopia, ATextThatSpellsAnErrorALogicalValueOrANumberStaysAText)
{
    if (!kvtest::hayLibreOffice()) GTEST_SKIP() << "sin LibreOffice";
    using C = kvtest::CeldaFods;
    const struct {
        const char* ref;
        const char* formula;
        QVariant valor;      // as both readers give it
        const char* tipo;    // as the copy stores it
        const char* externo; // the type LibreOffice reads in the copy (a logical value is a number shown so)
        const char* muestra; // and what it shows
    } casos[] = {
        {"A1", "7", 7.0, "", "float", "7"},
        {"B1", "=\"#N/A\"", QStringLiteral("#N/A"), "str", "string", "#N/A"},
        {"C1", "=IF([.A1]>0;\"#DIV/0!\";1)", QStringLiteral("#DIV/0!"), "str", "string", "#DIV/0!"},
        {"D1", "=NA()", QStringLiteral("#N/A"), "e", "error", "#N/A"},
        {"E1", "=\"TRUE\"", QStringLiteral("TRUE"), "str", "string", "TRUE"},
        {"F1", "=TRUE()", true, "b", "float", "TRUE"},
        {"G1", "=\"12\"", QStringLiteral("12"), "str", "string", "12"},
        {"H1", "=[.A1]+5", 12.0, "", "float", "12"},
        {"I1", "=ISTEXT([.B1])", true, "b", "float", "TRUE"},
        {"J1", "=ISERROR([.C1])", false, "b", "float", "FALSE"},
        {"K1", "=T(\"#VALUE!\")", QStringLiteral("#VALUE!"), "str", "string", "#VALUE!"},
        {"L1", "=[.B1]&\"?\"", QStringLiteral("#N/A?"), "str", "string", "#N/A?"},
    };
    QList<C> fila;
    for (const auto& c : casos) fila << C{QString::fromUtf8(c.formula)};
    QString error;
    const QString xls = kvtest::hechoPorLibreOffice("copia_textos", {{"Textos", {fila}}}, "xls", &error);
    ASSERT_FALSE(xls.isEmpty()) << error.toStdString();
    QTemporaryDir dir;
    const QString copia = dir.filePath("copia.xlsx");
    XlsReader r(xls);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    ASSERT_TRUE(r.saveAsXlsx(copia)) << r.error().toStdString();
    XlsxReader x(copia);
    ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
    const QList<kvtest::HojaLibreOffice> fods = kvtest::leeFods(kvtest::libreOffice({copia}, "fods", dir.filePath("fods"), &error).value(0), &error);
    ASSERT_EQ(fods.size(), 1) << error.toStdString();
    const QByteArray hoja = kvtest::parteZip(copia, "xl/worksheets/sheet1.xml");
    for (int col = 1; col <= int(std::size(casos)); ++col) {
        const auto& c = casos[col - 1];
        SCOPED_TRACE(c.ref);
        EXPECT_EQ(r.value(1, col), c.valor);
        EXPECT_EQ(x.value(1, col), c.valor);
        // Only the error is one: the reader tells it from the texts that spell one.
        EXPECT_EQ(Xlsx::errorOf(x.cell(1, col)).isEmpty(), QLatin1String(c.tipo) != QLatin1String("e"));
        EXPECT_EQ(tipoEnLaHoja(hoja, QString::fromLatin1(c.ref)), QString::fromLatin1(c.tipo));
        EXPECT_EQ(fods[0].celdas.value({1, col}).tipo, QString::fromLatin1(c.externo));
        EXPECT_EQ(fods[0].celdas.value({1, col}).texto, QString::fromLatin1(c.muestra));
    }
    EXPECT_TRUE(r.problems().isEmpty()) << r.problems().join('\n').toStdString();
    EXPECT_TRUE(x.problems().isEmpty()) << x.problems().join('\n').toStdString();
    EXPECT_FALSE(kvtest::parteZip(copia, "xl/workbook.xml").contains("fullCalcOnLoad"));
}

// Cells that hold no formula keep their kind too: an error cell (as xlwt writes one) stays an
// error in the copy, a text that spells one stays a text, as a logical value and "TRUE" do.
TEST(XlsCopia, AnErrorCellIsCopiedAsAnErrorAndATextAsAText)
{
    if (const QString falta = kvtest::faltaEscritor("xlwt"); !falta.isEmpty()) GTEST_SKIP() << falta.toStdString();
    using T = kvtest::CasoLibro;
    const struct {
        T caso;
        const char* tipo; // as the copy stores it
        bool error;       // the reader's cell() is an error
    } casos[] = {
        {{T::Error, "#N/A"}, "e", true},
        {{T::Texto, "#N/A"}, "s", false},
        {{T::Error, "#DIV/0!"}, "e", true},
        {{T::Texto, "#DIV/0!"}, "s", false},
        {{T::Booleano, "TRUE"}, "b", false},
        {{T::Texto, "TRUE"}, "s", false},
    };
    kvtest::LibroCorpus libro;
    libro.formatos = {QStringLiteral("General")};
    for (const auto& c : casos) libro.casos << c.caso;
    QTemporaryDir dir;
    const QString xls = dir.filePath("xlwt.xls"), copia = dir.filePath("copia.xlsx");
    const QStringList fallas = kvtest::correJuntos({kvtest::escribeLibro("xlwt", libro, xls)});
    ASSERT_TRUE(fallas.value(0).isEmpty()) << fallas.value(0).toStdString();
    XlsReader r(xls);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    ASSERT_TRUE(r.saveAsXlsx(copia)) << r.error().toStdString();
    XlsxReader x(copia);
    ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
    const QByteArray hoja = kvtest::parteZip(copia, "xl/worksheets/sheet1.xml");
    for (int i = 0; i < int(std::size(casos)); ++i) {
        const auto& c = casos[i];
        const int fila = i + 2; // under the row of formats, beside the labels
        SCOPED_TRACE(c.caso.valor.toStdString());
        const QVariant valor = c.caso.tipo == T::Booleano ? QVariant(true) : QVariant(c.caso.valor);
        EXPECT_EQ(r.value(fila, 2), valor);
        EXPECT_EQ(x.value(fila, 2), valor);
        EXPECT_EQ(!Xlsx::errorOf(x.cell(fila, 2)).isEmpty(), c.error);
        EXPECT_EQ(tipoEnLaHoja(hoja, QStringLiteral("B%1").arg(fila)), QString::fromLatin1(c.tipo));
    }
}

// Whether a written book asks to be calculated when opened, and what its formulas read as then: a
// copy's results stand, one it does not know is saved without a result, left to be worked out.
TEST(XlsCopia, OnlyABookWhoseEveryResultIsKnownIsSavedAsCalculated)
{
    const struct {
        const char* caso;
        bool conocidos;
        QVariant ultimo; // the result of the last formula
        bool calcula;
    } casos[] = {
        {"resultados de una copia", true, 2.0, false},
        {"uno sin resultado", true, QVariant(), false},
        {"resultados sin garantia", false, 2.0, true},
    };
    QTemporaryDir dir;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString libro = dir.filePath(QString::fromLatin1(c.caso) + ".xlsx");
        {
            XlsxWriter w(libro);
            w.setKnownResults(c.conocidos);
            ASSERT_TRUE(w.addSheet("Hoja"));
            ASSERT_TRUE(w.setCell(1, 1, 1.0));
            ASSERT_TRUE(w.setFormula(1, 2, "ERROR.TYPE(A1)", Xlsx::errorValue("#N/A"), {}));
            ASSERT_TRUE(w.setFormula(1, 3, "A1=1", true, {}));
            ASSERT_TRUE(w.setFormula(1, 4, "\"N\"&A1", QStringLiteral("N1"), {}));
            ASSERT_TRUE(w.setFormula(1, 5, "A1*2", c.ultimo, {}));
            ASSERT_TRUE(w.save()) << w.error().toStdString();
        }
        EXPECT_EQ(kvtest::parteZip(libro, "xl/workbook.xml").contains("fullCalcOnLoad=\"1\""), c.calcula);
        if (!c.ultimo.isValid()) {
            EXPECT_TRUE(kvtest::parteZip(libro, "xl/worksheets/sheet1.xml").contains("<c r=\"E1\"><f>A1*2</f></c>"));
        }
        XlsxReader x(libro);
        ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
        // Calculated again by the reader, a function it does not know gives no result: named.
        const QList<QVariant> leidas = {1.0, c.calcula ? QVariant() : QVariant(QStringLiteral("#N/A")), true, QStringLiteral("N1"), 2.0};
        for (int col = 1; col <= leidas.size(); ++col) EXPECT_EQ(x.value(1, col), leidas[col - 1]) << col;
        EXPECT_EQ(x.problems(), c.calcula ? QStringList{Xlsx::formulaProblem("Hoja", 1, 2)} : QStringList());
    }
}

} // namespace

namespace {

// A book that counts its days from 1904: a plain number, a day worked out from it, a day a
// function gives and the number in a date cell.
const QList<kvtest::HojaFods> kLibro1904 = {{"Fechas", {{kvtest::CeldaFods{"45000"}, kvtest::CeldaFods{"=[.A1]+1", "fecha"},
                                                         kvtest::CeldaFods{"=DATE(2026;3;2)", "fecha"}, kvtest::CeldaFods{"45000", "fecha"}}}}};

} // namespace

// The copy of a book that counts its days from 1904 counts them so too, and a date the editor
// writes into such a book (its copy, or one LibreOffice saved) is the day given: the program and
// LibreOffice read every date as the .xls holds it.
TEST(XlsCopia, ABookThatCountsItsDaysFrom1904KeepsThemInItsCopyAndItsEdits)
{
    if (!kvtest::hayLibreOffice()) GTEST_SKIP() << "sin LibreOffice";
    QTemporaryDir dir;
    const QString fods = dir.filePath("fechas.fods");
    ASSERT_TRUE(kvtest::escribeFods(fods, kLibro1904, true));
    QString error;
    const QList<QStringList> hechos = kvtest::libreOfficeJuntos(
        {{{fods}, QStringLiteral("xls"), dir.filePath("xls")}, {{fods}, QStringLiteral("xlsx"), dir.filePath("xlsx")}}, &error);
    ASSERT_EQ(hechos.size(), 2) << error.toStdString();
    XlsReader r(hechos[0].value(0));
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    EXPECT_EQ(r.value(1, 4).toDate().daysTo(r.value(1, 2).toDate()), 1);
    EXPECT_EQ(r.value(1, 3).toDate(), QDate(2026, 3, 2));
    const QStringList libros = {dir.filePath("copia.xlsx"), hechos[1].value(0)};
    ASSERT_TRUE(r.saveAsXlsx(libros[0])) << r.error().toStdString();
    for (const QString& libro : libros) {
        SCOPED_TRACE(libro.toStdString());
        XlsxReader x(libro);
        ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
        EXPECT_TRUE(x.date1904());
        for (int c = 1; c <= 4; ++c) EXPECT_EQ(x.value(1, c), r.value(1, c)) << c;
        XlsxEditor e(libro);
        ASSERT_TRUE(e.setCell(1, 2, 1, QDate(2026, 12, 24)));
        ASSERT_TRUE(e.setCell(1, 2, 2, QDateTime(QDate(2026, 12, 31), QTime(8, 30))));
        ASSERT_TRUE(e.save()) << e.error().toStdString();
        XlsxReader y(libro);
        EXPECT_EQ(y.value(2, 1), QDate(2026, 12, 24));
        EXPECT_EQ(y.value(2, 2), QDateTime(QDate(2026, 12, 31), QTime(8, 30)));
        EXPECT_EQ(y.value(1, 2), r.value(1, 2));
    }
    const QStringList csv = kvtest::libreOffice({hechos[0].value(0), libros[0], libros[1]}, "csv", dir.filePath("csv"), &error);
    ASSERT_EQ(csv.size(), 3) << error.toStdString();
    const QList<QStringList> original = kvtest::leeCsv(csv[0]);
    ASSERT_FALSE(original.isEmpty());
    EXPECT_EQ(original[0].value(2), "02/03/2026");
    for (int i = 1; i < csv.size(); ++i) {
        const QList<QStringList> filas = kvtest::leeCsv(csv[i]);
        ASSERT_EQ(filas.size(), 2) << csv[i].toStdString();
        EXPECT_EQ(filas[0], original[0]) << csv[i].toStdString();
        EXPECT_EQ(filas[1].value(0), "24/12/2026");
        EXPECT_TRUE(filas[1].value(1).startsWith("31/12/2026")) << filas[1].value(1).toStdString();
    }
}

// The copy reads back as the .xls reads: each result known here is stored and trusted, and the
// one not known (a function not worked out here, from a writer that stores no results) is saved
// without a result and named as in the .xls; the book is not marked to be calculated whole.
TEST(XlsCopia, OnlyTheCellNotKnownIsLeftToBeWorkedOutInTheCopy)
{
    QTemporaryDir dir;
    const QString xls = dir.filePath("nomina.xls");
    QString error;
    ASSERT_TRUE(kvtest::escribeConXlwt(xls, {{"Nomina", {{"A1", 2, {}}, {"B1", "=A1*3", {}}, {"C1", "=RAND()", {}}, {"D1", "=B1+1", {}}}}}, &error))
        << error.toStdString();
    XlsReader r(xls);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    ASSERT_EQ(r.problems(), QStringList{Xlsx::formulaProblem("Nomina", 1, 3, Xlsx::BookSource::Generated)});
    const QString copia = dir.filePath("copia.xlsx");
    ASSERT_TRUE(r.saveAsXlsx(copia)) << r.error().toStdString();
    EXPECT_FALSE(kvtest::parteZip(copia, "xl/workbook.xml").contains("fullCalcOnLoad"));
    const QByteArray hoja = kvtest::parteZip(copia, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(QString::fromUtf8(hoja).contains(QRegularExpression(QStringLiteral("<c r=\"C1\"[^>]*><f>RAND\\(\\)</f></c>"))))
        << hoja.toStdString();
    EXPECT_TRUE(hoja.contains("<f>A1*3</f><v>6</v>")) << hoja.toStdString();
    XlsxReader x(copia);
    ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(x.value(1, c), r.value(1, c)) << c;
    // The same cell named; the copy, saved as calculated, advises saving it from a spreadsheet.
    EXPECT_EQ(x.problems(), QStringList{Xlsx::formulaProblem("Nomina", 1, 3)});

    // A formula this reader does not spell, and whose result it does not know, cannot be carried:
    // no copy that would read it as an empty cell.
    const QString otro = dir.filePath("romanos.xls");
    ASSERT_TRUE(kvtest::escribeConXlwt(otro, {{"Nomina", {{"A1", 2, {}}, {"B1", "=ROMAN(A1)", {}}}}}, &error)) << error.toStdString();
    XlsReader romanos(otro);
    ASSERT_EQ(romanos.problems(), QStringList{Xlsx::formulaProblem("Nomina", 1, 2, Xlsx::BookSource::Generated)});
    EXPECT_FALSE(romanos.saveAsXlsx(dir.filePath("romanos.xlsx")));
    EXPECT_TRUE(romanos.error().contains("la celda B1 de la hoja 'Nomina'")) << romanos.error().toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("romanos.xlsx")));
}

// A copy whose results are known but for one is read whole: its trusted results stand where
// working every formula out again would cost more than a book may (78 sums over 65,536 rows),
// and only the one not known is named.
TEST(XlsCopia, ACopyWithOneResultNotKnownIsNotRefusedForItsOtherFormulas)
{
    QTemporaryDir dir;
    const QString libro = dir.filePath("sumas.xlsx");
    {
        XlsxWriter w(libro);
        w.setKnownResults(true);
        ASSERT_TRUE(w.addSheet("Hoja"));
        for (int r = 1; r <= 800; ++r) ASSERT_TRUE(w.setCell(r, 1, r % 7));
        for (int r = 1; r <= 78; ++r) ASSERT_TRUE(w.setFormula(r, 2, "SUM(A$1:A$65536)", 2397.0, {}));
        ASSERT_TRUE(w.setFormula(1, 3, "RAND()", QVariant(), {}));
        ASSERT_TRUE(w.save()) << w.error().toStdString();
    }
    XlsxReader x(libro);
    ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
    EXPECT_EQ(x.value(78, 2).toDouble(), 2397);
    EXPECT_EQ(x.problems(), QStringList{Xlsx::formulaProblem("Hoja", 1, 3)});
}
