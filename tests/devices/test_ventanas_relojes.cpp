// Clock configuration windows and the HandPunch rejection-threshold window, driven offscreen.
#include "DevicesFixture.h"
#include "common/MiniHttp.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Secrets.h"
#include "devices/Relojes.h"
#include "devices/UT_LIMITERECHAZO.h"
#include "devices/VA_CATREL.h"
#include "devices/VA_CATRELSTA2.h"
#include "devices/VA_CATRELSUPREMA.h"
#include "devices/VA_CATRELZK.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace kvtest;
using namespace kv::devices;

namespace {
// Sets fields and calls the windows' own actions, then checks what comes out in three places: the
// RELOJES rows, the message boxes the fixture records, and the simulated clocks registered in
// SimClockNet. Rows and settings are prepared before a window is built, because a window picks its
// key or loads its row at that moment. The two readers fetch the stored text raw, so the tests pin
// the order of its fields separated by bars and not just what a window reads back. Prompts pile up
// until boxes().clear(), which is why some tests clear them before an attempt and others look at
// the last one.
class VentanasRelojes : public DevicesTest {
protected:
    // Takes the kind first and then the key, the reverse of reloj(), which takes the key first.
    QString datos(int tipo, int clave)
    {
        return cnn().scalar(QStringLiteral("SELECT Rel_Datos FROM RELOJES WHERE Rel_Tipo = %1 AND Rel_Cve = %2").arg(tipo).arg(clave)).toString();
    }
    // Fixed to kind 5, the kind VA_CATRELZK stores its clocks under.
    QString sqlData(int clave)
    {
        return cnn().scalar(QStringLiteral("SELECT Rel_SQLData FROM RELOJES WHERE Rel_Tipo = 5 AND Rel_Cve = %1").arg(clave)).toString();
    }
};
} // namespace

TEST_P(VentanasRelojes, NewClockTakesTheNextKeyOfItsKindWithDefaults)
{
    reloj(1, 5, QStringLiteral("A"), datosRed(QStringLiteral("10.1.1.1"), false));
    reloj(2, 5, QStringLiteral("B"), datosRed(QStringLiteral("10.1.1.2"), false));
    reloj(7, 1, QStringLiteral("HP"), QStringLiteral("0|9600|10.1.1.3|"));
    VA_CATRELZK w;
    // Keys 1 and 2 are taken within kind 5, so 3 is offered. Key 7 belongs to kind 1 and does not
    // push the number to 8.
    EXPECT_EQ(w.clave(), 3);
    EXPECT_TRUE(w.registroNuevo());
    EXPECT_EQ(w.txtPuerto->Text().toInt(), 1);
    EXPECT_EQ(w.txtVelocidad->Text().toInt(), 9600);
    EXPECT_EQ(w.tabSeleccionado(), cVentanaReloj::TabLan);
    for (nCheck* c : {w.chkBorrar, w.chkComedor, w.chkMultimedia, w.chkRostro, w.chkSoloKiosko, w.chkImportarKiosko, w.chkSql})
        EXPECT_FALSE(c->Value());

    // The key of a clock of another kind opens a new clock of this kind with that key.
    w.BuscaRegistro(7);
    EXPECT_TRUE(w.registroNuevo());
    EXPECT_EQ(w.clave(), 7);
    EXPECT_TRUE(w.txtDescripcion->Text().toString().isEmpty());
    // Key 2 does exist in this kind, so the same call now loads the row and leaves the new-clock
    // state.
    w.BuscaRegistro(2);
    EXPECT_FALSE(w.registroNuevo());
    EXPECT_EQ(w.txtDescripcion->Text().toString(), QStringLiteral("B"));

    VA_CATREL hp;
    // Kind 1 holds just key 7, and the new key is 8: numbering goes on from the highest key and
    // does not fill the gap from 1.
    EXPECT_EQ(hp.clave(), 8);
    EXPECT_EQ(hp.txtPuerto->Text().toInt(), 0); // COM 1
}

TEST_P(VentanasRelojes, ZkRowRoundTripsAndReopensOnTheTabItsDataSays)
{
    {
        // This window lives in an inner block so that it is gone before the next one is built,
        // which then has nothing but the stored row to read from.
        VA_CATRELZK w;
        w.show();
        w.txtDescripcion->setText(QStringLiteral("entrada norte"));
        w.txtSerie->setText(QStringLiteral("SN77"));
        w.txtPassword->setText(4321);
        w.txtLimite->setText(9999);
        w.chkBorrar->setValue(true);
        w.chkSql->setValue(true);
        // The nine values are in the order in which they are stored. The apostrophe in the
        // password shows that a quote survives sealing, the SQL statement and reading back.
        const QStringList sql{QStringLiteral("srv"), QStringLiteral("db"), QStringLiteral("usr"), QStringLiteral("se'cr"), QStringLiteral("4"),
                              QStringLiteral("Checadas"), QStringLiteral("IdReloj"), QStringLiteral("IdTrab"), QStringLiteral("FechaHora")};
        for (int i = 0; i < 9; ++i) w.txtSql[i]->setText(sql.at(i));
        ASSERT_TRUE(w.Aceptar());
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(w.cancelado());
    }
    QStringList f = datos(5, 1).split(QLatin1Char('|'));
    EXPECT_TRUE(Secrets::isSealed(f.value(1))); // the communication password is sealed as well
    EXPECT_EQ(Relojes::passwordGuardado(f.value(1)), QStringLiteral("4321"));
    // The sealed password has just been checked by opening it, so a star takes its place and the
    // other fields can be compared as one string.
    f[1] = QStringLiteral("*");
    // In order: serial number, password, port 1 and speed 9600 as left by default, an empty
    // address since none was typed, limit 9999, then seven check boxes, of which chkBorrar comes
    // first and chkSql last.
    EXPECT_EQ(f.join(QLatin1Char('|')), QStringLiteral("SN77|*|1|9600||9999|1|0|0|0|0|0|1"));
    // The description was typed in lower case and is stored in capitals.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Rel_Desc FROM RELOJES WHERE Rel_Cve = 1")).toString(), QStringLiteral("ENTRADA NORTE"));
    const QStringList q = sqlData(1).split(QLatin1Char('|'));
    // Stops the test if the count is wrong, since at(3) below needs the fourth field to exist.
    ASSERT_EQ(q.size(), 9);
    EXPECT_TRUE(Secrets::isSealed(q.at(3))); // the source's password is not kept as typed
    EXPECT_EQ(Relojes::passwordFuenteSql(q.at(3)), QStringLiteral("se'cr"));

    quint8 clave = 1;
    VA_CATRELZK w(clave);
    EXPECT_FALSE(w.registroNuevo());
    // The SQL box is on and a server name is stored, which together select the SQL tab. The next
    // two rows vary these conditions.
    EXPECT_EQ(w.tabSeleccionado(), cVentanaReloj::TabSql);
    EXPECT_EQ(w.txtSql[3]->Text().toString(), QStringLiteral("se'cr"));
    EXPECT_EQ(long(w.txtPassword->Text().toDouble()), 4321);

    // An address with the SQL box on but no server: the serial tab.
    reloj(2, 5, QStringLiteral("X"), QStringLiteral("S|0|3|9600|10.1.2.1|100|0|0|0|0|0|0|1"));
    VA_CATRELZK w2(2);
    EXPECT_EQ(w2.tabSeleccionado(), cVentanaReloj::TabSerial);
    EXPECT_EQ(w2.txtPuerto->Text().toInt(), 3);
    // Nine fields instead of thirteen: the missing ones, the SQL box among them, read as off, and
    // the address then selects the network tab.
    reloj(3, 5, QStringLiteral("Y"), QStringLiteral("S|0|3|9600|10.1.2.1|100|0|0|0"));
    VA_CATRELZK w3(3);
    EXPECT_EQ(w3.tabSeleccionado(), cVentanaReloj::TabLan);
    EXPECT_FALSE(w3.chkSql->Value()); // a text written before the later fields existed
}

TEST_P(VentanasRelojes, ARefusedOrFailedSaveKeepsTheWindowOpenWithTheEdits)
{
    VA_CATRELSTA2 w;
    w.show();
    EXPECT_FALSE(w.Aceptar());
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Falta capturar Descripción."));
    EXPECT_TRUE(w.isVisible());

    w.txtDescripcion->setText(QStringLiteral("COMEDOR"));
    // The bar separates the fields of Rel_Datos. Stored as typed, this address would read back as
    // 10.1 and push a stray 3 into the next field.
    w.txtIp->setText(QStringLiteral("10.1|3"));
    EXPECT_FALSE(w.Aceptar());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RELOJES")), 0);

    // Another workstation took the key meanwhile: the insert fails, the user is told, nothing
    // is lost.
    w.txtIp->setText(QStringLiteral("10.1.3.1"));
    // The window took key 1 of kind 8 when it was built on an empty table. This row now occupies
    // the same key, so its insert must clash.
    reloj(1, 8, QStringLiteral("OTRO"), datosRed(QStringLiteral("10.9.9.9"), false));
    boxes().clear();
    EXPECT_FALSE(w.Aceptar());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.cancelado());
    ASSERT_FALSE(boxes().prompts().isEmpty());
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("No se guardó el reloj. Revise los datos e intente de nuevo."));
    EXPECT_EQ(w.txtDescripcion->Text().toString(), QStringLiteral("COMEDOR"));
    // The other workstation's row is still as it was written; the failed save did not replace it.
    EXPECT_EQ(datos(8, 1), datosRed(QStringLiteral("10.9.9.9"), false));
}

TEST_P(VentanasRelojes, SupremaAndSta2KeepTheirWaitTimeAsACompanySetting)
{
    // Set before the window is built, so that the 15 checked below can only come from the setting.
    ajuste(QStringLiteral("SUPREMATE"), QStringLiteral("15"));
    VA_CATRELSUPREMA w;
    w.show();
    EXPECT_EQ(w.txtEspera->Text().toString(), QStringLiteral("15"));
    w.txtDescripcion->setText(QStringLiteral("PUERTA"));
    w.txtIp->setText(QStringLiteral("10.1.4.1"));
    w.txtEspera->setText(QStringLiteral("30"));
    w.chkMultimedia->setValue(true);
    ASSERT_TRUE(w.Aceptar());
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("SUPREMATE")), QStringLiteral("30"));
    // The wait time of 30 is not in this text, since it went to the company setting above. The
    // fields are an empty serial number, 0 for no password, port, speed, address, limit 0 and
    // three boxes, the last being chkMultimedia.
    EXPECT_EQ(datos(7, 1), QStringLiteral("|0|1|9600|10.1.4.1|0|0|0|1"));
}

TEST_P(VentanasRelojes, RecordLimitAcceptsOneTo15000)
{
    VA_CATRELZK w;
    // 0 lies just below the range, while 1 and 15000 are its two ends and both count as inside.
    const std::pair<int, bool> casos[] = {{0, false}, {1, true}, {9999, true}, {15000, true}};
    for (const auto& [valor, ok] : casos) {
        boxes().clear();
        w.txtLimite->setText(valor);
        EXPECT_EQ(w.ValidarLimite(), ok) << valor;
        // The same flag serves twice: an accepted value must leave no prompt, and a refused one
        // must leave some.
        EXPECT_EQ(boxes().prompts().isEmpty(), ok) << valor;
    }
    // The last case was accepted and the list is empty; value(0) then returns an empty string
    // where first() would be invalid.
    EXPECT_EQ(boxes().prompts().value(0), QString());
    w.txtLimite->setText(0);
    w.ValidarLimite();
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Debe de especificar un valor entre 1 y 15,000."));
}

TEST_P(VentanasRelojes, ConnectionTestShowsItsOutcome)
{
    // Keeping c lets the test change how the clock behaves between two attempts of the same
    // window.
    auto c = SimClockNet::add(QStringLiteral("10.1.5.1"));
    VA_CATRELZK w;
    w.show();
    EXPECT_FALSE(w.Probar());
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Falta indicar la dirección IP."));
    // Without an address nothing was tried, so neither indicator may light: a refusal is not a
    // failed connection.
    EXPECT_FALSE(w.indicadorExito());
    EXPECT_FALSE(w.indicadorFalla());
    EXPECT_TRUE(w.btnAceptar->isEnabled());

    w.txtIp->setText(QStringLiteral("10.1.5.1"));
    EXPECT_TRUE(w.Probar());
    EXPECT_EQ(w.estado(), QStringLiteral("Conexión exitosa!"));
    EXPECT_TRUE(w.indicadorExito());
    EXPECT_FALSE(w.indicadorFalla());
    EXPECT_FALSE(c->connected); // disconnected after the test
    EXPECT_EQ(Relojes::gRelojTipo, 5);

    // The same window has just succeeded, so this also checks that the earlier success indicator
    // goes out.
    c->refuseConnect = true;
    EXPECT_FALSE(w.Probar());
    EXPECT_EQ(w.estado(), QStringLiteral("Falló conexión"));
    EXPECT_TRUE(w.indicadorFalla());
    EXPECT_FALSE(w.indicadorExito());

    // HandPunch over its serial line: the list's port value 2 is COM 3, as the collection opens it.
    RutinasAsistencia::RegisterPut(QStringLiteral("RELOJ_TTY"), archivo(QStringLiteral("tty%1")));
    // Asked for after RELOJ_TTY is set, so that the simulated clock is registered under the path
    // the window will open.
    auto hp = SimClockNet::add(Relojes::ttyPath(3));
    VA_CATREL r;
    r.show();
    r.seleccionarTab(cVentanaReloj::TabSerial);
    r.txtPuerto->setText(2); // COM 3
    EXPECT_TRUE(r.Probar());
    EXPECT_TRUE(r.txtClave->isEnabled());
    EXPECT_EQ(hp->connects, 1);
}

TEST_P(VentanasRelojes, PortDetectionFindsTheClockOrGivesUpAfterPort21)
{
    RutinasAsistencia::RegisterPut(QStringLiteral("RELOJ_TTY"), archivo(QStringLiteral("tty%1")));
    VA_CATRELZK w;
    w.show();
    // No simulated clock exists yet, so the search runs through its ports and ends without a
    // result.
    w.DetectarPuerto();
    EXPECT_EQ(w.lblDetectar->Caption(), QStringLiteral("No se encontró"));
    // The button is back to its resting caption once the search is over.
    EXPECT_EQ(w.btnDetectar->Caption(), QStringLiteral("Detectar puerto"));

    auto mudo = SimClockNet::add(Relojes::ttyPath(2));
    mudo->device.clear(); // answers without a device text: passed over
    // Port 2 comes earlier but gives no device text, so 4 must be the result.
    SimClockNet::add(Relojes::ttyPath(4));
    w.DetectarPuerto();
    EXPECT_EQ(w.lblDetectar->Caption(), QStringLiteral("Puerto detectado: 4"));
    EXPECT_EQ(w.txtPuerto->Text().toInt(), 4);
    // A port that was passed over must be released and not left connected.
    EXPECT_FALSE(mudo->connected);
}

TEST_P(VentanasRelojes, Biolite2IsTestedThroughTheKiosk)
{
    MiniHttp http;
    ajuste(QStringLiteral("URL_KIOSKO"), http.url());
    // The trailing space and the apostrophe are deliberate: the request must carry the name
    // trimmed, with its quote intact.
    ajuste(QStringLiteral("NOM_EMP"), QStringLiteral("O'Brien "));
    VA_CATRELSUPREMA w;
    w.show();
    w.txtIp->setText(QStringLiteral("10.1.6.1"));
    w.chkMultimedia->setValue(true);
    http.responder("/RerozuVozozo/TestConectar", 200, QStringLiteral("Conexión exitosa!").toUtf8());
    EXPECT_TRUE(w.Probar());
    EXPECT_EQ(w.estado(), QStringLiteral("Conexión exitosa!"));
    // One press sends exactly one request; the assertion also guards first() below.
    ASSERT_EQ(http.peticiones().size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(http.peticiones().first().cuerpo).object();
    EXPECT_EQ(body.value(QStringLiteral("IdBD")).toString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(body.value(QStringLiteral("DireccionIP")).toString(), QStringLiteral("10.1.6.1"));

    // Status 200 is not enough. The text of the reply decides, and any wording other than the
    // success message has to count as a failure here.
    http.responder("/RerozuVozozo/TestConectar", 200, "Sin respuesta del reloj");
    EXPECT_FALSE(w.Probar());
    EXPECT_EQ(w.estado(), QStringLiteral("Falló conexión"));
    // With an HTTP error the body of the reply is also shown to the user, on a line after the
    // heading.
    http.responder("/RerozuVozozo/TestConectar", 500, "caido");
    EXPECT_FALSE(w.Probar());
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Error en respuesta de Kiosko:\ncaido"));
}

TEST_P(VentanasRelojes, RejectionThresholdWindow)
{
    auto c = SimClockNet::add(QStringLiteral("10.1.7.1"));
    c->users[12].id = 12;
    c->users[12].hand = QByteArray(11, char(3));
    // The third field is the address and must match the one given to SimClockNet, or the window
    // finds no clock.
    reloj(4, 1, QStringLiteral("HP"), QStringLiteral("0|9600|10.1.7.1|"));
    UT_LIMITERECHAZO w;
    w.txtEmpleado->setText(12);
    w.txtReloj->setText(4);
    // 39 and 201 sit just outside the range, 40 and 200 are its ends. 0 is allowed as a special
    // value, and -1 shows that the exception does not extend to negatives.
    const std::pair<int, bool> casos[] = {{39, false}, {201, false}, {-1, false}, {0, true}, {40, true}, {200, true}};
    for (const auto& [limite, ok] : casos) {
        boxes().clear();
        w.txtLimite->setText(limite);
        EXPECT_EQ(w.Aplicar(), ok) << limite;
        if (ok) {
            EXPECT_EQ(w.estado(), QStringLiteral("Listo!"));
            EXPECT_TRUE(w.indicadorExito());
            // Read from the simulated clock itself, so a success message without a written
            // threshold would fail.
            EXPECT_EQ(c->users[12].threshold, limite);
        } else {
            EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("Favor de revisar el límite. Sólo puede ser de 40 a 200 ó cero.")) << limite;
        }
    }

    boxes().clear();
    // The limit is still 200 from the last case, so the range check passes and the refusal comes
    // from the clock not knowing user 99.
    w.txtEmpleado->setText(99);
    EXPECT_FALSE(w.Aplicar());
    EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("El usuario '99' No existe en el reloj."));
    EXPECT_EQ(w.estado(), QStringLiteral("Falló!"));
    EXPECT_TRUE(w.indicadorFalla());
    EXPECT_TRUE(w.btnCerrar->isEnabled());

    // User 99 is still in the field, yet the connection is what fails: the clock is reached before
    // the user is looked up.
    w.txtReloj->setText(5); // no HandPunch with that key
    EXPECT_FALSE(w.Aplicar());
    EXPECT_EQ(w.estado(), QStringLiteral("Falló conexión"));

    boxes().clear();
    w.txtReloj->setText(0);
    EXPECT_FALSE(w.Aplicar());
    EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("No ha seleccionado Reloj."));
    // With a valid clock again, the missing user is the one thing left to refuse. The prompts were
    // not cleared, hence last().
    w.txtReloj->setText(4);
    w.txtEmpleado->setText(0);
    EXPECT_FALSE(w.Aplicar());
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("No ha seleccionado Usuario."));
}

KV_DB_TEST_SUITE(VentanasRelojes);
