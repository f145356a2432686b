// Old .xls workbooks read from their own records: sheets, typed values, the results of formulas,
// the .xlsx made from one, and refusals.
#include "common/Fixture.h"
#include "common/LectoresExternos.h"
#include "common/LibreOffice.h"
#include "common/LibroXls.h"
#include "common/QtPrinters.h"
#include "common/ZipParte.h"
#include "core/XlsReader.h"
#include "core/Xlsx.h"
#include "core/XlsxFormula.h"
#include "core/XlsxReader.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <gtest/gtest.h>

namespace {

// Runs a program nobody here wrote; empty when it ended well, else what it said.
QString corre(const QString& programa, const QStringList& argumentos, const QByteArray& entrada = {})
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForStarted(10000)) return programa + QStringLiteral(" no arranca");
    p.write(entrada);
    p.closeWriteChannel();
    const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return ok ? QString() : programa + QStringLiteral(": ") + QString::fromUtf8(p.readAllStandardError());
}

// An .xls written by Perl's Spreadsheet::WriteExcel (in the 1904 date system when asked): the
// lines see the sheet as $ws, the book as $wb and the formats $moneda (#,##0.00) and $fecha
// (dd/mm/yyyy).
QString escribeConWriteExcel(const QString& xls, const QString& lineas, bool de1904 = false)
{
    const QString guion = QStringLiteral("use Spreadsheet::WriteExcel;\n"
                                         "my $wb = Spreadsheet::WriteExcel->new($ARGV[0]) or die;\n") +
                          (de1904 ? QStringLiteral("$wb->set_1904();\n") : QString()) +
                          QStringLiteral("my $ws = $wb->add_worksheet('Hoja');\n"
                                         "my $moneda = $wb->add_format(num_format => '#,##0.00');\n"
                                         "my $fecha = $wb->add_format(num_format => 'dd/mm/yyyy');\n") +
                          lineas + QStringLiteral("\n$wb->close();\n");
    return corre(QStringLiteral("perl"), {QStringLiteral("-"), xls}, guion.toUtf8());
}

QVariant celda(const XlsReader& r, const char* ref)
{
    int fila = 0, col = 0;
    return Xlsx::parseCellRef(ref, fila, col) ? r.value(fila, col) : QVariant(QStringLiteral("referencia mala"));
}

QString problema(const XlsReader& r, const char* ref)
{
    int fila = 0, col = 0;
    return Xlsx::parseCellRef(ref, fila, col) ? r.problem(fila, col) : QStringLiteral("referencia mala");
}

} // namespace

TEST(XlsReader, ReadsSheetsAndTypedValues)
{
    const QString f = kvtest::fixturePath("solicitud_horarios.xls");
    EXPECT_TRUE(XlsReader::isOleFile(f));
    XlsReader r(f);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    EXPECT_EQ(r.sheetNames(), QStringList({"Cambios", "Notas"}));
    EXPECT_EQ(r.currentSheet(), 1);
    EXPECT_EQ(r.lastRow(), 6);
    const struct { int fila, columna; QVariant valor; } celdas[] = {
        {2, 1, QStringLiteral("EMPLEADO")},
        {3, 1, 10.0},
        {4, 3, QDate(2026, 3, 9)},
        {6, 4, QString::fromUtf8("sábado")},
        {1, 2, QVariant()},  // empty
        {99, 1, QVariant()}, // past the used range
    };
    for (const auto& c : celdas) EXPECT_EQ(r.value(c.fila, c.columna), c.valor) << c.fila << "," << c.columna;
    ASSERT_TRUE(r.selectSheet(2));
    EXPECT_EQ(r.value(2, 2).toDouble(), 3.5);
    EXPECT_FALSE(r.selectSheet(3));
    EXPECT_FALSE(r.value(1, 1).isValid()); // no sheet selected after a failed selection
}

TEST(XlsReader, RefusesWhatIsNoWorkbook)
{
    QTemporaryDir dir;
    QFile t(dir.filePath("texto.xls"));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("no es un libro");
    t.close();
    EXPECT_FALSE(XlsReader::isOleFile(t.fileName()));
    for (const QString& f : {t.fileName(), dir.filePath("no.xls")}) {
        XlsReader r(f);
        EXPECT_FALSE(r.isOpen());
        EXPECT_TRUE(r.error().contains(f)) << r.error().toStdString();
        EXPECT_EQ(r.sheetCount(), 0);
    }
}

// Two sheets that name the same records are a damaged file: read as they were, a small file
// naming one large sheet many times took memory and time without bound. The fixture's two
// sheet entries both name the one worksheet it holds.
TEST(XlsReader, RefusesSheetsThatShareTheirRecords)
{
    const QString f = kvtest::fixturePath("hojas_compartidas.xls");
    XlsReader r(f);
    EXPECT_FALSE(r.isOpen());
    EXPECT_TRUE(r.error().contains(f) && r.error().contains(QString::fromUtf8("está dañado"))) << r.error().toStdString();
}

// A few hundred bytes of .xls whose formula, without a stored result, sums twenty ranges of a
// million cells each (in one cell, then in five): the book is refused by name at once, never read
// as empty cells, nor copied; a range of that size alone is still worked out.
TEST(XlsReader, ABookWhoseFormulasWouldVisitTooManyCellsIsRefusedByName)
{
    QTemporaryDir dir;
    const QByteArray suma = kvtest::sumaXls(QList<kvtest::RangoXls>(20, {1, 1, 62500, 16})); // A1:P62500
    const QString rechazo = QStringLiteral("El libro '%1' tiene fórmulas sin resultado guardado que recorren demasiadas celdas para "
                                           "calcularlas: ábralo y guárdelo en su hoja de cálculo.");
    auto escribe = [&dir](const QString& nombre, const QList<kvtest::HojaXls>& hojas) {
        QFile f(dir.filePath(nombre));
        if (!f.open(QIODevice::WriteOnly) || f.write(kvtest::libroXls(hojas)) < 0) return QString();
        return f.fileName();
    };
    // A range is worked out over the cells its sheet holds: these sheets hold their far corner.
    for (int celdas : {1, 5}) {
        kvtest::HojaXls hoja{"Pesada", {{1, 1, 7.0, {}}, {62500, 16, 1.0, {}}}};
        for (int k = 0; k < celdas; ++k) hoja.celdas << kvtest::CeldaXls{1 + k, 20, {}, suma};
        const QString f = escribe(QStringLiteral("pesada%1.xls").arg(celdas), {hoja});
        ASSERT_FALSE(f.isEmpty());
        QElapsedTimer t;
        t.start();
        XlsReader r(f);
        EXPECT_LT(t.elapsed(), 5000) << celdas; // hours before the budget
        EXPECT_FALSE(r.isOpen()) << celdas;
        EXPECT_FALSE(r.isProtected());
        EXPECT_EQ(r.error(), rechazo.arg(f));
    }

    // Refused on its second sheet: the first reads (its sums worked out); then nothing does.
    const QString f = escribe("segunda.xls", {
        {"Datos", {{1, 1, 2.0, {}}, {2, 1, 3.0, {}}, {3, 1, QStringLiteral("texto"), {}},
                   {1, 20, {}, kvtest::sumaXls({{1, 1, 62500, 16}})}, {2, 20, {}, kvtest::sumaXls({{1, 1, 3, 1}, {2, 1, 2, 1}})}}},
        {"Pesada", {{1, 20, {}, suma}, {62500, 16, 1.0, {}}}},
    });
    XlsReader r(f);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    EXPECT_EQ(r.sheetNames(), QStringList({"Datos", "Pesada"}));
    EXPECT_EQ(r.value(1, 20), QVariant(5.0)); // a million cells in one range
    EXPECT_EQ(r.value(2, 20), QVariant(8.0));
    EXPECT_EQ(r.value(3, 1), QVariant("texto"));
    EXPECT_FALSE(r.selectSheet(2));
    EXPECT_EQ(r.error(), rechazo.arg(f));
    EXPECT_FALSE(r.selectSheet(1));
    EXPECT_FALSE(r.value(1, 1).isValid());
    const QString copia = dir.filePath("segunda.xlsx");
    XlsReader otro(f);
    EXPECT_FALSE(otro.saveAsXlsx(copia));
    EXPECT_EQ(otro.error(), rechazo.arg(f));
    EXPECT_FALSE(QFileInfo::exists(copia));
}

// The shared text table of a book is read once for all its sheets: a text there that is cut
// short damages the sheets that show it, never reads as an empty cell.
TEST(XlsReader, ATextCutShortInTheSharedTableDamagesItsSheet)
{
    QTemporaryDir dir;
    const QString f = dir.filePath("cortado.xls");
    QString error;
    ASSERT_TRUE(kvtest::escribeConXlwt(f, {{"Buena", {{"A1", 7, {}}}}, {"Mala", {{"A1", 5, {}}, {"B1", "ABCDEFGH", {}}}}}, &error))
        << error.toStdString();
    QFile libro(f);
    ASSERT_TRUE(libro.open(QIODevice::ReadWrite));
    QByteArray b = libro.readAll();
    // The table's last text: its length, an option byte of 8-bit characters, the characters.
    const qsizetype at = b.indexOf(QByteArray("\x08\x00\x00" "ABCDEFGH", 11));
    ASSERT_GT(at, 0);
    b[at] = char(200);
    libro.seek(0);
    libro.write(b);
    libro.close();
    XlsReader r(f);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    EXPECT_EQ(r.value(1, 1), QVariant(7.0));
    EXPECT_FALSE(r.selectSheet(2));
    EXPECT_EQ(r.error(), Xlsx::damagedSheet("Mala", f));
}

// xlwt writes every formula with an empty text for its result, and nothing in the book shows it
// was ever calculated: no such text is a result. Each formula the readers can work out is
// worked out; every other one is named, never read as empty or 0 (a payroll sheet's amounts, a
// DATEVALUE date).
TEST(XlsReader, AFormulaOfABookNeverCalculatedIsWorkedOutOrNamed)
{
    QTemporaryDir dir;
    const QString f = dir.filePath("nomina.xls");
    const QString fecha = "dd/mm/yyyy";
    QString error;
    ASSERT_TRUE(kvtest::escribeConXlwt(f, {{"Nomina", {
        {"A1", 100, {}}, {"B1", 2.5, {}}, {"C1", "=A1*2", {}}, {"D1", "=DATE(2026,3,16)", fecha},
        {"A2", "=SUM(A1:B1)", {}}, {"B2", "=IF(A1>50,A1,0)", {}}, {"C2", "=LOOKUP(100,A1:B1)", {}},
        {"D2", "=DATEVALUE(\"16/03/2026\")", fecha},
        {"A3", "=Tasas!A1*2", {}}, {"B3", "=ROUND(B1*3.333,2)", {}}, {"C3", "=INDEX(A1:B1,1,MATCH(2.5,A1:B1,0))", {}},
        {"D3", "=CODE(\"A\")", {}}, {"E3", "=IF(A1>500,1,\"\")", {}},
    }}, {"Tasas", {{"A1", 3.5, {}}}}}, &error)) << error.toStdString();
    XlsReader r(f);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    const struct { const char* ref; QVariant valor; } trabajadas[] = {
        {"A1", 100.0}, {"C1", 200.0}, {"D1", QDate(2026, 3, 16)}, {"A2", 102.5}, {"B2", 100.0},
        {"E3", QVariant()}, // an empty text worked out: an empty cell
        {"C3", 2.5},        // a lookup by an exact key
        {"A3", 7.0},        // a cell of another sheet
        {"B3", 8.33},       // ROUND, of 8.3325
    };
    for (const auto& c : trabajadas) {
        int fila = 0, col = 0;
        ASSERT_TRUE(Xlsx::parseCellRef(c.ref, fila, col));
        EXPECT_EQ(r.value(fila, col), c.valor) << c.ref;
        EXPECT_TRUE(r.problem(fila, col).isEmpty()) << c.ref;
    }
    // LOOKUP, DATEVALUE, CODE.
    for (const char* ref : {"C2", "D2", "D3"}) {
        int fila = 0, col = 0;
        ASSERT_TRUE(Xlsx::parseCellRef(ref, fila, col));
        EXPECT_FALSE(r.value(fila, col).isValid()) << ref;
        EXPECT_EQ(r.problem(fila, col), Xlsx::formulaProblem("Nomina", fila, col, Xlsx::BookSource::Generated)) << ref;
    }
    EXPECT_EQ(r.problems().size(), 3);
}

// LibreOffice saves the result of a formula that gives a text, in a date cell of an .xls, as 0
// (it shows the text, worked out again when it opens the book): such a 0 is no result, never
// the zero date. A date cell holding 0 itself reads as its number. The .xlsx LibreOffice writes
// of the same book keeps the text.
TEST(XlsReader, AZeroInADateCellIsNeverADate)
{
    using C = kvtest::CeldaFods;
    const QList<kvtest::HojaFods> hojas{{"Fechas", {{
        C{"=TEXT(DATE(2026;3;16);\"dd/mm/yyyy\")", "fecha"}, C{"=IF(1>2;DATE(2026;3;16);\"\")", "fecha"}, C{"0", "fecha"},
        C{"=IF(1>2;1;\"\")"}, C{"=DATE(2026;3;16)", "fecha"}, C{"=0*1", "fecha"}, C{"46097", "fecha"},
    }}}};
    QString error;
    const QString xls = kvtest::hechoPorLibreOffice("fechas", hojas, "xls", &error);
    ASSERT_FALSE(xls.isEmpty()) << error.toStdString();
    const QString xlsx = kvtest::hechoPorLibreOffice("fechas", hojas, "xlsx", &error);
    ASSERT_FALSE(xlsx.isEmpty()) << error.toStdString();
    XlsReader r(xls);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    XlsxReader x(xlsx);
    ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
    const QVariant nada;
    const struct { int col; std::optional<QVariant> xls; bool nombrada; QVariant xlsx; } casos[] = {
        {1, nada, true, QStringLiteral("16/03/2026")}, // TEXT in a date cell
        {2, nada, false, nada},                         // the usual blank date, worked out
        {3, 0.0, false, 0.0},                           // a 0 typed in a date cell
        {4, nada, false, nada},                         // an empty text in a calculated book is one
        {5, QDate(2026, 3, 16), false, QDate(2026, 3, 16)},
        {6, 0.0, false, 0.0},                           // worked out again: 0 is no date either
        {7, QDate(2026, 3, 16), false, QDate(2026, 3, 16)},
    };
    for (const auto& c : casos) {
        if (c.xls) {
            EXPECT_EQ(r.value(1, c.col), *c.xls) << c.col;
        }
        EXPECT_EQ(r.problem(1, c.col), c.nombrada ? Xlsx::formulaProblem("Fechas", 1, c.col, Xlsx::BookSource::XlsCalculated) : QString()) << c.col;
        EXPECT_EQ(x.value(1, c.col), c.xlsx) << c.col;
        EXPECT_TRUE(x.problem(1, c.col).isEmpty()) << c.col;
    }
    // Saved again as .xls the book would hold the same: as .xlsx, the text.
    EXPECT_EQ(r.problem(1, 1), QString::fromUtf8("La celda A1 de la hoja Fechas tiene una fórmula cuyo resultado no queda guardado en "
                                                 "un libro .xls: abra el libro en su hoja de cálculo y guárdelo como .xlsx."));
}

// A book LibreOffice writes as .xls, with formulas of every result kind, a formula filled down
// (shared), a reference to another sheet, a merged bold title on a fill, money and date formats.
class XlsDeLibreOffice : public ::testing::Test {
protected:
    void SetUp() override
    {
        using C = kvtest::CeldaFods;
        QString error;
        xls = kvtest::hechoPorLibreOffice("captura", {
            {"Captura", {
                {C{"Captura de marzo", "titulo", 3}},
                {C{"INICIO INSTRUCCIONES"}, C{"EMP"}, C{"CON5"}, C{"FEC5"}, C{"COM5"}},
                {C{}, C{"7"}, C{"=617.25*2", "moneda"}, C{"=DATE(2026;3;2)", "fecha"}, C{"=\"Bono \"&[.B3]"}},
                {C{}, C{"=[.B3]+1"}, C{"=SUM([.C3:.C3])/2", "moneda"}, C{"=[.B3]>5"}, C{"=1/0"}},
                {C{"FIN INSTRUCCIONES"}},
                {C{"1"}, C{"=[.A6]*2"}},
                {C{"2"}, C{"=[.A7]*2"}},
                {C{"3"}, C{"=[.A8]*2"}},
                {C{"=[$Notas.B1]*10"}, C{"=IF([.B3]>5;\"\";1)"}, C{"1234.5", "moneda"}},
            }},
            {"Notas", {{C{"Tasa"}, C{"3.5"}}}},
        }, "xls", &error);
        ASSERT_FALSE(xls.isEmpty()) << error.toStdString();
    }
    QTemporaryDir dir;
    QString xls;
};

TEST_F(XlsDeLibreOffice, FormulaCellsGiveTheResultTheSpreadsheetStored)
{
    XlsReader r(xls);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    const struct { int fila, columna; QVariant valor; } celdas[] = {
        {3, 3, 1234.5},
        {3, 4, QDate(2026, 3, 2)}, // a date result reads as a date, as its format shows it
        {3, 5, QStringLiteral("Bono 7")},
        {4, 2, 8.0},
        {4, 3, 617.25},
        {4, 4, true},
        {4, 5, QStringLiteral("#DIV/0!")},
        {6, 2, 2.0}, {7, 2, 4.0}, {8, 2, 6.0}, // filled down: one formula shared by the range
        {9, 1, 35.0},                         // another sheet's cell
        {9, 2, QVariant()},                   // an empty text result is an empty cell
        {9, 3, 1234.5},
    };
    for (const auto& c : celdas) EXPECT_EQ(r.value(c.fila, c.columna), c.valor) << c.fila << "," << c.columna;
    EXPECT_TRUE(r.problems().isEmpty()) << r.problems().join('\n').toStdString();
}

TEST_F(XlsDeLibreOffice, ItsXlsxCopyShowsWhatTheXlsShows)
{
    const QString copia = dir.filePath("copia.xlsx");
    XlsReader r(xls);
    ASSERT_TRUE(r.saveAsXlsx(copia)) << r.error().toStdString();
    EXPECT_EQ(r.currentSheet(), 1);

    QString error;
    const QJsonObject libro = kvtest::libroExterno(copia, &error);
    ASSERT_FALSE(libro.isEmpty()) << error.toStdString();
    const QJsonObject hoja = libro.value("sheets").toArray().at(0).toObject();
    EXPECT_EQ(hoja.value("merged").toArray(), QJsonArray{"A1:C1"});
    const struct { const char* ref; const char* formula; QJsonValue resultado; const char* formato; } formulas[] = {
        {"C3", "=617.25*2", 1234.5, "#,##0.00"},
        {"D3", "=DATE(2026,3,2)", "2026-03-02T00:00:00", "dd/mm/yyyy"},
        {"E3", "=\"Bono \"&B3", "Bono 7", "General"},
        {"B4", "=B3+1", 8, "General"},
        {"C4", "=SUM(C3:C3)/2", 617.25, "#,##0.00"},
        {"D4", "=B3>5", true, "General"},
        {"E4", "=1/0", "#DIV/0!", "General"},
        {"B7", "=A7*2", 4, "General"},
        {"A9", "=Notas!B1*10", 35, "General"},
        {"B9", "=IF(B3>5,\"\",1)", QJsonValue(), "General"},
    };
    for (const auto& f : formulas) {
        const QJsonObject c = kvtest::celdaExterna(libro, 0, f.ref);
        EXPECT_TRUE(c.value("f").toBool()) << f.ref;
        EXPECT_EQ(c.value("v").toString().toUpper(), QString::fromUtf8(f.formula).toUpper()) << f.ref;
        EXPECT_EQ(c.value("r"), f.resultado) << f.ref;
        EXPECT_EQ(c.value("fmt").toString().toLower(), QString::fromUtf8(f.formato).toLower()) << f.ref;
    }
    const QJsonObject titulo = kvtest::celdaExterna(libro, 0, "A1");
    EXPECT_EQ(titulo.value("v").toString(), "Captura de marzo");
    EXPECT_TRUE(titulo.value("bold").toBool());
    EXPECT_EQ(titulo.value("fill").toString(), "FFFFFF00");
    EXPECT_EQ(titulo.value("border").toArray(), (QJsonArray{"thin", "thin", "thin", "thin"}));
    EXPECT_EQ(kvtest::celdaExterna(libro, 1, "B1").value("v").toDouble(), 3.5);

    // LibreOffice shows every cell of the copy as it shows the .xls: values, results, formats.
    const QStringList csv = kvtest::libreOffice({xls, copia}, "csv", dir.filePath("csv"), &error);
    ASSERT_EQ(csv.size(), 2) << error.toStdString();
    const QList<QStringList> original = kvtest::leeCsv(csv[0]), devuelto = kvtest::leeCsv(csv[1]);
    ASSERT_EQ(original.size(), 9);
    EXPECT_EQ(original[2], (QStringList{"", "7", "1,234.50", "02/03/2026", "Bono 7"}));
    // (A logical result, which it shows as 1 in the .xls's General cell, as TRUE in the .xlsx.)
    QList<QStringList> esperado = original;
    ASSERT_EQ(esperado[3].value(3), "1");
    esperado[3][3] = "TRUE";
    EXPECT_EQ(devuelto, esperado);
}

TEST_F(XlsDeLibreOffice, ADamagedFileIsRefusedOrReadNeverReadPastItsEnd)
{
    QFile f(xls);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bueno = f.readAll();
    const QString malo = dir.filePath("malo.xls"), copia = dir.filePath("malo.xlsx");
    quint32 semilla = 70;
    auto azar = [&semilla] { return semilla = semilla * 1103515245u + 12345u; };
    int abiertos = 0, rechazados = 0;
    for (int k = 0; k < 160; ++k) {
        QByteArray b = bueno;
        if (k < 40) {
            b.truncate(qsizetype(bueno.size()) * k / 40); // cut anywhere
        } else {
            for (int n = 0; n < 1 + k % 8; ++n) b[azar() % b.size()] = char(azar() >> 8); // bytes changed anywhere
        }
        QFile m(malo);
        ASSERT_TRUE(m.open(QIODevice::WriteOnly | QIODevice::Truncate));
        m.write(b);
        m.close();
        XlsReader r(malo);
        if (!r.isOpen()) {
            ++rechazados;
            EXPECT_FALSE(r.error().isEmpty()) << k;
            continue;
        }
        ++abiertos;
        for (int h = 1; h <= r.sheetCount(); ++h)
            if (r.selectSheet(h))
                for (int fila = 1; fila <= qMin(r.lastRow(), 50); ++fila)
                    for (int c = 1; c <= qMin(r.lastColumn(), 10); ++c) r.value(fila, c);
        QFile::remove(copia);
        if (!r.saveAsXlsx(copia)) {
            EXPECT_FALSE(QFileInfo::exists(copia));
        }
    }
    EXPECT_GT(rechazados, 0);
    EXPECT_GT(abiertos, 0);
}

// Spreadsheet::WriteExcel stores 0 as every formula's result and asks for each to be worked out
// on opening, with nothing in the book that shows it was calculated. Each formula the readers work
// out reads as its value (a payroll amount, an employee number, a text, a date); any other is
// named, never read as 0.
TEST(XlsReader, AResultAWriterAsksToWorkOutAgainIsNoResult)
{
    QTemporaryDir dir;
    const QString f = dir.filePath("writeexcel.xls");
    const QString error = escribeConWriteExcel(f, R"(
$ws->write('A1', 100);
$ws->write('B1', '=617.25*2', $moneda);
$ws->write('C1', '=5+5');
$ws->write('D1', '=IF(1>0,"ALTO","BAJO")', $moneda);
$ws->write('E1', '=DATE(2026,3,16)', $fecha);
$ws->write('F1', '=LOOKUP(100,A1:B1)', $moneda);
$ws->write('G1', '=A1>5');
$ws->write('H1', '="Bono "&A1');
$ws->write('A2', '=UPPER(LEFT("abcdef",3))&MID("xyz",2,1)&REPT("-",2)');
$ws->write('B2', '=CHOOSE(2,"a","b")');
$ws->write('C2', '=TRIM("  a   b ")');
$ws->write('D2', '=PROPER("juan o\'neil")');
$ws->write('E2', '=SUBSTITUTE("a-b-c","-","/",2)');
$ws->write('F2', '=CONCATENATE("x",B1/1000,LOWER("Y"))');
$ws->write('G2', '=IF(A1="",1,LEN("abc"))');
$ws->write('H2', '=ROUND(B1,0)');
)");
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    XlsReader r(f);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    const struct { const char* ref; QVariant valor; } casos[] = {
        {"B1", 1234.5}, {"C1", 10.0}, {"D1", QStringLiteral("ALTO")}, {"E1", QDate(2026, 3, 16)}, {"G1", true},
        {"H1", QStringLiteral("Bono 100")}, {"A2", QStringLiteral("ABCy--")}, {"B2", QStringLiteral("b")},
        {"C2", QStringLiteral("a b")}, {"D2", QStringLiteral("Juan O'Neil")}, {"E2", QStringLiteral("a-b/c")},
        {"F2", QStringLiteral("x1.2345y")}, {"G2", 3.0}, {"H2", 1235.0},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(celda(r, c.ref), c.valor) << c.ref;
        EXPECT_TRUE(problema(r, c.ref).isEmpty()) << c.ref;
    }
    EXPECT_FALSE(celda(r, "F1").isValid());
    EXPECT_EQ(r.problems(), QStringList{Xlsx::formulaProblem("Hoja", 1, 6, Xlsx::BookSource::Generated)});
}

// LibreOffice saves a formula that gives a text, in a cell formatted for numbers, as the number 0
// without its text (and shows the text, worked out again on opening): a result of a kind the
// formula cannot give is none. Worked out where the readers can, named where they cannot; a
// result of the formula's own kind stands, those the readers work out and those they cannot.
TEST(XlsReader, AResultOfAKindItsFormulaCannotGiveIsNoResult)
{
    using C = kvtest::CeldaFods;
    QString error;
    const QString xls = kvtest::hechoPorLibreOffice("textos_en_numeros", {{"Hoja", {{
        C{"=IF(1>0;\"ALTO\";\"BAJO\")", "moneda"}, C{"=UPPER(\"abc\")&[.F1]", "moneda"}, C{"=TEXT(1234.5;\"0.0\")", "moneda"},
        C{"=617.25*2", "moneda"}, C{"=ROUND(2.345;2)", "moneda"}, C{"7"}, C{"=T(\"hola\")"}, C{"=[.F1]>5"},
    }}}}, "xls", &error);
    ASSERT_FALSE(xls.isEmpty()) << error.toStdString();
    XlsReader r(xls);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    const struct { const char* ref; QVariant valor; } casos[] = {
        {"A1", QStringLiteral("ALTO")}, {"B1", QStringLiteral("ABC7")}, {"C1", QVariant()}, {"D1", 1234.5}, {"E1", 2.35},
        {"G1", QStringLiteral("hola")}, {"H1", true},
    };
    for (const auto& c : casos) EXPECT_EQ(celda(r, c.ref), c.valor) << c.ref;
    EXPECT_EQ(r.problems(), QStringList{Xlsx::formulaProblem("Hoja", 1, 3, Xlsx::BookSource::XlsCalculated)});
}

// The .xls format calls a function newer than itself (IFERROR, IFNA) through a name: worked out
// as in an .xlsx, its genuine 0 and its text in a cell formatted for numbers included.
TEST(XlsReader, AFunctionCalledThroughANameIsWorkedOut)
{
    using C = kvtest::CeldaFods;
    QString error;
    const QString xls = kvtest::hechoPorLibreOffice("llamadas_por_nombre", {{"Hoja", {
        {C{"5"}, C{"=IFERROR([.A1]/[.A2];0)", "moneda"}, C{"=IFERROR(VLOOKUP(9;[.A1:.A2];1;0);0)", "moneda"},
         C{"=IFNA(VLOOKUP(9;[.A1:.A2];1;0);\"no\")", "moneda"}, C{"=IFERROR([.A1]*2;0)"}, C{"=SUM([.B1:.E1])+IFERROR(1/0;1)", "moneda"}},
        {C{"0"}, C{"=IFERROR(VLOOKUP(5;[.A1:.A2];1;0);\"x\")", "moneda"}, C{"=IFNA(1/0;3)"}},
    }}}, "xls", &error);
    ASSERT_FALSE(xls.isEmpty()) << error.toStdString();
    XlsReader r(xls);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    const struct { const char* ref; QVariant valor; } casos[] = {
        {"B1", 0.0}, {"C1", 0.0}, {"D1", QStringLiteral("no")}, {"E1", 10.0}, {"F1", 11.0},
        {"B2", 5.0}, {"C2", QStringLiteral("#DIV/0!")},
    };
    for (const auto& c : casos) EXPECT_EQ(celda(r, c.ref), c.valor) << c.ref;
    EXPECT_TRUE(r.problems().isEmpty()) << r.problems().join('\n').toStdString();
}

// Where the reader cannot tell what the spreadsheet gives (numbers equal to fifteen digits but not
// to the bit, a remainder with no value), the result the sender's spreadsheet saved stands; in a
// book of a writer that calculates nothing, the cell is named. A formula over a cell that is named
// is named too, its saved result never read in its place.
TEST(XlsReader, WhatTheReaderCannotTellIsTheSendersOrNamed)
{
    using C = kvtest::CeldaFods;
    QString error;
    const QString xls = kvtest::hechoPorLibreOffice("sin_certeza", {{"Hoja", {
        {C{"=1E+15+1>1E+15"}, C{"=MOD(-1E-20;1)"}, C{"=[.D2]<[.D3]"}, C{"100"}, C{"=[.A1]=TRUE()"}},
        {C{}, C{}, C{}, C{"1"}},
        {C{}, C{}, C{}, C{"=1+5E-15"}},
        {C{}, C{}, C{}, C{"=TEXT(1234.5;\"0.0\")", "moneda"}},
        {C{}, C{}, C{}, C{"=SUM([.D1:.D4])", "moneda"}},
    }}}, "xls", &error);
    ASSERT_FALSE(xls.isEmpty()) << error.toStdString();
    XlsReader r(xls);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    const struct { const char* ref; QVariant valor; } casos[] = {
        {"A1", true}, {"B1", QStringLiteral("#VALUE!")}, {"C1", true}, {"E1", true}, {"D4", QVariant()}, {"D5", QVariant()},
    };
    for (const auto& c : casos) EXPECT_EQ(celda(r, c.ref), c.valor) << c.ref;
    const auto xls_ = Xlsx::BookSource::XlsCalculated;
    EXPECT_EQ(r.problems(), (QStringList{Xlsx::formulaProblem("Hoja", 4, 4, xls_), Xlsx::formulaProblem("Hoja", 5, 4, xls_)}));

    QTemporaryDir dir;
    const QString f = dir.filePath("openpyxl.xlsx");
    ASSERT_TRUE(kvtest::escribeConOpenpyxl(f, {{"Hoja", {
        {"A1", "=1E+15+1>1E+15", {}}, {"B1", "=MOD(-1E-20,1)", {}}, {"C1", "=D2<D3", {}}, {"D2", 1, {}}, {"D3", "=1+5E-15", {}},
    }}}, &error)) << error.toStdString();
    XlsxReader x(f);
    ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
    EXPECT_EQ(x.value(1, 3), QVariant(true));
    const auto nuevo = Xlsx::BookSource::Generated;
    EXPECT_EQ(x.problems(), (QStringList{Xlsx::formulaProblem("Hoja", 1, 1, nuevo), Xlsx::formulaProblem("Hoja", 1, 2, nuevo)}));
}

// A formula may look into another sheet of the book: LibreOffice saves the text such a lookup or
// reference finds, in a cell formatted for numbers, as 0; worked out, the cell reads the text.
// A cell there that holds a formula gives its saved result where that can be trusted, as a cell
// of the formula's own sheet does. The .xlsx of the same book reads the same.
TEST(XlsReader, AFormulaReadsTheBooksOtherSheets)
{
    using C = kvtest::CeldaFods;
    const QList<kvtest::HojaFods> hojas{
        {"Captura", {{
            C{"=VLOOKUP(\"A\";[$Tabla.A1:.B2];2;0)", "moneda"}, C{"=['Hoja 2'.A1]", "moneda"}, C{"=[$Tabla.C1]*2", "moneda"},
            C{"=VLOOKUP(\"Z\";[$Tabla.A1:.B2];2;0)", "moneda"}, C{"=SUM([$Tabla.D1:.D2])", "moneda"},
            C{"=VLOOKUP(\"B\";[$Tabla.A1:.E2];5;0)", "moneda"},
        }}},
        {"Tabla", {{C{"A"}, C{"UNO"}, C{"=5+1"}, C{"1.5"}, C{"=\"SEIS\""}}, {C{"B"}, C{"DOS"}, C{}, C{"2"}, C{"=UPPER(\"siete\")"}}}},
        {"Hoja 2", {{C{"TRES"}}}},
    };
    const QList<QVariant> leidas = {QStringLiteral("UNO"), QStringLiteral("TRES"), 12.0, QStringLiteral("#N/A"), 3.5,
                                    QStringLiteral("SIETE")};
    for (const QString formato : {"xls", "xlsx"}) {
        SCOPED_TRACE(formato.toStdString());
        QString error;
        const QString libro = kvtest::hechoPorLibreOffice("otras_hojas", hojas, formato, &error);
        ASSERT_FALSE(libro.isEmpty()) << error.toStdString();
        std::unique_ptr<XlsReader> xls;
        std::unique_ptr<XlsxReader> xlsx;
        if (formato == QLatin1String("xls")) xls = std::make_unique<XlsReader>(libro);
        else xlsx = std::make_unique<XlsxReader>(libro);
        for (int c = 1; c <= leidas.size(); ++c) {
            EXPECT_EQ(xls ? xls->value(1, c) : xlsx->value(1, c), leidas[c - 1]) << c;
            EXPECT_TRUE((xls ? xls->problem(1, c) : xlsx->problem(1, c)).isEmpty()) << c;
        }
    }
}


// Gnumeric stores true results but names no calculation engine: they stand. It continues a text
// result longer than a record without the width byte a continuation opens with: read whole, narrow
// and wide; a text whose bytes read neither way is named, never an empty cell.
TEST(XlsReader, GnumericsResultsStandAndItsLongTextsReadWhole)
{
    QTemporaryDir dir;
    const QString xlsx = dir.filePath("origen.xlsx"), xls = dir.filePath("gnumeric.xls");
    const QString equis(9000, u'x'), es(9000, QChar(0xE9));
    QString error;
    ASSERT_TRUE(kvtest::escribeConOpenpyxl(xlsx, {{"Hoja", {
        {"A1", equis, {}}, {"A2", es, {}}, {"B1", "=CLEAN(A1)", {}}, {"B2", "=CLEAN(A2)", {}}, {"C1", "=ROUND(2.345,2)", {}},
        {"C2", "=617.25*2", "#,##0.00"},
    }}}, &error)) << error.toStdString();
    error = corre(QStringLiteral("ssconvert"), {xlsx, xls});
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    {
        XlsReader r(xls);
        ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
        EXPECT_EQ(celda(r, "B1"), QVariant(equis));
        EXPECT_EQ(celda(r, "B2"), QVariant(es));
        EXPECT_EQ(celda(r, "C1"), QVariant(2.35));
        EXPECT_EQ(celda(r, "C2"), QVariant(1234.5));
        EXPECT_TRUE(r.problems().isEmpty()) << r.problems().join('\n').toStdString();
    }
    // The narrow text's record says one character more than its bytes hold.
    QFile f(xls);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    const QByteArray cabeza = QByteArray::fromHex("0702202028230078");
    const qsizetype en = bytes.indexOf(cabeza);
    ASSERT_GE(en, 0);
    bytes[en + 4] = char(0x29);
    f.seek(0);
    f.write(bytes);
    f.close();
    XlsReader r(xls);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    EXPECT_FALSE(celda(r, "B1").isValid());
    EXPECT_EQ(r.problems(), QStringList{Xlsx::formulaProblem("Hoja", 1, 2, Xlsx::BookSource::XlsCalculated)});
}

// A book in the 1904 date system gives the days a 1900 book gives: its dates, the dates its
// formulas work out and those worked out from its dates; a day before 1904 counts down from 0.
TEST(XlsReader, ABookOf1904GivesTheDaysOneOf1900Gives)
{
    QTemporaryDir dir;
    const QString f = dir.filePath("de1904.xls");
    const QString error = escribeConWriteExcel(f, R"(
$ws->write('A1', 44635, $fecha);
$ws->write('B1', '=DATE(2026,3,16)', $fecha);
$ws->write('C1', '=A1+1', $fecha);
$ws->write('D1', -1, $fecha);
$ws->write('E1', '=DATE(1903,12,31)', $fecha);
)", true);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    XlsReader r(f);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    const struct { const char* ref; QVariant valor; } casos[] = {
        {"A1", QDate(2026, 3, 16)}, {"B1", QDate(2026, 3, 16)}, {"C1", QDate(2026, 3, 17)}, {"D1", QDate(1903, 12, 31)},
    };
    for (const auto& c : casos) EXPECT_EQ(celda(r, c.ref), c.valor) << c.ref;
    EXPECT_EQ(r.problems(), QStringList{Xlsx::formulaProblem("Hoja", 1, 5, Xlsx::BookSource::Generated)}); // no such day in a 1904 book
}

// An infinite number is no value: named, never an empty cell.
TEST(XlsReader, AnInfiniteNumberIsNamed)
{
    QTemporaryDir dir;
    const double inf = std::numeric_limits<double>::infinity();
    QFile f(dir.filePath("infinito.xls"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kvtest::libroXls({{"Hoja", {{1, 1, inf, {}}, {1, 2, -inf, {}}, {1, 3, 5.0, {}}}}}));
    f.close();
    XlsReader r(f.fileName());
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    EXPECT_FALSE(r.value(1, 1).isValid());
    EXPECT_FALSE(r.value(1, 2).isValid());
    EXPECT_EQ(r.value(1, 3), QVariant(5.0));
    EXPECT_EQ(r.problems(), (QStringList{Xlsx::infiniteProblem("Hoja", 1, 1), Xlsx::infiniteProblem("Hoja", 1, 2)}));
    EXPECT_EQ(r.problem(1, 1), QString::fromUtf8("La celda A1 de la hoja Hoja tiene un número infinito, que no es un valor: corríjala en "
                                                 "su hoja de cálculo."));
}

// A cell whose value does not read as its record says (a number that is none, a text longer than
// its record) damages its sheet: refused by name, never read as an empty cell; the book's sound
// sheets read, and an empty text is no damage.
TEST(XlsReader, ADamagedCellRefusesItsSheetByName)
{
    QTemporaryDir dir;
    const struct {
        const char* que;
        QVariant valor;
        bool danada;
    } casos[] = {
        {"no es un número", std::numeric_limits<double>::quiet_NaN(), true},
        {"texto más largo que su registro", QStringLiteral("ABCD"), true},
        {"texto vacío", QStringLiteral(""), false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.que);
        QByteArray b = kvtest::libroXls({{"Buena", {{1, 1, 7.0, {}}}}, {"Mala", {{1, 1, 5.0, {}}, {2, 1, caso.valor, {}}}}});
        if (caso.valor == QVariant(QStringLiteral("ABCD"))) {
            // The text's length, just before its option byte and characters, told as 40.
            const qsizetype at = b.indexOf(QByteArray("A\0B\0C\0D\0", 8));
            ASSERT_GT(at, 3);
            ASSERT_EQ(b[at - 3], char(4));
            b[at - 3] = char(40);
        }
        const QString archivo = dir.filePath("danada.xls");
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
        f.close();
        XlsReader r(archivo);
        ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
        EXPECT_EQ(r.value(1, 1), QVariant(7.0));
        EXPECT_EQ(r.selectSheet(2), !caso.danada);
        if (caso.danada) {
            EXPECT_EQ(r.error(), Xlsx::damagedSheet("Mala", archivo));
            EXPECT_EQ(r.error(), QString::fromUtf8("La hoja 'Mala' del archivo '%1' está dañada.").arg(archivo));
            // No copy of the book leaves the damaged cell empty; the sheet read before stays.
            EXPECT_TRUE(r.selectSheet(1));
            EXPECT_FALSE(r.saveAsXlsx(dir.filePath("copia.xlsx")));
            EXPECT_FALSE(QFileInfo::exists(dir.filePath("copia.xlsx")));
            EXPECT_EQ(r.error(), Xlsx::damagedSheet("Mala", archivo));
            EXPECT_EQ(r.value(1, 1), QVariant(7.0));
        } else {
            EXPECT_EQ(r.value(1, 1), QVariant(5.0));
            EXPECT_FALSE(r.value(2, 1).isValid());
            EXPECT_TRUE(r.problems().isEmpty());
        }
    }
}


// A formula filled along a sheet is read once and worked out at each of its cells: there the
// references without "$" move, those with it stay, a moved reference past the sheet's edge comes
// back on the other side (the relative form of a shared formula at its first row or column), and
// a range keeps its fixed corner. Each cell gives its own value, and its copy spells its own text.
TEST(XlsReader, AFormulaFilledAlongASheetIsWorkedOutAtEachCell)
{
    const auto u16 = [](QByteArray& t, int v) { t.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    // A cell (0-based) as a formula record keeps it, with "$" where not relative.
    const auto ref = [&](int fila, int col, bool filaRel, bool colRel) {
        QByteArray t(1, char(0x24));
        u16(t, fila);
        u16(t, col | (filaRel ? 0x8000 : 0) | (colRel ? 0x4000 : 0));
        return t;
    };
    // A cell as a shared formula keeps it: its distance from the formula's own cell.
    const auto refN = [&](int filas, int cols) {
        QByteArray t(1, char(0x2C));
        u16(t, filas & 0xFFFF);
        u16(t, (cols & 0xFF) | 0xC000);
        return t;
    };
    // SUM($A$1:A<fila>).
    const auto sumaHasta = [&](int fila) {
        QByteArray t(1, char(0x25));
        u16(t, 0);
        u16(t, fila - 1);
        u16(t, 0);
        u16(t, 0xC000);
        return t + QByteArray("\x22\x01\x04\x00", 4);
    };
    const QByteArray mas("\x03", 1), por("\x05", 1);
    struct Caso {
        QString ref;
        QByteArray tokens;
        double valor;
        QString texto;
    };
    QList<Caso> casos;
    for (int fila = 1; fila <= 3; ++fila) {
        const QString n = QString::number(fila);
        casos << Caso{"B" + n, ref(fila - 1, 0, true, true) + ref(0, 0, false, false) + mas, fila + 1.0, "A" + n + "+$A$1"}
              // Filled down and across: $A moves down only, C$1 across only (E reads D1, worked out first).
              << Caso{"D" + n, ref(fila - 1, 0, true, false) + ref(0, 2, false, true) + por, fila * 10.0, "$A" + n + "*C$1"}
              << Caso{"E" + n, ref(fila - 1, 0, true, false) + ref(0, 3, false, true) + por, fila * 10.0, "$A" + n + "*D$1"}
              << Caso{"I" + n, sumaHasta(fila), fila * (fila + 1) / 2.0, "SUM($A$1:A" + n + ")"}
              // Every reference fixed: each row's its own, or the same one down the column.
              << Caso{"J" + n, ref(fila - 1, 0, false, false) + ref(fila - 1, 0, false, false) + mas, fila * 2.0, "$A$" + n + "+$A$" + n}
              << Caso{"K" + n, ref(1, 0, false, false) + ref(2, 0, false, false) + por, 6.0, "$A$2*$A$3"};
    }
    // One row up from row 1 is row 65536; seven columns left of G is IV.
    casos << Caso{"F1", refN(-1, -5), 1000.0, "A65536"} << Caso{"F2", refN(-1, -5), 1.0, "A1"}
          << Caso{"G1", refN(0, -7), 7.0, "IV1"} << Caso{"H1", refN(0, -7), 1.0, "A1"};
    kvtest::HojaXls hoja{"Hoja", {{65536, 1, 1000.0, {}}, {1, 256, 7.0, {}}, {1, 3, 10.0, {}}}};
    for (int fila = 1; fila <= 5; ++fila) hoja.celdas << kvtest::CeldaXls{fila, 1, double(fila), {}};
    for (const Caso& c : casos) {
        int fila = 0, col = 0;
        ASSERT_TRUE(Xlsx::parseCellRef(c.ref, fila, col));
        hoja.celdas << kvtest::CeldaXls{fila, col, {}, c.tokens};
    }
    QTemporaryDir dir;
    QFile f(dir.filePath("rellenada.xls"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(kvtest::libroXls({hoja})) > 0);
    f.close();
    XlsReader r(f.fileName());
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    for (const Caso& c : casos) EXPECT_EQ(celda(r, c.ref.toLatin1().constData()), QVariant(c.valor)) << c.ref.toStdString();
    EXPECT_TRUE(r.problems().isEmpty()) << r.problems().join('\n').toStdString();

    // The copy keeps each cell's formula as it stands there.
    const QString copia = dir.filePath("rellenada.xlsx");
    ASSERT_TRUE(r.saveAsXlsx(copia)) << r.error().toStdString();
    const QString xml = QString::fromUtf8(kvtest::parteZip(copia, "xl/worksheets/sheet1.xml"));
    for (const Caso& c : casos) {
        const qsizetype en = xml.indexOf(QStringLiteral("r=\"%1\"").arg(c.ref));
        ASSERT_GE(en, 0) << c.ref.toStdString();
        EXPECT_EQ(xml.indexOf(QStringLiteral("<f>%1</f>").arg(c.texto), en), xml.indexOf(QStringLiteral("<f>"), en))
            << c.ref.toStdString() << " " << c.texto.toStdString();
    }
}
