/*
 * Declares a stand-alone STA-2 library whose state is one clock, copies of its lists and the
 * buffers lent to callers. The clock is shared with whoever else holds it, while the copies belong
 * to this object and change when a listing is asked for again.
 */
#pragma once
// The STA-2 library served by simulated clocks.
#include "devices/ITc400Sdk.h"
#include "devices/SimClock.h"

#include <QMap>
#include <QSet>

namespace kv::devices {

class SimTc400Sdk : public ITc400Sdk {
public:
    int CKT_RegisterNet(int d, const QString& address) override;
    void CKT_UnregisterSnoNet(int d) override;
    int CKT_GetClockingRecordEx(int d, int& list) override;
    int CKT_GetClockingRecordProgress(int list, int& position, int& count, const CktClockingRecord*& block) override;
    void CKT_ClearClockingRecord(int d) override;
    int CKT_ListPersonInfoEx(int d, int& list) override;
    int CKT_ListPersonProgress(int list, int& position, int& count, const CktPersonRecord*& block) override;
    void CKT_FreeMemory(const void* pointer) override;
    int CKT_ModifyPersonInfo(int d, const CktPersonRecord& person) override;
    void CKT_DeletePersonInfo(int d, qint16 personId, int flag) override;
    int CKT_GetFPTemplate(int d, qint32 personId, int finger, const char*& pointer, int& length) override;
    void CKT_PutFPTemplate(int d, qint32 personId, int finger, const QByteArray& bytes, int count) override;
    int CKT_SetDeviceDate(int d, int year, int month, int day) override;
    int CKT_SetDeviceTime(int d, int hour, int minute, int second) override;
    int CKT_GetDeviceClock(int d, CktDeviceClock& clock) override;

    // Blocks and templates handed out and not yet released.
    int outstanding() const { return int(m_live.size()); }

private:
    // Null unless the clock is connected and was registered under this same number, which is how
    // the calls going through it refuse a wrong or closed device.
    SimClock* at(int d) const { return m_clock && m_clock->connected && m_d == d ? m_clock.get() : nullptr; }
    std::shared_ptr<SimClock> m_clock;
    int m_d = 0;
    QList<CktClockingRecord> m_punches;
    // Position at which delivery stops; below the size of m_punches when the download is to break.
    int m_punchEnd = 0;
    QList<CktPersonRecord> m_persons;
    // These lists own the memory behind the pointers given out, so removing an entry early would
    // leave a caller with a dangling pointer.
    QList<QVector<CktClockingRecord>> m_punchBlocks;
    QList<QVector<CktPersonRecord>> m_personBlocks;
    QList<QByteArray> m_templates;
    QSet<const void*> m_live;
};

} // namespace kv::devices
