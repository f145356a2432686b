// Message boxes open over the window that raised it, also when that window is frameless (the
// maintenance and clock panels), and stay on the screen.
#include "core/MsgBox.h"
#include "core/MsgBoxCaja.h"
#include "core/UT_FORMAMENSAJE.h"

#include <QDialog>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A frameless panel away from the screen's corner, as the maintenance windows are.
struct Panel {
    QDialog w{nullptr, Qt::Dialog | Qt::FramelessWindowHint};
    explicit Panel(QPoint at)
    {
        w.setGeometry(QRect(at, QSize(420, 300)));
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
};

// Centred, give or take the title bar a window manager adds to the box.
void expectCentredOn(const QWidget& box, const QWidget& owner)
{
    const QPoint d = box.geometry().center() - owner.geometry().center();
    EXPECT_LE(d.manhattanLength(), 40) << "box at " << box.x() << "," << box.y();
}

} // namespace

TEST(CajasSobreVentana, BoxesOpenCentredOnTheirFramelessOwner)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    Panel panel(area.center() - QPoint(100, 60));
    {
        kv::CajaMsgBox box(&panel.w);
        kv::prepararMsgBox(box, QStringLiteral("¿Está seguro?"), kv::vbOKCancel | kv::vbQuestion, QStringLiteral("Recuperación"));
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        expectCentredOn(box, panel.w);
    }
    {
        UT_FORMAMENSAJE aviso(QStringLiteral("El proceso finalizó satisfactoriamente."), &panel.w);
        aviso.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&aviso));
        expectCentredOn(aviso, panel.w);
    }
}

TEST(CajasSobreVentana, ABoxOverAWindowAtTheScreensEdgeStaysOnTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    Panel panel(area.bottomRight() - QPoint(60, 40));
    kv::CajaMsgBox box(&panel.w);
    kv::prepararMsgBox(box, QStringLiteral("Proceso concluido satisfactoriamente."), kv::vbInformation, QString());
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_TRUE(area.contains(box.frameGeometry())) << box.x() << "," << box.y();
}

// Where a box opens over its owner as the window system tells the owner's window and frame: over
// the frame when it holds the window, over the window while the window manager still reports a
// frame of 1×1 at its corner (a frameless dialog being framed: the backup's question, the clock
// collection's closing box opened centred on that corner), and inside the screen.
TEST(CajasSobreVentana, ABoxIsCentredOnItsOwnerAsTheWindowSystemTellsIt)
{
    const QRect area(0, 0, 1366, 740);
    const QSize caja(260, 100);
    const struct {
        const char* caso;
        QRect dueno, marco;
        QPoint esquina;
    } casos[] = {
        {"framed window", QRect(400, 200, 530, 370), QRect(399, 180, 532, 391), QPoint(535, 326)},
        {"frameless window", QRect(400, 200, 530, 370), QRect(400, 200, 530, 370), QPoint(535, 335)},
        {"frame still 1x1 at the corner", QRect(400, 200, 530, 370), QRect(400, 200, 1, 1), QPoint(535, 335)},
        {"frame not told yet", QRect(469, 249, 409, 209), QRect(), QPoint(544, 304)},
        {"window at the screen's edge", QRect(1200, 650, 300, 200), QRect(1200, 650, 300, 200), QPoint(1106, 640)},
    };
    for (const auto& c : casos)
        EXPECT_EQ(kv::posicionSobreDueno(c.dueno, c.marco, caja, area), c.esquina) << c.caso;
}
