// A clock row turned into driver settings: a row without its own connection settings never
// reaches the clock configured before it.
#include "DevicesFixture.h"
#include "devices/Relojes.h"
#include "devices/cConsolaRelojes.h"

using namespace kvtest;
using namespace kv::devices;

namespace {
class ArmaCadena : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        if (IsSkipped()) return;
        turno(1, QStringLiteral("800|1700|0|0"));
        empleado(101, 1);
        ajuste(QStringLiteral("FILE_OUT"), archivo(QStringLiteral("checadas.txt")));
    }
};
} // namespace

TEST_P(ArmaCadena, RowWithoutAddressIsNotConnectedAndLeavesTheOtherClockAlone)
{
    struct Caso {
        const char* nombre;
        int tipo;
        QString datosSinIp; // the second row: no address (or too few fields)
    };
    const Caso casos[] = {
        {"Suprema without address", 7, DevicesTest::datosRed(QString(), true)},
        {"Biolite 2 without address", 7, DevicesTest::datosRed(QString(), true).replace(QStringLiteral("|0|0"), QStringLiteral("|0|1"))},
        {"Suprema with one field", 7, QStringLiteral("SN2")},
        {"STA-2 without address", 8, DevicesTest::datosRed(QString(), true)},
        {"STA-2 with one field", 8, QStringLiteral("SN2")},
        {"ZK with one field", 5, QStringLiteral("SN2")},
    };
    int n = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        ++n;
        exec(QStringLiteral("DELETE FROM RELOJES"));
        Relojes::Rich1()->clear();
        const QString ip = QStringLiteral("10.8.0.%1").arg(n);
        auto otro = SimClockNet::add(ip);
        otro->addPunch(101, QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
        // The reachable clock keeps its log; the row after it asks for its log to be deleted.
        reloj(1, k.tipo, QStringLiteral("CON IP"), datosRed(ip, false));
        reloj(2, k.tipo, QStringLiteral("SIN IP"), k.datosSinIp);

        cConsolaRelojes consola;
        consola.esperar = [](int) {};
        cFormaRecolecta forma;
        consola.m_Forma = &forma;
        consola.CargarRelojes();
        ASSERT_EQ(consola.Rows(), 2);
        consola.RecolectaChecadas(true, 0, QDate());
        EXPECT_EQ(otro->connects, 1);
        EXPECT_EQ(otro->logClears, 0);
        EXPECT_EQ(otro->log.size(), 1);
        EXPECT_TRUE(logText().contains(QStringLiteral("'SIN IP'"))) << logText().toStdString();
        EXPECT_EQ(forma.m_lErrores, 1);

        // The row alone, right after the other clock was configured, is not connected either.
        consola.ArmaCadena(1);
        consola.ArmaCadena(2);
        EXPECT_EQ(Relojes::gRelojClave, 2);
        switch (k.tipo) {
        case 5: EXPECT_FALSE(consola.zk.Conectar()); break;
        case 7: EXPECT_FALSE(consola.suprema.Conectar()); EXPECT_FALSE(consola.suprema.m_bMultimedia); break;
        default: EXPECT_FALSE(consola.sta2.Conectar()); break;
        }
        EXPECT_EQ(otro->connects, 1);
    }
}

TEST_P(ArmaCadena, ConnectionOfEachKindFromItsRow)
{
    reloj(1, 1, QStringLiteral("MANO RED"), QStringLiteral("0|9600|10.8.1.1|5"));
    reloj(2, 1, QStringLiteral("MANO COM"), QStringLiteral("2|4800||"));
    // Kiosk and SQL flags on, then a row written before fields 8 to 12 existed.
    reloj(3, 5, QStringLiteral("ZK TODO"), QStringLiteral("SN|0|3|9600|10.8.1.3|100|0|0|1|1|1|1|1"));
    reloj(4, 5, QStringLiteral("ZK VIEJO"), QStringLiteral("SN|0|3|9600|10.8.1.4|100|0|1"));
    // The SQL flag without a server: the serial port.
    reloj(5, 5, QStringLiteral("ZK SQL"), QStringLiteral("SN|0|4|9600||100|0|0|0|0|0|0|1"), QStringLiteral("|base|u|"));
    cConsolaRelojes consola;
    consola.CargarRelojes();
    ASSERT_EQ(consola.Rows(), 5);

    consola.ArmaCadena(1);
    EXPECT_EQ(consola.rsi->gTipoConn, 3);
    EXPECT_EQ(consola.rsi->ReaderID, 0);
    EXPECT_EQ(consola.rsi->iSegundosEspera, 5);
    consola.ArmaCadena(2);
    EXPECT_EQ(consola.rsi->gTipoConn, 1);
    EXPECT_EQ(consola.rsi->ReaderID, 2); // the clock key
    EXPECT_EQ(consola.rsi->iSegundosEspera, 0);

    consola.ArmaCadena(3);
    EXPECT_TRUE(consola.zk.m_bMultimedia && consola.zk.m_bEnviaKiosko && consola.zk.m_bImportarDeKiosko && consola.zk.m_bConexionSQL);
    consola.ArmaCadena(4);
    EXPECT_TRUE(consola.zk.m_bComedor);
    EXPECT_FALSE(consola.zk.m_bMultimedia || consola.zk.m_bEnviaKiosko || consola.zk.m_bImportarDeKiosko || consola.zk.m_bConexionSQL);
    EXPECT_EQ(consola.zk.gTipoConn, 3);
    EXPECT_EQ(consola.zk.gHostIp, QStringLiteral("10.8.1.4"));
    consola.ArmaCadena(5);
    EXPECT_TRUE(consola.zk.m_bConexionSQL);
    EXPECT_EQ(consola.zk.gTipoConn, 1);
    EXPECT_EQ(consola.zk.ComPort, 4);
    EXPECT_EQ(Relojes::gRelojTipo, 5);
    EXPECT_EQ(Relojes::gRelojClave, 5);
}

KV_DB_TEST_SUITE(ArmaCadena);
