// Requests by mail: rest-day words, the shift-code and supervisor lists, the mail settings (the
// password sealed), and the check and import of request workbooks: an .xlsx answered in place,
// an old .xls answered as an .xlsx copy, and a failure that writes nothing.
#include "attendance/correo/SolicitudCorreo.h"
#include "common/QtPrinters.h"
#include "common/EscritoresXls.h"
#include "common/Fixture.h"
#include "common/LectoresExternos.h"
#include "common/LibreOffice.h"
#include "common/LibroXls.h"
#include "common/TestDb.h"
#include "common/ZipParte.h"
#include "core/RutinasAsistencia.h"
#include "core/SchemaFrame.h"
#include "core/Secrets.h"
#include "core/XlsxReader.h"
#include "core/XlsxWriter.h"
#include "engine/RegistroEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace solicitud_test {

using namespace SolicitudCorreo;

// Fill colour ("FFFFFF00") and whether a box is drawn, of one cell of the first sheet.
struct Estilo {
    // Stays empty when the cell's fill states no rgb colour, which is how the tests recognise a
    // cell without a mark.
    QString relleno;
    bool caja = false;
};
// Reads the style from the raw XML and not through XlsxReader, so it does not depend on that
// class. It follows the indexes of the format: the cell's s attribute picks an entry of cellXfs,
// whose fillId and borderId pick a fill and a border. With s="3" and fillId="2", for instance, the
// fourth xf and the third fill are used.
Estilo estiloDe(const QString& file, const QString& ref)
{
    const QString hoja = QString::fromUtf8(kvtest::parteZip(file, "xl/worksheets/sheet1.xml"));
    const QString estilos = QString::fromUtf8(kvtest::parteZip(file, "xl/styles.xml"));
    // The quotes around the reference keep A1 from matching A10, and [^>]* keeps the search inside
    // that cell's own tag. A cell that is absent or has no s attribute gives the default Estilo.
    const auto m = QRegularExpression(QStringLiteral("<c r=\"%1\"[^>]*\\ss=\"(\\d+)\"").arg(ref)).match(hoja);
    if (!m.hasMatch()) return {};
    // Returns what lies between a list's opening and closing tags. Line breaks are matched too,
    // and the opening tag must have count as its only attribute.
    const auto bloque = [&](const char* nombre) {
        return QRegularExpression(QStringLiteral("<%1 count=\"\\d+\">(.*?)</%1>").arg(nombre), QRegularExpression::DotMatchesEverythingOption)
            .match(estilos)
            .captured(1);
    };
    QStringList xfs, fills, borders;
    // Only cellXfs is searched, because cellStyleXfs holds xf elements as well and would shift the
    // indexes. For the same reason each of the three lists must take in its elements without a
    // gap, those closed with "/>" included: the position in the list is the index.
    for (auto it = QRegularExpression("<xf\\b[^>]*?(/>|>.*?</xf>)").globalMatch(bloque("cellXfs")); it.hasNext();) xfs << it.next().captured(0);
    for (auto it = QRegularExpression("<fill>.*?</fill>").globalMatch(bloque("fills")); it.hasNext();) fills << it.next().captured(0);
    for (auto it = QRegularExpression("<border\\b.*?(/>|</border>)").globalMatch(bloque("borders")); it.hasNext();)
        borders << it.next().captured(0);
    // An index past the end gives an empty string here, and the ids read from it are then 0.
    const QString xf = xfs.value(m.captured(1).toInt());
    // An attribute that is missing reads as 0, which is the first fill or the first border.
    const auto id = [&](const char* a) { return QRegularExpression(QStringLiteral("%1=\"(\\d+)\"").arg(a)).match(xf).captured(1).toInt(); };
    Estilo e;
    e.relleno = QRegularExpression("rgb=\"([0-9A-F]{8})\"").match(fills.value(id("fillId"))).captured(1);
    // One thin side is enough to count as a box; the sides are told apart only in externoComo
    // below.
    e.caja = borders.value(id("borderId")).contains("thin");
    return e;
}

// The answer as openpyxl reads it: every cell in the spreadsheet namespace, and the cell's text,
// fill and box as the project's own reader finds them.
void externoComo(const QString& file, const QString& ref, const QString& texto, const Estilo& estilo)
{
    // The function is called in loops over several cells, so the reference is added to any failure
    // message.
    SCOPED_TRACE(ref.toStdString());
    QString error, detalle;
    // The book is opened by a second reader that shares nothing with the project's writer. A file
    // that only the project's own reader understands would fail here.
    const QJsonObject libro = kvtest::libroExterno(file, &error);
    ASSERT_FALSE(libro.isEmpty()) << error.toStdString();
    EXPECT_TRUE(kvtest::celdasEnSuNamespace(libro, &detalle)) << detalle.toStdString();
    const QJsonObject c = kvtest::celdaExterna(libro, 0, ref);
    EXPECT_EQ(c.value("v").toString(), texto);
    EXPECT_EQ(c.value("fill").toString(), estilo.relleno);
    // All the sides listed must agree: thin when a box is expected, and no line when none is.
    for (const QJsonValue& lado : c.value("border").toArray()) EXPECT_EQ(lado.toString(), estilo.caja ? "thin" : "");
}

TEST(SolicitudCorreo, RestDayWordsMasksAndNames)
{
    // A day is its three-letter form or its full name, in any case and with or without accents;
    // Monday is 1 and Sunday 7. Anything else is 0, including two letters, an empty word and a
    // word with a blank before it.
    const struct { const char* palabra; int dia; } dias[] = {
        {"LUN", 1}, {"martes", 2}, {"Mie", 3}, {"jueves", 4}, {"VIERNES", 5}, {"sab", 6}, {"Domingo", 7},
        {"sábado", 6}, {"Miércoles", 3}, {"LU", 0}, {"", 0}, {" DOM", 0},
    };
    for (const auto& c : dias) EXPECT_EQ(getNumeroDia(QString::fromUtf8(c.palabra)), c.dia) << c.palabra;

    // The mask has one letter per day from Monday to Sunday, with S for a rest day, so "SAB,DOM"
    // sets the sixth and seventh. Blanks around a comma are accepted here although getNumeroDia
    // refuses them. One bad or empty item, such as the one after a final comma, refuses the whole
    // text and leaves the mask empty.
    const struct { const char* texto; bool ok; const char* mascara; } mascaras[] = {
        {"SAB,DOM", true, "NNNNNSS"}, {"LUN", true, "SNNNNNN"}, {"VIE , sab", true, "NNNNSSN"}, {"DOM,DOM", true, "NNNNNNS"},
        {"sábado", true, "NNNNNSN"}, {"", false, ""},          {"LUN,XYZ", false, ""},       {"LUN,", false, ""},
    };
    for (const auto& c : mascaras) {
        QString m;
        EXPECT_EQ(mascaraDescanso(QString::fromUtf8(c.texto), m), c.ok) << c.texto;
        EXPECT_EQ(m, QString::fromUtf8(c.mascara)) << c.texto;
    }

    // The way back from mask to words gives full names with accents, in week order. A mask without
    // rest days and an empty one both give an empty text.
    const struct { const char* mascara; const char* nombres; } nombres[] = {
        {"NNNNNSS", "Sábado,Domingo"}, {"SNSNNNN", "Lunes,Miércoles"}, {"NNNNNNN", ""}, {"", ""}, {"SSSSSSS", "Lunes,Martes,Miércoles,Jueves,Viernes,Sábado,Domingo"},
    };
    for (const auto& c : nombres) EXPECT_EQ(nombresDiasDescanso(QString::fromUtf8(c.mascara)), QString::fromUtf8(c.nombres)) << c.mascara;
}

TEST(SolicitudCorreo, ListsAreReadAndLookedUpFromTheTop)
{
    // Entries are parted by bars and fields by commas. The rest days may be missing, as in vesp,
    // or empty, as in NOC, and MAT appears twice to show which of the two is found.
    const QList<HorarioCorreo> h = parseHorarios(QStringLiteral("MAT,1,NNNNNSS|vesp,2|NOC,3,|MAT,4,SNNNNNN"));
    ASSERT_EQ(h.size(), 4);
    // Letter case does not count and the first entry wins, so "mat" gives 1 and not 4. A code that
    // is not in the list gives 0, so 0 cannot serve as a shift key.
    const struct { const char* codigo; long clave; } codigos[] = {{"mat", 1}, {"VESP", 2}, {"Noc", 3}, {"X", 0}, {"", 0}};
    for (const auto& c : codigos) EXPECT_EQ(buscarHorario(h, QString::fromUtf8(c.codigo)), c.clave) << c.codigo;
    EXPECT_EQ(buscarCodigoHorario(h, 2), "vesp");
    EXPECT_EQ(buscarCodigoHorario(h, 9), "");
    EXPECT_EQ(buscarDescansoHorario(h, 1), "NNNNNSS");
    EXPECT_EQ(buscarDescansoHorario(h, 2), "");
    // The text is rebuilt with three fields per entry: "vesp,2" comes back as "vesp,2,", and its
    // letter case is kept.
    EXPECT_EQ(textoHorarios(h), "MAT,1,NNNNNSS|vesp,2,|NOC,3,|MAT,4,SNNNNNN");

    QList<SupervisorCorreo> s = parseSupervisores(QStringLiteral("3,Ana,ana@empresa.mx|5,Luis, LUIS@Empresa.mx |7,Otro,ana@empresa.mx"));
    ASSERT_EQ(s.size(), 3);
    // Addresses are compared without regard to case or to blanks around them, in the list and in
    // the request alike. Only the address counts: the third entry has Ana's address, so Ana's key
    // 3 is found first and 7 is never the answer.
    const struct { const char* correo; long clave; } correos[] = {
        {" ANA@EMPRESA.MX ", 3}, {"luis@empresa.mx", 5}, {"otro@empresa.mx", 0}, {"", 0}};
    for (const auto& c : correos) EXPECT_EQ(buscarSupervisor(s, QString::fromUtf8(c.correo)), c.clave) << c.correo;
    EXPECT_EQ(buscarNombreSupervisor(s, 5), "Luis");
    EXPECT_EQ(buscarNombreSupervisor(s, 9), "");
    // A row without key ends the saved list.
    s.insert(1, SupervisorCorreo{0, QStringLiteral("sin clave"), QStringLiteral("x@y")});
    // The row without key was inserted second, so only Ana precedes it; Luis and Otro, who come
    // after, are not saved.
    EXPECT_EQ(textoSupervisores(s), "3,Ana,ana@empresa.mx");
}

// Sealing a password needs a key file. The fixture points Secrets at one in its own temporary
// directory and clears the path afterwards, because the setting is shared by the whole process and
// would reach the tests that follow.
class SolicitudConf : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void SetUp() override { Secrets::setKeyFile(dir.filePath("kronvale.key")); }
    void TearDown() override { Secrets::setKeyFile(QString()); }
};

TEST_F(SolicitudConf, SettingsSplitWithAndWithoutTheOptionalFieldsAndKeepThePasswordSealed)
{
    ConfCorreo c;
    // Set to 1, which is not its default, so that a text without that field can be seen to leave
    // it alone.
    c.modoPruebas = 1;
    // The fields in order are server, SSL, user, port, password and copies, numbered 0 to 5. The
    // test mode would be 6 and the autenticador 7. The blanks around the server and at the end of
    // the text are dropped.
    DesglosaConfCorreo(QStringLiteral(" mail.empresa.mx |1|buzon@empresa.mx|587|clave|rh@empresa.mx,nomina@empresa.mx "), c);
    EXPECT_EQ(c.servidor, "mail.empresa.mx");
    EXPECT_EQ(c.usaSsl, 1);
    EXPECT_EQ(c.usuario, "buzon@empresa.mx");
    EXPECT_EQ(c.puerto, 587);
    EXPECT_EQ(c.contrasena, "clave"); // an older value in clear is read as it is
    EXPECT_EQ(c.copias, "rh@empresa.mx,nomina@empresa.mx");
    EXPECT_EQ(c.modoPruebas, 1); // no field 6: left as it was
    EXPECT_TRUE(c.autenticador.isEmpty()); // nor field 7

    c.autenticador = QStringLiteral(" mx.empresa.mx ");
    const QString guardado = textoConfCorreo(c);
    const QStringList f = guardado.split('|');
    // Exactly eight parts also means that the sealed password contains no bar; one inside it would
    // shift every field that follows.
    ASSERT_EQ(f.size(), 8);
    EXPECT_TRUE(Secrets::isSealed(f[4]));
    EXPECT_FALSE(guardado.contains("clave"));
    EXPECT_EQ(f[6], "1");
    EXPECT_EQ(f[7], "mx.empresa.mx");
    ConfCorreo d;
    // Loading the saved text opens the password again with the same key file, and the blanks typed
    // around the autenticador are gone.
    DesglosaConfCorreo(guardado, d);
    EXPECT_EQ(d.contrasena, "clave");
    EXPECT_EQ(d.modoPruebas, 1);
    EXPECT_EQ(d.autenticador, "mx.empresa.mx");

    // An empty server keeps the user in field 2; an empty password stays empty.
    ConfCorreo e;
    e.usuario = QStringLiteral("buzon@empresa.mx");
    EXPECT_EQ(textoConfCorreo(e), "|0|buzon@empresa.mx|0|||0|");
    ConfCorreo g;
    DesglosaConfCorreo(QStringLiteral("srv|0|u|25|||0"), g);
    EXPECT_EQ(g.modoPruebas, 0);
    ConfCorreo sin = c;
    // A text of blanks alone does not reset the settings to empty values; what was there before
    // stays.
    DesglosaConfCorreo(QStringLiteral("   "), sin); // blank: untouched
    EXPECT_EQ(sin.servidor, c.servidor);
    EXPECT_EQ(sin.contrasena, "clave");
}

// ---------------------------------------------------------------- workbooks against a database

class SolicitudDb : public kvtest::DbTest {
protected:
    QTemporaryDir dir;
    // MAT brings rest days of its own and VESP has none, which lets the tests see when the shift's
    // days replace those asked for.
    QList<HorarioCorreo> horarios = parseHorarios(QStringLiteral("MAT,1,NNNNNSS|VESP,2"));
    // Key 5 is the first supervisor given to the employees in SetUp, so "Captura" is the name an
    // assignment reports as the former one.
    QList<SupervisorCorreo> supervisores = parseSupervisores(QStringLiteral("3,Super,super@empresa.mx|5,Captura,captura@empresa.mx"));

    // Adds the frame's tables and the engine's to those of the base. SetUp and the tests insert
    // into them, so they must be registered for the database to have them.
    void registerSchema() override
    {
        kvtest::DbTest::registerSchema();
        kv::schema::registerFrame(kv::schema::catalogue());
        kv::Registro r;
        kv::engine::registrar(r);
    }
    void SetUp() override
    {
        kvtest::DbTest::SetUp();
        // A skip in the base's SetUp returns only from that function. Without this check the lines
        // below would go on to use a database that is not there.
        if (IsSkipped()) return;
        Secrets::setKeyFile(dir.filePath("kronvale.key"));
        exec("INSERT INTO [CATALOGO TURNOS] (Clave, Nombre) VALUES (1, 'Matutino')");
        exec("INSERT INTO [CATALOGO TURNOS] (Clave, Nombre) VALUES (2, 'Vespertino')");
        // Both employees start with shift 2, first supervisor 5, second supervisor 7 and both
        // flags off. The tests look for a change in the first supervisor and the flags, and for
        // none in the second supervisor.
        for (long n : {10L, 20L})
            exec("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE, NTURNO, NTURNOEMPLEADO, NDESCVARIABLE, NSUP1, NSUP2) "
                 "VALUES (?, ?, 1, 2, ?, ?, 5, 7)",
                 {qlonglong(n), n == 10 ? "ZAVALA/PEREZ/ANA" : "BRAVO/LUNA/EVA", false, false});
        // Employee 10 was on VESP with Monday off.
        exec("INSERT INTO [MOVIMIENTOS DESCANSOS] (Mov_EmpCve, Mov_FIni, Mov_Dia, Mov_Usuario, Mov_Fecha, Mov_Turnos) "
             "VALUES (10, ?, 'SNNNNNN', 1, ?, '2')",
             {QDate(2026, 2, 2), QDateTime(QDate(2026, 1, 30), QTime(9, 0))});
    }
    // The key path is cleared before the base ends. That is harmless when SetUp was skipped before
    // setting it.
    void TearDown() override
    {
        Secrets::setKeyFile(QString());
        kvtest::DbTest::TearDown();
    }
    // A negative count from execute means failure, and the message carries the statement and the
    // database's error. The ASSERT leaves this helper only, not the test that called it.
    void exec(const char* sql, const QVariantList& v = {})
    {
        ASSERT_GE(cnn().execute(QString::fromUtf8(sql), v), 0) << sql << " " << cnn().lastError().description.toStdString();
    }
    // Returns the first column of the first row. No row at all gives a null QVariant, which reads
    // as 0, false or an empty string, so a caller cannot tell it from a stored NULL.
    QVariant valor(const char* sql, const QVariantList& v = {})
    {
        nRecordset rs = cnn().open(QString::fromUtf8(sql), v);
        return rs.eof() ? QVariant() : rs.value(0);
    }
    // One sheet per list of rows; each row's cells from column A.
    QString libro(const QString& nombre, const QList<QList<QVariantList>>& hojas)
    {
        const QString f = dir.filePath(nombre);
        XlsxWriter w(f);
        // The lists count from 0 and the sheet from 1, hence the + 1. A null QVariant leaves its
        // cell out of the file altogether, while an empty string is still handed to the writer.
        for (const auto& hoja : hojas) {
            w.addSheet();
            for (int r = 0; r < hoja.size(); ++r)
                for (int c = 0; c < hoja[r].size(); ++c)
                    if (!hoja[r][c].isNull()) w.setCell(r + 1, c + 1, hoja[r][c]);
        }
        EXPECT_TRUE(w.save()) << w.error().toStdString();
        return f;
    }
    // A row is found by employee and starting day together. The column is put into the text
    // because a name cannot be a bound parameter, while the values are bound. An empty answer
    // means no such row, or an empty column in it.
    QString movimiento(long emp, const QDate& d, const char* columna)
    {
        return valor(QStringLiteral("SELECT %1 FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = ? AND Mov_FIni = ?").arg(columna).toUtf8(),
                     {qlonglong(emp), d})
            .toString();
    }
    // True only when both flags are on. A false therefore says that at least one is off, not that
    // both are.
    bool banderas(long emp)
    {
        return valor("SELECT NTURNOEMPLEADO FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?", {qlonglong(emp)}).toBool()
            && valor("SELECT NDESCVARIABLE FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?", {qlonglong(emp)}).toBool();
    }
    // SetUp leaves one row, for employee 10 on 2 February 2026, so the tests count from 1: a
    // result of 3 means that two were added.
    long filasMovimientos() { return valor("SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS]").toLongLong(); }

    // A schedule-change request: a title row, the header in row 2 (F has a note in row 4, so the
    // result column is G), five rows and then, after five blank rows, one that is never read.
    QString solicitudHorarios()
    {
        // Stands for a cell that is not in the file at all.
        const QVariant n;
        // Row 3 is a good shift change and row 4 a rest-day change without a shift. Row 5 has an
        // unknown employee, row 6 words that name no day, and row 7 an unknown shift and no rest
        // days. The far row is the thirteenth. Headings with stray blanks and mixed case must
        // still be recognised, and dates come both as text and as real dates.
        return libro(QStringLiteral("cambios.xlsx"),
                     {{{"Cambios de marzo"},
                       {"Empleado ", "Nombre", "Fecha", " descanso", "HORARIO"},
                       {10, "ANA", "02/03/2026", "LUN", "mat"},
                       {20, "EVA", QDate(2026, 3, 9), "sab,dom", n, "nota"},
                       {99, "NADIE", "02/03/2026", "DOM", "MAT"},
                       {20, "EVA", "16/03/2026", QStringLiteral("fin de semana"), "VESP"},
                       {10, "ANA", "23/03/2026", n, "XYZ"},
                       {},
                       {},
                       {},
                       {},
                       {},
                       {98, "LEJOS", "01/04/2026", "LUN", "MAT"}}});
    }
};

TEST_P(SolicitudDb, ValidationFindsTheColumnsTheKindAndEveryProblem)
{
    const QVariant n;
    const QString f = solicitudHorarios();
    Validacion v;
    // True means that the book could be read, not that it is free of problems; those are listed in
    // v for the caller to tell.
    ASSERT_TRUE(Validar(f, false, horarios, v));
    // These lists have one entry per sheet. Columns count from 1, and 0 means that the sheet has
    // no such column.
    EXPECT_EQ(v.colHorario, QList<int>{5});
    EXPECT_EQ(v.colDescanso, QList<int>{4});
    EXPECT_EQ(v.colResultado, QList<int>{7});
    EXPECT_EQ(v.colSupervisor, QList<int>{0});
    EXPECT_EQ(v.tipo, kTipoCambioHorario);
    EXPECT_EQ(v.problemas,
              QStringList({QString::fromUtf8("Línea 5, La importación no se realizó completamente, el trabajador 99 no está registrado, favor de verificar."),
                           QString::fromUtf8("Línea 6, La importación no se realizó, los días de descanso 'fin de semana' no son válidos, favor de verificar."),
                           QString::fromUtf8("Línea 7, La importación no se realizó, el horario XYZ no está registrado, favor de verificar."),
                           QString::fromUtf8("Línea 7, La importación no se realizó, los días de descanso '' no son válidos, favor de verificar.")}));

    // Interactive: the problems in one box instead, once the book is read.
    Validar(f, true, horarios, v);
    // v is the same object as before, so the empty list also shows that the four problems of the
    // first check were cleared.
    EXPECT_TRUE(v.problemas.isEmpty());
    ASSERT_EQ(boxes().prompts().size(), 1);
    // The box joins the problems with a blank line between them, in row order: the first is row 5
    // and the third is the shift of row 7.
    const QStringList cajas = boxes().prompts()[0].split("\n\n");
    ASSERT_EQ(cajas.size(), 4) << boxes().prompts()[0].toStdString();
    EXPECT_EQ(cajas[2], QString::fromUtf8("La importación no puede continuar, el horario XYZ no está registrado, favor de verificar.\r\nCelda: 7"));
    EXPECT_EQ(cajas[0], QString::fromUtf8("La importación no puede continuar, el trabajador 99 no existe, favor de verificar.\r\nCelda: 5"));

    // The first sheet decides the kind; a later sheet starting blank is still read, and a
    // "SUPERVISOR" title there does not change the kind.
    const QString g = libro("dos.xlsx", {{{"EMPLEADO", "NOMBRE", "FECHA", "DESCANSO"}, {10, "ANA", "02/03/2026", "DOM"}},
                                         {{n}, {"EMPLEADO", "NOMBRE", "SUPERVISOR"}, {10, "ANA", "super@empresa.mx"}}});
    ASSERT_TRUE(Validar(g, false, horarios, v));
    // Each sheet gets its own result column, next to its last heading: four headings give 5 and
    // three give 4.
    EXPECT_EQ(v.colResultado, QList<int>({5, 4}));
    EXPECT_EQ(v.colSupervisor, QList<int>({0, 3}));
    EXPECT_EQ(v.tipo, kTipoCambioHorario);
    // A "Total" line and a signature under the rows end them: no employee "Total" is told.
    const QString s = libro("sup.xlsx", {{{"EMPLEADO", "NOMBRE", "FECHA", "", "SUPERVISOR"}, {10, "ANA", n, n, "super@empresa.mx"},
                                          {"Total", n, n, n, n}, {}, {QString::fromUtf8("Elaboró: Juan")}}});
    ASSERT_TRUE(Validar(s, false, horarios, v));
    EXPECT_EQ(v.tipo, kTipoSupervisor);
    // The empty heading in the fourth column is not used for the answer; it goes after the
    // supervisor, in column 6.
    EXPECT_EQ(v.colResultado, QList<int>{6});
    EXPECT_TRUE(v.problemas.isEmpty());
}

TEST_P(SolicitudDb, ValidationRefusesAnEmptyPathAndAnUnreadableWorkbook)
{
    Validacion v;
    // With no file chosen the check fails at once and, as it is interactive, tells the user in a
    // box.
    EXPECT_FALSE(Validar(QString(), true, horarios, v));
    EXPECT_EQ(boxes().prompts(), QStringList{"No ha seleccionado el archivo a importar"});
    QFile t(dir.filePath("texto.xlsx"));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    // Plain text under an .xlsx name: the file exists and can be opened, but it is no workbook.
    t.write("no es un libro");
    t.close();
    EXPECT_FALSE(Validar(t.fileName(), false, horarios, v));
    ASSERT_EQ(v.problemas.size(), 1);
    EXPECT_TRUE(v.problemas[0].contains("texto.xlsx"));
    Salida salida;
    // The import opens the file itself and must fail on its own account, even when its caller
    // ignored the result of the check.
    const SolicitudCorreo::Importacion r = importarSolicitud(t.fileName(), v, horarios, supervisores, 3, "SUPER", salida);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());

    // An .xls whose second sheet's formulas would cost too much to work out: refused by name,
    // never checked or imported with that sheet taken as empty.
    QFile pesada(dir.filePath("pesada.xls"));
    ASSERT_TRUE(pesada.open(QIODevice::WriteOnly));
    // The first sheet is a sound request. The second has one formula that adds up twenty ranges of
    // 62500 rows by 16 columns; at 1,000,000 cells each, that makes 20,000,000 to visit.
    pesada.write(kvtest::libroXls({{"Cambios", {{1, 1, "EMPLEADO", {}}, {1, 2, "NOMBRE", {}}, {1, 3, "FECHA", {}}, {1, 4, "DESCANSO", {}},
                                                {2, 1, 10.0, {}}, {2, 2, "ANA", {}}, {2, 3, "02/03/2026", {}}, {2, 4, "DOM", {}}}},
                                   {"Pesada", {{1, 20, {}, kvtest::sumaXls(QList<kvtest::RangoXls>(20, {1, 1, 62500, 16}))},
                                               {62500, 16, 1.0, {}}}}})); // the sheet holds the ranges' far corner
    pesada.close();
    // The check and the import must give the same words, so the text is built once and compared
    // with both.
    const QString rechazo = "El libro '" + pesada.fileName() + "' tiene fórmulas sin resultado guardado que recorren demasiadas "
                                                               "celdas para calcularlas: ábralo y guárdelo en su hoja de cálculo.";
    EXPECT_FALSE(Validar(pesada.fileName(), false, horarios, v));
    EXPECT_EQ(v.problemas, QStringList{rechazo});
    const SolicitudCorreo::Importacion p = importarSolicitud(pesada.fileName(), v, horarios, supervisores, 3, "SUPER", salida);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.error, rechazo);
}

TEST_P(SolicitudDb, AScheduleChangeWritesTheRowsTheFlagsAndAnswersInTheWorkbook)
{
    const QString f = solicitudHorarios();
    Validacion v;
    // The import relies on the columns and the kind that the check leaves in v, so the two are run
    // in this order on the same file.
    ASSERT_TRUE(Validar(f, false, horarios, v));
    Salida salida;
    const SolicitudCorreo::Importacion r = importarSolicitud(f, v, horarios, supervisores, 3, "SUPER", salida);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // An .xlsx is answered in the file received, so the path of the answer is that of the request.
    EXPECT_EQ(r.respuesta, f);
    // Rows 3 and 4 are carried out, and rows 5, 6 and 7 each count once, although row 7 has two
    // problems.
    EXPECT_EQ(r.actualizados, 2);
    EXPECT_EQ(r.observaciones, 3);

    // The shift's own rest days replace the request's; a rest-day change keeps shift "0".
    const QDate d1(2026, 3, 2), d2(2026, 3, 9);
    EXPECT_EQ(movimiento(10, d1, "Mov_Dia"), "NNNNNSS");
    EXPECT_EQ(movimiento(10, d1, "MOV_TURNOS"), "1");
    EXPECT_EQ(movimiento(10, d1, "Mov_Usuario"), "3");
    EXPECT_EQ(valor("SELECT Mov_Fecha FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = 10 AND Mov_FIni = ?", {d1}).toDate(), QDate::currentDate());
    EXPECT_EQ(movimiento(20, d2, "Mov_Dia"), "NNNNNSS");
    EXPECT_EQ(movimiento(20, d2, "MOV_TURNOS"), "0");
    EXPECT_EQ(filasMovimientos(), 3); // the bad rest day, unknown employee and rows after the blanks write nothing
    EXPECT_TRUE(banderas(10));
    EXPECT_FALSE(banderas(20)); // a rest-day change alone leaves the flags

    // Row 3 gives two entries, its shift and then its rest days, and row 4 gives one. The former
    // values of employee 10 come from the movement stored in SetUp; employee 20 has none, so its
    // former value is empty.
    const struct { const char* tipo; const char* anterior; const char* nuevo; long emp; } grid[] = {
        {"Cambio de Horario", "VESP", "MAT", 10},
        {"Cambio de día de desc", "Lunes", "Sábado,Domingo", 10},
        {"Cambio de día de desc", "", "Sábado,Domingo", 20},
    };
    ASSERT_EQ(salida.movtos().size(), 3);
    for (int i = 0; i < 3; ++i) {
        const Movto& m = salida.movtos()[i];
        EXPECT_EQ(m.tipo, QString::fromUtf8(grid[i].tipo)) << i;
        EXPECT_EQ(m.anterior, QString::fromUtf8(grid[i].anterior)) << i;
        EXPECT_EQ(m.nuevo, QString::fromUtf8(grid[i].nuevo)) << i;
        EXPECT_EQ(m.empleado, grid[i].emp) << i;
        EXPECT_EQ(m.usuario, "SUPER");
    }
    // The catalogue keeps the parts of the name divided by slashes, and the entry shows them with
    // blanks.
    EXPECT_EQ(salida.movtos()[0].nombre, "ZAVALA PEREZ ANA");
    EXPECT_EQ(salida.movtos()[2].fecha, d2);

    // The answer is read back from the file on disk, which is what the sender would receive.
    XlsxReader x(f);
    ASSERT_TRUE(x.isOpen());
    // The heading is cyan with a box, a row carried out has no mark, and a refused row is yellow.
    // Row 7 has two problems but its cell holds a single text, the one on the rest days.
    const struct { const char* ref; int fila; const char* texto; const char* relleno; bool caja; } celdas[] = {
        {"G2", 2, "Resultado", "FF00FFFF", true},
        {"G3", 3, "Procesado", "", false},
        {"G4", 4, "Procesado", "", false},
        {"G5", 5, "Error, no se encontró el trabajador indicado", "FFFFFF00", false},
        {"G6", 6, "Error, los días de descanso no son válidos", "FFFFFF00", false},
        {"G7", 7, "Error, los días de descanso no son válidos", "FFFFFF00", false},
    };
    for (const auto& c : celdas) {
        EXPECT_EQ(x.text(c.fila, 7), QString::fromUtf8(c.texto)) << c.ref;
        const Estilo e = estiloDe(f, c.ref);
        EXPECT_EQ(e.relleno, c.relleno) << c.ref;
        EXPECT_EQ(e.caja, c.caja) << c.ref;
        externoComo(f, QString::fromLatin1(c.ref), QString::fromUtf8(c.texto), e);
    }
    EXPECT_EQ(x.text(4, 6), "nota");
    // Row 13 comes after the five blank rows, so it gets no answer either.
    EXPECT_EQ(x.text(13, 7), "");

    // The same request again overwrites the rows of the same key.
    ASSERT_TRUE(Validar(f, false, horarios, v));
    // The book by now holds the answers of the first run and was checked again just before. The
    // count stays at 3 and the user changes from 3 to 5, so the rows were replaced and not added
    // to.
    ASSERT_TRUE(importarSolicitud(f, v, horarios, supervisores, 5, "CAPTURA", salida).ok);
    EXPECT_EQ(filasMovimientos(), 3);
    EXPECT_EQ(movimiento(10, d1, "Mov_Usuario"), "5");
}

TEST_P(SolicitudDb, ASupervisorAssignmentReplacesTheFirstSupervisorOnly)
{
    const QVariant n;
    // A good row, an address that belongs to no supervisor, and an employee who does not exist.
    // The good address has blanks and capitals, which must not keep it from being found.
    const QString f = libro("sup.xlsx", {{{"EMPLEADO", "NOMBRE", "FECHA", n, "SUPERVISOR"},
                                          {10, "ANA", n, n, " Super@Empresa.mx "},
                                          {20, "EVA", n, n, "nadie@empresa.mx"},
                                          {99, "NADIE", n, n, "super@empresa.mx"}}});
    Validacion v;
    ASSERT_TRUE(Validar(f, false, horarios, v));
    ASSERT_EQ(v.tipo, kTipoSupervisor);
    Salida salida;
    const SolicitudCorreo::Importacion r = importarSolicitud(f, v, horarios, supervisores, 3, "SUPER", salida);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.actualizados, 1);
    EXPECT_EQ(r.observaciones, 2);
    // The first supervisor goes from 5 to 3 and the second stays at 7. Employee 20, whose row was
    // refused, keeps 5.
    EXPECT_EQ(valor("SELECT NSUP1 FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 10").toInt(), 3);
    EXPECT_EQ(valor("SELECT NSUP2 FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 10").toInt(), 7);
    EXPECT_EQ(valor("SELECT NSUP1 FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 20").toInt(), 5);
    // Assignments leave no entry in the list of schedule movements and no row in their table,
    // where only the one from SetUp remains.
    EXPECT_TRUE(salida.movtos().isEmpty());
    EXPECT_EQ(filasMovimientos(), 1);
    XlsxReader x(f);
    EXPECT_EQ(x.text(1, 6), "Resultado");
    EXPECT_EQ(x.text(2, 6), "Procesado, sup. actual: Super, anterior: Captura");
    EXPECT_EQ(x.text(3, 6), "Error, no se encontró el supervisor indicado.");
    EXPECT_EQ(x.text(4, 6), "Error, no se encontró el trabajador indicado");
    EXPECT_EQ(estiloDe(f, "F3").relleno, "FFFFFF00");
    externoComo(f, "F3", x.text(3, 6), estiloDe(f, "F3"));
}

// A request Gnumeric wrote is answered as Gnumeric writes its texts, and what its book cannot
// keep of an answer (a character XML forbids, here in a supervisor's name) is left out and told
// in the run's log, naming the cell.
TEST_P(SolicitudDb, AnAnswerToAGnumericBookLeavesOutWhatItCannotKeepAndSaysSo)
{
    // The book has to come from the real program, so without it there is nothing to test and the
    // case is skipped instead of failed.
    if (!kvtest::hayGnumeric()) GTEST_SKIP() << "sin Gnumeric";
    const QVariant n;
    // Written by the project first and then converted, so the answer below is given to a file that
    // Gnumeric made. The second address holds "_x0041_", which looks like the escape .xlsx uses
    // for a character but is meant as plain text.
    const QString propio = libro("propio.xlsx", {{{"EMPLEADO", "NOMBRE", "FECHA", n, "SUPERVISOR"},
                                                  {10, "ANA", n, n, "super@empresa.mx"},
                                                  {20, "EVA", n, n, "nadie_x0041_@empresa.mx"}}});
    const QString f = dir.filePath("gnumeric.xlsx");
    for (const QString& e : kvtest::correJuntos({kvtest::gnumeric(propio, f, QStringLiteral("xlsx2"))})) ASSERT_TRUE(e.isEmpty()) << e.toStdString();
    Validacion v;
    ASSERT_TRUE(Validar(f, false, horarios, v));
    // A copy, so the fixture's own list keeps its clean name.
    QList<SupervisorCorreo> conControl = supervisores;
    // XML 1.0 does not allow the character 0x01. The "_x0041_" after it is ordinary text and must
    // come back as it is, not as the letter A.
    conControl[0].nombre = QStringLiteral("Su") + QChar(0x01) + QStringLiteral("per_x0041_");
    Salida salida;
    const SolicitudCorreo::Importacion r = importarSolicitud(f, v, horarios, conControl, 3, "SUPER", salida);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    XlsxReader x(f);
    ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
    EXPECT_EQ(x.text(2, 6), "Procesado, sup. actual: Super_x0041_, anterior: Captura");
    EXPECT_EQ(x.text(3, 6), "Error, no se encontró el supervisor indicado.");
    // One line in the log, for F2 alone. The answer in F3 lost nothing, so it is not mentioned.
    EXPECT_EQ(salida.renglones(), QStringList({QStringLiteral("       Revisar--> La celda F2 de la hoja '%1' llevaba caracteres que un libro de "
                                                              "Gnumeric no puede guardar; se dejaron fuera.")
                                                   .arg(x.sheetNames().value(0))}));
}

TEST_P(SolicitudDb, AWorkbookThatCannotTakeItsAnswerWritesNothing)
{
    const QString f = solicitudHorarios();
    Validacion v;
    ASSERT_TRUE(Validar(f, false, horarios, v));
    QFile antes(f);
    ASSERT_TRUE(antes.open(QIODevice::ReadOnly));
    // Kept to compare byte by byte at the end: the request must not be left half written.
    const QByteArray bytes = antes.readAll();
    antes.close();
    // The answer's temporary file (beside the book, named after it and this process) cannot be made.
    const QFileInfo fi(f);
    // A directory under the temporary file's own name keeps that file from being created, without
    // relying on file permissions. The name must match the one the writer uses, process number
    // included, or nothing would be blocked.
    ASSERT_TRUE(QDir().mkdir(fi.absolutePath() + QStringLiteral("/.%1.%2.kvtmp").arg(fi.fileName()).arg(QCoreApplication::applicationPid())));
    Salida salida;
    const SolicitudCorreo::Importacion r = importarSolicitud(f, v, horarios, supervisores, 3, "SUPER", salida);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    // The rows of this request would be written in the database if its answer could be saved. As
    // it cannot, only the row from SetUp is there, the flags are off and the list of movements is
    // empty.
    EXPECT_EQ(filasMovimientos(), 1);
    EXPECT_FALSE(banderas(10));
    EXPECT_TRUE(salida.movtos().isEmpty());
    QFile despues(f);
    ASSERT_TRUE(despues.open(QIODevice::ReadOnly));
    EXPECT_EQ(despues.readAll(), bytes);
}

TEST_P(SolicitudDb, AnOldXlsIsAnsweredAsAnXlsxCopyWithTheSameCells)
{
    const QString f = dir.filePath("solicitud.xls");
    // The answer is written beside the request, so the request is copied to the temporary
    // directory to keep the fixtures as they are.
    ASSERT_TRUE(QFile::copy(kvtest::fixturePath("solicitud_horarios.xls"), f));
    Validacion v;
    ASSERT_TRUE(Validar(f, false, horarios, v));
    // The second sheet is not a request: it has no result column, and so gets a 0.
    EXPECT_EQ(v.colResultado, QList<int>({6, 0}));
    EXPECT_EQ(v.problemas.size(), 1); // employee 99; "sábado" names a day
    Salida salida;
    const SolicitudCorreo::Importacion r = importarSolicitud(f, v, horarios, supervisores, 3, "SUPER", salida);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.respuesta, dir.filePath("solicitud.xlsx"));
    EXPECT_EQ(r.actualizados, 3);
    EXPECT_EQ(movimiento(20, QDate(2026, 3, 9), "Mov_Dia"), "SNNNNNN"); // a date cell reads as dd/mm/yyyy

    XlsxReader x(r.respuesta);
    ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
    // The copy keeps the sheets that are not part of the request, in their order.
    EXPECT_EQ(x.sheetNames(), QStringList({"Cambios", "Notas"}));
    EXPECT_EQ(x.text(1, 1), "Solicitud de cambios de horario");
    EXPECT_EQ(x.value(3, 1).toDouble(), 10);
    EXPECT_EQ(x.text(3, 2), "ZAVALA ANA");
    EXPECT_EQ(x.value(4, 3).toDate(), QDate(2026, 3, 9));
    EXPECT_EQ(x.text(2, 6), "Resultado");
    EXPECT_EQ(x.text(3, 6), "Procesado");
    EXPECT_EQ(x.text(5, 6), "Error, no se encontró el trabajador indicado");
    EXPECT_EQ(estiloDe(r.respuesta, "F2").relleno, "FF00FFFF");
    EXPECT_TRUE(estiloDe(r.respuesta, "F2").caja);
    EXPECT_EQ(x.text(6, 6), "Procesado");
    // the refused row's answer stands on the warning fill, a row done has none
    EXPECT_EQ(estiloDe(r.respuesta, "F5").relleno, "FFFFFF00");
    // The row carried out is only required not to have the warning colour, since its cell may have
    // brought a fill of its own from the request.
    EXPECT_NE(estiloDe(r.respuesta, "F6").relleno, "FFFFFF00");
    externoComo(r.respuesta, "F2", "Resultado", estiloDe(r.respuesta, "F2"));
    externoComo(r.respuesta, "F5", "Error, no se encontró el trabajador indicado", estiloDe(r.respuesta, "F5"));
    // The second sheet's contents must cross over too, as numbers and not as text.
    ASSERT_TRUE(x.selectSheet(2));
    EXPECT_EQ(x.value(2, 2).toDouble(), 3.5);
}

// A request as a supervisor saves it from LibreOffice in .xls: a merged bold title on a fill, an
// employee number that is a formula, a date formula, money formats and a total below the rows.
TEST_P(SolicitudDb, AnXlsRequestIsAnsweredWithItsOwnBookItsFormulasMergesAndFormats)
{
    using C = kvtest::CeldaFods;
    QString error;
    // H3 holds 0, so the formula in A3 gives employee 10. G6 adds 1234.5 and 617.25. H6 counts
    // "Procesado" in F3 and F4, the cells the answer will fill, so its result must change from 0
    // to 2.
    const QString hecho = kvtest::hechoPorLibreOffice("solicitud", {{"Cambios", {
        {C{"Cambios de marzo", "titulo", 4}},
        {C{"EMPLEADO"}, C{"NOMBRE"}, C{"FECHA"}, C{"DESCANSO"}, C{"HORARIO"}, C{}, C{"IMPORTE"}, C{"BASE"}},
        {C{"=[.H3]+10"}, C{"ANA"}, C{"02/03/2026"}, C{"LUN"}, C{"MAT"}, C{}, C{"=1234.5*1", "moneda"}, C{"0"}},
        {C{"20"}, C{"EVA"}, C{"=DATE(2026;3;9)", "fecha"}, C{"sab,dom"}, C{}, C{}, C{"617.25", "moneda"}, C{"10"}},
        {},
        {C{}, C{}, C{}, C{}, C{}, C{}, C{"=SUM([.G3:.G4])", "moneda"}, C{"=COUNTIF([.F3:.F4];\"Procesado\")"}},
    }}}, "xls", &error);
    ASSERT_FALSE(hecho.isEmpty()) << error.toStdString();
    const QString f = dir.filePath("solicitud.xls");
    // The answer will be made beside this file under the same base name, so the work is done on a
    // copy in the test's directory.
    ASSERT_TRUE(QFile::copy(hecho, f));
    Validacion v;
    ASSERT_TRUE(Validar(f, false, horarios, v));
    EXPECT_TRUE(v.problemas.isEmpty()) << v.problemas.join('\n').toStdString();
    // Column F is empty from top to bottom, so the answer goes there although G and H are in use.
    // In the request with a note in F4 the same rule moves it to G.
    EXPECT_EQ(v.colResultado, QList<int>{6});
    Salida salida;
    const SolicitudCorreo::Importacion r = importarSolicitud(f, v, horarios, supervisores, 3, "SUPER", salida);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.respuesta, dir.filePath("solicitud.xlsx"));
    EXPECT_TRUE(r.desdeXls);
    // The employee whose number is a formula is changed, not skipped.
    EXPECT_EQ(r.actualizados, 2);
    EXPECT_EQ(movimiento(10, QDate(2026, 3, 2), "MOV_TURNOS"), "1");
    EXPECT_EQ(movimiento(20, QDate(2026, 3, 9), "Mov_Dia"), "NNNNNSS");

    QString fallo;
    const QJsonObject libro = kvtest::libroExterno(r.respuesta, &fallo);
    ASSERT_FALSE(libro.isEmpty()) << fallo.toStdString();
    // The merge reaches the answer as it was in the request.
    EXPECT_EQ(libro.value("sheets").toArray().at(0).toObject().value("merged").toArray(), QJsonArray{"A1:D1"});
    // The formulas are typed above in LibreOffice's file syntax and expected here in that of
    // .xlsx, so [.H3] becomes H3 and the semicolons become commas. The formats must come through
    // with them.
    const struct { const char* ref; const char* formula; const char* formato; } formulas[] = {
        {"A3", "=H3+10", "General"},
        {"C4", "=DATE(2026,3,9)", "dd/mm/yyyy"},
        {"G3", "=1234.5*1", "#,##0.00"},
        {"G6", "=SUM(G3:G4)", "#,##0.00"},
    };
    for (const auto& c : formulas) {
        const QJsonObject e = kvtest::celdaExterna(libro, 0, c.ref);
        // Both sides are put in the same case, as the case of a function name or a format does not
        // change its meaning.
        EXPECT_EQ(e.value("v").toString().toUpper(), QString::fromUtf8(c.formula).toUpper()) << c.ref;
        EXPECT_EQ(e.value("fmt").toString().toLower(), QString::fromUtf8(c.formato).toLower()) << c.ref;
    }
    // The marks change values: the answer keeps every formula's result worked out again over
    // them (H6 counts the marks), for a reader that does not calculate, and is not marked to be
    // worked out when opened (LibreOffice's reading below shows the same).
    EXPECT_FALSE(libro.value("fullCalcOnLoad").toBool());
    XlsxReader leido(r.respuesta);
    ASSERT_TRUE(leido.isOpen()) << leido.error().toStdString();
    // Each result is read twice: guardado is what the external reader finds stored in the file,
    // and valor what the project's reader returns. A date takes a different form in each.
    const struct { const char* ref; int fila, col; QJsonValue guardado; QVariant valor; } resultados[] = {
        {"A3", 3, 1, 10, 10.0},
        {"C4", 4, 3, "2026-03-09T00:00:00", QDate(2026, 3, 9)},
        {"G3", 3, 7, 1234.5, 1234.5},
        {"G6", 6, 7, 1851.75, 1851.75},
        {"H6", 6, 8, 2, 2.0},
    };
    for (const auto& c : resultados) {
        EXPECT_EQ(kvtest::celdaExterna(libro, 0, c.ref).value("result"), c.guardado) << c.ref;
        EXPECT_EQ(leido.value(c.fila, c.col), c.valor) << c.ref;
    }
    // The title's bold and yellow fill come from the request. The yellow is the same as that of a
    // refused row, but here it marks nothing.
    const QJsonObject titulo = kvtest::celdaExterna(libro, 0, "A1");
    EXPECT_TRUE(titulo.value("bold").toBool());
    EXPECT_EQ(titulo.value("fill").toString(), "FFFFFF00");
    externoComo(r.respuesta, "F2", "Resultado", estiloDe(r.respuesta, "F2"));
    externoComo(r.respuesta, "F3", "Procesado", estiloDe(r.respuesta, "F3"));
    EXPECT_EQ(estiloDe(r.respuesta, "F2").relleno, "FF00FFFF");

    // LibreOffice shows every cell of the answer as it shows the request, but for the results.
    // One engine's answer is enough: the workbook does not depend on it.
    static bool visto = false;
    // The test runs once for each database, while the comparison below takes a LibreOffice run and
    // would give the same answer every time. Later runs leave here, after all the checks above.
    if (visto) return;
    visto = true;
    const QString pedidoXls = dir.filePath("pedido.xls"); // its CSV must not take the answer's name
    // Converted under their own names, solicitud.xls and solicitud.xlsx would both become
    // solicitud.csv, so the request gets another base name.
    ASSERT_TRUE(QFile::copy(f, pedidoXls));
    const QStringList csv = kvtest::libreOffice({pedidoXls, r.respuesta}, "csv", dir.filePath("csv"), &fallo);
    ASSERT_EQ(csv.size(), 2) << fallo.toStdString();
    QList<QStringList> pedido = kvtest::leeCsv(csv[0]), respuesta = kvtest::leeCsv(csv[1]);
    // The CSV holds the cells as they are displayed, so comparing the two files also compares the
    // formats.
    ASSERT_EQ(pedido.size(), 6);
    EXPECT_EQ(pedido[2], (QStringList{"10", "ANA", "02/03/2026", "LUN", "MAT", "", "1,234.50", "0"}));
    ASSERT_EQ(respuesta.size(), pedido.size());
    EXPECT_EQ(respuesta[2][5], "Procesado");
    // The count of the marks, before and after them.
    EXPECT_EQ(pedido[5].value(7), "0");
    EXPECT_EQ(respuesta[5].value(7), "2");
    // The count of the marks is expected to differ and has just been checked, so it is made equal
    // here. With column F taken out as well, whatever still differs is a change the answer should
    // not have made.
    respuesta[5][7] = pedido[5][7];
    for (int i = 0; i < pedido.size(); ++i) {
        pedido[i].removeAt(5);
        respuesta[i].removeAt(5);
        EXPECT_EQ(respuesta[i], pedido[i]) << i;
    }
}

// An .xlsx whose employee number is a formula without a result (openpyxl writes them so): a
// simple one is worked out; another is a problem of the check, a yellow note of the answer and
// the end of the window's file import, never a blank row that ends the sheet.
TEST_P(SolicitudDb, AFormulaWithoutAResultIsWorkedOutOrToldNeverSkipped)
{
    const QString f = dir.filePath("formulas.xlsx");
    QString error;
    // No results are stored in this file. A3 is simple arithmetic and gives employee 20; A2 uses a
    // function that is not worked out, so its employee stays unknown.
    ASSERT_TRUE(kvtest::escribeConOpenpyxl(f, {{"Cambios", {
        {"A1", "EMPLEADO", {}}, {"B1", "NOMBRE", {}}, {"C1", "FECHA", {}}, {"D1", "DESCANSO", {}}, {"E1", "HORARIO", {}},
        {"A2", "=LOOKUP(1,A1:A1)", {}}, {"C2", "02/03/2026", {}}, {"D2", "DOM", {}}, {"E2", "MAT", {}},
        {"A3", "=5*4", {}}, {"C3", "09/03/2026", {}}, {"D3", "LUN", {}}, {"E3", "VESP", {}},
    }}}, &error)) << error.toStdString();
    // The same sentence is expected in three places: the check, the answer's cell and the error of
    // the window's import.
    const QString problema = "La celda A2 de la hoja Cambios tiene una fórmula sin resultado guardado, porque el programa que hizo el libro"
                             " no calcula sus fórmulas: abra el libro en una hoja de cálculo y guárdelo desde ahí, que así guarda sus resultados.";
    Validacion v;
    ASSERT_TRUE(Validar(f, false, horarios, v));
    EXPECT_EQ(v.problemas, QStringList{"Línea 2, La importación no se realizó: " + problema});
    Salida salida;
    const SolicitudCorreo::Importacion r = importarSolicitud(f, v, horarios, supervisores, 3, "SUPER", salida);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The formula that cannot be solved costs its own row only; the next one is still read and
    // carried out.
    EXPECT_EQ(r.actualizados, 1);
    EXPECT_EQ(r.observaciones, 1);
    EXPECT_EQ(movimiento(20, QDate(2026, 3, 9), "MOV_TURNOS"), "2");
    XlsxReader x(f);
    EXPECT_EQ(x.text(2, 6), problema);
    EXPECT_EQ(estiloDe(f, "F2").relleno, "FFFFFF00");

    // The two imports differ here: a mailed request answers each row for itself, while the
    // window's import gives up the whole file at the first such cell.
    const SolicitudCorreo::ImportacionArchivo a = importarArchivo(f, horarios, 1, salida);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.error, problema);
    // One row from SetUp and one for employee 20 from the mailed import above.
    EXPECT_EQ(filasMovimientos(), 2); // the window's import wrote nothing more
}

// LibreOffice saves a text formula's result in a date cell of an .xls as 0, and shows the text:
// a date written with TEXT is told on its row, and the usual blank date IF(...;"") read blank,
// instead of booking the change on 1899 beside a "Procesado"; a 0 typed in the date column is
// refused, in the window's file import too.
TEST_P(SolicitudDb, ADateThatIsNoDateIsToldNeverBookedOn1899)
{
    using C = kvtest::CeldaFods;
    QString error;
    // Three formulas in the date column, all with a date format: one gives a text that looks like
    // a date, one gives an empty text because 1 > 2 is false, and one gives a real date.
    const QString hecho = kvtest::hechoPorLibreOffice("fechas", {{"Cambios", {
        {C{"EMPLEADO"}, C{"NOMBRE"}, C{"FECHA"}, C{"DESCANSO"}, C{"HORARIO"}},
        {C{"10"}, C{"ANA"}, C{"=TEXT(DATE(2026;3;16);\"dd/mm/yyyy\")", "fecha"}, C{"LUN"}, C{"MAT"}},
        {C{"20"}, C{"EVA"}, C{"=IF(1>2;DATE(2026;3;16);\"\")", "fecha"}, C{"DOM"}, C{"VESP"}},
        {C{"20"}, C{"EVA"}, C{"=DATE(2026;3;23)", "fecha"}, C{"DOM"}, C{"VESP"}},
    }}}, "xls", &error);
    ASSERT_FALSE(hecho.isEmpty()) << error.toStdString();
    const QString f = dir.filePath("fechas.xls");
    ASSERT_TRUE(QFile::copy(hecho, f));
    // %1 stands for the cell, so the check and the answer can be compared with the same sentence.
    const QString sinResultado = "La celda %1 de la hoja Cambios tiene una fórmula "
                                 "cuyo resultado no queda guardado en un libro .xls: abra el libro en su hoja de cálculo y guárdelo como .xlsx.";
    Validacion v;
    ASSERT_TRUE(Validar(f, false, horarios, v));
    // The usual blank date is worked out: a blank cell, as the sender sees it, never a day.
    EXPECT_EQ(v.problemas, (QStringList{"Línea 2, La importación no se realizó: " + sinResultado.arg("C2")}))
        << v.problemas.join('|').toStdString();
    Salida salida;
    const SolicitudCorreo::Importacion r = importarSolicitud(f, v, horarios, supervisores, 3, "SUPER", salida);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(movimiento(20, QDate(2026, 3, 23), "MOV_TURNOS"), "2");
    // The only date that existed before is in February 2026, so a row earlier than that year could
    // only come from a result read as a day near 1900.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_FIni < ?", {QDate(2026, 1, 1)}).toLongLong(), 0);
    XlsxReader x(r.respuesta);
    ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
    EXPECT_EQ(x.text(2, 6), sinResultado.arg("C2"));
    // A row with a blank date gets no answer at all: it is neither carried out nor refused.
    EXPECT_EQ(x.text(3, 6), QString());
    EXPECT_EQ(x.text(4, 6), "Procesado");

    // A 0 in a date cell: no date. (An .xlsx: libfreexl reads the 0 of an .xls as 1 January 1900.)
    const QString g = dir.filePath("cero.xlsx");
    {
        // The writer lives in its own block, so it is gone before the file is read.
        XlsxWriter w(g);
        ASSERT_TRUE(w.addSheet(QStringLiteral("Cambios")));
        // One bad row and one good row, so the imports below show whether the good one is still
        // carried out.
        const QVariantList filas[] = {{"EMPLEADO", "NOMBRE", "FECHA", "DESCANSO", "HORARIO"}, {10, "ANA", 0.0, "SAB", "MAT"},
                                      {20, "EVA", QDate(2026, 3, 30), "DOM", "VESP"}};
        XlsxWriter::Style fecha;
        fecha.numberFormat = QStringLiteral("dd/mm/yyyy");
        // Only the third column gets the date format, which makes its 0 a cell meant as a date.
        // The writer counts rows and columns from 1.
        for (int i = 0; i < 3; ++i)
            for (int c = 0; c < filas[i].size(); ++c) ASSERT_TRUE(w.setCell(i + 1, c + 1, filas[i][c], c == 2 ? fecha : XlsxWriter::Style()));
        ASSERT_TRUE(w.save()) << w.error().toStdString();
    }
    ASSERT_TRUE(Validar(g, false, horarios, v));
    EXPECT_EQ(v.problemas, QStringList{QString::fromUtf8("Línea 2, La importación no se realizó: La celda C2 de la hoja Cambios debe tener "
                                                         "una fecha y tiene el número 0: corríjala y vuelva a importar el libro.")});
    const QString fechas = "SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS]";
    // Taken before the window's import, to show that its failure leaves even the good third row
    // unwritten.
    const long antes = valor(fechas.toUtf8()).toLongLong();
    const SolicitudCorreo::ImportacionArchivo a = importarArchivo(g, horarios, 1, salida);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.error, QString::fromUtf8("La fecha '0' de la línea 2 no es válida, favor de verificar."));
    EXPECT_EQ(valor(fechas.toUtf8()).toLongLong(), antes);
    // The mailed import goes on past the bad row: one change made and one refused.
    const SolicitudCorreo::Importacion m = importarSolicitud(g, v, horarios, supervisores, 3, "SUPER", salida);
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    EXPECT_EQ(m.actualizados, 1);
    EXPECT_EQ(m.observaciones, 1);
    // The answer's cell has a short text, while the problem given by the check names the cell and
    // the value found.
    EXPECT_EQ(XlsxReader(g).text(2, 6), QString::fromUtf8("Error, la fecha no es válida"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_FIni < ?", {QDate(2026, 1, 1)}).toLongLong(), 0);
}

// A logical value or an error where the employee or the day goes is told naming its cell: never
// employee 0 (or TRUE as employee 1) nor a date that is none; digits parted by blanks are no number.
TEST_P(SolicitudDb, ALogicalValueOrAnErrorIsToldNamingItsCell)
{
    // Each row has one wrong cell, the employee in three of them and the date in the other two, so
    // each problem can be traced to its own cell.
    const QString f = libro("clases.xlsx", {{{"EMPLEADO", "NOMBRE", "FECHA", "DESCANSO", "HORARIO"},
                                             {true, "ANA", "02/03/2026", "LUN", "MAT"},
                                             {"#N/A", "ANA", "02/03/2026", "LUN", "MAT"},
                                             {10, "ANA", false, "LUN", "MAT"},
                                             {10, "ANA", "#VALUE!", "LUN", "MAT"},
                                             {"1 0", "ANA", "02/03/2026", "LUN", "MAT"}}}); // no employee 10
    Validacion v;
    ASSERT_TRUE(Validar(f, false, horarios, v));
    // %1 is filled first with the line; the cell and the description of what was expected and
    // found then go in together as %2 and %3.
    const QString linea = QString::fromUtf8("Línea %1, La importación no se realizó: La celda %2 de la hoja Hoja1 debe tener %3: corríjala y "
                                            "vuelva a importar el libro.");
    EXPECT_EQ(v.problemas, (QStringList{linea.arg(2).arg("A2", QString::fromUtf8("un número de empleado (entero, mayor que 0) y tiene el valor lógico VERDADERO")),
                                        linea.arg(3).arg("A3", QString::fromUtf8("un número de empleado (entero, mayor que 0) y tiene el error #N/A")),
                                        linea.arg(4).arg("C4", QString::fromUtf8("una fecha y tiene el valor lógico FALSO")),
                                        linea.arg(5).arg("C5", QString::fromUtf8("una fecha y tiene el error #VALUE!")),
                                        linea.arg(6).arg("A6", QString::fromUtf8("un número de empleado (entero, mayor que 0) y tiene el texto \"1 0\""))}));

    // An employee with a fraction is no employee, neither 10 nor 11: told, marked in the answer,
    // never stored; the window's file import refuses the book.
    const QString g = libro("fraccion.xlsx", {{{"EMPLEADO", "NOMBRE", "FECHA", "DESCANSO", "HORARIO"},
                                              {10.4, "ANA", "02/03/2026", "LUN", "MAT"}}});
    ASSERT_TRUE(Validar(g, false, horarios, v));
    EXPECT_EQ(v.problemas, QStringList{linea.arg(2).arg("A2", QString::fromUtf8("un número de empleado (entero, mayor que 0) y tiene el número 10.4"))});
    Salida salida;
    // Counted before the two imports below, as neither may add a row.
    const long antes = filasMovimientos();
    // Run before the mailed import, which writes its answer into the same book.
    const SolicitudCorreo::ImportacionArchivo a = importarArchivo(g, horarios, 1, salida);
    EXPECT_FALSE(a.ok);
    EXPECT_TRUE(a.error.startsWith("La celda A2 de la hoja Hoja1 debe tener un número de empleado")) << a.error.toStdString();
    const SolicitudCorreo::Importacion m = importarSolicitud(g, v, horarios, supervisores, 3, "SUPER", salida);
    // The import succeeds although its only row was refused: ok tells that the book was handled
    // and answered, and the two counts tell what became of the rows.
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    EXPECT_EQ(m.actualizados, 0);
    EXPECT_EQ(m.observaciones, 1);
    EXPECT_EQ(filasMovimientos(), antes);
}

TEST(SolicitudCorreo, ImportMessageByCounts)
{
    // The comparison is exact, down to the line ends and the blanks around the equals signs. A
    // count of 0 leaves its line out, and with both at 0 there is no message to show.
    const struct { int agregados, actualizados; const char* texto; } casos[] = {
        {2, 3, "Importación finalizada \r\nregistros agregados = 2\r\nregistros actualizados =3"},
        {2, 0, "Importación finalizada \r\nregistros agregados = 2"},
        {0, 4, "Importación finalizada \r\nregistros actualizados = 4"},
        {0, 0, ""},
    };
    for (const auto& c : casos) EXPECT_EQ(mensajeImportacion(c.agregados, c.actualizados), QString::fromUtf8(c.texto)) << c.agregados;
}

TEST_P(SolicitudDb, TheWindowsFileImportCountsAddedAndUpdatedRowsOrWritesNothing)
{
    // The shift's heading is CODIGO here, which is accepted like HORARIO. Employee 10 already has
    // a row for 2 February from SetUp, so that one is updated, while employee 20's is new.
    const QString f = libro("manual.xlsx", {{{"EMPLEADO", "NOMBRE", "FECHA", "DESCANSO", "CODIGO"},
                                             {10, "ANA", "02/02/2026", "SAB,DOM", "mat"},
                                             {20, "EVA", "09/03/2026", "LUN", "VESP"}}});
    Salida salida;
    SolicitudCorreo::ImportacionArchivo r = importarArchivo(f, horarios, 1, salida);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.agregados, 1);
    EXPECT_EQ(r.actualizados, 1);
    // The Monday stored in SetUp gave way to Saturday and Sunday.
    EXPECT_EQ(movimiento(10, QDate(2026, 2, 2), "Mov_Dia"), "NNNNNSS");
    EXPECT_EQ(movimiento(20, QDate(2026, 3, 9), "MOV_TURNOS"), "2");
    EXPECT_TRUE(banderas(10));
    EXPECT_TRUE(banderas(20));
    // Both rows exist by now, so nothing is added and two are updated. Asking for the same file
    // again does no harm.
    r = importarArchivo(f, horarios, 1, salida);
    EXPECT_EQ(r.agregados, 0);
    EXPECT_EQ(r.actualizados, 2);

    // A "Total" line under the rows ends them; a word among them is refused, nothing written.
    const QString t = libro("total.xlsx", {{{"EMPLEADO", "NOMBRE", "FECHA", "DESCANSO", "CODIGO"},
                                            {10, "ANA", "23/03/2026", "DOM", "MAT"},
                                            {"Total", QVariant(), QVariant(), QVariant(), QVariant()}}});
    r = importarArchivo(t, horarios, 1, salida);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.agregados, 1);
    // The same word, but with a good row below it: it cannot be the end of the list, so the whole
    // file is refused instead of dropping the rows that follow.
    const QString u = libro("entre.xlsx", {{{"EMPLEADO", "NOMBRE", "FECHA", "DESCANSO", "CODIGO"},
                                            {"Total", QVariant(), QVariant(), QVariant(), QVariant()},
                                            {10, "ANA", "30/03/2026", "DOM", "MAT"}}});
    r = importarArchivo(u, horarios, 1, salida);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith(QString::fromUtf8("La celda A2 de la hoja Hoja1 debe tener un número de empleado"))) << r.error.toStdString();
    // The row from SetUp, employee 20's from the first file and the one from the file that ended
    // in "Total".
    EXPECT_EQ(filasMovimientos(), 3);

    // A good row before a faulty one. The faulty row stops the import, and the good one must not
    // be found in the table afterwards.
    const QString g = libro("malo.xlsx", {{{"EMPLEADO", "NOMBRE", "FECHA", "DESCANSO", "CODIGO"},
                                           {10, "ANA", "16/03/2026", "DOM", "MAT"},
                                           {20, "EVA", "16/03/2026", "", "VESP"}}});
    r = importarArchivo(g, horarios, 1, salida);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QString::fromUtf8("línea 3"))) << r.error.toStdString();
    EXPECT_EQ(movimiento(10, QDate(2026, 3, 16), "Mov_Dia"), "");
    EXPECT_EQ(filasMovimientos(), 3);
    // The text is the one the check shows in a box, but this function returns it as an error for
    // its caller to show.
    EXPECT_EQ(importarArchivo(QString(), horarios, 1, salida).error, "No ha seleccionado el archivo a importar");
}

TEST_P(SolicitudDb, StoredSettingsAreSealedAtTheNextSaveAndListsLoadWithNames)
{
    // Settings stored with the password in clear and without the last two fields, as the reader
    // must still accept them.
    ASSERT_TRUE(RutinasAsistencia::RegisterPut("CAMHOREMAIL", "mail.empresa.mx|0|buzon@empresa.mx|25|secreta|"));
    ConfCorreo c;
    // Without a text to split, the settings are taken from the register, from the key written just
    // above.
    DesglosaConfCorreo(c);
    EXPECT_EQ(c.contrasena, "secreta");
    ASSERT_TRUE(guardarConfCorreo(c));
    // Kept for two purposes: to see that the password no longer shows in it, and to compare after
    // the save that is refused below.
    const QString guardado = RutinasAsistencia::RegisterGet("CAMHOREMAIL");
    EXPECT_FALSE(guardado.contains("secreta"));
    ConfCorreo d;
    DesglosaConfCorreo(d);
    EXPECT_EQ(d.contrasena, "secreta");
    EXPECT_EQ(d.servidor, "mail.empresa.mx");
    // Too long for the settings store: refused rather than cut.
    d.copias = QString(240, 'x');
    QString error;
    EXPECT_FALSE(guardarConfCorreo(d, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(RutinasAsistencia::RegisterGet("CAMHOREMAIL"), guardado);

    // Fills the user catalogue, from which the supervisors' names are taken below. Key 3 is in it
    // and key 42 is not.
    kvtest::usuariosConDerechos(cnn());
    ASSERT_TRUE(RutinasAsistencia::RegisterPutMEMO("IMPTLIST", "MAT,1,NNNNNSS|VESP,2"));
    ASSERT_TRUE(RutinasAsistencia::RegisterPutMEMO("SUPLIST", "3,viejo,super@empresa.mx|42,nadie,x@empresa.mx"));
    const QList<HorarioCorreo> h = cargarHorarios();
    ASSERT_EQ(h.size(), 2);
    // The stored list has only codes and keys; the descriptions come from the two shifts inserted
    // in SetUp.
    EXPECT_EQ(h[0].descripcion, "Matutino");
    EXPECT_EQ(h[1].descripcion, "Vespertino");
    const QList<SupervisorCorreo> s = cargarSupervisores();
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0].nombre, "SUPER"); // from the user catalogue, not the stored entry
    // A supervisor who is no longer a user stays in the list with an empty name, and the stored
    // "nadie" is not shown in its place.
    EXPECT_EQ(s[1].nombre, "");
}

// Instantiates the database tests only. Those above written with TEST and TEST_F need no database
// and run once.
KV_DB_TEST_SUITE(SolicitudDb);

} // namespace solicitud_test
