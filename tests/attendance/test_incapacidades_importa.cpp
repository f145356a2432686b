// The import of incapacities from a real .xlsx workbook: stored rows and their marks, refused
// rows (missing or out-of-scope employee, overlap, failed store) neither marked nor counted.
#include "test_incapacidades_fixture.h"

#include "attendance/ImportaIncapacidades.h"
#include "attendance/PRO_CAPINCA.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/sPrinter.h"
#include "common/Foto.h"
#include "common/QtPrinters.h"
#include "common/LectoresExternos.h"
#include "common/ZipParte.h"
#include "core/Sql.h"
#include "core/XlsxWriter.h"

#include <QTemporaryDir>

namespace kvinc {

class IncapacidadImportaTest : public IncapacidadTest {
protected:
    // Writes the workbook: titles in row 1, then the rows given (cells in sheet order).
    QString libro(const QList<QVariantList>& filas)
    {
        const QString f = dir.filePath(QStringLiteral("incapacidades.xlsx"));
        XlsxWriter w(f);
        EXPECT_TRUE(w.addSheet(QStringLiteral("Hoja1")));
        int c = 0;
        for (const char* t : {"Empleado", "Captura", "Tipo", "Control", "Inicio", "Dias", "Fin", "Serie", "Comentario", "Oficio"})
            w.setCell(1, ++c, QString::fromLatin1(t));
        int r = 1;
        for (const QVariantList& fila : filas) {
            ++r;
            for (int i = 0; i < fila.size(); ++i) w.setCell(r, i + 1, fila.at(i));
        }
        EXPECT_TRUE(w.save()) << w.error().toStdString();
        return f;
    }
    QTemporaryDir dir;
};

TEST_P(IncapacidadImportaTest, StoresMarksAndRefusesRows)
{
    empleado(10);
    empleado(11, QStringLiteral("NCCTO=2"));
    rechaza(QStringLiteral("REGISTRO VACACIONES"), QStringLiteral("REG_EMPCVE"), 10);
    const QString f = libro({
        // End date from the sheet (13th), though 3 days would end on the 12th.
        {7, d(9), 3, 1, d(10), 3, d(13), QStringLiteral("S-1"), QStringLiteral("GRIPE"), QStringLiteral("OF-1")},
        {99, d(9), 3, 1, d(10), 3, d(12)},
        {11, d(9), 3, 1, d(10), 3, d(12)},  // outside the user's scope
        {7, d(9), 2, 5, d(12), 2, d(13)},   // starts inside the first row
        {10, d(9), 3, 1, d(10), 2, d(11)},  // the database refuses it
        {QStringLiteral("7"), d(18), 1, 7, QStringLiteral("20/03/2024"), 1, QStringLiteral("20/03/2024")},
        {},
        {8, d(9), 3, 1, d(10), 1, d(10)},   // after the end
    });
    const ImportaIncapacidades::Resultado r = ImportaIncapacidades::importar(f, kv::FiltroEmpleados::Derechos(QStringLiteral("NCCTO = 1")));
    EXPECT_TRUE(r.abierto);
    EXPECT_EQ(r.importados, 2);
    EXPECT_EQ(r.duplicados, QStringList{QStringLiteral("El empleado 7 tiene una incapacidad duplicada el día 12/03/2024")});
    // Told once by the window with its closing message, never a box per row.
    EXPECT_EQ(r.noImportados, (QStringList{QStringLiteral("Empleado: 99 no se encontró."), QStringLiteral("Empleado: 11 no se encontró."),
                                           QStringLiteral("No fue posible importar la incapacidad del empleado 10 del día  09/03/2024")}));
    EXPECT_EQ(r.filasImportadas, (QList<int>{2, 7}));
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join('|').toStdString();
    nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [REGISTRO VACACIONES] WHERE REG_EMPCVE = 7 ORDER BY REG_FECHAAPLI"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.toDate(QStringLiteral("REG_FECHAFIN")), d(13));
    EXPECT_EQ(rs.toDouble(QStringLiteral("REG_DIAS")), 3.0);
    EXPECT_EQ(rs.toLong(QStringLiteral("REG_NOMI")), 1001);
    EXPECT_EQ(rs.toLong(QStringLiteral("REG_CONTROL")), 1);
    EXPECT_EQ(rs.text(QStringLiteral("REG_SERIE")), QStringLiteral("S-1"));
    EXPECT_EQ(rs.text(QStringLiteral("REG_COMENTARIO")), QStringLiteral("GRIPE"));
    EXPECT_EQ(rs.text(QStringLiteral("REG_DOCTO")), QStringLiteral("OF-1"));
    EXPECT_TRUE(Sql::isZeroDate(rs.toDate(QStringLiteral("REG_MODIFICADO"))));
    rs.moveNext();
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.toDate(QStringLiteral("REG_FECHAAPLI")), d(20));
    rs = nRecordset();
    // New day rows up to the sheet's end date, the pay mark on the start date.
    EXPECT_EQ(marcas(7, 9, 14), (QStringList{"-", "1/1", "1/0", "1/0", "1/0", "-"}));
    EXPECT_EQ(marcas(7, 20, 20), QStringList{"1/1"});
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE IN (8, 10, 11)"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO VACACIONES] WHERE REG_EMPCVE <> 7"), 0);
}

TEST_P(IncapacidadImportaTest, EmptyOrUnreadableWorkbook)
{
    // Row 2 without employee: nothing imported.
    const QString f = libro({{QVariant(), d(9), 3, 1, d(10), 3, d(12)}, {7, d(9), 3, 1, d(10), 3, d(12)}});
    const ImportaIncapacidades::Resultado r = ImportaIncapacidades::importar(f, kv::FiltroEmpleados::Derechos());
    EXPECT_TRUE(r.abierto);
    EXPECT_EQ(r.importados, 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO VACACIONES]"), 0);
    EXPECT_TRUE(boxes().prompts().isEmpty());
    const ImportaIncapacidades::Resultado falta = ImportaIncapacidades::importar(dir.filePath(QStringLiteral("no.xlsx")),
                                                                                 kv::FiltroEmpleados::Derechos());
    EXPECT_FALSE(falta.abierto);
    EXPECT_EQ(boxes().prompts().size(), 1);
}

// Formulas as openpyxl writes them, without results: the simple ones give their values, another
// is named to the user and the book refused, never read as employee 0 ending the sheet.
TEST_P(IncapacidadImportaTest, FormulasWithoutResultsAreWorkedOutOrNamed)
{
    const QString f = dir.filePath(QStringLiteral("formulas.xlsx"));
    const QString fecha = QStringLiteral("dd/mm/yyyy");
    QString error;
    ASSERT_TRUE(kvtest::escribeConOpenpyxl(f, {{"Hoja1", {
        {"A2", "=LOOKUP(1,A1:A1)", {}}, {"B2", "=DATE(2024,3,9)", fecha}, {"C2", 3, {}}, {"D2", 1, {}},
        {"A3", "=3+4", {}}, {"B3", "=DATE(2024,3,9)", fecha}, {"C3", 3, {}}, {"D3", 1, {}}, {"E3", "=B3+1", fecha},
        {"F3", "=C3", {}}, {"G3", "=E3+2", fecha},
    }}}, &error)) << error.toStdString();
    ImportaIncapacidades::Resultado r = ImportaIncapacidades::importar(f, kv::FiltroEmpleados::Derechos());
    EXPECT_EQ(r.importados, 0);
    EXPECT_EQ(r.rechazos, QStringList{"La celda A2 de la hoja Hoja1 tiene una fórmula sin resultado guardado, porque el programa que hizo el libro no calcula sus fórmulas: abra el libro en una hoja de cálculo y guárdelo desde ahí, que así guarda sus resultados."});
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO VACACIONES]"), 0);
    // Without that row the simple formulas give their values.
    EXPECT_TRUE(kvtest::escribeConOpenpyxl(f, {{"Hoja1", {
        {"A2", "=3+4", {}}, {"B2", "=DATE(2024,3,9)", fecha}, {"C2", 3, {}}, {"D2", 1, {}}, {"E2", "=B2+1", fecha},
        {"F2", "=C2", {}}, {"G2", "=E2+2", fecha},
    }}}, &error)) << error.toStdString();
    r = ImportaIncapacidades::importar(f, kv::FiltroEmpleados::Derechos());
    EXPECT_EQ(r.importados, 1);
    nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [REGISTRO VACACIONES] WHERE REG_EMPCVE = 7"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.toDate(QStringLiteral("REG_FECHAAPLI")), d(10));
    EXPECT_EQ(rs.toDate(QStringLiteral("REG_FECHAFIN")), d(12));
    EXPECT_EQ(rs.toDouble(QStringLiteral("REG_DIAS")), 3.0);
}

// A cell of the wrong kind is named and the book refused before anything is stored, wherever it
// stands: a logical value, an error or a word where a number goes is never read as 0 (nor TRUE as
// 1), a number that is no day never as one, an employee with a fraction never as another, an
// error value never stored as a comment. Refused on its last row, the book leaves the company as
// it was, byte for byte.
TEST_P(IncapacidadImportaTest, ACellOfTheWrongKindRefusesTheBookWhereverItStands)
{
    struct Caso { int columna; QVariant valor; QString celda; };
    const Caso casos[] = {
        {6, true, "F4 de la hoja Hoja1 debe tener un número y tiene el valor lógico VERDADERO"},
        {3, QStringLiteral("#N/A"), "C4 de la hoja Hoja1 debe tener un número y tiene el error #N/A"},
        {6, QStringLiteral("tres"), "F4 de la hoja Hoja1 debe tener un número y tiene el texto \"tres\""},
        {6, QStringLiteral("2 3"), "F4 de la hoja Hoja1 debe tener un número y tiene el texto \"2 3\""},
        {5, 60.0, "E4 de la hoja Hoja1 debe tener una fecha y tiene el número 60, el 29/02/1900, un día que no existe"},
        {5, QDate(1899, 12, 31), "E4 de la hoja Hoja1 debe tener una fecha y tiene el número 0, que no es ningún día"},
        {1, false, "A4 de la hoja Hoja1 debe tener un número de empleado (entero, mayor que 0) y tiene el valor lógico FALSO"},
        {1, 7.4, "A4 de la hoja Hoja1 debe tener un número de empleado (entero, mayor que 0) y tiene el número 7.4"},
        {1, QStringLiteral("7.6"), "A4 de la hoja Hoja1 debe tener un número de empleado (entero, mayor que 0) y tiene el texto \"7.6\""},
        {1, QStringLiteral("1 0"), "A4 de la hoja Hoja1 debe tener un número de empleado (entero, mayor que 0) y tiene el texto \"1 0\""},
        {1, QStringLiteral("2\u00a03"), "A4 de la hoja Hoja1 debe tener un número de empleado (entero, mayor que 0) y tiene el texto \"2\u00a03\""},
        {8, QStringLiteral("#REF!"), "H4 de la hoja Hoja1 debe tener un texto y tiene el error #REF!"},
        {9, QStringLiteral("#N/A"), "I4 de la hoja Hoja1 debe tener un texto y tiene el error #N/A"},
        {10, QStringLiteral("#DIV/0!"), "J4 de la hoja Hoja1 debe tener un texto y tiene el error #DIV/0!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.celda.toStdString());
        QVariantList ultima{7, d(9), 3, 1, d(20), 1, d(20), QStringLiteral("S-1"), QStringLiteral("GRIPE"), QStringLiteral("OF-1")};
        ultima[c.columna - 1] = c.valor;
        const QString f = libro({{7, d(9), 3, 1, d(10), 3, d(12)}, {8, d(9), 3, 1, d(10), 3, d(12)}, ultima});
        const QByteArray antes = db().estado();
        boxes().clear();
        const ImportaIncapacidades::Resultado r = ImportaIncapacidades::importar(f, kv::FiltroEmpleados::Derechos());
        EXPECT_EQ(r.importados, 0);
        EXPECT_EQ(r.rechazos, QStringList{"La celda " + c.celda + ": corríjala y vuelva a importar el libro."});
        EXPECT_EQ(db().estado(), antes);
    }
    // A date typed as the spreadsheet's day number in a plain cell is still that day.
    const ImportaIncapacidades::Resultado r =
        ImportaIncapacidades::importar(libro({{7, d(9), 3, 1, 45361.0, 3, d(12)}}), kv::FiltroEmpleados::Derechos());
    EXPECT_EQ(r.importados, 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO VACACIONES] WHERE REG_EMPCVE = 7"), 1);
}

// Blanks around a number are no fault: " 8 " is employee 8 and " 3 " three days.
TEST_P(IncapacidadImportaTest, BlanksAroundANumberAreNoFault)
{
    const ImportaIncapacidades::Resultado r = ImportaIncapacidades::importar(libro({
        {QStringLiteral(" 8 "), d(9), 3, 1, d(10), QStringLiteral(" 3 "), d(12)},
    }), kv::FiltroEmpleados::Derechos());
    EXPECT_EQ(r.importados, 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO VACACIONES] WHERE REG_EMPCVE = 8 AND REG_DIAS = 3"), 1);
}

// A "Total" line under the rows ends the data as an empty employee does: the rows above are
// imported and nothing is refused. A word with employees below it refuses the book by name.
TEST_P(IncapacidadImportaTest, AWordUnderTheRowsEndsTheData)
{
    const QList<QVariantList> filas{
        {7, d(9), 3, 1, d(10), 3, d(12)},
        {QStringLiteral("Juan"), d(9), 3, 1, d(14), 1, d(14)},
        {8, d(9), 3, 1, d(10), 2, d(11)},
        {QStringLiteral("Total"), QVariant(), QVariant(), QVariant(), QVariant(), 5},
        {QStringLiteral("Firma del médico")},
        {},
        {7, d(9), 3, 1, d(20), 1, d(20)}, // after the end
    };
    ImportaIncapacidades::Resultado r = ImportaIncapacidades::importar(libro(filas), kv::FiltroEmpleados::Derechos());
    EXPECT_EQ(r.importados, 0);
    EXPECT_EQ(r.rechazos, QStringList{"La celda A3 de la hoja Hoja1 debe tener un número de empleado (entero, mayor que 0) y tiene el "
                                      "texto \"Juan\": corríjala y vuelva a importar el libro."});
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO VACACIONES]"), 0);
    QList<QVariantList> sinJuan = filas;
    sinJuan.removeAt(1);
    r = ImportaIncapacidades::importar(libro(sinJuan), kv::FiltroEmpleados::Derechos());
    EXPECT_EQ(r.importados, 2);
    EXPECT_TRUE(r.rechazos.isEmpty());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO VACACIONES]"), 2);
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join('|').toStdString();
}

// A book of names down its employee column, through the window: one message that names the first
// refused cells and how many more, never a box per row, and no empty report; nothing is written.
TEST_P(IncapacidadImportaTest, ABookOfWordsIsToldInOneMessageThroughTheWindow)
{
    int vistas = 0;
    sPrinter::setPreviewHandler([&vistas](sPrinter&) { ++vistas; });
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("PRO_CAPINCA"), QStringLiteral("7")));
    QList<QVariantList> filas;
    for (const char* nombre : {"Juan", "Ana", "Luis", "Rosa", "Pedro", "Marta", "Iván", "Sofía"})
        filas << QVariantList{QString::fromUtf8(nombre), d(9), 3, 1, d(10), 3, d(12)};
    const QString f = libro(filas);
    PRO_CAPINCA w;
    w.nText4->setText(f);
    boxes().queue(kv::vbYes);
    EXPECT_TRUE(w.importar());
    const QString celda = QStringLiteral("La celda A%1 de la hoja Hoja1 debe tener un número de empleado (entero, mayor que 0) y tiene el "
                                         "texto \"%2\": corríjala y vuelva a importar el libro.");
    EXPECT_EQ(boxes().prompts(), (QStringList{
        "¿Desea importar las incapacidades?",
        "No se importó ninguna incapacidad.\n\n" + celda.arg(2).arg("Juan") + "\n" +
            celda.arg(3).arg("Ana") + "\n" + celda.arg(4).arg("Luis") + "\n" + celda.arg(5).arg("Rosa") + "\n" + celda.arg(6).arg("Pedro") +
            "\n... y 3 más.",
    }));
    EXPECT_EQ(vistas, 0);
    kvtest::fotoCaja(QStringLiteral("incapacidades_rechazo"), boxes().prompts().value(1), kv::vbExclamation, QString());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO VACACIONES]"), 0);
    sPrinter::setPreviewHandler({});
}

// Through the window: the closing message names the rows stored; the report of overlaps opens
// only when it has lines. A second run of the same book stores none of them again: each is an
// overlap of the one stored, and the report lists it.
TEST_P(IncapacidadImportaTest, TheClosingMessageNamesTheRowsStoredAndARetryStoresNoneTwice)
{
    int vistas = 0;
    sPrinter::setPreviewHandler([&vistas](sPrinter&) { ++vistas; });
    const QString f = libro({{7, d(9), 3, 1, d(10), 3, d(12)}, {99, d(9), 3, 1, d(10), 3, d(12)}, {8, d(9), 3, 1, d(10), 2, d(11)},
                             {7, d(9), 3, 1, d(20), 1, d(20)}});
    PRO_CAPINCA w;
    w.nText4->setText(f);
    boxes().queue(kv::vbYes);
    EXPECT_TRUE(w.importar());
    EXPECT_EQ(boxes().prompts().value(1), "Proceso terminado, se importaron 3 registros.\n\nSe importaron los renglones 2, 4 y 5.\n\n"
                                          "No se importó 1 renglón:\nEmpleado: 99 no se encontró.");
    EXPECT_EQ(vistas, 0) << "nothing to list: no empty report";
    kvtest::fotoCaja(QStringLiteral("incapacidades_cierre"), boxes().prompts().value(1), kv::vbExclamation, QString());
    boxes().clear();
    boxes().queue(kv::vbYes);
    EXPECT_TRUE(w.importar());
    EXPECT_EQ(boxes().prompts().value(1), "Proceso terminado, se importaron 0 registros.\n\nNo se importó 1 renglón:\nEmpleado: 99 no se "
                                          "encontró.\n\n3 incapacidades se cruzan con otras ya guardadas: se listan en el reporte.");
    EXPECT_EQ(vistas, 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO VACACIONES]"), 3);
    sPrinter::setPreviewHandler({});
}

// A book that counts its days from 1904: the day numbers typed in plain cells are that book's,
// never the days four years and a day before.
TEST_P(IncapacidadImportaTest, DayNumbersOfA1904BookAreItsDays)
{
    const QString f = dir.filePath(QStringLiteral("de1904.xlsx"));
    ASSERT_TRUE(kvtest::escribeZip(f, {
        {"xl/workbook.xml", R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><workbookPr date1904="1"/><sheets><sheet name="Hoja1" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels", R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
        {"xl/worksheets/sheet1.xml", R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="2"><c r="A2"><v>7</v></c><c r="B2"><v>43898</v></c><c r="C2"><v>3</v></c><c r="D2"><v>1</v></c><c r="E2"><v>43899</v></c><c r="F2"><v>3</v></c><c r="G2"><v>43901</v></c></row>
</sheetData></worksheet>)"},
    }));
    const ImportaIncapacidades::Resultado r = ImportaIncapacidades::importar(f, kv::FiltroEmpleados::Derechos());
    EXPECT_EQ(r.importados, 1);
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join('|').toStdString();
    nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [REGISTRO VACACIONES] WHERE REG_EMPCVE = 7"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.toDate(QStringLiteral("REG_FECHAAPLI")), d(10));
    EXPECT_EQ(rs.toDate(QStringLiteral("REG_FECHAFIN")), d(12));
}

KV_DB_TEST_SUITE(IncapacidadImportaTest);

} // namespace kvinc
