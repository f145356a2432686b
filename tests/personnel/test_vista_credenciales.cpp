// ID cards: the layout interpreter (cards side by side, field codes, bar codes, pictures), the
// printing run (the log rows, the card folio and number, refusals that write nothing) and the
// card-print log listing (ranges, the two-column placing, the date and reason conditions).
#include "SeleccionFixture.h"
#include "common/PdfText.h"
#include "common/Reportes.h"
#include "common/Teclea.h"
#include "controls/nCheck.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "personnel/AU_IMPCRED.h"
#include "personnel/ImpresionCredenciales.h"
#include "personnel/ListadoCredenciales.h"
#include "personnel/UT_IMPCRED.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using kv::personnel::AU_IMPCRED;
using kv::personnel::AmbienteCredencial;
using kv::personnel::DatosCredencial;
using kv::personnel::ImpresionCredenciales;
using kv::personnel::InterpreteCredencial;
using kv::personnel::ListadoCredenciales;
using kv::personnel::PlantillaCredencial;
using kv::personnel::UT_IMPCRED;
using kv::personnel::leePlantilla;
using kv::personnel::formato::Linea;

namespace {

// Fills one layout record by hand. The column `ini` counts from 1, so a field with `ini` 5 is
// expected at index 4 of the printed text. Records with id 100 close a printed row, and the first
// test relies on `lon` 1 there to move on by exactly one line.
Linea credLinea(int id, int op, int ini, int lon, const QString& m = QString())
{
    Linea l;
    l.id = id, l.op = op, l.ini = ini, l.lon = lon, l.mascarilla = m;
    return l;
}

// Every body line of the printed pages, trailing blanks cut.
QStringList credTexto(const sPrinter& p)
{
    QStringList r;
    for (int i = 0; i < p.Paginas(); ++i)
        for (const QString& l : p.TextoPagina(i)) r << l;
    return r;
}

// A layout file: header, option line and the records as given.
void credArchivo(const QString& ruta, const QString& opciones, const QStringList& registros, const QString& cabeza = QStringLiteral(".FORMATO Paylorn 2002w"))
{
    QFile f(ruta);
    // A GoogleTest ASSERT can stand only in a void function, and its failure leaves this helper
    // alone. The calling test goes on, so a file that could not be opened shows up again there as
    // a failed read.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QString t = cabeza + QStringLiteral("\r\n") + opciones + QStringLiteral("\r\n");
    for (const QString& r : registros) t += r + QStringLiteral("\r\n");
    // Latin-1 writes one byte per character, which keeps the fixed columns of the records in place
    // even with accented letters. The file is closed when `f` goes out of scope, so a reader
    // called after this helper finds the whole text on disk.
    f.write(t.toLatin1());
}

QString credRegistro(const Linea& l)
{
    // The records go through the program's own formatter, so the layout files of these tests keep
    // the form its reader expects instead of spelling the columns out a second time.
    return kv::personnel::formato::registro(l);
}

} // namespace

TEST(CredencialInterprete, CardsSideBySideEachWithItsOwnData)
{
    PlantillaCredencial pl;
    // With cards 40 columns wide, a field of card i (from 0) starts at column i * 40 + `ini`. The
    // name has `ini` 5, which gives columns 5, 45 and 85, or indexes 4, 44 and 84 in the text.
    pl.anchoCredencial = 40;
    pl.porRenglon = 3;
    // The first row end separates the name from the two numbers, so these must come out on the
    // line right after it. The last record stands after the second row end on purpose, to show
    // what happens to fields that no row end closes.
    pl.lineas = {credLinea(2, 0, 5, 25), credLinea(100, 0, 0, 1), credLinea(5, 2, 2, 18), credLinea(3, 1, 21, 13),
                 credLinea(100, 0, 0, 1), credLinea(99, 0, 1, 0, QStringLiteral("FIN"))};
    QList<DatosCredencial> ds(3);
    const char* nombres[] = {"PEREZ/LOPEZ/ANA", "RUIZ/DIAZ/LUIS", "SOLO"};
    const char* curps[] = {"PELA800101MDFRPN01", "RUDL", ""};
    // The three values cover a number of eleven digits, an empty one and a zero. The last two must
    // leave their place blank without moving the fields of the neighbouring cards.
    const char* afil[] = {"12345678901", "", "0"};
    for (int i = 0; i < 3; ++i) {
        ds[i].nnom = QString::fromLatin1(nombres[i]);
        ds[i].curp = QString::fromLatin1(curps[i]);
        ds[i].nafil = QString::fromLatin1(afil[i]);
    }
    sPrinter p;
    AmbienteCredencial amb;
    InterpreteCredencial in(p, pl, amb);
    p.IniciaReporte();
    p.ConfiguraPagina(10, 6, 1);
    in.imprimeRenglon(ds);
    p.TerminaReporte();
    const QStringList l = credTexto(p);
    int nombre = -1;
    for (int i = 0; i < l.size() && nombre < 0; ++i)
        if (l.at(i).contains(QStringLiteral("ANA PEREZ LOPEZ"))) nombre = i;
    // The checks below index the text with `nombre` and `nombre + 1`, so the test has to stop here
    // if the name was not found; the printed lines go into the failure message.
    ASSERT_GE(nombre, 0) << l.join(QLatin1Char('\n')).toStdString();
    // Names at columns 5, 45 and 85.
    EXPECT_EQ(l.at(nombre).indexOf(QStringLiteral("ANA PEREZ")), 4);
    EXPECT_EQ(l.at(nombre).indexOf(QStringLiteral("LUIS RUIZ")), 44);
    EXPECT_EQ(l.at(nombre).indexOf(QStringLiteral("SOLO")), 85); // no "/": no given names, a blank first
    const QString &dos = l.at(nombre + 1);
    EXPECT_EQ(dos.indexOf(QStringLiteral("PELA800101MDFRPN01")), 1);
    EXPECT_EQ(dos.indexOf(QStringLiteral("RUDL")), 41);
    // An eleven-digit number prints its first ten digits in groups; an empty or zero one a blank.
    EXPECT_EQ(dos.indexOf(QStringLiteral("12-34-56-7890")), 20);
    // "12-34-56-7890" holds three dashes by itself. A total of three therefore proves that the
    // second and third cards printed no groups of their own, which a search for the first number
    // could not show.
    EXPECT_EQ(dos.count(QLatin1Char('-')), 3);
    // Lines after the last row end go to the first card only.
    EXPECT_EQ(l.filter(QStringLiteral("FIN")).size(), 1);
}

TEST(CredencialInterprete, BarCodesAndNumbers)
{
    struct Caso {
        const char* nombre;
        Linea linea;
        int batchCam;
        const char* texto;
    };
    // Each case is a layout with a single field, printed for the same employee 42 with card 124.
    // With five digits for the employee and six for the card, the first case gives 00042 and
    // 000124; with `batchCam` at 1 the same layout line leaves the employee number out and puts
    // the card number alone between asterisks.
    const Caso casos[] = {
        {"employee bar code", credLinea(1, 2, 1, 0), 0, "*00042*000124"},
        {"card bar code in card mode", credLinea(1, 2, 1, 0), 1, "*000124*"},
        {"employee number padded", credLinea(1, 3, 1, 8), 0, "00000042"},
        {"card-number bar code", credLinea(25, 2, 1, 6), 0, "*000124*"},
        {"seniority date: the earlier of hire and seniority", credLinea(39, 0, 1, 0), 0, "01/02/2010"},
    };
    for (const Caso& c : casos) {
        PlantillaCredencial pl;
        // The field needs a row end behind it to be printed as part of a card row, so each
        // one-field layout gets one.
        pl.lineas = {c.linea, credLinea(100, 0, 0, 1)};
        DatosCredencial d;
        d.ntrab = 42;
        d.tarjeta = 124;
        // The hire date is the later of the two on purpose: 1 May 2012 against 1 February 2010.
        // Printing 01/02/2010 shows that the earlier date was taken, not simply the hire date.
        d.feca = QDate(2012, 5, 1);
        d.fecant = QDate(2010, 2, 1);
        AmbienteCredencial amb;
        amb.batchCam = c.batchCam;
        amb.digitosEmpleado = 5;
        amb.digitosTarjeta = 6;
        // A new printer for each case keeps the text of earlier cases out of the search below,
        // where "*000124*" or "00000042" left from another case could give a false match.
        sPrinter p;
        InterpreteCredencial in(p, pl, amb);
        p.IniciaReporte();
        in.imprimeRenglon({d});
        p.TerminaReporte();
        EXPECT_TRUE(credTexto(p).join(QLatin1Char('\n')).contains(QString::fromLatin1(c.texto)))
            << c.nombre << ": " << credTexto(p).join(QLatin1Char('|')).toStdString();
    }
}

TEST(CredencialInterprete, PictureFiles)
{
    QTemporaryDir dir;
    AmbienteCredencial amb;
    amb.carpetaPrograma = dir.path();
    PlantillaCredencial pl;
    sPrinter p;
    // The interpreter needs a printer to be built, but no report is started: `archivoImagen` is
    // asked for the file name alone and nothing is drawn.
    InterpreteCredencial in(p, pl, amb);
    const QString logo = QDir(dir.path()).filePath(QStringLiteral("logo.bmp"));
    // In the text of a picture line the file name begins after 100 characters and one more, so at
    // index 101. The 100 blanks stand where a real layout writes the position and size; a shorter
    // filler would cut into the name.
    const QString pie = QString(100, QLatin1Char(' ')) + QLatin1Char('0');
    DatosCredencial d;
    d.ntrab = 7;
    // A bare file name and one behind `$(AppPath)\` must lead to the same file in the program
    // folder. The second form also checks that the backslash of the layout becomes the path
    // separator used by `QDir`.
    EXPECT_EQ(in.archivoImagen(credLinea(22, 0, 0, 0, pie + QStringLiteral("logo.bmp")), d), logo);
    EXPECT_EQ(in.archivoImagen(credLinea(22, 0, 0, 0, pie + QStringLiteral("$(AppPath)\\logo.bmp")), d), logo);
    // Without a photo folder a photo line names no file.
    EXPECT_TRUE(in.archivoImagen(credLinea(21, 0, 0, 0, pie), d).isEmpty());
}

TEST(CredencialPlantilla, OptionLineAndRefusals)
{
    QTemporaryDir dir;
    const QString ruta = QDir(dir.path()).filePath(QStringLiteral("C.CRE"));
    struct Caso {
        const char* opciones;
        int ancho, porRenglon, copias;
        bool octavos, compacta, horizontal;
    };
    // In the first line, 25 is the card width, the 3 after it the cards per row and the 2 before
    // the last digit the copies. The last line stops after eight characters, so the values that
    // would follow must fall back: one card per row, no copies and the options off.
    const Caso casos[] = {
        {"0011000253021", 25, 3, 2, true, true, true},
        {"0000000306000", 30, 1, 0, false, false, false}, // six cards per row: one
        {"00000000", 0, 1, 0, false, false, false},
    };
    for (const Caso& c : casos) {
        // The same path is written again for each case. Opening with WriteOnly empties the file
        // first, so no rest of a longer option line or record survives from the case before.
        credArchivo(ruta, QString::fromLatin1(c.opciones), {credRegistro(credLinea(2, 0, 1, 10))});
        // A fresh template for each case, so that a value left by the previous reading cannot pass
        // for one read from this file.
        PlantillaCredencial p;
        ASSERT_EQ(leePlantilla(ruta, p), kv::personnel::formato::Lectura::Ok) << c.opciones;
        EXPECT_EQ(p.anchoCredencial, c.ancho) << c.opciones;
        EXPECT_EQ(p.porRenglon, c.porRenglon) << c.opciones;
        EXPECT_EQ(p.copias, c.copias) << c.opciones;
        EXPECT_EQ(p.octavos, c.octavos) << c.opciones;
        EXPECT_EQ(p.compacta, c.compacta) << c.opciones;
        EXPECT_EQ(p.horizontal, c.horizontal) << c.opciones;
        EXPECT_EQ(p.lineas.size(), 1);
    }
    PlantillaCredencial p;
    // The header lacks the leading dot and the rest of the expected text, so the reader must
    // refuse the file because of its first line, before the option line or the missing records
    // matter.
    credArchivo(ruta, QStringLiteral("0"), {}, QStringLiteral("FORMATO"));
    EXPECT_EQ(leePlantilla(ruta, p), kv::personnel::formato::Lectura::EncabezadoInvalido);
    // The header is valid here, so the 501 records are the only reason left to refuse the file.
    // Each of them is well formed; it is their number that goes over the limit.
    credArchivo(ruta, QStringLiteral("0"), QStringList(501, credRegistro(credLinea(98, 0, 0, 0))));
    EXPECT_EQ(leePlantilla(ruta, p), kv::personnel::formato::Lectura::DemasiadasLineas);
}

namespace {
// Fixture for the tests that need the database. Each test starts with active employees 5 to 8,
// cards 105 to 108, card folio 3, empty logs and a layout "Dos" in a temporary folder. Message
// boxes are answered with OK and their texts collected in `m_mensajes`, so a test can count them;
// a test that wants only its own messages must clear the list first.
class CredencialesTest : public kvtest::PersonalTest {
protected:
    void SetUp() override
    {
        PersonalTest::SetUp();
        // The base class may skip or fail the test while setting up. A return from its SetUp does
        // not stop this one, so without this check the statements below would run without the
        // database they need.
        if (IsSkipped() || HasFatalFailure()) return;
        sPrinter::setPreviewHandler([](sPrinter&) {});
        kv::setMsgBoxAnswerer([this](const QString& t, int, const QString&) {
            m_mensajes << t;
            return kv::vbOK;
        });
        // The company settings are shared by the whole process. The mode is kept here and put back
        // in TearDown, because tests of this class change it and a leftover 1 would alter the bar
        // codes and card numbers of later tests.
        m_batch = ConfigEmpresa().BATCH_CAM;
        ConfigEmpresa().BATCH_CAM = 0;
        // The tests count log rows in absolute numbers, so both logs must start empty.
        exec(QStringLiteral("DELETE FROM [Auditoria Impresion de Credenciales]"));
        exec(QStringLiteral("DELETE FROM [Auditoria Procesos]"));
        for (long n = 5; n <= 8; ++n) empleado(n, QStringLiteral("APELLIDO/SEGUNDO/EMPLEADO %1").arg(n), 100 + n);
        QImage logo(200, 100, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        ASSERT_TRUE(logo.save(dir.filePath(QStringLiteral("logo.png")), "PNG"));
        // The position and size are padded to exactly 100 characters so that the "0" and the file
        // name after it fall at the fixed indexes 100 and 101 where the interpreter looks for
        // them.
        const QString imagen = QStringLiteral("Arriba:0.2 Izquierda:0.5 Ancho:2 Alto:1").leftJustified(100, QLatin1Char(' ')) +
                               QStringLiteral("0logo.png");
        // The option line asks for cards 40 columns wide, two per row. The records are the logo, a
        // row end of 3, then the name with the employee number in four digits, and on the next row
        // the card number in six. The page counts and the order of the texts checked below depend
        // on this layout.
        credArchivo(dir.filePath(QStringLiteral("Dos.CRE")), QStringLiteral("0000000402000"),
                    {credRegistro(credLinea(22, 0, 0, 0, imagen)), credRegistro(credLinea(100, 0, 0, 3)),
                     credRegistro(credLinea(2, 0, 1, 28)), credRegistro(credLinea(1, 3, 1, 4)), credRegistro(credLinea(100, 0, 0, 1)),
                     credRegistro(credLinea(25, 0, 1, 6)), credRegistro(credLinea(100, 0, 0, 1))});
    }
    void TearDown() override
    {
        // The answerer holds a pointer to this fixture and a test may install a preview handler
        // that refers to its own local variables. Both are taken away here, before the fixture is
        // destroyed, so that no later print calls into objects that are gone.
        kv::setMsgBoxAnswerer({});
        sPrinter::setPreviewHandler({});
        ConfigEmpresa().BATCH_CAM = m_batch;
        PersonalTest::TearDown();
    }
    void empleado(long n, const QString& nombre, long tarjeta, int depto = 1, int nomina = 1)
    {
        // The employee goes in as active and with card folio 3. That 3 is the base of the folio
        // sums in the tests: one print makes it 4, two make it 5. Changing it means changing those
        // sums too.
        exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE, NNOMI, NCCTO, NDEP, NNTAR, NNTAR_FOLIO) "
                            "VALUES (?, ?, 1, ?, 1, ?, ?, 3)"),
             {qlonglong(n), nombre, nomina, depto, qlonglong(tarjeta)});
    }
    ImpresionCredenciales::Opciones opciones()
    {
        // A valid choice of several cards with the layout "Dos". Tests start from it and change
        // only what their case is about, so a refusal can be put down to that one change. An index
        // of 0 would mean that no layout was chosen.
        ImpresionCredenciales::Opciones o;
        o.indiceFormato = 1;
        o.formato = QStringLiteral("Dos");
        o.carpeta = dir.path();
        o.varias = true;
        return o;
    }
    long escalar(const QString& sql)
    {
        nRecordset rs = cnn().open(sql);
        // A query without rows gives -1, which cannot be mistaken for a count of 0 or for a folio.
        return rs.eof() ? -1 : long(rs.value(0).toLongLong());
    }
    QTemporaryDir dir;
    QStringList m_mensajes;
    int m_batch = 0;
};
} // namespace

TEST_P(CredencialesTest, TwoPerRowLogsEveryCardAndRaisesTheFolio)
{
    ImpresionCredenciales::Opciones o = opciones();
    o.empleados = QStringLiteral("5-7");
    ImpresionCredenciales run;
    ASSERT_EQ(run.imprimir(o), ImpresionCredenciales::Impreso) << m_mensajes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(run.impresas(), 3);
    // A row of two cards, then the third alone: one page each.
    sPrinter& p = kv::printer();
    // Three cards at two per row need two rows, and each row takes a page of its own. The test
    // stops if the count is wrong because both pages are read next.
    ASSERT_EQ(p.Paginas(), 2);
    const QString uno = p.TextoPagina(0).join(QLatin1Char('\n')), dos = p.TextoPagina(1).join(QLatin1Char('\n'));
    EXPECT_TRUE(uno.contains(QStringLiteral("EMPLEADO 5 APELLIDO SEGUNDO")) && uno.contains(QStringLiteral("EMPLEADO 6")));
    EXPECT_TRUE(dos.contains(QStringLiteral("EMPLEADO 7")) && !dos.contains(QStringLiteral("EMPLEADO 6")));
    EXPECT_TRUE(uno.contains(QStringLiteral("0005")) && uno.contains(QStringLiteral("0006")));
    // The document as printed: both names on one line, and the logo drawn once per card.
    const QString pdf = kvtest::guardarReporte(dir, QStringLiteral("credenciales.pdf"), p);
    ASSERT_FALSE(pdf.isEmpty());
    const QStringList paginas = kvtest::pdfPages(pdf);
    ASSERT_EQ(paginas.size(), 2);
    // The two cards share one line of the page, so name and number of employee 5 come before those
    // of employee 6. The pattern allows any run of blanks between them, since the width of the
    // gaps in the extracted text is not what is being tested.
    EXPECT_TRUE(paginas.at(0).contains(QRegularExpression(QStringLiteral("EMPLEADO 5 APELLIDO SEGUNDO +0005 +EMPLEADO 6 APELLIDO SEGUNDO +0006"))))
        << paginas.at(0).toStdString();
    EXPECT_EQ(kvtest::pdfImageCount(pdf), 3);
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM [Auditoria Impresion de Credenciales]")), 3);
    // Each of the three folios goes from 3 to 4, hence 12. The next check finds employee 8,
    // outside "5-7", still at 3.
    EXPECT_EQ(escalar(QStringLiteral("SELECT SUM(NNTAR_FOLIO) FROM [CATALOGO EMPLEADOS] WHERE NTRAB BETWEEN 5 AND 7")), 12);
    EXPECT_EQ(escalar(QStringLiteral("SELECT NNTAR_FOLIO FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 8")), 3);
    // The selection is already in ascending order, so the run must hand it back as it was given.
    EXPECT_EQ(o.empleados, QStringLiteral("5-7"));
}

TEST_P(CredencialesTest, CardNumberIncrementAndProcessLogByReasonAndSettings)
{
    struct Caso {
        const char* nombre;
        int motivo;
        // The setting works the other way round from what its name suggests: "0" switches the
        // automatic increment on and "1" switches it off. Without the row there is no increment
        // either, which is why the missing row is a case of its own.
        const char* autosum; // nullptr: no settings row
        int batch;
        long tarjeta;
        bool incremento;
        long bitacora;
    };
    const Caso casos[] = {
        {"replacement, automatic increment on", 1, "0", 0, 106, true, 1},
        {"replacement, increment switched off", 1, "1", 0, 105, false, 1},
        {"replacement without the settings row", 1, nullptr, 0, 105, false, 1},
        {"replacement in card mode", 1, "0", 1, 105, false, 1},
        {"test print", 2, "0", 0, 105, false, 0},
    };
    for (const Caso& c : casos) {
        exec(QStringLiteral("DELETE FROM [Auditoria Impresion de Credenciales]"));
        exec(QStringLiteral("DELETE FROM [Auditoria Procesos]"));
        // The row is deleted for each case and written again only when the case has a value;
        // otherwise the case without it would still find the "1" of the case before.
        exec(QStringLiteral("DELETE FROM REGISTRO WHERE CLAVE = 'IC_AUTOSUM'"));
        if (c.autosum) RutinasAsistencia::RegisterPut(QStringLiteral("IC_AUTOSUM"), QString::fromLatin1(c.autosum));
        ConfigEmpresa().BATCH_CAM = c.batch;
        ImpresionCredenciales::Opciones o = opciones();
        o.varias = false;
        o.empleado = QStringLiteral("5");
        o.motivo = c.motivo;
        ASSERT_EQ(ImpresionCredenciales().imprimir(o), ImpresionCredenciales::Impreso) << c.nombre;
        nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [Auditoria Impresion de Credenciales]"));
        ASSERT_FALSE(rs.eof()) << c.nombre;
        EXPECT_EQ(rs.toLong(QStringLiteral("ITRAB")), 5) << c.nombre;
        EXPECT_EQ(rs.toLong(QStringLiteral("IMOTIVO")), c.motivo) << c.nombre;
        // Only the first case logs 106, which is 105 plus one. The employee is not restored
        // between cases and the later ones expect 105 again, so the increment must show in the log
        // without changing the card number that the next run reads from the catalogue.
        EXPECT_EQ(rs.toLong(QStringLiteral("INCREDENCIAL")), c.tarjeta) << c.nombre;
        EXPECT_EQ(rs.value(QStringLiteral("IINCREMENTO")).toBool(), c.incremento) << c.nombre;
        EXPECT_EQ(rs.toLong(QStringLiteral("iUsuario")), Usuario().USER_ID) << c.nombre;
        // A replacement leaves one row in the process log whether or not the number was
        // incremented; a test print leaves none, although it does get its row in the card log.
        EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM [Auditoria Procesos] WHERE TIPO = 16 AND INFO4 = 5")), c.bitacora) << c.nombre;
    }
}

TEST_P(CredencialesTest, ReprintWithinTheSameSecondKeepsBothLogRows)
{
    // Two runs follow each other at once, so their print times can fall in the same second. The
    // second log row must neither be refused nor replace the first, and the folio must count both
    // prints: 3 + 2 = 5.
    for (int i = 0; i < 2; ++i) {
        ImpresionCredenciales::Opciones o = opciones();
        o.varias = false;
        o.empleado = QStringLiteral("6");
        ASSERT_EQ(ImpresionCredenciales().imprimir(o), ImpresionCredenciales::Impreso);
    }
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM [Auditoria Impresion de Credenciales] WHERE ITRAB = 6")), 2);
    EXPECT_EQ(escalar(QStringLiteral("SELECT NNTAR_FOLIO FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 6")), 5);
}

// A supervisor prints and logs cards only for the employees he may handle.
TEST_P(CredencialesTest, ASupervisorPrintsOnlyHisEmployees)
{
    // Employee 9 differs from the others by department and employee 10 by payroll, so each of the
    // two limits on the supervisor is tested separately.
    empleado(9, QStringLiteral("OTRO/DEPTO/NUEVE"), 109, 2);
    empleado(10, QStringLiteral("OTRA/NOMINA/DIEZ"), 110, 1, 2);
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    ImpresionCredenciales::Opciones o = opciones();
    o.empleados = QStringLiteral("5-10");
    o.orden = ImpresionCredenciales::Departamental;
    ImpresionCredenciales run;
    ASSERT_EQ(run.imprimir(o), ImpresionCredenciales::Impreso);
    // "5-10" covers six employees, of whom 9 and 10 are left out without refusing the run; 5 to 8
    // remain.
    EXPECT_EQ(run.impresas(), 4);
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM [Auditoria Impresion de Credenciales] WHERE ITRAB IN (9, 10)")), 0);
    // Both folios are still 3, which adds up to 6: the employees left out were not counted as
    // printed.
    EXPECT_EQ(escalar(QStringLiteral("SELECT SUM(NNTAR_FOLIO) FROM [CATALOGO EMPLEADOS] WHERE NTRAB IN (9, 10)")), 6);
    o = opciones();
    o.varias = false;
    o.empleado = QStringLiteral("9");
    // In a range, an employee outside the supervisor's reach is simply passed over. Asked for by
    // number alone, he makes the run end with a result of its own, so the user can tell this from
    // an empty selection.
    EXPECT_EQ(run.imprimir(o), ImpresionCredenciales::EmpleadoNoPermitido);
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM [Auditoria Impresion de Credenciales] WHERE ITRAB = 9")), 0);
}

TEST_P(CredencialesTest, RefusedRunsWriteNothing)
{
    credArchivo(dir.filePath(QStringLiteral("Malo.CRE")), QStringLiteral("0"), {}, QStringLiteral("OTRA COSA"));
    struct Caso {
        const char* nombre;
        int indice;
        const char* formato;
        bool varias;
        const char* empleado;
        const char* empleados;
        ImpresionCredenciales::Resultado resultado;
        const char* mensaje;
    };
    // Each case spoils one choice and leaves the others usable, so the result names the check that
    // stopped the run. "../Dos" must count as a layout that does not exist, whatever lies at that
    // path, because a layout name may not lead out of its folder.
    const Caso casos[] = {
        {"no layout chosen", 0, "Dos", true, "", "", ImpresionCredenciales::SinFormato, "No se ha indicado el archivo de parámetros."},
        {"layout missing", 1, "Otro", true, "", "", ImpresionCredenciales::FormatoNoExiste, "No existe archivo de parámetros."},
        {"unsafe layout name", 1, "../Dos", true, "", "", ImpresionCredenciales::FormatoNoExiste, "No existe archivo de parámetros."},
        {"bad header", 1, "Malo", true, "", "", ImpresionCredenciales::FormatoInvalido, "Archivo de parámetros no válido"},
        {"no employee", 1, "Dos", false, "0", "", ImpresionCredenciales::SinEmpleado, "No se ha indicado el número de empleado."},
        {"nobody selected", 1, "Dos", true, "", "90-99", ImpresionCredenciales::SinEmpleados, "No se encuentra ningún registro"},
        {"malformed selection", 1, "Dos", true, "", "5;DROP", ImpresionCredenciales::SeleccionInvalida, ""},
    };
    for (const Caso& c : casos) {
        m_mensajes.clear();
        ImpresionCredenciales::Opciones o = opciones();
        o.indiceFormato = c.indice;
        o.formato = QString::fromLatin1(c.formato);
        o.varias = c.varias;
        o.empleado = QString::fromLatin1(c.empleado);
        o.empleados = QString::fromLatin1(c.empleados);
        EXPECT_EQ(ImpresionCredenciales().imprimir(o), c.resultado) << c.nombre;
        // A refusal must show exactly one message: none would leave the user without a reason, and
        // a second would mean the run went on after the first. The test stops on any other count
        // because the text is read next.
        ASSERT_EQ(m_mensajes.size(), 1) << c.nombre;
        EXPECT_TRUE(m_mensajes.first().contains(QString::fromUtf8(c.mensaje))) << c.nombre << ": " << m_mensajes.first().toStdString();
    }
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM [Auditoria Impresion de Credenciales]")), 0);
    // The four employees still have folio 3, which gives 12. The sum covers the whole catalogue,
    // so a folio raised by any of the refused runs would show.
    EXPECT_EQ(escalar(QStringLiteral("SELECT SUM(NNTAR_FOLIO) FROM [CATALOGO EMPLEADOS]")), 12);
}

TEST_P(CredencialesTest, WindowChoicesAndRememberedLayout)
{
    QTemporaryDir fotos;
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    // The photo carries an employee number as its name, and its extension is in capitals.
    ASSERT_TRUE(img.save(QDir(fotos.path()).filePath(QStringLiteral("5.JPG")), "JPG"));
    credArchivo(dir.filePath(QStringLiteral("Tres.CRE")), QStringLiteral("0"), {credRegistro(credLinea(2, 0, 1, 10))});
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NVIGENTE = 0 WHERE NTRAB = 6"));
    // The two remembered layouts differ on purpose, so the chosen one shows which setting was
    // used. One is stored with its extension and the other without, and both must lead to an entry
    // of the list.
    RutinasAsistencia::RegisterPut(QStringLiteral("IETIQ"), QStringLiteral("Dos.CRE"));
    RutinasAsistencia::RegisterPut(QStringLiteral("FCRED_ULT"), QStringLiteral("Tres"));
    struct Caso {
        const char* nombre;
        QString carpetaFotos;
        const char* elegido;
        const char* aviso;
    };
    QTemporaryDir vacia;
    const Caso casos[] = {
        {"photo folder with photos: the layout last chosen here", fotos.path(), "Tres", nullptr},
        {"photo folder without photos: the layout last printed", vacia.path(), "Dos", "No se encontraron archivos de imagen"},
        {"no photo folder", QString(), "Dos", "No se ha indicado el directorio de las fotografías"},
    };
    for (const Caso& c : casos) {
        // The photo folder is set both in the stored settings and in the settings already loaded,
        // so the window finds the same value whichever it reads. No folder is stored as a single
        // blank.
        RutinasAsistencia::RegisterPut(QStringLiteral("ERFOTOS"), c.carpetaFotos.isEmpty() ? QStringLiteral(" ") : c.carpetaFotos);
        ConfigEmpresa().ERFOTOS = c.carpetaFotos;
        UT_IMPCRED w;
        // The layout folder has to be set before `cargar`, which fills the list from it; the two
        // layouts of this test's folder are what the count below expects.
        w.setCarpeta(dir.path());
        m_mensajes.clear();
        w.cargar();
        EXPECT_EQ(w.formatoElegido(), QString::fromLatin1(c.elegido)) << c.nombre;
        EXPECT_EQ(w.Combo1->ListCount(), 2) << c.nombre;
        // no box while the window opens: the photo's place tells why there are no photos
        EXPECT_TRUE(m_mensajes.isEmpty()) << c.nombre;
        EXPECT_EQ(w.sFoto->text(), w.avisoFotos()) << c.nombre;
        if (c.aviso) EXPECT_TRUE(w.avisoFotos().contains(QString::fromUtf8(c.aviso))) << c.nombre;
        else EXPECT_TRUE(w.avisoFotos().isEmpty()) << c.nombre;
    }
    // One card and several cards behave as one choice and empty the boxes they disable.
    UT_IMPCRED w;
    w.nText1->setText(QStringLiteral("6"));
    w.VerificaEmpleado();
    // `isHidden` is used because this window is never shown: in Qt a child of an unshown window is
    // not visible even when nobody has hidden it, so `isVisible` would be false in both states.
    EXPECT_FALSE(w.lbVigente->isHidden());
    w.nCheck1_Click(1);
    EXPECT_EQ(w.nText1->Text().toLongLong(), 0);
    EXPECT_TRUE(w.lbVigente->isHidden());
    EXPECT_FALSE(w.nCheck1[0]->Value());
    w.RtxtBox1_3->setText(QStringLiteral("1-3"));
    w.nCheck1_Click(0);
    EXPECT_TRUE(w.RtxtBox1_3->Text().toString().isEmpty());
    EXPECT_FALSE(w.RtxtBox1_3->isEnabled());
    // "Alfabético" wins over "Departamental".
    w.Orden[1]->setValue(true);
    w.Orden[2]->setValue(true);
    EXPECT_EQ(w.opciones().orden, ImpresionCredenciales::Alfabetico);
}

// The choices worked by keys: an inactive employee typed and left by Tab shows "BAJA"; Space on
// "Imprimir varias credenciales" empties and disables the employee box and opens the intervals;
// the reason chosen by typing; Space on the one-card choice empties the interval again.
TEST_P(CredencialesTest, WindowChoicesByKeys)
{
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NVIGENTE = 0 WHERE NTRAB = 6"));
    kvtest::CierraModales modales;
    UT_IMPCRED w;
    w.setCarpeta(dir.path());
    w.show();
    EXPECT_TRUE(w.nCheck1[0]->Value());
    EXPECT_EQ(w.stxt[0]->ListIndex(), 1);
    EXPECT_EQ(w.stxt[1]->ListIndex(), 1);
    ASSERT_TRUE(kvtest::teclea(w.nText1, QStringLiteral("6")));
    EXPECT_FALSE(w.lbVigente->isHidden());
    w.nCheck1[1]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.nCheck1[1], Qt::Key_Space);
    EXPECT_FALSE(w.nCheck1[0]->Value());
    // The emptied box may hold no text or a zero, and both mean that no employee is given.
    EXPECT_TRUE(w.nText1->Text().toString().isEmpty() || w.nText1->Text().toLongLong() == 0);
    EXPECT_FALSE(w.nText1->isEnabled());
    EXPECT_TRUE(w.lbVigente->isHidden());
    ASSERT_TRUE(kvtest::teclea(w.RtxtBox1_3, QStringLiteral("1-3")));
    EXPECT_EQ(w.RtxtBox1_3->Text().toString(), QStringLiteral("1-3"));
    ASSERT_TRUE(kvtest::teclea(w.stxt[0], QStringLiteral("Pru")));
    // The typed beginning picks entry 2, the same number that the print run takes as the reason
    // for a test print.
    EXPECT_EQ(w.stxt[0]->ListIndex(), 2);
    w.nCheck1[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.nCheck1[0], Qt::Key_Space);
    EXPECT_TRUE(w.RtxtBox1_3->Text().toString().isEmpty());
    EXPECT_FALSE(w.RtxtBox1_3->isEnabled());
    EXPECT_TRUE(w.nText1->isEnabled());
}

TEST(ListadoCredencialesRango, Ranges)
{
    struct Caso {
        int entrada;
        QDate hoy;
        bool bisiesto;
        QDate del, al;
        const char* caption;
    };
    const QDate z;
    // Thirty days count both ends, so 15 March 2024 goes back 29 days to 15 February. Three and
    // twelve months begin on the first of a month and include the current one: from 10 January
    // 2024 three months reach back to 1 November 2023. The January cases make sure the year
    // changes too. Where the caption is null it is not checked.
    const Caso casos[] = {
        {ListadoCredenciales::Todas, QDate(2024, 3, 15), false, z, z, "Al día 15/03/2024"},
        {ListadoCredenciales::Hoy, QDate(2024, 3, 15), false, QDate(2024, 3, 15), QDate(2024, 3, 15), "Del día 15/03/2024"},
        {ListadoCredenciales::MesAnterior, QDate(2024, 3, 15), true, QDate(2024, 2, 1), QDate(2024, 2, 29), "Del 01/02/2024 al 29/02/2024"},
        {ListadoCredenciales::MesAnterior, QDate(2023, 3, 15), false, QDate(2023, 2, 1), QDate(2023, 2, 28), nullptr},
        {ListadoCredenciales::MesAnterior, QDate(2024, 1, 10), false, QDate(2023, 12, 1), QDate(2023, 12, 31), nullptr},
        {ListadoCredenciales::AnioAnterior, QDate(2024, 1, 10), false, QDate(2023, 1, 1), QDate(2023, 12, 31), nullptr},
        {ListadoCredenciales::DosSemanas, QDate(2024, 3, 15), false, QDate(2024, 3, 1), QDate(2024, 3, 15), nullptr},
        {ListadoCredenciales::TreintaDias, QDate(2024, 3, 15), false, QDate(2024, 2, 15), QDate(2024, 3, 15), nullptr},
        {ListadoCredenciales::TresMeses, QDate(2024, 1, 10), false, QDate(2023, 11, 1), QDate(2024, 1, 10), nullptr},
        {ListadoCredenciales::DoceMeses, QDate(2024, 3, 15), false, QDate(2023, 4, 1), QDate(2024, 3, 15), nullptr},
        {ListadoCredenciales::Personalizar, QDate(2024, 3, 15), false, QDate(2020, 1, 2), QDate(2020, 1, 3), ""},
    };
    for (const Caso& c : casos) {
        // The dates start with values that no computed range gives. A custom range must leave them
        // as they are, and every other range must replace them, with null dates when all is asked
        // for. The caption starts with a text too, to show that it is rewritten.
        QDate del(2020, 1, 2), al(2020, 1, 3);
        QString caption = QStringLiteral("antes");
        ListadoCredenciales::Rango(c.entrada, c.hoy, c.bisiesto, del, al, caption);
        EXPECT_EQ(del, c.del) << c.entrada << " " << c.hoy.toString().toStdString();
        EXPECT_EQ(al, c.al) << c.entrada << " " << c.hoy.toString().toStdString();
        if (c.caption) {
            EXPECT_EQ(caption, QString::fromUtf8(c.caption)) << c.entrada;
        }
    }
}

TEST(ListadoCredencialesRango, ColumnsStartEachEmployeeOnAFreshLine)
{
    using F = ListadoCredenciales::Fila;
    const auto f = [](long e, int motivo, int n) {
        F r;
        r.empleado = e, r.motivo = motivo, r.e.credencial = n;
        return r;
    };
    // Three reprints and one test print: three lines, the test print on the first.
    auto r = ListadoCredenciales::acomoda({f(1, 1, 1), f(1, 2, 9), f(1, 1, 2), f(1, 1, 3)});
    ASSERT_EQ(r.size(), 3);
    EXPECT_TRUE(r[0].inicio && r[0].conPrueba && r[0].prueba.credencial == 9);
    EXPECT_FALSE(r[1].conPrueba || r[2].conPrueba || r[1].inicio);
    // One reprint and two test prints, then another employee: he starts on line 3 in both columns;
    // any reason but 1 goes to the test column.
    r = ListadoCredenciales::acomoda({f(1, 1, 1), f(1, 2, 2), f(1, 7, 3), f(2, 1, 4), f(2, 2, 5)});
    ASSERT_EQ(r.size(), 3);
    EXPECT_TRUE(r[1].conPrueba && !r[1].conReposicion && r[1].prueba.credencial == 3);
    EXPECT_TRUE(r[2].inicio && r[2].empleado == 2 && r[2].reposicion.credencial == 4 && r[2].prueba.credencial == 5);
}

TEST_P(CredencialesTest, LogListingConditions)
{
    const QDate hoy = QDate::currentDate();
    const auto fila = [&](long e, const QDateTime& t, int motivo, long n) {
        exec(QStringLiteral("INSERT INTO [Auditoria Impresion de Credenciales] (ITRAB, IFECHA, IMOTIVO, INCREDENCIAL, IINCREMENTO, "
                            "iUsuario) VALUES (?, ?, ?, ?, ?, 1)"),
             {qlonglong(e), t, motivo, qlonglong(n), false});
    };
    // This row is late in the day on purpose. If the end date were compared as midnight, the print
    // at 18:30 would fall outside a range that ends on that same day.
    fila(5, QDateTime(hoy.addDays(-3), QTime(18, 30)), 1, 501);
    fila(5, QDateTime(hoy.addDays(-3), QTime(8, 0)), 2, 502);
    fila(6, QDateTime(hoy.addDays(-2), QTime(9, 0)), 3, 603);
    fila(7, QDateTime(hoy.addDays(-40), QTime(9, 0)), 1, 701);
    struct Caso {
        const char* nombre;
        int rango;
        QDate del, al;
        int motivo;
        QList<long> tarjetas;
    };
    // The row of employee 6 has reason 3: the listing of all reasons places it in the test column,
    // but asking for test prints alone must not bring it in. The row of 40 days ago separates the
    // last 30 days from the ranges without a start.
    const Caso casos[] = {
        {"only the end date: a print later on that day is listed", ListadoCredenciales::Personalizar, QDate(), hoy.addDays(-3),
         ListadoCredenciales::TodosMotivos, {701, 501, 502}},
        {"last 30 days", ListadoCredenciales::TreintaDias, hoy.addDays(-29), hoy, ListadoCredenciales::TodosMotivos, {501, 502, 603}},
        {"test prints only", ListadoCredenciales::Todas, QDate(), QDate(), ListadoCredenciales::Pruebas, {502}},
        {"reprints only", ListadoCredenciales::Todas, QDate(), QDate(), ListadoCredenciales::Reposicion, {501, 701}},
    };
    for (const Caso& c : casos) {
        ListadoCredenciales::Opciones o;
        o.rango = c.rango;
        o.del = c.del;
        o.al = c.al;
        o.motivo = c.motivo;
        ListadoCredenciales l;
        ASSERT_TRUE(l.imprimir(o)) << c.nombre;
        QList<long> n;
        for (const auto& r : l.renglones()) {
            if (r.conReposicion) n << r.reposicion.credencial;
            if (r.conPrueba) n << r.prueba.credencial;
        }
        // Both lists are sorted because these cases check which cards are listed, not their order;
        // the placing has its own test.
        std::sort(n.begin(), n.end());
        QList<long> esperado = c.tarjetas;
        std::sort(esperado.begin(), esperado.end());
        EXPECT_EQ(n, esperado) << c.nombre;
    }
    // Printed: the two columns under their headings, the user's name beside each card.
    ListadoCredenciales::Opciones o;
    o.rango = ListadoCredenciales::Todas;
    o.caption = QStringLiteral("Al día ") + hoy.toString(QStringLiteral("dd/MM/yyyy"));
    o.empleados = QStringLiteral("5");
    ListadoCredenciales l;
    ASSERT_TRUE(l.imprimir(o));
    const QString pdf = kvtest::guardarReporte(dir, QStringLiteral("credenciales-auditoria.pdf"));
    ASSERT_FALSE(pdf.isEmpty());
    const QString t = kvtest::pdfText(pdf);
    EXPECT_TRUE(t.contains(QStringLiteral("AUDITORÍA DE IMPRESIÓN DE CREDENCIALES"))) << t.toStdString();
    EXPECT_TRUE(t.contains(o.caption));
    const QStringList lineas = t.split(QLatin1Char('\n')).filter(QStringLiteral("APELLIDO"));
    // Employee 5 has one reprint and one test print, so both cards share a single line. The
    // reprint 501 must come first on it, as its column is the left one.
    ASSERT_EQ(lineas.size(), 1) << t.toStdString();
    EXPECT_TRUE(lineas.first().contains(QStringLiteral("501")) && lineas.first().contains(QStringLiteral("502")));
    EXPECT_LT(lineas.first().indexOf(QStringLiteral("501")), lineas.first().indexOf(QStringLiteral("502")));
    // Nothing found: a message and no listing.
    m_mensajes.clear();
    o.empleados = QStringLiteral("99");
    EXPECT_FALSE(l.imprimir(o));
    ASSERT_EQ(m_mensajes.size(), 1);
    EXPECT_EQ(m_mensajes.first(), QStringLiteral("No se encontró información a imprimir."));
}

TEST_P(CredencialesTest, LogWindowRangeDatesAndOrder)
{
    AU_IMPCRED w;
    const QDate hoy = QDate::currentDate();
    EXPECT_EQ(w.nText3->ListIndex(), int(ListadoCredenciales::TreintaDias));
    // The window opens on the last thirty days counted with today, hence 29 days back.
    EXPECT_EQ(w.nText1->Text().toDate(), hoy.addDays(-29));
    EXPECT_EQ(w.nText2->Text().toDate(), hoy);
    // Enter keeps the range; any other key typed in a date makes it a custom one.
    int tecla = 13;
    emit w.nText1->KeyPress(tecla);
    EXPECT_EQ(w.nText3->ListIndex(), int(ListadoCredenciales::TreintaDias));
    tecla = '1';
    emit w.nText2->KeyPress(tecla);
    EXPECT_EQ(w.nText3->ListIndex(), int(ListadoCredenciales::Personalizar));
    // "Del:" after "Al:" is refused from either box.
    struct Caso {
        nText* caja;
        QDate fecha;
        bool rechazada;
    };
    // The boxes still hold today minus 29 and today, and each date is tried against the other box.
    // Equal dates are accepted, so a range of a single day is possible; one day beyond in either
    // direction is refused.
    const Caso casos[] = {{w.nText1, hoy.addDays(1), true}, {w.nText1, hoy, false}, {w.nText2, hoy.addDays(-30), true},
                          {w.nText2, hoy.addDays(-29), false}};
    for (const Caso& c : casos) {
        // The signal is emitted directly with a local value, so the check runs without the date
        // being typed into the box and the following cases keep the same limits.
        QVariant v = c.fecha;
        bool cancelar = false;
        emit c.caja->Validar(v, cancelar);
        EXPECT_EQ(cancelar, c.rechazada) << c.fecha.toString().toStdString();
    }
    w.Orden_Click(1);
    EXPECT_FALSE(w.Orden[0]->isChecked());
    EXPECT_TRUE(w.opciones().alfabetico);
}

// The range worked by keys: "Mes anterior" chosen by typing its name sets both dates; a date then
// typed over "Del:" makes the range "Personalizar" and keeps the typed date.
TEST_P(CredencialesTest, LogWindowRangeByKeys)
{
    kvtest::CierraModales modales;
    AU_IMPCRED w;
    w.show();
    const QDate hoy = QDate::currentDate();
    const QDate primero(hoy.year(), hoy.month(), 1);
    ASSERT_TRUE(kvtest::teclea(w.nText3, QStringLiteral("Mes ant")));
    EXPECT_EQ(w.nText3->ListIndex(), 5);
    EXPECT_EQ(w.nText1->Text().toDate(), primero.addMonths(-1));
    // The day before the first of this month is the last of the previous one, whatever the length
    // of that month.
    EXPECT_EQ(w.nText2->Text().toDate(), primero.addDays(-1));
    // The fifth of the previous month exists in any month, differs from the date already in the
    // box and comes before "Al:", so the box accepts it.
    const QDate del = primero.addMonths(-1).addDays(4);
    ASSERT_TRUE(kvtest::teclea(w.nText1, del.toString(QStringLiteral("ddMMyyyy"))));
    EXPECT_EQ(w.nText3->ListIndex(), int(ListadoCredenciales::Personalizar));
    EXPECT_EQ(w.nText1->Text().toDate(), del);
    // Only the range changes to a custom one; the end date set by "Mes anterior" has to survive.
    EXPECT_EQ(w.nText2->Text().toDate(), primero.addDays(-1));
}

KV_DB_TEST_SUITE(CredencialesTest);

// The window's print: the listing runs with the bar on cancel alone and the selections come back
// as the listing read them.
TEST_P(CredencialesTest, LogWindowPrintsAndWritesTheSelectionsBack)
{
    // The row is dated now so that it falls within the thirty days the window opens with.
    exec(QStringLiteral("INSERT INTO [Auditoria Impresion de Credenciales] (ITRAB, IFECHA, IMOTIVO, INCREDENCIAL, IINCREMENTO, "
                        "iUsuario) VALUES (5, ?, 1, 501, ?, 1)"),
         {QDateTime::currentDateTime(), false});
    AU_IMPCRED w;
    // The interval is given backwards and the numbers below with stray blanks, so that the text
    // written back to the window differs from what was typed and the rewriting can be seen.
    w.RtxtBox1_3->setText(QStringLiteral("8-5"));
    w.stxt[2]->setText(QStringLiteral(" 1 , 0"));
    // The bar's style during the run can only be read from inside it, so the preview handler
    // records it. If the handler is never called, the -1 stays and the check fails.
    int estilo = -1;
    sPrinter::setPreviewHandler([&](sPrinter&) { estilo = w.nNavigation1->Style(); });
    w.nNavigation1_Click(NavPrint);
    EXPECT_TRUE(m_mensajes.isEmpty()) << m_mensajes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(estilo, int(Cancel_Only));
    // Once the run is over, the bar must offer print and back again; left on cancel alone, it
    // would not let the user print a second time.
    EXPECT_EQ(w.nNavigation1->Style(), int(Print_Back));
    EXPECT_EQ(w.RtxtBox1_3->Text().toString(), QStringLiteral("5-8"));
    EXPECT_EQ(w.stxt[2]->Text().toString(), QStringLiteral("1,0")); // 0 is a number like the others
    EXPECT_TRUE(credTexto(kv::printer()).join(QLatin1Char('\n')).contains(QStringLiteral("501")));
}
