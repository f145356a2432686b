// ZK driver paths: the outside SQL table of punches, the communication key of edition 751, the
// face template, and which control members a template write uses.
#include "common/BaseExterna.h"
#include "DevicesFixture.h"
#include "core/Insta.h"
#include "core/Secrets.h"
#include "devices/ClockSdks.h"
#include "devices/SimZkSdk.h"
#include "devices/ZK_WZ.h"

using namespace kvtest;
using namespace kv::devices;

namespace {

// Every test shares the simulated SDK that ClockSdks::zk() hands out, so its log of used member
// numbers is emptied before each test and the edition number goes back to 0 afterwards.
class ZkRutas : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        sim().miembros.clear();
    }
    void TearDown() override
    {
        // swEmpresa is static: left at 751, it would make later tests connect as that edition.
        Insta::swEmpresa = 0;
        DevicesTest::TearDown();
    }
    // The cast is to a reference, so it throws std::bad_cast when the SDK in place is not the
    // simulator.
    static SimZkSdk& sim() { return dynamic_cast<SimZkSdk&>(ClockSdks::zk()); }
    static void red(ZK_WZ& zk, const QString& ip)
    {
        zk.sNombre = QStringLiteral("ZK ") + ip;
        zk.gTipoConn = 3;
        zk.gHostIp = ip;
    }
};

} // namespace

// Uses connection type 4, where the clock is a database table: the caller names the table and its
// three columns, and the same rows are read once per case with another filter or canteen flag.
TEST_P(ZkRutas, SqlTableOfPunches)
{
    if (GetParam() == Engine::Sqlite) GTEST_SKIP() << "the punch table is on a database server";
    BaseExterna base;
    ASSERT_TRUE(base.crearPostgres()) << base.error().toStdString();
    ASSERT_GE(base.c.execute(QStringLiteral("CREATE TABLE checadas (reloj VARCHAR(10), trabajador VARCHAR(20), fecha TIMESTAMP)")), 0);
    struct Fila {
        const char* reloj;
        const char* trabajador;
        QDateTime fecha;
    };
    const QDate d(2024, 3, 5);
    // The rows go in out of date order: employee 7's punch of 4 March is inserted fourth, yet the
    // expected buffers start with it.
    for (const Fila& f : {Fila{"R1", "A0012", QDateTime(d, QTime(8, 0, 7))}, Fila{"R1", "A-0012", QDateTime(d, QTime(8, 1))},
                          Fila{"R2", "A0013", QDateTime(d, QTime(8, 2))}, Fila{"R1", " 7 ", QDateTime(d.addDays(-1), QTime(0, 0))},
                          Fila{"R1", "X", QDateTime(d, QTime(9, 0))}})
        ASSERT_GE(base.c.execute(QStringLiteral("INSERT INTO checadas VALUES (?,?,?)"),
                                 {QString::fromLatin1(f.reloj), QString::fromLatin1(f.trabajador), f.fecha}),
                  0);
    ZK_WZ zk;
    zk.gTipoConn = 4;
    zk.Servidor = base.servidor;
    zk.BaseDatos = base.baseDatos;
    zk.Usuario = base.usuario;
    zk.Password = base.password;
    zk.IdReloj = QStringLiteral("R1");
    zk.Tabla = QStringLiteral("checadas");
    zk.Campo_IdReloj = QStringLiteral("reloj");
    zk.Campo_IdTrabajador = QStringLiteral("trabajador");
    zk.Campo_FechaHora = QStringLiteral("fecha");
    ASSERT_TRUE(zk.Conectar());

    // One record is 23 characters: employee in 8 digits, ddmmyy, hhmmss and three flags. The punch
    // of A0012 at 08:00:07 on 5 March becomes 00000012, 050324, 080007, 000.
    const QString r7 = QStringLiteral("00000007040324000000000"), r12 = QStringLiteral("00000012050324080007000");
    struct Caso {
        QDateTime filtro;
        bool comedor;
        QString buffer;
    };
    // A0012 is 12; A-0012 reads as -12 and X as 0, both skipped; only clock R1; a filter date
    // after 2000 keeps the rows stamped with it.
    for (const Caso& c : {Caso{QDateTime(), false, r7 + r12}, Caso{QDateTime(QDate(2000, 12, 31), QTime(0, 0)), false, r7 + r12},
                          Caso{QDateTime(d.addDays(-1), QTime(0, 0)), false, r7},
                          Caso{QDateTime(), true, r7.left(21) + QStringLiteral("10") + r12.left(21) + QStringLiteral("10")}}) {
        SCOPED_TRACE(c.filtro.toString().toStdString());
        // In canteen mode the last two flags are 10 instead of 00; left(21) keeps employee, date,
        // time and the first flag.
        zk.m_bComedor = c.comedor;
        QString buf;
        // The return value is a count of records, not a length: 46 characters make 2, and the
        // single row of 4 March makes 1.
        EXPECT_EQ(zk.GetRegistrosMultimedia(buf, c.filtro), c.buffer.size() / 23);
        EXPECT_EQ(buf, c.buffer);
        EXPECT_TRUE(zk.m_bDescargaCompleta);
    }

    EXPECT_TRUE(zk.ExisteTabla(QStringLiteral("checadas")));
    EXPECT_TRUE(zk.ExisteCampo(QStringLiteral("checadas"), QStringLiteral("fecha")));
    EXPECT_FALSE(zk.ExisteTabla(QStringLiteral("no_hay")));
    EXPECT_FALSE(zk.ExisteCampo(QStringLiteral("checadas"), QStringLiteral("no_hay")));
    // Asking for a table or column that does not exist must answer false without raising a message
    // box.
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('/')).toStdString();
    zk.Desconectar();
}

TEST_P(ZkRutas, CommunicationKeyOnlyOnNetworkConnectionsOfEdition751)
{
    SimClockNet::add(QStringLiteral("10.6.0.1"));
    // Needed by the serial case: port 3 is /dev/ttyS2, because Linux numbers its serial ports from
    // 0.
    SimClockNet::add(QStringLiteral("/dev/ttyS2"));
    struct Caso {
        int edicion;
        QString ajuste; // ZK_CLAVE751 as stored
        int conexion;   // 3 network, 1 serial
        QList<int> miembros;
        long clave;
    };
    // Member 51 is expected once per connection, hence twice. With nothing stored, edition 751
    // sends 75175; a sealed value is opened before it is sent; a serial connection sends no key
    // even with a value stored.
    const QList<Caso> casos{
        {0, QString(), 3, {}, 0},
        {751, QString(), 3, {51, 51}, 75175},
        {751, Secrets::seal(QStringLiteral("24680")), 3, {51, 51}, 24680},
        {751, QStringLiteral("13579"), 1, {}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.edicion * 10 + c.conexion);
        Insta::swEmpresa = qint16(c.edicion);
        ajuste(QStringLiteral("ZK_CLAVE751"), c.ajuste);
        sim().miembros.clear();
        sim().SetCommPassword(0);
        // The call above wipes the key left by the previous case; the log is emptied again so that
        // it does not count among the driver's own calls.
        sim().miembros.clear();
        ZK_WZ zk;
        red(zk, QStringLiteral("10.6.0.1"));
        zk.gTipoConn = c.conexion;
        zk.ComPort = 3;
        ASSERT_TRUE(zk.Conectar());
        ASSERT_TRUE(zk.Conectar()); // every connection, not only the first
        EXPECT_EQ(sim().miembros, c.miembros);
        EXPECT_EQ(sim().commKey(), c.clave);
        zk.Desconectar();
    }
}

TEST_P(ZkRutas, FaceTemplateTakesColumnTenAndTemplateWritesFollowTheFamily)
{
    auto c = SimClockNet::add(QStringLiteral("10.6.0.2"));
    c->product = QStringLiteral("iFace302");
    c->users[5].id = 5;
    c->users[5].zk[1] = QString(201, QLatin1Char('a'));  // finger 0
    c->users[5].zk[10] = QString(201, QLatin1Char('n')); // finger 9
    c->users[5].face = QString(300, QLatin1Char('f'));
    ZK_WZ zk;
    red(zk, QStringLiteral("10.6.0.2"));
    zk.m_bMultimedia = true;
    ASSERT_TRUE(zk.Conectar());
    QVector<qint32> nums, privs;
    QVector<QVector<QString>> t;
    QVector<QString> pws;
    // User 5 is the only one on the clock, so it comes back as row 1: the first index is a
    // position, not the user number.
    ASSERT_EQ(zk.GetPlantillas(nums, t, privs, pws), 1);
    EXPECT_EQ(t[1][1], c->users[5].zk[1]);
    EXPECT_EQ(t[1][10], c->users[5].face); // the face replaces finger 9

    // Writing templates back: which member each family uses (41/151 user, 67 finger, 238 finger
    // of a multimedia or TF clock, 234 the face); template 1 given to a multimedia clock writes
    // only the user.
    QVector<QString> celdas(11);
    celdas[1] = QString(201, QLatin1Char('x'));
    celdas[10] = QString(250, QLatin1Char('y'));
    struct Caso {
        QString producto;
        bool multimedia;
        QString plantilla1;
        QList<int> miembros;
    };
    // The product name matters besides the multimedia flag: "TFT 2" without the flag still writes
    // fingers through 238. Column 10 goes to 234 only on the iFace302; the F18 takes it as a
    // second finger. Template 1 given to an F4 leaves one finger write instead of two.
    const QList<Caso> casos{
        {QStringLiteral("iFace302"), true, QString(), {10, 151, 238, 234}},
        {QStringLiteral("F18"), true, QString(), {10, 151, 238, 238}},
        {QStringLiteral("TFT 2"), false, QString(), {41, 238, 238}},
        {QStringLiteral("F4"), false, QString(), {41, 67, 67}},
        {QStringLiteral("F4"), false, QStringLiteral("P1"), {41, 67}},
        {QStringLiteral("iFace302"), true, QStringLiteral("P1"), {10, 151}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE((k.producto + QLatin1Char('/') + k.plantilla1).toStdString());
        auto d = SimClockNet::add(QStringLiteral("10.6.0.3"));
        d->product = k.producto;
        red(zk, QStringLiteral("10.6.0.3"));
        zk.m_bMultimedia = k.multimedia;
        ASSERT_TRUE(zk.Conectar());
        // Emptied after connecting, so that the list holds only what InsertaHuella used.
        sim().miembros.clear();
        EXPECT_TRUE(zk.InsertaHuella(8, k.plantilla1, QString(), celdas, 0, QString(), QStringLiteral("ANA")));
        EXPECT_EQ(sim().miembros, k.miembros);
        EXPECT_EQ(d->users[8].name, QStringLiteral("ANA"));
        if (k.multimedia && !k.plantilla1.isEmpty()) {
            for (int i = 1; i <= 10; ++i) EXPECT_TRUE(d->users[8].zk[i].isEmpty());
            EXPECT_TRUE(d->users[8].face.isEmpty());
        }
        zk.Desconectar();
        // The next case registers the same address again and must start with a clock that has no
        // users.
        SimClockNet::clear();
    }
}

KV_DB_TEST_SUITE(ZkRutas);
