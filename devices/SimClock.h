#pragma once
// A simulated time clock: what a real clock keeps (users, templates, punch log, its own time)
// plus failures that tests ask for. The simulated SDKs of every family talk to these clocks,
// found by network address or serial device path.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

namespace kv::devices {

struct SimUser {
    qint64 id = 0;
    QString name;
    QString password;
    int privilege = 0;
    bool enabled = true;
    qint64 card = 0;
    QString zk[11];       // ZK templates by finger + 1; cell 10 also holds the face template
    QString face;         // ZK face template
    QByteArray bio;       // Suprema template bytes (768 per finger)
    QByteArray sta[2];    // STA-2 fingers 0 and 1
    QByteArray hand;      // HandPunch data-bank bytes 5..15 of the entry (template and values)
    int threshold = 0;    // HandPunch rejection threshold
};

struct SimPunch {
    qint64 user = 0;
    QDateTime when;
    int state = 0;      // ZK in/out state
    int event = 39;     // Suprema event code
    int type = 7;       // HandPunch element type
    int code = 1;       // HandPunch code byte
};

class SimClock {
public:
    explicit SimClock(const QString& address = QString()) : address(address) {}

    QString address;
    QMap<qint64, SimUser> users;
    QList<SimPunch> log;
    qint64 clockOffset = 0;       // seconds between the clock's time and the workstation's
    QString product;              // ZK product text
    QString device = QStringLiteral("SIM-0001");
    qint64 deviceId = 1;          // Suprema device id / HandPunch reader info
    bool multimedia = false;

    // Failures on request.
    bool refuseConnect = false;   // does not answer (time-out)
    bool failDownload = false;    // the log cannot be read at all
    int partialAfter = -1;        // the download breaks after this many records (-1 = never)
    int blockSize = 0;            // STA-2: records per block (0 = all in one)
    bool failWrites = false;      // user, template and time writes refused

    // What happened, for tests.
    int connects = 0;
    int logClears = 0;
    bool connected = false;

    QDateTime now() const { return QDateTime::currentDateTime().addSecs(clockOffset); }
    void setTime(const QDateTime& t) { clockOffset = QDateTime::currentDateTime().secsTo(t); }
    void addPunch(qint64 user, const QDateTime& when, int state = 0)
    {
        SimPunch p;
        p.user = user;
        p.when = when;
        p.state = state;
        log << p;
    }
    // The records a download may deliver (all of them, or up to the break).
    int deliverable() const { return partialAfter >= 0 ? qMin<int>(partialAfter, log.size()) : log.size(); }
};

// The clocks reachable from this workstation, by address (network) or device path (serial).
// Clocks kept in the data folder (keep) are reachable from every program started on that folder:
// a clock this program does not hold is looked for there.
class SimClockNet {
public:
    static std::shared_ptr<SimClock> add(const QString& address);
    static std::shared_ptr<SimClock> find(const QString& address);
    static void clear();
    // Writes the users (number and card) and the punch log of every clock of this program to
    // the data folder; false when the file could not be written.
    static bool keep();
    static QString keptFile();
    // Why the last clock looked for was not found, naming the file looked in and its folder;
    // empty when it was found. Told once: a second call gives nothing.
    static QString whyNotFound();
};

} // namespace kv::devices
