// What the console shows while it backs up the templates of its clocks.
#include "DevicesFixture.h"
#include "devices/VAR_RELOJES.h"
#include "devices/cConsolaRelojes.h"

#include <QProgressBar>

using namespace kvtest;
using namespace kv::devices;

namespace {
class RespaldoProgreso : public DevicesTest {};
} // namespace

TEST_P(RespaldoProgreso, CaptionsBarAndEmployeeLabelFollowEachClock)
{
    auto zk = SimClockNet::add(QStringLiteral("10.9.0.1"));
    for (qint64 id : {1, 25}) zk->users[id].id = id;
    auto sup = SimClockNet::add(QStringLiteral("10.9.0.2"));
    for (qint64 id : {40, 41, 42}) sup->users[id].id = id;
    reloj(1, 5, QStringLiteral("ZK"), datosRed(QStringLiteral("10.9.0.1"), false));
    reloj(1, 7, QStringLiteral("SUP"), datosRed(QStringLiteral("10.9.0.2"), false));
    reloj(2, 7, QStringLiteral("APAGADO"), datosRed(QStringLiteral("10.9.0.9"), false));

    cConsolaRelojes consola;
    consola.CargarRelojes();
    QList<cConsolaRelojes::ProgresoRespaldo> vistos;
    consola.avanceRespaldo = [&](const cConsolaRelojes::ProgresoRespaldo& p) { vistos << p; };
    ASSERT_TRUE(consola.RespaldarHuellas(0, true));
    ASSERT_FALSE(vistos.isEmpty());
    auto con = [&](const QString& caption) {
        for (const auto& p : vistos)
            if (p.caption == caption) return p;
        ADD_FAILURE() << "no caption " << caption.toStdString();
        return cConsolaRelojes::ProgresoRespaldo();
    };

    // The start: "Empleado" before an empty employee label, the bar shown and empty.
    EXPECT_EQ(vistos.first().etiqueta, QStringLiteral("Empleado"));
    EXPECT_TRUE(vistos.first().empleado.isEmpty());
    EXPECT_TRUE(vistos.first().barra);
    EXPECT_TRUE(vistos.first().caption.isEmpty());

    EXPECT_EQ(con(QStringLiteral("Reloj: ZK  -  Conectando...")).valor, 0);
    const auto ultimo = con(QStringLiteral("Reloj: ZK  -  Empleado: 25"));
    EXPECT_EQ(ultimo.empleado, QStringLiteral("0000025"));
    EXPECT_EQ(ultimo.valor, 2);
    EXPECT_EQ(ultimo.maximo, 2);
    EXPECT_FALSE(con(QStringLiteral("Reloj: ZK  -  Terminado")).marco);

    // The Suprema driver's read: the bar's maximum from its user count, one step per user.
    const auto suprema = con(QStringLiteral("Respaldando usuario No. 42"));
    EXPECT_EQ(suprema.maximo, 3);
    EXPECT_EQ(suprema.valor, 3);
    EXPECT_EQ(con(QStringLiteral("Reloj: SUP  -  Empleado: 41")).empleado, QStringLiteral("0000041"));
    con(QStringLiteral("Reloj: SUP  -  Terminado"));

    // A clock that does not answer shows its connecting caption only.
    con(QStringLiteral("Reloj: APAGADO  -  Conectando..."));
    for (const auto& p : vistos) EXPECT_NE(p.caption, QStringLiteral("Reloj: APAGADO  -  Terminado"));
    EXPECT_TRUE(logText().contains(QStringLiteral("No se pudo conectar con el reloj 'APAGADO'")));

    // The end: the bar hidden.
    EXPECT_FALSE(vistos.last().barra);
}

KV_DB_TEST_SUITE(RespaldoProgreso);

// The console window paints the same progress: the status frame with the employee and the bar
// with its caption while the backup runs, and hides them at the end.
class RespaldoVentana : public DevicesTest {};

TEST_P(RespaldoVentana, TheConsoleShowsTheBarWhileItBacksUpAndHidesItAfter)
{
    auto zk = SimClockNet::add(QStringLiteral("10.9.1.1"));
    for (qint64 id : {7, 8}) zk->users[id].id = id;
    reloj(1, 5, QStringLiteral("ZK"), datosRed(QStringLiteral("10.9.1.1"), false));

    VAR_RELOJES w;
    auto* barra = w.findChild<QProgressBar*>();
    ASSERT_NE(barra, nullptr);
    QStringList vistos;
    const auto pinta = w.consola().avanceRespaldo;
    w.consola().avanceRespaldo = [&](const cConsolaRelojes::ProgresoRespaldo& p) {
        pinta(p);
        if (barra->isVisibleTo(&w)) vistos << barra->format() + QLatin1Char('|') + QString::number(barra->value());
    };
    ASSERT_TRUE(w.consola().RespaldarHuellas(0, true));
    EXPECT_TRUE(vistos.contains(QStringLiteral("Reloj: ZK  -  Empleado: 8|2"))) << vistos.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(barra->isVisibleTo(&w));
}

KV_DB_TEST_SUITE(RespaldoVentana);
