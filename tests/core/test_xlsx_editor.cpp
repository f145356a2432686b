// In-place edits of an existing workbook: values replaced, added before, between and after the
// cells and rows already there, fill and box styles, and every other part left as it was.
#include "common/ZipParte.h"
#include "core/XlsxEditor.h"
#include "core/XlsxReader.h"
#include "core/XlsxWriter.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString editorTestBook(const QTemporaryDir& dir)
{
    const QString file = dir.filePath("captura.xlsx");
    XlsxWriter w(file);
    w.addSheet("Movimientos");
    w.setCell(1, 1, QStringLiteral("INICIOINSTRUCCIONES"));
    w.setCell(1, 2, QStringLiteral("EMPLEADO"));
    w.setCell(1, 4, QStringLiteral("INS"));
    w.setCell(3, 2, 15);
    w.setCell(3, 3, QDate(2026, 3, 2));
    w.setCell(5, 2, 16);
    w.setCell(5, 4, QStringLiteral("S"));
    w.addSheet("Notas");
    w.setCell(1, 1, QStringLiteral("sin cambios"));
    EXPECT_TRUE(w.save()) << w.error().toStdString();
    return file;
}

} // namespace

TEST(XlsxEditor, ValuesLandWhereAskedAndTheRestReadsAsBefore)
{
    QTemporaryDir dir;
    const QString file = editorTestBook(dir);
    const QByteArray notesBefore = kvtest::parteZip(file, "xl/worksheets/sheet2.xml");
    XlsxEditor e(file);
    ASSERT_TRUE(e.isOpen()) << e.error().toStdString();
    EXPECT_EQ(e.sheetCount(), 2);
    struct Case { int row, column; QVariant value; };
    const Case cases[] = {
        {3, 4, QStringLiteral("N")},             // after the last cell of a row
        {3, 1, QStringLiteral("antes")},         // before the first cell of a row
        {5, 4, QStringLiteral("N <&> ñ")},       // replaces a shared string, text escaped
        {2, 2, 2.5},                             // a row that does not exist, between two
        {9, 6, QStringLiteral("después")},       // after the last row
        {1, 3, true},
    };
    for (const Case& c : cases) ASSERT_TRUE(e.setCell(1, c.row, c.column, c.value));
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
    EXPECT_FALSE(QFile::exists(file + ".kvtmp"));
}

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
    const auto styleOf = [&](const char* ref) {
        const auto m = QRegularExpression(QStringLiteral("<c r=\"%1\"[^>]*\\ss=\"(\\d+)\"").arg(ref)).match(sheet);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    QStringList xfs;
    const auto sec = QRegularExpression("<cellXfs count=\"(\\d+)\">(.*?)</cellXfs>", QRegularExpression::DotMatchesEverythingOption).match(styles);
    ASSERT_TRUE(sec.hasMatch());
    for (auto it = QRegularExpression("<xf\\b[^>]*?(/>|>.*?</xf>)").globalMatch(sec.captured(2)); it.hasNext();) xfs << it.next().captured(0);
    EXPECT_EQ(sec.captured(1).toInt(), xfs.size());
    QStringList fills;
    for (auto it = QRegularExpression("<fill>.*?</fill>").globalMatch(styles); it.hasNext();) fills << it.next().captured(0);
    const auto idOf = [](const QString& xf, const char* a) {
        return QRegularExpression(QStringLiteral("%1=\"(\\d+)\"").arg(a)).match(xf).captured(1).toInt();
    };
    for (const char* ref : {"D3", "C3"}) {
        const int s = styleOf(ref);
        ASSERT_GE(s, 0) << ref;
        ASSERT_LT(s, xfs.size()) << ref;
        EXPECT_TRUE(fills.value(idOf(xfs[s], "fillId")).contains("FFFFFF00")) << ref;
    }
    EXPECT_GT(idOf(xfs[styleOf("D3")], "borderId"), 0);
    EXPECT_EQ(idOf(xfs[styleOf("C3")], "borderId"), 0);
    EXPECT_NE(idOf(xfs[styleOf("C3")], "numFmtId"), 0); // still formatted as a date
}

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
    QFile::remove(file); // gone between open and save
    EXPECT_FALSE(e.save());
    EXPECT_FALSE(QFile::exists(file + ".kvtmp"));
}
