/*
 * Serves the STA-2 calls from one registered SimClock, with listings handed out in blocks. A
 * listing call first copies the punches or persons into this object, then the matching progress
 * call walks that copy with a position the caller keeps. Blocks and templates are passed as raw
 * pointers into buffers this object owns, and m_live notes which ones the caller has not yet
 * released.
 */
#include "devices/SimTc400Sdk.h"

namespace kv::devices {

int SimTc400Sdk::CKT_RegisterNet(int d, const QString& address)
{
    auto c = SimClockNet::find(address);
    if (!c || c->refuseConnect) return 0;
    ++c->connects;
    c->connected = true;
    m_clock = c;
    m_d = d;
    return 1;
}

void SimTc400Sdk::CKT_UnregisterSnoNet(int d)
{
    if (m_clock && m_d == d) m_clock->connected = false;
    m_clock.reset();
}

int SimTc400Sdk::CKT_GetClockingRecordEx(int d, int& list)
{
    SimClock* c = at(d);
    if (!c || c->failDownload) return 0;
    m_punches.clear();
    // The punches are copied, so clearing the clock's log afterwards does not disturb a listing in
    // progress.
    for (const SimPunch& p : c->log) m_punches << CktClockingRecord{qint32(p.user), p.when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))};
    // The whole log is copied although less may be delivered; the gap between m_punchEnd and the
    // size of the copy is how the progress call recognises a broken download.
    m_punchEnd = c->deliverable();
    list = 1;
    return 1;
}

// Returns 1 with the last block, 2 when more should follow and 0 on a break. With 5 punches,
// blocks of 2 and a break after 3, the calls give 2 records, then 1, both answering 2, and then 0
// with no block. Without the break they give 2, 2 and 1, the last answering 1.
int SimTc400Sdk::CKT_GetClockingRecordProgress(int, int& position, int& count, const CktClockingRecord*& block)
{
    count = 0;
    block = nullptr;
    const int size = m_clock && m_clock->blockSize > 0 ? m_clock->blockSize : qMax(1, int(m_punches.size()));
    // An empty log asked from position 0 is a finished listing and answers 1; a break before the
    // first record answers 0.
    if (position >= m_punchEnd) return position >= m_punches.size() && position == 0 ? 1 : 0;
    const int n = qMin(size, m_punchEnd - position);
    // The block is a copy kept in the list, so the pointer stays good after later calls add more
    // blocks.
    m_punchBlocks << QVector<CktClockingRecord>(m_punches.begin() + position, m_punches.begin() + position + n);
    block = m_punchBlocks.last().constData();
    m_live.insert(block);
    count = n;
    position += n;
    if (position >= m_punches.size()) return 1;
    return 2; // a broken list answers 0 at the next call
}

void SimTc400Sdk::CKT_ClearClockingRecord(int d)
{
    SimClock* c = at(d);
    if (!c) return;
    c->log.clear();
    ++c->logClears;
}

int SimTc400Sdk::CKT_ListPersonInfoEx(int d, int& list)
{
    SimClock* c = at(d);
    if (!c) return 0;
    m_persons.clear();
    for (const SimUser& u : c->users) {
        CktPersonRecord r;
        r.personId = qint32(u.id);
        // Password and name have fixed widths of 8 and 12, padded with blanks or cut;
        // CKT_ModifyPersonInfo trims the blanks again, so 1234 survives the round trip.
        r.password = u.password.leftJustified(8, QLatin1Char(' '), true);
        r.cardNo = qint32(u.card);
        r.name = u.name.toLatin1().leftJustified(12, ' ', true);
        r.privilege = u.privilege;
        m_persons << r;
    }
    list = 1;
    return 1;
}

int SimTc400Sdk::CKT_ListPersonProgress(int, int& position, int& count, const CktPersonRecord*& block)
{
    const int n = int(m_persons.size()) - position;
    m_personBlocks << QVector<CktPersonRecord>(m_persons.begin() + position, m_persons.end());
    block = m_personBlocks.last().constData();
    m_live.insert(block);
    count = n;
    position += n;
    return 1;
}

void SimTc400Sdk::CKT_FreeMemory(const void* pointer)
{
    // Only the mark is dropped; the bytes stay in this object's lists.
    m_live.remove(pointer);
}

// A refusal is -1 here, where the other calls with a result use 0. An unknown number creates the
// user.
int SimTc400Sdk::CKT_ModifyPersonInfo(int d, const CktPersonRecord& person)
{
    SimClock* c = at(d);
    if (!c || c->failWrites) return -1;
    SimUser& u = c->users[person.personId];
    u.id = person.personId;
    u.password = person.password.trimmed();
    u.card = person.cardNo;
    u.name = QString::fromLatin1(person.name).trimmed();
    u.privilege = person.privilege;
    return 1;
}

void SimTc400Sdk::CKT_DeletePersonInfo(int d, qint16 personId, int)
{
    SimClock* c = at(d);
    if (c && !c->failWrites) c->users.remove(personId);
}

int SimTc400Sdk::CKT_GetFPTemplate(int d, qint32 personId, int finger, const char*& pointer, int& length)
{
    SimClock* c = at(d);
    if (!c || !c->users.contains(personId) || finger < 0 || finger > 1) return 0;
    const QByteArray& t = c->users[personId].sta[finger];
    if (t.isEmpty()) return 0;
    m_templates << t;
    pointer = m_templates.last().constData();
    m_live.insert(pointer);
    length = int(t.size());
    return 1;
}

void SimTc400Sdk::CKT_PutFPTemplate(int d, qint32 personId, int finger, const QByteArray& bytes, int count)
{
    SimClock* c = at(d);
    if (!c || c->failWrites || finger < 0 || finger > 1) return;
    c->users[personId].sta[finger] = bytes.left(count);
}

int SimTc400Sdk::CKT_SetDeviceDate(int d, int year, int month, int day)
{
    SimClock* c = at(d);
    if (!c || c->failWrites || !QDate(year, month, day).isValid()) return 0;
    // Date and time are set by separate calls, so each keeps the other half of the clock's present
    // time: setting the 6th on a clock at the 5th, 10:20, gives the 6th, 10:20.
    c->setTime(QDateTime(QDate(year, month, day), c->now().time()));
    return 1;
}

int SimTc400Sdk::CKT_SetDeviceTime(int d, int hour, int minute, int second)
{
    SimClock* c = at(d);
    if (!c || c->failWrites || !QTime(hour, minute, second).isValid()) return 0;
    c->setTime(QDateTime(c->now().date(), QTime(hour, minute, second)));
    return 1;
}

int SimTc400Sdk::CKT_GetDeviceClock(int d, CktDeviceClock& clock)
{
    SimClock* c = at(d);
    if (!c) return 0;
    const QDateTime t = c->now();
    // The values are assigned by position, so their order must match the fields of the structure.
    clock = {t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(), t.time().second()};
    return 1;
}

} // namespace kv::devices
