// The clock console's canteen export as the program installs it at start-up: the day's
// consumptions reach the loopback kiosk and the run's lines the console's collection log.
#include "app/Arranque.h"
#include "common/MiniHttp.h"
#include "common/TestDb.h"
#include "core/Globales.h"
#include "core/JSON.h"
#include "core/Registro.h"
#include "core/RutinasAsistencia.h"
#include "devices/Relojes.h"
#include "devices/cConsolaRelojes.h"

namespace {

// Stores one consumption for a day, points the kiosk address at an in-process HTTP server and
// calls the console's export for that day. The request body and the shared clock log are then read
// back to check that the date and the single consumption were sent and that the run logged its
// start and its end.
class ConsolaComedor : public kvtest::DbTest {
protected:
    void registerSchema() override { ASSERT_TRUE(Arranque::Registrar()); }
};

TEST_P(ConsolaComedor, LaConsolaExportaLosConsumosDelDia)
{
    kv::Registro r;
    Arranque::RegistrarAreas(r);
    const QDate hoy(2026, 4, 20);
    ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [Comedor Consumos] (COM_Concesionario, COM_Folio, COM_Fecha, COM_Hora, "
                                           "COM_Empleado, COM_Consecutivo, COM_Platillo, COM_Total) VALUES (1, 1, ?, ?, 7, 1, 1, 45)"),
                            {hoy, QDateTime(hoy, QTime(13, 0))}),
              0);
    kvtest::MiniHttp kiosko;
    kiosko.responder("/RerozuVozozo/ConsumosAdd", 200, "1");
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("URL_KIOSKO"), kiosko.url()));
    // The log is shared by the whole program, so it is emptied first: the texts looked for below
    // can then only come from this run.
    Relojes::Rich1()->clear();
    kv::devices::cConsolaRelojes consola;
    // The test assigns no export itself; a console built without one stops here instead of calling
    // an empty callback.
    ASSERT_TRUE(bool(consola.exportaConsumos));
    consola.exportaConsumos(hoy);
    ASSERT_EQ(kiosko.peticiones().size(), 1);
    // Taking the first request relies on the assertion above, which ends the test unless exactly
    // one arrived.
    const JSON::Dict d = JSON::ParseJson(QString::fromUtf8(kiosko.peticiones().first().cuerpo)).value<JSON::Dict>();
    EXPECT_EQ(d.value(QStringLiteral("FechaInicio")).toString(), QStringLiteral("2026-04-20"));
    EXPECT_EQ(d.value(QStringLiteral("ListaConsumos")).toList().size(), 1);
    const QString log = Relojes::Rich1()->text();
    EXPECT_TRUE(log.contains(QStringLiteral("Iniciando exportación de consumos a Kiosko Web Paylorn")));
    EXPECT_TRUE(log.contains(QStringLiteral("Finalizado.")));
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join('|').toStdString(); // unattended: no box
}

KV_DB_TEST_SUITE(ConsolaComedor);

} // namespace
