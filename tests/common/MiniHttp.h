#pragma once
// A tiny HTTP server on 127.0.0.1 for the kiosk tests and benchmarks: records each request and
// answers with the status and body queued for its path (200 and "" when none), or with what the
// answering function gives for the request when one is set.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTcpServer>
#include <functional>

namespace kvtest {

class MiniHttp : public QObject {
public:
    struct Peticion {
        QByteArray metodo, ruta, contentType, cuerpo;
    };
    MiniHttp();
    QString url() const;
    void responder(const QByteArray& ruta, int status, const QByteArray& cuerpo) { m_respuestas[ruta] = {status, cuerpo}; }
    using Respuesta = std::function<QPair<int, QByteArray>(const Peticion&)>;
    void responderCon(Respuesta f) { m_respuesta = std::move(f); }
    const QList<Peticion>& peticiones() const { return m_peticiones; }

private:
    void leer(QTcpSocket* s);
    QTcpServer m_server;
    QHash<QByteArray, QPair<int, QByteArray>> m_respuestas;
    Respuesta m_respuesta;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<Peticion> m_peticiones;
};

} // namespace kvtest
