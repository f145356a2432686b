// The dialog button strip: button sets, access keys, keyboard, and the progress bar's rule and texts.
#include "controls/nNavigation.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

// Checks a strip of dialog buttons that also carries a progress bar. A style picks the set of
// buttons, numbered from 1 from there on; letter keys, arrows with Enter, and the mouse all end in
// one Click signal that carries the button's code. The progress bar keeps its value apart from
// what is painted, so it can skip repaints that would show nothing new.
TEST(Navigation, ButtonSetsAndAccessKeys)
{
    nNavigation nav;
    nav.resize(500, 48);
    struct Case {
        int style;
        QList<int> codes;
        QString keys;
    } cases[] = {{Print_Back, {NavPrint, navback}, "IR"},
                 {Save_Cancel_Back, {NavSave, navcancel, navback}, "GCR"},
                 {Cancel_Only, {navcancel}, "C"},
                 {Exit_Only, {NavExit}, "S"}};
    for (const Case& k : cases) {
        nav.setStyle(k.style);
        QList<int> codes;
        for (int i = 1; i <= nav.buttonCount(); ++i) codes << nav.buttonCode(i);
        EXPECT_EQ(codes, k.codes) << k.style;
        EXPECT_EQ(nav.accessKeys(), k.keys) << k.style;
    }
    nav.setStyle(Back_Only);
    // The button is 94 x 30, leaving 10 pixels free at its right (500 - 104 + 94 = 490) and 8
    // below it (48 - 38 + 30 = 40).
    EXPECT_EQ(nav.buttonRect(1), QRect(500 - 104, 48 - 38, 94, 30)); // at the right end
    nav.setStyle(42); // outside the table: the buttons stay
    EXPECT_EQ(nav.buttonCount(), 1);
    EXPECT_EQ(nav.buttonCaption(1), QStringLiteral("&Regresar"));
}

TEST(Navigation, KeysClickTheButtons)
{
    QWidget form;
    auto* nav = new nNavigation(&form);
    nav->setGeometry(0, 0, 500, 48);
    nav->setStyle(Save_Cancel_Back);
    form.show();
    QList<int> clicks;
    QObject::connect(nav, &nNavigation::Click, [&](int& b) { clicks << b; });
    nav->setFocus();
    QApplication::processEvents();
    // A plain letter is enough, without Alt, because the strip itself has the focus.
    QTest::keyClick(nav, Qt::Key_R);
    QTest::keyClick(nav, Qt::Key_C);
    EXPECT_EQ(clicks, (QList<int>{navback, navcancel}));
    nav->setSelected(NavSave);
    QTest::keyClick(nav, Qt::Key_Left); // from the first to the last
    EXPECT_EQ(nav->Selected(), navback);
    QTest::keyClick(nav, Qt::Key_Right);
    EXPECT_EQ(nav->Selected(), NavSave);
    QTest::keyClick(nav, Qt::Key_Return);
    EXPECT_EQ(clicks.last(), NavSave);
    // press, leave, release outside: no click; release on the button: click
    clicks.clear();
    const QPoint on = nav->buttonRect(1).center();
    QTest::mousePress(nav, Qt::LeftButton, {}, on);
    // The point (2, 2) is outside the button, so the press is abandoned.
    QTest::mouseRelease(nav, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(clicks.isEmpty());
    QTest::mousePress(nav, Qt::LeftButton, {}, on);
    QTest::mouseRelease(nav, Qt::LeftButton, {}, on);
    EXPECT_EQ(clicks, (QList<int>{NavSave}));
    auto* other = new QWidget(&form);
    other->setFocusPolicy(Qt::StrongFocus);
    other->show();
    other->setFocus();
    QApplication::processEvents();
    // Losing the focus clears the selection, and 0 means that no button is selected.
    EXPECT_EQ(nav->Selected(), 0);
}

TEST(Navigation, ProgressRepaintsOnlyWhenItGrows)
{
    nNavigation nav;
    nav.resize(600, 48);
    nav.setStyle(Cancel_Only);
    nav.setFillStyle(fbPorcentaje);
    // With a maximum of 200 one step is half a percent.
    nav.setFillMax(200);
    EXPECT_TRUE(nav.barShown());
    nav.FillAdd(); // 0.5 %: rounds to 0, no repaint
    EXPECT_EQ(nav.barRepaints(), 0);
    nav.FillAdd(); // 1 %
    EXPECT_EQ(nav.barRepaints(), 1);
    EXPECT_EQ(nav.barText(), QStringLiteral("1%"));
    // The two steps above and these 197 bring the value to 199, so the next one is the last.
    for (int i = 2; i < 199; ++i) nav.FillAdd();
    const int before = nav.barRepaints();
    nav.FillAdd(); // the last step always repaints
    EXPECT_EQ(nav.barRepaints(), before + 1);
    EXPECT_EQ(nav.barText(), QStringLiteral("100%"));
    EXPECT_EQ(nav.paintedFill(), nav.barWidth());

    nav.setFillStyle(fbValordelal);
    // The bar has to start afresh here: 37 is below the 200 just reached, and a fall within one
    // run is not painted.
    nav.setFillMax(200);
    nav.setFillValue(37);
    EXPECT_EQ(nav.barText(), QStringLiteral("37 / 200"));
    const int fill = nav.paintedFill();
    const int repaints = nav.barRepaints();
    nav.setFillValue(10); // going down is not shown
    EXPECT_EQ(nav.paintedFill(), fill);
    EXPECT_EQ(nav.barRepaints(), repaints);
    nav.setFillStyle(fbValor);
    // The lower value was stored even though it was not painted, and it appears once the style
    // changes.
    EXPECT_EQ(nav.barText(), QStringLiteral("10"));
    nav.FillTerminar();
    EXPECT_EQ(nav.FillValue(), 200);
    nav.FillHide();
    EXPECT_FALSE(nav.barShown());
}
