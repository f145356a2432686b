// A punch placed while another workstation holds the SQLite company file for writing waits for
// it, and the status bar says so while it waits.
#include "DevicesFixture.h"
#include "controls/NewModule.h"
#include "core/AvisoEspera.h"
#include "engine/clsChecadas.h"

#include <QCoreApplication>
#include <QWidget>
#include <atomic>
#include <thread>

using namespace kvtest;

class EsperaOcupada : public DevicesTest {};

TEST_P(EsperaOcupada, APunchWaitingForAnotherWriterIsShownInTheStatusBar)
{
    if (GetParam() != Engine::Sqlite) GTEST_SKIP() << "the wait on a locked file is SQLite's";
    turno(1, QStringLiteral("800|1700|0|0"));
    empleado(1, 1);
    const QString archivo = cnn().databaseName();
    QWidget barra;
    barra.setProperty("SimpleText", QStringLiteral("Listo"));
    NewModule::shared().gHelpBar = &barra;

    // Another workstation writes for 1.5 s: its own connection, in its own thread.
    std::atomic<bool> tomado{false};
    std::thread otra([&] {
        nConnection c;
        if (c.openSqlite(archivo) && c.beginTrans()) {
            c.execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNOM = NNOM WHERE NTRAB = 1"));
            tomado = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            c.commitTrans();
        }
        tomado = true;
        c.close();
    });
    while (!tomado) std::this_thread::sleep_for(std::chrono::milliseconds(5));

    QStringList vistos;
    kv::setAvisoEspera([&](int ms) {
        vistos << QString::number(ms);
        if (ms > 0) {
            // What the default shows, and the bar keeps it until the program is idle again.
            kv::setAvisoEspera(nullptr);
        }
    });
    Globales::LogBox log;
    clsChecadas c;
    c.Inicializa(&log, 1);
    c.Inserta_Checada(1, QDateTime(QDate(2024, 3, 4), QTime(8, 0)), false, 0, QString(), false, false, false, false, 0);
    otra.join();
    ASSERT_FALSE(vistos.isEmpty());
    EXPECT_GE(vistos.first().toInt(), 500);
    EXPECT_TRUE(barra.property("SimpleText").toString().startsWith(
        QStringLiteral("La base de datos está ocupada por otro usuario. Esperando...")))
        << barra.property("SimpleText").toString().toStdString();
    EXPECT_EQ(contar(QStringLiteral("SELECT REG_ENTRADA1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 1")), 8001);
    // Back in the event loop: the bar shows what it showed before.
    QCoreApplication::processEvents();
    EXPECT_EQ(barra.property("SimpleText").toString(), QStringLiteral("Listo"));
    kv::setAvisoEspera(nullptr);
    NewModule::shared().gHelpBar = nullptr;
}

KV_DB_TEST_SUITE(EsperaOcupada);
