#pragma once
// The STA-2 clocks' library, reduced to the functions the STA-2 driver calls. d is the clock
// number. Lists arrive in blocks that the caller releases with CKT_FreeMemory.
#include <QByteArray>
#include <QString>
#include <QVector>

namespace kv::devices {

struct CktClockingRecord {
    qint32 personId = 0;
    QString time; // "YYYY-MM-DD HH:MM:SS"
};

struct CktPersonRecord {
    qint32 personId = 0;
    QString password; // 8 characters
    qint32 cardNo = 0;
    QByteArray name;  // 12 bytes, code page 437 letters
    qint32 privilege = 0;
};

struct CktDeviceClock {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

class ITc400Sdk {
public:
    virtual ~ITc400Sdk() = default;
    virtual int CKT_RegisterNet(int d, const QString& address) = 0;
    virtual void CKT_UnregisterSnoNet(int d) = 0;
    virtual int CKT_GetClockingRecordEx(int d, int& list) = 0;
    // 0 = nothing more (or a failure), 1 = the last block, other values = more blocks follow.
    virtual int CKT_GetClockingRecordProgress(int list, int& position, int& count, const CktClockingRecord*& block) = 0;
    virtual void CKT_ClearClockingRecord(int d) = 0;
    virtual int CKT_ListPersonInfoEx(int d, int& list) = 0;
    virtual int CKT_ListPersonProgress(int list, int& position, int& count, const CktPersonRecord*& block) = 0;
    virtual void CKT_FreeMemory(const void* pointer) = 0;
    virtual int CKT_ModifyPersonInfo(int d, const CktPersonRecord& person) = 0;
    virtual void CKT_DeletePersonInfo(int d, qint16 personId, int flag) = 0;
    virtual int CKT_GetFPTemplate(int d, qint32 personId, int finger, const char*& pointer, int& length) = 0;
    virtual void CKT_PutFPTemplate(int d, qint32 personId, int finger, const QByteArray& bytes, int count) = 0;
    virtual int CKT_SetDeviceDate(int d, int year, int month, int day) = 0;
    virtual int CKT_SetDeviceTime(int d, int hour, int minute, int second) = 0;
    virtual int CKT_GetDeviceClock(int d, CktDeviceClock& clock) = 0;
};

} // namespace kv::devices
