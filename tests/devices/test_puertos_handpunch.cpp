// The serial port of a HandPunch reader: the row keeps the port list's value (0 = COM 1), and
// every way of reaching the reader must open that same serial device.
#include "DevicesFixture.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "devices/Relojes.h"
#include "devices/VA_CATREL.h"
#include "devices/cAdminHuellas.h"
#include "devices/cConsolaRelojes.h"

#include <functional>

using namespace kvtest;
using namespace kv::devices;

namespace {
// Checks that the port value stored for a HandPunch reader leads to the same serial device
// whichever way the reader is reached. A table of callables holds five routes, and each is run for
// the stored values 0 to 7 against simulated clocks registered under the paths that RELOJ_TTY
// produces. The connection counts of the expected device and of its two neighbours show which port
// was opened.
class PuertosHandPunch : public DevicesTest {};
} // namespace

// puertoHandPunch turns the stored value into a COM number and ttyPath turns that into a
// zero-based device: 7 becomes COM 8, which is ttyS7. The two offsets cancel out, so the device
// number equals the stored value.
TEST_P(PuertosHandPunch, ComNumberGivesTheZeroBasedDeviceAndPortZeroNone)
{
    // No RELOJ_TTY setting: the default pattern.
    EXPECT_EQ(Relojes::ttyPath(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(Relojes::ttyPath(2), QStringLiteral("/dev/ttyS1"));
    EXPECT_EQ(Relojes::ttyPath(15), QStringLiteral("/dev/ttyS14"));
    EXPECT_TRUE(Relojes::ttyPath(0).isEmpty());
    EXPECT_TRUE(Relojes::ttyPath(-1).isEmpty());
    EXPECT_EQ(Relojes::puertoHandPunch(0), 1);
    EXPECT_EQ(Relojes::puertoHandPunch(7), 8);
}

TEST_P(PuertosHandPunch, EveryPathOpensTheDeviceOfTheStoredPortValue)
{
    // The %1 takes the device number, so a stored 3 leads to the simulated tty3 and not to a real
    // port.
    RutinasAsistencia::RegisterPut(QStringLiteral("RELOJ_TTY"), archivo(QStringLiteral("tty%1")));
    const QString clave = QStringLiteral("3");
    const std::pair<const char*, std::function<bool(const QString& datos)>> caminos[] = {
        {"collection (ArmaCadena)",
         [&](const QString& datos) {
             // Key 3 is used again for each port value and route, so the old row has to go before
             // the new one is written.
             exec(QStringLiteral("DELETE FROM RELOJES"));
             reloj(3, 1, QStringLiteral("HP"), datos);
             cConsolaRelojes c;
             c.CargarRelojes();
             c.ArmaCadena(1);
             const bool ok = c.rsi->Conectar();
             c.rsi->Desconectar();
             return ok;
         }},
        {"console command",
         [&](const QString& datos) {
             exec(QStringLiteral("DELETE FROM RELOJES"));
             reloj(3, 1, QStringLiteral("HP"), datos);
             cConsolaRelojes c;
             c.CargarRelojes();
             const bool ok = c.conectarComando(1);
             c.desconectarComando();
             return ok;
         }},
        {"configuration window test",
         [&](const QString& datos) {
             exec(QStringLiteral("DELETE FROM RELOJES"));
             reloj(3, 1, QStringLiteral("HP"), datos);
             VA_CATREL w(3);
             w.seleccionarTab(cVentanaReloj::TabSerial);
             return w.Probar();
         }},
        {"fingerprint administration",
         [&](const QString& datos) {
             cAdminHuellas a;
             // This route is handed the connection data directly, so it writes no row first.
             const bool ok = a.ConectarReloj(QStringLiteral("1-") + clave, datos, QStringLiteral("HP"));
             a.rsi->Desconectar();
             return ok;
         }},
        {"rejection threshold",
         [&](const QString& datos) {
             exec(QStringLiteral("DELETE FROM RELOJES"));
             reloj(3, 1, QStringLiteral("HP"), datos);
             return Relojes::AplicarLimiteRechazo(3, 12, 0) != Relojes::LimiteSinConexion;
         }},
    };
    for (int valor = 0; valor <= 7; ++valor) {
        // Starting from an empty network also drops the counts of the previous port value, so
        // conexiones can begin at 0.
        SimClockNet::clear();
        const QString esperado = archivo(QStringLiteral("tty%1").arg(valor));
        auto hp = SimClockNet::add(esperado);
        // The neighbouring devices must stay untouched.
        auto antes = SimClockNet::add(archivo(QStringLiteral("tty%1").arg(valor - 1)));
        // For value 0 the lower neighbour is tty-1 and for 7 the upper one is tty8, so a slip of
        // one either way shows at both ends of the range.
        auto despues = SimClockNet::add(archivo(QStringLiteral("tty%1").arg(valor + 1)));
        const QString datos = QStringLiteral("%1|9600||").arg(valor);
        int conexiones = 0;
        for (const auto& [camino, conectar] : caminos) {
            SCOPED_TRACE(std::string(camino) + " COM " + std::to_string(valor + 1));
            EXPECT_TRUE(conectar(datos));
            // Each route has to add exactly one connection, so the count runs from 1 after the
            // first to 5 after the last.
            EXPECT_EQ(hp->connects, ++conexiones);
            EXPECT_EQ(antes->connects + despues->connects, 0);
        }
    }
}

TEST_P(PuertosHandPunch, AClockWithoutARowOpensNoPort)
{
    RutinasAsistencia::RegisterPut(QStringLiteral("RELOJ_TTY"), archivo(QStringLiteral("tty%1")));
    auto com1 = SimClockNet::add(archivo(QStringLiteral("tty0")));
    // Key 9 has no row. The clock at tty0 is where a port value defaulting to 0 would lead, so its
    // count of 0 shows that a missing row is not taken for COM 1.
    EXPECT_EQ(Relojes::AplicarLimiteRechazo(9, 12, 0), Relojes::LimiteSinConexion);
    EXPECT_EQ(com1->connects, 0);
}

KV_DB_TEST_SUITE(PuertosHandPunch);
