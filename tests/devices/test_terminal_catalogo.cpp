// The terminal catalogue on both engines: the name look-up the screens put in their caption, the
// refused two-digit key, right 1, and the printed listing.
#include "DevicesFixture.h"
#include "common/PdfText.h"
#include "common/Teclea.h"
#include "common/Reportes.h"
#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nFrame.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "core/sPrinter.h"
#include "core/tUsuarios.h"
#include "devices/terminales/VAR_TERMINALES.h"

#include <QApplication>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTemporaryDir>

using kv::devices::VAR_TERMINALES;

namespace {

class TerminalCatalogo : public kvtest::DevicesTest {
protected:
    QString listado()
    {
        sPrinter::setPreviewHandler([](sPrinter&) {});
        VAR_TERMINALES::Reporte();
        sPrinter::setPreviewHandler({});
        QTemporaryDir dir;
        const QString f = kvtest::guardarReporte(dir, QStringLiteral("terminales.pdf"));
        if (f.isEmpty()) return {};
        return kvtest::pdfText(f);
    }
    // The lines as written, with their exact spacing.
    static QString lineas()
    {
        QStringList l;
        for (int i = 0; i < kv::printer().Paginas(); ++i) l << kv::printer().TextoPagina(i);
        return l.join(QLatin1Char('\n'));
    }
};

TEST_P(TerminalCatalogo, NombreDeLaTerminalVacioCuandoNoExiste)
{
    exec(QStringLiteral("INSERT INTO [CATALOGO TERMINALES] (Ter_ID, Ter_Nombre) VALUES (4, 'ACCESO NORTE')"));
    EXPECT_EQ(RutinasAsistencia::TerminalNombre(4), QStringLiteral("ACCESO NORTE"));
    EXPECT_EQ(RutinasAsistencia::TerminalNombre(5), QString());
    EXPECT_EQ(RutinasAsistencia::TerminalNombre(0), QString());
}

TEST_P(TerminalCatalogo, ClaveMayorA99SeCancelaYLaCajaMuestra99)
{
    VAR_TERMINALES w;
    w.barra()->setRegistro(100);
    w.nGetId->setText(100);
    w.nText1_0->setText(QStringLiteral("PEGADA"));
    w.nText1_0->setModificado(true);
    QString sql;
    int modo = sqlInsert;
    bool cancel = false;
    w.nbarra1_Grabar(sql, modo, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(w.nGetId->Text(), QStringLiteral("99"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO TERMINALES]")), 0);

    w.barra()->setRegistro(7);
    w.nGetId->setText(7);
    cancel = false;
    w.nbarra1_Grabar(sql, modo, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(RutinasAsistencia::TerminalNombre(7), QStringLiteral("PEGADA"));
}

TEST_P(TerminalCatalogo, SinDerecho1SoloSeConsulta)
{
    tUsuarios& u = Usuario();
    const QString antes = u.PERMISOS;
    u.PERMISOS = QStringLiteral("N");
    {
        VAR_TERMINALES w;
        EXPECT_FALSE(w.nGetId->EditCatalogoNuevos());
    }
    u.PERMISOS = antes;
    VAR_TERMINALES w;
    EXPECT_TRUE(w.nGetId->EditCatalogoNuevos());
}

// One terminal prints no total; two print it with the count right-aligned in two places.
TEST_P(TerminalCatalogo, ListadoConTotalSoloConMasDeUnaTerminal)
{
    exec(QStringLiteral("INSERT INTO [CATALOGO TERMINALES] (Ter_ID, Ter_Nombre) VALUES (12, 'COMEDOR PLANTA')"));
    QString t = listado();
    EXPECT_TRUE(t.contains(QStringLiteral("Catálogo de Terminales"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("12\\s+COMEDOR PLANTA")))) << t.toStdString();
    EXPECT_TRUE(lineas().contains(QStringLiteral(" 12     COMEDOR PLANTA"))) << lineas().toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Total de terminales"))) << t.toStdString();

    exec(QStringLiteral("INSERT INTO [CATALOGO TERMINALES] (Ter_ID, Ter_Nombre) VALUES (3, 'RECEPCION')"));
    t = listado();
    EXPECT_LT(t.indexOf(QStringLiteral("RECEPCION")), t.indexOf(QStringLiteral("COMEDOR PLANTA"))) << "by number";
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Total de terminales:\\s+2")))) << t.toStdString();
    EXPECT_TRUE(lineas().contains(QStringLiteral("Total de terminales: 2"))) << lineas().toStdString();
}

// By keys: a number typed in "Clave" and left by Tab opens a new terminal with its band shown,
// the description typed and the bar's save store it; the number typed again reads it back.
TEST_P(TerminalCatalogo, UnaTerminalSeTecleaYSeGuarda)
{
    NewModule::shared().gCnn = &cnn(); // the key box looks its key up through it
    const auto suelta = qScopeGuard([] { NewModule::shared().gCnn = nullptr; });
    VAR_TERMINALES w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(kvtest::teclea(w.nGetId, QStringLiteral("5")));
    EXPECT_TRUE(w.frLabel->isVisible());
    ASSERT_TRUE(kvtest::teclea(w.nText1_0, QStringLiteral("CASETA NORTE")));
    QTest::mouseClick(w.barra(), Qt::LeftButton, {}, w.barra()->buttonRect(10).center());
    QApplication::processEvents();
    EXPECT_EQ(RutinasAsistencia::TerminalNombre(5), QStringLiteral("CASETA NORTE")) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(kvtest::teclea(w.nGetId, QStringLiteral("5")));
    EXPECT_EQ(w.nText1_0->Text().toString(), QStringLiteral("CASETA NORTE"));
    EXPECT_FALSE(w.frLabel->isVisible());
}

KV_DB_TEST_SUITE(TerminalCatalogo);

} // namespace
