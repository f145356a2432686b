/*
 * Puts a ZK clock behind an abstract interface, so that the driver depends on these calls and not
 * on the control itself. A bool result tells success, and data comes back through reference
 * parameters. Log and user reads take two steps: a bulk read, then a getter called once per item
 * until it gives false. Users are a number in some calls and text in others, so a caller has to
 * keep to the form its clock uses.
 */
#pragma once
// The ZK clocks' control, reduced to the members the ZK driver calls (the member number of the
// maker's control in each comment). m is the machine number, always 1.
#include <QString>
#include <functional>

namespace kv::devices {

// Every call is pure virtual, so an implementation must supply all of them before it can be
// created; onEnrollEnd is the only data held here.
class IZkSdk {
public:
    // Lets an implementation be deleted through an IZkSdk pointer.
    virtual ~IZkSdk() = default;
    virtual bool ClearAdministrators(int m) = 0;                                              // 3
    virtual bool DeleteEnrollData(int m, long user, int m2, int backup) = 0;                  // 4
    // Goes before the record loop: it loads the log that GetGeneralLogDataStr or
    // SSR_GetGeneralLogData then hands out one record at a time.
    virtual bool ReadGeneralLogData(int m) = 0;                                               // 7
    virtual bool EnableDevice(int m, bool on) = 0;                                            // 10
    virtual bool GetDeviceTime(int m, int& y, int& mo, int& d, int& h, int& mi, int& s) = 0;  // 21
    // Same pattern for users: call it before looping over GetAllUserInfo or SSR_GetAllUserInfo.
    virtual bool ReadAllUserID(int m) = 0;                                                    // 27
    virtual bool GetDeviceText(int m, QString& text) = 0;                                     // 29
    virtual bool GetProductCode(int m, QString& text) = 0;                                    // 33
    virtual bool ClearGLog(int m) = 0;                                                        // 36
    virtual bool Connect_Com(int port, int m, int baud) = 0;                                  // 38
    virtual bool Connect_Net(const QString& ip, int port) = 0;                                // 39
    virtual void Disconnect() = 0;                                                            // 40
    virtual bool SetUserInfo(int m, long user, const QString& name, const QString& pw, int priv, bool enabled) = 0; // 41
    virtual bool GetAllUserInfo(int m, long& user, QString& name, QString& pw, int& priv, bool& enabled) = 0;     // 47
    virtual bool RefreshData(int m) = 0;                                                      // 49
    virtual bool SetCommPassword(long key) = 0;                                               // 51
    // False ends the loop without saying why. Ask GetLastError right after it, before another call
    // can replace the code, to tell a full log from a partial one. The time comes as one text,
    // whereas SSR_GetGeneralLogData splits it into six numbers.
    virtual bool GetGeneralLogDataStr(int m, long& user, int& verify, int& inout, QString& when) = 0;            // 65
    virtual bool GetUserTmpStr(int m, long user, int finger, QString& tmpl, int& len) = 0;    // 66
    virtual bool SetUserTmpStr(int m, long user, int finger, const QString& tmpl) = 0;        // 67
    // Only starts the enrolment; the outcome arrives later through onEnrollEnd, so true here does
    // not mean that a template was stored.
    virtual bool StartEnroll(long user, int finger) = 0;                                      // 88
    virtual void StartIdentify() = 0;                                                         // 90
    virtual void CancelOperation() = 0;                                                       // 91
    virtual void RegEvent96() = 0;                                                            // 96
    virtual void RegEvent100(int value) = 0;                                                  // 100
    virtual bool ReadAllTemplate(int m) = 0;                                                  // 106
    virtual bool SetDeviceTime2(int m, int y, int mo, int d, int h, int mi, int s) = 0;       // 108
    virtual bool RestartDevice(int m) = 0;                                                    // 110
    virtual bool SSR_GetGeneralLogData(int m, QString& user, int& verify, int& inout, int& y, int& mo, int& d,
                                       int& h, int& mi, int& s, int& workCode) = 0;           // 145
    virtual bool SSR_GetAllUserInfo(int m, QString& user, QString& name, QString& pw, int& priv, bool& enabled) = 0; // 146
    virtual bool SSR_DeleteEnrollData(int m, const QString& user, int backup) = 0;            // 150
    virtual bool SSR_SetUserInfo(int m, const QString& user, const QString& name, const QString& pw, int priv, bool enabled) = 0; // 151
    virtual bool StartEnrollEx(const QString& user, int finger, int flag) = 0;                // 203
    virtual bool GetUserFaceStr(int m, const QString& user, int index, QString& tmpl, int& len) = 0;             // 233
    virtual bool SetUserFaceStr(int m, const QString& user, int index, const QString& tmpl, int len) = 0;        // 234
    // Keep flag together with tmpl: SetUserTmpExStr asks for both when the template is written
    // back.
    virtual bool GetUserTmpExStr(int m, const QString& user, int finger, int& flag, QString& tmpl, int& len) = 0; // 236
    virtual bool SetUserTmpExStr(int m, const QString& user, int finger, int flag, const QString& tmpl) = 0;     // 238
    // The control's last error code: 0 after a read loop that ended at the end of the data,
    // anything else when the read broke off (a partial log).
    virtual bool GetLastError(int& code) = 0;

    // The control's end-of-enrolment event: error code and template number.
    std::function<void(int, int)> onEnrollEnd;
};

} // namespace kv::devices
