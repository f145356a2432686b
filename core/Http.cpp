/*
 * Sends one HTTP request and holds the caller until it finishes or the time runs out. post and get
 * are thin wrappers around run, which checks the address, sends, waits in a local event loop and
 * turns the outcome into a Response. Each call makes its own network manager, so no cookies or
 * connections carry over between calls. Timers and other non-input events of the program still run
 * during the wait, so the caller's state may change before the call returns.
 */
#include "core/Http.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace kv::http {

namespace {

QString networkErrorText(QNetworkReply::NetworkError e, const QUrl& url, const QString& detail)
{
    const QString host = url.host();
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("El servidor %1 rechazó la conexión.").arg(host);
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("No se encontró el servidor %1.").arg(host);
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("El servidor %1 cerró la conexión antes de responder.").arg(host);
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("No se pudo establecer una conexión segura con %1.").arg(host);
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
        return QStringLiteral("Error de red al comunicarse con %1: %2").arg(host, detail);
    default:
        return QStringLiteral("Error de comunicación con %1: %2").arg(host, detail);
    }
}

Response run(const QByteArray& verb, const QString& address, const QByteArray* body, const QString& contentType,
             int timeoutMs, const Headers& headers)
{
    Response r;
    // An address without a scheme, such as "servidor/api", has no host and is refused here before
    // anything is sent.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        r.error = QStringLiteral("La dirección '%1' no es válida.").arg(address.trimmed());
        return r;
    }
    QNetworkAccessManager nam;
    QNetworkRequest req(url);
    req.setTransferTimeout(0); // our own timer covers the whole exchange
    if (body) req.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    // Set after the content type, so a Content-Type among the caller's headers replaces it.
    for (const auto& h : headers) req.setRawHeader(h.first, h.second);

    // The pointer decides, not the size: an empty body is still sent with the verb, while null
    // means a plain GET.
    QNetworkReply* reply = body ? nam.sendCustomRequest(req, verb, *body) : nam.get(req);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        // Set before abort, which itself finishes the reply with an error; the checks below need
        // the flag to tell the two apart.
        r.timedOut = true;
        reply->abort();
        loop.quit();
    });
    // With zero or a negative value no timer runs and the wait has no limit.
    if (timeoutMs > 0) timer.start(timeoutMs);
    // A reply that has already finished will not signal again, so entering the loop would wait for
    // nothing.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    r.status = status.isValid() ? status.toInt() : 0;
    if (reply->isOpen()) r.body = reply->readAll();
    if (r.timedOut) {
        // Headers may have arrived before the time-out; their status is dropped so that 0 keeps
        // meaning no answer. 1500 ms reads as "1.5" in the text.
        r.status = 0;
        r.error = QStringLiteral("El servidor %1 no respondió en %2 segundos.")
                      .arg(url.host())
                      .arg(QString::number(timeoutMs / 1000.0, 'g', 3));
    } else if (reply->error() != QNetworkReply::NoError && r.status == 0) {
        // Qt also sets an error for a status such as 404, but there the status is not 0, so the
        // message below is used instead.
        r.error = networkErrorText(reply->error(), url, reply->errorString());
    } else if (r.status < 200 || r.status >= 300) {
        r.error = QStringLiteral("El servidor %1 respondió con el estado %2.").arg(url.host()).arg(r.status);
    }
    delete reply;
    return r;
}

} // namespace

Response post(const QString& url, const QByteArray& body, const QString& contentType, int timeoutMs,
              const Headers& headers)
{
    return run("POST", url, &body, contentType, timeoutMs, headers);
}

Response get(const QString& url, int timeoutMs, const Headers& headers)
{
    return run("GET", url, nullptr, QString(), timeoutMs, headers);
}

} // namespace kv::http
