#pragma once
// The HandPunch readers' library, reduced to the functions the HandPunch driver calls.
// ch is the channel handle (0 = none). Byte blocks are the reader's own layouts.
#include <QByteArray>
#include <QString>

namespace kv::devices {

class IRsiSdk {
public:
    virtual ~IRsiSdk() = default;
    virtual int rsiStartupWsock() = 0;
    virtual int rsiCleanupWsock() = 0;
    virtual int rsiSetPings(int pings) = 0;
    virtual int rsiInitWsock(const QString& address, int port) = 0;
    virtual int rsiCloseWsock(int ch) = 0;
    virtual int rsiInstallChannel(int port) = 0; // the serial port's device comes from its setting
    virtual int rsiOpenDirectChannel(int ch, int baud) = 0;
    virtual int rsiCloseChannel(int ch) = 0;
    virtual int rsiSetHandReader(int ch, int readerId, int& reader) = 0;
    virtual int rsiGetDataLogElement(int ch, QByteArray& element, int flag) = 0; // 28 bytes
    virtual int rsiGetDataBank(int ch, int bank, QByteArray& data) = 0;         // 8,192 bytes
    virtual int rsiHereIsTime(int ch, const QByteArray& block) = 0;             // 6 bytes
    virtual int rsiGetTime(int ch, QByteArray& block) = 0;
    virtual int rsiGetReaderInfo(int ch, QByteArray& block) = 0;                // 32-bit id at byte 40
    virtual void rsiTextToID(const QString& text, QByteArray& id) = 0;          // 5 bytes
    virtual QString rsiIDToText(const QByteArray& id) = 0;
    virtual int rsiGetUserRecord(int ch, const QByteArray& id, QByteArray& record) = 0; // 24 bytes
    virtual int rsiHereIsUserRecord(int ch, const QByteArray& record, int& result) = 0;
    virtual int rsiRemoveUserRecord(int ch, const QByteArray& id) = 0;
};

} // namespace kv::devices
