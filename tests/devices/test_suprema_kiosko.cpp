// A Biolite 2 clock reached through the web kiosk: the driver's requests and how it reads the
// answers, and the clock's place in the collection run. Real HTTP to a local server.
#include "DevicesFixture.h"
#include "common/MiniHttp.h"
#include "core/JSON.h"
#include "devices/Relojes.h"
#include "devices/Suprema_SDK.h"
#include "devices/cConsolaRelojes.h"

#include <QFile>

using namespace kvtest;
using namespace kv::devices;

namespace {

// Each record is 23 characters long. The digits after the leading zeros are the worker number, 101
// here and 102 in rec2, the same numbers the collection test gives its employees; 050324 matches
// the 5 March 2024 that test asks for.
const QString rec1 = QStringLiteral("00000101050324080100000");
const QString rec2 = QStringLiteral("00000102050324080500000");

// Points the driver at a local HTTP server through the settings, so tests set the reply with
// http.responder(), call the driver, then inspect the request that arrived. Both accessors look
// only at the latest request, so they must be called before another one is made.
class SupremaKiosko : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        // A skip raised in the base SetUp() only leaves that function, so without this return the
        // settings below would be written for a test that is not going to run.
        if (IsSkipped()) return;
        ajuste(QStringLiteral("URL_KIOSKO"), http.url());
        ajuste(QStringLiteral("NOM_EMP"), QStringLiteral("EMP1"));
        sup.m_bMultimedia = true;
        // This name is what the log lines show, and the address below is what requests carry as
        // DireccionIP.
        sup.sNombre = QStringLiteral("BIO");
        sup.gHostIp = QStringLiteral("10.3.0.1");
    }
    // Needs at least one request already received, since last() on an empty list is undefined;
    // ultimaRuta() makes that check itself.
    JSON::Dict ultimoCuerpo() const
    {
        return JSON::ParseJson(QString::fromUtf8(http.peticiones().last().cuerpo)).value<JSON::Dict>();
    }
    QByteArray ultimaRuta() const { return http.peticiones().isEmpty() ? QByteArray() : http.peticiones().last().ruta; }

    // Declared before the driver, so it is built first and destroyed last: the server outlives the
    // object that talks to it.
    MiniHttp http;
    Suprema_SDK sup;
};

} // namespace

TEST_P(SupremaKiosko, PunchAnswersGiveWholeRecordsOrTheErrorBuffer)
{
    struct Caso {
        int status;
        QByteArray cuerpo;
        qint32 cuenta;
        QString buffer, linea; // linea: a line the collection log must hold ("" = none)
    };
    // The count covers whole records only: 46 characters give 2, and 50 still give 2, with the
    // four spare characters left in the buffer. A blank reply empties the buffer and logs a line.
    // Error text is recognised in any letter case even with status 200, while a 500 replaces the
    // body with a fixed message.
    const QList<Caso> casos{
        {200, (rec1 + rec2).toLatin1(), 2, rec1 + rec2, QString()},
        {200, (rec1 + rec2 + QStringLiteral("0001")).toLatin1(), 2, rec1 + rec2 + QStringLiteral("0001"), QString()},
        {200, "  \r\n", 0, QString(), QStringLiteral("   No se encontraron registros en BIO")},
        {200, "eRRor: sin conexion", 0, QStringLiteral("   Error en BIO-eRRor: sin conexion"), QString()},
        {500, "boom", 0, QStringLiteral("   Error en BIO-Error en respuesta de Kiosko"), QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuerpo.toStdString());
        Relojes::Rich1()->clear();
        http.responder("/RerozuVozozo/ChecadasSupremaGet", c.status, c.cuerpo);
        // Starting from a leftover value shows that the buffer is overwritten on every outcome,
        // including the blank reply that must leave it empty.
        QString buf = QStringLiteral("stale");
        EXPECT_EQ(sup.GetRegistrosBiolite2Kiosko(buf, QDate()), c.cuenta);
        EXPECT_EQ(buf, c.buffer);
        if (!c.linea.isEmpty()) {
            EXPECT_TRUE(logText().contains(c.linea)) << logText().toStdString();
        }
    }
    // The loop passed a null date, so the request holds exactly these three members and no
    // FechaInicio.
    EXPECT_EQ(ultimoCuerpo().keys(), (QStringList{QStringLiteral("nombre"), QStringLiteral("IdBD"), QStringLiteral("DireccionIP")}));
    EXPECT_EQ(ultimoCuerpo().value(QStringLiteral("DireccionIP")).toString(), QStringLiteral("10.3.0.1"));
    QString buf;
    // Only the request matters here, so the returned count is not looked at: a valid date adds
    // FechaInicio in ISO form.
    sup.GetRegistrosBiolite2Kiosko(buf, QDate(2024, 3, 5));
    EXPECT_EQ(ultimoCuerpo().value(QStringLiteral("FechaInicio")).toString(), QStringLiteral("2024-03-05"));
}

TEST_P(SupremaKiosko, UsersListedFromTheKiosk)
{
    // The doubled backslash sends the JSON escape itself, so the driver has to decode it into the
    // control character with code 1.
    http.responder("/RerozuVozozo/SupremaUsersGet", 200,
                   "[{\"usuario\":7,\"template\":\"AB\\u0001C\",\"nivelUsuario\":0,\"pinNumero\":\"12\"},"
                   "{\"usuario\":8,\"template\":\"\",\"nivelUsuario\":2,\"pinNumero\":\"\"}]");
    QVector<qint32> nums, privs;
    QVector<QString> t, pws;
    // The lists are filled from index 1, so a count of 2 means entries 1 and 2.
    ASSERT_EQ(sup.GetPlantillas(nums, t, privs, pws), 2);
    EXPECT_EQ(nums[1], 7);
    // The literal is split because a hexadecimal escape takes every hex digit that follows:
    // joined, the C would become part of the character code.
    EXPECT_EQ(t[1], QStringLiteral("AB\x01" "C"));
    EXPECT_EQ(privs[1], 3); // level 0 is written as privilege 3
    EXPECT_EQ(pws[1], QStringLiteral("12"));
    EXPECT_EQ(nums[2], 8);
    EXPECT_EQ(privs[2], 2);
    EXPECT_EQ(ultimaRuta(), "/RerozuVozozo/SupremaUsersGet");

    // An empty list and a failed request both return 0 and log the same line; only the failure
    // also opens a message box.
    for (const auto& r : {std::pair<int, QByteArray>{200, "[]"}, std::pair<int, QByteArray>{500, "x"}}) {
        http.responder("/RerozuVozozo/SupremaUsersGet", r.first, r.second);
        Relojes::Rich1()->clear();
        boxes().clear();
        EXPECT_EQ(sup.GetPlantillas(nums, t, privs, pws), 0);
        EXPECT_TRUE(logText().contains(QStringLiteral("   No se encontraron datos ")));
        EXPECT_EQ(boxes().prompts(), r.first == 500 ? QStringList{QStringLiteral("error- ")} : QStringList());
    }

    // A reply nested thousands deep is refused with its reason in the log, not a crash.
    http.responder("/RerozuVozozo/SupremaUsersGet", 200, QByteArray(6000, '[') + QByteArray(6000, ']'));
    Relojes::Rich1()->clear();
    EXPECT_EQ(sup.GetPlantillas(nums, t, privs, pws), 0);
    // The 6000 nested arrays go past the parser's limit of 200, and its reason reaches the log
    // while the count stays 0.
    EXPECT_TRUE(logText().contains(QStringLiteral("Error en respuesta de Kiosko: El texto JSON tiene más de 200 niveles anidados")))
        << logText().toStdString();
}

TEST_P(SupremaKiosko, UserWriteSucceedsOnlyOnExactlyOkAndCarriesAnyText)
{
    // Slot 0 stays unused; the text in slot 1 is what arrives as Template.
    QVector<QString> t(11);
    t[1] = QStringLiteral("T'1");
    struct Caso {
        int status;
        QByteArray cuerpo;
        bool ok;
    };
    // The reply is compared without trimming or case folding, and the status counts too: a
    // trailing space, lower case or a 500 carrying the right text each fail.
    for (const Caso& c : QList<Caso>{{200, "OK", true}, {200, "ok", false}, {200, "OK ", false}, {500, "OK", false}}) {
        SCOPED_TRACE(c.cuerpo.toStdString());
        http.responder("/RerozuVozozo/SupremaUsersPut", c.status, c.cuerpo);
        boxes().clear();
        // The PIN holds an apostrophe, a quote and a comma, which would end the member early if
        // the body were joined by hand without escaping.
        EXPECT_EQ(sup.InsertaHuella(7, t, 2, QStringLiteral("1'2\","), QStringLiteral("O'Brien, \"Juan\"")), c.ok);
        EXPECT_EQ(boxes().prompts(), c.ok ? QStringList() : QStringList{QStringLiteral("Error en respuesta de Kiosko")});
    }
    // The apostrophes and quotes stay inside their members.
    const JSON::Dict body = ultimoCuerpo();
    EXPECT_EQ(body.keys(), (QStringList{QStringLiteral("nombre"), QStringLiteral("IdBD"), QStringLiteral("DireccionIP"),
                                        QStringLiteral("ListaUsuarios")}));
    const QVariantList lista = body.value(QStringLiteral("ListaUsuarios")).toList();
    // One call sends one user, still wrapped in a list.
    ASSERT_EQ(lista.size(), 1);
    const JSON::Dict u = lista.first().value<JSON::Dict>();
    EXPECT_EQ(u.keys(), (QStringList{QStringLiteral("Usuario"), QStringLiteral("Nombre"), QStringLiteral("NivelUsuario"),
                                     QStringLiteral("PinNumero"), QStringLiteral("Template")}));
    EXPECT_EQ(u.value(QStringLiteral("Usuario")).toInt(), 7);
    EXPECT_EQ(u.value(QStringLiteral("Nombre")).toString(), QStringLiteral("O'Brien, \"Juan\""));
    EXPECT_EQ(u.value(QStringLiteral("NivelUsuario")).toInt(), 2);
    EXPECT_EQ(u.value(QStringLiteral("PinNumero")).toString(), QStringLiteral("1'2\","));
    EXPECT_EQ(u.value(QStringLiteral("Template")).toString(), QStringLiteral("T'1"));
}

TEST_P(SupremaKiosko, TimeIsReadByPositionAndSet)
{
    // The fraction is there to be ignored: the expected time stops at 9 seconds.
    http.responder("/RerozuVozozo/SupremaGetTime", 200, "2024-03-05T07:04:09.123");
    qint32 d = 0, mo = 0, y = 0, h = 0, mi = 0, s = 0;
    ASSERT_TRUE(sup.GetFechaHora(d, mo, y, h, mi, s));
    EXPECT_EQ(QDateTime(QDate(y, mo, d), QTime(h, mi, s)), QDateTime(QDate(2024, 3, 5), QTime(7, 4, 9)));
    http.responder("/RerozuVozozo/SupremaGetTime", 500, "sin reloj");
    EXPECT_FALSE(sup.GetFechaHora(d, mo, y, h, mi, s));
    // Day 5 comes from the earlier successful read; a failed one must not touch the caller's
    // variables.
    EXPECT_EQ(d, 5); // left as it was
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Error en respuesta de Kiosko:\nsin reloj"));

    const QDateTime t(QDate(2025, 1, 2), QTime(3, 4, 5));
    EXPECT_TRUE(sup.SetFechaHora(t));
    EXPECT_EQ(ultimaRuta(), "/RerozuVozozo/SupremaSetTime");
    // Sent without fraction or time zone.
    EXPECT_EQ(ultimoCuerpo().value(QStringLiteral("FechaActual")).toString(), QStringLiteral("2025-01-02T03:04:05"));
    http.responder("/RerozuVozozo/SupremaSetTime", 500, "");
    boxes().clear();
    EXPECT_FALSE(sup.SetFechaHora(t));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Error en respuesta de Kiosko")});
    EXPECT_TRUE(logText().contains(QStringLiteral("   No fue posible establecer la hora al reloj: BIO")));
}

TEST_P(SupremaKiosko, RestartLogsItsOutcome)
{
    struct Caso {
        int status;
        QByteArray cuerpo;
        bool ok;
        QString linea;
    };
    // Status 200 alone is not success: a body with error text fails and is logged after the
    // clock's name. For a 500 the body is dropped in favour of the fixed message. The leading
    // bracket closes a prefix whose content is not compared.
    for (const Caso& c : QList<Caso>{{200, "Reiniciado", true, QStringLiteral("]   Listo.\r\n")},
                                     {200, "Error: reloj ocupado", false, QStringLiteral("]     BIO-Error: reloj ocupado\r\n")},
                                     {500, "x", false, QStringLiteral("]     BIO-Error en respuesta de Kiosko\r\n")}}) {
        SCOPED_TRACE(c.cuerpo.toStdString());
        Relojes::Rich1()->clear();
        http.responder("/RerozuVozozo/SupremaReincia", c.status, c.cuerpo);
        EXPECT_EQ(sup.Reiniciar(), c.ok);
        EXPECT_TRUE(logText().endsWith(c.linea)) << logText().toStdString();
    }
    // A kiosk that does not answer has restarted nothing.
    ajuste(QStringLiteral("URL_KIOSKO"), QStringLiteral("http://127.0.0.1:1"));
    // The same driver object picks up the changed address, so the setting is read again on each
    // call. No reply must count as failure, with its own log text.
    EXPECT_FALSE(sup.Reiniciar());
    EXPECT_TRUE(logText().endsWith(QStringLiteral("]     BIO-Sin respuesta del Kiosko\r\n"))) << logText().toStdString();
}

// The collection run's Biolite 2 branch: one wait, a backup line only for punches, staging only
// with a count, the error buffer logged as it came.
TEST_P(SupremaKiosko, CollectionRunBranch)
{
    // The shift and both employees must exist before the run, as the two sample records belong to
    // workers 101 and 102.
    turno(1, QStringLiteral("800|1700|0|0"));
    empleado(101, 1);
    empleado(102, 1);
    const QString respaldo = archivo(QStringLiteral("checadas.txt"));
    ajuste(QStringLiteral("FILE_OUT"), respaldo);
    // Biolite 2 (flag 8) with the delete flag on: the kiosk clock is never asked to delete.
    reloj(1, 7, QStringLiteral("BIO"), QStringLiteral("SN1|1|1|115200|10.3.0.1|15000|1|0|1"));
    cConsolaRelojes consola;
    QList<int> esperas;
    // Records the requested wait instead of sleeping, which keeps the test quick and lets it check
    // how many waits there were.
    consola.esperar = [&esperas](int s) { esperas << s; };
    cFormaRecolecta forma;
    consola.m_Forma = &forma;
    // Loads the clocks from the table, so it has to follow the insertion of the row above.
    consola.CargarRelojes();
    struct Caso {
        int status;
        QByteArray cuerpo;
        QString respaldo, linea;
        long auditoria;
        int errores;
    };
    // The order matters: the audit table is not emptied between cases, so the one that stages
    // punches comes last and the earlier ones can expect 0. Its two records go to the backup as
    // one line of 46 characters plus the line end.
    const QList<Caso> casos{
        {200, "", QString(), QStringLiteral("   No se encontraron registros en BIO"), 0, 0},
        {200, "Error de lectura", QString(), QStringLiteral("]      Error en BIO-Error de lectura\r\n"), 0, 1},
        {500, "", QString(), QStringLiteral("]      Error en BIO-Error en respuesta de Kiosko\r\n"), 0, 1},
        {200, (rec1 + rec2).toLatin1(), rec1 + rec2 + QStringLiteral("\r\n"),
         QStringLiteral("   Registros leidos en el reloj 'BIO            ': 2"), 2, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuerpo.toStdString());
        // Removed each time so that a backup left by an earlier case cannot be taken for this
        // one's.
        QFile::remove(respaldo);
        Relojes::Rich1()->clear();
        esperas.clear();
        // Assigned in place, so the pointer held by the console stays valid while the error count
        // returns to its initial value.
        forma = cFormaRecolecta();
        http.responder("/RerozuVozozo/ChecadasSupremaGet", c.status, c.cuerpo);
        // The run returns true even when the kiosk reports an error; the failure shows in the
        // form's error count and the log.
        EXPECT_TRUE(consola.RecolectaChecadas(true, 0, QDate(2024, 3, 5)));
        EXPECT_EQ(ultimoCuerpo().value(QStringLiteral("FechaInicio")).toString(), QStringLiteral("2024-03-05"));
        EXPECT_EQ(esperas, QList<int>{1});
        EXPECT_EQ(leerArchivo(respaldo), c.respaldo);
        EXPECT_TRUE(logText().contains(c.linea)) << logText().toStdString();
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]")), c.auditoria);
        EXPECT_EQ(forma.m_lErrores, c.errores);
    }
    // Only kiosk requests were made: nothing asked the clock to delete its log.
    for (const MiniHttp::Peticion& p : http.peticiones()) EXPECT_EQ(p.ruta, "/RerozuVozozo/ChecadasSupremaGet");
}

KV_DB_TEST_SUITE(SupremaKiosko);
