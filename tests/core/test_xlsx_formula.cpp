// Formulas a workbook holds without a stored result (openpyxl and other generators write them
// so): the simple ones are worked out, every other is named as a problem of its cell, never
// read as an empty cell or a zero.
#include "common/LectoresExternos.h"
#include "common/LibreOffice.h"
#include "common/QtPrinters.h"
#include "common/ZipParte.h"
#include "core/Xlsx.h"
#include "core/XlsxFormula.h"
#include "core/XlsReader.h"
#include "core/XlsxReader.h"
#include "core/XlsxWriter.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using kvtest::CeldaOpenpyxl;

TEST(XlsxFormula, FormulasWithoutAResultAreWorkedOutOrNamed)
{
    QTemporaryDir dir;
    const QString f = dir.filePath("openpyxl.xlsx");
    const QString fecha = QStringLiteral("dd/mm/yyyy");
    QString error;
    ASSERT_TRUE(kvtest::escribeConOpenpyxl(f, {
        {"Captura", {
            {"A1", 7, {}}, {"A2", "5", {}}, {"A3", "texto", {}}, {"A4", "=A1*2", {}},
            {"B1", "=617.25*2", "#,##0.00"}, {"B2", "=DATE(2026,3,2)", fecha}, {"B3", "=DATE(2026,14,31)", fecha},
            {"B4", "=SUM(A1:A4) + SUM(1,2)", {}}, {"B5", "=-(A1-3)/2", {}}, {"B6", "=A2+1", {}}, {"B7", "=A4", {}},
            {"B8", "=$A$1", {}}, {"B9", "=Z9", {}}, {"B10", "=B2+1", fecha}, {"B11", "=A3", {}},
            {"C1", "=VLOOKUP(A1,A1:B2,2)", {}}, {"C2", "=A3*2", {}}, {"C3", "=1/0", {}}, {"C4", "=C5", {}}, {"C5", "=C4+1", {}},
            {"C6", "=Notas!A1", {}}, {"C7", "=C1+1", {}}, {"C8", "=2^3", {}}, {"C20", "=TODAY()", fecha},
        }},
        {"Notas", {{"A1", 3, {}}}},
    }, &error)) << error.toStdString();

    XlsxReader r(f);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    const struct { const char* ref; QVariant valor; } calculadas[] = {
        {"A4", 14.0}, {"B1", 1234.5}, {"B2", QDate(2026, 3, 2)}, {"B3", QDate(2027, 3, 3)}, // months and days roll over
        {"B4", 24.0},                                                                          // text in a range is left out
        {"B5", -2.0}, {"B6", 6.0},                                                             // a number written as text counts
        {"B7", 14.0},                                                                          // a formula of a formula
        {"B8", 7.0},  {"B9", 0.0}, {"B10", QDate(2026, 3, 3)}, {"B11", QStringLiteral("texto")},
        {"C6", 3.0},                                                                           // another sheet's cell
        {"C8", 8.0},
        {"C2", QStringLiteral("#VALUE!")}, {"C3", QStringLiteral("#DIV/0!")},                // errors both spreadsheets give
    };
    for (const auto& c : calculadas) {
        int fila = 0, col = 0;
        ASSERT_TRUE(Xlsx::parseCellRef(c.ref, fila, col));
        EXPECT_EQ(r.value(fila, col), c.valor) << c.ref;
        EXPECT_TRUE(r.problem(fila, col).isEmpty()) << c.ref;
    }
    // Beyond the simple forms, a loop, a formula of one of those: named, and empty.
    QStringList esperados;
    for (int fila : {1, 4, 5, 7, 20}) {
        EXPECT_FALSE(r.value(fila, 3).isValid()) << fila;
        // openpyxl calculates nothing: nobody can open and save the book but the user.
        esperados << QStringLiteral("La celda C%1 de la hoja Captura tiene una fórmula sin resultado guardado, porque el programa que "
                                    "hizo el libro no calcula sus fórmulas: abra el libro en una hoja de cálculo y guárdelo desde "
                                    "ahí, que así guarda sus resultados.").arg(fila);
    }
    EXPECT_EQ(r.problems(), esperados);
    EXPECT_EQ(r.problems(4), QStringList{esperados[1]});
    EXPECT_EQ(r.problem(20, 3), esperados.last());
    EXPECT_EQ(r.lastRow(), 20); // a named cell is in the used range: a reader walking rows reaches it
    ASSERT_TRUE(r.selectSheet(2));
    EXPECT_TRUE(r.problems().isEmpty());
}

// Lookups are worked out when they look for an exact key over the same sheet: the value found is
// the cell's, whatever its kind (a text found for a money cell reads as that text, so an import
// refuses it by name). A lookup whose answer hangs on the table's order, on wildcards or on how a
// spreadsheet shows an empty cell found, and one that finds nothing, is named when the book saved
// no result for it.
TEST(XlsxFormula, LookupsByAnExactKeyAreWorkedOut)
{
    QTemporaryDir dir;
    const QString f = dir.filePath("busquedas.xlsx");
    const QString moneda = QStringLiteral("#,##0.00");
    QString error;
    ASSERT_TRUE(kvtest::escribeConOpenpyxl(f, {
        {"Tabla", {
            {"A1", "Clave", {}}, {"B1", "Nombre", {}}, {"C1", "Monto", {}},
            {"A2", "a1", {}}, {"B2", "ALTO", {}}, {"C2", 10, {}},
            {"A3", "B2", {}}, {"C3", 20, {}},
            {"A4", 5, {}}, {"B4", "cinco", {}}, {"C4", "=C2*3", {}},
            {"E1", "=VLOOKUP(\"A1\",A1:C4,2,FALSE)", moneda}, {"E2", "=VLOOKUP(5,A1:C4,3,0)", moneda},
            {"E3", "=HLOOKUP(\"Monto\",A1:C4,3,FALSE)", {}}, {"E4", "=INDEX(A1:C4,4,2)", {}},
            {"E5", "=INDEX(C1:C4,MATCH(\"b2\",A1:A4,0))", {}}, {"E6", "=MATCH(30,C1:C4,0)", {}},
            {"E7", "=INDEX(A1:C1,3)", {}}, {"E8", "=VLOOKUP(\"a1\",Notas!A1:B2,2,FALSE)", {}},
            {"F1", "=VLOOKUP(\"5\",A1:C4,2,FALSE)", {}}, {"F2", "=VLOOKUP(\"b2\",A1:C4,2,FALSE)", {}},
            {"F3", "=VLOOKUP(\"a*\",A1:C4,2,FALSE)", {}}, {"F4", "=VLOOKUP(\"a1\",A1:C4,2)", {}},
            {"F5", "=INDEX(A1:C4,5,1)", {}}, {"F6", "=VLOOKUP(\"a1\",A1:C4,4,FALSE)", {}},
            {"F7", "=MATCH(\"a1\",A1:C4,0)", {}}, {"F8", "=VLOOKUP(\"a1\",Notas!A1:C2,3,FALSE)", {}},
            {"F9", "=MATCH(20,C1:C4,1)", {}}, {"F10", "=MATCH(0.1+0.2,G1:G2,0)", {}}, {"G1", 0.3, {}},
        }},
        {"Notas", {{"A1", "a1", {}}, {"B1", "UNO", {}}, {"C1", "=1+1", {}}}},
    }, &error)) << error.toStdString();
    XlsxReader r(f);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    const struct { int fila; QVariant valor; } halladas[] = {
        {1, QStringLiteral("ALTO")}, // a text key found whatever its case, a text in a money cell
        {2, 30.0},                   // a number key; the value found is a formula's
        {3, 20.0}, {4, QStringLiteral("cinco")}, {5, 20.0}, {6, 4.0},
        {7, QStringLiteral("Monto")}, // a range of one row takes a lone number as its column
        {8, QStringLiteral("UNO")},   // another sheet's table
    };
    for (const auto& c : halladas) {
        EXPECT_EQ(r.value(c.fila, 5), c.valor) << c.fila;
        EXPECT_TRUE(r.problem(c.fila, 5).isEmpty()) << c.fila;
    }
    // A text key against numbers alone is not found, as both spreadsheets find it: #N/A.
    EXPECT_EQ(r.value(1, 6), QVariant(QStringLiteral("#N/A")));
    EXPECT_TRUE(r.problem(1, 6).isEmpty());
    // An empty cell found, a wildcard, a lookup by order over keys of mixed kinds, a place outside
    // the range, a range of two dimensions to MATCH, MATCH by order, a number equal to fifteen
    // digits but not to the last bit.
    for (int fila = 2; fila <= 10; ++fila) {
        if (fila == 8) continue;
        EXPECT_FALSE(r.value(fila, 6).isValid()) << fila;
        EXPECT_EQ(r.problem(fila, 6), Xlsx::formulaProblem("Tabla", fila, 6, Xlsx::BookSource::Generated)) << fila;
    }
    EXPECT_EQ(r.value(8, 6), QVariant(2.0)); // a formula of another sheet, worked out first
}

// A lookup by order (VLOOKUP without FALSE, MATCH without 0, a rate table) is worked out only
// when the spreadsheet's answer does not hang on how it searches: every key of the looked-for kind,
// none empty, each above the one before, texts of plain letters and digits.
TEST(XlsxFormula, LookupsByOrderAreWorkedOutOverKeysThatAscend)
{
    QTemporaryDir dir;
    const QString f = dir.filePath("tarifas.xlsx");
    QString error;
    ASSERT_TRUE(kvtest::escribeConOpenpyxl(f, {
        {"Tarifas", {
            {"A1", 0, {}}, {"A2", 1000, {}}, {"A3", 5000, {}}, {"A4", 10000, {}},
            {"B1", "EXENTO", {}}, {"B2", "BAJA", {}}, {"B3", "MEDIA", {}}, {"B4", "ALTA", {}},
            {"C1", 0, {}}, {"C2", 0.05, {}}, {"C3", 0.1, {}}, {"C4", 0.2, {}},
            {"G1", 5, {}}, {"G2", 1, {}}, {"G3", 9, {}},      // not sorted
            {"H1", "a", {}}, {"H2", "B", {}}, {"H3", "c-d", {}}, // a hyphen sorts apart in each spreadsheet
            {"I1", 1, {}}, {"I3", 5, {}},                      // an empty key
            {"J1", 1, {}}, {"J2", 1, {}}, {"J3", 5, {}},      // a key twice
            {"E1", "=VLOOKUP(3500,A1:C4,2)", {}}, {"E2", "=VLOOKUP(10000,A1:C4,3,TRUE)", {}},
            {"E3", "=VLOOKUP(99999,A1:C4,3,1)", {}}, {"E4", "=MATCH(4999,A1:A4)", {}}, {"E5", "=MATCH(5000,A1:A4,1)", {}},
            {"E6", "=HLOOKUP(\"b\",H1:H2,1)", {}}, {"E7", "=INDEX(B1:B4,MATCH(1000,A1:A4))", {}},
            {"F1", "=VLOOKUP(-5,A1:C4,2)", {}}, {"F2", "=VLOOKUP(3,G1:G3,1)", {}}, {"F3", "=VLOOKUP(\"b\",H1:H3,1)", {}},
            {"F4", "=MATCH(5,A1:A4,-1)", {}}, {"F5", "=MATCH(3,I1:I3)", {}}, {"F6", "=MATCH(3,J1:J3)", {}},
            {"F7", "=VLOOKUP(\"x\",A1:C4,2)", {}},
        }},
    }, &error)) << error.toStdString();
    XlsxReader r(f);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    const QList<QVariant> halladas = {QStringLiteral("BAJA"), 0.2, 0.2, 2.0, 3.0, QStringLiteral("a"), QStringLiteral("BAJA")};
    for (int fila = 1; fila <= halladas.size(); ++fila) {
        EXPECT_EQ(r.value(fila, 5), halladas[fila - 1]) << fila;
        EXPECT_TRUE(r.problem(fila, 5).isEmpty()) << fila;
    }
    // Below the first key: not found, #N/A in both spreadsheets.
    EXPECT_EQ(r.value(1, 6), QVariant(QStringLiteral("#N/A")));
    EXPECT_TRUE(r.problem(1, 6).isEmpty());
    // Keys not sorted, a text that sorts apart, descending, an empty key, a key twice, a text
    // looked for among numbers.
    for (int fila = 2; fila <= 7; ++fila) {
        EXPECT_FALSE(r.value(fila, 6).isValid()) << fila;
        EXPECT_EQ(r.problem(fila, 6), Xlsx::formulaProblem("Tarifas", fila, 6, Xlsx::BookSource::Generated)) << fila;
    }
}

TEST(XlsxFormula, LongChainsAreWorkedOutWhicheverWayTheyRunAndNeverExhaustTheStack)
{
    // A running total down column A, a chain as long running upwards in column C (50000 rows
    // each: far deeper than a stack takes formula by formula), and in column E a loop of 1000
    // cells, longer than the chain the reader follows at once.
    constexpr int kFilas = 50000;
    constexpr int kLazo = 1000;
    QHash<quint64, Xlsx::PendingFormula> pendientes;
    auto clave = [](int fila, int col) { return (quint64(quint32(fila)) << 32) | quint32(col); };
    for (int fila = 2; fila <= kFilas; ++fila) pendientes.insert(clave(fila, 1), {QStringLiteral("A%1+1").arg(fila - 1), 0, {}});
    for (int fila = 1; fila < kFilas; ++fila) pendientes.insert(clave(fila, 3), {QStringLiteral("C%1+1").arg(fila + 1), 0, {}});
    for (int fila = 1; fila <= kLazo; ++fila)
        pendientes.insert(clave(fila, 5), {QStringLiteral("E%1+1").arg(fila % kLazo + 1), 0, {}});
    QList<quint64> desconocidas;
    const QHash<quint64, QVariant> hechas = Xlsx::resolveFormulas(
        pendientes, [](int fila, int col) { return fila == 1 && col == 1 ? QVariant(1.0) : fila == kFilas && col == 3 ? QVariant(1.0) : QVariant(); },
        false, desconocidas);
    int bien = 0;
    for (int fila = 2; fila <= kFilas; ++fila) bien += hechas.value(clave(fila, 1)) == QVariant(double(fila)) ? 1 : 0;
    for (int fila = 1; fila < kFilas; ++fila) bien += hechas.value(clave(fila, 3)) == QVariant(double(kFilas + 1 - fila)) ? 1 : 0;
    EXPECT_EQ(bien, 2 * (kFilas - 1));
    // Every cell of the loop is named, none worked out.
    QList<quint64> lazo;
    for (int fila = 1; fila <= kLazo; ++fila) lazo << clave(fila, 5);
    EXPECT_EQ(desconocidas, lazo);
    EXPECT_EQ(hechas.size(), 2 * (kFilas - 1));
}

TEST(XlsxFormula, AFormulaFilledDownWithoutResultsMovesItsReferences)
{
    EXPECT_EQ(Xlsx::shiftFormula(QStringLiteral("A1*$B$1+B$2+$C3+SUM(D1:E2)&\"A1\"&'Hoja A1'!A1"), 2, 1),
              QStringLiteral("B3*$B$1+C$2+$C5+SUM(E3:F4)&\"A1\"&'Hoja A1'!B3"));
    EXPECT_EQ(Xlsx::shiftFormula(QStringLiteral("LOG10(A2)+Hoja1!A2"), -1, 0), QStringLiteral("LOG10(A1)+Hoja1!A1"));
    EXPECT_TRUE(Xlsx::shiftFormula(QStringLiteral("A1+1"), -1, 0).isEmpty()); // off the sheet

    // What a writer of shared formulas leaves when it does not calculate: the text on the first
    // cell only.
    QTemporaryDir dir;
    const QString f = dir.filePath("compartida.xlsx");
    const QByteArray hoja = R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1"><v>2</v></c><c r="B1"><f t="shared" ref="B1:B3" si="0">A1*10</f></c></row>
<row r="2"><c r="A2"><v>3</v></c><c r="B2"><f t="shared" si="0"/></c></row>
<row r="3"><c r="A3"><v>4</v></c><c r="B3"><f t="shared" si="0"/><v></v></c><c r="C3"><f t="shared" si="7"/></c></row>
</sheetData></worksheet>)";
    ASSERT_TRUE(kvtest::escribeZip(f, {
        {"xl/workbook.xml", R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Datos" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels", R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
        {"xl/worksheets/sheet1.xml", hoja},
    }));
    XlsxReader r(f);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    EXPECT_EQ(r.value(1, 2), QVariant(20.0));
    EXPECT_EQ(r.value(2, 2), QVariant(30.0));
    EXPECT_EQ(r.value(3, 2), QVariant(40.0)); // an empty number is no result either
    EXPECT_FALSE(r.value(3, 3).isValid());    // a group whose first cell is missing
    EXPECT_EQ(r.problems(), QStringList{Xlsx::formulaProblem("Datos", 3, 3, Xlsx::BookSource::Generated)});
}

// A few hundred bytes of sheet whose formula, without a stored result, sums twenty ranges of a
// million cells each (once; then the same formula shared by five cells): the book is refused by
// name at once, never read as empty cells; one range of that size alone is still worked out.
TEST(XlsxFormula, ABookWhoseFormulasWouldVisitTooManyCellsIsRefusedByName)
{
    QTemporaryDir dir;
    QStringList rangos;
    for (int k = 0; k < 20; ++k)
        rangos << Xlsx::columnName(10 * k + 1) + "2:" + Xlsx::columnName(10 * k + 10) + "100001"; // 10 x 100000 cells
    const QString suma = "SUM(" + rangos.join(',') + ")";
    auto libro = [&dir](const QString& nombre, const QList<QByteArray>& hojas) {
        QByteArray wb = R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)";
        QByteArray rels = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
        QList<QPair<QString, QByteArray>> partes;
        for (int h = 1; h <= hojas.size(); ++h) {
            wb += QStringLiteral(R"(<sheet name="Hoja%1" sheetId="%1" r:id="rId%1"/>)").arg(h).toUtf8();
            rels += QStringLiteral(R"(<Relationship Id="rId%1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet%1.xml"/>)").arg(h).toUtf8();
            partes.append({QStringLiteral("xl/worksheets/sheet%1.xml").arg(h),
                           R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" + hojas[h - 1] +
                               "</sheetData></worksheet>"});
        }
        partes.prepend({"xl/_rels/workbook.xml.rels", rels + "</Relationships>"});
        partes.prepend({"xl/workbook.xml", wb + "</sheets></workbook>"});
        const QString f = dir.filePath(nombre);
        return kvtest::escribeZip(f, partes) ? f : QString();
    };
    const QString rechazo = QStringLiteral("El libro '%1' tiene fórmulas sin resultado guardado que recorren demasiadas celdas para "
                                           "calcularlas: ábralo y guárdelo en su hoja de cálculo.");
    // A range is worked out over the cells its sheet holds: these sheets hold their far corner.
    const QByteArray esquina = "<row r=\"100001\"><c r=\"" + Xlsx::columnName(200).toUtf8() + "100001\"><v>1</v></c></row>";
    const QByteArray una = "<row r=\"1\"><c r=\"A1\"><f>" + suma.toUtf8() + "</f></c></row>" + esquina;
    QByteArray cinco = "<row r=\"1\"><c r=\"A1\"><f t=\"shared\" ref=\"A1:E1\" si=\"0\">" + suma.toUtf8() + "</f></c>";
    for (const char* c : {"B1", "C1", "D1", "E1"}) cinco += QByteArray("<c r=\"") + c + "\"><f t=\"shared\" si=\"0\"/></c>";
    cinco += "</row>" + esquina;
    ASSERT_LT(una.size(), 550);
    for (const auto& [nombre, hoja] : {std::pair{"una.xlsx", una}, std::pair{"cinco.xlsx", cinco}}) {
        const QString f = libro(nombre, {hoja});
        ASSERT_FALSE(f.isEmpty());
        QElapsedTimer t;
        t.start();
        XlsxReader r(f);
        EXPECT_LT(t.elapsed(), 5000) << nombre; // hours before the budget
        EXPECT_FALSE(r.isOpen()) << nombre;
        EXPECT_EQ(r.error(), rechazo.arg(f));
    }

    // Refused on its second sheet: the first reads; then neither does, nor does any other.
    const QString f = libro("segunda.xlsx", {R"(<row r="1"><c r="A1"><v>2</v></c><c r="K1"><f>SUM(A1:J100000)</f></c></row>)", una,
                                             R"(<row r="1"><c r="A1"><v>5</v></c></row>)"});
    XlsxReader r(f);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    EXPECT_EQ(r.value(1, 11), QVariant(2.0)); // a million cells in one range: worked out
    EXPECT_FALSE(r.selectSheet(2));
    EXPECT_EQ(r.error(), rechazo.arg(f));
    EXPECT_FALSE(r.value(1, 1).isValid());
    for (int h : {1, 3}) {
        EXPECT_FALSE(r.selectSheet(h)) << h;
        EXPECT_EQ(r.error(), rechazo.arg(f)) << h;
    }
}

// A book in the 1904 date system: a date a formula works out, and one worked out from a date of
// the book, are the days a 1900 book gives.
TEST(XlsxFormula, DatesWorkedOutInA1904BookAreItsDays)
{
    QTemporaryDir dir;
    const QString f = dir.filePath("de1904.xlsx");
    ASSERT_TRUE(kvtest::escribeZip(f, {
        {"xl/workbook.xml", R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><workbookPr date1904="1"/><sheets><sheet name="Datos" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels", R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)"},
        {"xl/styles.xml", R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="14"/></cellXfs></styleSheet>)"},
        {"xl/worksheets/sheet1.xml", R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" s="1"><v>44635</v></c><c r="B1" s="1"><f>DATE(2026,3,16)</f></c><c r="C1" s="1"><f>A1+1</f></c><c r="D1"><f>B1-A1</f></c></row>
</sheetData></worksheet>)"},
    }));
    XlsxReader r(f);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    EXPECT_EQ(r.value(1, 1), QVariant(QDate(2026, 3, 16)));
    EXPECT_EQ(r.value(1, 2), QVariant(QDate(2026, 3, 16)));
    EXPECT_EQ(r.value(1, 3), QVariant(QDate(2026, 3, 17)));
    EXPECT_EQ(r.value(1, 4), QVariant(0.0));
    EXPECT_TRUE(r.problems().isEmpty()) << r.problems().join('\n').toStdString();
}

namespace {

// A book as a writer leaves it: its calculation properties, then each sheet's cells ("Hoja1",
// "Hoja2"...). Style 1 is a date, style 2 money.
QString libroCalculado(const QTemporaryDir& dir, const QString& nombre, const QByteArray& calculo, const QList<QByteArray>& hojas)
{
    QByteArray wb = R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)";
    QByteArray rels = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rEst" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)";
    QList<QPair<QString, QByteArray>> partes;
    for (int h = 1; h <= hojas.size(); ++h) {
        wb += QStringLiteral(R"(<sheet name="Hoja%1" sheetId="%1" r:id="rId%1"/>)").arg(h).toUtf8();
        rels += QStringLiteral(R"(<Relationship Id="rId%1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet%1.xml"/>)").arg(h).toUtf8();
        partes.append({QStringLiteral("xl/worksheets/sheet%1.xml").arg(h),
                       R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1">)" + hojas[h - 1] +
                           "</row></sheetData></worksheet>"});
    }
    partes.prepend({"xl/styles.xml", R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="4"/></cellXfs></styleSheet>)"});
    partes.prepend({"xl/_rels/workbook.xml.rels", rels + "</Relationships>"});
    partes.prepend({"xl/workbook.xml", wb + "</sheets>" + calculo + "</workbook>"});
    const QString f = dir.filePath(nombre);
    return kvtest::escribeZip(f, partes) ? f : QString();
}

// What a cell of a sheet's first row reads.
QVariant fila1(const XlsxReader& r, char columna) { return r.value(1, columna - 'A' + 1); }

} // namespace

// A saved result is the cell's value only when it can be what the sender sees. A formula the
// readers work out over a book without results reads as its value; a saved result stands where it
// is worked out otherwise (a 0 or an empty text, which may be a placeholder, is named). Any other takes its
// saved result only when the book was calculated (a calculating program's calcId, or results that
// are not all placeholders), does not ask for its formulas to be worked out again on opening, and
// the result is of a kind the formula gives; otherwise the cell is named, never read as 0.
TEST(XlsxFormula, ASavedResultIsTheCellsOnlyWhenItCanBeTrue)
{
    const QByteArray buscar = "VLOOKUP(5,X1:Y9,2,FALSE)";
    struct Caso {
        const char* caso;
        QByteArray calculo;
        QList<QByteArray> hojas;
        QList<QPair<char, QVariant>> leidas; // first sheet, row 1
        QByteArray nombradas;                // its cells named to the user (they read empty)
        Xlsx::BookSource fuente = Xlsx::BookSource::Generated;
    };
    const QList<Caso> casos = {
        {"the book asks for every formula to be worked out on opening, each result 0",
         R"(<calcPr calcId="124519" fullCalcOnLoad="1"/>)",
         {R"(<c r="A1" s="2"><f>617.25*2</f><v>0</v></c><c r="B1"><f>5+5</f><v>0</v></c><c r="C1" t="str"><f>IF(1&gt;0,"ALTO","BAJO")</f><v></v></c>)"
          R"(<c r="D1" s="2"><f>)" + buscar + R"(</f><v>0</v></c><c r="E1"><f>ROUND(A1,0)</f><v>0</v></c><c r="F1"><f>A1*2</f><v>7</v></c>)"
          R"(<c r="G1" t="str"><f>)" + buscar + R"(</f><v>ALTO</v></c>)"},
         {{'A', 1234.5}, {'B', 10.0}, {'C', QStringLiteral("ALTO")}, {'D', QStringLiteral("#N/A")}, {'E', 1235.0}, {'F', 2469.0},
          {'G', QStringLiteral("#N/A")}},
         ""}, // a key not found is #N/A, worked out as any other result
        {"a calculated book: its results stand, also where the program works one out otherwise",
         R"(<calcPr calcId="191029"/>)",
         {R"(<c r="A1"><f>)" + buscar + R"(</f><v>42</v></c><c r="B1" t="str"><f>)" + buscar + R"(</f><v>ALTO</v></c>)"
          R"(<c r="C1" s="2"><f>ROUND(2.345,2)</f><v>2.35</v></c><c r="D1" t="b"><f>ISNUMBER(A1)</f><v>1</v></c>)"
          R"(<c r="E1" t="e"><f>ROUND(1/0,2)</f><v>#DIV/0!</v></c><c r="F1"><f>5+5</f><v>11</v></c>)"
          R"(<c r="G1" s="1"><f>)" + buscar + R"(</f><v>46097</v></c><c r="H1"><f>)" + buscar + R"(</f><v>0</v></c>)"},
         {{'A', 42.0}, {'B', QStringLiteral("ALTO")}, {'C', 2.35}, {'D', true}, {'E', QStringLiteral("#DIV/0!")}, {'F', 11.0},
          {'G', QDate(2026, 3, 16)}, {'H', {}}},
         "H", Xlsx::BookSource::Calculated}, // a 0 the program works out otherwise may be a placeholder: named
        {"a calculated book, results of a kind the formula cannot give",
         R"(<calcPr calcId="191029"/>)",
         {R"(<c r="A1" t="str"><f>1+1</f><v>abc</v></c><c r="B1" t="str"><f>CODE("A")</f><v>abc</v></c>)"
          R"(<c r="C1" s="2"><f>TEXT(1234.5,"0.0")</f><v>0</v></c><c r="D1" t="b"><f>CODE("A")</f><v>1</v></c>)"
          R"(<c r="E1" s="1"><f>)" + buscar + R"(</f><v>0</v></c>)"},
         {{'A', 2.0}, {'B', {}}, {'C', {}}, {'D', {}}, {'E', QStringLiteral("#N/A")}},
         "BCD", Xlsx::BookSource::Calculated},
        {"no calculating program's mark, every result of the book 0 or an empty text",
         "",
         {R"(<c r="A1"><f>5+5</f><v>0</v></c><c r="B1"><f>)" + buscar + R"(</f><v>0</v></c><c r="C1" t="str"><f>TEXT(1234.5,"0.0")</f><v></v></c>)",
          R"(<c r="A1"><f>)" + buscar + R"(</f><v>0</v></c>)"},
         {{'A', 10.0}, {'B', QStringLiteral("#N/A")}, {'C', {}}},
         "C"},
        {"no calculating program's mark, a true result on another sheet",
         R"(<calcPr iterateCount="100" refMode="A1" iterate="false" iterateDelta="0.001"/>)",
         {R"(<c r="A1"><f>5+5</f><v>0</v></c><c r="B1"><f>)" + buscar + R"(</f><v>0</v></c><c r="C1" t="str"><f>TEXT(1234.5,"0.0")</f><v></v></c>)",
          R"(<c r="A1"><f>)" + buscar + R"(</f><v>3</v></c>)"},
         {{'A', {}}, {'B', {}}, {'C', {}}}, // the empty text stands; a 0 worked out otherwise may be a placeholder
         "AB", Xlsx::BookSource::Calculated},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const Caso& c : casos) {
        const QString f = libroCalculado(dir, QStringLiteral("libro%1.xlsx").arg(++n), c.calculo, c.hojas);
        ASSERT_FALSE(f.isEmpty()) << c.caso;
        XlsxReader r(f);
        ASSERT_TRUE(r.isOpen()) << c.caso << ": " << r.error().toStdString();
        for (const auto& [columna, valor] : c.leidas) EXPECT_EQ(fila1(r, columna), valor) << c.caso << ", " << columna << "1";
        QStringList nombradas;
        for (char columna : c.nombradas) nombradas << Xlsx::formulaProblem("Hoja1", 1, columna - 'A' + 1, c.fuente);
        EXPECT_EQ(r.problems(), nombradas) << c.caso;
    }
}

// Books of writers nobody here wrote. libxlsxwriter (the program's own writer) saves 0 as every
// formula's result and asks for each to be worked out on opening: each formula the readers work
// out reads as its value, any other is named, never read as 0. LibreOffice saves true results and
// names no calculation engine: they stand, those the readers cannot work out too.
TEST(XlsxFormula, ResultsOfOutsideWritersAreTakenOnlyWhenTrue)
{
    QTemporaryDir dir;
    const QString propio = dir.filePath("libxlsxwriter.xlsx");
    {
        XlsxWriter w(propio);
        ASSERT_TRUE(w.addSheet("Captura"));
        XlsxWriter::Style moneda;
        moneda.numberFormat = QStringLiteral("#,##0.00");
        ASSERT_TRUE(w.setCell(1, 1, 100.0));
        ASSERT_TRUE(w.setFormula(1, 2, "617.25*2", 0.0, moneda));
        ASSERT_TRUE(w.setFormula(1, 3, "LOOKUP(100,A1:B1)", 0.0, moneda));
        ASSERT_TRUE(w.setFormula(1, 4, "A1*2", 0.0, {}));
        ASSERT_TRUE(w.setFormula(1, 5, "ROUND(A1*1.16,2)+IFERROR(VLOOKUP(7,A1:B1,2,0),0)", 0.0, moneda));
        ASSERT_TRUE(w.save());
    }
    EXPECT_TRUE(kvtest::parteZip(propio, "xl/workbook.xml").contains("fullCalcOnLoad=\"1\""));
    XlsxReader r(propio);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    EXPECT_EQ(r.value(1, 2), QVariant(1234.5));
    EXPECT_FALSE(r.value(1, 3).isValid());
    EXPECT_EQ(r.value(1, 4), QVariant(200.0));
    EXPECT_EQ(r.value(1, 5), QVariant(116.0));
    EXPECT_EQ(r.problems(), QStringList{Xlsx::formulaProblem("Captura", 1, 3, Xlsx::BookSource::Generated)});

    using C = kvtest::CeldaFods;
    QString error;
    const QString lo = kvtest::hechoPorLibreOffice("resultados_verdaderos", {{"Hoja", {{
        C{"7"}, C{"=ROUND(2.345;2)", "moneda"}, C{"=TEXT(1234.5;\"0.0\")"}, C{"=VLOOKUP(7;A1:B1;2;0)"}, C{"=ISNUMBER(A1)"},
        C{"=A1*0"}, C{"=IF(1>0;\"ALTO\";\"BAJO\")", "moneda"},
    }}}}, "xlsx", &error);
    ASSERT_FALSE(lo.isEmpty()) << error.toStdString();
    EXPECT_FALSE(kvtest::parteZip(lo, "xl/workbook.xml").contains("calcId"));
    XlsxReader l(lo);
    ASSERT_TRUE(l.isOpen()) << l.error().toStdString();
    const QList<QVariant> leidas = {7.0, 2.35, QStringLiteral("1234.5"), 2.35, true, 0.0, QStringLiteral("ALTO")};
    for (int c = 1; c <= leidas.size(); ++c) EXPECT_EQ(l.value(1, c), leidas[c - 1]) << c;
    EXPECT_TRUE(l.problems().isEmpty()) << l.problems().join('\n').toStdString();
}

namespace {

// A formula worked out over a few cells: on its own sheet A1 10, A2 20, A3 "x", A4 empty, A5 an
// error; B1:C3 a table of keys 1, 2, 3 and their rates; Tarifas!A1:B3 keys 10, 20, 30.
QVariant calcula(const QString& formula)
{
    const auto celdas = [](const QString& hoja, int fila, int col) -> Xlsx::FormulaCell {
        if (hoja.compare(QLatin1String("Tarifas"), Qt::CaseInsensitive) == 0) {
            if (fila > 3 || col > 2) return {};
            return {col == 1 ? QVariant(10.0 * fila) : QVariant(100.0 + fila), true};
        }
        if (!hoja.isEmpty()) return {{}, false};
        if (col == 1) {
            const QVariant a[] = {10.0, 20.0, QStringLiteral("x"), QVariant(), Xlsx::errorValue("#N/A")};
            return {fila >= 1 && fila <= 5 ? a[fila - 1] : QVariant(), true};
        }
        if (fila > 3 || col > 3) return {};
        return {col == 2 ? QVariant(double(fila)) : QVariant(0.5 * fila), true};
    };
    return Xlsx::evaluateFormula(formula, celdas);
}

} // namespace

// Comparisons are the spreadsheet's: numbers equal to fifteen digits are equal; texts are ordered
// only where every spreadsheet orders them alike (letters, digits and spaces, case aside), any
// other order is not worked out.
TEST(XlsxFormula, ComparisonsAreTheSpreadsheets)
{
    const struct { const char* formula; QVariant valor; } casos[] = {
        {"IF(0.1+0.2=0.3,\"SI\",\"NO\")", QStringLiteral("SI")},
        {"1-0.9=0.1", true},
        {"0.1*3<>0.3", false},
        {"0.1+0.2>0.3", false},
        {"0.1+0.2<=0.3", true},
        {"1.0001=1", false},
        {"A1<A2", true},
        {"\"abc\"=\"ABC\"", true},
        {"\"Z9\">=\"z10\"", true},
        {"\"a_b\"=\"a-b\"", false}, // equality needs no order
        {"\"~\"<\"a\"", {}},
        {"\"a_b\"<\"a-b\"", {}},
        {"\"{\"<\"0\"", {}},
        {"\"niño\">\"nino\"", {}},
        // Numbers one spreadsheet takes for equal and another not: not worked out.
        {"1E+15+1>1E+15", {}}, {"1E+15+1=1E+15", {}}, {"0.3=0.1+0.2+1E-16", true},
        {"1=1+5E-15", false}, {"1<1+5E-15", true}, {"1E+14+1>1E+14", true}, {"(0.5-0.4-0.1)=0", {}}, {"0.5-0.4-0.1>=0", {}},
    };
    for (const auto& c : casos) EXPECT_EQ(calcula(c.formula), c.valor) << c.formula;
}

// A sum that cancels but for a hair is 0 in LibreOffice and the hair in Gnumeric: named, by
// operators and by the functions that add, however it reaches the cell. What both readings give
// alike is worked out: a sum that cancels exactly, the hair rounded away or drowned in a number.
TEST(XlsxFormula, ASumThatCancelsToAHairIsNamedWhereTheSpreadsheetsReadItApart)
{
    const QVariant nada;
    const struct { const char* formula; QVariant valor; } casos[] = {
        {"0.5-0.4-0.1", nada},
        {"1-0.9-0.1", nada},
        {"-(0.5-0.4-0.1)", nada},
        {"(0.5-0.4-0.1)*3", nada},
        {"SUM(0.1,0.2,-0.3)", nada},
        {"AVERAGE(0.1,0.2,-0.3)", nada},
        {"IF(1,0.5-0.4-0.1,0)", nada},
        {"0.5-0.4-0.1+1", 1.0},
        {"ROUND(0.5-0.4-0.1,2)", 0.0},
        {"4-2-2", 0.0},
        {"0.75-0.5-0.25", 0.0},
        {"SUM(0.25,0.5,-0.75)", 0.0},
        {"0.1+0.2", 0.30000000000000004},
        {"MAX(0,0.5-0.4-0.1)", 0.0},
        {"MIN(0,0.5-0.4-0.1)", nada},
        {"MIN(1,0.5-0.4-0.1+1,3)", 1.0},
        // Past a double's bits the other reading keeps what a double loses: 1 there, 0 here.
        {"MAX(1E16+1,0)-1E16", nada},
        {"MAX(0,1E16+1-1E16)", nada},
        {"MAX(1E16+1,0.5)+0.1-1E16", nada},
        {"MIN(1E16+1,2E16)-1E16", nada},
    };
    for (const auto& c : casos) EXPECT_EQ(calcula(c.formula), c.valor) << c.formula;
}

// SUBTOTAL's deviations (7 STDEV, 8 STDEVP, 10 VAR, 11 VARP) over numbers typed among its ranges:
// of a sample over one fewer than the count, #DIV/0! without enough numbers, 0 over one number
// repeated; where the decimals' last bits reach the fifteen digits the spreadsheets part ways.
TEST(XlsxFormula, SubtotalDeviationsAreWorkedOutWhereTheSpreadsheetsAgree)
{
    const QVariant nada;
    const QVariant divCero = Xlsx::errorValue("#DIV/0!");
    const struct { const char* formula; QVariant valor; } casos[] = {
        {"SUBTOTAL(7,1,2,3,4,5,6)", std::sqrt(3.5)},
        {"SUBTOTAL(8,1,2,3,4,5,6)", std::sqrt(17.5 / 6)},
        {"SUBTOTAL(10,1,2,3,4,5,6)", 3.5},
        {"SUBTOTAL(11,1,2,3,4,5,6)", 17.5 / 6},
        {"SUBTOTAL(7,5)", divCero},
        {"SUBTOTAL(10,5)", divCero},
        {"SUBTOTAL(8,5)", 0.0},
        {"SUBTOTAL(11,5)", 0.0},
        {"SUBTOTAL(7,0.1,0.1,0.1)", 0.0},
        {"SUBTOTAL(10,1234.56,1234.56,1234.57)", nada},
        {"SUBTOTAL(10,45366.1,45366.2,45366.3)", nada},
        {"SUBTOTAL(107,1,2,3)", nada},
        {"SUBTOTAL(11,1E300,-1E300)", nada},
        // A function number typed past a double's digits: where they cut to another whole
        // number than the double does, another spreadsheet takes another function.
        {"SUBTOTAL(8.99999999999999999,1,2)", nada},
        {"SUBTOTAL(9.00000000000000001,1,2)", 3.0},
        {"SUBTOTAL(9.000000000000000000000,1,2)", 3.0},
        {"SUBTOTAL(10.999999999999999999,1,2)", nada},
        {"SUBTOTAL(10.99999999999999999999999,1,2)", 0.25}, // 11 to every digit a longer number holds
    };
    for (const auto& c : casos) EXPECT_EQ(calcula(c.formula), c.valor) << c.formula;
}

// A number rounded to no fewer decimals than it is written with stays itself to a spreadsheet that
// reads its decimals to more bits; scaled past 2^41 its double may land a few bits below or above
// a whole number, which another spreadsheet cuts a unit off: named. Where the digits asked cut
// real decimals, worked out.
TEST(XlsxFormula, ARoundingThatOnlyItsDoubleMovesIsNamed)
{
    const QVariant nada;
    const struct { const char* formula; QVariant valor; } casos[] = {
        {"ROUNDDOWN(73303.88,8)", nada},
        {"TRUNC(73303.88,8)", nada},
        {"ROUNDUP(-3980696.3,6)", nada},
        {"ROUNDUP(44045810.1803,6)", nada},
        {"ROUND(73303.88,8)", 73303.88},
        {"ROUNDDOWN(73303.88,2)", 73303.88},
        {"ROUNDDOWN(73303.88,1)", 73303.8},
        {"ROUNDUP(0.30000000000000004,14)", 0.30000000000001},
    };
    for (const auto& c : casos) EXPECT_EQ(calcula(c.formula), c.valor) << c.formula;
}

// A number typed with more digits than fifteen is cut at its written digits by one spreadsheet and
// read to fifteen digits first by another: where the two cut to different numbers, named. A number
// worked out (0.1*3) is cut as before.
TEST(XlsxFormula, ANumberTypedPastFifteenDigitsIsNamedWhereItsDigitsCutOtherwise)
{
    const QVariant nada;
    const struct { const char* formula; QVariant valor; } casos[] = {
        {"TRUNC(2.9999999999999996)", nada},
        {"TRUNC(-2.9999999999999996)", nada},
        {"ROUNDDOWN(2.9999999999999996,0)", nada},
        {"ROUNDUP(3.0000000000000004,0)", nada},
        {"TRUNC(-8.9999999999999)", -8.0},
        {"ROUNDDOWN(1.0000000000000002,15)", 1.0},
        {"ROUNDUP(2.341,2)", 2.35},
        {"ROUNDDOWN(-2.349,2)", -2.34},
        {"ROUNDUP(0.1*3,1)", 0.3},
        {"ROUND(2.675,2)", 2.68},
    };
    for (const auto& c : casos) EXPECT_EQ(calcula(c.formula), c.valor) << c.formula;
}

// A figure on a knife edge, which another spreadsheet's more bits or its own rounding put on the
// other side, is named: a hair off a whole number under INT, a remainder the dividend's last bits
// reach, a serial within half a second of midnight (rounded to the next day by one), VALUE of an
// empty cell (0 to one, empty to another). Off the edge, worked out.
TEST(XlsxFormula, AFigureOnAKnifeEdgeBetweenTheSpreadsheetsIsNamed)
{
    const QVariant nada;
    const struct { const char* formula; QVariant valor; } casos[] = {
        {"INT(1-0.1-0.1-0.1-0.1-0.1-0.1-0.1-0.1-0.1-0.1)", nada},
        {"INT(0.5-0.4-0.1+1)", 1.0},
        {"INT(2.5)", 2.0},
        {"MOD(150508.2,1)", nada},
        {"MOD(6244633,7)", 3.0},
        {"MOD(7.5,2)", 1.5},
        {"DAY(45366.999999999)", nada},
        {"DAY(45366.999995)", nada},
        {"DAY(45366.999994)", 15.0},
        {"DAY(45366.5)", 15.0},
        {"VALUE(A4)", nada},
        {"VALUE(A1)", 10.0},
        // Decimals cancelling to a figure their last bits reach: 0.100000000005821 in one, 0.1 in another.
        {"100000.1-100000", nada},
        {"100000.1-100000-0.1", nada},
        {"2.35-2.34", nada},
        {"ROUND(100000.1-100000,2)", 0.1},
        {"IF(100000.1-100000>0,1,2)", 1.0},
        {"1.3-1", 1.3 - 1},
        {"1500.5-1000.25", 500.25},
    };
    for (const auto& c : casos) EXPECT_EQ(calcula(c.formula), c.valor) << c.formula;
}

// A reference to a date shows as its own cell is formatted: the date's serial in a money, percent,
// text or General cell, the day in a date cell; from the same sheet or another.
TEST(XlsxFormula, AReferenceShowsAsItsOwnCellIsFormatted)
{
    QTemporaryDir dir;
    const QString f = dir.filePath("referencias.xlsx");
    const QString fecha = QStringLiteral("dd/mm/yyyy");
    const QStringList formatos = {"#,##0.00", "0.00%", "@", "General", fecha};
    QList<CeldaOpenpyxl> captura{{"A1", 46097, fecha}};
    for (int c = 0; c < formatos.size(); ++c) {
        captura.append({Xlsx::columnName(c + 2) + "1", "=Datos!F1", formatos[c]});
        captura.append({Xlsx::columnName(c + 2) + "2", "=$A$1", formatos[c]});
    }
    QString error;
    ASSERT_TRUE(kvtest::escribeConOpenpyxl(f, {{"Captura", captura}, {"Datos", {{"F1", 46097, fecha}}}}, &error))
        << error.toStdString();
    XlsxReader r(f);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    for (int fila : {1, 2})
        for (int c = 0; c < formatos.size(); ++c) {
            const QVariant esperado = formatos[c] == fecha ? QVariant(QDate(2026, 3, 16)) : QVariant(46097.0);
            EXPECT_EQ(r.value(fila, c + 2), esperado) << fila << " " << formatos[c].toStdString();
        }
    EXPECT_TRUE(r.problems().isEmpty()) << r.problems().join('\n').toStdString();
}

// What payroll sheets use most is worked out: ^ and %, IFERROR, IFNA, the IS functions, the
// roundings, MOD, MIN, MAX, SUMIF and COUNTIF over the book's cells. An error the spreadsheet
// gives for certain (a division by 0, a key not found, an error cell, NA(), a word in a sum) is
// what IFERROR catches, and the formula's own result, that error, when nothing catches it. What
// the spreadsheets do not work out alike is not worked out.
TEST(XlsxFormula, TheFunctionsPayrollSheetsUseAreWorkedOut)
{
    const QVariant nada;
    const struct { const char* formula; QVariant valor; } casos[] = {
        {"2^3", 8.0}, {"-2^2", 4.0}, {"2^3^2", 64.0}, {"2^-1", 0.5}, {"2*3^2", 18.0}, {"50%", 0.5}, {"A1*5%", 0.5},
        {"\"x\"&2^2", QStringLiteral("x4")}, {"(-8)^(1/3)", nada}, {"0^0", nada},
        {"IFERROR(VLOOKUP(B3*10,Tarifas!A1:B3,2,0),\"sin tarifa\")", 103.0},
        {"IFERROR(VLOOKUP(B3*100,Tarifas!A1:B3,2,0),\"sin tarifa\")", QStringLiteral("sin tarifa")},
        {"IFERROR(VLOOKUP(5,Tarifas!A1:B3,2),\"debajo\")", QStringLiteral("debajo")}, // below the first key by order
        {"IF(ISERROR(A1/0),\"revisar\",A1)", QStringLiteral("revisar")},
        {"_xlfn.IFNA(MATCH(7,B1:B3,0),0)", 0.0}, {"_xlfn.IFNA(1/0,0)", Xlsx::errorValue("#DIV/0!")},
        {"IFNA(MATCH(7,B1:B3,0),0)", nada}, // without its mark the spreadsheets know no such function
        {"IFERROR(A5,1)", 1.0}, {"A5+1", Xlsx::errorValue("#N/A")},
        {"IFERROR(A4,1)", nada}, // an empty cell: 0 in one spreadsheet, empty in another
        {"VLOOKUP(99,B1:C3,2,0)", Xlsx::errorValue("#N/A")}, {"NA()", Xlsx::errorValue("#N/A")}, {"\"a\"+1", Xlsx::errorValue("#VALUE!")},
        {"ISNUMBER(A1)", true}, {"ISNUMBER(A3)", false}, {"ISTEXT(A3)", true}, {"ISBLANK(A4)", true}, {"ISBLANK(A1)", false},
        {"ISERROR(A5)", true}, {"ISERROR(A1)", false}, {"ISNUMBER(1/0)", false},
        {"ROUND(2.675,2)", 2.68}, {"ROUND(-2.5,0)", -3.0}, {"ROUND(1234.5,-2)", 1200.0}, {"ROUND(A1*1.16,2)", 11.6},
        {"ROUNDUP(0.1*3,1)", 0.3}, {"ROUNDUP(-2.01,1)", -2.1}, {"ROUNDDOWN(2.99,0)", 2.0}, {"ROUNDDOWN(-2.99,0)", -2.0},
        {"INT(-2.5)", -3.0}, {"INT(0.1*3*10)", nada}, {"ABS(-3)", 3.0},
        {"MOD(7,-3)", -2.0}, {"MOD(-7,3)", 2.0}, {"MOD(5,0)", Xlsx::errorValue("#DIV/0!")}, {"MOD(-1E-20,1)", nada}, {"IFERROR(MOD(5,0),\"d\")", QStringLiteral("d")},
        {"MIN(A1:A4,5)", 5.0}, {"MAX(A1:A4)", 20.0}, {"MIN(A3:A4)", 0.0}, {"MAX(A1:A5)", Xlsx::errorValue("#N/A")}, {"IFERROR(MAX(A1:A5),-1)", -1.0},
        {"SUMIF(B1:B3,\">1\",C1:C3)", 2.5}, {"SUMIF(B1:B3,2)", 2.0}, {"COUNTIF(A1:A4,\">=10\")", 2.0}, {"COUNTIF(A1:A3,\"X\")", 1.0},
        {"COUNTIF(A1:A3,\"x*\")", nada}, {"COUNTIF(A1:A4,\"<>10\")", 3.0}, {"SUMIF(B1:B3,\">1\",C1:C2)", nada},
        {"ROUND(1)", nada}, {"IFERROR(1)", nada}, // arguments missing
    };
    for (const auto& c : casos) EXPECT_EQ(calcula(c.formula), c.valor) << c.formula;
    EXPECT_EQ(Xlsx::formulaKind("IFERROR(VLOOKUP(1,A1:B2,2,0),\"sin tarifa\")"), Xlsx::FormulaKind::Any);
    EXPECT_EQ(Xlsx::formulaKind("\"x\"&2^2"), Xlsx::FormulaKind::Text);
    EXPECT_EQ(Xlsx::formulaKind("ROUND(A1,2)*10%"), Xlsx::FormulaKind::Number);
}

// LibreOffice saves a formula's text result in a cell formatted for numbers of an .xls as 0. A
// saved 0 of a formula whose kind the reader cannot tell from its text is worked out, or named
// when it cannot be; never read as an amount of 0.
TEST(XlsxFormula, AnXlsZeroThatMayStandForATextIsWorkedOutOrNamed)
{
    using C = kvtest::CeldaFods;
    const QString tarifa = "=IFERROR(VLOOKUP([.B%1]*10;[$Tarifas.A1:.B3];2;0);\"sin tarifa\")";
    const QString revisar = "=IF(ISERROR([.B%1]/0);\"revisar\";[.B%1])";
    QList<QList<C>> filas{{C{"Nombre"}, C{"Clave"}, C{"Tarifa"}, C{"Revisar"}, C{"Texto"}, C{"Otro"}, C{"Cero"}}};
    for (int fila : {2, 3})
        filas.append({C{fila == 2 ? "Ana" : "Luis"}, C{fila == 2 ? "3" : "9"}, C{tarifa.arg(fila), "moneda"}, C{revisar.arg(fila), "moneda"},
                      C{"=\"x\"&2^2", "moneda"}, C{QStringLiteral("=IF([.B%1]>1;CLEAN(\"texto\");0)").arg(fila), "moneda"},
                      C{QStringLiteral("=IF([.B%1]>5;\"alto\";0)").arg(fila), "moneda"}});
    QString error;
    const QString f = kvtest::hechoPorLibreOffice("ceros_por_texto", {{"Captura", filas}, {"Tarifas", {
        {C{"10"}, C{"101"}}, {C{"20"}, C{"102"}}, {C{"30"}, C{"103"}}}}}, "xls", &error);
    ASSERT_FALSE(f.isEmpty()) << error.toStdString();
    XlsReader r(f);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    const QList<QVariant> ana = {103.0, QStringLiteral("revisar"), QStringLiteral("x4"), QVariant(), 0.0};
    // IFERROR, which an .xls calls through a name, is worked out: its text, not the saved 0.
    const QList<QVariant> luis = {QStringLiteral("sin tarifa"), QStringLiteral("revisar"), QStringLiteral("x4"), QVariant(), QStringLiteral("alto")};
    for (int c = 0; c < ana.size(); ++c) {
        EXPECT_EQ(r.value(2, c + 3), ana[c]) << "Ana " << c + 3;
        EXPECT_EQ(r.value(3, c + 3), luis[c]) << "Luis " << c + 3;
    }
    EXPECT_EQ(r.problems(), (QStringList{Xlsx::formulaProblem("Captura", 2, 6, Xlsx::BookSource::XlsCalculated),
                                         Xlsx::formulaProblem("Captura", 3, 6, Xlsx::BookSource::XlsCalculated)}));
}

// A lookup costs what it costs in a spreadsheet: a sheet of 60,000 rows, each looking up a
// 200-row rate table of another sheet by its exact key and by order, is worked out whole within
// the book's budget. Lookups each into a range of a million cells of its own still exhaust it.
TEST(XlsxFormula, ASheetOfLookupsIsWorkedOutWithinTheBooksBudget)
{
    constexpr int kFilas = 60000, kTarifas = 200;
    auto clave = [](int fila, int col) { return (quint64(quint32(fila)) << 32) | quint32(col); };
    QHash<quint64, Xlsx::PendingFormula> pendientes;
    for (int fila = 1; fila <= kFilas; ++fila) {
        pendientes.insert(clave(fila, 2), {QStringLiteral("VLOOKUP(A%1,Tarifas!$A$1:$B$%2,2,FALSE)").arg(fila).arg(kTarifas), 0, {}});
        pendientes.insert(clave(fila, 3), {QStringLiteral("VLOOKUP(A%1+0.5,Tarifas!$A$1:$B$%2,2)").arg(fila).arg(kTarifas), 0, {}});
    }
    const auto hoja = [](int fila, int col) { return col == 1 ? QVariant(double(fila % kTarifas + 1)) : QVariant(); };
    const Xlsx::FormulaCells tarifas = [](const QString& nombre, int fila, int col) -> Xlsx::FormulaCell {
        if (nombre != QLatin1String("Tarifas") || fila > kTarifas || col > 2) return {{}, true};
        return {col == 1 ? double(fila) : 10.0 * fila, true};
    };
    Xlsx::FormulaBudget presupuesto;
    QList<quint64> desconocidas;
    const QHash<quint64, QVariant> hechas = Xlsx::resolveFormulas(pendientes, hoja, false, desconocidas, &presupuesto, tarifas);
    EXPECT_FALSE(presupuesto.exceeded);
    EXPECT_TRUE(desconocidas.isEmpty());
    int bien = 0;
    for (int fila = 1; fila <= kFilas; ++fila) {
        const QVariant tarifa(10.0 * (fila % kTarifas + 1));
        bien += (hechas.value(clave(fila, 2)) == tarifa) + (hechas.value(clave(fila, 3)) == tarifa);
    }
    EXPECT_EQ(bien, 2 * kFilas);

    // Twenty lookups, each into a table of a million rows of its own: refused, not hours of work.
    QHash<quint64, Xlsx::PendingFormula> lentas;
    for (int fila = 1; fila <= 20; ++fila)
        lentas.insert(clave(fila, 3), {QStringLiteral("VLOOKUP(-1,A1:A%1,1,FALSE)").arg(1000000 - fila), 0, {}});
    Xlsx::FormulaBudget otro;
    QElapsedTimer t;
    t.start();
    Xlsx::resolveFormulas(lentas, [](int, int col) { return col == 1 ? QVariant(1.0) : QVariant(); }, false, desconocidas, &otro);
    EXPECT_TRUE(otro.exceeded);
    EXPECT_LT(t.elapsed(), 20000);
}

// COUNTIF and SUMIF read their criteria as a spreadsheet does (=, <>, <, >, <=, >= with a number
// or a text, the wildcards * ? and ~, case aside), and whole columns and rows are worked out over
// the cells their sheet holds: every answer is LibreOffice's, worked out again from an openpyxl
// book that holds none. Where spreadsheets differ (a logical value, a number written as text, a
// number against wildcards), the cell is named instead.
TEST(XlsxFormula, CriteriaAndWholeColumnsAreWorkedOutAsLibreOffice)
{
    if (!kvtest::hayLibreOffice()) GTEST_SKIP() << "LibreOffice (soffice) no está instalado: tools/deps.sh lo instala";
    const QList<QVariant> numerosYTextos = {10, 5, "abc", "ABC", "abd", "a*c", "a?c", "x", "b", "Bz", {}, "x y"};
    const QList<QVariant> textos = {"abc", "ABC", "abd", "a*c", "a?c", "x", "b", "Bz", {}, "x y", " x", "a~c"};
    const QList<QVariant> mezcla = {true, "5", 5, "x", "ñu", false};
    const QList<QVariant> llanos = {10, "abc", "ABC", "abd", "x", "b", "Bz", {}, "x y", " x", 5, "zeta"}; // ordered alike everywhere
    QList<CeldaOpenpyxl> datos;
    for (int i = 0; i < 12; ++i) {
        const QString fila = QString::number(i + 1);
        if (numerosYTextos[i].isValid()) datos.append({"A" + fila, numerosYTextos[i], {}});
        datos.append({"B" + fila, i + 1, {}});
        if (textos[i].isValid()) datos.append({"C" + fila, textos[i], {}});
        if (i < mezcla.size()) datos.append({"H" + fila, mezcla[i], {}});
        if (llanos[i].isValid()) datos.append({"G" + fila, llanos[i], {}});
    }
    datos.append({{"J20", 1.5, {}}, {"K20", 2.5, {}}, {"L20", "t", {}}});
    const QStringList criterios = {
        "5", ">5", "<5", ">=5", "<=5", "<>5", "=5", "x", "=x", "<>x", "X", "<>", "=", " x",
        "a*", "A*c", "a?c", "a~*c", "a~?c", "*c", "*", "?", "<>a*", "=a*", "x*y", "*x*", "abc*", "a~~c",
        "<b", ">b", ">=abc", "<=abd", ">a",
    };
    const auto comodines = [](const QString& c) { return c.contains('*') || c.contains('?') || c.contains('~'); };
    const auto orden = [](const QString& c) { return (c.startsWith('<') || c.startsWith('>')) && !c.startsWith("<>") && !c.contains('5'); };
    QList<CeldaOpenpyxl> celdas;
    for (int i = 0; i < criterios.size(); ++i) {
        const QString f = QString::number(i + 1), k = "\"" + criterios[i] + "\"";
        celdas.append({{"A" + f, "=COUNTIF(Datos!$A$1:$A$12," + k + ")", {}}, {"B" + f, "=SUMIF(Datos!$A$1:$A$12," + k + ",Datos!$B$1:$B$12)", {}},
                       {"C" + f, "=COUNTIF(Datos!$C$1:$C$12," + k + ")", {}}, {"D" + f, "=SUMIF(Datos!$C:$C," + k + ",Datos!$B:$B)", {}},
                       {"E" + f, "=COUNTIF(Datos!$H$1:$H$6," + k + ")", {}}, {"F" + f, "=COUNTIF(Datos!$G$1:$G$12," + k + ")", {}}});
    }
    const QStringList lineas = {
        "=SUM(Datos!B:B)", "=SUM(Datos!$20:$20)", "=COUNTIF(Datos!B:B,Datos!B2)", "=VLOOKUP(Datos!A8,Tabla!A:B,2,FALSE)",
        "=MATCH(\"x\",Tabla!A:A,0)", "=SUMIF(Datos!A:A,\">5\",Datos!B:B)", "=COUNTIF(Datos!A:A,\"<>x\")", "=COUNTIF(Datos!1:1,\"<>\")",
        "=VLOOKUP(7,Tabla!D:E,2)", "=COUNTIF(Datos!A:A,5)", "=SUM(Datos!J:L)*2",
    };
    QList<CeldaOpenpyxl> resumen;
    for (int i = 0; i < lineas.size(); ++i) resumen.append({"A" + QString::number(i + 1), lineas[i], {}});
    resumen.append({"B1", "=SUM(A:A)", {}}); // its own sheet's formulas
    const QList<CeldaOpenpyxl> tabla = {{"A1", "b", {}}, {"B1", 100, {}}, {"A2", "x", {}}, {"B2", 200, {}}, {"A3", "z", {}}, {"B3", 300, {}},
                                        {"D1", 1, {}}, {"E1", "uno", {}}, {"D2", 5, {}}, {"E2", "cinco", {}}, {"D3", 10, {}}, {"E3", "diez", {}}};
    QTemporaryDir dir;
    const QString f = dir.filePath("criterios.xlsx");
    QString error;
    ASSERT_TRUE(kvtest::escribeConOpenpyxl(f, {{"Criterios", celdas}, {"Lineas", resumen}, {"Datos", datos}, {"Tabla", tabla}}, &error))
        << error.toStdString();
    const QList<kvtest::HojaLibreOffice> lo = kvtest::leeFods(kvtest::libreOffice({f}, "fods", dir.filePath("fods"), &error).value(0), &error);
    ASSERT_EQ(lo.size(), 4) << error.toStdString();
    const auto suyo = [&lo](int hoja, int fila, int col) {
        const kvtest::CeldaLibreOffice c = lo[hoja].celdas.value({fila, col});
        return c.tipo == QLatin1String("string") ? QVariant(c.valor) : QVariant(c.valor.toDouble());
    };
    XlsxReader r(f);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    int nombradas = 0;
    for (int i = 0; i < criterios.size(); ++i)
        for (int col = 1; col <= 6; ++col) {
            const QString donde = QStringLiteral("%1 %2").arg(criterios[i]).arg(QChar('A' + col - 1));
            // Wildcards against numbers, anything against logical values or numbers written as text,
            // and texts of signs in order, may be named.
            if (col == 5 || ((col <= 2 || col == 6) && comodines(criterios[i])) || (col <= 4 && orden(criterios[i]))) {
                if (r.problem(i + 1, col).isEmpty()) EXPECT_EQ(r.value(i + 1, col), suyo(0, i + 1, col)) << donde.toStdString();
                else ++nombradas;
                continue;
            }
            EXPECT_EQ(r.value(i + 1, col), suyo(0, i + 1, col)) << donde.toStdString();
            EXPECT_TRUE(r.problem(i + 1, col).isEmpty()) << donde.toStdString();
        }
    EXPECT_GT(nombradas, 0);
    ASSERT_TRUE(r.selectSheet(2));
    for (int fila = 1; fila <= lineas.size(); ++fila) EXPECT_EQ(r.value(fila, 1), suyo(1, fila, 1)) << lineas[fila - 1].toStdString();
    EXPECT_EQ(r.value(1, 2), suyo(1, 1, 2));
    EXPECT_TRUE(r.problems().isEmpty()) << r.problems().join('\n').toStdString();
}

// A formula that reads another sheet's formulas, in a book whose writer calculates nothing, is
// worked out after them, whichever order the sheets stand in and however deep the chain; sheets
// that wait on each other are named. An openpyxl .xlsx and an xlwt .xls alike.
TEST(XlsxFormula, FormulasReadingOtherSheetsFormulasAreWorkedOutInTheirOrder)
{
    const QList<QPair<QString, QList<CeldaOpenpyxl>>> hojas = {
        {"Resumen", {{"A1", "=Datos!C2+Hoja2!C2", {}}, {"A2", "=SUM(Datos!C1:C3)", {}}, {"A3", "=VLOOKUP(2,Datos!A1:C3,3,FALSE)", {}},
                     {"A4", "=Ciclo!A1", {}}}},
        {"Hoja2", {{"C2", "=Datos!C2+1", {}}, {"C3", "=Datos!C3*10", {}}}},
        {"Datos", {{"A1", 1, {}}, {"A2", 2, {}}, {"A3", 3, {}}, {"C1", "=A1*2", {}}, {"C2", "=A2*2", {}}, {"C3", "=A3*2", {}}}},
        {"Ciclo", {{"A1", "=Otra!A1+1", {}}}},
        {"Otra", {{"A1", "=Ciclo!A1+1", {}}}},
    };
    QTemporaryDir dir;
    const QString xlsx = dir.filePath("cadena.xlsx"), xls = dir.filePath("cadena.xls");
    QString error;
    ASSERT_TRUE(kvtest::escribeConOpenpyxl(xlsx, hojas, &error)) << error.toStdString();
    ASSERT_TRUE(kvtest::escribeConXlwt(xls, hojas, &error)) << error.toStdString();
    XlsxReader x(xlsx);
    XlsReader b(xls);
    ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
    ASSERT_TRUE(b.isOpen()) << b.error().toStdString();
    const QList<QVariant> resumen = {9.0, 12.0, 4.0, QVariant()};
    for (int fila = 1; fila <= resumen.size(); ++fila) {
        EXPECT_EQ(x.value(fila, 1), resumen[fila - 1]) << fila;
        EXPECT_EQ(b.value(fila, 1), resumen[fila - 1]) << fila;
    }
    const auto nuevo = Xlsx::BookSource::Generated;
    EXPECT_EQ(x.problems(), QStringList{Xlsx::formulaProblem("Resumen", 4, 1, nuevo)});
    EXPECT_EQ(b.problems(), QStringList{Xlsx::formulaProblem("Resumen", 4, 1, nuevo)});
    ASSERT_TRUE(x.selectSheet(2));
    ASSERT_TRUE(b.selectSheet(2));
    EXPECT_EQ(x.value(3, 3), QVariant(60.0));
    EXPECT_EQ(b.value(3, 3), QVariant(60.0));
}
