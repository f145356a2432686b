/*
 * Answers the Suprema SDK calls from a SimClock in memory instead of a device. BS_OpenSocket looks
 * the clock up by address in SimClockNet and holds it in m_clock; the calls that read or change it
 * then reach it through at() and fail while nothing is open. Results go out through reference
 * parameters, and the return value is 0 or kFail. Changes are made to the shared clock itself, so
 * they do not end with the connection.
 */
#include "devices/SimBsSdk.h"

namespace kv::devices {

namespace {
const int kFail = -1;
const QDateTime& epocaBs()
{
    // Midnight in local time, not UTC. Punch times and both clock-time calls count from this same
    // point, so a time that is set reads back equal.
    static const QDateTime e(QDate(1970, 1, 1), QTime(0, 0));
    return e;
}
} // namespace

int SimBsSdk::BS_OpenSocket(const QString& address, int port, int& handle)
{
    auto c = SimClockNet::find(address);
    if (!c || c->refuseConnect || (port != 51211 && port != 1471)) return kFail;
    // Opening a clock that is already connected succeeds but is not counted as another connection.
    if (!c->connected) ++c->connects;
    c->connected = true;
    m_clock = c;
    // One object serves one clock, so the handle is constant and a second open replaces the clock
    // held before.
    handle = 1;
    return 0;
}

int SimBsSdk::BS_CloseSocket(int)
{
    if (m_clock) m_clock->connected = false;
    m_clock.reset();
    return 0;
}

int SimBsSdk::BS_GetDeviceID(int handle, quint32& deviceId, int& deviceType)
{
    SimClock* c = at(handle);
    if (!c) return kFail;
    deviceId = quint32(c->deviceId);
    deviceType = 1;
    return 0;
}

int SimBsSdk::BS_SetDeviceID(int handle, quint32, int)
{
    return at(handle) ? 0 : kFail;
}

int SimBsSdk::BS_ReadLog(int handle, int, int, int& count, QVector<BSLogRecord>& buffer)
{
    SimClock* c = at(handle);
    count = 0;
    if (!c || c->failDownload) return kFail;
    const int n = c->deliverable();
    buffer.resize(n);
    for (int i = 0; i < n; ++i) {
        const SimPunch& p = c->log.at(i);
        buffer[i].eventCode = p.event;
        buffer[i].eventTime = quint32(epocaBs().secsTo(p.when));
        buffer[i].userId = quint32(p.user);
    }
    count = n;
    // A partial download returns its records and still fails: with 2 of 5 punches deliverable,
    // count is 2 and the result is kFail.
    return n < c->log.size() ? kFail : 0;
}

int SimBsSdk::BS_DeleteAllLog(int handle, int, int& deleted)
{
    SimClock* c = at(handle);
    if (!c) return kFail;
    deleted = int(c->log.size());
    c->log.clear();
    ++c->logClears;
    return 0;
}

int SimBsSdk::BS_GetUserDBInfo(int handle, int& users, int& templates)
{
    SimClock* c = at(handle);
    if (!c) return kFail;
    users = int(c->users.size());
    templates = 0;
    // Each 768 bytes count as one template, so 1536 bytes give 2; a shorter remainder is dropped
    // per user.
    for (const auto& u : c->users) templates += u.bio.size() / 768;
    return 0;
}

int SimBsSdk::BS_GetAllUserInfoBEPlus(int handle, QVector<BSUserEntry>& entries, int& count)
{
    SimClock* c = at(handle);
    if (!c) return kFail;
    entries.clear();
    for (const auto& u : c->users) {
        BSUserEntry e;
        e.userId = quint32(u.id);
        e.adminLevel = quint16(u.privilege);
        e.numFingers = quint16(u.bio.size() / 768);
        e.passwordMarker = quint32(u.password.toUInt());
        entries << e;
    }
    count = int(entries.size());
    return 0;
}

int SimBsSdk::BS_GetUserInfoBEPlus(int handle, quint32 userId, BSUserEntry& entry)
{
    SimClock* c = at(handle);
    // The user must be looked for first, because indexing the map with an unknown ID would create
    // a blank user.
    if (!c || !c->users.contains(userId)) return kFail;
    const SimUser& u = c->users[userId];
    entry.userId = userId;
    entry.adminLevel = quint16(u.privilege);
    entry.numFingers = quint16(u.bio.size() / 768);
    entry.passwordMarker = quint32(u.password.toUInt());
    return 0;
}

int SimBsSdk::BS_GetUserBEPlus(int handle, quint32 userId, BSUserEntry& entry, QByteArray& templates)
{
    if (BS_GetUserInfoBEPlus(handle, userId, entry) != 0) return kFail;
    // The size of templates on entry is the limit: a 768-byte buffer gets at most 768 bytes, an
    // empty one gets everything.
    templates = m_clock->users[userId].bio.left(templates.size() > 0 ? templates.size() : m_clock->users[userId].bio.size());
    return 0;
}

int SimBsSdk::BS_EnrollUserBEPlus(int handle, const BSUserEntry& entry, const QByteArray& templates)
{
    SimClock* c = at(handle);
    if (!c || c->failWrites) return kFail;
    // Indexing creates the user when the ID is new and otherwise updates the existing one.
    SimUser& u = c->users[entry.userId];
    u.id = entry.userId;
    u.privilege = entry.adminLevel;
    u.bio = templates.left(int(entry.numFingers) * 768);
    return 0;
}

int SimBsSdk::BS_DeleteUser(int handle, quint32 userId)
{
    SimClock* c = at(handle);
    if (!c || c->failWrites) return kFail;
    return c->users.remove(userId) > 0 ? 0 : kFail;
}

int SimBsSdk::BS_SetTime(int handle, qint64 seconds)
{
    SimClock* c = at(handle);
    if (!c || c->failWrites) return kFail;
    c->setTime(epocaBs().addSecs(seconds));
    return 0;
}

int SimBsSdk::BS_GetTime(int handle, qint64& seconds)
{
    SimClock* c = at(handle);
    if (!c) return kFail;
    seconds = epocaBs().secsTo(c->now());
    return 0;
}

} // namespace kv::devices
