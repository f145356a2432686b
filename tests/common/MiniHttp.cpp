/*
 * Serves HTTP from the Qt event loop of its own thread, so requests are answered only while that
 * loop runs. Each connection's arriving bytes go to leer(), which gathers them per socket until a
 * request is whole, records it, answers and disconnects.
 */
#include "common/MiniHttp.h"

#include <QTcpSocket>

namespace kvtest {

MiniHttp::MiniHttp()
{
    // Port 0 lets the system pick a free one; url() reads it back.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = m_server.nextPendingConnection()) {
            connect(s, &QTcpSocket::readyRead, this, [this, s] { leer(s); });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

QString MiniHttp::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void MiniHttp::leer(QTcpSocket* s)
{
    // A request may arrive in pieces: each call adds to the socket's bytes and returns until
    // headers and body are complete.
    QByteArray& buf = m_buffers[s];
    buf += s->readAll();
    const int end = int(buf.indexOf("\r\n\r\n"));
    if (end < 0) return;
    const QList<QByteArray> lines = buf.left(end).split('\n');
    Peticion p;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    p.metodo = first.value(0);
    p.ruta = first.value(1);
    int length = 0;
    for (const QByteArray& l : lines) {
        const QByteArray low = l.trimmed().toLower();
        if (low.startsWith("content-length:")) length = low.mid(15).trimmed().toInt();
        if (low.startsWith("content-type:")) p.contentType = l.trimmed().mid(13).trimmed();
    }
    if (buf.size() < end + 4 + length) return;
    p.cuerpo = buf.mid(end + 4, length);
    // `buf` refers to the entry removed here, so the body is copied out first and `buf` is not
    // used again.
    m_buffers.remove(s);
    m_peticiones << p;
    const QPair<int, QByteArray> r = m_respuesta ? m_respuesta(p) : m_respuestas.value(p.ruta, {200, QByteArray()});
    s->write("HTTP/1.1 " + QByteArray::number(r.first) + (r.first == 200 ? " OK" : " Error") + "\r\nContent-Type: text/plain\r\n"
             "Content-Length: " + QByteArray::number(r.second.size()) + "\r\nConnection: close\r\n\r\n" + r.second);
    s->flush();
    s->disconnectFromHost();
}

} // namespace kvtest
