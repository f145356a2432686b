// Automatic collection: fixed times, intervals, and the unattended run.
#include "DevicesFixture.h"
#include "core/ModoInicio.h"
#include "core/RutinasAsistencia.h"
#include "devices/VAR_RECOLECTA.h"
#include "devices/Relojes.h"
#include "devices/cConsolaRelojes.h"

using namespace kvtest;
using namespace kv::devices;

// ParseHoras splits its text at the commas and keeps the order of the items, so the caller can
// rely on the index. Blanks around an item do not make it bad: " 12:00" is read as 12:00. Items
// that are no time of day go to the second argument.
TEST(HorasFijas, ItemsAreTrimmedBeforeTheyAreChecked)
{
    QStringList malos;
    const QVector<QTime> t = cRecoleccionAutomatica::ParseHoras(QStringLiteral("08:15, 12:00,15:00"), &malos);
    EXPECT_EQ(t[0], QTime(8, 15));
    EXPECT_EQ(t[1], QTime(12, 0));
    EXPECT_EQ(t[2], QTime(15, 0));
    EXPECT_TRUE(malos.isEmpty());
    // A one-digit hour is accepted, so "8:15" is not reported. The other three fail for different
    // reasons: the hour 25 is out of range, "mañana" is no time, and "7" has no minutes. They come
    // back trimmed, " 7" as "7".
    cRecoleccionAutomatica::ParseHoras(QStringLiteral("8:15,25:00,mañana, 7"), &malos);
    EXPECT_EQ(malos, (QStringList{QStringLiteral("25:00"), QStringLiteral("mañana"), QStringLiteral("7")}));
}

// Tick gets the time of day and whether a clock is busy, and returns true only when it starts a
// collection. Passing the time in lets the test walk through a day without waiting.
TEST(HorasFijas, EachTimeStartsOnceInItsMinute)
{
    cRecoleccionAutomatica a;
    int corridas = 0;
    a.recolectar = [&] { ++corridas; };
    a.m_dtHoras = cRecoleccionAutomatica::ParseHoras(QStringLiteral("08:15,15:00"));
    EXPECT_FALSE(a.Tick(QTime(8, 15, 0), false)); // automatic mode off
    a.m_bModoAutomatico = true;
    // A refused tick must not use up the minute: the time 08:15 is still pending, and the tick one
    // second later starts it.
    EXPECT_FALSE(a.Tick(QTime(8, 15, 0), true)); // a console command holds a clock
    EXPECT_TRUE(a.Tick(QTime(8, 15, 1), false));
    EXPECT_FALSE(a.Tick(QTime(8, 15, 2), false));
    EXPECT_FALSE(a.Tick(QTime(8, 15, 59), false));
    EXPECT_FALSE(a.Tick(QTime(8, 16, 0), false));
    // Second 30 is enough. The whole minute counts, so a timer that misses second 0 still starts
    // the collection.
    EXPECT_TRUE(a.Tick(QTime(15, 0, 30), false));
    EXPECT_EQ(corridas, 2);
}

TEST(Intervalos, FirstCollectionComesOneIntervalAfterTheFirstTick)
{
    cRecoleccionAutomatica a;
    int corridas = 0;
    a.recolectar = [&] { ++corridas; };
    a.m_bModoAutomatico = true;
    // Reading type 1 works by interval and ignores m_dtHoras; m_iIntervalo is in seconds here.
    a.m_iTipoLectura = 1;
    a.m_iIntervalo = 60;
    // The first tick only sets the starting point. With 60 seconds from 10:00:00 the first run
    // falls at 10:01:00, and that run starts the count again: 10:01:30 is 30 seconds later and too
    // early, 10:02:00 is due.
    EXPECT_FALSE(a.Tick(QTime(10, 0, 0), false));
    EXPECT_FALSE(a.Tick(QTime(10, 0, 59), false));
    EXPECT_TRUE(a.Tick(QTime(10, 1, 0), false));
    EXPECT_FALSE(a.Tick(QTime(10, 1, 30), false));
    EXPECT_TRUE(a.Tick(QTime(10, 2, 0), false));
    EXPECT_EQ(corridas, 2);
}

// The suites above need only a cRecoleccionAutomatica and a callback. The tests from here on also
// use stored settings, clock rows and message boxes, hence the database fixture.
class Automatico : public DevicesTest {};

TEST_P(Automatico, AcceptRefusesBadTimesAndAZeroInterval)
{
    cRecoleccionAutomatica a;
    // The first argument chooses what is checked: false looks at the interval and refuses 0, true
    // looks at the list of times and ignores the interval, which is 0 again in the accepted call
    // below.
    EXPECT_FALSE(a.Aceptar(false, QString(), QStringLiteral("0"), false, false));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Debe seleccionar el rango de tiempo en minutos para la recolección."));
    EXPECT_FALSE(a.Aceptar(true, QStringLiteral("08:15, 1200"), QStringLiteral("0"), false, false));
    EXPECT_TRUE(boxes().prompts().last().contains(QStringLiteral("1200")));
    // Neither refusal may leave a trace: the setting still reads as a single blank, so a bad entry
    // cannot replace a stored schedule.
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("BATCH_MIN")), QStringLiteral(" "));

    EXPECT_TRUE(a.Aceptar(true, QStringLiteral("  08:15, 12:00,15:00"), QStringLiteral("0"), true, true));
    // A second object loads the values, so they must have passed through the stored settings. Only
    // the ends of the text are trimmed; the blank after the first comma is kept.
    cRecoleccionAutomatica b;
    b.Cargar();
    EXPECT_EQ(b.m_sHoras, QStringLiteral("08:15, 12:00,15:00"));
    EXPECT_EQ(b.m_dtHoras[1], QTime(12, 0));
    EXPECT_TRUE(b.m_bRespaldarySincronizar);
    EXPECT_TRUE(b.m_bSoloActual);
}

TEST_P(Automatico, ClockReadingModeRestoresTheModeAndCollectsWithoutAnyDialog)
{
    turno(1, QStringLiteral("800|1700|0|0"));
    empleado(101, 1);
    ajuste(QStringLiteral("FILE_OUT"), archivo(QStringLiteral("checadas.txt")));
    ajuste(QStringLiteral("BATCH_AUT"), QStringLiteral("1"));
    ajuste(QStringLiteral("TIPOLECTURA"), QStringLiteral("0"));
    ajuste(QStringLiteral("BATCH_MIN"), QStringLiteral("07:00"));
    auto c = SimClockNet::add(QStringLiteral("10.3.0.1"));
    c->addPunch(101, QDateTime(QDate(2024, 3, 5), QTime(8, 1)));
    auto caido = SimClockNet::add(QStringLiteral("10.3.0.2"));
    // The failing clock matters for the check on boxes: a run with an error is one that would show
    // a message if somebody attended it.
    caido->refuseConnect = true;
    reloj(1, 5, QStringLiteral("ZK"), datosRed(QStringLiteral("10.3.0.1"), true));
    reloj(2, 5, QStringLiteral("ZK CAIDO"), datosRed(QStringLiteral("10.3.0.2"), true));

    // The start mode is global to the process. It is put back to Normal before the tick, so the
    // silence checked below comes from the unattended run itself and not from the mode.
    kv::setModoInicio(kv::ModoInicio::LeerRelojes);
    cConsolaRelojes consola;
    consola.CargarAutomatico();
    kv::setModoInicio(kv::ModoInicio::Normal);
    EXPECT_TRUE(consola.automatico.m_bModoAutomatico);
    consola.CargarRelojes();
    // 07:00:03 lies within the minute of the stored time 07:00, so this tick collects from both
    // clocks.
    consola.TickAutomatico(QTime(7, 0, 3));
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(logText().contains(QStringLiteral("Iniciando recolección automática.")));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = 101")), 1);
    EXPECT_EQ(c->logClears, 1);

    // Attended, the same failure ends with the error message.
    c->addPunch(101, QDateTime(QDate(2024, 3, 5), QTime(17, 1)));
    // The result is true although one clock failed: it says that the collection ran, and the
    // errors are told in the closing message.
    EXPECT_TRUE(consola.Recolectar(0, false, QDate()));
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_EQ(boxes().prompts().first(), QStringLiteral("El proceso finalizó con errores, por favor verifique."));
}

// Nobody answers a box at a clock-reading station: a collection started by hand there ends with
// its closing line in the console's log, where a workstation shows a box.
TEST_P(Automatico, AStationLogsTheEndOfACollectionInsteadOfABox)
{
    ajuste(QStringLiteral("FILE_OUT"), archivo(QStringLiteral("checadas.txt")));
    SimClockNet::add(QStringLiteral("10.3.0.1"));
    auto caido = SimClockNet::add(QStringLiteral("10.3.0.2"));
    reloj(1, 5, QStringLiteral("ZK"), datosRed(QStringLiteral("10.3.0.1"), false));
    reloj(2, 5, QStringLiteral("ZK CAIDO"), datosRed(QStringLiteral("10.3.0.2"), false));
    const QString conErrores = QStringLiteral("El proceso finalizó con errores, por favor verifique.");
    const QString bien = QStringLiteral("El proceso finalizó satisfactoriamente.");
    const struct {
        kv::ModoInicio modo;
        bool falla;
        QString texto;
        bool caja;
    } casos[] = {
        {kv::ModoInicio::Normal, true, conErrores, true},
        {kv::ModoInicio::LeerRelojes, true, conErrores, false},
        {kv::ModoInicio::LeerRelojes, false, bien, false},
    };
    for (const auto& k : casos) {
        caido->refuseConnect = k.falla;
        boxes().clear();
        // The log is shared by all consoles and outlives them, so without this a closing line from
        // the previous case would satisfy or spoil the check.
        Relojes::Rich1()->clear();
        kv::setModoInicio(k.modo);
        {
            cConsolaRelojes consola;
            consola.CargarRelojes();
            EXPECT_TRUE(consola.Recolectar(0, false, QDate()));
        }
        kv::setModoInicio(kv::ModoInicio::Normal);
        // The closing text must appear in exactly one place, the box or the log, which is why the
        // two expectations use opposite values of k.caja.
        EXPECT_EQ(boxes().prompts(), k.caja ? QStringList{k.texto} : QStringList{}) << k.texto.toStdString();
        EXPECT_EQ(logText().contains(k.texto), !k.caja) << logText().toStdString();
    }
}

TEST_P(Automatico, KioskExportsFollowOnlyASuccessfulCollection)
{
    ajuste(QStringLiteral("KIEXPORTA"), QStringLiteral("1"));
    ajuste(QStringLiteral("KIEXPORTCOM"), QStringLiteral("1"));
    // Without an output file the collection returns false, and neither export may be called even
    // though both are switched on.
    ajuste(QStringLiteral("FILE_OUT"), QStringLiteral(" "));
    cConsolaRelojes consola;
    QList<QDate> checadas, consumos;
    consola.exportaChecadasKiosko = [&](const QDate& d) { checadas << d; };
    consola.exportaConsumos = [&](const QDate& d) { consumos << d; };
    consola.CargarRelojes();
    EXPECT_FALSE(consola.Recolectar(0, true, QDate()));
    EXPECT_TRUE(checadas.isEmpty());
    EXPECT_TRUE(consumos.isEmpty());

    // The collection window, unattended: it starts by itself and closes without a message.
    ajuste(QStringLiteral("FILE_OUT"), archivo(QStringLiteral("checadas.txt")));
    boxes().clear();
    // The same console now succeeds with the new path. Both exports run once and get today's date,
    // though the caller passes none.
    EXPECT_TRUE(VAR_RECOLECTA::Doit(consola, 0, true));
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(checadas, QList<QDate>{QDate::currentDate()});
    EXPECT_EQ(consumos, QList<QDate>{QDate::currentDate()});
    // The window is gone by now, so a pointer left here would dangle at the next collection.
    EXPECT_EQ(consola.m_Forma, nullptr);
}

KV_DB_TEST_SUITE(Automatico);
