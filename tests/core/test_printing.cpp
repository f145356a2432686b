// The printing component: character-column layout, pictures, paging with repeated headers and
// footers, the page queries, the saved PDF read back as text, long documents kept out of memory
// and the preview.
#include "common/CuadroArchivos.h"
#include "common/LectoresExternos.h"
#include "common/OtroProceso.h"
#include "common/PdfText.h"
#include "common/QtPrinters.h"
#include "common/TestDb.h"
#include "core/Globales.h"
#include "core/VentanaVistaPrevia.h"
#include "core/sPrinter.h"

#include <QAction>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QSpinBox>
#include <QRegularExpression>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>

using namespace kvtest;


namespace {

// No preview window in tests: count how often one was asked for.
class Printing : public ::testing::Test {
protected:
    void SetUp() override
    {
        previews = 0;
        sPrinter::setPreviewHandler([this](sPrinter&) { ++previews; });
        p.IniciaReporte();
    }
    void TearDown() override { sPrinter::setPreviewHandler({}); }
    // Body lines of page 0 without the blank ones.
    QStringList bodyLines(int page = 0) const
    {
        QStringList out;
        for (const QString& l : p.TextoPagina(page))
            if (!l.isEmpty()) out << l;
        return out;
    }
    QString pdf(const QString& name) { return dir.filePath(name); }

    sPrinter p;
    int previews = 0;
    QTemporaryDir dir;
};

} // namespace

TEST_F(Printing, FieldsLandInTheirCharacterColumns)
{
    p.AnchosColumnas(QStringLiteral("9,40,6,6"));
    // Number in 9 with one blank after it, then a name of 40 at the current position.
    p.ImprimeNumero(1234, 9, 0, false, false, 0, 1);
    p.Imprime(QStringLiteral("PÉREZ/LÓPEZ/JUAN"), 40);
    p.Imprime(QStringLiteral("D"), 3, 52, 1); // right-aligned cell
    p.SaltoLinea();
    // Without a width each text fills the next column of the width list; long texts are cut.
    p.Imprime(QStringLiteral("A"));
    p.Imprime(QStringLiteral("un texto más largo que su columna de cuarenta caracteres"));
    p.Imprime(QStringLiteral("x"));
    p.SaltoLinea();
    // A column already passed means the current position; width 0 keeps the whole text.
    p.Imprime(QStringLiteral("abcdef"), 0, 1);
    p.Imprime(QStringLiteral("G"), 2, 3);
    p.Espacios(2);
    p.Imprime(QStringLiteral("H"), 0);
    p.Columna(20);
    p.Imprime(QStringLiteral("I"), 0);
    p.SaltoLinea();
    // Numbers: decimals, separators, halves away from zero, blank zero, too wide prints whole.
    p.ImprimeNumero(1234567.5, 14, 2, true, false, 1);
    p.ImprimeNumero(-2.675, 8, 2, false, false, 0);
    p.ImprimeNumero(0, 5, 0, false, true, 0);
    p.ImprimeNumero(123456, 3, 0, false, false, 0, 2);
    p.ImprimeImporte(-1500.456, 12, 2, true, 0);
    p.SaltoLinea();
    p.ImprimeRenglon(QStringLiteral("fin"), 10, 5);
    p.ImprimeFecha(2, QDate(2024, 8, 30));
    p.Imprime(QStringLiteral("|"), 0);
    p.ImprimeFecha(3, QDate(2024, 1, 5));
    p.Imprime(QStringLiteral("|"), 0);
    p.ImprimeFecha(6, QDate(2024, 8, 31));
    p.TerminaReporte();

    const QStringList expect{
        QStringLiteral("     1234 PÉREZ/LÓPEZ/JUAN") + QString(27, QLatin1Char(' ')) + QStringLiteral("D"),
        QStringLiteral("A        un texto más largo que su columna de cuax"),
        QStringLiteral("abcdefG   H        I"),
        QStringLiteral("  1,234,567.50   -2.68     123456    -$1,500.46"),
        QStringLiteral("    fin"),
        QStringLiteral("30 de agosto de 2024|05-Ene-2024|Sábado 31 de agosto de 2024"),
    };
    EXPECT_EQ(bodyLines(), expect);
    EXPECT_EQ(previews, 1);
}

// Printed numbers round halves away from zero, at every number of decimals, with the sign of
// what is printed: a value that rounds to zero prints without a "-".
TEST_F(Printing, NumbersRoundHalvesAwayFromZeroAtEveryPrecision)
{
    struct Caso {
        double valor;
        int decimales;
        bool miles;
        const char* texto;
    };
    const Caso casos[] = {
        {0.5, 0, false, "1"},        {-0.5, 0, false, "-1"},       {1.5, 0, false, "2"},          {2.5, 0, false, "3"},
        {-2.5, 0, false, "-3"},      {0.49, 0, false, "0"},        {-0.49, 0, false, "0"},        {-0.0, 2, false, "0.00"},
        {2.675, 2, false, "2.68"},   {-2.675, 2, false, "-2.68"},  {1.005, 2, false, "1.01"},     {-1.005, 2, false, "-1.01"},
        {0.125, 2, false, "0.13"},   {0.045, 2, false, "0.05"},    {-0.004, 2, false, "0.00"},    {-0.005, 2, false, "-0.01"},
        {8.0, 2, false, "8.00"},     {0.05, 1, false, "0.1"},      {0.0005, 3, false, "0.001"},   {-0.0004, 3, false, "0.000"},
        {1234567.5, 2, true, "1,234,567.50"}, {-1234567.5, 0, true, "-1,234,568"}, {999.995, 2, true, "1,000.00"},
        {123456, 0, true, "123,456"}, {12.3456789, 7, false, "12.3456789"}, {1e-10, 10, false, "0.0000000001"},
        {3.14159, 12, false, "3.1415900000"}, {7.5, -1, false, "8"},   {4.0e15, 0, true, "4,000,000,000,000,000"},
        {-1.0e16, 1, false, "-10000000000000000.0"},
    };
    QStringList esperadas;
    for (const Caso& c : casos) {
        p.ImprimeNumero(c.valor, 0, c.decimales, c.miles, false, 1);
        p.SaltoLinea();
        esperadas << QString::fromLatin1(c.texto);
    }
    p.TerminaReporte();
    EXPECT_EQ(bodyLines(), esperadas);
}

TEST_F(Printing, SpreadsheetCellsStayLeftInTheirFields)
{
    // A cell is trimmed and starts at its column, where an alignment of 1 would push it right.
    p.ImprimeCelda(QStringLiteral(" F "), 3, 5);
    p.ImprimeCelda(QStringLiteral("12"), 3, 9);
    p.ImprimeCelda(QStringLiteral("  7"), 7, 13);
    p.Imprime(QStringLiteral("|"), 0);
    p.SaltoLinea();
    p.Imprime(QStringLiteral("F"), 3, 5, 1);
    p.TerminaReporte();
    EXPECT_EQ(bodyLines(), (QStringList{QStringLiteral("    F   12  7      |"), QStringLiteral("      F")}));
}

TEST_F(Printing, PictureLinesFillNumberAndTextFields)
{
    struct Case { QString picture; QVariantList values; QString line; };
    const QString festivos = QStringLiteral("     \\         \\  \\                              \\  \\                    \\");
    ASSERT_EQ(festivos.size(), 74);
    const Case cases[] = {
        {festivos, {QDate(2024, 12, 25), QStringLiteral("Navidad"), QStringLiteral("Festivo")},
         QStringLiteral("     25/12/2024   Navidad                           Festivo")},
        {QStringLiteral("### \\                         \\ #,##0.00"), {3, QStringLiteral("Comida corrida con agua del día"), 1234.5},
         QStringLiteral("  3 Comida corrida con agua del 1,234.50")},
        {QStringLiteral("      \\                  \\    ###,###.00"), {QStringLiteral("Total")}, QStringLiteral("      Total")},
        {QStringLiteral("###     \\   \\ Total: ###."), {123456, QStringLiteral("error de lectura"), 7},
         QStringLiteral("123456     error Total:   7.")},
    };
    for (const Case& c : cases) {
        p.IniciaReporte();
        p.ImprimeFormato(c.picture, c.values);
        EXPECT_EQ(p.RenglonActual(), 1) << "a picture line ends its line";
        p.TerminaReporte();
        EXPECT_EQ(bodyLines(), QStringList{c.line}) << c.picture.toStdString();
    }
    p.IniciaReporte();
    p.ImprimeFormato(QStringLiteral("#### \\    \\ \\  \\"), 42, "texto", QVariant());
    p.TerminaReporte();
    EXPECT_EQ(bodyLines(), QStringList{QStringLiteral("  42 texto")}); // C strings are text; null is blank
}

TEST_F(Printing, HeadersRepeatOnEveryPageAndPagesBreakByThemselves)
{
    p.Empresa(QStringLiteral("Compañía Demo"));
    p.Titulo(QStringLiteral("Reporte de asistencia"));
    p.FechaEncabezado(QStringLiteral(" del 01/08/2024 al 31/08/2024"));
    p.AnchosColumnas(QStringLiteral("9,9,9,12"));
    p.AgregaEncabezado(QStringLiteral("NOMI|CCTO|DEPTO| Empleado|Nombre"));
    p.AgregaEncabezado(QString());
    const int perPage = p.LineasRestantes();
    EXPECT_EQ(perPage, 61 - 4 - 2); // letter, 6 lines per inch, title block and two header lines
    EXPECT_EQ(p.RenglonActual(), 0);
    const int rows = 2 * perPage + 3;
    for (int i = 1; i <= rows && !p.Cancelado(); ++i) {
        p.Imprime(QStringLiteral("Renglón %1").arg(i), 20, 1);
        p.SaltoLinea();
        if (i == 1) {
            EXPECT_EQ(p.RenglonActual(), 1);
            EXPECT_EQ(p.LineasRestantes(), perPage - 1);
        }
    }
    p.TerminaReporte();
    ASSERT_EQ(p.Paginas(), 3);
    const QStringList page2 = p.TextoPagina(1);
    EXPECT_TRUE(page2[0].startsWith(QStringLiteral("Compañía Demo")));
    EXPECT_TRUE(page2[0].endsWith(QStringLiteral("Página 2")));
    EXPECT_EQ(page2[1].trimmed(), QStringLiteral("Reporte de asistencia"));
    EXPECT_EQ(page2[4], QStringLiteral("NOMI     CCTO     DEPTO     Empleado Nombre"));
    EXPECT_EQ(page2[6], QStringLiteral("Renglón %1").arg(perPage + 1));

    ASSERT_TRUE(p.GuardarPDF(pdf("asistencia.pdf")));
    const QStringList pages = pdfPages(pdf("asistencia.pdf"));
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Reporte de asistencia"))) << i;
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Página %1").arg(i + 1))) << i;
        EXPECT_TRUE(pages[i].contains(QRegularExpression(QStringLiteral("NOMI +CCTO +DEPTO +Empleado +Nombre")))) << i;
    }
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Renglón %1").arg(rows)));
    EXPECT_FALSE(pages[1].contains(QStringLiteral("Renglón %1\n").arg(rows)));
}

TEST_F(Printing, PageBreaksFootersAndSections)
{
    p.Titulo(QStringLiteral("Prenómina del período"));
    p.PiePagina(QStringLiteral("              Elaboró"), 1);
    p.PiePagina(QStringLiteral("              Autorizó"), 2);
    p.NuevaPagina(); // nothing written yet: no empty page
    p.ImprimeRenglon(QStringLiteral("uno"));
    p.NuevaPagina();
    p.NuevaPagina(); // a second break in a row adds no blank page
    // What is set after a break belongs to the new page.
    for (int i = 1; i <= 3; ++i) p.PiePagina(QStringLiteral(" "), i);
    p.NuevaSeccion();
    p.FechaEncabezado(QStringLiteral("LISTA DE ERRORES POR VERIFICAR"));
    p.SaltoLinea();
    EXPECT_EQ(p.RenglonActual(), 1);
    p.ImprimeRenglon(QStringLiteral("dos"));
    // Feeds that run past the end of a page are not carried to the next one.
    p.SaltoLinea(500);
    EXPECT_EQ(p.RenglonActual(), 0);
    p.ImprimeRenglon(QStringLiteral("tres"));
    p.Estilo(10); // page break through the style switch
    p.ImprimeRenglon(QStringLiteral("cuatro"));
    p.TerminaReporte();
    ASSERT_EQ(p.Paginas(), 4);
    const QStringList first = p.TextoPagina(0);
    EXPECT_EQ(first.last(), QStringLiteral("              Autorizó"));
    EXPECT_EQ(first[first.size() - 2], QStringLiteral("              Elaboró"));
    EXPECT_TRUE(first[0].endsWith(QStringLiteral("Página 1")));
    EXPECT_TRUE(first[2].isEmpty());
    const QStringList second = p.TextoPagina(1);
    EXPECT_TRUE(second[0].endsWith(QStringLiteral("Página 1"))); // new section
    EXPECT_EQ(second[2].trimmed(), QStringLiteral("LISTA DE ERRORES POR VERIFICAR"));
    EXPECT_EQ(second[5], QStringLiteral("dos"));
    EXPECT_TRUE(second.last().isEmpty());
    EXPECT_TRUE(p.TextoPagina(2)[0].endsWith(QStringLiteral("Página 2")));
    EXPECT_EQ(p.TextoPagina(3)[4], QStringLiteral("cuatro"));
}

TEST_F(Printing, WideLandscapeReportStaysWholeInThePdf)
{
    p.ConfiguraPagina(-1, -1, 2);
    p.Titulo(QStringLiteral("Concentrado de incidencias"));
    p.AnchosColumnas(QStringLiteral("9,9,9,12,42,9,13,13,13,13,13,13,13,13,13,13,13,13,13,13,13,13,13"));
    p.AgregaEncabezado(QStringLiteral("NOMI|CCTO|DEPTO| Empleado|Nombre|Faltas  |Días que faltó"));
    p.Estilo(11);
    p.Imprime(QStringLiteral("Grupo 1"), 20, 1);
    p.Estilo(12);
    p.SaltoLinea();
    for (int col = 0; col < 23; ++col) p.Imprime(QStringLiteral("c%1").arg(col + 1));
    p.Imprime(QStringLiteral("ÚLTIMA"), 0, 320);
    p.SaltoLinea();
    p.TerminaReporte();
    ASSERT_TRUE(p.GuardarPDF(pdf("ancho.pdf")));
    const QStringList pages = pdfPages(pdf("ancho.pdf"));
    ASSERT_EQ(pages.size(), 1);
    const QString text = pages[0];
    EXPECT_TRUE(text.contains(QStringLiteral("Días que faltó")));
    EXPECT_TRUE(text.contains(QStringLiteral("Grupo 1")));
    // All 23 cells and the text at column 320 are on one line of the page.
    QString cells;
    for (const QString& l : text.split(QLatin1Char('\n')))
        if (l.contains(QStringLiteral("c1 "))) cells = l;
    EXPECT_TRUE(cells.contains(QStringLiteral("c23"))) << cells.toStdString();
    EXPECT_TRUE(cells.contains(QStringLiteral("ÚLTIMA"))) << cells.toStdString();
    EXPECT_LT(cells.indexOf(QStringLiteral("c9 ")), cells.indexOf(QStringLiteral("c10")));
}

// Every field starts at its own column in the PDF, whatever fields come before it on the line:
// contiguous and spaced fields, bold and underlined ones, compressed print, accents, at the
// landscape pitch where the glyphs fill the columns and at the default one where the line height
// makes them narrower.
TEST_F(Printing, FieldsStartAtTheirColumnsInThePdf)
{
    struct Case {
        const char* name;
        int cpi, orientation;
    };
    for (const Case& c : {Case{"17cpi", 17, 2}, Case{"defecto", -1, 1}}) {
        SCOPED_TRACE(c.name);
        sPrinter q;
        q.IniciaReporte();
        q.ConfiguraPagina(c.cpi, 6, c.orientation);
        QList<QPair<QString, int>> expect; // word and its 1-based column
        auto field = [&](const QString& text, int width, int column) {
            q.Imprime(text, width, column);
            expect.append({text, column});
        };
        // Fields that touch, then a gap, bold, underlined and compressed fields, then touching
        // fields again up to the end of the line.
        for (int i = 0; i < 4; ++i) field(QStringLiteral("C%1É").arg(i), 6, 1 + 6 * i);
        field(QStringLiteral("salto"), 5, 31);
        q.Estilo(11);
        field(QStringLiteral("NEGRITA"), 8, 37);
        q.Estilo(12);
        field(QStringLiteral("tras"), 5, 45);
        q.Estilo(8);
        field(QStringLiteral("subrayado"), 10, 50);
        q.Estilo(9);
        q.Estilo(2);
        field(QStringLiteral("comprimido"), 17, 60); // ten columns wide
        q.Estilo(0);
        field(QStringLiteral("ñandú"), 6, 71);
        const int last = c.cpi > 0 ? 170 : 77;
        for (int col = 77; col + 5 <= last; col += 5) field(QStringLiteral("n%1").arg(col), 5, col);
        q.SaltoLinea();
        q.TerminaReporte();
        const QString file = pdf(QStringLiteral("columnas-%1.pdf").arg(QLatin1String(c.name)));
        ASSERT_TRUE(q.GuardarPDF(file));

        QHash<QString, double> at;
        for (const PdfWord& w : pdfWords(file)) at.insert(w.text, w.x);
        ASSERT_TRUE(at.contains(QStringLiteral("C0É")));
        const double x0 = at.value(QStringLiteral("C0É"));
        const double charW = 72.0 / (c.cpi > 0 ? c.cpi : 10);
        for (const auto& [word, column] : expect) {
            ASSERT_TRUE(at.contains(word)) << word.toStdString();
            EXPECT_NEAR(at.value(word), x0 + (column - 1) * charW, 0.2 * charW) << word.toStdString();
        }
    }
}

TEST_F(Printing, RunsThatEndInAFileOrAreCancelledShowNoPreview)
{
    // A file run: no preview; the path given afterwards gets the PDF.
    p.ModoArchivo();
    p.Titulo(QStringLiteral("Reporte de comedor"));
    p.ImprimeRenglon(QStringLiteral("Consumos: 12"));
    p.TerminaReporte();
    EXPECT_EQ(previews, 0);
    ASSERT_TRUE(p.RutaSalida(pdf("comedor.pdf")));
    EXPECT_TRUE(pdfText(pdf("comedor.pdf")).contains(QStringLiteral("Consumos: 12")));

    // Cancelled: no preview either; a new document clears the flag.
    p.IniciaReporte();
    EXPECT_FALSE(p.Cancelado());
    p.ImprimeRenglon(QStringLiteral("parcial"));
    p.setCancelado(true);
    p.TerminaReporte();
    EXPECT_EQ(previews, 0);
    p.IniciaReporte();
    EXPECT_FALSE(p.Cancelado());

    // A report without rows still gives its header page.
    p.Titulo(QStringLiteral("Roles de descanso por empleado"));
    p.AgregaEncabezado(QStringLiteral("Empleado|Nombre"));
    p.TerminaReporte();
    EXPECT_EQ(previews, 1);
    ASSERT_TRUE(p.GuardarPDF(pdf("vacio.pdf")));
    const QStringList pages = pdfPages(pdf("vacio.pdf"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Roles de descanso por empleado")));

    // An unwritable path: false, a Spanish reason, the error recorded, nothing written.
    Globales::clearErr();
    const QString bad = dir.filePath(QStringLiteral("no/existe/salida.pdf"));
    EXPECT_FALSE(p.GuardarPDF(bad));
    EXPECT_EQ(p.UltimoError(), QStringLiteral("No se pudo escribir el archivo '%1'.").arg(bad));
    EXPECT_EQ(Globales::Err().description, p.UltimoError());
    EXPECT_FALSE(QFile::exists(bad));
}

TEST_F(Printing, PicturesFontsAndPitchOnIdCards)
{
    QImage logo(60, 30, QImage::Format_RGB32);
    logo.fill(QColor(20, 90, 160));
    const QString logoFile = dir.filePath(QStringLiteral("logo.jpg"));
    ASSERT_TRUE(logo.save(logoFile));

    p.IniciaReporte(true, true, true);
    p.Opciones(true, true);
    p.ConfiguraPagina(12, 8, 2, 1); // 12 characters per inch, 8 lines per inch, landscape letter
    EXPECT_NEAR(p.AnchoCaracterCm(), 2.54 / 12, 1e-9);
    p.ImprimeImagen(logoFile, 1.5, 0.3, 2.5, 2.5, false);
    p.ImprimeImagen(dir.filePath(QStringLiteral("no-existe.jpg")), 1, 1, 1, 1, true); // skipped quietly
    p.Rectangulo(0.5, 0.2, 8.5, 5.4);
    p.Fuente(QStringLiteral("DejaVu Serif"), 14);
    p.Imprime(QStringLiteral("JUAN PÉREZ"), 30, 5);
    p.ReiniciaFuente();
    p.SaltoLinea();
    p.Estilo(2);
    p.Imprime(QStringLiteral("compacto"), 10, 5);
    p.Estilo(0);
    p.Imprime(QStringLiteral("normal"), 0);
    p.SaltoLinea();
    p.TerminaReporte();
    EXPECT_EQ(p.LineasRestantes(), int((21.59 - 2) / 2.54 * 8)); // a fresh landscape page
    ASSERT_TRUE(p.GuardarPDF(pdf("credencial.pdf")));

    EXPECT_EQ(pdfImageCount(pdf("credencial.pdf")), 1);
    const QString text = pdfText(pdf("credencial.pdf"), false);
    EXPECT_TRUE(text.contains(QStringLiteral("JUAN PÉREZ")));
    EXPECT_TRUE(text.contains(QStringLiteral("compacto")));
    // The compact text takes less room than its ten columns: "normal" follows closer.
    EXPECT_EQ(p.TextoPagina(0)[1].indexOf(QStringLiteral("normal")), 4 + 6);
}

// The saved PDF carries its own fonts, cut to the glyphs it uses; a picture keeps its
// orientation and its transparent parts; a character the report font lacks still prints.
TEST_F(Printing, SavedPdfEmbedsItsFontsAndKeepsPicturesAndRareCharacters)
{
    // Top half: red on the left, blue on the right; bottom half transparent.
    QImage logo(40, 40, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) logo.setPixelColor(x, y, x < 20 ? QColor(Qt::red) : QColor(Qt::blue));
    const QString logoFile = dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(logo.save(logoFile));

    p.ImprimeImagen(logoFile, 2, 2, 4, 4, true);
    p.Rectangulo(1, 8, 4, 2, 0.6);
    p.Linea(1, 11, 5, 11, 0.6);
    p.Estilo(11);
    p.Imprime(QStringLiteral("Almacén Ñandú"), 20, 1);
    p.Estilo(12);
    p.SaltoLinea();
    p.TerminaReporte();
    ASSERT_TRUE(p.GuardarPDF(pdf("logo.pdf")));
    EXPECT_TRUE(pdfText(pdf("logo.pdf")).contains(QStringLiteral("Almacén Ñandú")));
    // Whole fonts would weigh hundreds of kilobytes.
    EXPECT_LT(QFileInfo(pdf("logo.pdf")).size(), 60 * 1024);
    const QStringList rows = pdfFonts(pdf("logo.pdf"));
    ASSERT_FALSE(rows.isEmpty());
    for (const QString& row : rows) {
        EXPECT_TRUE(row.contains(QRegularExpression(QStringLiteral(" yes +yes +yes "))))
            << "embedded, subset, with its text map: " << row.toStdString();
    }

    // The page at 72 dpi: the picture's box starts 2 cm inside the printable area (1 cm margin).
    const QImage page = pdfPageImage(pdf("logo.pdf"), 72);
    ASSERT_FALSE(page.isNull());
    auto at = [&](double xCm, double yCm) { return page.pixelColor(int((1 + xCm) / 2.54 * 72), int((1 + yCm) / 2.54 * 72)); };
    EXPECT_EQ(at(3, 3), QColor(Qt::red));
    EXPECT_EQ(at(5, 3), QColor(Qt::blue));
    EXPECT_EQ(at(3, 5), QColor(Qt::white));
    EXPECT_EQ(at(5, 5), QColor(Qt::white));
    // The box's top and left sides, the line, and the box's inside left blank.
    EXPECT_LT(at(3, 8).lightness(), 160);
    EXPECT_LT(at(1, 9).lightness(), 160);
    EXPECT_LT(at(3, 11).lightness(), 160);
    EXPECT_EQ(at(3, 9), QColor(Qt::white));

    // A character missing from the monospaced font: the document is still written, whole.
    sPrinter q;
    q.IniciaReporte();
    q.Imprime(QStringLiteral("Almacén 一号"), 20, 1);
    q.SaltoLinea();
    q.Imprime(QStringLiteral("segunda línea"), 20, 1);
    q.SaltoLinea();
    q.TerminaReporte();
    ASSERT_TRUE(q.GuardarPDF(pdf("raro.pdf")));
    const QString raro = pdfText(pdf("raro.pdf"));
    EXPECT_TRUE(raro.contains(QStringLiteral("Almacén"))) << raro.toStdString();
    EXPECT_TRUE(raro.contains(QStringLiteral("segunda línea"))) << raro.toStdString();
    if (!QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty()) {
        EXPECT_TRUE(raro.contains(QStringLiteral("一号"))) << raro.toStdString();
    }
}

// A long document leaves memory page by page (into a spool file in the temporary folder, gone
// with the document) and comes back whole: the page queries, the grid fitted to its widest line
// (written on the last page only) and the PDF.
TEST_F(Printing, LongDocumentsLeaveMemoryPageByPageAndComeBackWhole)
{
    QTemporaryDir temporal;
    const QByteArray antes = qgetenv("TMPDIR");
    const bool habia = qEnvironmentVariableIsSet("TMPDIR");
    qputenv("TMPDIR", temporal.path().toUtf8());
    // Files the process holds open there (the spool has no name on Linux: it is opened unlinked).
    const auto enTemporal = [&] {
        int n = 0;
        for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
            n += fd.symLinkTarget().startsWith(temporal.path());
        return n;
    };
    p.Titulo(QStringLiteral("Verificador de movimientos"));
    p.AnchosColumnas(QStringLiteral("9,30,11,11,11,11"));
    p.AgregaEncabezado(QStringLiteral("Empleado|Nombre|Entrada|Salida|Entrada|Salida"));
    const int porPagina = p.LineasRestantes();
    const int paginas = 400, renglones = paginas * porPagina;
    // Every fourth name with a character beyond Latin-1.
    const auto renglon = [](int i) {
        return QStringList{QString::number(i),
                           QStringLiteral("GARCÍA/PÉREZ/JOSÉ LUIS %1%2").arg(i % 97).arg(i % 4 ? QString() : QStringLiteral(" €")),
                           QStringLiteral("08:0%1").arg(i % 10),
                           QStringLiteral("14:00"), QStringLiteral("15:00"), QStringLiteral("17:3%1").arg(i % 10)};
    };
    for (int i = 1; i <= renglones; ++i) {
        for (const QString& campo : renglon(i)) p.Imprime(campo);
        if (i == renglones) p.Imprime(QStringLiteral("FIN"), 0, 160); // the widest line, on the last page
        p.SaltoLinea();
    }
    EXPECT_EQ(enTemporal(), 1);
    p.TerminaReporte();
    ASSERT_EQ(p.Paginas(), paginas);

    // The whole document's widest line sets the grid of the first page too.
    const QList<sPrinter::Campo> primera = p.CamposPagina(0), ultima = p.CamposPagina(paginas - 1);
    ASSERT_FALSE(primera.isEmpty());
    EXPECT_DOUBLE_EQ(primera.first().anchoColumna, ultima.first().anchoColumna);
    EXPECT_LT(primera.first().anchoColumna, 0.75 * 72 / 10); // narrower than the default 10 per inch
    for (int pagina : {0, paginas / 2, paginas - 1}) {
        const QStringList texto = p.TextoPagina(pagina);
        const int i = pagina * porPagina + 1;
        EXPECT_EQ(texto[5].simplified(), renglon(i).join(QLatin1Char(' '))) << pagina;
        EXPECT_TRUE(texto[0].endsWith(QStringLiteral("Página %1").arg(pagina + 1))) << pagina;
        EXPECT_TRUE(texto.join(QLatin1Char('\n')).contains(QStringLiteral("LUIS %1 €").arg((i + 3) / 4 * 4 % 97))) << pagina;
    }
    EXPECT_TRUE(p.TextoPagina(paginas - 1)[4 + porPagina].endsWith(QStringLiteral("FIN")));

    ASSERT_TRUE(p.GuardarPDF(pdf("largo.pdf")));
    EXPECT_EQ(qpdfRevisa(pdf("largo.pdf")), QString());
    const QStringList hojas = pdfPages(pdf("largo.pdf"));
    ASSERT_EQ(hojas.size(), paginas);
    EXPECT_TRUE(hojas[0].contains(QStringLiteral("GARCÍA/PÉREZ/JOSÉ LUIS 1 ")));
    EXPECT_TRUE(hojas[paginas / 2].contains(QStringLiteral("Página %1").arg(paginas / 2 + 1)));
    EXPECT_TRUE(hojas[paginas / 2].contains(QStringLiteral(" €"))) << hojas[paginas / 2].toStdString();
    EXPECT_TRUE(hojas[paginas - 1].contains(QRegularExpression(QStringLiteral("%1 +GARCÍA.*17:3%2 +FIN").arg(renglones).arg(renglones % 10))));

    // A new document lets go of the old one's file.
    p.IniciaReporte();
    EXPECT_EQ(enTemporal(), 0);
    if (habia) qputenv("TMPDIR", antes);
    else qunsetenv("TMPDIR"); // an empty TMPDIR breaks the programs later tests start
}

// Without a temporary folder to write in, the pages stay in memory: nothing is lost.
TEST_F(Printing, WithoutATemporaryFolderThePagesStayInMemory)
{
    const QByteArray antes = qgetenv("TMPDIR");
    const bool habia = qEnvironmentVariableIsSet("TMPDIR");
    qputenv("TMPDIR", dir.filePath(QStringLiteral("no/existe")).toUtf8());
    const int porPagina = p.LineasRestantes(), paginas = 300;
    for (int i = 1; i <= paginas * porPagina; ++i) {
        p.Imprime(QStringLiteral("Renglón %1 de la lista de asistencia del mes").arg(i), 0, 1);
        p.Imprime(QStringLiteral("JIMÉNEZ/NÚÑEZ/MÓNICA"), 0, 50);
        p.SaltoLinea();
    }
    p.TerminaReporte();
    if (habia) qputenv("TMPDIR", antes);
    else qunsetenv("TMPDIR"); // an empty TMPDIR breaks the programs later tests start
    ASSERT_EQ(p.Paginas(), paginas);
    EXPECT_TRUE(p.TextoPagina(paginas - 1).last().startsWith(QStringLiteral("Renglón %1 ").arg(paginas * porPagina)));
    ASSERT_TRUE(p.GuardarPDF(pdf("memoria.pdf")));
    const QStringList hojas = pdfPages(pdf("memoria.pdf"));
    ASSERT_EQ(hojas.size(), paginas);
    EXPECT_TRUE(hojas.last().contains(QRegularExpression(QStringLiteral("Renglón +%1 +de").arg(paginas * porPagina))));
}

// The preview draws the page it shows, and only that one: the page number box pages through the
// document, the keys too, and the zoom redraws the page at its size.
TEST(PrinterPreview, PagesThroughTheDocumentOnePageAtATime)
{
    sPrinter p;
    QImage primera, ultima;
    QString numero;
    int paginaConTecla = -1;
    QSize completa, doble;
    sPrinter::setPreviewHandler([&](sPrinter& s) {
        QTimer::singleShot(0, [&] {
            auto* w = dynamic_cast<VentanaVistaPrevia*>(QApplication::activeModalWidget());
            if (!w) return;
            auto* caja = w->findChild<QSpinBox*>(QStringLiteral("numero"));
            auto* hoja = w->findChild<QLabel*>(QStringLiteral("hoja"));
            numero = caja->text();
            const QString capturas = qEnvironmentVariable("KRONVALE_CAPTURAS");
            if (!capturas.isEmpty()) w->grab().save(QDir(capturas).filePath(QStringLiteral("vista-previa-pagina.png")));
            primera = hoja->pixmap().toImage();
            completa = hoja->pixmap().deviceIndependentSize().toSize();
            caja->setValue(3);
            ultima = hoja->pixmap().toImage();
            QApplication::setActiveWindow(w); // shortcuts need an active window, which offscreen gives none
            QTest::keyClick(w->focusWidget(), Qt::Key_PageUp);
            paginaConTecla = w->pagina();
            w->setZoom(200);
            doble = hoja->pixmap().deviceIndependentSize().toSize();
            QApplication::processEvents();
            if (!capturas.isEmpty()) w->grab().save(QDir(capturas).filePath(QStringLiteral("vista-previa-200.png")));
            w->close();
        });
        s.VistaPrevia();
    });
    p.IniciaReporte();
    p.Titulo(QStringLiteral("Vista preliminar de prueba"));
    for (int i = 0; i < 150; ++i) p.ImprimeRenglon(i < 61 ? QStringLiteral("línea %1").arg(i) : QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM %1").arg(i));
    p.TerminaReporte();
    sPrinter::setPreviewHandler({});
    ASSERT_EQ(p.Paginas(), 3);
    EXPECT_EQ(numero, QStringLiteral("Página 1 de 3"));
    ASSERT_FALSE(primera.isNull());
    ASSERT_FALSE(ultima.isNull());
    EXPECT_NE(primera, ultima);
    EXPECT_EQ(paginaConTecla, 1);
    // The whole letter page fits the window; at 200 % it is twice the page's size on screen.
    EXPECT_NEAR(double(completa.width()) / completa.height(), 215.9 / 279.4, 0.02);
    EXPECT_NEAR(doble.width(), 2 * 215.9 / 25.4 * QApplication::primaryScreen()->logicalDotsPerInchX(), 2);
}

TEST(PrinterPreview, OpensDrawsAndClosesWithoutAPrinter)
{
    sPrinter p;
    sPrinter::setPreviewHandler([](sPrinter& s) {
        // Close the modal preview as soon as it shows, after it has drawn the pages once.
        QTimer::singleShot(200, [] {
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
        });
        s.VistaPrevia();
    });
    p.IniciaReporte();
    p.Titulo(QStringLiteral("Vista preliminar de prueba"));
    for (int i = 0; i < 80; ++i) p.ImprimeRenglon(QStringLiteral("línea %1").arg(i));
    p.TerminaReporte();
    sPrinter::setPreviewHandler({});
    EXPECT_EQ(p.Paginas(), 2);
}

// Shows a one-line document titled titulo in the preview and there runs conGuardar with the
// preview's "Guardar como PDF" action; the preview closes after.
static void enLaVistaPrevia(const QString& titulo, const std::function<void(QAction* guardar)>& conGuardar)
{
    sPrinter p;
    sPrinter::setPreviewHandler([&](sPrinter& s) {
        QTimer::singleShot(0, [&] {
            auto* w = dynamic_cast<VentanaVistaPrevia*>(QApplication::activeModalWidget());
            if (!w) return;
            for (QAction* a : w->findChild<QToolBar*>()->actions())
                if (a->text() == QStringLiteral("Guardar como PDF")) conGuardar(a);
            w->close();
        });
        s.VistaPrevia();
    });
    p.IniciaReporte();
    p.Titulo(titulo);
    p.ImprimeRenglon(QStringLiteral("línea"));
    p.TerminaReporte();
    sPrinter::setPreviewHandler({});
}

// "Guardar como PDF" proposes the document's title as one file name in the home folder, also
// when the title holds dates written with slashes.
TEST(PrinterPreview, SaveProposesTheTitleAsOneFileName)
{
    QString propuesto;
    enLaVistaPrevia(QStringLiteral("Reporte de movimientos semanales del 02/03/2026 al 08/03/2026"), [&](QAction* guardar) {
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                propuesto = d->selectedFiles().value(0);
                d->reject();
            }
        });
        guardar->trigger();
    });
    EXPECT_EQ(propuesto, QDir::home().filePath(QStringLiteral("Reporte de movimientos semanales del 02-03-2026 al 08-03-2026.pdf")));
}

// "Guardar como PDF" opens on the home folder, where the company's file may be: looked at and
// cancelled there, it leaves the company the program's. Another process still finds it in use,
// keeps its journal, and reads at once what the program saves next.
TEST(PrinterPreview, GuardarComoPdfJuntoALaEmpresaLaDejaEnUso)
{
    TestDb db(Engine::Sqlite);
    ASSERT_TRUE(db.ok());
    nConnection& c = db.cnn();
    ASSERT_GE(c.execute(QStringLiteral("CREATE TABLE [PERMISOS] (ID INTEGER PRIMARY KEY, TEXTO TEXT)")), 0);
    ASSERT_GE(c.execute(QStringLiteral("INSERT INTO [PERMISOS] (TEXTO) VALUES ('antes')")), 0);
    const QString empresa = c.databaseName();
    struct Casa {
        QByteArray antes = qgetenv("HOME");
        ~Casa() { qputenv("HOME", antes); }
    } casa;
    qputenv("HOME", QFile::encodeName(QFileInfo(empresa).absolutePath()));
    // A report saved there before: the dialog shows it among what it lists.
    QFile anterior(QDir::home().filePath(QStringLiteral("Prenómina anterior.pdf")));
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
    anterior.close();
    bool listado = false;
    enLaVistaPrevia(QStringLiteral("Prenómina"), [&](QAction* guardar) { listado = cierraTrasListar([guardar] { guardar->trigger(); }); });
    EXPECT_TRUE(listado);
    OtroProceso otro(empresa);
    EXPECT_EQ(otro.cerrojos().toStdString(), "base=lectura memoria=lectura");
    EXPECT_TRUE(otro.abreYCierraDejandoElWal());
    ASSERT_GE(c.execute(QStringLiteral("INSERT INTO [PERMISOS] (TEXTO) VALUES ('después')")), 0);
    EXPECT_EQ(otro.lee(QStringLiteral("SELECT COUNT(*) FROM PERMISOS")).toStdString(), "2");
}
