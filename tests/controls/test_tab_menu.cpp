// The tab strip (tabs and captions, page switching, mouse and keys) and the menu entry
// (exclusive selection, keys, stored properties).
#include "ControlsTestUtil.h"
#include "controls/nFrame.h"
#include "controls/nMenu.h"
#include "controls/TabsPage.h"
#include "controls/nTabStrip.h"

#include <QLineEdit>
#include <QPushButton>

#include <QSignalSpy>

namespace {

// These tests drive the tab strip, its property page and the menu entry through setters, simulated
// mouse and key events and property bags, then check state, signal counts and prompts. Tabs are
// numbered from 1, and their captions are compared as one list so that a shifted tab shows at
// once. Tests that need pages build a window whose frames are named in the strip and bound when
// FormLoad runs. Signal counts are cumulative within a test, so each expected count includes the
// events before it. The menu tests cover a selection shared between entries, where selecting one
// clears the others.
QStringList captions(const nTabStrip& s)
{
    QStringList out;
    for (int i = 1; i <= s.Tabs(); ++i) out << s.Caption(i);
    return out;
}

// A window with a strip of three tabs, each naming a frame of the window.
struct StripWindow {
    // The form is declared before the strip because members are initialised in that order and the
    // strip takes the form as its parent. The form then deletes the strip and the frames as its
    // children.
    QWidget form;
    nTabStrip* strip = new nTabStrip(&form);
    nFrame* pages[3];
    StripWindow()
    {
        form.resize(400, 300);
        strip->setGeometry(10, 10, 300, 200);
        for (int i = 0; i < 3; ++i) {
            pages[i] = new nFrame(&form);
            pages[i]->setObjectName(QStringLiteral("fraPage"));
            pages[i]->setProperty("Index", i + 1); // a control array fraPage(1..3)
            // A small frame in the window's corner makes it plain when the strip has placed a page
            // over its client area.
            pages[i]->setGeometry(0, 0, 20, 20);
        }
        strip->setTabs(3);
        strip->setCaption(1, "General");
        strip->setCaption(2, "Nómina");
        strip->setCaption(3, "Datos");
        // The frame names differ in case and outer spaces on purpose, to check that binding
        // ignores both.
        strip->setFrame(1, " FRAPAGE(1) ");
        strip->setFrame(2, "frapage(2)");
        strip->setFrame(3, "fraPage(3)");
    }
};

} // namespace

TEST(TabStrip, AddAndRemoveTabsKeepCaptionsInPlace)
{
    ctltest::LibBoxes boxes;
    nTabStrip s;
    EXPECT_EQ(s.Tabs(), 1);
    EXPECT_EQ(s.TabSelected(), 1);
    s.setCaption(1, "B");
    // Starting from B, the calls give A B, then A B D, then A B C D: 0 inserts in front, a number
    // above the count appends, and any other valid number inserts after that tab.
    s.AddTab(0, "A", 7, " fraA ");   // first
    s.AddTab(99, "D");               // above Tabs: appended
    s.AddTab(2, "C");                // after tab 2
    s.AddTab(-2, "x");               // ignored
    EXPECT_EQ(captions(s), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(s.CaptionId(1), 7);
    EXPECT_EQ(s.Frame(1), "fraA");
    EXPECT_EQ(s.Caption(0), QString());
    EXPECT_EQ(s.CaptionId(9), 0);
    s.setCaption(9, "nada"); // out of range: nothing
    EXPECT_EQ(s.Tabs(), 4);

    // out of range removes nothing and shifts nothing
    for (int bad : {0, -1, 5, 300}) s.RemoveTab(bad);
    EXPECT_EQ(captions(s), (QStringList{"A", "B", "C", "D"}));
    EXPECT_TRUE(boxes.prompts.isEmpty());

    // the last tab still has a caption: refused before anything moves
    s.RemoveTab(2);
    EXPECT_EQ(captions(s), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(boxes.prompts, (QStringList{"Primero borrar el caption D."}));

    // fewer tabs while a dropped one has a caption: warning, nothing changes
    boxes.prompts.clear();
    // Going from 4 tabs to 2 would drop tabs 3 and 4, both with captions. The highest one is named
    // first, so D is reported now and C only after tab 4 has been blanked; a caption of one space
    // counts as blank.
    s.setTabs(2);
    EXPECT_EQ(s.Tabs(), 4);
    EXPECT_EQ(boxes.prompts, (QStringList{"Primero borrar el caption D."}));
    s.setCaption(4, " ");
    s.setTabs(2);
    EXPECT_EQ(boxes.prompts.last(), "Primero borrar el caption C.");
    s.setCaption(3, QString());
    s.setTabs(2);
    EXPECT_EQ(captions(s), (QStringList{"A", "B"}));
    s.setTabs(0);
    EXPECT_EQ(s.Tabs(), 2);

    // the windows' way: empty the last caption, then remove a tab
    s.AddTab(2, "C");
    s.setCaption(3, QString());
    s.AddTab(3, "D");
    s.setCaption(4, QString());
    s.RemoveTab(2);
    EXPECT_EQ(captions(s), (QStringList{"A", "", ""}));
    s.RemoveTab(3);
    s.RemoveTab(2);
    EXPECT_EQ(captions(s), (QStringList{"A"}));
    s.RemoveTab(1); // the only tab stays
    EXPECT_EQ(captions(s), (QStringList{"A"}));
}

TEST(TabStrip, AddTabBeforeTheFirstLeavesABlankFirstTab)
{
    nTabStrip s;
    s.setCaption(1, "A");
    s.setFrame(1, "fraA");
    // With -1 the caption, id and frame passed in are dropped and the new first tab is blank,
    // while A moves to tab 2 with its frame. With 0 the new first tab keeps its values.
    s.AddTab(-1, "x", 3, "fraX");
    EXPECT_EQ(captions(s), (QStringList{"", "A"}));
    EXPECT_EQ(s.Frame(1), QString());
    EXPECT_EQ(s.CaptionId(1), 0);
    EXPECT_EQ(s.Frame(2), "fraA");
}

TEST(TabStrip, SelectingSwitchesFramesAndRaisesClickOnce)
{
    StripWindow w;
    // The spy is attached before FormLoad, so a count of 1 after the first switch also shows that
    // opening raised no Click.
    QSignalSpy click(w.strip, &nTabStrip::Click);
    w.strip->FormLoad();
    EXPECT_EQ(w.strip->boundFrame(1), w.pages[0]); // case and spaces ignored
    EXPECT_EQ(w.strip->boundFrame(3), w.pages[2]);
    EXPECT_TRUE(w.pages[0]->isTabStrip());
    // isHidden() is used because the form isn't shown in this test, and isVisible() would be false
    // for every frame.
    EXPECT_FALSE(w.pages[0]->isHidden());
    EXPECT_TRUE(w.pages[1]->isHidden());

    w.strip->setTabSelected(2);
    EXPECT_EQ(click.count(), 1);
    EXPECT_TRUE(w.pages[0]->isHidden());
    EXPECT_FALSE(w.pages[1]->isHidden());
    EXPECT_EQ(w.pages[1]->geometry(), w.strip->clientRect());
    const int h = QFontMetrics(w.strip->font()).boundingRect("1").height();
    // The client area is in the form's coordinates. The strip sits at 10, 10 and measures 300 by
    // 200, so one pixel goes at each side and one at the bottom, and h + 5 at the top. With h = 10
    // that is x 11, y 25, width 298, height 184. ClientWidth counts 15 units to the pixel, so it
    // gives 4470.
    EXPECT_EQ(w.strip->clientRect(), QRect(11, 10 + h + 5, 298, 200 - (h + 6)));
    EXPECT_EQ(w.strip->ClientWidth(), 298 * 15);

    // already selected, disabled or out of range: nothing
    w.strip->setTabEnabled(3, false);
    for (int v : {2, 3, 0, 4}) w.strip->setTabSelected(v);
    EXPECT_EQ(w.strip->TabSelected(), 2);
    EXPECT_EQ(click.count(), 1);

    // disabling the selected tab falls back to tab 1
    w.strip->setTabEnabled(2, false);
    // Falling back is a real switch: it raises Click a second time and swaps the frames.
    EXPECT_EQ(w.strip->TabSelected(), 1);
    EXPECT_EQ(click.count(), 2);
    EXPECT_FALSE(w.pages[0]->isHidden());
    EXPECT_TRUE(w.pages[1]->isHidden());
    EXPECT_FALSE(w.strip->TabEnabled(2));
}

TEST(TabStrip, OpeningPlacesTheSelectedPageOverTheClientArea)
{
    // pages beside the strip and pages inside it: on opening, the selected one covers the
    // client area, not the window's corner, and follows the strip when it moves
    for (bool inside : {false, true}) {
        SCOPED_TRACE(inside);
        StripWindow w;
        if (inside)
            for (nFrame* p : w.pages) p->setParent(w.strip);
        w.form.show();
        w.strip->FormLoad();
        // A frame's geometry is relative to its parent, which is the form in one pass and the
        // strip in the other. Mapping it to the form lets both passes be compared with
        // clientRect().
        const auto placed = [&](nFrame* p) {
            return QRect(p->parentWidget()->mapTo(&w.form, p->geometry().topLeft()), p->size());
        };
        EXPECT_FALSE(w.pages[0]->isHidden());
        EXPECT_EQ(placed(w.pages[0]), w.strip->clientRect());
        w.strip->setTabSelected(1); // already selected: no Click, still in place
        EXPECT_EQ(placed(w.pages[0]), w.strip->clientRect());
        w.strip->setGeometry(30, 40, 320, 220);
        EXPECT_EQ(placed(w.pages[0]), w.strip->clientRect());
    }
}

TEST(TabStrip, MouseAndArrowKeys)
{
    StripWindow w;
    w.form.show();
    w.strip->grab(); // draws, recording the tabs' rectangles
    QSignalSpy click(w.strip, &nTabStrip::Click);
    w.strip->setTabEnabled(2, false);

    QTest::mouseClick(w.strip, Qt::LeftButton, {}, w.strip->tabRect(2).center()); // disabled
    QTest::mouseClick(w.strip, Qt::LeftButton, {}, w.strip->tabRect(1).center()); // selected
    QTest::mouseClick(w.strip, Qt::LeftButton, {}, QPoint(5, 150));               // no tab
    EXPECT_EQ(click.count(), 0);
    QTest::mouseClick(w.strip, Qt::RightButton, {}, w.strip->tabRect(3).center());
    EXPECT_EQ(w.strip->TabSelected(), 3);
    EXPECT_EQ(click.count(), 1);

    QTest::keyClick(w.strip, Qt::Key_Left); // skips the disabled tab 2
    EXPECT_EQ(w.strip->TabSelected(), 1);
    // Keys and mouse differ here: clicking the selected tab raised nothing, but an arrow with
    // nowhere to go still raises Click. The count runs 1 for the right click on tab 3, 2 for the
    // move to tab 1, 3 for this key and 4 for the move back to tab 3.
    QTest::keyClick(w.strip, Qt::Key_Left); // none before: stays, Click still raised
    EXPECT_EQ(w.strip->TabSelected(), 1);
    EXPECT_EQ(click.count(), 3);
    QTest::keyClick(w.strip, Qt::Key_Right);
    EXPECT_EQ(w.strip->TabSelected(), 3);
    EXPECT_EQ(click.count(), 4);
}

TEST(TabStrip, StoredPropertiesStartOnTabOne)
{
    StripWindow w;
    w.strip->setTabWidth(2, 80);
    w.strip->setTabSelected(3);
    w.strip->setTabEnabled(2, false);
    QStringList changed = w.strip->takeChanged();
    EXPECT_TRUE(changed.contains("TabWidth2"));
    EXPECT_TRUE(changed.contains("TabSelected"));
    EXPECT_TRUE(changed.contains("TabEnabled2"));
    const QVariantMap bag = w.strip->writeProperties();
    EXPECT_EQ(bag.value("TabSelected").toInt(), 3);
    nTabStrip loaded;
    loaded.readProperties(bag);
    EXPECT_EQ(loaded.Tabs(), 3);
    // The bag holds 3 as the selected tab, but a loaded strip opens on tab 1. Tab 2, disabled
    // before the bag was written, comes back enabled.
    EXPECT_EQ(loaded.TabSelected(), 1);
    EXPECT_EQ(captions(loaded), captions(*w.strip));
    EXPECT_EQ(loaded.TabWidth(2), 80);
    EXPECT_TRUE(loaded.TabEnabled(2));
    EXPECT_EQ(loaded.BackColor(), 16383743);
    EXPECT_EQ(loaded.BorderStyle(), int(BorderSingle));
}

TEST(Menu, FocusSelectsOneEntryAndArrowsWalkTheMenu)
{
    ctltest::resetShared();
    ctltest::Window win;
    nMenu* m[3];
    QSignalSpy* sel[3];
    for (int i = 0; i < 3; ++i) {
        m[i] = win.add(new nMenu);
        sel[i] = new QSignalSpy(m[i], &nMenu::SelectedEvent);
    }
    // Selection follows focus here, so the window must be active and the pending events processed
    // before the entries are checked.
    win.showActive();
    m[0]->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(m[0]->Selected());
    EXPECT_EQ(sel[0]->count(), 1);

    QTest::keyClick(m[0], Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_TRUE(m[1]->hasFocus());
    EXPECT_TRUE(m[1]->Selected());
    EXPECT_FALSE(m[0]->Selected());
    // Losing the selection raises nothing: entry 0 stays at 1 while entry 1 gets its own event.
    EXPECT_EQ(sel[0]->count(), 1);
    EXPECT_EQ(sel[1]->count(), 1);
    EXPECT_EQ(sel[2]->count(), 0);

    QTest::keyClick(m[1], Qt::Key_Left);
    QApplication::processEvents();
    EXPECT_TRUE(m[0]->hasFocus());
    EXPECT_EQ(sel[0]->count(), 2); // raised again on each focus

    m[0]->setSelected(false); // clearing raises nothing
    EXPECT_FALSE(m[0]->Selected() || m[1]->Selected() || m[2]->Selected());
    EXPECT_EQ(sel[0]->count(), 2);
    // Selecting from code raises the event too, with no change of focus.
    m[2]->setSelected(true);
    EXPECT_EQ(sel[2]->count(), 1);
    for (auto* s : sel) delete s;
}

TEST(Menu, KeysMouseAndProperties)
{
    nMenu m;
    QSignalSpy click(&m, &nMenu::Click), esc(&m, &nMenu::KeyEscape);
    QList<int> pressed, downs;
    QObject::connect(&m, &nMenu::KeyPress, [&](int& k) { pressed << k; });
    QObject::connect(&m, &nMenu::KeyDown, [&](int& k, int&) { downs << k; });
    QTest::keyClick(&m, Qt::Key_Escape);
    EXPECT_EQ(esc.count(), 1);
    EXPECT_EQ(click.count(), 0);
    QTest::keyClick(&m, Qt::Key_Return);
    EXPECT_EQ(click.count(), 1);
    QTest::keyClick(&m, Qt::Key_A);
    // KeyPress carries character codes and KeyDown carries Qt key codes, so the same A key arrives
    // as 'a' (97) in one and Qt::Key_A (65) in the other.
    EXPECT_EQ(pressed, (QList<int>{27, 13, 'a'}));
    EXPECT_EQ(downs, (QList<int>{Qt::Key_Escape, Qt::Key_Return, Qt::Key_A}));
    QTest::mouseDClick(&m, Qt::LeftButton);
    // A whole double click adds one Click, not two.
    EXPECT_EQ(click.count(), 2);
    m.DoClick();
    EXPECT_EQ(click.count(), 3);

    EXPECT_EQ(m.BackColor(), 16777215);
    EXPECT_FALSE(m.Selected());
    EXPECT_FALSE(m.HelpStatus().isValid()); // empty when 0
    m.setHelpStatus(" 12 ");
    EXPECT_EQ(m.HelpStatus().toInt(), 12);
    m.setTitle("Empresa|Uno");
    m.setCaption("Nómina semanal");
    m.setTitleId(5);
    m.setSelected(true);
    nMenu loaded;
    // The spy is attached before the load, so a count of 0 covers the load itself.
    QSignalSpy loadedSel(&loaded, &nMenu::SelectedEvent);
    loaded.readProperties(m.writeProperties());
    EXPECT_EQ(loaded.Title(), "Empresa|Uno");
    EXPECT_EQ(loaded.Caption(), "Nómina semanal");
    EXPECT_EQ(loaded.TitleId(), 5);
    EXPECT_EQ(loaded.HelpStatus().toInt(), 12);
    EXPECT_TRUE(loaded.Selected());
    EXPECT_TRUE(m.Selected()); // a loaded selection clears no other entry
    EXPECT_EQ(loadedSel.count(), 0);
    EXPECT_TRUE(m.takeChanged().contains("Title"));
}

TEST(TabStrip, PropertyPageEditsInsertsAndRemovesTabs)
{
    ctltest::LibBoxes boxes;
    nTabStrip s;
    s.setCaption(1, "General");
    TabsPage page;
    page.SelectionChanged(&s);
    EXPECT_EQ(page.current(), 1);
    EXPECT_EQ(page.txtCaption->text(), "General");
    // Filling the fields from the strip must not count as an edit.
    EXPECT_FALSE(page.Changed());
    page.txtCaption->setText("Generales");
    page.txtWidth->setText("60");
    EXPECT_TRUE(page.Changed());
    page.cmdAdd->click(); // applies, then a new tab after the current one
    EXPECT_EQ(s.Caption(1), "Generales");
    EXPECT_EQ(s.TabWidth(1), 60);
    EXPECT_EQ(s.Tabs(), 2);
    EXPECT_EQ(page.current(), 2);
    EXPECT_TRUE(page.txtCaption->text().isEmpty());
    page.txtIndex->setText("7"); // out of range: put back
    // Setting the text from code doesn't make a QLineEdit emit editingFinished, so the test raises
    // it by hand to run the range check.
    emit page.txtIndex->editingFinished();
    EXPECT_EQ(page.txtIndex->text(), "2");
    page.cmdNext->click(); // last tab: nothing
    EXPECT_EQ(page.current(), 2);
    // The added tab has no caption, so it can be removed without the prompt that a captioned last
    // tab would bring.
    page.cmdDelete->click();
    EXPECT_EQ(s.Tabs(), 1);
    EXPECT_EQ(page.current(), 1);
    EXPECT_EQ(page.txtCaption->text(), "Generales");
    EXPECT_TRUE(boxes.prompts.isEmpty());
}
