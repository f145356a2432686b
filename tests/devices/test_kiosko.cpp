// Punches relayed through the web kiosk: real HTTP requests to a local server.
#include "DevicesFixture.h"
#include "common/MiniHttp.h"
#include "core/JSON.h"
#include "devices/cConsolaRelojes.h"

using namespace kvtest;
using namespace kv::devices;

namespace {

// Collects punches with a console whose kiosk is a small HTTP server inside the test. Each test
// adds a clock row, sets the server's answer for one kiosk path, loads the clocks and then runs
// RecolectaChecadas. The results are read from the requests the server kept, the text file, the
// log, the audit table and the simulated clock. The clock row goes in before CargarRelojes, and
// that call comes before the collection.
class KioskoRelevo : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it is checked again before
        // the database is used.
        if (IsSkipped()) return;
        turno(1, QStringLiteral("800|1700|0|0"));
        empleado(101, 1);
        ajuste(QStringLiteral("FILE_OUT"), archivo(QStringLiteral("checadas.txt")));
        // The blanks around the address must not keep requests from reaching the server.
        ajuste(QStringLiteral("URL_KIOSKO"), QStringLiteral("  ") + http.url() + QStringLiteral("  "));
        ajuste(QStringLiteral("NOM_EMP"), QStringLiteral("EMP'1"));
        // An empty wait hook, so pauses made through it cost the tests no time.
        consola.esperar = [](int) {};
    }
    MiniHttp http;
    cConsolaRelojes consola;
};

// Employee 00000101, date 050324 and time 0801: the same punch the last test adds for 2024-03-05
// at 08:01.
const QString rec = QStringLiteral("00000101050324080100000");

} // namespace

TEST_P(KioskoRelevo, ImportedPunchesAreStagedWithoutTouchingTheClock)
{
    // A ZK clock that sends its punches to the kiosk: flag 11 of its data.
    reloj(1, 5, QStringLiteral("ZK KIOSKO"), datosRed(QStringLiteral("10.2.0.1"), true, QStringLiteral("|0|0|1|0")));
    http.responder("/RerozuVozozo/ChecadasExternasGet", 200, rec.toLatin1());
    consola.CargarRelojes();
    EXPECT_TRUE(consola.RecolectaChecadas(false, 0, QDate()));
    ASSERT_EQ(http.peticiones().size(), 1);
    const MiniHttp::Peticion& p = http.peticiones().first();
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_EQ(p.contentType, "application/json; charset=utf-8");
    // Built by the JSON writer: the apostrophe of the company id cannot break the body.
    EXPECT_EQ(QString::fromUtf8(p.cuerpo), QStringLiteral("{\"nombre\":\"Prueba\",\"IdBD\":\"EMP'1\",\"RelojIP\":\"10.2.0.1\"}"));
    // The one record received ends up as one line closed by CR LF.
    EXPECT_EQ(leerArchivo(archivo(QStringLiteral("checadas.txt"))), rec + QStringLiteral("\r\n"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = 101")), 1);
}

TEST_P(KioskoRelevo, AnErrorAnswerIsLoggedAndNothingStaged)
{
    reloj(1, 5, QStringLiteral("ZK KIOSKO"), datosRed(QStringLiteral("10.2.0.1"), true, QStringLiteral("|0|0|1|0")));
    http.responder("/RerozuVozozo/ChecadasExternasGet", 500, "boom");
    consola.CargarRelojes();
    // A 500 from the kiosk does not make the collection return false; the failure shows only in
    // the log.
    EXPECT_TRUE(consola.RecolectaChecadas(false, 0, QDate()));
    EXPECT_TRUE(logText().contains(QStringLiteral("   Error en respuesta de Kiosko")));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]")), 0);
}

TEST_P(KioskoRelevo, SentPunchesDeleteTheLogOnlyOnExactlyOk)
{
    auto c = SimClockNet::add(QStringLiteral("10.2.0.2"));
    c->addPunch(101, QDateTime(QDate(2024, 3, 5), QTime(8, 1)));
    // Flag 10: only send the punches to the kiosk.
    reloj(1, 5, QStringLiteral("ZK ENVIA"), datosRed(QStringLiteral("10.2.0.2"), true, QStringLiteral("|0|1|0|0")));
    consola.CargarRelojes();
    // Near misses: lower case and a trailing blank both count as not accepted, so the clock keeps
    // its punch for the next round.
    for (const QByteArray& answer : {QByteArray("ok"), QByteArray("OK ")}) {
        http.responder("/RerozuVozozo/ChecadasExternasPut", 200, answer);
        EXPECT_TRUE(consola.RecolectaChecadas(false, 0, QDate()));
        EXPECT_EQ(c->logClears, 0);
    }
    http.responder("/RerozuVozozo/ChecadasExternasPut", 200, "OK");
    EXPECT_TRUE(consola.RecolectaChecadas(false, 0, QDate()));
    EXPECT_EQ(c->logClears, 1);
    // Not placed locally.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]")), 0);
    const JSON::Dict body = JSON::ParseJson(QString::fromUtf8(http.peticiones().last().cuerpo)).value<JSON::Dict>();
    // A list comparison, so the order of the keys counts too.
    EXPECT_EQ(body.keys(), (QStringList{QStringLiteral("nombre"), QStringLiteral("IdBD"), QStringLiteral("ChecadasExternas"),
                                        QStringLiteral("RelojNombre"), QStringLiteral("RelojIP"), QStringLiteral("RegistrosTotal")}));
    EXPECT_EQ(body.value(QStringLiteral("ChecadasExternas")).toString(), rec);
    // Still one record after two rounds that did not clear the clock: the punch is sent again, not
    // accumulated.
    EXPECT_EQ(body.value(QStringLiteral("RegistrosTotal")).toInt(), 1);
}

KV_DB_TEST_SUITE(KioskoRelevo);
