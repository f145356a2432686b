#pragma once
// A tiny SMTP receiver on 127.0.0.1 for the mail tests: it runs on its own thread (the client
// under test blocks), asks for a login (PLAIN or LOGIN) with the user and password given, and
// keeps every message accepted. `rechazar` makes it refuse the message data.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <thread>

namespace kvtest {

class MiniSmtp {
public:
    struct Recibido {
        QString usuario;        // the login it came with
        QString de;             // MAIL FROM
        QStringList para;       // RCPT TO, in order
        QByteArray datos;       // the message, dots unstuffed
    };
    MiniSmtp(QString usuario, QString contrasena);
    ~MiniSmtp();
    int puerto() const { return m_puerto; }
    QList<Recibido> recibidos() const;
    int loginsFallidos() const { return m_fallidos; }
    std::atomic<bool> rechazar{false};

private:
    void atender();
    void sesion(int fd);
    QString m_usuario, m_contrasena;
    int m_fd = -1, m_puerto = 0;
    std::atomic<bool> m_fin{false};
    std::atomic<int> m_fallidos{0};
    mutable std::mutex m_mutex;
    QList<Recibido> m_recibidos;
    std::thread m_hilo;
};

} // namespace kvtest
