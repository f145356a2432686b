/*
 * Answers hand-reader calls from a SimClock held in memory, turning its users, punches and time
 * into fixed byte layouts and back. A channel is first opened by address or port, then
 * rsiSetHandReader marks the clock connected; until that has happened at() yields null and the
 * data calls answer -1. One object serves one channel at a time, and the position in the punch log
 * belongs to that channel, so log reads go on where the last one stopped.
 */
#include "devices/SimRsiSdk.h"

#include "devices/Relojes.h"

#include <QtEndian>

namespace kv::devices {

namespace {
// Raised before use, so the first channel is 101 and 0 stays free to mean no channel.
int g_nextChannel = 100;
}

// Two decimal digits go into each byte, the higher one first: 1234 becomes the text 0000001234 and
// then the bytes 00 00 00 12 34 in hex. Negative numbers pack as 0, and of more than ten digits
// just the last ten are kept.
QByteArray SimRsiSdk::packId(qint64 number)
{
    const QString digits = QString::number(qMax<qint64>(0, number)).rightJustified(10, QLatin1Char('0')).right(10);
    QByteArray id(5, '\0');
    for (int i = 0; i < 5; ++i) id[i] = char(((digits.at(2 * i).digitValue()) << 4) | digits.at(2 * i + 1).digitValue());
    return id;
}

qint64 SimRsiSdk::unpackId(const QByteArray& id, int offset)
{
    qint64 v = 0;
    for (int i = 0; i < 5 && offset + i < id.size(); ++i) {
        const quint8 b = quint8(id.at(offset + i));
        const int hi = b >> 4, lo = b & 0x0F;
        // A half-byte above 9 is no decimal digit and ends the number with what was read so far:
        // hex 12 3F gives 123.
        if (hi > 9) return v;
        v = v * 10 + hi;
        if (lo > 9) return v;
        v = v * 10 + lo;
    }
    return v;
}

// Bytes 0 to 4 hold the packed number, 5 to 15 the hand bytes, 20 and 21 the threshold, low byte
// first; the others stay 0. A shorter hand array leaves zeros behind it.
QByteArray SimRsiSdk::userRecord(const SimUser& u)
{
    QByteArray r(24, '\0');
    r.replace(0, 5, packId(u.id));
    const QByteArray body = u.hand.left(11);
    for (int i = 0; i < body.size(); ++i) r[5 + i] = body.at(i);
    qToLittleEndian<qint16>(qint16(u.threshold), r.data() + 20);
    return r;
}

int SimRsiSdk::open(const std::shared_ptr<SimClock>& c)
{
    if (!c) return 0;
    m_clock = c;
    // A new number on every opening makes at() turn down a channel number kept from an earlier
    // one.
    m_ch = ++g_nextChannel;
    m_logPos = 0;
    return m_ch;
}

int SimRsiSdk::rsiInitWsock(const QString& address, int)
{
    return open(SimClockNet::find(address));
}

int SimRsiSdk::rsiInstallChannel(int port)
{
    return open(SimClockNet::find(Relojes::ttyPath(port)));
}

int SimRsiSdk::rsiCloseWsock(int ch)
{
    if (ch == m_ch && m_clock) m_clock->connected = false;
    m_clock.reset();
    m_ch = 0;
    return 0;
}

int SimRsiSdk::rsiCloseChannel(int ch)
{
    return rsiCloseWsock(ch);
}

int SimRsiSdk::rsiOpenDirectChannel(int ch, int)
{
    return ch == m_ch && m_clock ? 0 : -1;
}

int SimRsiSdk::rsiSetHandReader(int ch, int, int& reader)
{
    if (ch == 0 || ch != m_ch || !m_clock || m_clock->refuseConnect) return -1;
    // Counted on the change to connected, so selecting the reader again on an open channel adds
    // nothing.
    if (!m_clock->connected) ++m_clock->connects;
    m_clock->connected = true;
    reader = 1;
    return 0;
}

int SimRsiSdk::rsiGetDataLogElement(int ch, QByteArray& element, int)
{
    SimClock* c = at(ch);
    if (!c || c->failDownload) return -1;
    element = QByteArray(28, '\0');
    // The end is tested before the break, so a break set at or beyond the log's length still ends
    // normally. With 5 punches and a break after 3, three calls deliver and the fourth answers -1.
    if (m_logPos >= c->log.size()) return 0; // all date bytes 0: the end of the log
    if (m_logPos >= c->deliverable()) return -1;
    const SimPunch& p = c->log.at(m_logPos++);
    element[1] = char(p.when.time().second());
    element[2] = char(p.when.time().minute());
    element[3] = char(p.when.time().hour());
    element[4] = char(p.when.date().day());
    element[5] = char(p.when.date().month());
    element[6] = char(p.when.date().year() % 100);
    qToLittleEndian<qint32>(p.type, element.data() + 8);
    element.replace(12, 5, packId(p.user));
    element[20] = char(p.code);
    return 0;
}

int SimRsiSdk::rsiGetDataBank(int ch, int bank, QByteArray& data)
{
    SimClock* c = at(ch);
    data = QByteArray(8192, '\0');
    if (!c) return -1;
    const QList<SimUser> users = c->users.values();
    // A bank is 512 slots of 16 bytes, which fills the 8192 exactly; bank 1 starts at the user
    // with index 512. Cutting the record to 16 bytes leaves the threshold out, and unused slots
    // stay zero.
    for (int i = bank * 512, slot = 0; i < users.size() && slot < 512; ++i, ++slot)
        data.replace(slot * 16, 16, userRecord(users.at(i)).left(16));
    return 0;
}

int SimRsiSdk::rsiHereIsTime(int ch, const QByteArray& b)
{
    SimClock* c = at(ch);
    if (!c || c->failWrites || b.size() < 6) return -1;
    const QDateTime t(QDate(2000 + quint8(b[5]), quint8(b[4]), quint8(b[3])), QTime(quint8(b[2]), quint8(b[1]), quint8(b[0])));
    if (!t.isValid()) return -1;
    c->setTime(t);
    return 0;
}

int SimRsiSdk::rsiGetTime(int ch, QByteArray& b)
{
    SimClock* c = at(ch);
    if (!c) return -1;
    const QDateTime t = c->now();
    b = QByteArray(6, '\0');
    b[0] = char(t.time().second());
    b[1] = char(t.time().minute());
    b[2] = char(t.time().hour());
    b[3] = char(t.date().day());
    b[4] = char(t.date().month());
    b[5] = char(t.date().year() % 100);
    return 0;
}

int SimRsiSdk::rsiGetReaderInfo(int ch, QByteArray& block)
{
    SimClock* c = at(ch);
    if (!c) return -1;
    block = QByteArray(64, '\0');
    qToLittleEndian<qint32>(qint32(c->deviceId), block.data() + 40);
    return 0;
}

void SimRsiSdk::rsiTextToID(const QString& text, QByteArray& id)
{
    id = packId(text.trimmed().toLongLong());
}

QString SimRsiSdk::rsiIDToText(const QByteArray& id)
{
    return QString::number(unpackId(id)).rightJustified(10, QLatin1Char('0'));
}

int SimRsiSdk::rsiGetUserRecord(int ch, const QByteArray& id, QByteArray& record)
{
    SimClock* c = at(ch);
    record = QByteArray(24, '\0');
    if (!c) return -1;
    const qint64 n = unpackId(id);
    if (!c->users.contains(n)) return -1;
    SimUser u = c->users.value(n);
    u.id = n;
    record = userRecord(u);
    return 0;
}

int SimRsiSdk::rsiHereIsUserRecord(int ch, const QByteArray& record, int& result)
{
    SimClock* c = at(ch);
    result = -1;
    if (!c || c->failWrites || record.size() < 24) return -1;
    const qint64 n = unpackId(record);
    // Creates the user when the number is new; for a known one just the hand bytes and threshold
    // change, so name, card and the rest survive.
    SimUser& u = c->users[n];
    u.id = n;
    u.hand = record.mid(5, 11);
    u.threshold = qFromLittleEndian<qint16>(record.constData() + 20);
    result = 0;
    return 0;
}

int SimRsiSdk::rsiRemoveUserRecord(int ch, const QByteArray& id)
{
    SimClock* c = at(ch);
    if (!c || c->failWrites) return -1;
    c->users.remove(unpackId(id));
    return 0;
}

} // namespace kv::devices
