// The synchronisation window: tabs and buttons, remembered settings, a file run from the window
// and the printed error list.
#include "SyncFixture.h"

#include "common/PdfText.h"
#include "common/Reportes.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nGrid.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/Gzip.h"
#include "core/RutinasAsistencia.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "payroll/sync/UT_IMPNOMI.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

class VentanaSyncTest : public kvtest::SyncTest {
protected:
    void TearDown() override
    {
        // The preview handler is static, so the one set by the printing test would otherwise
        // outlive it and serve later tests.
        sPrinter::setPreviewHandler({});
        SyncTest::TearDown();
    }
    // Holds the import file and the printed PDF; the folder is removed together with the fixture.
    QTemporaryDir m_dir;
};

TEST_P(VentanaSyncTest, PestanaDeConfiguracionYPestanaRecordada)
{
    {
        // Lives in its own block so that it is closed and destroyed before the second window
        // opens. What that one shows can then come only from the stored settings.
        UT_IMPNOMI w;
        EXPECT_EQ(w.nTabStrip1->TabSelected(), 1);
        EXPECT_EQ(w.nTabStrip1->Tabs(), 3); // the period tab belongs to a few editions only
        w.nTabStrip1->setTabSelected(3);
        // The click is emitted by hand so that the window's handler runs for the tab just
        // selected; on tab 3 both run buttons must be disabled.
        emit w.nTabStrip1->Click();
        EXPECT_FALSE(w.nButton1[0]->isEnabled());
        EXPECT_FALSE(w.nButton1[1]->isEnabled());
        w.nCheck2->setValue(false);
        emit w.nCheck2->Click();
        EXPECT_TRUE(w.nText3[7]->isEnabled());
        w.nCheck2->setValue(true);
        emit w.nCheck2->Click();
        EXPECT_FALSE(w.nText3[7]->isEnabled());
        w.nText2->setListIndex(7);
        w.close();
    }
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("TIPOIMP")), QStringLiteral("3"));
    UT_IMPNOMI otra;
    // The opening tab is not a plain copy of TIPOIMP: "3" was stored, yet the new window comes up
    // on tab 2. The list index 7 returns as it was left.
    EXPECT_EQ(otra.nTabStrip1->TabSelected(), 2);
    EXPECT_EQ(otra.nText2->ListIndex(), 7);
    emit otra.nTabStrip1->Click();
    EXPECT_TRUE(otra.nButton1[0]->isEnabled());
}

// A run from tab 1: the sections in the grid, the conflicts in the error list (shown by the
// button), the filters stored; a later run without errors empties the list.
TEST_P(VentanaSyncTest, CorridaDeArchivoYListaDeErrores)
{
    // The stored movement, 1 January 2025, is newer than the file's of 1 January 2020. Name and
    // NSS differ too, so the import must refuse LUIS and list the conflict.
    exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NAFIL, NIMSS_MOVTOS, NEMP) VALUES (4, 'ANA', '1', 'A010125', 0)"));
    QStringList emp(41, QStringLiteral("0"));
    emp[0] = QStringLiteral("4");
    emp[1] = QStringLiteral("LUIS");
    emp[5] = QStringLiteral("2");
    emp[15] = QStringLiteral("A010120");
    // The filler "0" is no date, so the date fields get the payroll's "no date" instead.
    for (int i : {9, 13, 21, 22, 28, 29}) emp[i] = QStringLiteral("30/12/1899");
    // The layout of an import file: a heading line, then for each table its name in brackets and
    // its rows with fields split by bars. The text is compressed before it is written.
    const QByteArray texto = QStringList{QStringLiteral("encabezado"), QStringLiteral("[CATALOGO EMPLEADOS]1"), emp.join(QLatin1Char('|')),
                                         QStringLiteral("[CATALOGO PUESTOS]1"), QStringLiteral("1|UNO")}
                                 .join(QLatin1Char('\n'))
                                 .toUtf8();
    const QString ruta = m_dir.filePath(QStringLiteral("n.ASA"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kv::gzip::compress(texto));
    // Closed before the run, so that the contents are on disk when the window opens the file.
    f.close();

    UT_IMPNOMI w;
    w.nText1[0]->setText(ruta);
    w.nText3[1]->setText(QStringLiteral("1-5"));
    w.nButton1_Click(0);
    EXPECT_EQ(w.nGrid1->TextMatrix(1, 1).toString(), QStringLiteral("[CATALOGO EMPLEADOS]"));
    // The second section still brings in its row although the first one had a conflict.
    EXPECT_EQ(w.nGrid1->TextMatrix(2, 3).toLongLong(), 1);
    ASSERT_EQ(w.errores.size(), 1);
    EXPECT_TRUE(w.errores.first().startsWith(QStringLiteral("El empleado 4 LUIS ya existe en esta BD con otro nombre")));
    // Tested with isHidden because the window is never shown here: isVisible would be false for a
    // child whatever its own state.
    EXPECT_FALSE(w.Errores->isHidden());
    EXPECT_FALSE(w.corriendo());
    ConfigEmpresa().Leer();
    EXPECT_EQ(ConfigEmpresa().UEXP_CCTO, QStringLiteral("1-5"));

    // Removes the stored ANA, so the same file now brings LUIS in without a conflict. The list
    // empties but its button stays.
    exec(QStringLiteral("DELETE FROM [CATALOGO EMPLEADOS]"));
    w.nButton1_Click(0);
    EXPECT_TRUE(w.errores.isEmpty());
    EXPECT_FALSE(w.Errores->isHidden());
}

TEST_P(VentanaSyncTest, ListaDeErroresImpresa)
{
    sPrinter p;
    kv::payroll::imprimeListaErrores(p, {QStringLiteral("primero"), QStringLiteral("segundo"), QStringLiteral("tercero")});
    // An empty handler takes the place of the preview while the report is finished.
    sPrinter::setPreviewHandler([](sPrinter&) {});
    p.TerminaReporte();
    const QString pdf = kvtest::guardarReporte(m_dir, QStringLiteral("lista-errores.pdf"), p);
    ASSERT_FALSE(pdf.isEmpty());
    // The PDF keeps the words and their order; the page text keeps the columns exactly.
    const QString t = kvtest::pdfText(pdf);
    EXPECT_TRUE(t.contains(QStringLiteral("Lista de errores por verificar")));
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Núm\\.\\s+Descripción")))) << t.toStdString();
    for (const char* l : {"1\\s+primero", "2\\s+segundo", "3\\s+tercero"})
        EXPECT_TRUE(t.contains(QRegularExpression(QString::fromLatin1(l)))) << l;
    EXPECT_TRUE(t.contains(QStringLiteral("Errores totales: 3")));
    const QString pagina = p.TextoPagina(0).join(QLatin1Char('\n'));
    // Checks the exact columns: the number ends in the third position and five blanks follow
    // before the text.
    for (const char* l : {"  1     primero", "  2     segundo", "  3     tercero"})
        EXPECT_TRUE(pagina.contains(QString::fromLatin1(l))) << l << "\n" << pagina.toStdString();
}

KV_DB_TEST_SUITE(VentanaSyncTest);
