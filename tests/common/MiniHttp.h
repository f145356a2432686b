#pragma once
// A tiny HTTP server on 127.0.0.1 for the kiosk tests: records each request and answers with
// the status and body queued for its path (200 and "" when none).
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTcpServer>

namespace kvtest {

class MiniHttp : public QObject {
public:
    struct Peticion {
        QByteArray metodo, ruta, contentType, cuerpo;
    };
    MiniHttp();
    QString url() const;
    void responder(const QByteArray& ruta, int status, const QByteArray& cuerpo) { m_respuestas[ruta] = {status, cuerpo}; }
    const QList<Peticion>& peticiones() const { return m_peticiones; }

private:
    void leer(QTcpSocket* s);
    QTcpServer m_server;
    QHash<QByteArray, QPair<int, QByteArray>> m_respuestas;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<Peticion> m_peticiones;
};

} // namespace kvtest
