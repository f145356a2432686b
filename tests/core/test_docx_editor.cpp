// The Word document filler: a template's table and fields filled, saved and read back.
#include "core/DocxEditor.h"

#include "common/LectoresExternos.h"
#include "common/ZipParte.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString celdaDocx(const QString& texto, bool negrita = false)
{
    const QString rPr = negrita ? QStringLiteral("<w:rPr><w:b/></w:rPr>") : QString();
    return QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"900\"/></w:tcPr><w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r>") + rPr +
           QStringLiteral("<w:t>") + texto + QStringLiteral("</w:t></w:r></w:p></w:tc>");
}

QString filaDocx(const QStringList& textos, bool negrita = false)
{
    QString f = QStringLiteral("<w:tr>");
    for (const QString& t : textos) f += celdaDocx(t, negrita);
    return f + QStringLiteral("</w:tr>");
}

// A relation template as the report uses it: a header row, a first data row and a spare row,
// nine columns; a table inside a cell of a later table; fields of both kinds.
QString cuerpoPlantilla()
{
    QStringList titulos, vacios;
    for (int c = 1; c <= 9; ++c) {
        titulos << QStringLiteral("Col%1").arg(c);
        vacios << QString();
    }
    return QStringLiteral("<w:p><w:r><w:t>Relación</w:t></w:r></w:p><w:tbl><w:tblPr/>") + filaDocx(titulos, true) + filaDocx(vacios, true) +
           filaDocx(vacios) + QStringLiteral("</w:tbl>") +
           QStringLiteral("<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> MERGEFIELD  Fecha </w:instrText></w:r>"
                          "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:rPr><w:i/></w:rPr><w:t>«Fecha»</w:t></w:r><w:r><w:t>x</w:t></w:r>"
                          "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>") +
           QStringLiteral("<w:p><w:fldSimple w:instr=\" MERGEFIELD  No \"><w:r><w:t>«No»</w:t></w:r></w:fldSimple></w:p>") +
           QStringLiteral("<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> MERGEFIELD  Oficio </w:instrText></w:r>"
                          "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>") +
           QStringLiteral("<w:tbl><w:tr><w:tc><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/></w:tc></w:tr></w:tbl>");
}

} // namespace

TEST(DocxEditor, FillsTheTemplatesTableRowByRowAndKeepsTheCellFormat)
{
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("relacion.docx"));
    ASSERT_TRUE(kvtest::escribeDocx(f, cuerpoPlantilla()));
    const QByteArray rels = kvtest::parteZip(f, "_rels/.rels");

    DocxEditor d;
    ASSERT_TRUE(d.open(f)) << d.error().toStdString();
    EXPECT_EQ(d.tableCount(), 2); // the table inside a cell is its table's
    EXPECT_EQ(d.rowCount(1), 3);
    EXPECT_EQ(d.cellText(1, 1, 9), QStringLiteral("Col9"));
    // Three employees as the report fills them: from the third on a row is added before the
    // spare one, which is deleted at the end.
    for (int fila = 2; fila <= 4; ++fila) {
        if (fila > 2) {
            ASSERT_TRUE(d.insertRowBefore(1, fila));
        }
        ASSERT_TRUE(d.setCellText(1, fila, 1, QString::number(fila - 1)));
        ASSERT_TRUE(d.setCellText(1, fila, 3, QStringLiteral("GARCÍA & HIJOS <%1>").arg(fila)));
    }
    EXPECT_EQ(d.rowCount(1), 5);
    ASSERT_TRUE(d.deleteRow(1, 5));
    EXPECT_FALSE(d.setCellText(1, 9, 1, QStringLiteral("x")));
    EXPECT_FALSE(d.error().isEmpty());
    ASSERT_TRUE(d.save()) << d.error().toStdString();

    DocxEditor r;
    ASSERT_TRUE(r.open(f));
    ASSERT_EQ(r.rowCount(1), 4);
    for (int fila = 2; fila <= 4; ++fila) {
        EXPECT_EQ(r.cellText(1, fila, 1), QString::number(fila - 1));
        EXPECT_EQ(r.cellText(1, fila, 3), QStringLiteral("GARCÍA & HIJOS <%1>").arg(fila));
        EXPECT_EQ(r.cellText(1, fila, 2), QString());
    }
    EXPECT_EQ(r.cellText(1, 1, 2), QStringLiteral("Col2"));
    const QString xml = QString::fromUtf8(kvtest::parteZip(f, "word/document.xml"));
    // The filled cells keep their width, alignment and bold type.
    EXPECT_EQ(xml.count(QStringLiteral("<w:tcW w:w=\"900\"/>")), 4 * 9 + 0);
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">1</w:t>")));
    // Every other part as it was.
    EXPECT_EQ(kvtest::parteZip(f, "_rels/.rels"), rels);
}

// Rows filled one by one while the other table and a field change in between: every text lands
// in its own cell (read back from the saved file by a fresh editor).
TEST(DocxEditor, EditsBetweenTablesAndFieldsKeepEveryRowInPlace)
{
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("mezcla.docx"));
    ASSERT_TRUE(kvtest::escribeDocx(f, cuerpoPlantilla()));
    DocxEditor d;
    ASSERT_TRUE(d.open(f));
    constexpr int kFilas = 40;
    QHash<int, QString> columna2; // the last text written to column 2 of each row
    for (int fila = 2; fila <= kFilas + 1; ++fila) {
        if (fila > 2) {
            ASSERT_TRUE(d.insertRowBefore(1, fila));
        }
        for (int c = 1; c <= 9; c += 4) ASSERT_TRUE(d.setCellText(1, fila, c, QStringLiteral("f%1c%2").arg(fila).arg(c)));
        // The table after it grows and shrinks, a field before it too.
        ASSERT_TRUE(d.setCellText(2, 1, 1, QString(fila % 7, QLatin1Char('x'))));
        if (fila % 10 == 0) {
            ASSERT_TRUE(d.setFieldResult(2, QString(fila, QLatin1Char('n'))));
        }
        // An earlier row rewritten shorter and longer.
        ASSERT_TRUE(d.setCellText(1, fila / 2 + 1, 2, QString(fila % 5, QLatin1Char('y'))));
        columna2.insert(fila / 2 + 1, QString(fila % 5, QLatin1Char('y')));
    }
    ASSERT_TRUE(d.deleteRow(1, kFilas + 2));
    // The last filled row once stood just before each added one: it goes alone.
    ASSERT_TRUE(d.deleteRow(1, kFilas + 1));
    columna2.remove(kFilas + 1);
    EXPECT_EQ(d.rowCount(1), kFilas);
    ASSERT_TRUE(d.save());

    DocxEditor r;
    ASSERT_TRUE(r.open(f));
    ASSERT_EQ(r.rowCount(1), kFilas);
    EXPECT_EQ(r.cellText(1, 1, 1), QStringLiteral("Col1"));
    for (int fila = 2; fila <= kFilas; ++fila) {
        for (int c = 1; c <= 9; c += 4) EXPECT_EQ(r.cellText(1, fila, c), QStringLiteral("f%1c%2").arg(fila).arg(c));
        EXPECT_EQ(r.cellText(1, fila, 2), columna2.value(fila)) << fila;
    }
    EXPECT_EQ(r.cellText(2, 1, 1), QString((kFilas + 1) % 7, QLatin1Char('x')));
    EXPECT_EQ(r.fieldResult(2), QString(40, QLatin1Char('n')));
}

TEST(DocxEditor, FieldsOfBothKindsTakeTheirResults)
{
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("oficio.docx"));
    ASSERT_TRUE(kvtest::escribeDocx(f, cuerpoPlantilla()));
    DocxEditor d;
    ASSERT_TRUE(d.open(f));
    ASSERT_EQ(d.fieldCount(), 3);
    EXPECT_EQ(d.fieldCode(1), QStringLiteral(" MERGEFIELD  Fecha "));
    EXPECT_EQ(d.fieldCode(2), QStringLiteral(" MERGEFIELD  No "));
    EXPECT_EQ(d.fieldCode(3), QStringLiteral(" MERGEFIELD  Oficio "));
    EXPECT_EQ(d.fieldResult(1), QStringLiteral("«Fecha»x"));
    ASSERT_TRUE(d.setFieldResult(1, QStringLiteral("15 de diciembre de 2026")));
    ASSERT_TRUE(d.setFieldResult(2, QStringLiteral("3")));
    ASSERT_TRUE(d.setFieldResult(3, QStringLiteral("Oficio \"A\" & anexo\nsegunda línea"))); // no result yet
    EXPECT_FALSE(d.setFieldResult(4, QStringLiteral("x")));
    ASSERT_TRUE(d.save());

    DocxEditor r;
    ASSERT_TRUE(r.open(f));
    ASSERT_EQ(r.fieldCount(), 3);
    EXPECT_EQ(r.fieldResult(1), QStringLiteral("15 de diciembre de 2026"));
    EXPECT_EQ(r.fieldResult(2), QStringLiteral("3"));
    EXPECT_EQ(r.fieldResult(3), QStringLiteral("Oficio \"A\" & anexo\nsegunda línea"));
    EXPECT_EQ(r.fieldCode(1), QStringLiteral(" MERGEFIELD  Fecha "));
    // The result keeps its first run's format.
    EXPECT_TRUE(QString::fromUtf8(kvtest::parteZip(f, "word/document.xml")).contains(QStringLiteral("<w:i/></w:rPr><w:t xml:space=\"preserve\">15 de")));
}

TEST(DocxEditor, WhatIsNoDocumentIsRefusedWithAMessage)
{
    QTemporaryDir dir;
    DocxEditor d;
    EXPECT_FALSE(d.open(dir.filePath(QStringLiteral("falta.docx"))));
    EXPECT_EQ(d.error(), QStringLiteral("No existe el archivo '%1'.").arg(dir.filePath(QStringLiteral("falta.docx"))));
    const QString otro = dir.filePath(QStringLiteral("otro.docx"));
    ASSERT_TRUE(kvtest::escribeZip(otro, {{QStringLiteral("a.txt"), QByteArray("hola")}}));
    EXPECT_FALSE(d.open(otro));
    EXPECT_TRUE(d.error().contains(QStringLiteral("no es un documento de Word")));
    EXPECT_FALSE(d.isOpen());
    EXPECT_FALSE(d.save());
}

namespace {

QString celdaSimple(const QString& texto)
{
    return QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"1200\" w:type=\"dxa\"/></w:tcPr><w:p><w:r><w:t>") + texto +
           QStringLiteral("</w:t></w:r></w:p></w:tc>");
}

// A cell inside a content control, as Word writes a cell-level control.
QString celdaControl(const QString& texto, int id)
{
    return QStringLiteral("<w:sdt><w:sdtPr><w:alias w:val=\"Dato\"/><w:tag w:val=\"dato\"/><w:id w:val=\"%1\"/></w:sdtPr><w:sdtContent>").arg(id) +
           celdaSimple(texto) + QStringLiteral("</w:sdtContent></w:sdt>");
}

QString filaDe(const QString& celdas) { return QStringLiteral("<w:tr w:rsidR=\"00A1B2C3\">") + celdas + QStringLiteral("</w:tr>"); }

// A template as Word makes one with controls: a cell in a content control (B1), a row wrapped in
// custom XML, a row in a repeating section (one item), and a plain spare row.
QString cuerpoControles()
{
    return QStringLiteral("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"1200\"/>"
                          "<w:gridCol w:w=\"1200\"/><w:gridCol w:w=\"1200\"/></w:tblGrid>") +
           filaDe(celdaSimple("A1") + celdaControl("B1", 11) + celdaSimple("C1")) +
           QStringLiteral("<w:customXml w:uri=\"urn:kronvale:relacion\" w:element=\"empleado\">") +
           filaDe(celdaSimple("A2") + celdaSimple("B2") + celdaControl("C2", 12)) + QStringLiteral("</w:customXml>") +
           QStringLiteral("<w:sdt><w:sdtPr><w:id w:val=\"13\"/><w15:repeatingSection/></w:sdtPr><w:sdtContent>"
                          "<w:sdt><w:sdtPr><w:id w:val=\"14\"/><w15:repeatingSectionItem/></w:sdtPr><w:sdtContent>") +
           filaDe(celdaSimple("A3") + celdaControl("B3", 15) + celdaSimple("C3")) +
           QStringLiteral("</w:sdtContent></w:sdt></w:sdtContent></w:sdt>") + filaDe(celdaSimple("A4") + celdaSimple("B4") + celdaSimple("C4")) +
           QStringLiteral("</w:tbl>");
}

QStringList filaExterna(const QJsonObject& doc, int tabla, int fila)
{
    QStringList v;
    for (const QJsonValue& c : doc.value("controls").toArray().at(tabla - 1).toArray().at(fila - 1).toArray()) v << c.toString();
    return v;
}

} // namespace

// Rows and cells in content controls and custom XML are counted and addressed where Word shows them.
TEST(DocxEditor, ContentControlsAndCustomXmlAreLookedThrough)
{
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("controles.docx"));
    ASSERT_TRUE(kvtest::escribeDocx(f, cuerpoControles()));
    DocxEditor d;
    ASSERT_TRUE(d.open(f));
    ASSERT_EQ(d.tableCount(), 1);
    ASSERT_EQ(d.rowCount(1), 4);
    const struct { int fila, columna; const char* texto; } antes[] = {
        {1, 1, "A1"}, {1, 2, "B1"}, {1, 3, "C1"}, {2, 2, "B2"}, {2, 3, "C2"}, {3, 1, "A3"}, {3, 2, "B3"}, {4, 3, "C4"},
    };
    for (const auto& c : antes) EXPECT_EQ(d.cellText(1, c.fila, c.columna), QString::fromLatin1(c.texto)) << c.fila << "," << c.columna;
    EXPECT_EQ(d.cellText(1, 1, 4), QString());

    ASSERT_TRUE(d.setCellText(1, 1, 2, QStringLiteral("nuevo B1")));
    EXPECT_EQ(d.cellText(1, 1, 3), QStringLiteral("C1"));
    // Rows added before one with a control, one in custom XML and one in the repeating section:
    // every cell of the copy is emptied, those in controls too.
    ASSERT_TRUE(d.insertRowBefore(1, 1));
    ASSERT_TRUE(d.insertRowBefore(1, 3));
    ASSERT_TRUE(d.insertRowBefore(1, 5));
    ASSERT_EQ(d.rowCount(1), 7);
    for (int fila : {1, 3, 5})
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(d.cellText(1, fila, c), QString()) << fila << "," << c;
    ASSERT_TRUE(d.setCellText(1, 5, 2, QStringLiteral("en la sección")));
    ASSERT_TRUE(d.save());

    DocxEditor r;
    ASSERT_TRUE(r.open(f));
    QString error;
    const QJsonObject externo = kvtest::documentoExterno(f, &error);
    ASSERT_FALSE(externo.isEmpty()) << error.toStdString();
    ASSERT_EQ(r.rowCount(1), 7);
    ASSERT_EQ(externo.value("controls").toArray().at(0).toArray().size(), 7);
    const QList<QStringList> esperado = {{"", "", ""}, {"A1", "nuevo B1", "C1"}, {"", "", ""}, {"A2", "B2", "C2"},
                                         {"", "en la sección", ""}, {"A3", "B3", "C3"}, {"A4", "B4", "C4"}};
    for (int fila = 1; fila <= 7; ++fila) {
        QStringList propia;
        for (int c = 1; c <= 3; ++c) propia << r.cellText(1, fila, c);
        EXPECT_EQ(propia, esperado[fila - 1]) << fila;
        EXPECT_EQ(filaExterna(externo, 1, fila), esperado[fila - 1]) << fila;
    }
    // The controls copied with the rows have ids of their own: five then, three copies now.
    QStringList ids;
    for (const QJsonValue& id : externo.value("controlIds").toArray()) ids << id.toString();
    EXPECT_EQ(ids.size(), 8) << ids.join(' ').toStdString();
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << ids.join(' ').toStdString();
}

// A merge field's name, whatever the blanks of its code: LibreOffice writes one, Word two and
// a format switch; a name may come in quotes, after a switch, or end in a no-break space.
TEST(DocxEditor, AMergeFieldIsNamedWhateverTheBlanksOfItsCode)
{
    const struct {
        const char* codigo;
        const char* nombre;
    } casos[] = {
        {" MERGEFIELD Fecha ", "Fecha"},
        {" MERGEFIELD  Fecha  \\* MERGEFORMAT ", "Fecha"},
        {"MERGEFIELD\tNo", "No"},
        {" mergefield Oficio", "Oficio"},
        {" MERGEFIELD  No\u00A0", "No"},
        {" MERGEFIELD \"Fecha de oficio\" \\b \"Fecha: \" ", "Fecha de oficio"},
        {" MERGEFIELD \\* MERGEFORMAT \\m Oficio ", "Oficio"},
        {" MERGEFIELD \"Dice \\\"sí\\\"\"", "Dice \"sí\""},
        {" PAGE \\* MERGEFORMAT ", ""},
        {" REF Fecha ", ""},
        {" MERGEFIELD ", ""},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DocxEditor::mergeFieldName(QString::fromUtf8(c.codigo)), QString::fromUtf8(c.nombre)) << c.codigo;
}

// Character references come back as characters, attributes in either quote are read, and a '>'
// inside a quoted value ends no tag.
TEST(DocxEditor, ReferencesAndQuotesAreReadAsXmlWritesThem)
{
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("referencias.docx"));
    QString cuerpo =
        QStringLiteral("<w:tbl><w:tblPr><w:tblCaption w:val='a > b'/></w:tblPr>") +
        filaDe(celdaSimple("Caf&#233; &#xF1;o&#xE1; &amp;&lt;&gt;&quot;&apos; &bogus; &") + celdaSimple("x")) + QStringLiteral("</w:tbl>") +
        QStringLiteral("<w:p><w:fldSimple w:instr=' MERGEFIELD  Fecha '><w:r><w:t>«Fecha»</w:t></w:r></w:fldSimple></w:p>"
                       "<w:p><w:r><w:fldChar w:fldCharType='begin'/></w:r><w:r><w:instrText> MERGEFIELD  No&#160;</w:instrText></w:r>"
                       "<w:r><w:fldChar w:fldCharType = 'separate'/></w:r><w:r><w:t>«No»</w:t></w:r><w:r><w:fldChar w:fldCharType='end'/></w:r></w:p>");
    ASSERT_TRUE(kvtest::escribeDocx(f, cuerpo.replace(QStringLiteral(" &bogus; &"), QStringLiteral(" &amp;bogus; &amp;"))));
    DocxEditor d;
    ASSERT_TRUE(d.open(f));
    EXPECT_EQ(d.tableCount(), 1);
    EXPECT_EQ(d.cellText(1, 1, 1), QStringLiteral("Café ñoá &<>\"' &bogus; &"));
    EXPECT_EQ(d.cellText(1, 1, 2), QStringLiteral("x"));
    ASSERT_EQ(d.fieldCount(), 2);
    EXPECT_EQ(d.fieldCode(1), QStringLiteral(" MERGEFIELD  Fecha "));
    EXPECT_EQ(d.fieldCode(2), QStringLiteral(" MERGEFIELD  No\u00A0"));
    EXPECT_EQ(d.fieldResult(2), QStringLiteral("«No»"));
    ASSERT_TRUE(d.setFieldResult(1, QStringLiteral("15/12/2026")));
    ASSERT_TRUE(d.setFieldResult(2, QStringLiteral("7")));
    ASSERT_TRUE(d.save());

    QString error;
    const QJsonObject externo = kvtest::documentoExterno(f, &error);
    ASSERT_FALSE(externo.isEmpty()) << error.toStdString();
    EXPECT_EQ(externo.value("controls").toArray().at(0).toArray().at(0).toArray().at(0).toString(), d.cellText(1, 1, 1));
    QStringList textos;
    for (const QJsonValue& t : externo.value("texts").toArray()) textos << t.toString();
    EXPECT_TRUE(textos.contains(QStringLiteral("15/12/2026"))) << textos.join('|').toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("7"))) << textos.join('|').toStdString();
}

// A template's fields in its page headers and footers are counted after those of the text, in
// the order of the header parts and then the footer parts, and filled as theirs.
TEST(DocxEditor, FieldsOfHeadersAndFootersAreFilledAsTheText)
{
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("carta.docx"));
    QString error;
    ASSERT_TRUE(kvtest::escribeConPythonDocx(f, QStringLiteral(R"(
campo(d.add_paragraph("Asunto: "), "Oficio", False)
s = d.sections[0]
campo(s.header.paragraphs[0], "Fecha", False)
s.different_first_page_header_footer = True
campo(s.first_page_header.paragraphs[0], "Fecha", True)
p = s.footer.paragraphs[0]
p.add_run("Hoja ")
campo(p, "No", True)
)"),
                                             &error))
        << error.toStdString();
    DocxEditor d;
    ASSERT_TRUE(d.open(f)) << d.error().toStdString();
    ASSERT_EQ(d.fieldCount(), 4);
    QStringList nombres;
    for (int k = 1; k <= 4; ++k) nombres << d.mergeFieldName(k);
    EXPECT_EQ(nombres, (QStringList{"Oficio", "Fecha", "Fecha", "No"}));
    EXPECT_EQ(d.fieldResult(2), QStringLiteral("«Fecha»"));
    EXPECT_EQ(d.fieldResult(4), QStringLiteral("«No»"));
    EXPECT_FALSE(d.setFieldResult(5, QStringLiteral("x")));
    // From the last, and one field twice, so every part keeps its places in step with its edits.
    ASSERT_TRUE(d.setFieldResult(4, QStringLiteral("3")));
    ASSERT_TRUE(d.setFieldResult(3, QStringLiteral("1")));
    ASSERT_TRUE(d.setFieldResult(3, QStringLiteral("15 de diciembre de 2026")));
    ASSERT_TRUE(d.setFieldResult(2, QStringLiteral("15/12/2026")));
    ASSERT_TRUE(d.setFieldResult(1, QStringLiteral("Oficio \"A\" & anexo")));
    EXPECT_EQ(d.fieldResult(3), QStringLiteral("15 de diciembre de 2026"));
    ASSERT_TRUE(d.save()) << d.error().toStdString();

    const QJsonObject externo = kvtest::documentoExterno(f, &error);
    ASSERT_FALSE(externo.isEmpty()) << error.toStdString();
    const QJsonObject encabezados = externo.value("headers").toObject(), pies = externo.value("footers").toObject();
    EXPECT_EQ(encabezados.value("/word/header1.xml").toString(), QStringLiteral("15/12/2026"));
    EXPECT_EQ(encabezados.value("/word/header2.xml").toString(), QStringLiteral("15 de diciembre de 2026"));
    EXPECT_EQ(pies.value("/word/footer1.xml").toString(), QStringLiteral("Hoja 3"));
    QStringList textos;
    for (const QJsonValue& t : externo.value("texts").toArray()) textos << t.toString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Asunto: Oficio \"A\" & anexo"))) << textos.join('|').toStdString();

    DocxEditor r;
    ASSERT_TRUE(r.open(f));
    ASSERT_EQ(r.fieldCount(), 4);
    EXPECT_EQ(r.fieldCode(4), QStringLiteral(" MERGEFIELD  No "));
    EXPECT_EQ(r.fieldResult(2), QStringLiteral("15/12/2026"));
}

// A field's case switches show its value as they ask, in their order, in a simple field and in
// one of begin, code and end alike; the other switches and a quoted word leave it as it is.
TEST(DocxEditor, CaseSwitchesOfAFieldAreApplied)
{
    const struct { const char* codigo; const char* valor; const char* resultado; } casos[] = {
        {R"( MERGEFIELD  Oficio \* Upper )", "oficio número 3 de josé", "OFICIO NÚMERO 3 DE JOSÉ"},
        {R"( MERGEFIELD  Oficio \* Lower \* MERGEFORMAT )", "OFICIO Ñ", "oficio ñ"},
        {R"( MERGEFIELD  Oficio \* FirstCap )", " oficio de josé", " Oficio de josé"},
        {R"( MERGEFIELD  Oficio \* Caps )", "juan pérez  ávila", "Juan Pérez  Ávila"},
        {R"( MERGEFIELD  Oficio \* Lower \* Caps )", "JUAN PÉREZ", "Juan Pérez"},
        {R"( MERGEFIELD  Oficio \* upper )", "abc", "ABC"},
        {R"( MERGEFIELD  Oficio \* MERGEFORMAT )", "Sin Cambio", "Sin Cambio"},
        {R"( MERGEFIELD  "Upper" )", "x y", "x y"},
    };
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("mayusculas.docx"));
    QString cuerpo;
    int k = 0;
    for (const auto& c : casos) {
        const QString codigo = QString::fromUtf8(c.codigo).toHtmlEscaped();
        if (k++ % 2 == 0)
            cuerpo += QStringLiteral("<w:p><w:fldSimple w:instr=\"%1\"><w:r><w:t>«Oficio»</w:t></w:r></w:fldSimple></w:p>").arg(codigo);
        else
            cuerpo += QStringLiteral("<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">%1</w:instrText></w:r>"
                                     "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>«Oficio»</w:t></w:r>"
                                     "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>")
                          .arg(codigo);
    }
    ASSERT_TRUE(kvtest::escribeDocx(f, cuerpo));
    DocxEditor d;
    ASSERT_TRUE(d.open(f)) << d.error().toStdString();
    ASSERT_EQ(d.fieldCount(), int(std::size(casos)));
    for (int i = 0; i < d.fieldCount(); ++i) ASSERT_TRUE(d.setFieldResult(i + 1, QString::fromUtf8(casos[i].valor)));
    ASSERT_TRUE(d.save()) << d.error().toStdString();

    QString error;
    const QJsonObject externo = kvtest::documentoExterno(f, &error);
    ASSERT_FALSE(externo.isEmpty()) << error.toStdString();
    const QJsonArray textos = externo.value("texts").toArray();
    ASSERT_EQ(textos.size(), int(std::size(casos)));
    for (int i = 0; i < textos.size(); ++i) EXPECT_EQ(textos.at(i).toString(), QString::fromUtf8(casos[i].resultado)) << casos[i].codigo;
}
