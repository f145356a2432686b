// .xlsx writing and reading: Excel serial dates, a written workbook read back, a hand-made
// workbook with the forms other programs write (inline and rich strings, date styles, cells
// without references), and the failures an import must survive.
#include "common/Fixture.h"
#include "common/QtPrinters.h"
#include "common/ZipParte.h"
#include "core/Xlsx.h"
#include "core/XlsxFormula.h"
#include "core/XlsxReader.h"
#include "core/XlsxWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Xlsx, SerialDatesAndCellReferences)
{
    struct Case { QDateTime when; double serial; };
    const Case cases[] = {
        {QDateTime(QDate(1900, 1, 1), QTime(0, 0)), 1},
        {QDateTime(QDate(1900, 2, 28), QTime(0, 0)), 59},
        {QDateTime(QDate(1900, 3, 1), QTime(0, 0)), 61}, // after Excel's phantom 29 February 1900
        {QDateTime(QDate(2024, 1, 1), QTime(0, 0)), 45292},
        {QDateTime(QDate(2024, 1, 1), QTime(18, 0)), 45292.75},
        {QDateTime(QDate(2024, 2, 29), QTime(7, 30, 15)), 45351 + (7 * 3600 + 30 * 60 + 15) / 86400.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Xlsx::toExcelSerial(c.when), c.serial) << c.when.toString().toStdString();
        EXPECT_EQ(Xlsx::fromExcelSerial(c.serial), c.when) << c.serial;
    }
    // A time a hair before midnight stays in its day, at the second.
    EXPECT_EQ(Xlsx::fromExcelSerial(45292.9999999), QDateTime(QDate(2024, 1, 1), QTime(23, 59, 59)));
    EXPECT_EQ(Xlsx::fromExcelSerial(0, true), QDateTime(QDate(1904, 1, 1), QTime(0, 0)));
    EXPECT_FALSE(Xlsx::fromExcelSerial(-1).isValid());

    const QList<QPair<int, QString>> names{{1, "A"}, {26, "Z"}, {27, "AA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}, {0, ""}, {16385, ""}};
    for (const auto& n : names) EXPECT_EQ(Xlsx::columnName(n.first), n.second) << n.first;
    int r = 0, c = 0;
    EXPECT_TRUE(Xlsx::parseCellRef("B12", r, c));
    EXPECT_EQ(QPair(r, c), QPair(12, 2));
    EXPECT_TRUE(Xlsx::parseCellRef("$AA$3", r, c));
    EXPECT_EQ(QPair(r, c), QPair(3, 27));
    EXPECT_TRUE(Xlsx::parseCellRef("xfd1048576", r, c));
    EXPECT_EQ(QPair(r, c), QPair(1048576, 16384));
    for (const char* bad : {"12", "A0", "A-1", "", "A1B", "XFE1", "A+1", "XFDA1", "$$A1", "A$$1", "A", "$", "A1.5", "A1!"})
        EXPECT_FALSE(Xlsx::parseCellRef(bad, r, c)) << bad;
    // Around the plain form: spaces about it, a '$' before the row alone, long and padded rows.
    const QList<std::tuple<QString, int, int>> also{{" b12 ", 12, 2}, {"A$7", 7, 1}, {"IV65536", 65536, 256}, {"c007", 7, 3},
                                                    {"A1234567890", 1234567890, 1}, {"$iv$1", 1, 256}};
    for (const auto& [ref, row, column] : also) {
        r = c = 0;
        EXPECT_TRUE(Xlsx::parseCellRef(ref, r, c)) << ref.toStdString();
        EXPECT_EQ(QPair(r, c), QPair(row, column)) << ref.toStdString();
        r = c = 0;
        EXPECT_TRUE(Xlsx::parseCellRef(QStringView(ref), r, c)) << ref.toStdString();
        EXPECT_EQ(QPair(r, c), QPair(row, column)) << ref.toStdString();
    }
}

TEST(Xlsx, WrittenWorkbookReadsBackCellForCell)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("turnos.xlsx");
    {
        XlsxWriter w(file);
        ASSERT_TRUE(w.addSheet("Turnos")) << w.error().toStdString();
        XlsxWriter::Style head;
        head.bold = true;
        head.fill = QColor(200, 220, 255);
        head.border = true;
        EXPECT_TRUE(w.setCell(1, 1, QStringLiteral("Empleado"), head));
        EXPECT_TRUE(w.setCell(1, 2, QStringLiteral("Descripción del turno"), head));
        EXPECT_TRUE(w.setCell(2, 1, 15));
        EXPECT_TRUE(w.setCell(2, 2, QStringLiteral("Mañana ñ 'comillas' <xml> & más")));
        EXPECT_TRUE(w.setCell(2, 3, -1234.5678));
        EXPECT_TRUE(w.setCell(2, 4, QDate(2024, 8, 30)));
        EXPECT_TRUE(w.setCell(2, 5, QDateTime(QDate(2024, 8, 30), QTime(7, 5, 9))));
        EXPECT_TRUE(w.setCell(2, 6, QTime(22, 30)));
        EXPECT_TRUE(w.setCell(2, 7, true));
        EXPECT_TRUE(w.setCell(2, 8, QStringLiteral("00123"))); // stays text
        XlsxWriter::Style money;
        money.numberFormat = "#,##0.00";
        EXPECT_TRUE(w.setCell(2, 9, 1500.25, money));
        EXPECT_TRUE(w.setCell(2, 10, QVariant(), head)); // styled blank: no value
        EXPECT_TRUE(w.setCell(2, 11, QString()));         // nothing at all
        EXPECT_TRUE(w.setColumnWidth(2, 40));
        ASSERT_TRUE(w.addSheet(QStringLiteral("Año 2024")));
        EXPECT_TRUE(w.setCell(1000, 30, QStringLiteral("lejos")));
        EXPECT_TRUE(w.setCell(7, 3, 1));
        ASSERT_TRUE(w.save()) << w.error().toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"turnos.xlsx"}); // no temporary left

    XlsxReader r;
    ASSERT_TRUE(r.open(file)) << r.error().toStdString();
    EXPECT_EQ(r.sheetNames(), (QStringList{"Turnos", QStringLiteral("Año 2024")}));
    EXPECT_EQ(r.currentSheet(), 1);
    EXPECT_EQ(r.value(1, 2), QVariant(QStringLiteral("Descripción del turno")));
    EXPECT_EQ(r.value(2, 1), QVariant(15.0));
    EXPECT_EQ(r.text(2, 1), "15");
    EXPECT_EQ(r.value(2, 2), QVariant(QStringLiteral("Mañana ñ 'comillas' <xml> & más")));
    EXPECT_DOUBLE_EQ(r.value(2, 3).toDouble(), -1234.5678);
    EXPECT_EQ(r.text(2, 3), "-1234.5678");
    EXPECT_EQ(r.value(2, 4), QVariant(QDate(2024, 8, 30)));
    EXPECT_EQ(r.text(2, 4), "30/08/2024");
    EXPECT_EQ(r.value(2, 5), QVariant(QDateTime(QDate(2024, 8, 30), QTime(7, 5, 9))));
    EXPECT_EQ(r.value(2, 6), QVariant(QTime(22, 30)));
    EXPECT_EQ(r.value(2, 7), QVariant(true));
    EXPECT_EQ(r.value(2, 8), QVariant(QStringLiteral("00123")));
    EXPECT_EQ(r.value(2, 9), QVariant(1500.25));
    EXPECT_FALSE(r.value(2, 10).isValid());
    EXPECT_FALSE(r.value(99, 99).isValid());
    EXPECT_EQ(r.text(99, 99), QString());
    EXPECT_EQ(r.firstRow(), 1);
    EXPECT_EQ(r.lastRow(), 2);
    EXPECT_EQ(r.firstColumn(), 1);
    EXPECT_EQ(r.lastColumn(), 9);

    ASSERT_TRUE(r.selectSheet(QStringLiteral("AÑO 2024"))); // letter case ignored
    EXPECT_EQ(r.sheetName(), QStringLiteral("Año 2024"));
    EXPECT_EQ(r.text(1000, 30), "lejos");
    EXPECT_EQ(QList<int>({r.firstRow(), r.lastRow(), r.firstColumn(), r.lastColumn()}), QList<int>({7, 1000, 3, 30}));
    EXPECT_FALSE(r.selectSheet("Hoja9"));
    EXPECT_EQ(r.error(), QStringLiteral("No existe la hoja 'Hoja9' en el libro."));
    EXPECT_FALSE(r.selectSheet(3));
    EXPECT_EQ(r.currentSheet(), 2); // a failed selection keeps the sheet
    ASSERT_TRUE(r.selectSheet(1));
    EXPECT_EQ(r.text(1, 1), "Empleado");
}

// A date cell holding 0 or a day before 1900 reads as its number: the spreadsheet shows it as
// day 0 of 1900 (or 1899), which no sender means, and a reader must not store it as a date.
TEST(Xlsx, ANumberReadsAsADateOnlyFrom1900On)
{
    struct Caso { double valor; int clase; bool de1904; QVariant leido; };
    const Caso casos[] = {
        {0, 1, false, 0.0},
        {0.5, 1, false, 0.5},
        {0.75, 3, false, 0.75}, // a time in a date and time cell: no day
        {-2, 1, false, -2.0},
        {0, 1, true, QDate(1904, 1, 1)}, // a day of a 1904 book
        {1, 1, false, QDate(1900, 1, 1)},
        {46097, 1, false, QDate(2026, 3, 16)},
        {46097.5, 3, false, QDateTime(QDate(2026, 3, 16), QTime(12, 0))},
        {1, 1, true, QDate(1904, 1, 2)},
        {0, 2, false, QTime(0, 0)}, // midnight is a time
        {0.5, 2, false, QTime(12, 0)},
        {0, 0, false, 0.0},
        // The spreadsheet's 29 February 1900 never was: no day, neither the one before nor after.
        {59, 1, false, QDate(1900, 2, 28)},
        {60, 1, false, 60.0},
        {60.25, 3, false, 60.25},
        {61, 1, false, QDate(1900, 3, 1)},
        // A time rounds to the second; a hair before midnight stays in its day, in any kind of cell.
        {0.999999, 2, false, QTime(23, 59, 59)},
        {(11 * 3600 - 0.4) / 86400, 2, false, QTime(11, 0)},
        {(11 * 3600 - 0.6) / 86400, 2, false, QTime(10, 59, 59)},
        {46097.999999, 3, false, QDateTime(QDate(2026, 3, 16), QTime(23, 59, 59))},
        {46097.999999, 1, false, QDateTime(QDate(2026, 3, 16), QTime(23, 59, 59))},
        {46097.999999, 1, true, QDateTime(QDate(2030, 3, 17), QTime(23, 59, 59))},
        {46098 - 1e-10, 1, false, QDate(2026, 3, 17)}, // the next midnight, short by arithmetic alone
        // A 1904 book counts the days before 1904 down from 0.
        {-1, 1, true, QDate(1903, 12, 31)},
        {-1.25, 3, true, QDateTime(QDate(1903, 12, 30), QTime(18, 0))},
        {44635, 1, true, QDate(2026, 3, 16)},
        {-1, 2, true, -1.0}, // a negative time is no time of day
        // Day 0 of a 1900 book stays no day, rounding or not; past the last day, no day.
        {0.999999, 1, false, 0.999999},
        {0.999999, 3, false, 0.999999},
        {2958465, 1, false, QDate(9999, 12, 31)},
        {123456789.123, 1, false, 123456789.123},
        {123456789.123, 3, true, 123456789.123},
    };
    for (const Caso& c : casos) EXPECT_EQ(Xlsx::typedNumber(c.valor, c.clase, c.de1904), c.leido) << c.valor << " " << c.clase;
}

// A cell whose value does not read as its type says is the sheet's damage, never an empty
// cell, a 0 or FALSE; a number past the range of numbers is named as the .xls reader names it.
TEST(Xlsx, AValueThatDoesNotReadAsItsTypeIsNeverEmptyZeroOrFalse)
{
    enum Lectura { Valor, Danada, Infinito };
    struct Caso { const char* celda; Lectura lectura; QVariant valor; };
    const Caso casos[] = {
        {R"(<c r="A1" t="s"><v>0</v></c>)", Valor, QStringLiteral("uno")},
        {R"(<c r="A1" t="s"><v>5</v></c>)", Danada, {}}, // past the string table
        {R"(<c r="A1" t="s"><v>x</v></c>)", Danada, {}},
        {R"(<c r="A1" t="b"><v>TRUE</v></c>)", Valor, true},
        {R"(<c r="A1" t="b"><v>0</v></c>)", Valor, false},
        {R"(<c r="A1" t="b"><v>false</v></c>)", Valor, false},
        {R"(<c r="A1" t="b"><v>si</v></c>)", Danada, {}},
        {R"(<c r="A1"><v> 12.5 </v></c>)", Valor, 12.5},
        {R"(<c r="A1"><v></v></c>)", Valor, {}}, // an empty number is an empty cell
        {R"(<c r="A1"><v>12abc</v></c>)", Danada, {}},
        {R"(<c r="A1"><v>nan</v></c>)", Danada, {}},
        {R"(<c r="A1"><v>1e400</v></c>)", Infinito, {}},
        {R"(<c r="A1"><v>-inf</v></c>)", Infinito, {}},
        {R"(<c r="A1"><f>1+1</f><v>abc</v></c>)", Valor, 2.0}, // a formula's bad result is no result
    };
    QTemporaryDir dir;
    int n = 0;
    for (const Caso& c : casos) {
        const QString f = dir.filePath(QStringLiteral("libro%1.xlsx").arg(++n));
        ASSERT_TRUE(kvtest::escribeZip(f, {
            {"xl/workbook.xml", R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Datos" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
            {"xl/_rels/workbook.xml.rels", R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
            {"xl/sharedStrings.xml", R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>uno</t></si></sst>)"},
            {"xl/worksheets/sheet1.xml", QByteArray(R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1">)") +
                                             c.celda + "</row></sheetData></worksheet>"},
        }));
        XlsxReader r(f);
        if (c.lectura == Danada) {
            EXPECT_FALSE(r.isOpen()) << c.celda;
            EXPECT_EQ(r.error(), QStringLiteral("La hoja 'Datos' del archivo '%1' está dañada.").arg(f)) << c.celda;
            continue;
        }
        ASSERT_TRUE(r.isOpen()) << c.celda << " " << r.error().toStdString();
        EXPECT_EQ(r.value(1, 1), c.valor) << c.celda;
        EXPECT_EQ(r.problems(), c.lectura == Infinito ? QStringList{Xlsx::infiniteProblem("Datos", 1, 1)} : QStringList{}) << c.celda;
    }
}

TEST(Xlsx, HandMadeWorkbookWithInlineRichAndStyledCells)
{
    XlsxReader r;
    ASSERT_TRUE(r.open(kvtest::fixturePath("xlsx_a_mano.xlsx"))) << r.error().toStdString();
    // Sheets in workbook order, found through their relationships (relative and absolute).
    EXPECT_EQ(r.sheetNames(), (QStringList{"Incidencias", "Datos"}));
    EXPECT_EQ(r.text(1, 1), "Empleado");          // inline string
    EXPECT_EQ(r.text(1, 2), "Fecha de inicio");   // rich runs joined, phonetic run left out
    EXPECT_EQ(r.text(1, 3), "Total");             // cached formula text
    EXPECT_EQ(r.value(1, 4), QVariant(true));
    EXPECT_EQ(r.value(3, 1), QVariant(15.0));
    EXPECT_EQ(r.value(3, 2), QVariant(QDate(2024, 1, 1)));    // custom "dd/mm/yyyy;@"
    EXPECT_EQ(r.value(3, 3), QVariant(2.5));                  // "días" in quotes is no date
    EXPECT_EQ(r.value(3, 4), QVariant(QTime(12, 0)));         // custom time format
    EXPECT_EQ(r.value(3, 5), QVariant(QDateTime(QDate(2024, 1, 1), QTime(18, 0)))); // built-in 22
    EXPECT_EQ(r.text(3, 6), "#N/A");
    EXPECT_EQ(r.text(3, 7), QStringLiteral("Ñandú  "));      // spaces kept
    EXPECT_FALSE(r.value(3, 8).isValid());                    // empty inline string
    EXPECT_FALSE(r.value(3, 9).isValid());                    // styled cell without value
    EXPECT_EQ(r.value(3, 10), QVariant(-0.0125));
    EXPECT_EQ(r.value(5, 1), QVariant(1.0));                  // cells without a reference
    EXPECT_EQ(r.value(5, 2), QVariant(2.0));
    EXPECT_EQ(r.value(5, 5), QVariant(QDate(1900, 3, 1)));
    // The used range comes from the cells, not from the sheet's own (wrong) dimension.
    EXPECT_EQ(QList<int>({r.firstRow(), r.lastRow(), r.firstColumn(), r.lastColumn()}), QList<int>({1, 5, 1, 10}));
    ASSERT_TRUE(r.selectSheet(2));
    EXPECT_EQ(r.lastRow(), 0);
    EXPECT_EQ(r.lastColumn(), 0);
}

TEST(Xlsx, FailuresAreReportedAndLeaveNoFile)
{
    QTemporaryDir dir;
    XlsxReader r;
    const QString missing = dir.filePath("no.xlsx");
    EXPECT_FALSE(r.open(missing));
    EXPECT_EQ(r.error(), QStringLiteral("No existe el archivo '%1'.").arg(missing));

    // An old binary .xls, a text file, and a zip that is no workbook.
    const QString xls = dir.filePath("viejo.xls");
    QFile f(xls);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(512, '\0'));
    f.close();
    EXPECT_FALSE(r.open(xls));
    EXPECT_EQ(r.error(), QStringLiteral("El archivo '%1' no es un libro de Excel (.xlsx) o está dañado.").arg(xls));
    EXPECT_FALSE(r.isOpen());
    EXPECT_EQ(r.sheetCount(), 0);
    EXPECT_FALSE(r.value(1, 1).isValid());

    // The writer refuses bad sheet names and keeps going with good ones.
    XlsxWriter w(dir.filePath("malo.xlsx"));
    EXPECT_FALSE(w.addSheet("a/b"));
    EXPECT_EQ(w.error(), QStringLiteral("El nombre de hoja 'a/b' no es válido o ya existe."));
    EXPECT_FALSE(w.addSheet(QString(32, QChar('x'))));
    EXPECT_TRUE(w.addSheet("Datos"));
    EXPECT_FALSE(w.addSheet("datos"));
    EXPECT_FALSE(w.setCell(0, 1, 1));
    EXPECT_FALSE(w.setCell(1, 16385, 1));
    EXPECT_FALSE(w.setCell(1, 1, QString(40000, QChar('a'))));
    EXPECT_TRUE(w.setCell(1, 1, "ok"));
    // Not saved: the workbook and its temporary are discarded.
    {
        XlsxWriter discarded(dir.filePath("descartado.xlsx"));
        discarded.setCell(1, 1, "x");
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("descartado.xlsx")));
    // (the writer still open above holds its own temporary from the start)
    EXPECT_TRUE(QDir(dir.path()).entryList({".descartado.xlsx.*.tmp"}, QDir::Files | QDir::Hidden).isEmpty());

    // A folder that does not exist.
    XlsxWriter nowhere(dir.filePath("no/existe/libro.xlsx"));
    EXPECT_FALSE(nowhere.setCell(1, 1, 1));
    EXPECT_FALSE(nowhere.save());
    EXPECT_TRUE(nowhere.error().startsWith(QStringLiteral("No existe la carpeta")));
    // A workbook given no sheet still opens.
    XlsxWriter empty(dir.filePath("vacio.xlsx"));
    ASSERT_TRUE(empty.save());
    EXPECT_FALSE(empty.save());
    ASSERT_TRUE(r.open(dir.filePath("vacio.xlsx"))) << r.error().toStdString();
    EXPECT_EQ(r.sheetNames(), QStringList{"Hoja1"});
}
