// Fields of the clock configuration windows: the key's catalogue look-up, the serial frame that
// the network-only families keep hidden, and the record-limit field.
#include "DevicesFixture.h"
#include "common/Teclea.h"
#include "controls/NewModule.h"
#include "controls/nButton.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/Secrets.h"
#include "devices/Relojes.h"
#include "devices/UT_LIMITERECHAZO.h"
#include "devices/VA_CATREL.h"
#include "devices/VA_CATRELSTA2.h"
#include "devices/VA_CATRELSUPREMA.h"
#include "devices/VA_CATRELZK.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

using namespace kvtest;
using namespace kv::devices;

namespace {
// Works the windows through real key events and focus changes, so that catalogue look-ups and
// input filters run as they do for a user. The look-ups go through the shared NewModule object:
// SetUp points it at the test database and registers the RELOJES catalogue, and TearDown undoes
// both because that object outlives a test. Tests that type first make the window active, since a
// field opens its edit box when it gets the focus. What was typed is then checked against the
// window's state, the stored rows or a simulated clock.
class CamposRelojes : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        // A skip inside the base SetUp returns from that function alone, so this one has to stop
        // by itself before it uses the connection.
        if (IsSkipped()) return;
        NewModule::shared().gCnn = &cnn();
        // The number after REL_CVE is the key's width: two digits, so a key field using this
        // catalogue goes up to 99.
        NewModule::AddCatalogo(QStringLiteral("RELOJES,RELOJES|REL_CVE,2|REL_DESC,50"));
    }
    void TearDown() override
    {
        NewModule::shared().gCatalogos.clear();
        // gCnn is a plain pointer to the fixture's connection, so it is cleared before the base
        // class tears that down.
        NewModule::shared().gCnn = nullptr;
        DevicesTest::TearDown();
    }
    QString datos(int tipo, int clave)
    {
        return cnn().scalar(QStringLiteral("SELECT Rel_Datos FROM RELOJES WHERE Rel_Tipo = %1 AND Rel_Cve = %2").arg(tipo).arg(clave)).toString();
    }
    // Key events need an active window. The result of the wait is dropped on purpose: if
    // activation fails, the isEditing() checks that follow report it.
    static void mostrar(cVentanaReloj& w)
    {
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        (void)QTest::qWaitForWindowActive(&w, 1000);
    }
    // Types into the key field as the user does and leaves it with Enter.
    static void teclearClave(cVentanaReloj& w, const QString& texto)
    {
        w.txtClave->setFocus();
        QApplication::processEvents();
        // A failed assertion leaves just this helper, not the calling test, whose own checks then
        // go on with the old key.
        ASSERT_TRUE(w.txtClave->isEditing());
        // Empties the box first; otherwise the new digits would be added to the key already shown.
        w.txtClave->editBox()->clear();
        QTest::keyClicks(w.txtClave->editBox(), texto);
        QTest::keyClick(w.txtClave->editBox(), Qt::Key_Return);
        QApplication::processEvents();
    }
};
} // namespace

TEST_P(CamposRelojes, KeyLooksUpOnlyTheClocksOfTheWindowsKind)
{
    reloj(1, 5, QStringLiteral("NORTE"), datosRed(QStringLiteral("10.2.1.1"), false));
    reloj(2, 5, QStringLiteral("SUR"), datosRed(QStringLiteral("10.2.1.2"), false));
    reloj(3, 1, QStringLiteral("MANO NORTE"), QStringLiteral("0|9600|10.2.1.3|"));

    VA_CATRELZK w(1);
    // Zero would mean that the field is tied to no catalogue, and the look-ups below would prove
    // nothing.
    ASSERT_NE(w.txtClave->catalogoIndex(), 0);
    QString d;
    EXPECT_TRUE(w.txtClave->GetDescripcion(2, d));
    EXPECT_EQ(d, QStringLiteral("SUR"));
    EXPECT_FALSE(w.txtClave->GetDescripcion(3, d)); // a HandPunch clock is not a ZK clock
    QString palabras = QStringLiteral("norte");
    EXPECT_EQ(w.txtClave->FindText(palabras), 1); // only one "norte" of this kind

    mostrar(w);
    // A key of another kind's clock (and any key not in the catalogue) opens a new clock.
    teclearClave(w, QStringLiteral("3"));
    // Clock 3 exists in kind 1, but this window must not load it, so its description stays empty.
    EXPECT_EQ(w.clave(), 3);
    EXPECT_TRUE(w.registroNuevo());
    EXPECT_TRUE(w.txtDescripcion->Text().toString().isEmpty());
    // Words of the description find the clock.
    teclearClave(w, QStringLiteral("sur"));
    EXPECT_EQ(w.clave(), 2);
    EXPECT_FALSE(w.registroNuevo());
    EXPECT_EQ(w.txtDescripcion->Text().toString(), QStringLiteral("SUR"));
    EXPECT_EQ(w.txtIp->Text().toString(), QStringLiteral("10.2.1.2"));

    // The same check from the other side: a kind 1 window finds key 3 and not the kind 5 clock
    // with key 1.
    VA_CATREL hp(3);
    EXPECT_TRUE(hp.txtClave->GetDescripcion(3, d));
    EXPECT_EQ(d, QStringLiteral("MANO NORTE"));
    EXPECT_FALSE(hp.txtClave->GetDescripcion(1, d));
}

TEST_P(CamposRelojes, KeyAboveAByteIsRefused)
{
    // Without the catalogue's key width the field takes three digits; keys are bytes, so 300
    // must not open clock 44.
    NewModule::shared().gCatalogos.clear();
    reloj(44, 5, QStringLiteral("CUARENTA"), datosRed(QStringLiteral("10.2.2.1"), false));
    // The window already stands on clock 44, which is also what 300 becomes when cut to a byte
    // (300 - 256). The prompt is therefore what tells a refusal from a silent wrap.
    VA_CATRELZK w(44);
    mostrar(w);
    teclearClave(w, QStringLiteral("300"));
    EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("La clave del reloj debe ser un número de 0 a 255."));
    EXPECT_EQ(w.clave(), 44);
    // The field itself goes back to 44 and does not keep the refused 300.
    EXPECT_EQ(w.txtClave->Text().toInt(), 44);
    EXPECT_EQ(w.txtDescripcion->Text().toString(), QStringLiteral("CUARENTA"));
    // 255 is the largest key a byte holds. It is accepted and, having no row, opens a new clock.
    teclearClave(w, QStringLiteral("255"));
    EXPECT_EQ(w.clave(), 255);
    EXPECT_TRUE(w.registroNuevo());
}

TEST_P(CamposRelojes, WithEveryKeyTakenTheNewClockKeepsKeyZero)
{
    // Fills keys 1 to 99, the whole range of two digits, so the next number, 100, would not fit
    // the field.
    for (int k = 1; k <= 99; ++k) reloj(k, 8, QStringLiteral("R%1").arg(k), datosRed(QStringLiteral("10.3.0.%1").arg(k), false));
    VA_CATRELSTA2 w;
    // Zero is what remains when no key is free, and it is also a real key: the save below creates
    // row 0.
    EXPECT_EQ(w.clave(), 0);
    EXPECT_TRUE(w.registroNuevo());
    // Reading the key gives 0, never the first clock of the catalogue: saving must not
    // overwrite clock 1.
    EXPECT_EQ(w.txtClave->Text().toInt(), 0);
    w.txtDescripcion->setText(QStringLiteral("CERO"));
    w.txtIp->setText(QStringLiteral("10.3.1.0"));
    ASSERT_TRUE(w.Aceptar());
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Rel_Desc FROM RELOJES WHERE Rel_Tipo = 8 AND Rel_Cve = 0")).toString(),
              QStringLiteral("CERO"));
    // Clock 1 still has its own description, so the new clock did not land on it.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Rel_Desc FROM RELOJES WHERE Rel_Tipo = 8 AND Rel_Cve = 1")).toString(),
              QStringLiteral("R1"));
}

TEST_P(CamposRelojes, NetworkOnlyFamiliesKeepTheirSerialFrameHiddenAndItsValuesAsLoaded)
{
    // Port 4 and speed 115200 differ from the defaults of 1 and 9600, so a window that fell back
    // to its defaults would be noticed.
    reloj(4, 7, QStringLiteral("PUERTA"), QStringLiteral("S7|0|4|115200|10.4.1.1|500|1|0|0"));
    {
        VA_CATRELSUPREMA w(4);
        mostrar(w);
        auto* serial = w.findChild<QWidget*>(QStringLiteral("fraSerial"));
        ASSERT_NE(serial, nullptr);
        // The fields stay inside the hidden frame and are not removed, because saving still writes
        // their values.
        EXPECT_TRUE(serial->isAncestorOf(w.txtPuerto));
        EXPECT_TRUE(serial->isAncestorOf(w.txtVelocidad));
        ASSERT_NE(w.btnDetectar, nullptr);
        EXPECT_TRUE(serial->isAncestorOf(w.btnDetectar));
        EXPECT_EQ(w.btnDetectar->Caption(), QStringLiteral("Detectar puerto"));
        EXPECT_FALSE(serial->isVisible());
        EXPECT_EQ(w.findChild<nTabStrip*>()->Tabs(), 1);
        EXPECT_EQ(w.txtPuerto->Text().toInt(), 4);
        EXPECT_EQ(w.txtVelocidad->Text().toInt(), 115200);
        w.DetectarPuerto(); // a ZK search only
        // The call returns without a search: the button keeps its caption and the result label
        // stays empty.
        EXPECT_EQ(w.btnDetectar->Caption(), QStringLiteral("Detectar puerto"));
        EXPECT_TRUE(w.lblDetectar->Caption().isEmpty());
        w.txtDescripcion->setText(QStringLiteral("PUERTA 2"));
        ASSERT_TRUE(w.Aceptar());
    }
    // Only the description was edited, so the text must come back identical, including port, speed
    // and the password field of 0.
    EXPECT_EQ(datos(7, 4), QStringLiteral("S7|0|4|115200|10.4.1.1|500|1|0|0"));

    VA_CATRELSTA2 n; // a new clock: COM 1 at 9600
    mostrar(n);
    EXPECT_FALSE(n.findChild<QWidget*>(QStringLiteral("fraSerial"))->isVisible());
    n.txtDescripcion->setText(QStringLiteral("NUEVO"));
    n.txtIp->setText(QStringLiteral("10.4.1.2"));
    n.txtPassword->setText(77);
    ASSERT_TRUE(n.Aceptar());
    QStringList f = datos(8, 1).split(QLatin1Char('|'));
    EXPECT_TRUE(Secrets::isSealed(f.value(1)));
    EXPECT_EQ(Relojes::passwordGuardado(f.value(1)), QStringLiteral("77"));
    f[1] = QStringLiteral("*");
    // An empty serial number, the sealed password shown as a star, port 1, speed 9600, the
    // address, limit 0 and three boxes that are off.
    EXPECT_EQ(f.join(QLatin1Char('|')), QStringLiteral("|*|1|9600|10.4.1.2|0|0|0|0"));
}

TEST_P(CamposRelojes, RecordLimitCarriesItsEntriesAndStoresTheNumberItHolds)
{
    // Base class pointers let one loop check three families that share the same limit field.
    std::unique_ptr<cVentanaReloj> ventanas[] = {std::make_unique<VA_CATRELZK>(), std::make_unique<VA_CATRELSUPREMA>(),
                                                  std::make_unique<VA_CATRELSTA2>()};
    for (auto& w : ventanas) {
        // The pointer can be null, as it is for VA_CATREL below, so it is checked before use.
        ASSERT_NE(w->txtLimite, nullptr) << w->tipo();
        const QString textos[] = {QStringLiteral("10% - 3 mil "), QStringLiteral("30% - 9 mil "), QStringLiteral("50% - 15 mil ")};
        for (int i = 1; i <= 3; ++i) {
            // The entries count from 1 and the array from 0, hence i - 1. The trailing space
            // belongs to the text.
            EXPECT_EQ(w->txtLimite->List(i), textos[i - 1]) << w->tipo();
            EXPECT_EQ(w->txtLimite->ItemData(i).toInt(), i) << w->tipo();
        }
        EXPECT_EQ(w->txtLimite->List(4), QString());
    }
    EXPECT_EQ(VA_CATREL().txtLimite, nullptr);

    {
        VA_CATRELZK w;
        w.txtDescripcion->setText(QStringLiteral("LIMITE"));
        w.txtIp->setText(QStringLiteral("10.5.1.1"));
        // 3 is also the position of the entry for 15 thousand, which makes it the value that would
        // show a mix-up between position and number.
        w.txtLimite->setText(3);
        ASSERT_TRUE(w.Aceptar());
    }
    // section() counts from 0, so 5 is the sixth field, the limit.
    EXPECT_EQ(datos(5, 1).section(QLatin1Char('|'), 5, 5), QStringLiteral("3")); // the number, not an entry
    reloj(2, 5, QStringLiteral("OTRO"), QStringLiteral("S|0|1|9600|10.5.1.2|9999|0|0|0|0|0|0|0"));
    VA_CATRELZK w(2);
    // 9999 matches none of the entries, and the field still shows it as a number.
    EXPECT_EQ(long(w.txtLimite->Text().toDouble()), 9999);
    w.BuscaRegistro(1);
    EXPECT_EQ(long(w.txtLimite->Text().toDouble()), 3);
    w.BuscaRegistro(9); // a new clock keeps the number the field holds
    EXPECT_EQ(long(w.txtLimite->Text().toDouble()), 3);
}

TEST_P(CamposRelojes, HandPunchAddressTakesDigitsAndDotsOnly)
{
    VA_CATREL w;
    mostrar(w);
    w.txtIp->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(w.txtIp->isEditing());
    QTest::keyClicks(w.txtIp->editBox(), QStringLiteral("10,1.a2 .3"));
    // The comma, the letter and the space are dropped as they are typed: 10,1 closes up to 101,
    // and .a2 .3 becomes .2.3.
    EXPECT_EQ(w.txtIp->editBox()->text(), QStringLiteral("101.2.3"));
    // The other families also take a domain name.
    VA_CATRELZK zk;
    mostrar(zk);
    zk.txtIp->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(zk.txtIp->editBox(), QStringLiteral("reloj-1.planta.mx"));
    EXPECT_EQ(zk.txtIp->editBox()->text(), QStringLiteral("reloj-1.planta.mx"));
}

TEST_P(CamposRelojes, RejectionThresholdWindowLooksUpItsUserAndItsHandPunchByKeys)
{
    // Added to the clock catalogue from SetUp, because this window looks up both employees and
    // clocks.
    NewModule::AddCatalogo(QStringLiteral("EMPLEADOS,CATALOGO EMPLEADOS,|NTRAB,9|NNOM,50"));
    empleado(12, 1);
    reloj(4, 1, QStringLiteral("MANO NORTE"), QStringLiteral("0|9600|10.6.1.4|"));
    reloj(6, 5, QStringLiteral("DEDO SUR"), datosRed(QStringLiteral("10.6.1.6"), false));
    // The address is the one in clock 4's row, so applying the threshold reaches this simulated
    // clock.
    auto c = SimClockNet::add(QStringLiteral("10.6.1.4"));
    c->users[12].id = 12;
    c->users[12].hand = QByteArray(11, char(3));

    UT_LIMITERECHAZO w;
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    // The rest of the test follows the focus from field to field, so it stops here if the window
    // never becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 1000));
    // The fields as the window names them; the threshold shows 0.
    EXPECT_EQ(w.txtEmpleado->Caption(), QStringLiteral("Clave del usuario"));
    EXPECT_EQ(w.txtLimite->Caption(), QStringLiteral("Límite de rechazo (40 - 200)"));
    EXPECT_EQ(w.txtLimite->Text().toInt(), 0);
    EXPECT_EQ(w.txtReloj->Caption(), QStringLiteral("Reloj"));
    // The user is looked up among the employees, the clock among the HandPunch readers only.
    QString d;
    EXPECT_TRUE(w.txtReloj->GetDescripcion(4, d));
    EXPECT_EQ(d, QStringLiteral("MANO NORTE"));
    EXPECT_FALSE(w.txtReloj->GetDescripcion(6, d)); // a ZK clock has no rejection threshold
    ASSERT_TRUE(teclea(w.txtEmpleado, QStringLiteral("12")));
    EXPECT_TRUE(w.txtEmpleado->descripcion().contains(QStringLiteral("PEREZ"))) << w.txtEmpleado->descripcion().toStdString();
    EXPECT_TRUE(enFoco(w.txtLimite)); // Tab goes on to the threshold, then to the clock
    tecleaAqui(QStringLiteral("150"));
    EXPECT_TRUE(enFoco(w.txtReloj));
    tecleaAqui(QStringLiteral("4"));
    // The description was filled in from the key alone, which shows that the look-up ran when the
    // field was left.
    EXPECT_EQ(w.txtReloj->descripcion(), QStringLiteral("MANO NORTE"));
    EXPECT_TRUE(enFoco(w.btnAplicar));
    // Space presses the button that has the focus, so the whole sequence is done without the
    // mouse.
    QTest::keyClick(foco(), Qt::Key_Space);
    EXPECT_EQ(w.estado(), QStringLiteral("Listo!"));
    // 150 was typed into the field and must arrive unchanged at user 12 of the clock.
    EXPECT_EQ(c->users[12].threshold, 150);
}

KV_DB_TEST_SUITE(CamposRelojes);
