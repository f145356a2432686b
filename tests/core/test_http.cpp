// The blocking HTTP client against a small server on the loopback address.
#include "core/Http.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

// Answers each request with a fixed status and body; records what it received. Silent mode
// never answers (time-outs), drop mode closes the connection at once.
class TinyServer : public QObject {
public:
    // Silent still reads and records the whole request before it stays quiet; Drop records
    // nothing.
    enum Mode { Answer, Silent, Drop };
    TinyServer()
    {
        // Port 0 lets the system pick a free port, so url() has to ask the server which one it
        // got.
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied until
            // it returns null.
            while (QTcpSocket* s = server.nextPendingConnection()) {
                // The abort comes before readyRead is connected, so onData never runs for a
                // dropped socket.
                if (mode == Drop) { s->abort(); s->deleteLater(); continue; }
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { onData(s); });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path); }

    Mode mode = Answer;
    int status = 200;
    QByteArray answer = "ok";
    QByteArray request; // head and body of the last request

private:
    // TCP may deliver a request in pieces, so bytes are gathered per socket until the blank line
    // after the head and the full body have arrived. Until then the method returns and waits for
    // the next readyRead.
    void onData(QTcpSocket* s)
    {
        QByteArray& buf = pending[s];
        buf += s->readAll();
        const int end = buf.indexOf("\r\n\r\n");
        if (end < 0) return;
        int length = 0;
        // Splitting on '\n' leaves a '\r' at each line end, which trimmed() removes. A request
        // without the header, such as a GET, keeps length 0.
        for (const QByteArray& line : buf.left(end).split('\n'))
            if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toInt();
        // With the blank line at offset 120 and a body of 2 bytes, 120 + 4 + 2 = 126 bytes are
        // needed.
        if (buf.size() < end + 4 + length) return;
        // Copied before the remove, because buf refers to the entry that goes away.
        request = buf;
        pending.remove(s);
        // The socket stays open, so the client has to run out its own time instead of seeing a
        // close.
        if (mode == Silent) return;
        s->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: text/plain; charset=utf-8\r\n"
                 "Content-Length: " + QByteArray::number(answer.size()) + "\r\nConnection: close\r\n\r\n" + answer);
        // Closes only after the queued answer has been sent.
        s->disconnectFromHost();
    }
    QTcpServer server;
    QHash<QTcpSocket*, QByteArray> pending;
};

} // namespace

TEST(Http, PostSendsJsonAndReturnsStatusAndBody)
{
    // The server has no thread of its own, so it can answer only while events are processed on
    // this thread during the client's wait.
    TinyServer srv;
    srv.answer = QStringLiteral("3,2 añadidos").toUtf8();
    // Not strict JSON: the client must send the bytes as given, which the endsWith check below
    // confirms.
    const QByteArray body = QStringLiteral("{Empleado:15,Nombre:'Peña'}").toUtf8();
    const kv::http::Response r = kv::http::post(srv.url("/RerozuVozozo/PermisosEspecialesPUT"), body);
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.text(), QStringLiteral("3,2 añadidos"));
    EXPECT_TRUE(srv.request.startsWith("POST /RerozuVozozo/PermisosEspecialesPUT HTTP/1.1\r\n"));
    EXPECT_TRUE(srv.request.contains("Content-Type: application/json; charset=utf-8\r\n")) << srv.request.constData();
    EXPECT_TRUE(srv.request.endsWith("\r\n\r\n" + body));

    const kv::http::Response g = kv::http::get(srv.url("/estado?x=1"), 5000, {{"X-Kiosko", "1"}});
    EXPECT_TRUE(g.ok());
    EXPECT_TRUE(srv.request.startsWith("GET /estado?x=1 HTTP/1.1\r\n"));
    EXPECT_TRUE(srv.request.contains("X-Kiosko: 1\r\n"));
}

TEST(Http, ErrorStatusKeepsTheBodyAndExplains)
{
    TinyServer srv;
    srv.status = 500;
    srv.answer = "fallo interno";
    const kv::http::Response r = kv::http::post(srv.url("/RerozuVozozo/ChecadasExternasGet"), "{}");
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.status, 500);
    EXPECT_EQ(r.body, QByteArray("fallo interno"));
    EXPECT_EQ(r.error, QStringLiteral("El servidor 127.0.0.1 respondió con el estado 500."));
}

TEST(Http, NoAnswerTimeOutRefusedAndBadAddressesAreReportedInSpanish)
{
    {
        TinyServer srv;
        srv.mode = TinyServer::Silent;
        QElapsedTimer t;
        t.start();
        const kv::http::Response r = kv::http::post(srv.url("/lento"), "{}", kv::http::kJson, 300);
        // Far looser than the 300 ms allowed, so a slow machine does not fail the test.
        EXPECT_LT(t.elapsed(), 5000);
        EXPECT_TRUE(r.timedOut);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.error, QStringLiteral("El servidor 127.0.0.1 no respondió en 0.3 segundos."));
    }
    {
        TinyServer srv;
        srv.mode = TinyServer::Drop;
        const kv::http::Response r = kv::http::post(srv.url("/x"), "{}", kv::http::kJson, 5000);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.status, 0);
        // Only some error text is required here, not a particular wording.
        EXPECT_FALSE(r.error.isEmpty());
    }
    QString closedUrl;
    {
        TinyServer srv; // take a free port, then close it
        closedUrl = srv.url("/x");
    }
    const kv::http::Response refused = kv::http::post(closedUrl, "{}", kv::http::kJson, 5000);
    EXPECT_EQ(refused.error, QStringLiteral("El servidor 127.0.0.1 rechazó la conexión."));

    // In turn: empty, no scheme, a scheme that is not HTTP, and no host.
    for (const char* bad : {"", "kiosko sin esquema", "ftp://127.0.0.1/x", "http://"}) {
        const kv::http::Response r = kv::http::post(QString::fromUtf8(bad), "{}");
        EXPECT_EQ(r.error, QStringLiteral("La dirección '%1' no es válida.").arg(QString::fromUtf8(bad))) << bad;
        EXPECT_EQ(r.status, 0);
    }
}
