#pragma once
// The HandPunch library served by simulated readers. The end of the data log is an element
// whose date bytes are all 0; a read that fails means the log could not be read further.
#include "devices/IRsiSdk.h"
#include "devices/SimClock.h"

namespace kv::devices {

class SimRsiSdk : public IRsiSdk {
public:
    int rsiStartupWsock() override { return 0; }
    int rsiCleanupWsock() override { return 0; }
    int rsiSetPings(int) override { return 0; }
    int rsiInitWsock(const QString& address, int port) override;
    int rsiCloseWsock(int ch) override;
    int rsiInstallChannel(int port) override;
    int rsiOpenDirectChannel(int ch, int baud) override;
    int rsiCloseChannel(int ch) override;
    int rsiSetHandReader(int ch, int readerId, int& reader) override;
    int rsiGetDataLogElement(int ch, QByteArray& element, int flag) override;
    int rsiGetDataBank(int ch, int bank, QByteArray& data) override;
    int rsiHereIsTime(int ch, const QByteArray& block) override;
    int rsiGetTime(int ch, QByteArray& block) override;
    int rsiGetReaderInfo(int ch, QByteArray& block) override;
    void rsiTextToID(const QString& text, QByteArray& id) override;
    QString rsiIDToText(const QByteArray& id) override;
    int rsiGetUserRecord(int ch, const QByteArray& id, QByteArray& record) override;
    int rsiHereIsUserRecord(int ch, const QByteArray& record, int& result) override;
    int rsiRemoveUserRecord(int ch, const QByteArray& id) override;

    // Packed-decimal forms of user numbers, shared with the tests.
    static QByteArray packId(qint64 number);
    static qint64 unpackId(const QByteArray& id, int offset = 0);
    // The 24-byte user record a simulated user stands for.
    static QByteArray userRecord(const SimUser& u);

private:
    SimClock* at(int ch) const { return ch != 0 && m_ch == ch && m_clock && m_clock->connected ? m_clock.get() : nullptr; }
    int open(const std::shared_ptr<SimClock>& c);
    std::shared_ptr<SimClock> m_clock;
    int m_ch = 0;
    int m_logPos = 0;
};

} // namespace kv::devices
