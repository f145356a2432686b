#pragma once
// The Suprema clocks' SDK library, reduced to the functions the Suprema driver calls.
// Results: 0 = success.
#include <QByteArray>
#include <QString>
#include <QVector>

namespace kv::devices {

struct BSLogRecord {
    int eventCode = 0;
    quint32 eventTime = 0; // seconds since 1970-01-01 00:00:00, local wall-clock time
    quint32 userId = 0;
};

struct BSUserEntry {
    quint32 userId = 0;
    quint8 byte23 = 0;
    quint16 adminLevel = 0;
    quint16 numFingers = 0;
    quint32 passwordMarker = 0;
};

class IBsSdk {
public:
    virtual ~IBsSdk() = default;
    virtual int BS_InitSDK() = 0;
    virtual int BS_OpenSocket(const QString& address, int port, int& handle) = 0;
    virtual int BS_CloseSocket(int handle) = 0;
    virtual int BS_GetDeviceID(int handle, quint32& deviceId, int& deviceType) = 0;
    virtual int BS_SetDeviceID(int handle, quint32 deviceId, int type) = 0;
    // Reads the whole log; the result is not 0 when the read failed or broke off.
    virtual int BS_ReadLog(int handle, int start, int end, int& count, QVector<BSLogRecord>& buffer) = 0;
    virtual int BS_DeleteAllLog(int handle, int count, int& deleted) = 0;
    virtual int BS_GetUserDBInfo(int handle, int& users, int& templates) = 0;
    virtual int BS_GetAllUserInfoBEPlus(int handle, QVector<BSUserEntry>& entries, int& count) = 0;
    virtual int BS_GetUserInfoBEPlus(int handle, quint32 userId, BSUserEntry& entry) = 0;
    virtual int BS_GetUserBEPlus(int handle, quint32 userId, BSUserEntry& entry, QByteArray& templates) = 0;
    virtual int BS_EnrollUserBEPlus(int handle, const BSUserEntry& entry, const QByteArray& templates) = 0;
    virtual int BS_DeleteUser(int handle, quint32 userId) = 0;
    virtual int BS_SetTime(int handle, qint64 seconds) = 0;
    virtual int BS_GetTime(int handle, qint64& seconds) = 0;
};

} // namespace kv::devices
