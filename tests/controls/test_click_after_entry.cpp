// A click right after typing in a box: the press moves the focus and the box ends its entry while
// the press is being delivered. A tap (or a click on a busy machine) has its release already
// queued behind the press; each button, check box, button strip and record bar must act once.
#include "ControlsTestUtil.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"

#include <QLineEdit>
#include <QMetaObject>

namespace {

// A tap: the release is already waiting in the queue while the press is being delivered. Both go
// as the window system delivers them (spontaneous, so the press moves the focus first).
void tap(QWidget* target, QPoint at)
{
    QMetaObject::invokeMethod(
        target,
        [target, at] {
            QMetaObject::invokeMethod(
                target, [target, at] { QTest::mouseRelease(target, Qt::LeftButton, {}, at); }, Qt::QueuedConnection);
            QTest::mousePress(target, Qt::LeftButton, {}, at);
        },
        Qt::QueuedConnection);
    QApplication::processEvents();
    QApplication::processEvents();
}

struct Box {
    const char* name;
    int edit;
    const char* keys;
};

const Box kBoxes[] = {
    {"texto", nText::Alfabetico, "Norte"},
    {"fecha", nText::fecha, "15032026"},
    {"lista", nText::ComboList, "ver"},
};

class ClickAfterEntry : public ::testing::TestWithParam<Box> {
protected:
    void SetUp() override
    {
        ctltest::resetShared();
        field = win.add(new nText);
        field->setEdit(GetParam().edit);
        if (GetParam().edit == nText::ComboList) {
            field->AddItem(QStringLiteral("Casa Roja"), {}, 1);
            field->AddItem(QStringLiteral("Casa Verde"), {}, 2);
        }
        win.showActive();
    }
    // Enters the box and types into it, as a clerk does before clicking.
    void type()
    {
        field->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(field->isEditing());
        QTest::keyClicks(field->editBox(), QString::fromLatin1(GetParam().keys));
        ASSERT_TRUE(field->isEditing());
    }
    // The entry ended with the typed value stored.
    void expectStored()
    {
        EXPECT_FALSE(field->isEditing());
        switch (GetParam().edit) {
        case nText::Alfabetico: EXPECT_EQ(field->Text().toString(), QStringLiteral("Norte")); break;
        case nText::fecha: EXPECT_EQ(field->Text().toDate(), QDate(2026, 3, 15)); break;
        case nText::ComboList: EXPECT_EQ(field->Text().toInt(), 2); break;
        }
    }

    ctltest::LibBoxes boxes;
    ctltest::Window win;
    nText* field = nullptr;
};

TEST_P(ClickAfterEntry, ButtonActsOnce)
{
    auto* button = win.add(new nButton);
    button->setCaption(QStringLiteral("Imprimir"));
    button->setMinimumHeight(30);
    int clicks = 0;
    QObject::connect(button, &nButton::Click, [&] { ++clicks; });
    type();
    tap(button, button->rect().center());
    EXPECT_EQ(clicks, 1);
    expectStored();
    EXPECT_TRUE(button->hasFocus());
    // the next tap, with the focus already on the button, acts once more
    tap(button, button->rect().center());
    EXPECT_EQ(clicks, 2);
}

TEST_P(ClickAfterEntry, CheckBoxTicksOnce)
{
    auto* check = win.add(new nCheck);
    check->setMinimumHeight(20);
    int clicks = 0;
    QObject::connect(check, &nCheck::Click, [&] { ++clicks; });
    type();
    tap(check, QPoint(6, check->height() / 2));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(check->Value());
    expectStored();
}

TEST_P(ClickAfterEntry, ButtonStripActsOnce)
{
    auto* strip = win.add(new nNavigation);
    strip->setMinimumHeight(48);
    strip->setStyle(Print_Back);
    QList<int> clicks;
    QObject::connect(strip, &nNavigation::Click, [&](int& b) { clicks << b; });
    type();
    tap(strip, strip->buttonRect(1).center());
    EXPECT_EQ(clicks, (QList<int>{NavPrint}));
    expectStored();
}

// The bar acts on the press; the typed value marks the record changed, so its button is "Grabar".
TEST_P(ClickAfterEntry, RecordBarActsOnce)
{
    auto* bar = win.add(new nBarra);
    bar->setManual(true);
    bar->setMinimumSize(bar->buttonRect(11).right() + 1, bar->buttonRect(11).height() + 1);
    int saves = 0;
    QObject::connect(bar, &nBarra::Grabar, [&](QString&, int&, bool&) { ++saves; });
    type();
    tap(bar, bar->buttonRect(10).center());
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(bar->Modificado()) << "saved";
    expectStored();
}

// A value the window refuses: the click leaves the box with its previous value shown again and
// the button still acts once.
TEST_P(ClickAfterEntry, RefusedValueStillLetsTheClickAct)
{
    auto* button = win.add(new nButton);
    button->setCaption(QStringLiteral("Aceptar"));
    button->setMinimumHeight(30);
    int clicks = 0, validations = 0;
    QObject::connect(button, &nButton::Click, [&] { ++clicks; });
    QObject::connect(field, &nText::Validar, [&](QVariant&, bool& cancel) {
        ++validations;
        cancel = true;
    });
    const QVariant before = field->Text();
    type();
    tap(button, button->rect().center());
    EXPECT_EQ(validations, 1);
    EXPECT_EQ(field->Text(), before);
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(clicks, 1);
}

// A button's access key pressed while the box is still being typed in: the box ends its entry
// first, as a click would, so what the button does reads the typed value.
TEST_P(ClickAfterEntry, AccessKeyActsOnceOnTheTypedValue)
{
    auto* button = win.add(new nButton);
    button->setCaption(QStringLiteral("&Imprimir"));
    button->setMinimumHeight(30);
    int clicks = 0;
    bool leido = false;
    QObject::connect(button, &nButton::Click, [&] {
        ++clicks;
        leido = !field->isEditing();
    });
    type();
    QTest::keyClick(field->editBox(), Qt::Key_I, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(leido) << "the box had ended its entry when the button acted";
    expectStored();
}

INSTANTIATE_TEST_SUITE_P(Boxes, ClickAfterEntry, ::testing::ValuesIn(kBoxes),
                         [](const ::testing::TestParamInfo<Box>& i) { return std::string(i.param.name); });

} // namespace
