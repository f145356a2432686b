// The window that prints one employee's punches from the punch backup file, driven offscreen.
#include "DevicesFixture.h"
#include "common/PdfText.h"
#include "common/Reportes.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "devices/RegistroDevices.h"
#include "devices/UT_LISTARCHECADAS.h"

#include <QFile>
#include <QRegularExpression>
#include <memory>

using namespace kvtest;
using namespace kv::devices;

namespace {
// Drives the punch listing window without showing it: the tests point FILE_OUT at a backup file,
// fill the window's boxes and press the bar's buttons by calling its click handler. The preview
// handler takes the place of a preview on screen and counts the reports in m_vistas, so a test can
// tell whether anything was printed. The printed text is then read back from the shared printer's
// page and once more from the PDF.
class ListadoVentana : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        sPrinter::setPreviewHandler([this](sPrinter&) { ++m_vistas; });
    }
    void TearDown() override
    {
        // The handler is set through a static call and captures this fixture, so it has to be
        // removed before the fixture is destroyed.
        sPrinter::setPreviewHandler({});
        DevicesTest::TearDown();
    }
    void escribir(const QString& path, const QByteArray& data)
    {
        QFile f(path);
        // A failed ASSERT leaves only this helper, and the calling test goes on. The QFile closes
        // at the end of the scope, so the data is on disk before the window reads it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // Gives one 23-character record: the employee already padded to eight digits, the day, the
    // time and a fixed 000 tail. For example, 00000007, 010324 and 080000 give
    // 00000007010324080000000.
    static QByteArray rec(const char* emp, const char* ddmmyy, const char* hhmmss)
    {
        return QByteArray(emp) + ddmmyy + hhmmss + "000";
    }
    int m_vistas = 0;
};
} // namespace

TEST_P(ListadoVentana, PrintsTheEmployeesDistinctPunchesByDate)
{
    empleado(7, 1);
    const QString path = archivo(QStringLiteral("checadas.txt"));
    QByteArray data = "[Reloj 1]\r\n";
    // Three records, one of another employee.
    data += rec("00000007", "010324", "080000") + rec("00000008", "010324", "080100") + rec("00000007", "010324", "170000") + "\r\n";
    // The same punch downloaded again, the last minute of the range and a day after it.
    data += rec("00000007", "010324", "080000") + rec("00000007", "030324", "235900") + rec("00000007", "040324", "000000") + "\r\n";
    // Eight distinct times on one day.
    for (int h = 6; h <= 13; ++h) data += rec("00000007", "020324", QByteArray::number(h).rightJustified(2, '0') + "1500");
    // The loop gave 06:15 to 13:15, one time more than the seven that fit on a printed line.
    data += "\r\n";
    escribir(path, data);
    // The setting has to be in place before the window is built, because its first box is expected
    // to show the path straight away.
    ajuste(QStringLiteral("FILE_OUT"), path);

    UT_LISTARCHECADAS w;
    EXPECT_EQ(w.nText1[0]->Text().toString(), path);
    EXPECT_EQ(w.nText1[2]->Text().toDate(), QDate::currentDate());
    EXPECT_EQ(w.nText1[3]->Text().toDate(), QDate::currentDate());
    w.nText1[1]->setText(7);
    w.nText1[2]->setText(QDate(2024, 3, 1));
    w.nText1[3]->setText(QDate(2024, 3, 3));
    int estiloDurante = -1;
    // This replaces the fixture's handler, so it must count the preview itself. It runs while the
    // click is still being handled, which is when the bar should offer nothing but Cancel.
    sPrinter::setPreviewHandler([&](sPrinter&) {
        ++m_vistas;
        estiloDurante = w.nNavigation1->Style();
    });
    w.nNavigation1_Click(NavPrint);
    ASSERT_EQ(m_vistas, 1);
    EXPECT_EQ(estiloDurante, int(Cancel_Only));
    EXPECT_EQ(w.nNavigation1->Style(), int(Print_Back));

    sPrinter& p = kv::printer();
    const QStringList pagina = p.TextoPagina(0);
    const qsizetype titulo = pagina.indexOf(QRegularExpression(QStringLiteral("^\\s*Registros empleado:.*")));
    ASSERT_GE(titulo, 0) << pagina.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(pagina[titulo].trimmed(), QStringLiteral("Registros empleado: 7 PEREZ LOPEZ JUAN Del: 01/03/2024 al 03/03/2024"));
    // The column headings (a blank line, then "Fecha" and "Registro" over each column of times),
    // then one line per date and a second one for the day of eight times.
    const qsizetype cabeza = pagina.indexOf(QRegularExpression(QStringLiteral("^Fecha              Registro      Registro .*Registro$")));
    ASSERT_GT(cabeza, titulo);
    EXPECT_TRUE(pagina[cabeza - 1].trimmed().isEmpty());
    QStringList datos;
    for (qsizetype i = cabeza + 1; i < pagina.size(); ++i)
        if (!pagina[i].trimmed().isEmpty()) datos << pagina[i];
    ASSERT_EQ(datos.size(), 4) << datos.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(datos[0], QStringLiteral("01/03/2024         08:00:00      17:00:00"));
    EXPECT_TRUE(datos[1].startsWith(QStringLiteral("02/03/2024         06:15:00      07:15:00")));
    // The first time starts at offset 19 and each one takes 14 characters, so the seventh starts
    // at 19 + 6 * 14 = 103.
    EXPECT_EQ(datos[1].mid(103), QStringLiteral("12:15:00")); // the seventh time at column 104
    // The 19 blanks stand where the date would be: a continuation line does not repeat it.
    EXPECT_EQ(datos[2], QString(19, QLatin1Char(' ')) + QStringLiteral("13:15:00"));
    EXPECT_EQ(datos[3], QStringLiteral("03/03/2024         23:59:00"));

    // The same text reaches the PDF.
    const QString pdf = guardarReporte(m_dir, QStringLiteral("registros-empleado.pdf"), p);
    ASSERT_FALSE(pdf.isEmpty());
    const QString texto = pdfText(pdf, false);
    EXPECT_TRUE(texto.contains(QStringLiteral("Registros empleado: 7"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Del: 01/03/2024 al 03/03/2024")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Registro")));
    EXPECT_TRUE(texto.contains(QStringLiteral("23:59:00")));
    EXPECT_FALSE(texto.contains(QStringLiteral("08:01:00"))); // the other employee
    EXPECT_FALSE(texto.contains(QStringLiteral("04/03/2024")));
}

TEST_P(ListadoVentana, MissingFileAndBarButtons)
{
    ajuste(QStringLiteral("FILE_OUT"), archivo(QStringLiteral("no-existe.txt")));
    UT_LISTARCHECADAS w;
    w.nNavigation1_Click(NavPrint); // no employee yet
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Seleccione el empleado."));
    w.nText1[1]->setText(7);
    boxes().queue(kv::vbYes);
    w.nNavigation1_Click(NavPrint);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Ocurrió un error al tratar de abrir el archivo de checadas, por favor verifique"));
    EXPECT_EQ(m_vistas, 0); // nothing printed
    EXPECT_EQ(w.nNavigation1->Style(), int(Print_Back));

    // Button 0 asks the printing component to stop.
    kv::printer().setCancelado(false);
    w.nNavigation1_Click(navcancel);
    EXPECT_TRUE(kv::printer().Cancelado());
    // The printer object is shared, so the flag is lowered again to keep it from reaching whatever
    // prints next.
    kv::printer().setCancelado(false);
}

TEST_P(ListadoVentana, OpensByItsProgramId)
{
    kv::Registro r;
    // The registration has to come before Buscar, which looks the program up by its id. What crear
    // returns is held as a plain QWidget, and the cast then proves which window it is.
    kv::devices::registrar(r);
    const mEngine::Programa* prog = mEngine::Buscar(QStringLiteral("UT_LISTARCHECADAS"));
    ASSERT_NE(prog, nullptr);
    std::unique_ptr<QWidget> w(prog->crear());
    ASSERT_NE(dynamic_cast<UT_LISTARCHECADAS*>(w.get()), nullptr);
}

KV_DB_TEST_SUITE(ListadoVentana);
