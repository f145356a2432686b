#pragma once
// The mail layer: reading a mailbox over IMAP, sending over SMTP (both through libcurl) and
// reading or composing MIME messages (through gmime). Window-free and blocking: each call waits
// for the server, up to the account's time-out.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace kv::correo {

// Values of the installation rather than of the company settings. Tests point them at their own
// servers; the defaults are the standard mailbox ports and the system's certificate store.
struct Instalacion {
    int puertoImapSsl = 993;        // IMAP over TLS
    int puertoImap = 143;           // IMAP, STARTTLS when the server offers it
    QString caArchivo;              // extra trusted certificate (PEM); empty = system store
    QString destinatarioPruebas;    // who gets the replies in test mode
    int timeoutMs = 30000;
};
Instalacion& instalacion();

// One account on one server.
struct Cuenta {
    QString servidor;   // host name, used trimmed
    int puerto = 0;     // 0 = the default of the protocol and of `ssl`
    bool ssl = false;
    QString usuario, contrasena;
};

// A message read from the mailbox or received by a test server.
struct Mensaje {
    QString remitente;          // the From header as written (name and address)
    QString direccion;          // the From address alone
    QString asunto;             // decoded subject
    QStringList para, copia;    // To and Cc addresses
    QString html, texto;        // first text/html and text/plain parts, decoded
    QStringList autenticaciones; // every Authentication-Results header, topmost first
    struct Adjunto {
        QString nombre;         // the file name as the message gives it (decoded)
        QByteArray datos;
    };
    QList<Adjunto> adjuntos;
};

// Parses a whole RFC 5322 message (multipart, base64, quoted-printable, encoded words).
std::optional<Mensaje> analizar(const QByteArray& crudo);

// Writes every attachment into `carpeta` (created when missing) under a safe base name: no folder
// part, no "..", no control characters; a clash gets " (2)", " (3)"... Returns the paths written.
QStringList guardarAdjuntos(const Mensaje& m, const QString& carpeta);
// The base name an attachment is saved under (empty names become "adjunto").
QString nombreSeguro(const QString& nombre);

// True when one Authentication-Results header says the From domain is genuine: dmarc=pass, or
// dkim=pass / spf=pass for that domain (header.d / header.i / smtp.mailfrom).
bool remitenteAutenticado(const QString& autenticacion, const QString& direccion);
// The same over a message's headers, trusting only those the company's receiving server stamped:
// the topmost ones whose authserv-id is `servidor`, down to the first header of any other
// server. Anything lower came with the message and is anyone's to write; the receiving server
// drops headers that falsely carry its own id. No server named: nothing is trusted.
bool remitenteAutenticado(const QStringList& autenticaciones, const QString& servidor, const QString& direccion);
// The authserv-id that opens an Authentication-Results header (empty when it has none).
QString servidorAutenticacion(const QString& autenticacion);

// IMAP mailbox. TLS on the SSL port when `ssl`, else the plain port with STARTTLS when offered.
class Imap {
public:
    explicit Imap(Cuenta cuenta);
    ~Imap();
    Imap(const Imap&) = delete;
    Imap& operator=(const Imap&) = delete;

    bool conectar();                                   // connect and log in
    bool seleccionar(const QString& buzon);            // e.g. "Inbox"
    std::optional<QList<qint64>> buscarNoLeidos();     // UIDs of the unread messages
    std::optional<QList<qint64>> buscarTodos();        // UIDs of every message, read or not
    std::optional<QByteArray> traer(qint64 uid);       // the whole message; leaves it unread
    bool marcarLeido(qint64 uid, bool leido);          // sets or clears \Seen
    void desconectar();
    QString ultimoError() const;

private:
    std::optional<QList<qint64>> buscar(const char* comando);
    struct Impl;
    std::unique_ptr<Impl> d;
};

// One message to send.
struct Envio {
    QString remitente;              // sender address
    QString nombreRemitente;        // display name
    QStringList para;               // recipients
    QStringList copia;              // copy list (Cc)
    QString asunto;
    QString html;
    QStringList adjuntos;           // file paths
};

// Builds the MIME text of `e` (multipart/mixed with an HTML part and base64 attachments).
QByteArray componer(const Envio& e);

// Sends `e` through `cuenta`: SMTPS on port 465 when `ssl`, else STARTTLS (required when `ssl`,
// taken when offered otherwise). Returns an empty text on success, else the error text.
QString enviar(const Cuenta& cuenta, const Envio& e);

} // namespace kv::correo
