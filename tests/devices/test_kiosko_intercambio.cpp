// The one exchange with the web kiosk: address, body on the wire, answers of the attendance
// export and of the incidence import, against a real loopback server.
#include "DevicesFixture.h"
#include "common/MiniHttp.h"
#include "core/JSON.h"
#include "core/Kiosko.h"

using namespace kvtest;

namespace {

// Exercises the calls every kiosk exchange goes through: building the address, turning a body into
// strict JSON, posting it, and reading the answer. EnviarJson expects two counts back and
// ObtenerJson a list. The fixture points the stored address at a loopback server, so the tests can
// prepare an answer and then inspect the request that arrived. Failures are read from the recorded
// message boxes, or from the log callback when one is passed.
class KioskoIntercambio : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        if (IsSkipped()) return;
        ajuste(QStringLiteral("URL_KIOSKO"), http.url());
        // The blanks at both ends are deliberate: the body on the wire must carry the name without
        // them.
        ajuste(QStringLiteral("NOM_EMP"), QStringLiteral(" EMPRESA UNO "));
    }
    // Starts from the fields common to all requests and adds a text with the characters that could
    // break a body: a letter outside ASCII, an apostrophe, double quotes and a backslash.
    JSON::Dict cuerpo()
    {
        JSON::Dict d = kv::Kiosko::base();
        d.insert(QStringLiteral("Texto"), QStringLiteral("Peña 'O' \"x\"\\"));
        return d;
    }
    MiniHttp http;
};

const QByteArray kIntAdd = "/RerozuVozozo/ChecadasKronvaleAdd";
const QByteArray kIntGet = "/RerozuVozozo/IncidenciasKronvaleGet";

} // namespace

// Relaxed notation in, strict ASCII JSON out: missing commas, quotes, escapes and the n with tilde.
TEST(KioskoCuerpo, RelajadoSeEnviaEstricto)
{
    const struct {
        const char* relajado;
        const char* estricto;
    } casos[] = {
        {"{nombre: 'Prueba',IdBD:'A B', Lista:[{a: 1 b: 'x'} {a: 2.5, b: ''}]}",
         R"({"nombre":"Prueba","IdBD":"A B","Lista":[{"a":1,"b":"x"},{"a":2.5,"b":""}]})"},
        {"{t: 'Peña'}", R"({"t":"Pe\u00F1a"})"},
        {"{t: 'a\"b/c', u: true v: null}", R"({"t":"a\"b\/c","u":true,"v":null})"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(kv::Kiosko::estricto(QString::fromUtf8(c.relajado)), QByteArray(c.estricto)) << c.relajado;
}

TEST_P(KioskoIntercambio, DireccionTalCualOSinBlancos)
{
    // The trailing blank tells the two forms apart: false keeps it inside the address, true
    // removes it.
    ajuste(QStringLiteral("URL_KIOSKO"), QStringLiteral("http://k:1 "));
    EXPECT_EQ(kv::Kiosko::direccion(QStringLiteral("X"), false), QStringLiteral("http://k:1 /RerozuVozozo/X"));
    EXPECT_EQ(kv::Kiosko::direccion(QStringLiteral("X"), true), QStringLiteral("http://k:1/RerozuVozozo/X"));
    // With no stored address the untrimmed form begins with a blank and the trimmed one with the
    // slash. The deletion takes effect on the next call, so the address must be read each time.
    cnn().execute(QStringLiteral("DELETE FROM REGISTRO WHERE CLAVE = 'URL_KIOSKO'"));
    EXPECT_EQ(kv::Kiosko::direccion(QStringLiteral("X"), false), QStringLiteral(" /RerozuVozozo/X"));
    EXPECT_EQ(kv::Kiosko::direccion(QStringLiteral("X"), true), QStringLiteral("/RerozuVozozo/X"));
}

// The body is written by the JSON writer: an apostrophe or a backslash in a value cannot break it.
TEST_P(KioskoIntercambio, UnSoloEncabezadoYCuerpoEscrito)
{
    http.responder(kIntAdd, 200, "1,0");
    kv::Kiosko::EnviarJson(cuerpo());
    // Fatal, because first() needs an element; it also shows that one call sends one request.
    ASSERT_EQ(http.peticiones().size(), 1);
    const MiniHttp::Peticion& p = http.peticiones().first();
    EXPECT_EQ(p.ruta, kIntAdd);
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_EQ(p.contentType, "application/json; charset=utf-8");
    // The apostrophe travels as it is, the quotes and the backslash are escaped, and Texto follows
    // the base fields in insertion order.
    EXPECT_EQ(p.cuerpo, QByteArray(R"({"nombre":"Prueba","IdBD":"EMPRESA UNO","Texto":"Pe\u00F1a 'O' \"x\"\\"})"));
}

TEST_P(KioskoIntercambio, RespuestasDeLaExportacion)
{
    // Success needs status 200 and at least two fields: "12,3,9" gives 12 and 3 and drops the
    // rest, while "123" has no second field and is quoted back in the message. Zero counts are
    // still a success.
    const struct {
        int status;
        QByteArray respuesta;
        bool ok;
        int actualizados, nuevos;
        QString mensaje;
    } casos[] = {
        {200, "12,3", true, 12, 3, QStringLiteral("Finalizado")},
        {200, "12,3,9", true, 12, 3, QStringLiteral("Finalizado")},
        {200, "0,0", true, 0, 0, QStringLiteral("Finalizado")},
        {200, "123", false, 0, 0, QStringLiteral("Falló respuesta.\r\n123")},
        {500, "boom", false, 0, 0, QStringLiteral("Error-boom")},
    };
    for (const auto& c : casos) {
        // Each answer is tried twice: without a callback the messages go to boxes, with one they
        // go to the log.
        for (const bool desatendido : {false, true}) {
            http.responder(kIntAdd, c.status, c.respuesta);
            boxes().clear();
            QStringList log;
            const kv::Kiosko::Conteo r =
                desatendido ? kv::Kiosko::EnviarJson(cuerpo(), [&](const QString& l) { log << l; }) : kv::Kiosko::EnviarJson(cuerpo());
            EXPECT_EQ(r.ok, c.ok) << c.respuesta.constData();
            EXPECT_EQ(r.actualizados, c.actualizados) << c.respuesta.constData();
            EXPECT_EQ(r.nuevos, c.nuevos) << c.respuesta.constData();
            if (desatendido) {
                // Exactly one line, even for status 500: the box with the sent JSON has no
                // counterpart in the log.
                EXPECT_EQ(log, QStringList{c.mensaje});
                EXPECT_TRUE(boxes().prompts().isEmpty());
            } else {
                ASSERT_FALSE(boxes().prompts().isEmpty());
                // The last box is compared because a refused request shows more than one.
                EXPECT_EQ(boxes().prompts().last(), c.mensaje);
                // A refused request first shows what was sent.
                if (c.status != 200) {
                    EXPECT_TRUE(boxes().prompts().first().startsWith(QStringLiteral("json:\r\n{\"nombre\"")));
                }
            }
        }
    }
}

// A first field that is not a number goes to the error reporter; no counts.
TEST_P(KioskoIntercambio, PiezaNoNumericaAlReportero)
{
    // Passes the test for two fields and fails on converting the first; the valid 3 must not be
    // counted either.
    http.responder(kIntAdd, 200, "doce,3");
    const kv::Kiosko::Conteo r = kv::Kiosko::EnviarJson(cuerpo());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.actualizados + r.nuevos, 0);
    // The wording of the reporter is left open here; what matters is that something is shown and
    // that it is not the success message.
    ASSERT_FALSE(boxes().prompts().isEmpty());
    EXPECT_FALSE(boxes().prompts().contains(QStringLiteral("Finalizado")));
}

// No host reachable: the reporter, and nothing is counted.
TEST_P(KioskoIntercambio, SinServidorAlReportero)
{
    // The loopback server is still running, so its empty request list at the end proves that
    // nothing reached it by another way.
    ajuste(QStringLiteral("URL_KIOSKO"), QStringLiteral("no es una direccion"));
    const kv::Kiosko::Conteo r = kv::Kiosko::EnviarJson(cuerpo());
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(boxes().prompts().isEmpty());
    bool lista = false;
    EXPECT_TRUE(kv::Kiosko::ObtenerJson(cuerpo(), &lista).isEmpty());
    EXPECT_TRUE(http.peticiones().isEmpty());
}

TEST_P(KioskoIntercambio, RespuestasDeLaImportacion)
{
    // The import trims the stored address.
    ajuste(QStringLiteral("URL_KIOSKO"), QStringLiteral("  ") + http.url() + QStringLiteral("  "));
    // The list flag and the number of elements are separate results: "[]" is a list with nothing
    // in it, while an object or plain text is not a list. Status 500 yields no elements even
    // though its body holds one, and the flag stays true.
    const struct {
        int status;
        QByteArray respuesta;
        bool lista;
        int elementos;
    } casos[] = {
        {200, "[{empleado: 1}, {\"empleado\": 2}]", true, 2},
        {200, "[]", true, 0},
        {200, "{\"empleado\": 1}", false, 0},
        {200, "nada", false, 0},
        {500, "[{\"empleado\": 1}]", true, 0},
    };
    for (const auto& c : casos) {
        http.responder(kIntGet, c.status, c.respuesta);
        boxes().clear();
        // Starts with the opposite of the expected value, so the check fails if the call leaves it
        // unwritten.
        bool lista = !c.lista;
        EXPECT_EQ(kv::Kiosko::ObtenerJson(cuerpo(), &lista).size(), c.elementos) << c.respuesta.constData();
        EXPECT_EQ(lista, c.lista) << c.respuesta.constData();
        // With status 200 nothing is shown, even when the answer is not a list; telling the user
        // is left to the caller. The message for a refusal does not repeat the body, unlike that
        // of the export.
        EXPECT_EQ(boxes().prompts(), c.status == 200 ? QStringList() : QStringList{QStringLiteral("error- ")});
    }
    EXPECT_EQ(http.peticiones().last().ruta, kIntGet);
}

KV_DB_TEST_SUITE(KioskoIntercambio);
