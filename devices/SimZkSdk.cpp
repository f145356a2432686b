/*
 * Plays the ZK control on top of a SimClock found by address or serial path. Connecting comes
 * first, since most calls answer false without a connected clock. Punches and users are read in
 * two steps: a read call loads a list and rewinds it, then the get calls take one entry at a time
 * until they answer false. After a false from the punch calls, GetLastError tells a normal end
 * from a broken download. The numeric and the text forms of a call share the same private helpers,
 * so they act on the same data.
 */
#include "devices/SimZkSdk.h"

#include "devices/Relojes.h"

namespace kv::devices {

bool SimZkSdk::connectTo(const std::shared_ptr<SimClock>& c)
{
    m_lastError = 0;
    if (!c || c->refuseConnect) {
        // Clock not found and clock refusing give the same code, so a caller cannot tell them
        // apart here.
        m_lastError = -2;
        return false;
    }
    m_clock = c;
    c->connected = true;
    ++c->connects;
    return true;
}

bool SimZkSdk::Connect_Com(int port, int, int)
{
    return connectTo(SimClockNet::find(Relojes::ttyPath(port)));
}

bool SimZkSdk::Connect_Net(const QString& ip, int)
{
    return connectTo(SimClockNet::find(ip));
}

void SimZkSdk::Disconnect()
{
    if (m_clock) m_clock->connected = false;
    m_clock.reset();
}

bool SimZkSdk::SetCommPassword(long key)
{
    // Noted before any check, so refused calls are listed as well in the members that record
    // themselves.
    miembros << 51;
    m_commKey = key;
    return true;
}

// The pointer leads into the clock's own map, so writing through it changes the clock; it must not
// be kept once the user may have been removed.
SimUser* SimZkSdk::user(qint64 id)
{
    if (!up()) return nullptr;
    auto it = m_clock->users.find(id);
    return it == m_clock->users.end() ? nullptr : &it.value();
}

bool SimZkSdk::ClearAdministrators(int)
{
    if (!up()) return false;
    for (auto& u : m_clock->users) u.privilege = 0;
    return true;
}

// Removes the whole user whatever the backup number, and answers false when there was none to
// remove.
bool SimZkSdk::DeleteEnrollData(int, long id, int, int)
{
    return up() && !m_clock->failWrites && m_clock->users.remove(id) > 0;
}

bool SimZkSdk::SSR_DeleteEnrollData(int m, const QString& id, int backup)
{
    return DeleteEnrollData(m, id.toLong(), m, backup);
}

bool SimZkSdk::ReadGeneralLogData(int)
{
    m_lastError = 0;
    if (!up() || m_clock->failDownload) {
        m_lastError = -1;
        return false;
    }
    // Works on a copy, so a ClearGLog between two reads does not cut the listing short.
    m_log = m_clock->log;
    m_logPos = 0;
    m_logEnd = m_clock->deliverable();
    // True when the break falls before the end: 5 punches with a break after 3 set it, a break
    // after 5 does not.
    m_logBroken = m_logEnd < m_log.size();
    return true;
}

bool SimZkSdk::nextPunch(SimPunch& p)
{
    if (m_logPos >= m_logEnd) {
        // Both a finished and a broken list answer false; code 0 means all punches were delivered,
        // -3 that the rest could not be read.
        m_lastError = m_logBroken ? -3 : 0;
        return false;
    }
    p = m_log.at(m_logPos++);
    return true;
}

bool SimZkSdk::GetGeneralLogDataStr(int, long& userId, int& verify, int& inout, QString& when)
{
    SimPunch p;
    if (!nextPunch(p)) return false;
    userId = long(p.user);
    verify = 1;
    inout = p.state;
    when = p.when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return true;
}

bool SimZkSdk::SSR_GetGeneralLogData(int, QString& userId, int& verify, int& inout, int& y, int& mo, int& d, int& h,
                                     int& mi, int& s, int& workCode)
{
    SimPunch p;
    if (!nextPunch(p)) return false;
    userId = QString::number(p.user);
    // SimPunch holds no way of verifying, so a constant 1 is given, as in GetGeneralLogDataStr.
    verify = 1;
    inout = p.state;
    y = p.when.date().year();
    mo = p.when.date().month();
    d = p.when.date().day();
    h = p.when.time().hour();
    mi = p.when.time().minute();
    s = p.when.time().second();
    workCode = 0;
    return true;
}

bool SimZkSdk::GetLastError(int& code)
{
    // Reading the code does not reset it; connecting and ReadGeneralLogData do.
    code = m_lastError;
    return true;
}

bool SimZkSdk::EnableDevice(int, bool)
{
    // The wish to enable or disable is not stored; the call is recorded and the answer tells just
    // whether the clock is connected.
    miembros << 10;
    return up();
}

bool SimZkSdk::GetDeviceTime(int, int& y, int& mo, int& d, int& h, int& mi, int& s)
{
    if (!up()) return false;
    const QDateTime t = m_clock->now();
    y = t.date().year();
    mo = t.date().month();
    d = t.date().day();
    h = t.time().hour();
    mi = t.time().minute();
    s = t.time().second();
    return true;
}

bool SimZkSdk::SetDeviceTime2(int, int y, int mo, int d, int h, int mi, int s)
{
    if (!up() || m_clock->failWrites) return false;
    if (y < 100) y += 2000; // the console passes two-digit years
    // A two-digit 24 has become 2024 by now; a date that does not exist, such as 30 February,
    // makes the value invalid and the clock keeps its time.
    const QDateTime t(QDate(y, mo, d), QTime(h, mi, s));
    if (!t.isValid()) return false;
    m_clock->setTime(t);
    return true;
}

bool SimZkSdk::ReadAllUserID(int)
{
    if (!up()) return false;
    // The map's keys come in ascending order, so users are listed by number and not by when they
    // were added.
    m_userIds = m_clock->users.keys();
    m_userPos = 0;
    return true;
}

bool SimZkSdk::nextUser(SimUser& u)
{
    if (!up() || m_userPos >= m_userIds.size()) return false;
    // Only the numbers were copied by ReadAllUserID; the other fields are looked up now, so a name
    // changed in between shows its new value.
    const qint64 id = m_userIds.at(m_userPos++);
    u = m_clock->users.value(id);
    // The map key decides the number, even if the stored user's own id field was not filled in.
    u.id = id;
    return true;
}

bool SimZkSdk::GetAllUserInfo(int, long& id, QString& name, QString& pw, int& priv, bool& enabled)
{
    SimUser u;
    if (!nextUser(u)) return false;
    id = long(u.id);
    name = u.name;
    pw = u.password;
    priv = u.privilege;
    enabled = u.enabled;
    return true;
}

bool SimZkSdk::SSR_GetAllUserInfo(int, QString& id, QString& name, QString& pw, int& priv, bool& enabled)
{
    SimUser u;
    if (!nextUser(u)) return false;
    id = QString::number(u.id);
    name = u.name;
    pw = u.password;
    priv = u.privilege;
    enabled = u.enabled;
    return true;
}

bool SimZkSdk::GetDeviceText(int, QString& text)
{
    if (!up()) return false;
    text = m_clock->device;
    return true;
}

bool SimZkSdk::GetProductCode(int, QString& text)
{
    if (!up()) return false;
    text = m_clock->product;
    return true;
}

bool SimZkSdk::ClearGLog(int)
{
    if (!up()) return false;
    // Works with failWrites set too, as that switch covers user, template and time writes.
    m_clock->log.clear();
    ++m_clock->logClears;
    return true;
}

bool SimZkSdk::SetUserInfo(int, long id, const QString& name, const QString& pw, int priv, bool enabled)
{
    miembros << 41;
    return escribeUsuario(id, name, pw, priv, enabled);
}

// Kept apart from the public calls so that each records its own number once; if SSR_SetUserInfo
// went through SetUserInfo, miembros would get both 151 and 41. Creates the user if needed, and
// leaves card and templates of a known one alone.
bool SimZkSdk::escribeUsuario(long id, const QString& name, const QString& pw, int priv, bool enabled)
{
    if (!up() || m_clock->failWrites) return false;
    SimUser& u = m_clock->users[id];
    u.id = id;
    u.name = name;
    u.password = pw;
    u.privilege = priv;
    u.enabled = enabled;
    return true;
}

bool SimZkSdk::SSR_SetUserInfo(int, const QString& id, const QString& name, const QString& pw, int priv, bool enabled)
{
    miembros << 151;
    return escribeUsuario(id.toLong(), name, pw, priv, enabled);
}

bool SimZkSdk::RefreshData(int)
{
    return up();
}

bool SimZkSdk::GetUserTmpStr(int, long id, int finger, QString& tmpl, int& len)
{
    SimUser* u = user(id);
    // Fingers 0 to 9 live one cell higher, so finger 3 is read from zk[4]. An empty cell counts as
    // no template.
    if (!u || finger < 0 || finger > 9 || u->zk[finger + 1].isEmpty()) return false;
    tmpl = u->zk[finger + 1];
    len = int(tmpl.size());
    return true;
}

bool SimZkSdk::SetUserTmpStr(int, long id, int finger, const QString& tmpl)
{
    miembros << 67;
    return escribePlantilla(id, finger, tmpl);
}

// Unlike escribeUsuario this does not create users, so the user must be written before the
// templates.
bool SimZkSdk::escribePlantilla(long id, int finger, const QString& tmpl)
{
    SimUser* u = user(id);
    if (!u || m_clock->failWrites || finger < 0 || finger > 9) return false;
    u->zk[finger + 1] = tmpl;
    return true;
}

bool SimZkSdk::GetUserTmpExStr(int m, const QString& id, int finger, int& flag, QString& tmpl, int& len)
{
    // Set before the lookup, so the caller gets 1 even when there is no template.
    flag = 1;
    return GetUserTmpStr(m, id.toLong(), finger, tmpl, len);
}

bool SimZkSdk::SetUserTmpExStr(int, const QString& id, int finger, int, const QString& tmpl)
{
    miembros << 238;
    return escribePlantilla(id.toLong(), finger, tmpl);
}

bool SimZkSdk::GetUserFaceStr(int, const QString& id, int, QString& tmpl, int& len)
{
    // The face has a field of its own, and the index given by the caller plays no part.
    SimUser* u = user(id.toLong());
    if (!u || u->face.isEmpty()) return false;
    tmpl = u->face;
    len = int(tmpl.size());
    return true;
}

bool SimZkSdk::SetUserFaceStr(int, const QString& id, int, const QString& tmpl, int)
{
    miembros << 234;
    SimUser* u = user(id.toLong());
    if (!u || m_clock->failWrites) return false;
    u->face = tmpl;
    return true;
}

// Answers whether enrolling could begin; no template is stored. A number the clock does not know
// is accepted, since it holds no finger yet.
bool SimZkSdk::StartEnroll(long id, int finger)
{
    // A clock refuses to enrol a finger it already holds for the user.
    if (!up() || finger < 0 || finger > 9) return false;
    const SimUser* u = user(id);
    return !u || u->zk[finger + 1].isEmpty();
}

bool SimZkSdk::StartEnrollEx(const QString& id, int finger, int)
{
    return StartEnroll(id.toLong(), finger);
}

bool SimZkSdk::ReadAllTemplate(int)
{
    // Nothing is loaded in advance: the template calls read straight from the clock, so this just
    // reports the connection.
    return up();
}

bool SimZkSdk::RestartDevice(int)
{
    return up();
}

} // namespace kv::devices
