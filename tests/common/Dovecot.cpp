/*
 * Builds a complete mail server in a temporary folder, runs it as a child process and waits until
 * it greets a client. The constructor does all of this in order, and a failed step leaves its
 * reason in m_error, which ok() tests. arrancar() wraps the constructor to retry port clashes,
 * depositar() writes messages into the folder the server reads, and the destructor stops the
 * process before the folder is removed.
 */
#include "common/Dovecot.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvtest {

namespace {

// Port 0 lets the system choose. The socket closes on return, which frees the port for dovecot but
// leaves a moment in which another program can take it.
int dovecotPuertoLibre() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

bool dovecotEscribir(const QString& ruta, const QByteArray& texto) {
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(texto) == texto.size();
}

} // namespace

QString Dovecot::binario() {
    // The sbin folders are often absent from an ordinary user's PATH, so they are tried before the
    // search.
    for (const QString& p : {QStringLiteral("/usr/sbin/dovecot"), QStringLiteral("/usr/local/sbin/dovecot")})
        if (QFile::exists(p))
            return p;
    return QStandardPaths::findExecutable(QStringLiteral("dovecot"));
}

Dovecot::Dovecot() {
    const QString bin = binario();
    if (bin.isEmpty()) {
        m_error = QStringLiteral("dovecot no está instalado");
        return;
    }
    // QTemporaryDir creates its folder for the owner alone; as root, the server's processes run
    // under other users and must be able to enter it.
    const QString d = m_dir.path();
    ::chmod(QFile::encodeName(d).constData(), 0755);
    // Run as root: mail as nobody, the services as the package's users. Otherwise all as us.
    const bool root = ::geteuid() == 0;
    QString usuarioInterno, usuarioLogin;
    if (root) {
        const passwd* pw = ::getpwnam("nobody");
        m_uid = pw ? int(pw->pw_uid) : 65534;
        m_gid = pw ? int(pw->pw_gid) : 65534;
        usuarioInterno = QStringLiteral("dovecot");
        usuarioLogin = QStringLiteral("dovenull");
    } else {
        const passwd* pw = ::getpwuid(::geteuid());
        m_uid = int(::geteuid());
        m_gid = int(::getegid());
        usuarioInterno = usuarioLogin = QString::fromLocal8Bit(pw ? pw->pw_name : "");
    }
    QProcess ssl;
    ssl.start(QStringLiteral("openssl"),
              {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2",
               "-subj", "/CN=localhost", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout",
               d + "/key.pem", "-out", d + "/cert.pem"});
    if (!ssl.waitForFinished(30000) || ssl.exitCode() != 0) {
        m_error = QStringLiteral("openssl no generó el certificado: ") + QString::fromLocal8Bit(ssl.readAllStandardError());
        return;
    }
    QDir(d).mkpath(QStringLiteral("home/Maildir/new"));
    QDir(d).mkpath(QStringLiteral("home/Maildir/cur"));
    QDir(d).mkpath(QStringLiteral("home/Maildir/tmp"));
    QDir(d).mkpath(QStringLiteral("run"));
    QDir(d).mkpath(QStringLiteral("state"));
    // Only root can give files away, so a failed chown counts only then; otherwise the folders
    // already belong to the user who runs the server.
    for (const char* sub : {"home", "home/Maildir", "home/Maildir/new", "home/Maildir/cur", "home/Maildir/tmp"})
        if (::chown(QFile::encodeName(d + "/" + sub).constData(), uid_t(m_uid), gid_t(m_gid)) != 0 && root)
            m_error = QStringLiteral("no se pudo asignar el buzón");
    dovecotEscribir(d + "/passwd", (usuario() + ":{PLAIN}" + contrasena() + "\n").toUtf8());
    m_puerto = dovecotPuertoLibre();
    m_puertoSsl = dovecotPuertoLibre();
    // The three-string arg() fills %1 to %3 in one pass; each later arg() fills the lowest number
    // left, so their order must follow %4 to %8. The %u has no digit and passes through to
    // dovecot.
    const QString conf = QStringLiteral(
        "base_dir = %1/run\n"
        "state_dir = %1/state\n"
        "log_path = %1/dovecot.log\n"
        "listen = 127.0.0.1\n"
        "protocols = imap\n"
        "default_internal_user = %2\n"
        "default_internal_group = %8\n"
        "default_login_user = %3\n"
        "first_valid_uid = 1\n"
        "first_valid_gid = 1\n"
        "ssl = yes\n"
        "ssl_cert = <%1/cert.pem\n"
        "ssl_key = <%1/key.pem\n"
        "disable_plaintext_auth = no\n"
        "auth_mechanisms = plain login\n"
        "auth_failure_delay = 0\n"
        "mail_location = maildir:%1/home/Maildir\n"
        "passdb {\n  driver = passwd-file\n  args = scheme=PLAIN username_format=%u %1/passwd\n}\n"
        "userdb {\n  driver = static\n  args = uid=%4 gid=%5 home=%1/home\n}\n"
        "service imap-login {\n  chroot =\n"
        "  inet_listener imap {\n    address = 127.0.0.1\n    port = %6\n  }\n"
        "  inet_listener imaps {\n    address = 127.0.0.1\n    port = %7\n    ssl = yes\n  }\n}\n"
        "service anvil {\n  chroot =\n}\n"
        "service stats {\n  unix_listener stats-writer {\n    mode = 0666\n  }\n}\n")
                             .arg(d, usuarioInterno, usuarioLogin)
                             .arg(m_uid)
                             .arg(m_gid)
                             .arg(m_puerto)
                             .arg(m_puertoSsl)
                             .arg(root ? QStringLiteral("dovecot") : usuarioInterno);
    dovecotEscribir(d + "/dovecot.conf", conf.toUtf8());
    m_proc.setProcessChannelMode(QProcess::MergedChannels);
    // -F keeps dovecot in the foreground, so m_proc is the server itself and its state and
    // terminate() apply to it.
    m_proc.start(bin, {"-F", "-c", d + "/dovecot.conf"});
    if (!m_proc.waitForStarted(10000)) {
        m_error = QStringLiteral("dovecot no arrancó");
        return;
    }
    // Thirty seconds: on a machine busy with the other test programs its first start (several
    // processes, a fresh folder) has taken longer than ten.
    QElapsedTimer espera;
    espera.start();
    // An accepted connection is not enough: the server counts as ready when it sends its "* OK"
    // greeting. If the process has ended, the loop stops early instead of using up the wait.
    while (espera.elapsed() < 30000) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, quint16(m_puerto));
        if (s.waitForConnected(200) && s.waitForReadyRead(2000) && s.readAll().startsWith("* OK"))
            return;
        if (m_proc.state() != QProcess::Running)
            break;
        QThread::msleep(100);
    }
    // Both the process output and the log go into the error, since arrancar() searches that text
    // for the port clash.
    QFile log(d + "/dovecot.log");
    log.open(QIODevice::ReadOnly);
    m_error = QStringLiteral("dovecot no responde: ") + QString::fromLocal8Bit(m_proc.readAll() + log.readAll());
}

std::unique_ptr<Dovecot> Dovecot::arrancar() {
    auto srv = std::make_unique<Dovecot>();
    // i takes the values 1 and 2: two retries after the first start. Any other error is returned
    // at once, so callers must still check ok().
    for (int i = 1; i < 3 && !srv->ok() && srv->error().contains(QLatin1String("Address already in use")); ++i) {
        srv.reset();
        srv = std::make_unique<Dovecot>();
    }
    return srv;
}

Dovecot::~Dovecot() {
    if (m_proc.state() == QProcess::Running) {
        // terminate() lets dovecot shut down its own child processes; kill() is the last resort,
        // and the final wait collects the process.
        m_proc.terminate();
        if (!m_proc.waitForFinished(10000))
            m_proc.kill();
        m_proc.waitForFinished(3000);
    }
}

QString Dovecot::certificado() const { return m_dir.path() + QStringLiteral("/cert.pem"); }

// Follows the maildir delivery order: write in tmp, set the owner, then rename into place, so the
// server never lists a half-written message.
void Dovecot::depositar(const QByteArray& crudo, bool leido) {
    // Time, counter and process id make the name unique, as in 1700000000.M3P4211.kvtest for the
    // third message.
    const QString nombre = QStringLiteral("%1.M%2P%3.kvtest").arg(QDateTime::currentSecsSinceEpoch()).arg(++m_n).arg(::getpid());
    const QString tmp = m_dir.path() + "/home/Maildir/tmp/" + nombre;
    dovecotEscribir(tmp, crudo);
    if (::chown(QFile::encodeName(tmp).constData(), uid_t(m_uid), gid_t(m_gid)) != 0 && ::geteuid() == 0)
        return;
    // Unread messages go to new; seen ones go to cur, where the ":2,S" suffix carries the seen
    // flag.
    const QString destino = leido ? m_dir.path() + "/home/Maildir/cur/" + nombre + ":2,S" : m_dir.path() + "/home/Maildir/new/" + nombre;
    QFile::rename(tmp, destino);
}

} // namespace kvtest
