/*
 * Speaks enough SMTP over loopback to take messages from a client, on a thread of its own. The
 * constructor opens the socket and starts atender(), which passes one connection at a time to
 * sesion(); that one talks through SmtpLinea and stores each accepted message. The list of
 * messages is shared with the caller's thread, so both sides take m_mutex around it.
 */
#include "common/MiniSmtp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kvtest {

namespace {

// Does not own the descriptor: atender() closes it. Bytes received beyond a line wait in `buf` for
// the next call, so commands sent together are not lost.
struct SmtpLinea {
    int fd;
    QByteArray buf;
    // One line without CR LF; false when the peer went away or stayed silent too long.
    bool leer(QByteArray& linea) {
        for (;;) {
            const qsizetype n = buf.indexOf("\r\n");
            if (n >= 0) {
                linea = buf.left(n);
                buf.remove(0, n + 2);
                return true;
            }
            pollfd p{fd, POLLIN, 0};
            // The 20 seconds count for each wait, not for the whole line.
            if (::poll(&p, 1, 20000) <= 0)
                return false;
            char tmp[4096];
            const ssize_t k = ::recv(fd, tmp, sizeof tmp, 0);
            if (k <= 0)
                return false;
            buf.append(tmp, k);
        }
    }
    void escribir(const QByteArray& s) {
        const QByteArray t = s + "\r\n";
        qsizetype enviado = 0;
        while (enviado < t.size()) {
            // send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL keeps a peer
            // that has gone from ending the test program with SIGPIPE.
            const ssize_t k = ::send(fd, t.constData() + enviado, size_t(t.size() - enviado), MSG_NOSIGNAL);
            if (k <= 0)
                return;
            enviado += k;
        }
    }
};

// "FROM:<ana> SIZE=10" gives "ana"; without brackets the whole trimmed argument is kept.
QString smtpDireccion(const QByteArray& arg) {
    const qsizetype a = arg.indexOf('<'), b = arg.lastIndexOf('>');
    return QString::fromUtf8(a >= 0 && b > a ? arg.mid(a + 1, b - a - 1) : arg.trimmed());
}

} // namespace

MiniSmtp::MiniSmtp(QString usuario, QString contrasena) : m_usuario(std::move(usuario)), m_contrasena(std::move(contrasena)) {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // The port was left at 0, so the system picks one and getsockname() tells which. On failure no
    // thread starts, which is why the destructor asks joinable().
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_fd, 8) != 0 ||
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return;
    m_puerto = ntohs(a.sin_port);
    m_hilo = std::thread([this] { atender(); });
}

// The thread is joined before the socket closes, as it still polls that descriptor. A session
// under way is finished first, so this can wait for its client.
MiniSmtp::~MiniSmtp() {
    m_fin = true;
    if (m_hilo.joinable())
        m_hilo.join();
    if (m_fd >= 0)
        ::close(m_fd);
}

// Gives a copy made under the lock, so the caller can go through it while more mail arrives.
QList<MiniSmtp::Recibido> MiniSmtp::recibidos() const {
    std::lock_guard<std::mutex> l(m_mutex);
    return m_recibidos;
}

void MiniSmtp::atender() {
    while (!m_fin) {
        pollfd p{m_fd, POLLIN, 0};
        // A short wait, so that m_fin is noticed within about 100 ms when nobody connects.
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int c = ::accept(m_fd, nullptr, nullptr);
        if (c < 0)
            continue;
        sesion(c);
        ::close(c);
    }
}

void MiniSmtp::sesion(int fd) {
    SmtpLinea io{fd, {}};
    io.escribir("220 kvtest ESMTP");
    // Lives as long as the connection: the user stays for later messages, while sender and
    // recipients start afresh at each MAIL.
    Recibido r;
    bool dentro = false;
    QByteArray linea;
    // Each attempt replaces the last result, so a failed AUTH after a good one closes MAIL again.
    auto comprobar = [&](const QByteArray& usuario, const QByteArray& clave) {
        dentro = QString::fromUtf8(usuario) == m_usuario && QString::fromUtf8(clave) == m_contrasena;
        if (dentro) {
            r.usuario = m_usuario;
            io.escribir("235 2.7.0 Authentication successful");
        } else {
            ++m_fallidos;
            io.escribir("535 5.7.8 Authentication credentials invalid");
        }
    };
    while (io.leer(linea)) {
        // "mail FROM:<ana>" gives the command "MAIL" and the argument "FROM:<ana>"; a line without
        // blanks is all command.
        const QByteArray cmd = linea.left(linea.indexOf(' ') < 0 ? linea.size() : linea.indexOf(' ')).toUpper();
        const QByteArray arg = linea.mid(cmd.size()).trimmed();
        if (cmd == "EHLO" || cmd == "HELO") {
            io.escribir("250-kvtest\r\n250-AUTH PLAIN LOGIN\r\n250 8BITMIME");
        } else if (cmd == "AUTH") {
            const QList<QByteArray> p = arg.split(' ');
            if (p.value(0).toUpper() == "PLAIN") {
                QByteArray b64 = p.value(1);
                if (b64.isEmpty()) {
                    io.escribir("334 ");
                    if (!io.leer(b64))
                        return;
                }
                // The decoded text is identity, user and password parted by nulls; the identity,
                // part 0, is ignored.
                const QList<QByteArray> t = QByteArray::fromBase64(b64).split('\0');
                comprobar(t.value(1), t.value(2));
            } else if (p.value(0).toUpper() == "LOGIN") {
                QByteArray u, c;
                QByteArray b64 = p.value(1);
                // The name may come with the command itself, and then it is not asked for.
                if (b64.isEmpty()) {
                    io.escribir("334 VXNlcm5hbWU6");
                    if (!io.leer(b64))
                        return;
                }
                u = QByteArray::fromBase64(b64);
                io.escribir("334 UGFzc3dvcmQ6");
                if (!io.leer(c))
                    return;
                comprobar(u, QByteArray::fromBase64(c));
            } else {
                io.escribir("504 5.5.4 Unrecognized authentication type");
            }
        } else if (cmd == "MAIL") {
            if (!dentro) {
                io.escribir("530 5.7.0 Authentication required");
                continue;
            }
            r.de = smtpDireccion(arg);
            r.para.clear();
            io.escribir("250 OK");
        } else if (cmd == "RCPT") {
            r.para << smtpDireccion(arg);
            io.escribir("250 OK");
        } else if (cmd == "DATA") {
            io.escribir("354 End data with <CR><LF>.<CR><LF>");
            // A line of one dot ends the message. The sender doubles a leading dot, so "..x" is
            // stored as ".x".
            QByteArray datos;
            while (io.leer(linea) && linea != ".")
                datos += (linea.startsWith("..") ? linea.mid(1) : linea) + "\r\n";
            // Refused only after the whole body is read, so that its lines are not taken for
            // commands.
            if (rechazar) {
                io.escribir("554 5.3.0 Message refused");
                continue;
            }
            r.datos = datos;
            {
                // Stored before the reply, so a client that has seen the 250 finds its message in
                // recibidos().
                std::lock_guard<std::mutex> l(m_mutex);
                m_recibidos << r;
            }
            io.escribir("250 OK queued");
        } else if (cmd == "QUIT") {
            io.escribir("221 Bye");
            return;
        } else if (cmd == "RSET" || cmd == "NOOP") {
            io.escribir("250 OK");
        } else {
            io.escribir("502 5.5.2 Command not implemented");
        }
    }
}

} // namespace kvtest
