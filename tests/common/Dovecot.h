#pragma once
// A private IMAP server for the mail tests: dovecot on 127.0.0.1 with its own configuration,
// maildir, passwd-file user and a self-signed certificate made at start, in a temporary folder
// that goes away with it. Tests put messages straight into the maildir.
#include <QByteArray>
#include <QProcess>
#include <memory>
#include <QString>
#include <QTemporaryDir>

namespace kvtest {

class Dovecot {
public:
    // The dovecot binary; empty when it is not installed (tests then skip).
    static QString binario();
    // A started server. A free port picked for it can be taken by another test program before
    // dovecot binds it: then it starts again on other ports, three times at most.
    static std::unique_ptr<Dovecot> arrancar();
    Dovecot();
    ~Dovecot();
    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    int puerto() const { return m_puerto; }        // IMAP, STARTTLS offered
    int puertoSsl() const { return m_puertoSsl; }  // IMAP over TLS
    QString certificado() const;                   // to trust as the server's CA
    QString usuario() const { return QStringLiteral("buzon@kronvale.test"); }
    QString contrasena() const { return QStringLiteral("Clave-de-prueba1"); }
    // Drops a message into the inbox as unread (or already seen).
    void depositar(const QByteArray& crudo, bool leido = false);

private:
    QTemporaryDir m_dir;
    QProcess m_proc;
    QString m_error;
    int m_puerto = 0, m_puertoSsl = 0;
    int m_uid = -1, m_gid = -1;
    int m_n = 0;
};

} // namespace kvtest
