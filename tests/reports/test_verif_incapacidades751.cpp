// Edition 751's incapacities listing: its two layouts, the rows it leaves out, and the Word
// relation and official letter filled from the data folder's templates.
#include "test_verif_fixture.h"

#include "common/LectoresExternos.h"
#include "common/LibreOffice.h"
#include "common/PdfText.h"
#include "common/ZipParte.h"
#include "core/DocxEditor.h"
#include "core/GlobalesArchivos.h"
#include "core/Insta.h"
#include "payroll/capture/UT_IMPRIMEFORMATO.h"
#include "reports/verification/REP_INCAPACIDADES.h"
#include "reports/verification/VerificadorIncapacidades.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"

#include <QFile>
#include <QJsonArray>
#include <algorithm>

using kv::reports::REP_INCAPACIDADES;
using kv::reports::VerificadorIncapacidades;
namespace verif = kv::reports::verif;

// Checks the file name rule and edition 751's own kind texts, neither of which needs a database.
TEST(VerifIncapacidades751Nombres, TheChosenNameEndsInDocx)
{
    // The last extension is replaced unless it is already docx in upper or lower case. A dot in a
    // folder name is not an extension, with either kind of slash: "/tmp/a.b/relacion" gains
    // ".docx" and keeps "a.b". Only the last suffix goes, so "relacion.docx.bak" becomes
    // "relacion.docx.docx".
    const struct {
        const char* elegido;
        const char* queda;
    } casos[] = {{"/tmp/relacion.txt", "/tmp/relacion.docx"},
                 {"/tmp/RELACION.DOCX", "/tmp/RELACION.DOCX"},
                 {"/tmp/a.b/relacion", "/tmp/a.b/relacion.docx"},
                 {"C:\\a.b\\relacion", "C:\\a.b\\relacion.docx"},
                 {"/tmp/relacion.docx.bak", "/tmp/relacion.docx.docx"}};
    for (const auto& c : casos)
        EXPECT_EQ(VerificadorIncapacidades::nombreDocx(QString::fromUtf8(c.elegido)), QString::fromUtf8(c.queda)) << c.elegido;
    EXPECT_EQ(VerificadorIncapacidades::tipo751(3), QStringLiteral("Enf. no profesional"));
    EXPECT_EQ(VerificadorIncapacidades::tipo751(10), QStringLiteral("Sin clasificar"));
    // This edition's table stops sooner than the common one: 11 has a text in tipo() and none
    // here, while 10 is the unclassified kind.
    EXPECT_EQ(VerificadorIncapacidades::tipo751(11), QString());
}

namespace {

const QDate kZiLunes(2026, 3, 2);

// Builds one table row whose cells read h1, h2 and so on. Header, data and spare rows all start
// out with the same text, so a cell the filling missed would show its h and number where a value
// is expected.
QString ziFila(int columnas)
{
    QString f = QStringLiteral("<w:tr>");
    for (int c = 1; c <= columnas; ++c) f += QStringLiteral("<w:tc><w:p><w:r><w:t>h%1</w:t></w:r></w:p></w:tc>").arg(c);
    return f + QStringLiteral("</w:tr>");
}

// Puts the program in edition 751 with both Word templates in place, and catches the documents it
// would open. The edition and the hooks are global, so whatever SetUp changes TearDown must put
// back, or later tests would run under this edition.
class VerifIncapacidades751 : public kvtest::VerifTest {
protected:
    void SetUp() override
    {
        VerifTest::SetUp();
        // The base may have skipped or failed without stopping this function. Going on would write
        // to a database that is not ready.
        if (IsSkipped() || HasFatalFailure()) return;
        plantilla();
        Insta::swEmpresa = Insta::kEdicionZeltamora;
        // Gives each employee a recognisable value for the listing's extra column: employee 1 gets
        // C1, which the tests then look for before his number.
        exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDISP1 = 'C' || CAST(NTRAB AS VARCHAR(5))"));
        // A header row, a first data row and a spare row, with the column grid Word writes; the
        // letter's three fields.
        ASSERT_TRUE(kvtest::escribeDocx(VerificadorIncapacidades::plantilla(VerificadorIncapacidades::Relacion),
                                        QStringLiteral("<w:tbl><w:tblPr/><w:tblGrid>") + QStringLiteral("<w:gridCol w:w=\"1000\"/>").repeated(9) +
                                            QStringLiteral("</w:tblGrid>") + ziFila(9) + ziFila(9) + ziFila(9) + QStringLiteral("</w:tbl>")));
        // One simple field per paragraph, in the order date, count, reference. The tests read them
        // back by that position, as fields 1, 2 and 3. The single arg() fills both places marked
        // %1, the field's code and its shown text.
        QString campos;
        for (const char* n : {"Fecha", "No", "Oficio"})
            campos += QStringLiteral("<w:p><w:fldSimple w:instr=\" MERGEFIELD  %1 \"><w:r><w:t>«%1»</w:t></w:r></w:fldSimple></w:p>").arg(QString::fromLatin1(n));
        ASSERT_TRUE(kvtest::escribeDocx(VerificadorIncapacidades::plantilla(VerificadorIncapacidades::Oficio), campos));
        // Stands in for opening the document with the system's program: it notes the path and
        // reports success. It holds a pointer to this fixture, so it must be removed before the
        // fixture is destroyed.
        Globales::setAbreConSistemaHook([this](const QString& f) {
            abiertos << f;
            return true;
        });
    }
    // GoogleTest calls this even when SetUp was skipped or failed, so its steps must bear having
    // nothing to undo; removing a file that is not there just returns false.
    void TearDown() override
    {
        Insta::swEmpresa = 0;
        Globales::setAbreConSistemaHook({});
        Globales::setOpenFileHook({});
        UT_IMPRIMEFORMATO::setConductor({});
        // The templates lie in the data folder and not among the test's own documents, so they are
        // deleted by name. A test that rewrites one relies on the next SetUp to make it again.
        QFile::remove(VerificadorIncapacidades::plantilla(VerificadorIncapacidades::Relacion));
        QFile::remove(VerificadorIncapacidades::plantilla(VerificadorIncapacidades::Oficio));
        VerifTest::TearDown();
    }
    // Here the capture and the start fall on the same day, so a certificate of n days ends n - 1
    // days after its capture. Each row has the letter reference OF- and the employee's number,
    // such as OF-1.
    void incapacidad(long e, int captura, int dias, int tipo = 3, const QString& serie = QStringLiteral("AB123"), int usuario = 0,
                     const QString& comentario = QString())
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO VACACIONES] (REG_EMPCVE, REG_FECHA, REG_FECHAAPLI, REG_TIPOMOVTO, REG_DIAS, "
                            "REG_TIPOINC, REG_SECUELA, REG_CONTROL, REG_SERIE, REG_DOCTO, REG_USUARIO, REG_COMENTARIO) "
                            "VALUES (?, ?, ?, 1, ?, ?, 1, 2, ?, ?, ?, ?)"),
             {qlonglong(e), Sql::fechaParam(kZiLunes.addDays(captura)), Sql::fechaParam(kZiLunes.addDays(captura)), dias, tipo, serie,
              QStringLiteral("OF-%1").arg(e), usuario, comentario});
    }
    // Options for 2 to 8 March with no Word document asked for. The tests that want one set the
    // kind and the name themselves.
    VerificadorIncapacidades::Opciones751 semana()
    {
        VerificadorIncapacidades::Opciones751 o;
        o.inicio = kZiLunes;
        o.fin = kZiLunes.addDays(6);
        o.imprimir = verif::Todos;
        return o;
    }
    QString documento(const char* nombre) { return m_dir.filePath(QString::fromLatin1(nombre)); }
    // The week's official letter, dated 9 March, into the named document.
    VerificadorIncapacidades::Opciones751 carta(const char* nombre)
    {
        VerificadorIncapacidades::Opciones751 o = semana();
        o.word = VerificadorIncapacidades::Oficio;
        o.documento = documento(nombre);
        o.fechaOficio = QDate(2026, 3, 9);
        o.textoOficio = QStringLiteral("DRH/077/2026");
        return o;
    }
    // The paths handed over for opening, in order. Comparing the whole list proves both which
    // document was opened and that it was opened once.
    QStringList abiertos;
};

} // namespace

// Five rows leave two employees and two incapacities. Unlike the common listing, this one drops
// the row whose employee is gone instead of printing it with a notice.
TEST_P(VerifIncapacidades751, BothLayoutsAndTheRowsLeftOut)
{
    incapacidad(1, 0, 3, 7, QStringLiteral("XY555"));
    incapacidad(1, 2, 0);    // 0 days: its capture date alone
    incapacidad(2, 1, 2, 2); // additional data 0030
    incapacidad(99, 1, 1);   // no employee
    // The employee still exists but has no payroll number, which is enough to leave his incapacity
    // out of the listing and the counts.
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNOMI = 0 WHERE NTRAB = 4"));
    incapacidad(4, 1, 1); // no payroll
    VerificadorIncapacidades v;
    VerificadorIncapacidades::Opciones751 o = semana();
    ASSERT_TRUE(v.ReporteZeltamora(o));
    QStringList l = lineas();
    const QString todo = l.join(QLatin1Char('\n'));
    EXPECT_EQ(v.empleados(), 2) << todo.toStdString();
    // Employee 1's 3-day certificate and employee 2's are counted. The 0-day one is printed
    // without being counted, as in the common listing.
    EXPECT_EQ(v.incapacidades(), 2);
    EXPECT_FALSE(todo.contains(QStringLiteral("Empleado no encontrado")));
    EXPECT_FALSE(todo.contains(QStringLiteral("DIAZ MORA")));
    // The employee once, above his lines; the kind, the control and the letter reference.
    ASSERT_EQ(l.filter(QStringLiteral("ALBA RUIZ ANA")).size(), 1);
    EXPECT_TRUE(l.filter(QStringLiteral("ALBA RUIZ ANA"))[0].startsWith(QStringLiteral("   1   1   1 C1        1 "))) << todo.toStdString();
    const QStringList xy = l.filter(QStringLiteral("XY555"));
    ASSERT_EQ(xy.size(), 1);
    // In this layout the name stands on a line of its own, so the certificate's line must not
    // carry it.
    EXPECT_FALSE(xy[0].contains(QStringLiteral("ALBA")));
    for (const char* t : {"02-Mar-26", "Inc. x Enf. Gral. > 4 día", "Inicial", "04-Mar-26", "OF-1"})
        EXPECT_TRUE(xy[0].contains(QString::fromUtf8(t))) << t << " in " << xy[0].toStdString();
    // 4 March is also the end date of the 3-day certificate, 2 March plus two days, so looking for
    // the date anywhere would match that line too. Only a line that is nothing but the date proves
    // the point.
    EXPECT_TRUE(std::any_of(l.begin(), l.end(), [](const QString& x) { return x.trimmed() == QLatin1String("04-Mar-26"); }))
        << "a 0-day certificate prints its capture date alone";
    EXPECT_TRUE(todo.contains(QStringLiteral("Inc. x Riesgo de Trab.")));
    EXPECT_TRUE(todo.contains(QStringLiteral("Oficio")));

    // Repeating the employee on each line; additional data 0030 passes the first choice 30 only.
    o = semana();
    ASSERT_TRUE(v.ReporteZeltamoraHorizontal(o));
    l = lineas();
    // Two lines for two rows: the 0-day certificate gets the employee's name here as well.
    EXPECT_EQ(l.filter(QStringLiteral("ALBA RUIZ ANA")).size(), 2);
    EXPECT_EQ(l.filter(QStringLiteral("XY555"))[0].indexOf(QStringLiteral("ALBA")), 25);
    // Employee 2's data is 0030. A first choice of 30 finds him, 31 does not, and 30 given as the
    // second choice does not either, which would show up the two choices being swapped.
    for (const auto& [a1, a2, pasa] : {std::tuple{30, 0, true}, std::tuple{31, 0, false}, std::tuple{0, 30, false}}) {
        o = semana();
        o.adicional1 = a1;
        o.adicional2 = a2;
        ASSERT_TRUE(v.ReporteZeltamora(o));
        EXPECT_EQ(con(QStringLiteral("BRAVO SOTO LUIS")).size(), pasa ? 1 : 0) << a1 << "," << a2;
    }
    // "Usuarios" chooses by who captured.
    exec(QStringLiteral("UPDATE [REGISTRO VACACIONES] SET REG_USUARIO = 21 WHERE REG_EMPCVE = 2"));
    o = semana();
    // The rows were inserted with user 0, and only employee 2's now carries 21, which lies inside
    // the range 20-24.
    o.usuarios = QStringLiteral("20-24");
    ASSERT_TRUE(v.ReporteZeltamora(o));
    EXPECT_EQ(v.empleados(), 1);
    EXPECT_EQ(con(QStringLiteral("BRAVO SOTO LUIS")).size(), 1);
}

// The Word relation holds one row for each employee and not one per certificate, so employee 1's
// two certificates have to merge. The result is read twice, by the program's own editor and by an
// outside reader.
TEST_P(VerifIncapacidades751, TheRelationFillsOneRowPerEmployee)
{
    // The template is made read-only and readable by everyone. A document that simply inherited
    // this mode would fail the permission check below, and could not be written to either.
    ASSERT_TRUE(QFile::setPermissions(VerificadorIncapacidades::plantilla(VerificadorIncapacidades::Relacion),
                                      QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    incapacidad(1, 0, 3, 7, QStringLiteral("S-1"), 0, QStringLiteral("Reposo"));
    // The later certificate of employee 1, without a comment. His row takes its number, dates and
    // days, but keeps "Reposo" from the earlier one, so an empty comment does not wipe out one
    // already found.
    incapacidad(1, 1, 2, 3, QStringLiteral("S-2"));
    incapacidad(2, 1, 2, 2, QStringLiteral("S-3"));
    incapacidad(5, 2, 1, 1, QStringLiteral("S-4"));
    VerificadorIncapacidades v;
    VerificadorIncapacidades::Opciones751 o = semana();
    o.word = VerificadorIncapacidades::Relacion;
    o.documento = documento("relacion.txt");
    ASSERT_TRUE(v.ReporteZeltamora(o));
    // The corrected name is written back into the options, so the caller learns where the document
    // really is.
    EXPECT_EQ(o.documento, documento("relacion.docx"));
    ASSERT_EQ(abiertos, QStringList{documento("relacion.docx")});
    // The employees' incapacities are for the user alone, whatever the template's mode.
    EXPECT_EQ(int(QFile::permissions(documento("relacion.docx")) & 0x0777), 0x0600);
    DocxEditor d;
    ASSERT_TRUE(d.open(documento("relacion.docx")));
    // The template came with three rows and four are needed, so the table has to grow as well as
    // lose its spare.
    ASSERT_EQ(d.rowCount(1), 4); // header and three employees, the spare row gone
    EXPECT_EQ(d.cellText(1, 1, 1), QStringLiteral("h1"));
    const QStringList esperado[] = {
        {"1", "1", "ALBA RUIZ ANA", "S-2", "Reposo", "03-Mar-26", "04-Mar-26", "2", "Enf. no profesional"},
        {"2", "2", "BRAVO SOTO LUIS", "S-3", "", "03-Mar-26", "04-Mar-26", "2", "Inc. x Riesgo de Trab."},
        {"3", "5", "ESPINO LARA OSCAR", "S-4", "", "04-Mar-26", "04-Mar-26", "1", "Inc. x Maternidad"},
    };
    // The editor counts tables, rows and columns from 1 and row 1 is the header, hence f + 2 and c
    // + 1.
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 9; ++c) EXPECT_EQ(d.cellText(1, f + 2, c + 1), esperado[f][c]) << "row " << f + 2 << " column " << c + 1;
    // python-docx reads the same rows.
    QString error;
    const QJsonObject externo = kvtest::documentoExterno(documento("relacion.docx"), &error);
    ASSERT_FALSE(externo.isEmpty()) << error.toStdString();
    const QJsonArray filas = externo.value("tables").toArray().at(0).toArray();
    ASSERT_EQ(filas.size(), 4);
    // The outside reader's lists count from 0, so here the header is row 0 and the first employee
    // row 1.
    for (int f = 0; f < 3; ++f) {
        QStringList celdas;
        for (const QJsonValue& c : filas.at(f + 1).toArray()) celdas << c.toString();
        EXPECT_EQ(celdas, esperado[f]) << "row " << f + 2;
    }

    // One employee: row 2 filled, row 3 deleted.
    o = semana();
    o.empleado = QStringLiteral("2");
    o.word = VerificadorIncapacidades::Relacion;
    o.documento = documento("uno.docx");
    // The Word document does not depend on the layout: the horizontal listing fills the relation
    // too.
    ASSERT_TRUE(v.ReporteZeltamoraHorizontal(o));
    ASSERT_TRUE(d.open(documento("uno.docx")));
    // With a single employee the table shrinks from three rows to two, the header and his.
    EXPECT_EQ(d.rowCount(1), 2);
    EXPECT_EQ(d.cellText(1, 2, 3), QStringLiteral("BRAVO SOTO LUIS"));
}

// The letter's count field is the number of employees listed, so it must follow the employee
// filter and not the number of rows in the period.
TEST_P(VerifIncapacidades751, TheOfficialLetterCountsTheEmployees)
{
    for (long e : {1, 2, 5}) incapacidad(e, 1, 1);
    VerificadorIncapacidades v;
    // An empty filter lists all three employees with an incapacity, and "5" lists one. The counts
    // are strings because they are compared with the text of a field.
    for (const auto& [empleados, listados] : {std::pair{"", "3"}, std::pair{"5", "1"}}) {
        // Both passes use the same name, so the second must write over the first one's letter. The
        // upper-case extension is kept as it was given.
        VerificadorIncapacidades::Opciones751 o = carta("oficio.DOCX");
        o.empleado = QString::fromLatin1(empleados);
        ASSERT_TRUE(v.ReporteZeltamora(o));
        DocxEditor d;
        ASSERT_TRUE(d.open(documento("oficio.DOCX")));
        // The letter writes its date with slashes and a four-digit year, unlike the listing's
        // 09-Mar-26 style.
        EXPECT_EQ(d.fieldResult(1), QStringLiteral("09/03/2026"));
        EXPECT_EQ(d.fieldResult(2), QString::fromLatin1(listados));
        EXPECT_EQ(d.fieldResult(3), QStringLiteral("DRH/077/2026"));
        QString error;
        const QJsonObject externo = kvtest::documentoExterno(documento("oficio.DOCX"), &error);
        ASSERT_FALSE(externo.isEmpty()) << error.toStdString();
        QStringList textos;
        for (const QJsonValue& t : externo.value("texts").toArray()) textos << t.toString();
        EXPECT_EQ(textos, (QStringList{"09/03/2026", QString::fromLatin1(listados), "DRH/077/2026"}));
    }
    // No template: a message, nothing printed, nothing opened.
    QFile::remove(VerificadorIncapacidades::plantilla(VerificadorIncapacidades::Oficio));
    // Runs an empty report, so the printer no longer holds the previous listing and the last check
    // speaks for the refused call alone.
    kv::printer().IniciaReporte();
    kv::printer().TerminaReporte();
    abiertos.clear();
    VerificadorIncapacidades::Opciones751 o = semana();
    o.word = VerificadorIncapacidades::Oficio;
    o.documento = documento("otro.docx");
    // A missing template has to be noticed before any output: the call fails, names the file in
    // its message, and leaves no listing and no half-made document.
    EXPECT_FALSE(v.ReporteZeltamora(o));
    EXPECT_TRUE(boxes().prompts().last().contains(QStringLiteral("FTOOFICIOINC2018.docx")));
    EXPECT_TRUE(abiertos.isEmpty());
    EXPECT_FALSE(QFile::exists(documento("otro.docx")));
    EXPECT_TRUE(con(QStringLiteral("ALBA RUIZ ANA")).isEmpty());
}

namespace {

// A complex field as a word processor writes it, its code in one piece.
QString ziCampo(const QString& codigo, const QString& resultado)
{
    // The field is split over runs: begin, code, separator, shown result and end. Both texts go in
    // as raw XML, so a caller must write < as &lt;. The blanks in the code survive because of
    // xml:space="preserve". Passing both arguments in one arg() call keeps a % in the first from
    // being taken as a place for the second.
    return QStringLiteral("<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">%1</w:instrText></w:r>"
                          "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>%2</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>")
        .arg(codigo, resultado);
}

// The letter as LibreOffice Writer keeps it (flat file): the three fields and one the run has
// no value for, each after its label.
const char* const kCartaWriter = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:body><office:text>
<text:p>Fecha: <text:database-display text:database-name="Cartas" text:table-name="Oficio" text:table-type="table" text:column-name="Fecha">&lt;Fecha&gt;</text:database-display></text:p>
<text:p>Empleados listados: <text:database-display text:database-name="Cartas" text:table-name="Oficio" text:table-type="table" text:column-name="No">&lt;No&gt;</text:database-display></text:p>
<text:p>Oficio: <text:database-display text:database-name="Cartas" text:table-name="Oficio" text:table-type="table" text:column-name="Oficio">&lt;Oficio&gt;</text:database-display></text:p>
<text:p>Firma: <text:database-display text:database-name="Cartas" text:table-name="Oficio" text:table-type="table" text:column-name="Firma">&lt;Firma&gt;</text:database-display></text:p>
</office:text></office:body></office:document>
)";

} // namespace

// Fields written with one blank (LibreOffice), with two and a format switch (Word) or as a
// simple field are all filled; a merge field the run has no value for stays and is named to
// the user, in the letter and in the relation.
TEST_P(VerifIncapacidades751, TheLetterIsFilledWhateverTheBlanksOfItsFieldsAndAFieldLeftIsNamed)
{
    // Three employees with one day each, so the count field must read 3.
    for (long e : {1, 2, 5}) incapacidad(e, 1, 1);
    ASSERT_TRUE(kvtest::escribeDocx(VerificadorIncapacidades::plantilla(VerificadorIncapacidades::Oficio),
                                    QStringLiteral("<w:p>") + ziCampo(QStringLiteral(" MERGEFIELD Fecha "), QStringLiteral("&lt;Fecha&gt;")) +
                                        QStringLiteral("</w:p><w:p>") +
                                        ziCampo(QStringLiteral(" MERGEFIELD  No  \\* MERGEFORMAT "), QStringLiteral("«No»")) +
                                        QStringLiteral("</w:p><w:p><w:fldSimple w:instr=\"MERGEFIELD Oficio\"><w:r><w:t>&lt;Oficio&gt;</w:t></w:r></w:fldSimple></w:p><w:p>") +
                                        ziCampo(QStringLiteral(" MERGEFIELD Firma "), QStringLiteral("&lt;Firma&gt;")) + QStringLiteral("</w:p><w:p>") +
                                        ziCampo(QStringLiteral(" PAGE "), QStringLiteral("1")) + QStringLiteral("</w:p>")));
    VerificadorIncapacidades v;
    VerificadorIncapacidades::Opciones751 o = carta("oficio.docx");
    ASSERT_TRUE(v.ReporteZeltamora(o));
    QString error;
    const QJsonObject externo = kvtest::documentoExterno(documento("oficio.docx"), &error);
    ASSERT_FALSE(externo.isEmpty()) << error.toStdString();
    QStringList textos;
    for (const QJsonValue& t : externo.value("texts").toArray()) textos << t.toString();
    // The first three fields are filled in spite of their different spelling. Firma keeps its
    // placeholder, and the page number field, which is not a merge field, keeps its 1 and is not
    // named in the message.
    EXPECT_EQ(textos, (QStringList{"09/03/2026", "3", "DRH/077/2026", "<Firma>", "1"}));
    ASSERT_FALSE(boxes().prompts().isEmpty());
    EXPECT_EQ(boxes().prompts().last(),
              QStringLiteral("Los siguientes campos de la plantilla no reciben valor y quedaron sin llenar en el documento de Word: «Firma»."));
    EXPECT_EQ(abiertos, QStringList{documento("oficio.docx")}); // the letter is still handed over

    // The relation fills its table only: a merge field in it is named too, once.
    ASSERT_TRUE(kvtest::escribeDocx(VerificadorIncapacidades::plantilla(VerificadorIncapacidades::Relacion),
                                    QStringLiteral("<w:p>") + ziCampo(QStringLiteral(" MERGEFIELD Fecha "), QStringLiteral("«Fecha»")) +
                                        ziCampo(QStringLiteral(" MERGEFIELD Fecha "), QStringLiteral("«Fecha»")) +
                                        QStringLiteral("</w:p><w:tbl><w:tblPr/>") + ziFila(9) + ziFila(9) + ziFila(9) + QStringLiteral("</w:tbl>")));
    // Fecha is a field the letter does fill, but the relation has no value for it. It appears
    // twice in the template and must be named once.
    o = semana();
    o.word = VerificadorIncapacidades::Relacion;
    o.documento = documento("relacion.docx");
    // The letter above has already left messages, so the size is noted first to prove that the
    // relation adds exactly one.
    const qsizetype antes = boxes().prompts().size();
    ASSERT_TRUE(v.ReporteZeltamora(o));
    ASSERT_EQ(boxes().prompts().size(), antes + 1);
    EXPECT_EQ(boxes().prompts().last(),
              QStringLiteral("Los siguientes campos de la plantilla no reciben valor y quedaron sin llenar en el documento de Word: «Fecha»."));
}

// The letter's page header and footer are filled as its text, and a field left there is named.
TEST_P(VerifIncapacidades751, TheLettersHeaderAndFooterAreFilledAsItsText)
{
    // One certificate is enough, since this test looks at where the fields are and not at the
    // count.
    incapacidad(1, 1, 1);
    QString error;
    ASSERT_TRUE(kvtest::escribeConPythonDocx(VerificadorIncapacidades::plantilla(VerificadorIncapacidades::Oficio), QStringLiteral(R"(
campo(d.add_paragraph("Oficio: "), "Oficio", False)
p = d.sections[0].header.paragraphs[0]
p.add_run("Fecha: ")
campo(p, "Fecha", False)
campo(d.sections[0].footer.paragraphs[0], "Firma", True)
)"),
                                             &error))
        << error.toStdString();
    VerificadorIncapacidades v;
    VerificadorIncapacidades::Opciones751 o = carta("oficio.docx");
    ASSERT_TRUE(v.ReporteZeltamora(o));
    const QJsonObject externo = kvtest::documentoExterno(documento("oficio.docx"), &error);
    ASSERT_FALSE(externo.isEmpty()) << error.toStdString();
    // The header's label stays and its field turns into the date, so the filling works inside a
    // paragraph that has other text.
    EXPECT_EQ(externo.value("headers").toObject().value("/word/header1.xml").toString(), QStringLiteral("Fecha: 09/03/2026"));
    // No value exists for Firma, so the footer keeps its placeholder, and the message below must
    // name it although it is not in the body.
    EXPECT_EQ(externo.value("footers").toObject().value("/word/footer1.xml").toString(), QStringLiteral("«Firma»"));
    QStringList textos;
    for (const QJsonValue& t : externo.value("texts").toArray()) textos << t.toString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Oficio: DRH/077/2026"))) << textos.join('|').toStdString();
    ASSERT_FALSE(boxes().prompts().isEmpty());
    EXPECT_EQ(boxes().prompts().last(),
              QStringLiteral("Los siguientes campos de la plantilla no reciben valor y quedaron sin llenar en el documento de Word: «Firma»."));
}

// A letter template saved by LibreOffice Writer, filled, and read back as LibreOffice prints it.
TEST_P(VerifIncapacidades751, ALetterTemplateSavedByLibreOfficeIsFilled)
{
    // The conversion needs the real program, so without it the test is reported as skipped and not
    // as failed.
    if (!kvtest::hayLibreOffice()) GTEST_SKIP() << "LibreOffice (soffice) no está instalado: tools/deps.sh lo instala";
    // Made once for both engines: LibreOffice is slow to start.
    static QTemporaryDir hechas;
    // Static because the lambda that fills it runs once: when the conversion fails, the second
    // engine's run must still be able to show the reason.
    static QString error;
    // The initialiser runs on the first pass and the path is kept for the next. The folder above
    // is static too, because the converted file lives in it and must outlast the first fixture. A
    // failure gives an empty path, since value(0) on an empty list returns an empty string.
    static const QString plantilla = [] {
        QFile f(hechas.filePath(QStringLiteral("carta.fodt")));
        if (!f.open(QIODevice::WriteOnly)) return QString();
        f.write(kCartaWriter);
        f.close();
        return kvtest::libreOffice({f.fileName()}, QStringLiteral("docx:MS Word 2007 XML"), hechas.path(), &error).value(0);
    }();
    ASSERT_FALSE(plantilla.isEmpty()) << error.toStdString();
    const QString destino = VerificadorIncapacidades::plantilla(VerificadorIncapacidades::Oficio);
    // QFile::copy does not overwrite, and SetUp has already put its own letter template there. A
    // copy is used so that TearDown deletes it and the converted file remains for the second
    // engine.
    QFile::remove(destino);
    ASSERT_TRUE(QFile::copy(plantilla, destino));

    for (long e : {1, 2, 5}) incapacidad(e, 1, 1);
    VerificadorIncapacidades v;
    VerificadorIncapacidades::Opciones751 o = carta("oficio.docx");
    ASSERT_TRUE(v.ReporteZeltamora(o));
    ASSERT_FALSE(boxes().prompts().isEmpty());
    // Only the end of the message is compared: Firma must be the last field named.
    EXPECT_TRUE(boxes().prompts().last().endsWith(QStringLiteral("«Firma».")));

    QString fallo;
    const QJsonObject externo = kvtest::documentoExterno(documento("oficio.docx"), &fallo);
    ASSERT_FALSE(externo.isEmpty()) << fallo.toStdString();
    QStringList textos;
    for (const QJsonValue& t : externo.value("paragraphs").toArray()) textos << t.toString();
    // Whole paragraphs are compared, so the labels around the fields must have survived the
    // filling as well.
    EXPECT_EQ(textos, (QStringList{"Fecha: 09/03/2026", "Empleados listados: 3", "Oficio: DRH/077/2026", "Firma: <Firma>"}));
    // Printing to PDF shows what a reader sees. A field could hold the right text in the file and
    // still be printed with something else.
    const QString pdf = kvtest::libreOffice({documento("oficio.docx")}, QStringLiteral("pdf"), m_dir.filePath(QStringLiteral("pdf")), &fallo).value(0);
    ASSERT_FALSE(pdf.isEmpty()) << fallo.toStdString();
    // Text taken from a PDF may be broken by line ends and extra blanks, so runs of white space
    // are reduced to one blank before searching.
    const QString impreso = kvtest::pdfText(pdf).simplified();
    for (const char* t : {"Fecha: 09/03/2026", "Empleados listados: 3", "Oficio: DRH/077/2026", "Firma: <Firma>"})
        EXPECT_TRUE(impreso.contains(QString::fromUtf8(t))) << t << " in " << impreso.toStdString();
    // The placeholders of the three filled fields must be gone from the print, while Firma's was
    // expected just above.
    for (const char* t : {"<Fecha>", "<No>", "<Oficio>"}) EXPECT_FALSE(impreso.contains(QString::fromUtf8(t))) << t;
}

// Drives the window instead of the verifier: its checks, the file name it asks for and the
// letter's dialog. It covers a cancelled run first and an accepted one after it.
TEST_P(VerifIncapacidades751, TheWindowOffersTheEditionsChecks)
{
    incapacidad(1, 1, 1);
    Insta::swEmpresa = 0;
    {
        // The checks exist or not according to the edition when the window is made, so this one is
        // built and destroyed under edition 0 before the edition changes.
        REP_INCAPACIDADES w;
        EXPECT_EQ(w.nCheck2, nullptr);
    }
    Insta::swEmpresa = Insta::kEdicionZeltamora;
    REP_INCAPACIDADES w;
    ASSERT_TRUE(w.nCheck2 && w.nCheck3 && w.nCheck4);
    EXPECT_EQ(w.nCheck2->Caption(), QStringLiteral("Exportar formato Relación de incapacidades"));
    w.stxt(8)->setText(kZiLunes);
    w.stxt(9)->setText(kZiLunes.addDays(6));
    w.nCheck2->setValue(true);
    // Setting the value and emitting the click are separate steps here, as the window reacts to
    // the click.
    emit w.nCheck2->Click();
    w.nCheck3->setValue(true);
    emit w.nCheck3->Click();
    // The two Word documents exclude each other: choosing the letter has cleared the relation's
    // check.
    EXPECT_FALSE(w.nCheck2->Value());
    // The letter: the name asked, then the letter's dialog; its cancel prints nothing.
    QString filtro;
    // Answers the file dialog with a name without extension, so the document must end up as
    // carta.docx. The filter offered is kept to be checked after the call.
    Globales::setOpenFileHook([&](QString& path, const QString& f) {
        filtro = f;
        path = documento("carta");
        return true;
    });
    // Presses the dialog's buttons in place of a person, since the test has nobody to answer it.
    // Button 1 cancels and button 0, used further down, accepts.
    UT_IMPRIMEFORMATO::setConductor([](UT_IMPRIMEFORMATO& d) { d.nButton1[1]->Click(); });
    // Clears the printer's last report first, so that finding no employee afterwards proves the
    // cancelled run printed nothing.
    kv::printer().IniciaReporte();
    kv::printer().TerminaReporte();
    w.nNavigation1_Click(NavPrint);
    EXPECT_EQ(filtro, QStringLiteral("Archivos docx (*.docx)|*.docx"));
    EXPECT_TRUE(con(QStringLiteral("ALBA RUIZ ANA")).isEmpty());
    // Cancelling comes after the name was chosen, and still no document may be left under it.
    EXPECT_FALSE(QFile::exists(documento("carta.docx")));
    // Accepted: the listing with the employee on each line and the filled letter.
    UT_IMPRIMEFORMATO::setConductor([](UT_IMPRIMEFORMATO& d) {
        d.nText1->setText(QDate(2026, 3, 9));
        d.nText2->setText(QStringLiteral("OF-1"));
        d.nButton1[0]->Click();
    });
    // Chooses the layout that repeats the employee, so his name and the date 03-Mar-26 must share
    // the one line his single certificate prints.
    w.nCheck4->setValue(true);
    w.nNavigation1_Click(NavPrint);
    ASSERT_EQ(con(QStringLiteral("ALBA RUIZ ANA")).size(), 1);
    EXPECT_TRUE(con(QStringLiteral("ALBA RUIZ ANA"))[0].contains(QStringLiteral("03-Mar-26")));
    // One entry in all: the accepted run opened its letter and the cancelled one before it opened
    // nothing.
    EXPECT_EQ(abiertos, QStringList{documento("carta.docx")});
}

// The department order heads each department with payroll, cost centre and department two wide
// and its full name; the employee line then leaves the three out; the group totals close it.
TEST_P(VerifIncapacidades751, TheDepartmentOrderHeadsEachDepartment)
{
    // The three employees fall in centre 1 departments 1 and 2 and in centre 2 department 1, so
    // each row opens a new heading and the third also closes centre 1.
    incapacidad(1, 0, 3);
    incapacidad(2, 1, 2);
    incapacidad(4, 1, 1);
    VerificadorIncapacidades v;
    VerificadorIncapacidades::Opciones751 o = semana();
    o.orden = verif::Departamental;
    ASSERT_TRUE(v.ReporteZeltamora(o));
    const QStringList l = lineas();
    const std::string todo = l.join(QLatin1Char('\n')).toStdString();
    // These are compared as whole lines, so each blank counts. The 13 blanks before C1 are the
    // width the three numbers take in the other order, which keeps the employee's columns where
    // they were. Centre 1 totals 2 and the payroll 3.
    for (const char* t : {"   1  1  1  PLANTA - A", "             C1        1 ALBA RUIZ ANA", "   1  1  2  PLANTA - B",
                          "   1  2  1  OFICINAS - VENTAS", "                             Total Centro de costo 1: 2",
                          "                             Total Nómina 1:          3"})
        EXPECT_TRUE(l.contains(QString::fromUtf8(t))) << t << "\n" << todo;
    EXPECT_EQ(v.empleados(), 3);
    EXPECT_EQ(v.incapacidades(), 3);
}

KV_DB_TEST_SUITE(VerifIncapacidades751);
