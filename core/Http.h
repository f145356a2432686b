#pragma once
// A blocking HTTP client for the web kiosk and other peers: one request, waited for with a
// time-out in a local event loop that lets no user input through.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace kv::http {

inline const QString kJson = QStringLiteral("application/json; charset=utf-8");

struct Response {
    int status = 0;   // HTTP status; 0 when no answer arrived
    QByteArray body;  // the answer as received (also for error statuses)
    QString error;    // Spanish text; empty when a 2xx answer arrived
    bool timedOut = false;
    bool ok() const { return error.isEmpty() && status >= 200 && status < 300; }
    QString text() const { return QString::fromUtf8(body); }
};

using Headers = QList<QPair<QByteArray, QByteArray>>;

// Default time-out of a request, in milliseconds.
inline constexpr int kDefaultTimeoutMs = 30000;

Response post(const QString& url, const QByteArray& body, const QString& contentType = kJson,
              int timeoutMs = kDefaultTimeoutMs, const Headers& headers = {});
Response get(const QString& url, int timeoutMs = kDefaultTimeoutMs, const Headers& headers = {});

} // namespace kv::http
