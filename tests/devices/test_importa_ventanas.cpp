// The punch-file import windows: settings restored and written, checks before an import, the
// staged and placed punches, the counts and the closing message.
#include "DevicesFixture.h"
#include "common/Teclea.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/Globales.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "devices/HE_ImportaChecadas.h"
#include "devices/HE_IMPORTARUSB.h"
#include "devices/HE_IMPORTATXT.h"
#include "devices/Relojes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace kvtest;
using namespace kv::devices;

namespace {
// Drives the two import windows, HE_IMPORTATXT and HE_IMPORTARUSB, from the stored settings to the
// closing message. A test writes a punch file with escribir, fills in the controls and presses the
// import button, mostly by calling nButton1_Click(0), which returns when the import is over. It
// then reads the message boxes, the captions, the staging table Checadas Temporales, the raw log
// and the day rows. Answers to questions are queued before the click, and boxes() is cleared
// between imports so that prompt 0 belongs to the latest one. Insta::swEmpresa is global and is
// set before the window is built.
class ImportaVentanas : public DevicesTest {
protected:
    // The base set-up can skip the test without leaving this function, so the shift and the
    // employees are added after asking IsSkipped.
    void SetUp() override
    {
        DevicesTest::SetUp();
        if (IsSkipped()) return;
        turno(1, QStringLiteral("800|1700|0|0"));
        for (long e : {1, 2, 3, 12, 25, 123}) empleado(e, 1);
    }
    // The edition is a global that outlives the window; put back to 0 here, it cannot change which
    // boxes the next test sees.
    void TearDown() override
    {
        Insta::swEmpresa = 0;
        DevicesTest::TearDown();
    }
    // Writes the text as UTF-8 over any file of that name and returns its path. The QFile closes
    // as it goes out of scope, so the bytes are on disk before a window opens the file. EXPECT is
    // used because ASSERT needs a function that returns void.
    QString escribir(const QString& nombre, const QString& texto)
    {
        QFile f(archivo(nombre));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
        return f.fileName();
    }
    // Eight digits of number, twelve of date and time, three zeros, with no line end, so two
    // records can share a line. Employee 1 on 12 March 2024 at 8:00 gives 00000001120324080000000.
    static QString registro(long emp, const QDateTime& t)
    {
        return QString::number(emp).rightJustified(8, QLatin1Char('0')) + t.toString(QStringLiteral("ddMMyyHHmmss")) + QStringLiteral("000");
    }
    // Counts the raw log and not the day rows, so a day cleared by reprocessing does not lower the
    // number.
    long punches(long emp) { return contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_EMPCVE = %1").arg(emp)); }
    QString ajusteLeido(const QString& clave) { return RutinasAsistencia::RegisterGet(clave); }
};
} // namespace

TEST_P(ImportaVentanas, TextImportStagesPlacesCountsAndRemembersTheFile)
{
    const QDate d(2024, 3, 12);
    // A bracketed title, then one line holding two records, then a record of another employee.
    const QString txt = escribir(QStringLiteral("reloj.txt"), QStringLiteral("[Reloj 1]\n") + registro(1, QDateTime(d, QTime(8, 0)))
                                                                  + registro(1, QDateTime(d, QTime(17, 0))) + QStringLiteral("\n")
                                                                  + registro(2, QDateTime(d, QTime(7, 55))) + QStringLiteral("\n"));
    // Stored before the window is built, which shows them in its boxes further down.
    ajuste(QStringLiteral("FILE_IMPORT"), QStringLiteral("/otro/archivo.txt"));
    ajuste(QStringLiteral("FILE_UNION"), QStringLiteral("/carpeta"));
    ajuste(QStringLiteral("REL_BIOSTAR"), QStringLiteral("1"));

    HE_IMPORTATXT w;
    w.show(); // painted once, offscreen
    QCoreApplication::processEvents();
    EXPECT_EQ(w.txtArchivo->Text().toString(), QStringLiteral("/otro/archivo.txt"));
    EXPECT_EQ(w.txtRuta->Text().toString(), QStringLiteral("/carpeta"));
    EXPECT_TRUE(w.chkBiostar->Value());
    EXPECT_TRUE(w.nCheck1[0]->Value());
    EXPECT_FALSE(w.txtFecha->isEnabled());
    EXPECT_EQ(w.txtFecha->Text().toDate(), QDate::currentDate());
    EXPECT_FALSE(w.chkExterno->isVisibleTo(&w)); // only for edition 12
    EXPECT_EQ(w.txtArchivo->Caption(), QStringLiteral("Seleccione archivo .txt, .uni o .csv")); // every kind it reads

    // The BioStar box is stored at each click.
    w.chkBiostar->setValue(false);
    // setValue changes the box from code; the click is emitted by hand because storing hangs on
    // that signal.
    emit w.chkBiostar->Click();
    EXPECT_EQ(ajusteLeido(QStringLiteral("REL_BIOSTAR")), QStringLiteral("0"));

    // A missing file is refused before anything is staged or stored.
    w.txtArchivo->setText(archivo(QStringLiteral("no-existe.txt")));
    w.nButton1_Click(0);
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_EQ(boxes().prompts().at(0), QStringLiteral("Ruta inválida. Favor de verificar la ruta del archivo."));
    // The old path is still stored, so the refusal came before the settings were written.
    EXPECT_EQ(ajusteLeido(QStringLiteral("FILE_IMPORT")), QStringLiteral("/otro/archivo.txt"));
    boxes().clear();

    w.txtArchivo->setText(txt);
    w.txtRuta->setText(QStringLiteral("/nueva"));
    w.nButton1_Click(0);
    // The flag stays up after the import has finished and while the window is open; the next test
    // shows it going down with the window.
    EXPECT_TRUE(Globales::gbProcesoBatch);
    ASSERT_EQ(boxes().prompts().size(), 1);
    // The shared line gives two punches and the last line one. The bracketed title is neither
    // placed nor counted as refused.
    EXPECT_EQ(boxes().prompts().at(0), QStringLiteral("Proceso terminado.\n\nChecadas colocadas: 3\nChecadas rechazadas: 0"));
    EXPECT_EQ(boxes().titles().at(0), QStringLiteral("Importación de checadas"));
    EXPECT_EQ(w.lblRegistros->Caption(), QStringLiteral("3"));
    EXPECT_EQ(w.lblEmpleados->Caption(), QStringLiteral("2"));
    EXPECT_EQ(punches(1), 2);
    EXPECT_EQ(punches(2), 1);
    // The second punch of the day goes to REG_SALIDA2, with 17:00 written as 17001.
    EXPECT_EQ(contar(QStringLiteral("SELECT REG_SALIDA2 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 1")), 17001);
    EXPECT_TRUE(logText().contains(QStringLiteral("   Registros procesados  -> 3")));
    EXPECT_EQ(ajusteLeido(QStringLiteral("FILE_IMPORT")), txt);
    // The folder for merging is stored by the import too, although no merge was run.
    EXPECT_EQ(ajusteLeido(QStringLiteral("FILE_UNION")), QStringLiteral("/nueva"));
    EXPECT_TRUE(w.nButton1[0]->isEnabled());
    EXPECT_TRUE(w.nButton1[1]->isEnabled());
    EXPECT_FALSE(w.importando());
}

TEST_P(ImportaVentanas, ClosingTheTextImportClearsTheBatchFlag)
{
    {
        // The inner block ends the window's life before the last check. An empty file is enough to
        // raise the flag, so no punches are needed here.
        HE_IMPORTATXT w;
        w.txtArchivo->setText(escribir(QStringLiteral("vacio.txt"), QString()));
        w.nButton1_Click(0);
        EXPECT_TRUE(Globales::gbProcesoBatch);
    }
    EXPECT_FALSE(Globales::gbProcesoBatch);
}

TEST_P(ImportaVentanas, CsvFileLosesItsHeaderLine)
{
    // Both lines have the same shape, so only their position can make the first a header. The
    // second brings 08:00 and 17:05, hence two punches; four would mean that the header was read
    // as data. The capitals in .CSV check that the extension is known in either case.
    const QString csv = escribir(QStringLiteral("exporta.CSV"), QStringLiteral("25,x,x,12/03/2024,x,08:00,,17:05,\n"
                                                                               "25,x,x,13/03/2024,x,08:00,,17:05,\n"));
    HE_IMPORTATXT w;
    w.txtArchivo->setText(csv);
    w.nButton1_Click(0);
    EXPECT_EQ(punches(25), 2); // the first line is a header
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 25 AND REG_FCH = ")
                     + Sql::sqlDate(QDate(2024, 3, 13))),
              1);
}

TEST_P(ImportaVentanas, ReprocessPairAndItsDate)
{
    HE_IMPORTATXT w;
    // The two boxes work as a pair: choosing one turns the other off, and the date can be typed
    // only while the reprocess box is on.
    w.nCheck1_Click(1);
    EXPECT_TRUE(w.nCheck1[1]->Value());
    EXPECT_FALSE(w.nCheck1[0]->Value());
    EXPECT_TRUE(w.txtFecha->isEnabled());
    w.nCheck1_Click(1); // clicking the box that is on keeps it on
    EXPECT_TRUE(w.nCheck1[1]->Value());
    w.nCheck1_Click(0);
    EXPECT_TRUE(w.nCheck1[0]->Value());
    EXPECT_FALSE(w.nCheck1[1]->Value());
    EXPECT_FALSE(w.txtFecha->isEnabled());

    // Reprocessing from the 1st with a file of the 3rd: the earlier day rows of the employee in
    // the file end without punches once the user agrees.
    const QDate d1(2024, 3, 1);
    // A separate importer places punches on 1 and 2 March, giving the reprocessing something to
    // clear.
    HE_ImportaChecadas pre(Relojes::Rich1());
    pre.procesador().Inicializa(Relojes::Rich1(), 1);
    pre.procesador().Inserta_Checada(3, QDateTime(d1, QTime(8, 0)), false, 0, QString(), false, false, false, false, 0);
    pre.procesador().Inserta_Checada(3, QDateTime(d1.addDays(1), QTime(8, 0)), false, 0, QString(), false, false, false, false, 0);
    w.txtArchivo->setText(escribir(QStringLiteral("dia3.txt"), registro(3, QDateTime(d1.addDays(2), QTime(8, 0))) + QStringLiteral("\n")));
    w.nCheck1_Click(1);
    w.txtFecha->setText(d1);
    // Reprocessing asks before it clears, so there are two prompts: the question at 0 and the
    // closing message at 1.
    boxes().queue(kv::vbYes);
    w.nButton1_Click(0);
    ASSERT_EQ(boxes().prompts().size(), 2);
    EXPECT_TRUE(boxes().prompts().at(0).contains(QStringLiteral("¿Desea continuar?")));
    EXPECT_EQ(boxes().prompts().at(1), QStringLiteral("Proceso terminado.\n\nChecadas colocadas: 1\nChecadas rechazadas: 0"));
    // Of the three days only the 3rd has an entry: the 1st and 2nd were cleared and the file
    // brings nothing for them.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 3 AND REG_ENTRADA1 > 0")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT REG_ENTRADA1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 3 AND REG_FCH = ")
                     + Sql::sqlDate(d1.addDays(2))),
              8001);
    // Two punches from the preparation and one from the file.
    EXPECT_EQ(punches(3), 3); // the raw log keeps every punch
}

// A clerk at the text import: the file's path typed into its box, "Reprocesar checadas
// anteriores y nuevas" ticked with the space bar, the date typed, "Importar" pressed from the
// keyboard; each box reached by Tab in the window's order.
TEST_P(ImportaVentanas, AClerkImportsAFileByKeysReprocessingFromATypedDate)
{
    const QDate d1(2024, 3, 1);
    HE_ImportaChecadas pre(Relojes::Rich1());
    pre.procesador().Inicializa(Relojes::Rich1(), 1);
    pre.procesador().Inserta_Checada(3, QDateTime(d1, QTime(8, 0)), false, 0, QString(), false, false, false, false, 0);
    pre.procesador().Inserta_Checada(3, QDateTime(d1.addDays(1), QTime(8, 0)), false, 0, QString(), false, false, false, false, 0);
    const QString txt = escribir(QStringLiteral("dia3.txt"), registro(3, QDateTime(d1.addDays(2), QTime(8, 0))) + QStringLiteral("\n"));

    HE_IMPORTATXT w;
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    // Key presses go to the widget that has the focus, so the rest means nothing unless the window
    // is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 1000));
    ASSERT_TRUE(teclea(w.txtArchivo, txt));
    EXPECT_EQ(w.txtArchivo->Text().toString(), txt);
    // teclea leaves the focus on the following box, which is why no Tab is sent between the path
    // and this check.
    EXPECT_TRUE(enFoco(w.nCheck1[0])); // "Checadas nuevas", on as the window opens
    QTest::keyClick(foco(), Qt::Key_Tab);
    ASSERT_TRUE(enFoco(w.nCheck1[1]));
    QTest::keyClick(foco(), Qt::Key_Space);
    EXPECT_TRUE(w.nCheck1[1]->Value());
    EXPECT_FALSE(w.nCheck1[0]->Value());
    QTest::keyClick(foco(), Qt::Key_Tab);
    ASSERT_TRUE(enFoco(w.txtFecha)); // enabled by the reprocess box, today's date in it
    EXPECT_EQ(w.txtFecha->Text().toDate(), QDate::currentDate());
    // Day first: this is 1 March, not 3 January. The focus ends on the BioStar box without a Tab
    // sent from here.
    tecleaAqui(QStringLiteral("01/03/2024"));
    EXPECT_EQ(w.txtFecha->Text().toDate(), d1);
    EXPECT_TRUE(enFoco(w.chkBiostar));
    QTest::keyClick(foco(), Qt::Key_Tab);
    ASSERT_TRUE(enFoco(w.nButton1[0]));
    // The import runs inside the key press that follows, so the answer has to be waiting already.
    boxes().queue(kv::vbYes);
    QTest::keyClick(foco(), Qt::Key_Space);
    ASSERT_EQ(boxes().prompts().size(), 2);
    EXPECT_EQ(boxes().prompts().at(1), QStringLiteral("Proceso terminado.\n\nChecadas colocadas: 1\nChecadas rechazadas: 0"));
    EXPECT_EQ(w.lblRegistros->Caption(), QStringLiteral("1"));
    EXPECT_EQ(w.lblEmpleados->Caption(), QStringLiteral("1"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 3 AND REG_ENTRADA1 > 0")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT REG_ENTRADA1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 3 AND REG_FCH = ")
                     + Sql::sqlDate(d1.addDays(2))),
              8001);
    EXPECT_EQ(ajusteLeido(QStringLiteral("FILE_IMPORT")), txt);
}

TEST_P(ImportaVentanas, ExternalFormatNeedsItsPathAndTabsGateTheImport)
{
    // Edition 12 is set before the window is built, since the external format box is shown for it.
    Insta::swEmpresa = 12;
    HE_IMPORTATXT w;
    EXPECT_TRUE(w.chkExterno->isVisibleTo(&w));
    w.chkExterno->setValue(true);
    // The file holds a good record, so the refusal below can come only from the undefined external
    // path, and no punch gets in.
    w.txtArchivo->setText(escribir(QStringLiteral("x.txt"), registro(1, QDateTime(QDate(2024, 3, 12), QTime(8, 0)))));
    w.nButton1_Click(0);
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_EQ(boxes().prompts().at(0),
              QStringLiteral("No se ha definido la ruta para el archivo externo. Verificar Parámetros del sistema."));
    EXPECT_EQ(punches(1), 0);

    // The import button belongs to tab 1: it goes off on tab 2 and comes back on return.
    w.nTabStrip1->setTabSelected(2);
    EXPECT_FALSE(w.nButton1[0]->isEnabled());
    w.nTabStrip1->setTabSelected(1);
    EXPECT_TRUE(w.nButton1[0]->isEnabled());
}

TEST_P(ImportaVentanas, MergeFromTheWindow)
{
    // The blank in the folder name checks that the path is not cut at a space.
    QDir().mkpath(archivo(QStringLiteral("uno dos")));
    escribir(QStringLiteral("uno dos/a.txt"), QStringLiteral("A\n"));
    escribir(QStringLiteral("uno dos/b.txt"), QStringLiteral("B\n"));
    HE_IMPORTATXT w;
    w.txtRuta->setText(archivo(QStringLiteral("uno dos")));
    w.nUnir_Click();
    // The name carries today's date as ddMMyy; on 12 March 2024 it would be
    // UnionTotalChecadas-120324.uni.
    const QString nombre = QStringLiteral("UnionTotalChecadas-") + QDate::currentDate().toString(QStringLiteral("ddMMyy")) + QStringLiteral(".uni");
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_EQ(boxes().prompts().at(0), QStringLiteral("Proceso terminado. Se unieron todos los archivos en el nuevo archivo ") + nombre);
    // The contents are joined in the order of the file names, a.txt and then b.txt, and the result
    // is written in the same folder.
    EXPECT_EQ(leerArchivo(archivo(QStringLiteral("uno dos/")) + nombre), QStringLiteral("A\nB\n"));
}

TEST_P(ImportaVentanas, UsbImportSendsTheCostCentreAndHonoursTheStartDate)
{
    // Two layouts in one file: tabs with four more fields after the time, and a number and time
    // parted by a blank. The empty line at the end must not count.
    const QString dat = escribir(QStringLiteral("usb.dat"), QStringLiteral("     12\t2024-03-11 08:00:00\t1\t0\t1\t0\n"
                                                                           "     12\t2024-03-12 08:00:00\t1\t0\t1\t0\n"
                                                                           "    123 2024-03-12 07:45:10\n"
                                                                           "\n"));
    ajuste(QStringLiteral("FILE_IMPUSB"), QStringLiteral("/antes.dat"));
    HE_IMPORTARUSB w;
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.txtArchivo->Text().toString(), QStringLiteral("/antes.dat"));
    // Without edition 121 the special layout box is hidden and the file dialog offers dat; a later
    // test checks the other side.
    EXPECT_FALSE(w.chkVorda->isVisibleTo(&w));
    EXPECT_EQ(w.txtArchivo->DialogDefaultExt(), QStringLiteral("dat"));

    // A path of blanks counts as no path and gets the same message as a missing file.
    w.txtArchivo->setText(QStringLiteral("   "));
    w.nButton1_Click(0);
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_EQ(boxes().prompts().at(0), QStringLiteral("Ruta inválida. Favor de verificar la ruta del archivo."));
    boxes().clear();

    w.txtArchivo->setText(dat);
    w.txtCcto->setText(QStringLiteral("12"));
    w.txtDepto->setText(QStringLiteral("7"));
    w.txtFecha->setText(QDate(2024, 3, 12));
    w.nButton1_Click(0);
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_TRUE(boxes().prompts().at(0).startsWith(QStringLiteral("Proceso terminado.\n\nChecadas colocadas: "))) << boxes().prompts().at(0).toStdString();
    EXPECT_EQ(boxes().titles().at(0), QStringLiteral("Importación de checadas en USB"));
    // Three punches are in the file, but the one of the 11th falls before the start date and is
    // left out of the count.
    EXPECT_EQ(w.lblRegistros->Caption(), QStringLiteral("2"));
    EXPECT_EQ(w.lblEmpleados->Caption(), QStringLiteral("2"));
    EXPECT_EQ(ajusteLeido(QStringLiteral("FILE_IMPUSB")), dat);
    // The staged rows stay until the next import: every one carries the typed text.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Checadas Temporales] WHERE CCTODEPTO = '12 7'")), 2);
    EXPECT_EQ(punches(12), 1); // the 11th is before the start date
    EXPECT_EQ(punches(123), 1);
    EXPECT_TRUE(w.nButton1[0]->isEnabled());

    // Again, with empty cost centre fields and no start date: nothing is sent with the punches.
    boxes().clear();
    w.txtArchivo->setText(escribir(QStringLiteral("usb2.dat"), QStringLiteral("     12\t2024-03-11 08:00:00\t1\t0\t1\t0\n")));
    w.txtCcto->setText(QString());
    w.txtDepto->setText(QString());
    w.txtFecha->setText(QDate());
    w.nButton1_Click(0);
    // COALESCE lets an empty text and a NULL pass alike. A count of 1 also shows that the two rows
    // of the previous import are gone from the staging table.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Checadas Temporales] WHERE COALESCE(CCTODEPTO, '') = ''")), 1);
    // With no start date the punch of the 11th is now accepted: one from before plus this one.
    EXPECT_EQ(punches(12), 2);
}

// A real USB export, with a byte order mark and CR LF endings: lines that carry a name after
// the number, a ten-digit number or an employee 0 are refused, counted and named in the closing
// message and the log; long runs of leading blanks are read whole; an early line is passed over
// and counted; an empty line is nothing. Only the good lines are staged, each at its own second.
TEST_P(ImportaVentanas, UsbImportRefusesAndNamesEveryLineOutOfTheLayout)
{
    // These two employees exist so that a wrong reading would leave a trace: 60 joined with the 4
    // inside the name gives 604, and 46 with its 4 gives 464. Without them such a punch might go
    // unnoticed.
    empleado(604, 1);
    empleado(464, 1);
    const QStringList lineas{
        QString(QChar(0xFEFF)) + "1\t2024-03-12 07:55:00\t1\t0\t1\t0",
        "60\tTka4enko\t2024-03-12 08:00:00\t1\t0\t1\t0",
        "46\tSemen4en\t2024-03-12 08:01:00\t1\t0\t1\t0",
        "1000000002\t2024-03-12 08:02:00\t1\t0\t1\t0",
        "",
        "           2\t2024-03-12 08:03:07\t1\t0\t1\t0",
        "              3\t2024-03-12 08:04:09\t1\t0\t1\t0",
        "0\t2024-03-12 08:05:00\t1\t0\t1\t0",
        "25\t2024-03-11 08:00:00\t1\t0\t1\t0",
        "25\t2024-03-12 08:06:00\t1\t0\t1\t0",
    };
    HE_IMPORTARUSB w;
    w.txtArchivo->setText(escribir(QStringLiteral("exporta.dat"), lineas.join("\r\n") + "\r\n"));
    w.txtFecha->setText(QDate(2024, 3, 12));
    w.nButton1_Click(0);

    const QDate d(2024, 3, 12);
    // Looks for the exact second, so a reading that dropped the seconds of 08:03:07 or 08:04:09
    // would fail.
    const auto etapa = [&](long emp, const QTime& h) {
        return contar(QStringLiteral("SELECT COUNT(*) FROM [Checadas Temporales] WHERE EmpCve = %1 AND Checada = ").arg(emp)
                      + Sql::sqlDateTime(QDateTime(d, h)));
    };
    // Ten lines in all: four good, four refused, one early and one empty.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Checadas Temporales]")), 4);
    EXPECT_EQ(etapa(1, QTime(7, 55)), 1);
    EXPECT_EQ(etapa(2, QTime(8, 3, 7)), 1);
    EXPECT_EQ(etapa(3, QTime(8, 4, 9)), 1);
    EXPECT_EQ(etapa(25, QTime(8, 6)), 1);
    // Besides the two joined numbers, this looks for the ten-digit number whole and for its first
    // nine digits, 100000000, in case it was cut to fit.
    for (long e : {604L, 464L, 100000000L, 1000000002L}) EXPECT_EQ(punches(e), 0) << e;
    EXPECT_EQ(w.lblRegistros->Caption(), QStringLiteral("4"));

    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_EQ(boxes().prompts().at(0).toStdString(),
              QStringLiteral("Proceso terminado.\n\nChecadas colocadas: 4\nChecadas rechazadas: 0"
                             "\n\n1 línea con fecha anterior al 12/03/2024 se pasó por alto."
                             "\n\n4 líneas no se importaron por no ser un registro de checada válido:\nLínea 2: registro no "
                             "válido: %1\nLínea 3: registro no válido: %2\nLínea 4: registro no válido: %3\nLínea 8: número de "
                             "empleado 0: %4")
                  .arg(lineas[1], lineas[2], lineas[3], lineas[7])
                  .toStdString());
    // The window writes to the shared log Relojes::Rich1(), where the refused lines are named as
    // well.
    const QString bitacora = Relojes::Rich1()->text();
    EXPECT_TRUE(bitacora.contains(QStringLiteral("Línea 2: registro no válido: ") + lineas[1])) << bitacora.toStdString();
    EXPECT_TRUE(bitacora.contains(QStringLiteral("Línea 4: registro no válido: ") + lineas[3])) << bitacora.toStdString();
    EXPECT_TRUE(bitacora.contains(QStringLiteral("Línea 8: número de empleado 0: ") + lineas[7])) << bitacora.toStdString();
    EXPECT_TRUE(bitacora.contains(QStringLiteral("Líneas no válidas     -> 4"))) << bitacora.toStdString();
}

TEST_P(ImportaVentanas, UsbCanteenAndSpecialLayoutOfEdition121)
{
    // Set before building the window, which then shows the special layout box and offers csv as
    // the extension.
    Insta::swEmpresa = 121;
    HE_IMPORTARUSB w;
    EXPECT_TRUE(w.chkVorda->isVisibleTo(&w));
    EXPECT_EQ(w.txtArchivo->DialogDefaultExt(), QStringLiteral("csv"));
    // The special layout: a header line, then up to four times per line.
    w.txtArchivo->setText(escribir(QStringLiteral("vorda.csv"), QStringLiteral("emp,e1,s1,e2,s2,fecha\n7,800,1400,,1830,12/03/2024\n")));
    empleado(7, 1);
    w.chkVorda->setValue(true);
    w.nButton1_Click(0);
    // The line gives 800, 1400 and 1830; the third time is empty and makes no punch.
    EXPECT_EQ(punches(7), 3);

    // Every punch of the file to the canteen: nothing is staged.
    w.chkVorda->setValue(false);
    w.txtArchivo->setText(escribir(QStringLiteral("comedor.dat"), QStringLiteral("    123 2024-03-12 13:05:00\n")));
    w.chkComedor->setValue(true);
    w.nButton1_Click(0);
    // Zero also means that the rows staged by the import just before were removed.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Checadas Temporales]")), 0);
    // The canteen punch shows in the processor's own counter, reached through the importer that
    // the window keeps.
    EXPECT_EQ(w.importador().procesador().m_lEmpComidas, 1);
}

TEST_P(ImportaVentanas, MalformedLinesAreReportedWithTheirNumbersAndTheOpenErrorHasOneButton)
{
    const QDate d(2024, 3, 12);
    const QString txt = escribir(QStringLiteral("malas.txt"), registro(1, QDateTime(d, QTime(8, 0))) + QStringLiteral("\nbasura\n\n")
                                                                  + registro(2, QDateTime(d, QTime(8, 5))) + QStringLiteral("\n12345\n"));
    HE_IMPORTATXT w;
    w.txtArchivo->setText(txt);
    w.nButton1_Click(0);
    ASSERT_EQ(boxes().prompts().size(), 1);
    const QString fin = boxes().prompts().at(0);
    EXPECT_TRUE(fin.startsWith(QStringLiteral("Proceso terminado.")));
    EXPECT_TRUE(fin.contains(QStringLiteral("2 líneas no se importaron"))) << fin.toStdString();
    EXPECT_TRUE(fin.contains(QStringLiteral("Línea 2: registro no válido: basura"))) << fin.toStdString();
    EXPECT_TRUE(fin.contains(QStringLiteral("Línea 5: registro no válido: 12345"))) << fin.toStdString();
    EXPECT_TRUE(Relojes::Rich1()->text().contains(QStringLiteral("Líneas no válidas     -> 2")));
    EXPECT_EQ(punches(1), 1);
    EXPECT_EQ(punches(2), 1);
    // A clean file ends with the plain message.
    boxes().clear();
    w.txtArchivo->setText(escribir(QStringLiteral("buena.txt"), registro(3, QDateTime(d, QTime(8, 0))) + QStringLiteral("\n")));
    w.nButton1_Click(0);
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_EQ(boxes().prompts().at(0), QStringLiteral("Proceso terminado.\n\nChecadas colocadas: 1\nChecadas rechazadas: 0"));

    // A file that cannot be opened: the message has one button to acknowledge it.
    int botones = -1;
    QString texto;
    // An answerer of its own, because the check needs the button flags and not just the text.
    kv::setMsgBoxAnswerer([&](const QString& prompt, int flags, const QString&) {
        texto = prompt;
        // The low three bits of the flags tell which buttons the box has; icon and default button
        // sit in higher bits.
        botones = flags & 7;
        return kv::vbOK;
    });
    // The importer is called directly because the window turns away a missing path before the file
    // is opened, and this message would not be reached.
    HE_ImportaChecadas imp(Relojes::Rich1());
    EXPECT_FALSE(imp.importaTexto(archivo(QStringLiteral("no-existe.txt")), false, QDate(), false, false).ok);
    EXPECT_EQ(texto, QStringLiteral("Ocurrió un error al tratar de abrir el archivo de checadas, por favor verifique"));
    EXPECT_EQ(botones, kv::vbOKOnly);
}

KV_DB_TEST_SUITE(ImportaVentanas);
