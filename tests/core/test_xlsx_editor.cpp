// In-place edits of an existing workbook: values replaced, added before, between and after the
// cells and rows already there, fill and box styles, and every other part left as it was.
#include "common/EscritoresXls.h"
#include "common/LectoresExternos.h"
#include "common/LibreOffice.h"
#include "common/ZipParte.h"
#include "core/Xlsx.h"
#include "core/XlsxEditor.h"
#include "core/XlsxReader.h"
#include "core/XlsxWriter.h"
#include "core/ZipPartes.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <sys/stat.h>
#include <tuple>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds the small two-sheet book that the edits start from. The gaps matter to its callers: rows
// 2 and 4 do not exist, row 1 skips column C, row 3 has neither A nor D, and row 5 skips C.
// Filling a gap here would turn an insertion in a test below into a replacement. The caller owns
// the folder, which must outlive the returned path, since its destructor deletes the files.
QString editorTestBook(const QTemporaryDir& dir)
{
    const QString file = dir.filePath("captura.xlsx");
    XlsxWriter w(file);
    w.addSheet("Movimientos");
    w.setCell(1, 1, QStringLiteral("INICIOINSTRUCCIONES"));
    w.setCell(1, 2, QStringLiteral("EMPLEADO"));
    w.setCell(1, 4, QStringLiteral("INS"));
    w.setCell(3, 2, 15);
    // The date gives C3 a date format of its own; later tests restyle this cell or edit around it
    // and expect a date back, not a bare serial.
    w.setCell(3, 3, QDate(2026, 3, 2));
    w.setCell(5, 2, 16);
    w.setCell(5, 4, QStringLiteral("S"));
    w.addSheet("Notas");
    w.setCell(1, 1, QStringLiteral("sin cambios"));
    // EXPECT rather than ASSERT, because ASSERT_TRUE expands to a plain return and would not
    // compile in a function that returns a QString. A failed save therefore marks the test as
    // failed, but the path is still returned.
    EXPECT_TRUE(w.save()) << w.error().toStdString();
    return file;
}

} // namespace

// Applies six edits in one session, saves, and reads the file again with XlsxReader. The edits
// cover insertion and replacement at the places where a cell can fall in a sorted sheet, and the
// values not edited are then read too, so a cell that overwrote or displaced its neighbour shows
// up.
TEST(XlsxEditor, ValuesLandWhereAskedAndTheRestReadsAsBefore)
{
    QTemporaryDir dir;
    const QString file = editorTestBook(dir);
    // The second sheet's raw XML is taken before the editor opens the file and compared after
    // saving. Comparing bytes is stricter than comparing cell values: a sheet with no edits must
    // not even be written in another form.
    const QByteArray notesBefore = kvtest::parteZip(file, "xl/worksheets/sheet2.xml");
    XlsxEditor e(file);
    ASSERT_TRUE(e.isOpen()) << e.error().toStdString();
    EXPECT_EQ(e.sheetCount(), 2);
    struct Case { int row, column; QVariant value; };
    // The order is deliberately not that of the sheet: row 9 comes before row 1, and D3 before A3.
    // The editor has to find the place of a cell from its row and column, not from the order of
    // the calls.
    const Case cases[] = {
        {3, 4, QStringLiteral("N")},             // after the last cell of a row
        {3, 1, QStringLiteral("antes")},         // before the first cell of a row
        {5, 4, QStringLiteral("N <&> ñ")},       // replaces a shared string, text escaped
        {2, 2, 2.5},                             // a row that does not exist, between two
        {9, 6, QStringLiteral("después")},       // after the last row
        {1, 3, true},
    };
    for (const Case& c : cases) ASSERT_TRUE(e.setCell(1, c.row, c.column, c.value));
    // Refused edits come between the accepted ones and the save, so they also show that a false
    // return does not spoil the session: the save below must still succeed and the six values must
    // still arrive.
    EXPECT_FALSE(e.setCell(3, 1, 1, 1)); // no third sheet
    EXPECT_FALSE(e.setCell(1, 0, 1, 1));
    ASSERT_TRUE(e.save()) << e.error().toStdString();

    XlsxReader r(file);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    for (const Case& c : cases) EXPECT_EQ(r.value(c.row, c.column), c.value) << c.row << "," << c.column;
    EXPECT_EQ(r.value(1, 1).toString(), "INICIOINSTRUCCIONES");
    EXPECT_EQ(r.value(3, 2).toDouble(), 15);
    EXPECT_EQ(r.value(3, 3).toDate(), QDate(2026, 3, 2)); // the date style is kept
    EXPECT_EQ(r.value(5, 2).toDouble(), 16);
    ASSERT_TRUE(r.selectSheet(2));
    EXPECT_EQ(r.value(1, 1).toString(), "sin cambios");
    EXPECT_EQ(kvtest::parteZip(file, "xl/worksheets/sheet2.xml"), notesBefore);
    // QDir::Hidden is needed because a name that begins with a dot is otherwise left out of the
    // listing, and a leftover would go unnoticed.
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.kvtmp", "*.kvold"}, QDir::Files | QDir::Hidden).isEmpty());
}

// Checks styles at the level of the XML. A cell's s attribute is an index into the <xf> list of
// <cellXfs>, and that <xf> in turn points to a fill, a border and a number format by index. The
// test follows this chain for D3, which gets a fill and a box, and for C3, a date that gets a fill
// alone.
TEST(XlsxEditor, FillAndBoxBecomeACellFormatOfTheirOwn)
{
    QTemporaryDir dir;
    const QString file = editorTestBook(dir);
    XlsxEditor e(file);
    ASSERT_TRUE(e.setCell(1, 3, 4, QStringLiteral("N")));
    ASSERT_TRUE(e.setStyle(1, 3, 4, QColor(255, 255, 0), true));
    ASSERT_TRUE(e.setStyle(1, 3, 3, QColor(255, 255, 0), false)); // style only: the date stays
    ASSERT_TRUE(e.save()) << e.error().toStdString();

    XlsxReader r(file);
    EXPECT_EQ(r.value(3, 4).toString(), "N");
    EXPECT_EQ(r.value(3, 3).toDate(), QDate(2026, 3, 2));
    const QString sheet = QString::fromUtf8(kvtest::parteZip(file, "xl/worksheets/sheet1.xml"));
    const QString styles = QString::fromUtf8(kvtest::parteZip(file, "xl/styles.xml"));
    // Reads the style index from the raw sheet: <c r="D3" s="4"> gives 4, and a cell that is
    // absent or has no s gives -1. The pattern expects r as the first attribute; [^>]* keeps the
    // search inside the opening tag, and the \s before s stops it from matching the end of a
    // longer attribute name.
    const auto styleOf = [&](const char* ref) {
        const auto m = QRegularExpression(QStringLiteral("<c r=\"%1\"[^>]*\\ss=\"(\\d+)\"").arg(ref)).match(sheet);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    QStringList xfs;
    // The search is limited to <cellXfs> because <cellStyleXfs> holds <xf> elements as well, and
    // counting those would shift the indexes. DotMatchesEverythingOption lets the section span
    // several lines.
    const auto sec = QRegularExpression("<cellXfs count=\"(\\d+)\">(.*?)</cellXfs>", QRegularExpression::DotMatchesEverythingOption).match(styles);
    ASSERT_TRUE(sec.hasMatch());
    // Takes both forms of <xf>, self-closed or with children such as an alignment. They are kept
    // in file order, since the position in this list is the number that a cell's s attribute
    // refers to.
    for (auto it = QRegularExpression("<xf\\b[^>]*?(/>|>.*?</xf>)").globalMatch(sec.captured(2)); it.hasNext();) xfs << it.next().captured(0);
    // The declared count must follow the entries the editor adds; a count left at its former
    // number would disagree with the list.
    EXPECT_EQ(sec.captured(1).toInt(), xfs.size());
    QStringList fills;
    for (auto it = QRegularExpression("<fill>.*?</fill>").globalMatch(styles); it.hasNext();) fills << it.next().captured(0);
    // An attribute that is missing gives an empty capture, and toInt turns that into 0, which is
    // also the index of the default fill, border and format. The checks below for a number other
    // than 0 therefore fail on a missing attribute too.
    const auto idOf = [](const QString& xf, const char* a) {
        return QRegularExpression(QStringLiteral("%1=\"(\\d+)\"").arg(a)).match(xf).captured(1).toInt();
    };
    for (const char* ref : {"D3", "C3"}) {
        const int s = styleOf(ref);
        // These two asserts also protect the lines after the loop, which index xfs with the same
        // style numbers and no check of their own. An index of -1 or past the end would stop the
        // whole program instead of failing one test.
        ASSERT_GE(s, 0) << ref;
        ASSERT_LT(s, xfs.size()) << ref;
        // The colour is stored as alpha, red, green and blue in hexadecimal, so QColor(255, 255,
        // 0) is FF followed by FFFF00. fills.value() gives an empty string for an index out of
        // range, so a wrong fillId fails here without a crash.
        EXPECT_TRUE(fills.value(idOf(xfs[s], "fillId")).contains("FFFFFF00")) << ref;
    }
    EXPECT_GT(idOf(xfs[styleOf("D3")], "borderId"), 0);
    // C3 was styled without a box, so it must stay on border 0; a border shared by mistake with
    // D3, styled just before it, would show here.
    EXPECT_EQ(idOf(xfs[styleOf("C3")], "borderId"), 0);
    // Format 0 is General, under which the cell would show its serial, 46083, in place of 2 March
    // 2026.
    EXPECT_NE(idOf(xfs[styleOf("C3")], "numFmtId"), 0); // still formatted as a date
}

// Covers three failures: a path with no file, a file that is no zip, and a book that disappears
// between opening and saving. An editor that did not open must still accept calls and answer
// false, since callers may not look at isOpen() first.
TEST(XlsxEditor, AFailedOpenOrSaveLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    XlsxEditor none(dir.filePath("no.xlsx"));
    EXPECT_FALSE(none.isOpen());
    EXPECT_FALSE(none.setCell(1, 1, 1, 1));
    QFile text(dir.filePath("texto.xlsx"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no es un libro");
    text.close();
    EXPECT_FALSE(XlsxEditor(text.fileName()).isOpen());

    const QString file = editorTestBook(dir);
    XlsxEditor e(file);
    ASSERT_TRUE(e.setCell(1, 3, 4, QStringLiteral("N")));
    // The edit is held by the editor at this point, so setCell has already succeeded; the failure
    // can only be told by save(). The folder still holds texto.xlsx, which is why the check below
    // looks for name patterns and not for an empty folder.
    QFile::remove(file); // gone between open and save
    EXPECT_FALSE(e.save());
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.kvtmp", "*.kvold"}, QDir::Files | QDir::Hidden).isEmpty());
}

namespace {

// A workbook as a spreadsheet program writes one: its extension namespaces declared and marked
// ignorable, row hints, a formula filled down (B1:B3) and a block filled down and across
// (D1:E2) as shared formulas, an array formula filling G1:G2, every result stored, and the
// calculation chain that lists them. The sheet's elements carry a prefix of their own when
// `prefijo` is given; `calculo` is what the workbook holds after its sheets.
QString excelLikeBook(const QTemporaryDir& dir, const QString& nombre, const QString& prefijo = QString(),
                      const QByteArray& calculo = "<calcPr calcId=\"191029\"/>")
{
    const QString x = prefijo.isEmpty() ? QString() : prefijo + QLatin1Char(':');
    // With prefijo "x" the main namespace is declared as xmlns:x and elements come out as <x:row>
    // and <x:c>; without one it is the default namespace and they are plain <row> and <c>. Both
    // forms mean the same to an XML reader, so an editor must not depend on the spelling of the
    // tag.
    const QString xmlnsMain = prefijo.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefijo;
    // The two-argument arg() fills every %1 and %2 in a single pass. Some details are there to be
    // met by the editor: row 2 quotes its attributes with apostrophes, row 5 is a self-closed
    // element with nothing in it, row 4 is missing, and G2 holds a bare value with no <f>, because
    // it belongs to the array formula of G1.
    const QString sheet = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<%1worksheet %2=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" mc:Ignorable=\"x14ac xr xr2 xr3\" "
        "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\" "
        "xmlns:xr=\"http://schemas.microsoft.com/office/spreadsheetml/2014/revision\" "
        "xmlns:xr2=\"http://schemas.microsoft.com/office/spreadsheetml/2015/revision2\" "
        "xmlns:xr3=\"http://schemas.microsoft.com/office/spreadsheetml/2016/revision3\" xr:uid=\"{00000000-0001-0000-0000-000000000000}\">"
        "<%1dimension ref=\"A1:G3\"/><%1sheetViews><%1sheetView workbookViewId=\"0\"/></%1sheetViews>"
        "<%1sheetFormatPr defaultRowHeight=\"15\" x14ac:dyDescent=\"0.25\"/><%1sheetData>"
        "<%1row r=\"1\" spans=\"1:5\" x14ac:dyDescent=\"0.25\"><%1c r=\"A1\"><%1v>1</%1v></%1c>"
        "<%1c r=\"B1\"><%1f t=\"shared\" ref=\"B1:B3\" si=\"0\">A1*2</%1f><%1v>2</%1v></%1c>"
        "<%1c r=\"D1\"><%1f t=\"shared\" ref=\"D1:E2\" si=\"1\">A1+$A1+A$1</%1f><%1v>3</%1v></%1c>"
        "<%1c r=\"E1\"><%1f t=\"shared\" si=\"1\"/><%1v>3</%1v></%1c>"
        "<%1c r=\"G1\"><%1f t=\"array\" ref=\"G1:G2\">A1:A2*10</%1f><%1v>10</%1v></%1c></%1row>"
        "<%1row r='2' spans='1:5' x14ac:dyDescent='0.25'><%1c r='A2'><%1v>2</%1v></%1c>"
        "<%1c r=\"B2\"><%1f t=\"shared\" si=\"0\"/><%1v>4</%1v></%1c>"
        "<%1c r=\"D2\"><%1f t=\"shared\" si=\"1\"/><%1v>5</%1v></%1c>"
        "<%1c r=\"E2\"><%1f t=\"shared\" si=\"1\"/><%1v>5</%1v></%1c><%1c r=\"G2\"><%1v>20</%1v></%1c></%1row>"
        "<%1row r=\"3\" spans=\"1:5\" x14ac:dyDescent=\"0.25\"><%1c r=\"A3\"><%1v>3</%1v></%1c>"
        "<%1c r=\"B3\"><%1f t=\"shared\" si=\"0\"/><%1v>6</%1v></%1c></%1row>"
        "<%1row r=\"5\" x14ac:dyDescent=\"0.25\"/>"
        "</%1sheetData><%1pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></%1worksheet>")
                              .arg(x, xmlnsMain);
    // Lists the seven cells with shared formulas. An entry for a cell that no longer has a formula
    // would contradict the sheet, which is why overwriting one of these cells has to take the
    // chain out of the book.
    const QByteArray chain = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                             "<calcChain xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                             "<c r=\"B1\" i=\"1\"/><c r=\"D1\"/><c r=\"E1\"/><c r=\"B2\"/><c r=\"D2\"/><c r=\"E2\"/><c r=\"B3\"/></calcChain>";
    // The part calcChain.xml is named here and in the workbook's relationships. Whoever removes
    // the part must remove both mentions, or the package points to something it does not hold.
    const QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet2.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
        "<Override PartName=\"/xl/calcChain.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/>"
        "</Types>";
    const QByteArray rootRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
        "</Relationships>";
    // Where calculo goes is the place for both things the callers pass: in the workbook's schema
    // <calcPr> and <extLst> come after <sheets>, with <calcPr> first of the two.
    const QByteArray workbook =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheets><sheet name=\"Hoja1\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Vacia\" sheetId=\"2\" r:id=\"rId2\"/></sheets>"
        + calculo + "</workbook>";
    const QByteArray wbRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet2.xml\"/>"
        "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
        "<Relationship Id=\"rId4\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain\" Target=\"calcChain.xml\"/>"
        "</Relationships>";
    // There is no <numFmts> element here, on purpose of use by the date test: the first custom
    // date format has to bring that element with it. The single entry in <cellXfs> likewise means
    // that a new style starts at index 1.
    const QByteArray styles =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
        "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
        "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>";
    // The sheet's data is one self-closed tag, so a first cell cannot be put between an opening
    // and a closing tag: the element has to be opened up.
    const QByteArray empty = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                             "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><dimension ref=\"A1\"/><sheetData/></worksheet>";
    const QString file = dir.filePath(nombre);
    EXPECT_TRUE(kvtest::escribeZip(file, {{"[Content_Types].xml", types}, {"_rels/.rels", rootRels}, {"xl/workbook.xml", workbook},
                                         {"xl/_rels/workbook.xml.rels", wbRels}, {"xl/worksheets/sheet1.xml", sheet.toUtf8()},
                                         {"xl/worksheets/sheet2.xml", empty}, {"xl/styles.xml", styles}, {"xl/calcChain.xml", chain}}));
    return file;
}

// Gives the text of the root's opening tag, from its name up to, but without, the first '>' after
// it. Starting at "worksheet" skips the XML declaration and a prefix such as "x:". It relies on no
// attribute value holding a '>', which is true of the sheets built above.
QString raiz(const QByteArray& sheet)
{
    const QString s = QString::fromUtf8(sheet);
    const qsizetype i = s.indexOf(QStringLiteral("worksheet"));
    return s.mid(i, s.indexOf(QLatin1Char('>'), i) - i);
}

} // namespace

// The case a spreadsheet program showed: cells the editor wrote were read by nobody else.
TEST(XlsxEditor, CellsItWritesAreReadByAnIndependentReaderWithTheirFillAndBox)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("respuesta.xlsx");
    {
        // No addSheet call: the cells go to the sheet the writer supplies by itself. The block
        // ends the writer's life before the editor opens the same file.
        XlsxWriter w(file);
        w.setCell(1, 1, QStringLiteral("Empleado"));
        w.setCell(1, 2, QStringLiteral("Estado"));
        w.setCell(2, 1, 1001);
        w.setCell(2, 2, QStringLiteral("pendiente"));
        ASSERT_TRUE(w.save());
    }
    // Five edits with distinct jobs: replace a text, add a cell at the end of a row, add a row,
    // style a cell whose value is left alone (A2), and style a cell that this same session created
    // (A4).
    XlsxEditor e(file);
    ASSERT_TRUE(e.setCell(1, 2, 2, QStringLiteral("Revisado <&> ñ")));
    ASSERT_TRUE(e.setCell(1, 2, 3, 7.5));
    ASSERT_TRUE(e.setCell(1, 4, 1, QStringLiteral("Nuevo")));
    ASSERT_TRUE(e.setStyle(1, 2, 1, QColor(255, 255, 0), true));
    ASSERT_TRUE(e.setStyle(1, 4, 1, QColor(0, 128, 255), false));
    ASSERT_TRUE(e.save()) << e.error().toStdString();

    QString error;
    // An empty object stands for a failed read, with the reason in error, so the assert comes
    // before any cell is looked up; otherwise each cell would fail with a less useful message.
    const QJsonObject libro = kvtest::libroExterno(file, &error);
    ASSERT_FALSE(libro.isEmpty()) << error.toStdString();
    QString detalle;
    EXPECT_TRUE(kvtest::celdasEnSuNamespace(libro, &detalle)) << detalle.toStdString();
    XlsxReader r(file);
    // ref and the pair row, column name the same cell, the first for the independent reader and
    // the second for XlsxReader. An empty relleno or borde means that the cell must have none,
    // which catches a style that spreads to a neighbour: QColor(0, 128, 255) on A4 is FF0080FF
    // there and nowhere else.
    const struct {
        const char* ref;
        int row, column;
        QVariant valor;
        const char* relleno;
        const char* borde;
    } casos[] = {
        {"A1", 1, 1, QStringLiteral("Empleado"), "", ""},
        {"B1", 1, 2, QStringLiteral("Estado"), "", ""},
        {"A2", 2, 1, 1001.0, "FFFFFF00", "thin"},
        {"B2", 2, 2, QStringLiteral("Revisado <&> ñ"), "", ""},
        {"C2", 2, 3, 7.5, "", ""},
        {"A4", 4, 1, QStringLiteral("Nuevo"), "FF0080FF", ""},
    };
    for (const auto& c : casos) {
        const QJsonObject celda = kvtest::celdaExterna(libro, 0, QString::fromLatin1(c.ref));
        EXPECT_EQ(celda.value("v").toVariant(), c.valor) << c.ref;
        // Compared as text, so that a number's type does not matter: 1001.0 gives "1001" from both
        // sides.
        EXPECT_EQ(r.value(c.row, c.column).toString(), c.valor.toString()) << c.ref;
        EXPECT_EQ(celda.value("fill").toString(), QString::fromLatin1(c.relleno)) << c.ref;
        for (const QJsonValue& lado : celda.value("border").toArray()) EXPECT_EQ(lado.toString(), QString::fromLatin1(c.borde)) << c.ref;
    }
}

// A book as a spreadsheet program leaves it: its declarations kept as read, its filled formulas
// kept whole when one of their cells is overwritten, and its calculation chain dropped then.
TEST(XlsxEditor, ABookFromASpreadsheetProgramKeepsItsFormulasAndDeclarations)
{
    // The formulas expected are those a filled formula means at each cell. D1 holds A1+$A1+A$1; E2
    // is one column right and one row down, so the free parts move and the ones after a '$' stay:
    // B2+$A2+B$1. When B1 or D1 is overwritten, the cell that carried the text of the whole group
    // is gone, and the others must still read as before.
    const struct {
        const char* caso;
        const char* prefijo;
        int row, column; // the cell overwritten
        bool cadenaQueda;
        QHash<QString, QString> formulas; // as the independent reader gives them; "" none
    } casos[] = {
        {"the first cell of a formula filled down", "", 1, 2, false,
         {{"B1", ""}, {"B2", "=A2*2"}, {"B3", "=A3*2"}, {"D1", "=A1+$A1+A$1"}, {"E2", "=B2+$A2+B$1"}}},
        {"a later cell of it", "", 2, 2, false, {{"B1", "=A1*2"}, {"B2", ""}, {"B3", "=A3*2"}}},
        {"the first cell of a block filled down and across", "", 1, 4, false,
         {{"D1", ""}, {"E1", "=B1+$A1+B$1"}, {"D2", "=A2+$A2+A$1"}, {"E2", "=B2+$A2+B$1"}, {"B2", "=A2*2"}}},
        {"a cell without a formula", "", 1, 1, true, {{"B1", "=A1*2"}, {"B3", "=A3*2"}, {"E2", "=B2+$A2+B$1"}}},
        {"a new cell in an empty row", "", 5, 3, true, {{"B2", "=A2*2"}}},
        {"a sheet whose elements carry a prefix", "x", 1, 2, false, {{"B1", ""}, {"B2", "=A2*2"}, {"B3", "=A3*2"}}},
    };
    for (const auto& c : casos) {
        QTemporaryDir dir;
        const QString file = excelLikeBook(dir, QStringLiteral("libro.xlsx"), QString::fromLatin1(c.prefijo));
        // Must be taken before the editor saves, since the file is replaced in place. A prefix
        // listed in mc:Ignorable has to be declared on the root, so losing one declaration would
        // leave the sheet invalid for a strict reader.
        const QString raizAntes = raiz(kvtest::parteZip(file, "xl/worksheets/sheet1.xml"));
        XlsxEditor e(file);
        ASSERT_TRUE(e.isOpen()) << c.caso << e.error().toStdString();
        ASSERT_TRUE(e.setCell(1, c.row, c.column, QStringLiteral("Revisado"))) << c.caso;
        // The same second edit goes into every case, including the two where the chain must stay.
        // This shows that the chain is dropped because a formula was overwritten and not because
        // the book was edited.
        ASSERT_TRUE(e.setCell(2, 2, 2, 4.25)) << c.caso; // the empty sheet's <sheetData/>
        ASSERT_TRUE(e.save()) << c.caso << e.error().toStdString();

        const QByteArray hoja = kvtest::parteZip(file, "xl/worksheets/sheet1.xml");
        EXPECT_EQ(raiz(hoja), raizAntes) << c.caso; // every declaration, mc:Ignorable's prefixes too
        QString error;
        const QJsonObject libro = kvtest::libroExterno(file, &error);
        ASSERT_FALSE(libro.isEmpty()) << c.caso << error.toStdString();
        QString detalle;
        EXPECT_TRUE(kvtest::celdasEnSuNamespace(libro, &detalle)) << c.caso << detalle.toStdString();
        // Row 1, column 2 becomes "B1", the name by which the independent reader finds the cell.
        const QString ref = Xlsx::columnName(c.column) + QString::number(c.row);
        EXPECT_EQ(kvtest::celdaExterna(libro, 0, ref).value("v").toString(), "Revisado") << c.caso;
        EXPECT_EQ(kvtest::celdaExterna(libro, 1, "B2").value("v").toDouble(), 4.25) << c.caso;
        for (auto f = c.formulas.cbegin(); f != c.formulas.cend(); ++f) {
            const QJsonObject celda = kvtest::celdaExterna(libro, 0, f.key());
            // For a formula cell the independent reader gives the formula as "v" and sets "f"; an
            // overwritten cell must have lost "f" and not just show another text.
            if (f.value().isEmpty()) EXPECT_FALSE(celda.value("f").toBool()) << c.caso << " " << f.key().toStdString();
            else EXPECT_EQ(celda.value("v").toString(), f.value()) << c.caso << " " << f.key().toStdString();
        }
        XlsxReader r(file);
        EXPECT_EQ(r.value(c.row, c.column).toString(), "Revisado") << c.caso;
        // A2 is not overwritten in any case; it sits in the row written with apostrophes, so it
        // also shows that this row was understood and kept.
        EXPECT_EQ(r.value(2, 1).toDouble(), 2) << c.caso;
        // The chain goes with its relationship and content type, or stays whole.
        const bool cadena = !kvtest::parteZip(file, "xl/calcChain.xml").isEmpty();
        EXPECT_EQ(cadena, c.cadenaQueda) << c.caso;
        EXPECT_EQ(kvtest::parteZip(file, "xl/_rels/workbook.xml.rels").contains("calcChain"), c.cadenaQueda) << c.caso;
        EXPECT_EQ(kvtest::parteZip(file, "[Content_Types].xml").contains("calcChain"), c.cadenaQueda) << c.caso;
        // Taking the chain's relationship out must leave its neighbours: the second sheet is still
        // reached through this same part.
        EXPECT_TRUE(kvtest::parteZip(file, "xl/_rels/workbook.xml.rels").contains("worksheets/sheet2.xml")) << c.caso;
    }
}

// Sets a mode, saves through the editor and looks at the file again with stat. The save puts a new
// file in the book's place, so the mode is not kept by itself: it has to be carried over to the
// new file before or as it takes the name.
TEST(XlsxEditor, SavingKeepsTheBooksPermissionsAndLeavesNoOtherFile)
{
    QTemporaryDir dir;
    const QString file = excelLikeBook(dir, QStringLiteral("permisos.xlsx"));
    // 0640 differs from the 0644 that a new file gets under the common umask of 022, so a mode
    // that was not carried over would normally show.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    // The word struct is required, because stat is also the name of the function called on the
    // next line.
    struct stat antes {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &antes), 0);
    XlsxEditor e(file);
    ASSERT_TRUE(e.setCell(1, 1, 1, 9));
    ASSERT_TRUE(e.save()) << e.error().toStdString();
    struct stat despues {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &despues), 0);
    // The mask drops the bits for the kind of file and keeps the permission bits: a regular file's
    // 0100640 becomes 0640.
    EXPECT_EQ(despues.st_mode & 07777, 0640u);
    EXPECT_NE(despues.st_ino, antes.st_ino); // a new file put in place by one rename
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"permisos.xlsx"});
    EXPECT_EQ(XlsxReader(file).value(1, 1).toDouble(), 9);
}

// A changed value makes every stored formula result stale, on any sheet; in a book whose results
// are not all worked out again (this one has an array formula) each one goes (with the cells an
// array formula fills), the formulas stay, and the book asks to be calculated when opened, its
// calculation properties written in their place when it had none. A change of style alone
// keeps them.
TEST(XlsxEditor, AChangedValueDropsEveryStoredResultAndAsksForCalculation)
{
    // The edited cells (A1, A3 and a cell of the second sheet) hold no formula and none of them is
    // A2, so the formulas and the value checked below are the same in all four cases. What changes
    // is whether results survive, and that follows the value flag alone.
    const struct {
        const char* caso;
        int sheet, row, column;
        bool value; // a value, or a fill alone
        QByteArray calculo;
    } casos[] = {
        {"a value beside the formulas", 1, 1, 1, true, "<calcPr calcId=\"191029\"/>"},
        {"a value on another sheet", 2, 1, 1, true, "<calcPr calcId=\"191029\"/>"},
        {"a book without calculation properties", 1, 3, 1, true, "<extLst><ext uri=\"{1}\"/></extLst>"},
        {"a fill alone", 1, 1, 1, false, "<calcPr calcId=\"191029\"/>"},
    };
    for (const auto& c : casos) {
        QTemporaryDir dir;
        const QString file = excelLikeBook(dir, QStringLiteral("libro.xlsx"), QString(), c.calculo);
        XlsxEditor e(file);
        ASSERT_TRUE(c.value ? e.setCell(c.sheet, c.row, c.column, 7) : e.setStyle(c.sheet, c.row, c.column, QColor(255, 255, 0), false)) << c.caso;
        ASSERT_TRUE(e.save()) << c.caso << e.error().toStdString();

        QString error;
        const QJsonObject libro = kvtest::libroExterno(file, &error);
        ASSERT_FALSE(libro.isEmpty()) << c.caso << error.toStdString();
        // One flag drives both expectations: a new value means that the book asks for calculation,
        // and a fill alone means that it does not.
        EXPECT_EQ(libro.value("fullCalcOnLoad").toBool(), c.value) << c.caso;
        const QHash<QString, QString> formulas = {{"B1", "=A1*2"}, {"B2", "=A2*2"}, {"B3", "=A3*2"}, {"D1", "=A1+$A1+A$1"},
                                                  {"E1", "=B1+$A1+B$1"}, {"D2", "=A2+$A2+A$1"}, {"E2", "=B2+$A2+B$1"}};
        // These are the results as excelLikeBook stores them. G1 and G2 appear here and not among
        // the formulas above: G2 has no formula of its own, yet its value is a result of G1's
        // array and must go with it.
        const QHash<QString, double> resultados = {{"B1", 2}, {"B2", 4}, {"B3", 6}, {"D1", 3}, {"E1", 3}, {"D2", 5}, {"E2", 5}, {"G1", 10}, {"G2", 20}};
        for (auto f = formulas.cbegin(); f != formulas.cend(); ++f)
            EXPECT_EQ(kvtest::celdaExterna(libro, 0, f.key()).value("v").toString(), f.value()) << c.caso << " " << f.key().toStdString();
        for (auto r = resultados.cbegin(); r != resultados.cend(); ++r) {
            // Null and undefined are both taken as no result, so the check does not depend on
            // whether the reader gives an empty entry or leaves it out.
            const QJsonValue resultado = kvtest::celdaExterna(libro, 0, r.key()).value("result");
            if (c.value) EXPECT_TRUE(resultado.isNull() || resultado.isUndefined()) << c.caso << " " << r.key().toStdString() << " keeps " << resultado.toDouble();
            else EXPECT_EQ(resultado.toDouble(), r.value()) << c.caso << " " << r.key().toStdString();
        }
        EXPECT_EQ(kvtest::celdaExterna(libro, 0, "A2").value("result").toDouble(), 2) << c.caso; // a plain value stays
        // The workbook's own parts stay in their order: calcPr before extLst.
        const QByteArray wb = kvtest::parteZip(file, "xl/workbook.xml");
        if (c.value) {
            // The first half of the inner condition covers the books that have no <extLst>, where
            // there is no order to compare.
            EXPECT_TRUE(wb.contains("<calcPr") && (!wb.contains("<extLst") || wb.indexOf("<calcPr") < wb.indexOf("<extLst"))) << c.caso << wb.toStdString();
        }
        XlsxReader r(file);
        EXPECT_EQ(r.value(2, 1).toDouble(), 2) << c.caso;
    }
}

// Dates and times go in as serials with a date format, as the program's own workbooks write
// them, over whatever the cell held; the cell's fill stays, and a book's format is reused.
TEST(XlsxEditor, ADateGoesInAsASerialWithADateFormat)
{
    QTemporaryDir dir;
    const QString file = editorTestBook(dir); // C3 holds a date already (dd/mm/yyyy)
    // The four cases take different paths: a new cell in an existing row, a cell that held the
    // text "S", and two cells of a row 6 that did not exist. As a serial, 24 December 2026 is
    // 46380, and with 13:30 it is 46380.5625; a time alone is just the fraction of a day.
    const struct {
        int row, column;
        QVariant valor;
        const char* externo; // as openpyxl gives it
        const char* formato;
    } casos[] = {
        {3, 5, QDate(2026, 12, 24), "2026-12-24T00:00:00", "dd/mm/yyyy"},
        {5, 4, QDate(2027, 1, 2), "2027-01-02T00:00:00", "dd/mm/yyyy"}, // over a text, a filled cell
        {6, 2, QDateTime(QDate(2026, 12, 24), QTime(13, 30)), "2026-12-24T13:30:00", "dd/mm/yyyy hh:mm:ss"},
        {6, 3, QTime(7, 45), "07:45:00", "hh:mm:ss"},
    };
    {
        XlsxEditor e(file);
        // The fill goes in before the date so that setCell finds D5 already styled: the date
        // format has to be joined to that fill. With the calls the other way round, a setCell that
        // throws the style away would pass.
        ASSERT_TRUE(e.setStyle(1, 5, 4, QColor(255, 255, 0), false));
        for (const auto& c : casos) ASSERT_TRUE(e.setCell(1, c.row, c.column, c.valor));
        ASSERT_TRUE(e.setCell(1, 6, 4, QDate())); // an invalid date empties the cell
        ASSERT_TRUE(e.save()) << e.error().toStdString();
    }
    const QJsonObject libro = kvtest::libroComoElPropio(file);
    for (const auto& c : casos) {
        const QString ref = Xlsx::columnName(c.column) + QString::number(c.row);
        const QJsonObject celda = kvtest::celdaExterna(libro, 0, ref);
        EXPECT_EQ(celda.value("v").toString(), QString::fromLatin1(c.externo)) << ref.toStdString();
        EXPECT_EQ(celda.value("format").toString(), QString::fromLatin1(c.formato)) << ref.toStdString();
    }
    EXPECT_EQ(kvtest::celdaExterna(libro, 0, "D5").value("fill").toString(), "FFFFFF00");
    // D6 was given an invalid date, so the reader must find no value, and not an empty text or day
    // 0.
    EXPECT_TRUE(kvtest::celdaExterna(libro, 0, "D6").value("v").isUndefined());
    XlsxReader r(file);
    EXPECT_EQ(r.value(3, 5).toDate(), QDate(2026, 12, 24));
    EXPECT_EQ(r.value(3, 3).toDate(), QDate(2026, 3, 2));
    const QByteArray styles = kvtest::parteZip(file, "xl/styles.xml");
    // Three cells use this format, C3 from the writer and E3 and D5 from the editor. One single
    // declaration shows that the editor looked for an equal format before adding its own.
    EXPECT_EQ(styles.count("formatCode=\"dd/mm/yyyy\""), 1) << styles.toStdString();

    // A book whose style sheet has no number formats of its own gets them in their place.
    QTemporaryDir otro;
    const QString sinFormatos = excelLikeBook(otro, QStringLiteral("sinformatos.xlsx"));
    XlsxEditor e(sinFormatos);
    // A3 held the plain number 3 with no style, so here the editor has to create the number format
    // and the cell style as well as the value.
    ASSERT_TRUE(e.setCell(1, 3, 1, QDate(2026, 12, 24)));
    ASSERT_TRUE(e.save()) << e.error().toStdString();
    const QJsonObject externo = kvtest::libroExterno(sinFormatos);
    EXPECT_EQ(kvtest::celdaExterna(externo, 0, "A3").value("v").toString(), "2026-12-24T00:00:00");
    EXPECT_EQ(kvtest::celdaExterna(externo, 0, "A3").value("format").toString(), "dd/mm/yyyy");
    EXPECT_EQ(XlsxReader(sinFormatos).value(3, 1).toDate(), QDate(2026, 12, 24));
}

namespace {

// The book of the example: F4 and F5 with values, F6 = F4*2, F7 = SUM(F4:F5) in #,##0.00 and a
// second sheet reading F7, as LibreOffice Calc keeps it (flat file).
const char* const kLibroCalc = R"ods(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
<number:number-style style:name="N1"><number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/></number:number-style>
<style:style style:name="ce1" style:family="table-cell" style:data-style-name="N1"/>
</office:automatic-styles>
<office:body><office:spreadsheet>
<table:table table:name="Captura">
<table:table-row><table:table-cell table:number-columns-repeated="5"/><table:table-cell office:value-type="string"><text:p>Importe</text:p></table:table-cell></table:table-row>
<table:table-row table:number-rows-repeated="2"><table:table-cell table:number-columns-repeated="6"/></table:table-row>
<table:table-row><table:table-cell table:number-columns-repeated="5"/><table:table-cell table:style-name="ce1" office:value-type="float" office:value="10.25"/></table:table-row>
<table:table-row><table:table-cell table:number-columns-repeated="5"/><table:table-cell table:style-name="ce1" office:value-type="float" office:value="1237.5"/></table:table-row>
<table:table-row><table:table-cell table:number-columns-repeated="5"/><table:table-cell table:style-name="ce1" table:formula="of:=[.F4]*2" office:value-type="float" office:value="20.5"/></table:table-row>
<table:table-row><table:table-cell table:number-columns-repeated="5"/><table:table-cell table:style-name="ce1" table:formula="of:=SUM([.F4:.F5])" office:value-type="float" office:value="1247.75"/></table:table-row>
</table:table>
<table:table table:name="Resumen">
<table:table-row><table:table-cell table:style-name="ce1" table:formula="of:=[$Captura.F7]+1" office:value-type="float" office:value="1248.75"/></table:table-row>
</table:table>
</office:spreadsheet></office:body></office:document>
)ods";

} // namespace

// The round trip that showed stale results: a book saved by LibreOffice, a value changed by the
// editor, and the book opened again by LibreOffice shows the new results; they are stored in it
// too (the second sheet's once the first's are known), for a reader that does not calculate.
TEST(XlsxEditor, ABookFromLibreOfficeShowsFreshResultsAfterAnEdit)
{
    // GTEST_SKIP returns from the test, so the result is reported as skipped, and not as passed,
    // on a machine without the program.
    if (!kvtest::hayLibreOffice()) GTEST_SKIP() << "LibreOffice (soffice) no está instalado: tools/deps.sh lo instala";
    QTemporaryDir dir;
    const QString fuente = dir.filePath("captura.fods");
    {
        // The block closes the file, which flushes what was written, before another process reads
        // it.
        QFile f(fuente);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kLibroCalc);
    }
    QString error;
    const QString libro = kvtest::libreOffice({fuente}, QStringLiteral("xlsx:Calc MS Excel 2007 XML"), dir.path(), &error).value(0);
    ASSERT_FALSE(libro.isEmpty()) << error.toStdString();
    XlsxEditor e(libro);
    // F4 goes from 10.25 to 1234.5. Then F6 = 1234.5 * 2 = 2469, F7 = 1234.5 + 1237.5 = 2472, and
    // the second sheet's A1 = 2472 + 1 = 2473. The last one is right only if F7 was worked out
    // before it.
    ASSERT_TRUE(e.setCell(1, 4, 6, 1234.5)) << e.error().toStdString();
    ASSERT_TRUE(e.save()) << e.error().toStdString();

    const QJsonObject externo = kvtest::libroExterno(libro, &error);
    ASSERT_FALSE(externo.isEmpty()) << error.toStdString();
    // Every formula of this book can be worked out by the editor, so nothing is left for a
    // spreadsheet to calculate on opening.
    EXPECT_FALSE(externo.value("fullCalcOnLoad").toBool());
    for (const auto& [hoja, ref, formula, resultado] : {std::tuple{0, "F6", "=F4*2", 2469.0}, std::tuple{0, "F7", "=SUM(F4:F5)", 2472.0},
                                                        std::tuple{1, "A1", "=Captura!F7+1", 2473.0}}) {
        // Sheets count from 0 for the independent reader and from 1 for XlsxEditor and XlsxReader.
        // In its answer "v" is the formula and "result" the value stored beside it, so both are
        // checked: a right result in place of the formula would fail.
        const QJsonObject celda = kvtest::celdaExterna(externo, hoja, QString::fromLatin1(ref));
        EXPECT_EQ(celda.value("v").toString(), QString::fromLatin1(formula)) << ref;
        EXPECT_EQ(celda.value("result").toDouble(), resultado) << ref;
    }
    // Comma-separated, UTF-8, English (US) numbers, each cell as shown.
    const QString csv = kvtest::libreOffice({libro}, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true"), QDir(dir.path()).filePath("csv"), &error).value(0);
    ASSERT_FALSE(csv.isEmpty()) << error.toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    // The text is searched as a whole and not split into fields, because the thousands commas are
    // inside the values. The format #,##0.00 shows 2469 as 2,469.00, so the number format is seen
    // to survive too.
    for (const char* v : {"1,234.50", "1,237.50", "2,469.00", "2,472.00"}) EXPECT_TRUE(texto.contains(QString::fromLatin1(v))) << v << " in\n" << texto.toStdString();
}

// An edited book keeps its formulas' results, worked out over the new values, each with its type
// (a text that spells an error stays a text), on its own sheet and on another: a reader that does
// not calculate (openpyxl's stored values), this project's reader and LibreOffice read the same.
// A formula not worked out here (TEXT) leaves the book as before: no result kept, and marked to
// be calculated on opening.
TEST(XlsxEditor, AnEditedBookKeepsItsResultsWorkedOutOverTheNewValues)
{
    if (!kvtest::hayLibreOffice()) GTEST_SKIP() << "LibreOffice (soffice) no está instalado: tools/deps.sh lo instala";
    using C = kvtest::CeldaFods;
    // Formulas are in the OpenDocument form, with [.A1] for a reference and ';' between arguments.
    // Before the edit A1 is 10, so B1 is 20, C1 "BAJO", D1 false and H1 0: a stale result would
    // differ. G1 even changes type, from the number 1 to a text. J1 is 2 March 2026 plus 25 days,
    // 27 March.
    const struct {
        const char* ref;
        const char* formula;
        QVariant leido;     // by XlsxReader, after A1 becomes 25 and A2 "Procesado"
        QJsonValue guardado; // the result stored, as openpyxl reads it
        const char* muestra; // as LibreOffice shows it
    } celdas[] = {
        {"B1", "=[.A1]*2", 50.0, 50, "50"},
        {"C1", "=IF([.A1]>20;\"ALTO\";\"BAJO\")", QStringLiteral("ALTO"), "ALTO", "ALTO"},
        {"D1", "=[.A1]>15", true, true, "TRUE"},
        {"E1", "=\"#N/A\"", QStringLiteral("#N/A"), "#N/A", "#N/A"},
        {"F1", "=5+5", 10.0, 10, "10"},
        {"G1", "=IF([.A1]>20;\"#N/A\";1)", QStringLiteral("#N/A"), "#N/A", "#N/A"},
        {"H1", "=COUNTIF([.A2:.A3];\"Procesado\")", 1.0, 1, "1"},
        {"I1", "=[.A3]&\"!\"", QStringLiteral("fijo!"), "fijo!", "fijo!"},
        {"J1", "=DATE(2026;3;2)+[.A1]", QDate(2026, 3, 27), "2026-03-27T00:00:00", "27/03/2026"},
    };
    // The second book differs by one formula, K1. That one formula changes what is stored for all
    // the others, so the same cells are expected with results in the first book and without in the
    // second.
    const struct {
        const char* caso;
        const char* otra; // one more formula in K1
        bool calcula;
    } casos[] = {
        {"todas se calculan", nullptr, false},
        {"una no se calcula aqui", "=TEXT([.A1];\"0.00\")", true},
    };
    QTemporaryDir dir;
    QStringList libros;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QList<C> fila{C{"10"}};
        // The QByteArray around celda.ref makes == compare the characters; two const char pointers
        // would be compared as addresses. "fecha" goes to J1 alone, so that its number reads as a
        // date.
        for (const auto& celda : celdas) fila << C{QString::fromUtf8(celda.formula), QByteArray(celda.ref) == "J1" ? "fecha" : ""};
        if (c.otra) fila << C{QString::fromUtf8(c.otra)};
        QString error;
        const QString hecho = kvtest::hechoPorLibreOffice(QStringLiteral("editado_%1").arg(libros.size()), {
            {"Datos", {fila, {C{"pendiente"}}, {C{"fijo"}}}},
            {"Resumen", {{C{"=[$Datos.B1]+1"}}}},
        }, "xlsx", &error);
        ASSERT_FALSE(hecho.isEmpty()) << error.toStdString();
        const QString libro = dir.filePath(QStringLiteral("libro%1.xlsx").arg(libros.size()));
        // The edit is made on a copy, which leaves the book that LibreOffice wrote as it was.
        ASSERT_TRUE(QFile::copy(hecho, libro));
        libros << libro;
        XlsxEditor e(libro);
        ASSERT_TRUE(e.setCell(1, 1, 1, 25.0));
        ASSERT_TRUE(e.setCell(1, 2, 1, QStringLiteral("Procesado")));
        ASSERT_TRUE(e.setStyle(1, 2, 1, QColor(255, 255, 0), true));
        ASSERT_TRUE(e.save()) << e.error().toStdString();

        const QJsonObject externo = kvtest::libroExterno(libro, &error);
        ASSERT_FALSE(externo.isEmpty()) << error.toStdString();
        EXPECT_EQ(externo.value("fullCalcOnLoad").toBool(), c.calcula);
        XlsxReader x(libro);
        ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
        const QByteArray hoja = kvtest::parteZip(libro, "xl/worksheets/sheet1.xml");
        // Column 2 is the first entry of the table and column 10 the last, hence col - 2: A1 holds
        // the input value and has no entry.
        for (int col = 2; col <= int(std::size(celdas)) + 1; ++col) {
            const auto& celda = celdas[col - 2];
            SCOPED_TRACE(celda.ref);
            // Expected the same in both books: where no result is stored, XlsxReader has to work
            // the formula out itself and still give the same value and type.
            EXPECT_EQ(x.value(1, col), celda.leido);
            const QJsonValue guardado = kvtest::celdaExterna(externo, 0, QString::fromLatin1(celda.ref)).value("result");
            if (c.calcula) {
                EXPECT_TRUE(guardado.isNull() || guardado.isUndefined()) << "keeps " << guardado.toVariant().toString().toStdString();
            } else {
                EXPECT_EQ(guardado, celda.guardado);
            }
        }
        // The formula that gives the text "#N/A" stores a text, never the error.
        EXPECT_TRUE(c.calcula || QString::fromUtf8(hoja).contains(QRegularExpression(QStringLiteral("<c r=\"G1\"[^>]* t=\"str\">"))))
            << hoja.toStdString();
        EXPECT_EQ(x.value(1, 1), 25.0);
        EXPECT_EQ(x.value(2, 1), QStringLiteral("Procesado"));
        // In the second book K1 has neither a stored result nor a way to be worked out here, so
        // the reader must report it instead of giving an empty cell in silence.
        EXPECT_EQ(x.problems().isEmpty(), !c.calcula) << x.problems().join('\n').toStdString();
        ASSERT_TRUE(x.selectSheet(2));
        // A formula of another sheet's formula: worked out after it, stored result or none.
        EXPECT_EQ(x.value(1, 1), QVariant(51.0));
        const QJsonValue resumen = kvtest::celdaExterna(externo, 1, "A1").value("result");
        if (c.calcula) {
            EXPECT_TRUE(resumen.isNull() || resumen.isUndefined());
        } else {
            EXPECT_EQ(resumen, QJsonValue(51));
        }
    }
    // LibreOffice shows what the readers read, in both books.
    QString error;
    const QStringList csv = kvtest::libreOffice(libros, "csv", dir.filePath("csv"), &error);
    // The outputs are matched to the books by position below, so a missing one would shift the
    // comparison; the sizes must agree first.
    ASSERT_EQ(csv.size(), libros.size()) << error.toStdString();
    for (int i = 0; i < csv.size(); ++i) {
        SCOPED_TRACE(casos[i].caso);
        const QList<QStringList> filas = kvtest::leeCsv(csv[i]);
        ASSERT_EQ(filas.size(), 3);
        EXPECT_EQ(filas[0].value(0), "25");
        // Two different offsets: the CSV row starts with A1 at index 0, so column 2 is field 1,
        // while the same column is entry 0 of the table.
        for (int col = 2; col <= int(std::size(celdas)) + 1; ++col) EXPECT_EQ(filas[0].value(col - 1), celdas[col - 2].muestra) << celdas[col - 2].ref;
        // K1 is field 10, and TEXT(25; "0.00") shows as 25.00. value() gives an empty string when
        // the row has no such field, which is what the first book needs.
        EXPECT_EQ(filas[0].value(10), casos[i].otra ? "25.00" : "");
        EXPECT_EQ(filas[1].value(0), "Procesado");
    }
}

namespace {

// The parts of a book written again with every element on a line of its own, indented (none of
// them holds an empty text).
bool prettyPrinted(const QString& file, const QStringList& parts)
{
    QHash<QString, QByteArray> written;
    // Breaks the line just where one tag touches the next. A value such as <v>7</v> is left alone
    // because text separates its tags, whereas an empty <t></t> would gain the blank as its text.
    for (const QString& part : parts) written.insert(part, kvtest::parteZip(file, part.toUtf8().constData()).replace("><", ">\n  <"));
    return kv::zip::reescribe(file, written);
}

} // namespace

// A book with blanks between its elements (Gnumeric writes every .xlsx so, and any pretty-printed
// one is so): new cells go between the tags, never inside one, and LibreOffice and this reader
// read back every value written and every one that was there.
TEST(XlsxEditor, ABookWithBlanksBetweenItsElementsTakesItsNewCellsWhole)
{
    QTemporaryDir dir;
    const QString fuente = dir.filePath("fuente.xlsx");
    {
        XlsxWriter w(fuente);
        w.setKnownResults(true);
        w.addSheet("Datos");
        w.setCell(1, 1, QStringLiteral("Nombre"));
        w.setCell(1, 3, QStringLiteral("Importe"));
        w.setCell(2, 1, QStringLiteral("Ñoño"));
        w.setCell(2, 3, 10.5);
        // The result given, 21, is right for C2 = 10.5. The edit below makes C2 20, so a 21 read
        // at the end would be a stale result.
        w.setFormula(2, 4, "C2*2", 21.0, {});
        w.setCell(4, 1, QStringLiteral("Pérez"));
        w.setCell(4, 3, 7);
        ASSERT_TRUE(w.save()) << w.error().toStdString();
    }
    QStringList libros;
    // Gnumeric is optional: without it the list holds just the indented copy made below, and the
    // rest of the test runs the same over one book or two.
    if (kvtest::hayGnumeric()) {
        libros << dir.filePath("gnumeric.xlsx");
        const QStringList errores = kvtest::correJuntos({kvtest::gnumeric(fuente, libros.back(), "xlsx2")});
        ASSERT_TRUE(errores.value(0).isEmpty()) << errores.value(0).toStdString();
        // Makes sure that the book really has line breaks; without them the test would pass
        // without having tried what it is for.
        ASSERT_TRUE(kvtest::parteZip(libros.back(), "xl/worksheets/sheet1.xml").contains("\n"));
    }
    libros << dir.filePath("sangrado.xlsx");
    ASSERT_TRUE(QFile::copy(fuente, libros.back()));
    // The indented parts are the ones an edit has to find its way through: the workbook that names
    // the sheet, the sheet itself, and the styles that setStyle adds to.
    ASSERT_TRUE(prettyPrinted(libros.back(), {"xl/workbook.xml", "xl/worksheets/sheet1.xml", "xl/styles.xml"}));

    const struct {
        int row, column;
        QVariant value;
    } edits[] = {
        {2, 2, 2025.0},                      // between two cells
        {2, 5, QStringLiteral("listo")},     // after the row's last cell
        {2, 3, 20.0},                        // over a value a formula reads
        {3, 1, QStringLiteral("nuevo")},     // a row between two
        {6, 2, 99.0},                        // after the last row
    };
    for (const QString& libro : std::as_const(libros)) {
        SCOPED_TRACE(libro.toStdString());
        XlsxEditor e(libro);
        ASSERT_TRUE(e.isOpen()) << e.error().toStdString();
        for (const auto& c : edits) ASSERT_TRUE(e.setCell(1, c.row, c.column, c.value));
        // B2 was created by the loop just above, so the style lands on a cell that is not in the
        // file yet.
        ASSERT_TRUE(e.setStyle(1, 2, 2, QColor(255, 255, 0), true));
        ASSERT_TRUE(e.save()) << e.error().toStdString();
        XlsxReader r(libro);
        ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
        for (const auto& c : edits) EXPECT_EQ(r.value(c.row, c.column), c.value) << c.row << "," << c.column;
        EXPECT_EQ(r.value(2, 1).toString(), QStringLiteral("Ñoño"));
        // D2 holds C2*2, and C2 is now 20.
        EXPECT_EQ(r.value(2, 4).toDouble(), 40);
        EXPECT_EQ(r.value(4, 1).toString(), QStringLiteral("Pérez"));
        EXPECT_EQ(r.value(4, 3).toDouble(), 7);
        EXPECT_TRUE(r.problems().isEmpty()) << r.problems().join('\n').toStdString();
    }
    // The skip comes after the checks with XlsxReader, so those run on every machine and only the
    // comparison with LibreOffice is left out.
    if (!kvtest::hayLibreOffice()) GTEST_SKIP() << "LibreOffice (soffice) no está instalado: tools/deps.sh lo instala";
    QString error;
    const QStringList csv = kvtest::libreOffice(libros, "csv", dir.filePath("csv"), &error);
    ASSERT_EQ(csv.size(), libros.size()) << error.toStdString();
    for (const QString& c : csv) {
        const QList<QStringList> filas = kvtest::leeCsv(c);
        // Row 6 is the last one written, and the CSV keeps the empty row 5 as a line, so row n of
        // the sheet is filas[n - 1] below.
        ASSERT_EQ(filas.size(), 6) << c.toStdString();
        EXPECT_EQ(filas[1].mid(0, 5), QStringList({QStringLiteral("Ñoño"), "2025", "20", "40", "listo"})) << c.toStdString();
        EXPECT_EQ(filas[2].value(0), "nuevo");
        // B4 was never written: its empty field shows that the 7 stayed in column C.
        EXPECT_EQ(filas[3].mid(0, 3), QStringList({QStringLiteral("Pérez"), "", "7"}));
        EXPECT_EQ(filas[5].value(1), "99");
    }
}

// A book from a writer that stores no results asks a spreadsheet for a full calculation on
// opening; an answer to it keeps the results worked out here over the new values, the sheet
// read before the one it reads, and reads back with them: by this reader, by a reader that
// does not calculate, and with no calculation asked any more.
TEST(XlsxEditor, AnAnswerToABookWithoutResultsKeepsTheResultsWorkedOutHere)
{
    // The sheets are in an order that cannot be calculated from first to last: Total reads
    // Resumen, which comes after it, and Resumen reads Datos. With A1 of Datos at 25, Datos!B1 is
    // 50, Resumen!A1 is 51 and Total!A1 is 510, provided that they are worked out in that order.
    const QList<QPair<QString, QList<kvtest::CeldaOpenpyxl>>> hojas = {
        {"Total", {{"A1", "=Resumen!A1*10", ""}, {"B1", "=Datos!A2&\"-\"", ""}}},
        {"Datos", {{"A1", 10.0, ""}, {"A2", "clave", ""}, {"B1", "=A1*2", ""}, {"B2", "=A1>20", ""}}},
        {"Resumen", {{"A1", "=Datos!B1+1", ""}}},
    };
    QTemporaryDir dir;
    const struct {
        const char* escritor;
        QString libro;
    } casos[] = {{"libxlsxwriter", dir.filePath("libxlsxwriter.xlsx")}, {"openpyxl", dir.filePath("openpyxl.xlsx")}};
    {
        XlsxWriter w(casos[0].libro);
        for (const auto& [nombre, celdas] : hojas) {
            w.addSheet(nombre);
            for (const auto& c : celdas) {
                int row = 0, column = 0;
                ASSERT_TRUE(Xlsx::parseCellRef(c.ref, row, column));
                const QString texto = c.valor.toString();
                // A leading '=' marks a formula; setFormula takes it without the sign. The invalid
                // QVariant says that there is no result to give, which makes this the kind of book
                // under test.
                if (texto.startsWith('=')) w.setFormula(row, column, texto.mid(1), QVariant(), {});
                else w.setCell(row, column, c.valor);
            }
        }
        ASSERT_TRUE(w.save()) << w.error().toStdString();
    }
    QString error;
    // The same sheets written by openpyxl, so that the editor meets two different layouts of one
    // content.
    ASSERT_TRUE(kvtest::escribeConOpenpyxl(casos[1].libro, hojas, &error)) << error.toStdString();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escritor);
        // Checks the starting point: unless the book asks for calculation before the edit, finding
        // no such request after it would prove nothing.
        ASSERT_TRUE(kvtest::libroExterno(c.libro, &error).value("fullCalcOnLoad").toBool()) << error.toStdString();
        XlsxEditor e(c.libro);
        // Sheet 2 is Datos. The number feeds B1 and B2 there and, through them, the other two
        // sheets; the text feeds Total!B1 alone.
        ASSERT_TRUE(e.setCell(2, 1, 1, 25.0));
        ASSERT_TRUE(e.setCell(2, 2, 1, QStringLiteral("otra")));
        ASSERT_TRUE(e.save()) << e.error().toStdString();

        const QJsonObject externo = kvtest::libroExterno(c.libro, &error);
        ASSERT_FALSE(externo.isEmpty()) << error.toStdString();
        EXPECT_FALSE(externo.value("fullCalcOnLoad").toBool());
        XlsxReader r(c.libro);
        ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
        // The values differ from those of the original inputs, 210, "clave-", 20, false and 21, so
        // a result worked out before the edits would be noticed.
        const struct {
            int hoja;
            const char* ref;
            QJsonValue guardado;
        } resultados[] = {{0, "A1", 510}, {0, "B1", "otra-"}, {1, "B1", 50}, {1, "B2", true}, {2, "A1", 51}};
        for (const auto& res : resultados) {
            SCOPED_TRACE(res.ref);
            EXPECT_EQ(kvtest::celdaExterna(externo, res.hoja, res.ref).value("result"), res.guardado);
            int row = 0, column = 0;
            ASSERT_TRUE(Xlsx::parseCellRef(res.ref, row, column));
            // hoja counts from 0 for the independent reader, hence the + 1 for selectSheet. The
            // selection must come before value(), which reads the current sheet.
            ASSERT_TRUE(r.selectSheet(res.hoja + 1));
            EXPECT_EQ(r.value(row, column), res.guardado.toVariant());
            EXPECT_TRUE(r.problems().isEmpty()) << r.problems().join('\n').toStdString();
        }
    }
}
