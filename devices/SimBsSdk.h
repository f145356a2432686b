/*
 * Declares an SDK object that holds one clock at a time: BS_OpenSocket must succeed before the
 * calls that read or change the clock can, and BS_CloseSocket lets it go.
 */
#pragma once
// The Suprema SDK served by simulated clocks.
#include "devices/IBsSdk.h"
#include "devices/SimClock.h"

namespace kv::devices {

class SimBsSdk : public IBsSdk {
public:
    int BS_InitSDK() override { return 0; }
    int BS_OpenSocket(const QString& address, int port, int& handle) override;
    int BS_CloseSocket(int handle) override;
    int BS_GetDeviceID(int handle, quint32& deviceId, int& deviceType) override;
    int BS_SetDeviceID(int handle, quint32 deviceId, int type) override;
    int BS_ReadLog(int handle, int start, int end, int& count, QVector<BSLogRecord>& buffer) override;
    int BS_DeleteAllLog(int handle, int count, int& deleted) override;
    int BS_GetUserDBInfo(int handle, int& users, int& templates) override;
    int BS_GetAllUserInfoBEPlus(int handle, QVector<BSUserEntry>& entries, int& count) override;
    int BS_GetUserInfoBEPlus(int handle, quint32 userId, BSUserEntry& entry) override;
    int BS_GetUserBEPlus(int handle, quint32 userId, BSUserEntry& entry, QByteArray& templates) override;
    int BS_EnrollUserBEPlus(int handle, const BSUserEntry& entry, const QByteArray& templates) override;
    int BS_DeleteUser(int handle, quint32 userId) override;
    int BS_SetTime(int handle, qint64 seconds) override;
    int BS_GetTime(int handle, qint64& seconds) override;

private:
    // Null unless the handle is positive and the held clock is marked connected. That mark lives
    // in the shared clock, so clearing it elsewhere also cuts off this object.
    SimClock* at(int handle) const { return handle > 0 && m_clock && m_clock->connected ? m_clock.get() : nullptr; }
    // Shared with SimClockNet, so the clock stays alive here even after the net is cleared.
    std::shared_ptr<SimClock> m_clock;
};

} // namespace kv::devices
