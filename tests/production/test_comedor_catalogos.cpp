// The canteen catalogues on both engines: the concessionaire a user operates, the users a
// concessionaire may take, refused saves, what a save writes and the printed lists.
#include "common/PdfText.h"
#include "common/Reportes.h"
#include "common/QtPrinters.h"
#include "common/Foto.h"
#include "common/Teclea.h"
#include "controls/nBarra.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/sPrinter.h"
#include "core/tUsuarios.h"
#include "production/comedor/COM_Concesionarios.h"
#include "production/comedor/COM_Platillos.h"
#include "production/comedor/COM_Subsidios.h"
#include "production/comedor/CatalogosComedor.h"
#include "production/comedor/Comedor.h"
#include "test_comedor.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace kv::production;
using namespace kv::production::comedor;

namespace {

// Shares two helpers among the catalogue tests: one reads a printed report back as text, the other
// fills a box as an edit would. The tables and the signed-in user 1 come from ComedorTest.
class CatalogosComedorTest : public kvtest::ComedorTest {
protected:
    // Call it right after a Reporte... function. The file name is the same each time, so read the
    // text before printing another report. ASSERT_* cannot be used in a function that returns a
    // value, so an empty path is recorded with EXPECT and the read still runs.
    QString pdf()
    {
        const QString f = kvtest::guardarReporte(m_dir, QStringLiteral("comedor-catalogo.pdf"));
        EXPECT_FALSE(f.isEmpty());
        return kvtest::pdfText(f);
    }
    // Sets the text and marks the box itself as modified. The bar keeps a modified flag of its
    // own, which the tests set separately before doSave().
    static void escribir(nText* t, const QVariant& v)
    {
        t->setText(v);
        t->setModificado(true);
    }
    // The base class has a private m_dir that cannot be reached from here, so this is a separate
    // folder. It is removed with the fixture, once the reports have been read.
    QTemporaryDir m_dir;
};

// Writes one concessionaire per case and asks which one user 1 operates. The stored list is
// matched by whole elements, the concessionaire must be active and its key must fit a byte.
TEST_P(CatalogosComedorTest, ConcesionarioQueOperaElUsuario)
{
    struct Caso {
        const char* nombre;
        int clave;
        const char* usuarios;
        bool activo;
        bool encontrado;
    };
    // The negative cases differ from a valid row in one respect each. "10,11" contains the digit 1
    // twice, yet no element equals 1, so a plain substring search would fail here. Key 300 has a
    // good list and is active, so only its range can reject it. In "x,1" the unreadable element is
    // skipped and the 1 still counts.
    const Caso casos[] = {
        {"en la lista", 4, "10,1", true, true},
        {"concesionario inactivo", 4, "1", false, false},
        {"1 no es 10 ni 11", 4, "10,11", true, false},
        {"elementos que no son numeros", 4, "x,1", true, true},
        {"clave fuera de byte", 300, "1", true, false},
        {"lista vacia", 4, "", true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Five of the cases reuse key 4, and a matching row left by an earlier case would make a
        // later negative one find a concessionaire.
        exec(QStringLiteral("DELETE FROM [Comedor Concesionarios]"));
        concesionario(c.clave, QStringLiteral("COCINA"), QString::fromUtf8(c.usuarios), c.activo, QStringLiteral("CAJA1"));
        const Concesionario r = ConcesionarioUsuarios(cnn(), 1, QStringLiteral("COM_Consumos"));
        EXPECT_EQ(r.encontrado, c.encontrado);
        if (c.encontrado) {
            EXPECT_EQ(r.clave, c.clave);
            EXPECT_EQ(r.nombre, QStringLiteral("COCINA"));
            EXPECT_EQ(r.impresora, QStringLiteral("CAJA1"));
        }
    }
    // without one the dish window is not opened
    exec(QStringLiteral("DELETE FROM [Comedor Concesionarios]"));
    boxes().clear();
    // crear() gives back null instead of a window, so callers must test the pointer before using
    // it. The message is compared letter by letter.
    EXPECT_EQ(COM_Platillos::crear(), nullptr);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("El usuarion no tiene Concesionario asignado.")});
}

// A stored record read by its key typed shows the name of its dish of the day, the dish of that
// concessionaire (two of them share the code).
TEST_P(CatalogosComedorTest, ConcesionarioLeidoMuestraElNombreDeSuComidaDelDia)
{
    concesionario(1, QStringLiteral("COCINA"), QString());
    concesionario(2, QStringLiteral("CAFETERIA"), QString());
    platillo(1, 3, QStringLiteral("CALDO DE RES"), 40);
    platillo(2, 3, QStringLiteral("CAFE AMERICANO"), 15);
    platillo(2, 4, QStringLiteral("PAN DULCE"), 9);
    // Both records point to code 3, so the key box reads 3 in every case and only the label can
    // show whose dish was looked up.
    exec(QStringLiteral("UPDATE [Comedor Concesionarios] SET CON_ComidaDia = 3 WHERE CON_Clave IN (1, 2)"));
    COM_Concesionarios w;
    w.show();
    const nLabel* comida = w.findChild<nLabel*>(QStringLiteral("lblComidaDia"));
    ASSERT_TRUE(comida);
    // Going 2, 1 and back to 2 makes the label change on every read; a name kept from the previous
    // record would show up as a mismatch.
    const struct {
        const char* clave;
        const char* comida;
    } casos[] = {{"2", "CAFE AMERICANO"}, {"1", "CALDO DE RES"}, {"2", "CAFE AMERICANO"}};
    for (const auto& c : casos) {
        // Tab leaves the key box, and leaving it is what reads the record.
        ASSERT_TRUE(kvtest::teclea(w.nText1, QString::fromLatin1(c.clave), Qt::Key_Tab)) << c.clave;
        QApplication::processEvents();
        EXPECT_EQ(w.nText4->Text().toInt(), 3) << c.clave;
        EXPECT_EQ(comida->Caption(), QString::fromLatin1(c.comida)) << c.clave;
    }
    // typed, the key is named as well
    ASSERT_TRUE(kvtest::teclea(w.nText4, QStringLiteral("4"), Qt::Key_Tab));
    // Record 2 is on screen, and code 4 exists only among its dishes.
    EXPECT_EQ(comida->Caption(), QStringLiteral("PAN DULCE"));
    // The typed 4 is not meant to be saved, so the pending change is dropped before the window is
    // destroyed.
    w.barra()->setModificado(false);
}

// A user belongs to at most one concessionaire, so those already named in a stored list are left
// out of the offer. UsuariosDe does the reverse and turns a stored list into users, in the list's
// own order.
TEST_P(CatalogosComedorTest, UsuariosTomadosPorCualquierConcesionarioNoSeOfrecen)
{
    // This one is inactive and still holds user 3, which is why 3 is missing from the free users
    // below.
    concesionario(1, QStringLiteral("A"), QStringLiteral("3"), false);
    // a stored list never reaches SQL as text: what is not a number is no user
    concesionario(2, QStringLiteral("B"), QStringLiteral("1) OR (1=1"));
    QList<qint64> libres;
    for (const UsuarioComedor& u : UsuariosDisponibles(cnn())) libres << u.id;
    // User 1 stays free because the text stored for B is not a number as a whole element, although
    // it begins with a 1.
    EXPECT_EQ(libres, (QList<qint64>{1, 5}));
    const QList<UsuarioComedor> de = UsuariosDe(cnn(), QStringLiteral("5,1"));
    ASSERT_EQ(de.size(), 2);
    EXPECT_EQ(de[0].id, 5);
    EXPECT_EQ(de[1].nombre, QStringLiteral("ADMIN"));
}

// Follows one record through refusal, save, undone edit and printing. The three test users move
// between nGrid1, the free ones, and nGrid2, those assigned, so the two row counts always add up
// to 3.
TEST_P(CatalogosComedorTest, ConcesionarioGuardaSusUsuariosEnOrdenYRechazaClavesFueraDeByte)
{
    COM_Concesionarios w;
    w.show();
    EXPECT_EQ(w.nGrid1->Rows(), 3);
    // 0 and 256 lie just outside the accepted range; 255, its upper end, is saved further down.
    for (int k : {0, 256}) {
        boxes().clear();
        w.barra()->setRegistro(k);
        w.nText1->setText(k);
        escribir(w.nText2, QStringLiteral("NUEVO"));
        w.barra()->setModificado(true);
        EXPECT_FALSE(w.barra()->doSave()) << k;
        EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("La clave del concesionario debe estar entre 1 y 255.")}) << k;
    }
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM [Comedor Concesionarios]")), QStringLiteral("0"));

    w.barra()->setRegistro(255);
    w.nText1->setText(255);
    // No record 255 is stored yet, so the window shows its new-record label and starts with
    // nCheck1 marked.
    EXPECT_TRUE(w.frLabel->isVisibleTo(&w));
    EXPECT_TRUE(w.nCheck1->Value());
    // The apostrophe must survive the save, the later query and the printed report.
    escribir(w.nText2, QStringLiteral("COCINA O'HARA"));
    // users 5 and then 1, in that order
    for (qint64 id : {5, 1}) {
        // The row is looked up by user id on each turn, because moving a user out changes the rows
        // that remain. Grid rows count from 1.
        for (long r = 1; r <= w.nGrid1->Rows(); ++r)
            if (w.nGrid1->TextMatrix(r, 1).toLongLong() == id) w.nGrid1->setRow(r);
        // With false only the current row moves; with true, as used below, the whole grid does.
        w.Mueve(w.nGrid1, w.nGrid2, false);
    }
    EXPECT_EQ(w.nGrid1->Rows(), 1);
    EXPECT_TRUE(w.barra()->Modificado());
    ASSERT_TRUE(w.barra()->doSave()) << boxes().prompts().join('|').toStdString();
    EXPECT_EQ(escalar(QStringLiteral("SELECT CON_Usuario FROM [Comedor Concesionarios] WHERE CON_Clave = 255")), QStringLiteral("5,1"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT CON_Nombre FROM [Comedor Concesionarios] WHERE CON_Clave = 255")), QStringLiteral("COCINA O'HARA"));

    // "<<" returns every user; the record is only changed once saved
    w.Mueve(w.nGrid2, w.nGrid1, true);
    EXPECT_EQ(w.nGrid2->Rows(), 0);
    EXPECT_EQ(w.nGrid1->Rows(), 3);
    // Clearing the flag abandons the move. Going to 0 and back to 255 then reads the record again,
    // and the saved 5 and 1 return to nGrid2.
    w.barra()->setModificado(false);
    w.barra()->setRegistro(0);
    w.barra()->setRegistro(255);
    EXPECT_EQ(w.nGrid2->Rows(), 2);
    EXPECT_EQ(w.nGrid1->Rows(), 1);

    ReporteConcesionarios(cnn());
    const QString t = pdf();
    EXPECT_TRUE(t.contains(QStringLiteral("REPORTE DE CONCESIONARIOS")));
    EXPECT_TRUE(t.contains(QStringLiteral("COCINA O'HARA")));
}

// The limit of 100 applies to percentages only: 100.5 is refused first and then saved unchanged
// once the type is an amount.
TEST_P(CatalogosComedorTest, SubsidioRechazaPorcentajeMayorA100YGuardaNominasAscendentes)
{
    // Inserted in descending order, so the ascending order checked later cannot come from the
    // order of insertion.
    for (int n : {12, 10, 1})
        exec(QStringLiteral("INSERT INTO [CATALOGO NOMINAS] (CVENOM, INONOM) VALUES (?, ?)"), {n, QStringLiteral("NOM %1").arg(n)});
    COM_Subsidios w;
    w.show();
    w.barra()->setRegistro(1);
    w.nText1->setText(1);
    EXPECT_FALSE(w.nCheck2->Value());
    EXPECT_FALSE(w.nCheck3->Value());
    ASSERT_EQ(w.nGrid1->Rows(), 3);
    escribir(w.nText2, QStringLiteral("COMIDA"));
    escribir(w.nText5, 100.5);
    w.barra()->setModificado(true);
    boxes().clear();
    EXPECT_FALSE(w.barra()->doSave());
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("El porcentaje no puede ser mayor a 100.")});
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM [Comedor Subsidios]")), QStringLiteral("0"));

    // an amount above 100 is fine
    w.Tipo(true);
    EXPECT_TRUE(w.nCheck2->Value());
    EXPECT_FALSE(w.nCheck3->Value());
    EXPECT_EQ(w.nText5->Caption(), QStringLiteral("Valor"));
    // The grid lists payrolls 1, 10 and 12. Marking row 3 and then row 1 saves "1,12": the list
    // follows the grid and not the clicks, unlike a concessionaire's users, which keep the order
    // chosen.
    w.nGrid1_DblClick(3);
    w.nGrid1_DblClick(1);
    ASSERT_TRUE(w.barra()->doSave()) << boxes().prompts().join('|').toStdString();
    EXPECT_EQ(escalar(QStringLiteral("SELECT SUB_AplicaNomina FROM [Comedor Subsidios] WHERE SUB_Clave = 1")), QStringLiteral("1,12"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT SUB_ValorPorcentaje FROM [Comedor Subsidios] WHERE SUB_Clave = 1")), QStringLiteral("V"));

    w.barra()->setRegistro(0);
    w.barra()->setRegistro(1);
    // Column 1 holds the mark. After rereading, the row of payroll 10 must be unmarked, which also
    // shows that "1" was not matched inside "10".
    EXPECT_EQ(w.nGrid1->TextMatrix(1, 1).toInt(), 1);
    EXPECT_EQ(w.nGrid1->TextMatrix(2, 1).toInt(), 0);
    EXPECT_EQ(w.nGrid1->TextMatrix(3, 1).toInt(), 1);

    ReporteSubsidios(cnn());
    const QString t = pdf();
    EXPECT_TRUE(t.contains(QStringLiteral("REPORTE DE SUBSIDIOS")));
    EXPECT_TRUE(t.contains(QStringLiteral("100.50")));
}

// Dish codes are numbered per concessionaire: B already has a dish 1, and the first one added for
// A also gets code 1.
TEST_P(CatalogosComedorTest, PlatillosPorConcesionarioPrecioNetoYAlta)
{
    concesionario(1, QStringLiteral("A"), QStringLiteral("1"));
    concesionario(2, QStringLiteral("B"), QStringLiteral("5"));
    platillo(2, 1, QStringLiteral("DE OTRO"), 10);
    subsidio(4, QStringLiteral("V"), 5, 1, QStringLiteral("1"));
    std::unique_ptr<QWidget> v(COM_Platillos::crear());
    auto* w = qobject_cast<COM_Platillos*>(v.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->concesionario(), 1);
    EXPECT_EQ(w->nText2->Text().toString(), QString()); // the other concessionaire's dish is not shown
    w->Alta();
    EXPECT_EQ(w->nText1->Text().toInt(), 1);
    EXPECT_TRUE(w->frLabel->isVisibleTo(w));
    w->nText2->setText(QStringLiteral("ENCHILADAS"));
    w->nText5->setText(100);
    w->nText6->setText(16);
    // nText6 is added as an amount and not as a percentage. The net is first 100 + 16 = 116, and
    // after the price changes it is recomputed as 120 + 16 = 136; 16 percent would give 139.20.
    w->NetoDesdePrecio();
    w->nText5->setText(120);
    w->NetoDesdePrecio();
    EXPECT_DOUBLE_EQ(w->nText7->Text().toDouble(), 136);
    // A net price written over the computed one is kept by the save, so Grabar must not recompute
    // it.
    w->nText7->setText(150);
    w->nGrid1_DblClick(1);
    bool cancel = false;
    w->Grabar(cancel);
    ASSERT_FALSE(cancel);
    EXPECT_EQ(escalar(QStringLiteral("SELECT PLA_PrecioNeto FROM [Comedor Platillos] WHERE PLA_Concesionario = 1 AND PLA_Codigo = 1")).toDouble(), 150);
    EXPECT_EQ(escalar(QStringLiteral("SELECT PLA_Subsidios FROM [Comedor Platillos] WHERE PLA_Concesionario = 1 AND PLA_Codigo = 1")), QStringLiteral("4"));
    EXPECT_FALSE(w->frLabel->isVisibleTo(w));
    // This second dish is never saved. Its code 2 is only proposed, so moving to the first dish
    // and then on finds nothing after ENCHILADAS.
    w->Alta();
    EXPECT_EQ(w->nText1->Text().toInt(), 2);
    EXPECT_TRUE(w->Navega(COM_Platillos::Primero));
    EXPECT_EQ(w->nText2->Text().toString(), QStringLiteral("ENCHILADAS"));
    EXPECT_FALSE(w->Navega(COM_Platillos::Siguiente));

    ReportePlatillos(cnn(), 1);
    const QString t = pdf();
    EXPECT_TRUE(t.contains(QStringLiteral("ENCHILADAS")));
    EXPECT_FALSE(t.contains(QStringLiteral("DE OTRO")));
    EXPECT_TRUE(t.contains(QStringLiteral("150.00")));
}

// The dishes' prices show two decimals, as the canteen shows them: stored prices as the bar
// reaches them, and a price typed with its cents, which is saved as typed.
TEST_P(CatalogosComedorTest, PreciosDePlatillosConDosDecimales)
{
    concesionario(1, QStringLiteral("A"), QStringLiteral("1"));
    platillo(1, 1, QStringLiteral("TACOS"), 35);
    platillo(1, 2, QStringLiteral("TORTA"), 35.25);
    std::unique_ptr<QWidget> v(COM_Platillos::crear());
    auto* w = qobject_cast<COM_Platillos*>(v.get());
    ASSERT_NE(w, nullptr);
    w->resize(900, 700);
    w->show();
    // Focus and key events need an active window, so the test waits for it before typing.
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // The order matters: Siguiente moves on from the dish Primero reached and leaves TORTA, code
    // 2, on screen for the edit and the final query.
    const struct {
        COM_Platillos::Mueve mueve;
        const char* precio;
    } casos[] = {{COM_Platillos::Primero, "35.00"}, {COM_Platillos::Siguiente, "35.25"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.precio);
        ASSERT_TRUE(w->Navega(c.mueve));
        EXPECT_EQ(w->nText5->FormatText(), QString::fromLatin1(c.precio));
        EXPECT_EQ(w->nText7->FormatText(), QString::fromLatin1(c.precio));
    }
    w->nText7->setFocus();
    // Focus may sit on the box or on a line edit inside it, so both are accepted. The keys go to
    // the inner editor, which the cast below requires.
    QTRY_VERIFY(QApplication::focusWidget() && (QApplication::focusWidget() == w->nText7 || w->nText7->isAncestorOf(QApplication::focusWidget())));
    auto* campo = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(campo);
    campo->selectAll();
    QTest::keyClicks(campo, QStringLiteral("36.75"));
    // Moving the focus away ends the edit, so the formatted text is checked only after the editor
    // has lost it.
    w->nText2->setFocus();
    QTRY_VERIFY(!campo->hasFocus());
    EXPECT_EQ(w->nText7->FormatText(), QStringLiteral("36.75"));
    kvtest::foto(QStringLiteral("COM_Platillos-precios"), w);
    bool cancel = false;
    w->Grabar(cancel);
    ASSERT_FALSE(cancel);
    EXPECT_DOUBLE_EQ(escalar(QStringLiteral("SELECT PLA_PrecioNeto FROM [Comedor Platillos] WHERE PLA_Concesionario = 1 AND PLA_Codigo = 2")).toDouble(),
                     36.75);
}

// A subsidy's amount typed with its cents shows both decimals and is saved as typed.
TEST_P(CatalogosComedorTest, ValorDeSubsidioConDosDecimales)
{
    COM_Subsidios w;
    w.resize(900, 700);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.barra()->setRegistro(1);
    w.nText1->setText(1);
    escribir(w.nText2, QStringLiteral("COMIDA"));
    // Switches to an amount before typing, so the percentage limit plays no part in this test.
    w.Tipo(true);
    w.nText5->setFocus();
    QTRY_VERIFY(QApplication::focusWidget() == w.nText5->editBox());
    w.nText5->editBox()->selectAll();
    QTest::keyClicks(w.nText5->editBox(), QStringLiteral("12.75"));
    QTest::keyClick(w.nText5->editBox(), Qt::Key_Tab);
    QTRY_VERIFY(!w.nText5->editBox()->hasFocus());
    EXPECT_EQ(w.nText5->FormatText(), QStringLiteral("12.75"));
    w.barra()->setModificado(true);
    ASSERT_TRUE(w.barra()->doSave()) << boxes().prompts().join('|').toStdString();
    EXPECT_DOUBLE_EQ(escalar(QStringLiteral("SELECT SUB_Valor FROM [Comedor Subsidios] WHERE SUB_Clave = 1")).toDouble(), 12.75);
}

// Stays inside the unnamed namespace, where the fixture class is visible. It runs the TEST_P cases
// above on the database engines.
KV_DB_TEST_SUITE(CatalogosComedorTest);

} // namespace
