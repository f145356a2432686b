// Clock drivers over simulated clocks: punch records, list conventions, downloads that fail.
#include "common/TestDb.h"
#include "devices/Anviz_SDK.h"
#include "devices/RSI_WZ.h"
#include "devices/SimClock.h"
#include "devices/SimRsiSdk.h"
#include "devices/SimTc400Sdk.h"
#include "devices/Suprema_SDK.h"
#include "devices/ZK_WZ.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace kv::devices;

namespace {

// Runs the four clock drivers against simulated clocks, with no database or console in between.
// Each test registers a clock by address, fills its users and punches, points a driver at it and
// compares what the driver returns. The failure switches on the clock (failed, partial or refused)
// show how a driver reports a download it could not finish. The last two tests cover the file in
// which the simulated clocks are kept.
class Drivers : public ::testing::Test {
protected:
    // The registered clocks are shared by the whole process, so they are cleared on both sides of
    // a test; several tests reuse the same address.
    void SetUp() override { SimClockNet::clear(); }
    void TearDown() override { SimClockNet::clear(); }
    kvtest::MsgBoxRecorder boxes;
};

// Appears in the records as 050324070409: day, month, two-digit year, then hours, minutes and
// seconds.
const QDateTime t0(QDate(2024, 3, 5), QTime(7, 4, 9));

// Sets up a network connection, kind 3, without opening it; the test still has to call Conectar.
// As a template it serves any driver with these three fields.
template <typename D> void net(D& d, const QString& ip)
{
    d.sNombre = QStringLiteral("RELOJ ") + ip;
    d.gTipoConn = 3;
    d.gHostIp = ip;
}

} // namespace

TEST_F(Drivers, ConnectionKindsOtherThanSerialNetworkOrSqlConnectNothing)
{
    SimClockNet::add(QStringLiteral("10.0.0.1"));
    ZK_WZ zk;
    // The address is valid and the clock exists, so only the connection kind can make these
    // attempts fail.
    for (int kind : {0, 2}) {
        zk.gTipoConn = kind;
        zk.gHostIp = QStringLiteral("10.0.0.1");
        EXPECT_FALSE(zk.Conectar());
        EXPECT_FALSE(zk.m_bConectado);
    }
    net(zk, QStringLiteral("10.0.0.1"));
    EXPECT_TRUE(zk.Conectar());
    EXPECT_TRUE(zk.Conectar()); // reconnecting closes the first connection
    EXPECT_EQ(SimClockNet::find(QStringLiteral("10.0.0.1"))->connects, 2);
    // Returns false even though the clock is released, as the next line shows, so the result
    // cannot be read as success.
    EXPECT_FALSE(zk.Desconectar());
    EXPECT_FALSE(SimClockNet::find(QStringLiteral("10.0.0.1"))->connected);
}

TEST_F(Drivers, ZkRecordsCarryStateAndCanteenFlag)
{
    auto c = SimClockNet::add(QStringLiteral("10.0.0.2"));
    // State 255 does not fit in one digit either and is written as 0, like the 42 below.
    c->addPunch(7, t0, 255);
    c->addPunch(123456789, t0, 1);
    c->addPunch(0, t0, 1);
    c->addPunch(8, t0, 42); // a state the one-digit field cannot hold
    ZK_WZ zk;
    net(zk, QStringLiteral("10.0.0.2"));
    ASSERT_TRUE(zk.Conectar());
    QString buf;
    EXPECT_EQ(zk.GetRegistrosMultimedia(buf), 4);
    EXPECT_TRUE(zk.m_bDescargaCompleta);
    // Each record has 23 characters: 8 for the user, 12 for date and time, then the state, the
    // canteen flag and a final 0. User 123456789 has nine digits and keeps the last eight,
    // 23456789.
    EXPECT_EQ(buf, QStringLiteral("00000007050324070409000"
                                  "23456789050324070409100"
                                  "00000000050324070409100"
                                  "00000008050324070409000"));
    zk.m_bComedor = true;
    zk.m_bMultimedia = true; // the multimedia read skips user 0
    EXPECT_EQ(zk.GetRegistrosMultimedia(buf), 3);
    // The second record starts at character 23. Its ending changes from 100 to 110 because the
    // canteen flag is now set, while state 1 stays.
    EXPECT_EQ(buf.mid(23, 23), QStringLiteral("23456789050324070409110"));
    // 3 records * 23 = 69, so the second read replaced the earlier text rather than adding to it.
    EXPECT_EQ(buf.size(), 69);
}

TEST_F(Drivers, ZkFailedAndPartialDownloadsAreNotComplete)
{
    auto c = SimClockNet::add(QStringLiteral("10.0.0.3"));
    ZK_WZ zk;
    net(zk, QStringLiteral("10.0.0.3"));
    ASSERT_TRUE(zk.Conectar());
    // Old text in the buffer must go even when there is nothing to read, or a caller would process
    // it as punches.
    QString buf = QStringLiteral("stale");
    EXPECT_EQ(zk.GetRegistrosMultimedia(buf), 0); // an empty log is a complete download
    EXPECT_TRUE(buf.isEmpty());
    EXPECT_TRUE(zk.m_bDescargaCompleta);

    for (int i = 0; i < 5; ++i) c->addPunch(10 + i, t0.addSecs(i * 60));
    c->failDownload = true;
    // The count is 0 just as for the empty log above; only m_bDescargaCompleta tells a failure
    // from a clock without punches.
    EXPECT_EQ(zk.GetRegistrosMultimedia(buf), 0);
    EXPECT_FALSE(zk.m_bDescargaCompleta);

    c->failDownload = false;
    c->partialAfter = 2;
    // The two records received before the break are still delivered, 2 * 23 = 46 characters, but
    // they are marked as an incomplete download.
    EXPECT_EQ(zk.GetRegistrosMultimedia(buf), 2);
    EXPECT_EQ(buf.size(), 46);
    EXPECT_FALSE(zk.m_bDescargaCompleta);
}

TEST_F(Drivers, ZkListsSkipUserZeroAndGrowPastFiveHundred)
{
    auto c = SimClockNet::add(QStringLiteral("10.0.0.4"));
    // Creates 601 users, 0 to 600; the lists leave out user 0 and return 600.
    for (int i = 0; i <= 600; ++i) {
        c->users[i].id = i;
        c->users[i].privilege = i == 3 ? 14 : 0;
        // Even users get a single blank, which must count as having no password.
        c->users[i].password = i % 2 ? QStringLiteral("12") : QStringLiteral(" ");
    }
    ZK_WZ zk;
    net(zk, QStringLiteral("10.0.0.4"));
    ASSERT_TRUE(zk.Conectar());
    QVector<QString> nums;
    EXPECT_EQ(zk.GetEmpleados(nums), 600);
    // Element 0 is unused, so rows start at 1. The array grows past the 600 rows filled, so
    // callers must loop up to the returned count and not to the array size.
    EXPECT_GE(nums.size() - 1, 700);
    EXPECT_EQ(nums[1], QStringLiteral("1"));
    QVector<QString> privs;
    QVector<bool> pw;
    EXPECT_EQ(zk.GetPrivilegios(privs, pw), 600);
    EXPECT_EQ(privs[3], QStringLiteral("14")); // row 3 is user 3: the lists stay aligned
    EXPECT_TRUE(pw[1]);
    EXPECT_FALSE(pw[2]);
}

TEST_F(Drivers, ZkTemplatesNeedMoreThanTwoHundredCharacters)
{
    auto c = SimClockNet::add(QStringLiteral("10.0.0.5"));
    c->users[5].id = 5;
    // The limit is strict: 200 characters are dropped and 201 are kept. The template keeps its
    // finger position, so t[1][1] is empty and t[1][2] is filled.
    c->users[5].zk[1] = QString(200, QLatin1Char('a'));
    c->users[5].zk[2] = QString(201, QLatin1Char('b'));
    c->users[5].password = QStringLiteral("99");
    ZK_WZ zk;
    net(zk, QStringLiteral("10.0.0.5"));
    ASSERT_TRUE(zk.Conectar());
    QVector<qint32> nums, privs;
    QVector<QVector<QString>> t;
    QVector<QString> pws;
    ASSERT_EQ(zk.GetPlantillas(nums, t, privs, pws), 1);
    EXPECT_EQ(nums[1], 5);
    EXPECT_TRUE(t[1][1].isEmpty());
    EXPECT_EQ(t[1][2].size(), 201);
    EXPECT_EQ(pws[1], QStringLiteral("99"));

    // Written back to another clock, the user and its template arrive.
    auto d = SimClockNet::add(QStringLiteral("10.0.0.6"));
    // Only the target changes here; the driver moves to the second clock when Conectar is called
    // again.
    net(zk, QStringLiteral("10.0.0.6"));
    ASSERT_TRUE(zk.Conectar());
    EXPECT_TRUE(zk.InsertaHuella(5, QString(), QString(), t[1], 0, pws[1], QString()));
    // The call passes no name, yet the user is stored with this fixed one.
    EXPECT_EQ(d->users[5].name, QStringLiteral("ACEPTADO"));
    EXPECT_EQ(d->users[5].zk[2], t[1][2]);
}

TEST_F(Drivers, DeletesOnAnUnconnectedDriverFailWithoutTouchingTheClock)
{
    auto c = SimClockNet::add(QStringLiteral("10.0.0.7"));
    c->users[9].id = 9;
    ZK_WZ zk;
    Suprema_SDK sup;
    Anviz_SDK sta;
    RSI_WZ rsi;
    // None of the four drivers was given an address or connected, so each must refuse by itself.
    EXPECT_FALSE(zk.BorrarEmpleado(9));
    EXPECT_FALSE(sup.BorrarEmpleado(9));
    EXPECT_FALSE(sta.BorrarEmpleado(9));
    EXPECT_FALSE(rsi.BorrarEmpleado(9));
    EXPECT_TRUE(c->users.contains(9));
}

TEST_F(Drivers, ClockTimeIsReadAndSet)
{
    auto c = SimClockNet::add(QStringLiteral("10.0.0.8"));
    ZK_WZ zk;
    net(zk, QStringLiteral("10.0.0.8"));
    ASSERT_TRUE(zk.Conectar());
    // Arguments are day, month, year, hour, minute and second. Year 24 must come back from the
    // clock as 2024.
    ASSERT_TRUE(zk.SetFechaHora(5, 3, 24, 7, 4, 9)); // the console passes two-digit years
    qint32 d = 0, mo = 0, y = 0, h = 0, mi = 0, s = 0;
    ASSERT_TRUE(zk.GetFechaHora(d, mo, y, h, mi, s));
    EXPECT_EQ(QDate(y, mo, d), QDate(2024, 3, 5));
    EXPECT_EQ(h, 7);

    Anviz_SDK sta;
    net(sta, QStringLiteral("10.0.0.8"));
    ASSERT_TRUE(sta.Conectar());
    // This driver takes a whole QDateTime, so the year is passed in full.
    ASSERT_TRUE(sta.SetFechaHora(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5))));
    ASSERT_TRUE(sta.GetFechaHora(d, mo, y, h, mi, s));
    EXPECT_EQ(QDate(y, mo, d), QDate(2025, 1, 2));
}

TEST_F(Drivers, SupremaTakesOnlyPunchEventsOfKnownUsers)
{
    auto c = SimClockNet::add(QStringLiteral("10.0.1.1"));
    // The only one of the three punches that is accepted: the second has user 0 and the third gets
    // another event code.
    c->addPunch(21, QDateTime(QDate(1970, 1, 2), QTime(0, 0)));
    c->addPunch(0, t0);
    c->addPunch(22, t0);
    // Changes the punch just added, so it has to follow its addPunch directly.
    c->log.last().event = 40;
    Suprema_SDK sup;
    net(sup, QStringLiteral("10.0.1.1"));
    ASSERT_TRUE(sup.Conectar());
    QString buf;
    EXPECT_EQ(sup.GetRegistrosMultimedia(buf), 1);
    EXPECT_EQ(buf, QStringLiteral("00000021020170000000000"));
    // Entries filtered out do not make the download incomplete; only a broken read does, as the
    // next step shows.
    EXPECT_TRUE(sup.m_bDescargaCompleta);

    c->partialAfter = 1;
    sup.GetRegistrosMultimedia(buf);
    EXPECT_FALSE(sup.m_bDescargaCompleta);
    c->partialAfter = -1;
    c->refuseConnect = true;
    sup.Desconectar();
    EXPECT_FALSE(sup.Conectar());
}

TEST_F(Drivers, Sta2ListsArriveInBlocksThatAreReleased)
{
    auto c = SimClockNet::add(QStringLiteral("10.0.2.1"));
    for (int i = 0; i < 7; ++i) c->addPunch(i, t0.addSecs(i));
    // Seven punches in blocks of three arrive as 3, 3 and 1, so the last block is a short one.
    c->blockSize = 3;
    Anviz_SDK sta;
    net(sta, QStringLiteral("10.0.2.1"));
    sta.Password = 4;
    ASSERT_TRUE(sta.Conectar());
    QString buf;
    EXPECT_EQ(sta.GetRegistrosMultimedia(buf), 7);
    EXPECT_TRUE(sta.m_bDescargaCompleta);
    EXPECT_EQ(buf.left(23), QStringLiteral("00000000050324070409000"));
    // The seventh record starts at 6 * 23 = 138, and its time is 07:04:09 plus 6 seconds,
    // 07:04:15.
    EXPECT_EQ(buf.mid(6 * 23, 23), QStringLiteral("00000006050324070415000"));
    // Zero means that each block received was given back. The cast to a reference throws if the
    // driver is not running on the simulated SDK.
    EXPECT_EQ(dynamic_cast<SimTc400Sdk&>(sta.sdk()).outstanding(), 0);

    c->partialAfter = 4; // the list breaks in its second block
    // The first block of 3 and one record of the second are kept.
    EXPECT_EQ(sta.GetRegistrosMultimedia(buf), 4);
    EXPECT_FALSE(sta.m_bDescargaCompleta);
}

TEST_F(Drivers, Sta2PeopleAndTemplates)
{
    auto c = SimClockNet::add(QStringLiteral("10.0.2.2"));
    c->users[0].id = 0;
    c->users[3].id = 3;
    c->users[3].password = QStringLiteral("00000000");
    // The length is given explicitly because the data contains a zero byte, where a plain C string
    // would end.
    c->users[3].sta[0] = QByteArray("\x0A\xFF\x00", 3);
    c->users[3].sta[1] = QByteArray("\x01", 1);
    c->users[4].id = 4;
    c->users[4].password = QStringLiteral("00042");
    c->users[4].card = 777;
    Anviz_SDK sta;
    net(sta, QStringLiteral("10.0.2.2"));
    ASSERT_TRUE(sta.Conectar());
    QVector<qint32> nums, privs;
    QVector<QVector<QString>> t;
    QVector<QString> pws, cards;
    ASSERT_EQ(sta.GetPlantillas(nums, t, privs, pws, cards), 2);
    EXPECT_EQ(nums[1], 3);
    // Bytes are written in hexadecimal without padding, each followed by a space: 0A FF 00 becomes
    // "A FF 0 ".
    EXPECT_EQ(t[1][0], QStringLiteral("A FF 0 "));
    // Leading zeros are removed from passwords, so "00000000" becomes empty, meaning none, and
    // "00042" becomes "42".
    EXPECT_EQ(pws[1], QString());
    EXPECT_EQ(pws[2], QStringLiteral("42"));
    EXPECT_EQ(cards[2], QStringLiteral("777"));

    // Copied to another clock: each template keeps its own byte count; the name is converted.
    auto d = SimClockNet::add(QStringLiteral("10.0.2.3"));
    net(sta, QStringLiteral("10.0.2.3"));
    ASSERT_TRUE(sta.Conectar());
    sta.InsertaHuella(3, t[1], 0, QString(), QStringLiteral("Peña"), QString());
    EXPECT_EQ(d->users[3].sta[0], QByteArray("\x0A\xFF\x00", 3));
    EXPECT_EQ(d->users[3].sta[1], QByteArray("\x01", 1));
    // The ñ must arrive as byte A4, its code in the DOS code pages, not as the Latin-1 F1. The
    // cast to char is needed because char may be signed.
    EXPECT_EQ(d->users[3].name.toLatin1().at(2), char(0xA4));
}

TEST_F(Drivers, HandPunchLogAndUserBanks)
{
    auto c = SimClockNet::add(QStringLiteral("10.0.3.1"));
    c->addPunch(70809, t0);
    c->log.last().code = 2;
    c->addPunch(5, t0);
    // An entry of this type is not a punch and is left out, so three log entries give two records.
    c->log.last().type = 27;
    c->addPunch(6, t0);
    c->log.last().code = 0;
    for (int i = 1; i <= 3; ++i) {
        c->users[i].id = i;
        c->users[i].hand = QByteArray(11, char(i));
    }
    RSI_WZ rsi;
    net(rsi, QStringLiteral("10.0.3.1"));
    ASSERT_TRUE(rsi.Conectar());
    QString buf;
    EXPECT_EQ(rsi.GetRegistros(buf), 2);
    // The state digit comes from the code: code 2 gives 0 for user 70809 and code 0 gives 1 for
    // user 6.
    EXPECT_EQ(buf, QStringLiteral("00070809050324070409000"
                                  "00000006050324070409100"));
    EXPECT_TRUE(rsi.m_bDescargaCompleta);
    // Each byte holds two decimal digits, so 00 00 07 08 09 reads as 0000070809, that is 70809.
    EXPECT_EQ(RSI_WZ::idNumero(QByteArray("\x00\x00\x07\x08\x09", 5)), 70809);

    QVector<QString> nums;
    EXPECT_EQ(rsi.GetEmpleados(nums), 3);
    QVector<qint32> ids;
    QVector<QString> t, t2;
    ASSERT_EQ(rsi.GetPlantillas(ids, t, t2), 3);
    // Eleven parts for eleven bytes: there is no trailing space here, which would add an empty
    // twelfth part.
    EXPECT_EQ(t[2].split(QLatin1Char(' ')).size(), 11);

    EXPECT_TRUE(rsi.SetLimiteRechazo(2, 120));
    EXPECT_EQ(rsi.GetLimiteRechazo(2), 120);
    // No user 44 was added, so the call must fail and also tell the operator why.
    EXPECT_FALSE(rsi.SetLimiteRechazo(44, 120));
    ASSERT_FALSE(boxes.prompts().isEmpty());
    EXPECT_EQ(boxes.prompts().last(), QStringLiteral("El usuario '44' No existe en el reloj."));

    c->partialAfter = 1;
    rsi.Desconectar();
    ASSERT_TRUE(rsi.Conectar());
    c->log.prepend(c->log.first());
    EXPECT_EQ(rsi.GetRegistros(buf), 1);
    EXPECT_FALSE(rsi.m_bDescargaCompleta);
}

// The kept clocks carry the employees' punches: the file is the program's user's alone whatever
// the umask, also when one readable by others is written again.
TEST_F(Drivers, KeptClocksAreForTheProgramsUserAlone)
{
    auto c = SimClockNet::add(QStringLiteral("10.0.0.7"));
    SimPunch p;
    p.user = 12;
    p.when = t0;
    c->log.push_back(p);
    const QString archivo = SimClockNet::keptFile();
    QFile::remove(archivo);
    // With this mask a newly created file would normally be readable by group and others, so the
    // strict permissions must come from keep() itself. The mask belongs to the whole process and
    // is put back below.
    const mode_t antes = ::umask(022);
    // The first pass creates the file; the second finds it already there and opened up to others.
    for (const bool existia : {false, true}) {
        if (existia) {
            ASSERT_TRUE(QFile::setPermissions(archivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }
        EXPECT_TRUE(SimClockNet::keep()) << existia;
        // The bits 0x0077 are Qt's group and other permissions; the owner's bits are left out of
        // the check.
        EXPECT_EQ(int(QFile::permissions(archivo) & 0x0077), 0) << existia;
    }
    ::umask(antes);
    QFile::remove(archivo);
}

// A kept clock read back leaves out a mangled line: it never becomes user 0, card 0 or a punch
// with no time.
TEST_F(Drivers, KeptClocksLeaveOutMangledLines)
{
    const QString archivo = SimClockNet::keptFile();
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Fields are separated by tabs, and the lines after "reloj" belong to that clock. Only the
    // first user and the first punch are whole; the others have a bad number, an empty field, a
    // date that is not ISO or a state that is not a number.
    f.write("reloj\t10.0.0.8\n"
            "usuario\t12\t4412\n"
            "usuario\tx12\t4413\n"
            "usuario\t13\t\n"
            "checada\t12\t2024-03-05T07:04:09\t1\n"
            "checada\t\t2024-03-05T07:05:00\t1\n"
            "checada\t12\t05/03/2024 07:06\t1\n"
            "checada\t12\t2024-03-05T07:07:00\tx\n");
    f.close();
    // No clock was added in this test, so the one found has to come from the file.
    const auto c = SimClockNet::find(QStringLiteral("10.0.0.8"));
    // Removed before the first assertion on the result, so a failure does not leave the mangled
    // file for later tests.
    QFile::remove(archivo);
    ASSERT_TRUE(c);
    ASSERT_EQ(c->users.size(), 1);
    EXPECT_EQ(c->users.first().id, 12);
    EXPECT_EQ(c->users.first().card, 4412);
    ASSERT_EQ(c->log.size(), 1);
    EXPECT_EQ(c->log.first().user, 12);
    EXPECT_EQ(c->log.first().when, t0);
    EXPECT_EQ(c->log.first().state, 1);
}
