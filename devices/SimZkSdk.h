/*
 * Declares a ZK control that keeps its connection, its reading positions and its last error
 * between calls. The punch and user listings have separate positions, so reading one does not move
 * the other. Tests can look at the recorded member numbers and the communication key, while
 * everything a real clock would store lives in the shared SimClock and outlasts this object's
 * connection.
 */
#pragma once
// The ZK control served by simulated clocks.
#include "devices/IZkSdk.h"
#include "devices/SimClock.h"

#include <QList>

namespace kv::devices {

class SimZkSdk : public IZkSdk {
public:
    bool ClearAdministrators(int m) override;
    bool DeleteEnrollData(int m, long user, int m2, int backup) override;
    bool ReadGeneralLogData(int m) override;
    bool EnableDevice(int m, bool on) override;
    bool GetDeviceTime(int m, int& y, int& mo, int& d, int& h, int& mi, int& s) override;
    bool ReadAllUserID(int m) override;
    bool GetDeviceText(int m, QString& text) override;
    bool GetProductCode(int m, QString& text) override;
    bool ClearGLog(int m) override;
    bool Connect_Com(int port, int m, int baud) override;
    bool Connect_Net(const QString& ip, int port) override;
    void Disconnect() override;
    bool SetUserInfo(int m, long user, const QString& name, const QString& pw, int priv, bool enabled) override;
    bool GetAllUserInfo(int m, long& user, QString& name, QString& pw, int& priv, bool& enabled) override;
    bool RefreshData(int m) override;
    bool SetCommPassword(long key) override;
    bool GetGeneralLogDataStr(int m, long& user, int& verify, int& inout, QString& when) override;
    bool GetUserTmpStr(int m, long user, int finger, QString& tmpl, int& len) override;
    bool SetUserTmpStr(int m, long user, int finger, const QString& tmpl) override;
    bool StartEnroll(long user, int finger) override;
    // This and the next three have empty bodies, so no event comes from them and nothing is
    // recorded.
    void StartIdentify() override {}
    void CancelOperation() override {}
    void RegEvent96() override {}
    void RegEvent100(int) override {}
    bool ReadAllTemplate(int m) override;
    bool SetDeviceTime2(int m, int y, int mo, int d, int h, int mi, int s) override;
    bool RestartDevice(int m) override;
    bool SSR_GetGeneralLogData(int m, QString& user, int& verify, int& inout, int& y, int& mo, int& d, int& h,
                               int& mi, int& s, int& workCode) override;
    bool SSR_GetAllUserInfo(int m, QString& user, QString& name, QString& pw, int& priv, bool& enabled) override;
    bool SSR_DeleteEnrollData(int m, const QString& user, int backup) override;
    bool SSR_SetUserInfo(int m, const QString& user, const QString& name, const QString& pw, int priv, bool enabled) override;
    bool StartEnrollEx(const QString& user, int finger, int flag) override;
    bool GetUserFaceStr(int m, const QString& user, int index, QString& tmpl, int& len) override;
    bool SetUserFaceStr(int m, const QString& user, int index, const QString& tmpl, int len) override;
    bool GetUserTmpExStr(int m, const QString& user, int finger, int& flag, QString& tmpl, int& len) override;
    bool SetUserTmpExStr(int m, const QString& user, int finger, int flag, const QString& tmpl) override;
    bool GetLastError(int& code) override;

    // The communication key last given (for tests).
    long commKey() const { return m_commKey; }
    // The control members called for user, template, key and enable writes, in order (for tests).
    QList<int> miembros;

private:
    // The flag sits in the shared clock, so it also turns false when another holder of the clock
    // clears it.
    bool up() const { return m_clock && m_clock->connected; }
    // Takes the next entry of the copied log without asking for a connection, and sets the last
    // error when there is none left.
    bool nextPunch(SimPunch& p);
    // Needs the connection at every step, as the user's data is fetched from the clock each time.
    bool nextUser(SimUser& u);
    SimUser* user(qint64 id);
    bool connectTo(const std::shared_ptr<SimClock>& c);
    bool escribeUsuario(long user, const QString& name, const QString& pw, int priv, bool enabled);
    bool escribePlantilla(long user, int finger, const QString& tmpl);

    std::shared_ptr<SimClock> m_clock;
    QList<SimPunch> m_log;
    int m_logPos = 0;
    // First position not delivered; equal to the size of m_log unless a break was asked for.
    int m_logEnd = 0;
    bool m_logBroken = false;
    // Numbers found by the last ReadAllUserID; users added later do not appear until it is called
    // again.
    QList<qint64> m_userIds;
    int m_userPos = 0;
    // 0 for no error, -1 when the log cannot be read, -2 when connecting failed, -3 when the log
    // broke off.
    int m_lastError = 0;
    long m_commKey = 0;
};

} // namespace kv::devices
