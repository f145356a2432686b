// nText: typing into real fields by edit type, and the protocol of leaving a field.
#include "ControlsTestUtil.h"
#include "controls/nText.h"

#include <QLineEdit>

namespace {

class TextKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        ctltest::resetShared();
        field = win.add(new nText);
        field->setObjectName(QStringLiteral("txtCampo"));
        next = win.add(new QLineEdit);
        win.showActive();
        next->setFocus();
        QApplication::processEvents();
    }
    void enter()
    {
        field->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(field->isEditing());
    }
    QString typed(const char* keys)
    {
        QTest::keyClicks(field->editBox(), QString::fromUtf8(keys));
        return field->editBox()->text();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(field->editBox(), k, m); }
    int caret() const { return field->editBox()->cursorPosition(); }

    ctltest::LibBoxes boxes;
    ctltest::Window win;
    nText* field = nullptr;
    QLineEdit* next = nullptr;
};

TEST_F(TextKeys, DateTypedOverItsMask)
{
    field->setEdit(nText::fecha);
    enter();
    EXPECT_EQ(typed("7"), QStringLiteral("07/ "));
    EXPECT_EQ(caret(), 4);
    EXPECT_EQ(typed("5"), QStringLiteral("07/ 5/"));
    key(Qt::Key_Return);
    // the missing year comes from today
    EXPECT_EQ(field->storedText().toDate(), QDate(QDate::currentDate().year(), 5, 7));
    EXPECT_TRUE(next->hasFocus());
}

TEST_F(TextKeys, DateYearsAndRefusedDigits)
{
    struct Case {
        const char* keys;
        const char* shown;
        bool beep;
    };
    const Case cases[] = {
        {"01030", "01/03/200", false},    // 0 at the start of the year gives 200
        {"01039", "01/03/199", false},    // 9 gives 199
        {"010315", "01/03/2015", false},  // 1 then 5 gives 2015
        {"010325", "01/03/2", true},      // after 2 only 0
        {"35", "3", true},                // day 35 refused
        {"00", "0", true},                // day 00 refused
        {"0113", "01/1", true},           // month 13 refused
        {"01/2", "01/02/", false},        // "/" jumps to the next part
    };
    field->setEdit(nText::fecha);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        enter();
        field->editBox()->clear();
        const int beeps = NewModule::beepCount();
        EXPECT_EQ(typed(c.keys), QString::fromUtf8(c.shown));
        EXPECT_EQ(NewModule::beepCount() > beeps, c.beep);
        key(Qt::Key_Backtab);
        QApplication::processEvents();
    }
}

TEST_F(TextKeys, DateCompletionOnLeaving)
{
    field->setEdit(nText::fecha);
    field->setDefault(QDate(2024, 6, 15));
    enter();
    typed("0304");
    key(Qt::Key_Tab);
    EXPECT_EQ(field->storedText().toDate(), QDate(2024, 4, 3));
    field->setFocus();
    QApplication::processEvents();
    field->editBox()->clear();
    typed("31021");
    // 31/02/... cannot be a date: refused with a beep, the old value stays and the field keeps the focus
    const int beeps = NewModule::beepCount();
    key(Qt::Key_Return);
    EXPECT_GT(NewModule::beepCount(), beeps);
    EXPECT_EQ(field->storedText().toDate(), QDate(2024, 4, 3));
    EXPECT_TRUE(field->isEditing());
}

TEST_F(TextKeys, HourMaskAndLimits)
{
    field->setEdit(nText::hora);
    enter();
    EXPECT_EQ(typed("7"), QStringLiteral("07:"));
    EXPECT_EQ(typed("7"), QStringLiteral("07:07"));
    key(Qt::Key_Tab);
    EXPECT_EQ(field->storedText().toString(), QStringLiteral("0707"));
    field->setFocus();
    QApplication::processEvents();
    field->editBox()->clear();
    EXPECT_EQ(typed("25"), QStringLiteral("2")); // 25 h refused
    EXPECT_EQ(typed("4"), QStringLiteral("24:"));
    EXPECT_EQ(typed("3"), QStringLiteral("24:3"));
    EXPECT_EQ(typed("0"), QStringLiteral("24:30"));
    // 24:30 is not a time of day
    key(Qt::Key_Return);
    EXPECT_EQ(field->storedText().toString(), QStringLiteral("0707"));
    field->editBox()->clear();
    typed("24");
    key(Qt::Key_Home);
    key(Qt::Key_Return);
    EXPECT_EQ(field->storedText().toString(), QStringLiteral("2400"));
}

TEST_F(TextKeys, NumbersWithinMaxLength)
{
    field->setEdit(nText::numeros);
    field->setMaxLength(5.2);
    enter();
    const int beeps = NewModule::beepCount();
    EXPECT_EQ(typed("123456"), QStringLiteral("12345"));
    EXPECT_EQ(NewModule::beepCount(), beeps + 1);
    EXPECT_EQ(typed(".129"), QStringLiteral("12345.12"));
    EXPECT_EQ(NewModule::beepCount(), beeps + 2);
    // a point typed in the middle moves the point there: in overwrite mode it takes the place of
    // the digit under the caret; in insert mode the decimals beyond two are cut
    struct Point {
        const char* text;
        int caret;
        bool insert;
        const char* shown;
    };
    const Point points[] = {
        {"24680", 2, false, "24.80"}, {"24680", 2, true, "24.68"},   {"246.80", 1, false, "2.80"},
        {"246.80", 1, true, "2.80"},  {"24680", 5, false, "24680."}, {"24680", 0, false, ".46"},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.text);
        if (p.insert) key(Qt::Key_Insert);
        field->editBox()->setText(QString::fromUtf8(p.text));
        field->editBox()->setCursorPosition(p.caret);
        EXPECT_EQ(typed("."), QString::fromUtf8(p.shown));
        if (p.insert) key(Qt::Key_Insert);
    }
    field->editBox()->setText(QStringLiteral("24.68"));
    // "-" without EditNumeroNegativo is ignored; with it, twice leaves the number positive
    EXPECT_EQ(typed("-"), QStringLiteral("24.68"));
    field->setEditNumeroNegativo(true);
    EXPECT_EQ(typed("-"), QStringLiteral("-24.68"));
    EXPECT_EQ(typed("-"), QStringLiteral("24.68"));
    key(Qt::Key_End);
    key(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(field->storedText().toDouble(), 24.68);
}

TEST_F(TextKeys, NumberTooWideIsRefusedNotCut)
{
    field->setEdit(nText::numeros);
    field->setMaxLength(3);
    field->setText(12);
    enter();
    field->editBox()->setText(QStringLiteral("4567"));
    field->editBox()->end(false);
    key(Qt::Key_Return);
    EXPECT_EQ(field->storedText().toDouble(), 12.0);
}

TEST_F(TextKeys, RfcAndCurpMasks)
{
    field->setEdit(nText::RFC);
    enter();
    EXPECT_EQ(typed("GODE561231GR8"), QStringLiteral("GODE-561231-GR8"));
    field->editBox()->clear();
    // a digit at the fourth place turns it into a company code
    EXPECT_EQ(typed("ABC8"), QStringLiteral(" ABC-8"));
    key(Qt::Key_Backtab);
    QApplication::processEvents();

    field->setEdit(nText::CURP);
    enter();
    const int beeps = NewModule::beepCount();
    EXPECT_EQ(typed("GODE5612X31HDF"), QStringLiteral("GODE561231HDF"));
    EXPECT_EQ(NewModule::beepCount(), beeps + 1);
    // Backspace in the middle jumps to the start of the previous group
    field->editBox()->setCursorPosition(8);
    key(Qt::Key_Backspace);
    EXPECT_EQ(caret(), 4);
    EXPECT_EQ(field->editBox()->text(), QStringLiteral("GODE561231HDF"));
}

TEST_F(TextKeys, CompleteRfcWithAWrongCheckDigitIsQuestioned)
{
    // GODE561231GR: the check digit is 8
    struct Case {
        int caret; // -1: where typing left it, at the end
        int answer;
        bool asked;
        const char* stored;
    };
    const Case cases[] = {
        {-1, NewModule::vbYes, true, "GODE561231GR9"},
        {-1, NewModule::vbNo, true, "PREVIO"},
        {12, 0, false, "GODE561231"}, // the caret inside the homonym key drops it
        {13, 0, false, "GODE561231"},
    };
    field->setEdit(nText::RFC);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caret);
        field->setText(QStringLiteral("PREVIO"));
        field->setValidarRFC(true);
        enter();
        field->editBox()->clear();
        EXPECT_EQ(typed("GODE561231GR9"), QStringLiteral("GODE-561231-GR9"));
        if (c.caret >= 0) field->editBox()->setCursorPosition(c.caret);
        boxes.prompts.clear();
        boxes.answers = {c.answer};
        key(Qt::Key_Tab);
        if (c.asked) {
            ASSERT_EQ(boxes.prompts.size(), 1);
            EXPECT_EQ(boxes.prompts[0], QStringLiteral("No checa el dígito verificador 9 contra 8.\r\n¿Lo dejamos así?"));
            EXPECT_EQ(boxes.titles.last(), QStringLiteral("Validar RFC"));
        } else {
            EXPECT_TRUE(boxes.prompts.isEmpty());
        }
        EXPECT_EQ(field->storedText().toString(), QString::fromUtf8(c.stored));
        if (c.answer == NewModule::vbNo) {
            // back at the start: leaving again asks again, it never drops the key unasked
            EXPECT_TRUE(field->isEditing());
            EXPECT_EQ(caret(), 0);
            boxes.answers = {NewModule::vbNo};
            key(Qt::Key_Tab);
            EXPECT_EQ(boxes.prompts.size(), 2);
            EXPECT_EQ(field->storedText().toString(), QStringLiteral("PREVIO"));
        }
        if (field->isEditing()) key(Qt::Key_Backtab);
        QApplication::processEvents();
    }
}

TEST_F(TextKeys, AlphabeticFiltersAndOverwrite)
{
    field->setEditAlfabeticoFiltro(nText::SoloDigitos);
    enter();
    EXPECT_EQ(typed("a1b2"), QStringLiteral("12"));
    field->setEditAlfabeticoFiltro(nText::Ninguno);
    field->setEditMayusculas(true);
    field->editBox()->clear();
    EXPECT_EQ(typed("abcdef"), QStringLiteral("ABCDEF"));
    // overwrite: a typed character replaces the one under the caret
    field->editBox()->setCursorPosition(1);
    EXPECT_EQ(typed("x"), QStringLiteral("AXCDEF"));
    key(Qt::Key_Insert);
    EXPECT_EQ(typed("y"), QStringLiteral("AXYCDEF"));
    // Enter keeps what stands left of the caret
    field->editBox()->setCursorPosition(3);
    key(Qt::Key_Return);
    EXPECT_EQ(field->storedText().toString(), QStringLiteral("AXY"));
}

// The limit stops typing; it never cuts a longer value the program put in the box. Passing through
// by Tab keeps it whole; typing adds nothing to it while it is longer than the limit, Backspace
// removes one character where the caret stands, and once below the limit typing stops at it.
TEST_F(TextKeys, ValueLongerThanTheLimitIsKeptWhole)
{
    field->setMaxLength(5);
    field->setText(QStringLiteral("ABCDEFGH"));
    enter();
    EXPECT_EQ(field->editBox()->text(), QStringLiteral("ABCDEFGH"));
    key(Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(field->storedText().toString(), QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(field->Text().toString(), QStringLiteral("ABCDEFGH"));

    enter();
    key(Qt::Key_End);
    EXPECT_EQ(typed("X"), QStringLiteral("ABCDEFGH"));
    field->editBox()->setCursorPosition(3);
    key(Qt::Key_Backspace);
    EXPECT_EQ(field->editBox()->text(), QStringLiteral("ABDEFGH"));
    EXPECT_EQ(caret(), 2);
    EXPECT_EQ(typed("c"), QStringLiteral("ABcEFGH")); // over the character under the caret
    key(Qt::Key_Insert);
    EXPECT_EQ(typed("x"), QStringLiteral("ABcEFGH"));
    key(Qt::Key_Insert);
    field->editBox()->setSelection(2, 4);
    key(Qt::Key_Backspace);
    EXPECT_EQ(field->editBox()->text(), QStringLiteral("ABH"));
    key(Qt::Key_End);
    EXPECT_EQ(typed("1234"), QStringLiteral("ABH12"));
    key(Qt::Key_Tab);
    EXPECT_EQ(field->storedText().toString(), QStringLiteral("ABH12"));
}

TEST_F(TextKeys, OneCharacterFieldReplacesItsCharacter)
{
    field->setMaxLength(1);
    enter();
    EXPECT_EQ(typed("a"), QStringLiteral("a"));
    EXPECT_EQ(typed("b"), QStringLiteral("b"));
    key(Qt::Key_Backspace);
    EXPECT_TRUE(field->editBox()->text().isEmpty());
}

TEST_F(TextKeys, EventsInOrderAndRefusalByTheWindow)
{
    QStringList events;
    bool refuse = true;
    QObject::connect(field, &nText::Validar, [&](QVariant& v, bool& cancel) {
        events << QStringLiteral("Validar:") + v.toString();
        cancel = refuse;
    });
    QObject::connect(field, &nText::Descripcion, [&](QString&) { events << QStringLiteral("Descripcion"); });
    QObject::connect(field, &nText::Modificado, [&] { events << QStringLiteral("Modificado"); });
    field->setText(QStringLiteral("OLD"));
    enter();
    field->editBox()->clear();
    typed("NEW");
    const int beeps = NewModule::beepCount();
    key(Qt::Key_Tab);
    // refused: the field keeps the focus, the old value and the typed text
    EXPECT_EQ(events, QStringList{QStringLiteral("Validar:NEW")});
    EXPECT_GT(NewModule::beepCount(), beeps);
    EXPECT_EQ(field->storedText().toString(), QStringLiteral("OLD"));
    EXPECT_EQ(field->editBox()->text(), QStringLiteral("NEW"));
    EXPECT_EQ(caret(), 0);
    EXPECT_TRUE(field->isEditing());
    events.clear();
    refuse = false;
    key(Qt::Key_Tab);
    EXPECT_EQ(events, (QStringList{QStringLiteral("Validar:NEW"), QStringLiteral("Descripcion"), QStringLiteral("Modificado")}));
    EXPECT_TRUE(field->isModificado());
    EXPECT_EQ(field->LastKey(), 13);
    EXPECT_TRUE(next->hasFocus());
    // the same value again: no Modificado
    events.clear();
    field->setFocus();
    QApplication::processEvents();
    key(Qt::Key_Tab);
    EXPECT_EQ(events, (QStringList{QStringLiteral("Validar:NEW"), QStringLiteral("Descripcion")}));
    EXPECT_TRUE(field->isModificado()); // the earlier change stays marked
}

TEST_F(TextKeys, ShiftTabDropsTheTypedText)
{
    int validar = 0;
    QObject::connect(field, &nText::Validar, [&](QVariant&, bool&) { ++validar; });
    field->setText(QStringLiteral("A"));
    next->setFocus();
    QApplication::processEvents();
    validar = 0;
    enter();
    typed("ZZZ");
    key(Qt::Key_Backtab);
    QApplication::processEvents();
    EXPECT_EQ(validar, 0);
    EXPECT_EQ(field->storedText().toString(), QStringLiteral("A"));
    EXPECT_EQ(field->LastKey(), 27);
    EXPECT_FALSE(field->isEditing());
}

TEST_F(TextKeys, ClickElsewhereValidates)
{
    field->setEdit(nText::fecha);
    field->setText(QDate(2020, 1, 2));
    enter();
    field->editBox()->setText(QStringLiteral("99/99/9999"));
    next->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(field->storedText().toDate(), QDate(2020, 1, 2));
    EXPECT_EQ(field->CurrentText(), QStringLiteral("02/01/2020"));
}

TEST_F(TextKeys, EscapeRestoresThenLeavesAndClosesWithCancel)
{
    ctltest::Window form;
    auto* t = form.add(new nText);
    auto* other = form.add(new QLineEdit);
    Q_UNUSED(other);
    t->setText(QStringLiteral("keep"));
    t->setCancel(true);
    t->ParentForm = &form;
    form.showActive();
    t->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(t->editBox(), QStringLiteral("xy"));
    QTest::keyClick(t->editBox(), Qt::Key_Escape);
    EXPECT_EQ(t->editBox()->text(), QStringLiteral("keep"));
    EXPECT_TRUE(t->isEditing());
    EXPECT_TRUE(form.isVisible());
    QTest::keyClick(t->editBox(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(t->storedText().toString(), QStringLiteral("keep"));
}

TEST_F(TextKeys, ComboListFiltersAndChooses)
{
    field->setEdit(nText::ComboList);
    field->AddItem(QStringLiteral("Casa Roja"), {}, 1);
    field->AddItem(QStringLiteral("Casa Verde"), {}, 2);
    field->AddItem(QStringLiteral("Perro"), {}, 3);
    enter();
    typed("ver");
    EXPECT_EQ(field->visibleCount(), 1);
    EXPECT_EQ(field->visibleText(1), QStringLiteral("Casa Verde"));
    // a character that matches nothing stops counting
    typed("q");
    EXPECT_EQ(field->visibleCount(), 1);
    key(Qt::Key_Return);
    EXPECT_EQ(field->storedText().toInt(), 2);
    EXPECT_EQ(field->FormatText(), QStringLiteral("Casa Verde"));
}

TEST_F(TextKeys, ComboListArrowsMoveTheHighlight)
{
    field->setEdit(nText::ComboList);
    for (int i = 1; i <= 20; ++i) field->AddItem(QStringLiteral("Item %1").arg(i), {}, i);
    field->setComboMax(8);
    int clicks = 0;
    QObject::connect(field, &nText::Click, [&clicks] { ++clicks; });
    enter();
    key(Qt::Key_F2);
    ASSERT_TRUE(field->popUpVisible());
    EXPECT_EQ(field->selectedRow(), 1);
    key(Qt::Key_Down);
    key(Qt::Key_PageDown);
    EXPECT_EQ(field->selectedRow(), 10);
    EXPECT_EQ(field->editBox()->text(), QStringLiteral("Item 10"));
    EXPECT_EQ(clicks, 2);
    key(Qt::Key_Return);
    EXPECT_EQ(field->storedText().toInt(), 10);
}

// A choice made by keys and accepted on leaving reaches the window as a mouse choice does: by
// Click, with the chosen value already in Text. The program's own settings raise none.
TEST_F(TextKeys, ListChoiceByKeysRaisesClickWithTheChosenValue)
{
    struct Choice {
        const char* name;
        nText::nTextEditType edit;
        const char* keys; // typed after entering; "^" is F2 (the list opens), "v" the Down key
        Qt::Key exit;
        QVariant chosen; // Text when the last Click came; invalid: no Click
        const char* stored;
    };
    const Choice choices[] = {
        {"first letter, Tab", nText::ComboList, "p", Qt::Key_Tab, 3, "3"},
        {"first letter, Enter", nText::ComboList, "p", Qt::Key_Return, 3, "3"},
        {"arrow, Tab", nText::ComboList, "^v", Qt::Key_Tab, 2, "2"},
        {"nothing changed, Tab", nText::ComboList, "", Qt::Key_Tab, QVariant(), "1"},
        {"typed the same choice", nText::ComboList, "roja", Qt::Key_Tab, QVariant(), "1"},
        {"key list, first letter", nText::ComboCatalogo, "p", Qt::Key_Tab, 3, "3"},
        {"free list, arrows", nText::ComboDropDown, "^vv", Qt::Key_Tab, QStringLiteral("Casa Verde"), "Casa Verde"},
        {"free list, a text of its own", nText::ComboDropDown, "^gato", Qt::Key_Tab, QVariant(), "gato"},
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.name);
        auto* f = win.add(new nText);
        f->show();
        f->setEdit(c.edit);
        f->AddItem(QStringLiteral("Casa Roja"), {}, 1);
        f->AddItem(QStringLiteral("Casa Verde"), {}, 2);
        f->AddItem(QStringLiteral("Perro"), {}, 3);
        QVariant seen;
        int clicks = 0;
        QObject::connect(f, &nText::Click, [&] {
            ++clicks;
            seen = f->Text();
        });
        // set by the program: no Click
        f->setListIndex(1);
        f->setListIndex(0);
        f->setListIndex(1);
        EXPECT_EQ(clicks, 0);
        f->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(f->isEditing());
        for (const char* k = c.keys; *k; ++k) {
            if (*k == '^') QTest::keyClick(f->editBox(), Qt::Key_F2);
            else if (*k == 'v') QTest::keyClick(f->editBox(), Qt::Key_Down);
            else QTest::keyClick(f->editBox(), *k);
        }
        QTest::keyClick(f->editBox(), c.exit);
        QApplication::processEvents();
        EXPECT_FALSE(f->isEditing());
        EXPECT_EQ(f->storedText().toString(), QString::fromUtf8(c.stored));
        if (c.chosen.isValid()) {
            EXPECT_GE(clicks, 1);
            EXPECT_EQ(seen.toString(), c.chosen.toString()) << "the last Click saw the accepted choice";
        } else {
            EXPECT_EQ(clicks, 0);
        }
        delete f;
    }
}

TEST_F(TextKeys, NssDigitsOnly)
{
    field->setEdit(nText::nss);
    enter();
    EXPECT_EQ(typed("12a34567890"), QStringLiteral("1234567890"));
    key(Qt::Key_End);
    key(Qt::Key_Return);
    // ten digits: the check digit is appended
    EXPECT_EQ(field->storedText().toString().length(), 11);
}

TEST_F(TextKeys, SelectionKeepsWhatWasTypedAndRefusesWhatIsNoSelection)
{
    field->setEdit(nText::Seleccion);
    field->setCaption(QStringLiteral("No de empleado :"));
    // blanks are no key of the box: " 1-3 " arrives as "1-3"
    const struct {
        const char* keys;
        const char* kept;
    } kept[] = {{"5", "5"}, {" 1-3 ", "1-3"}, {"3,9", "3,9"}, {"1-8,12", "1-8,12"}, {"8-1", "8-1"}};
    for (const auto& c : kept) {
        SCOPED_TRACE(c.keys);
        next->setFocus();
        QApplication::processEvents();
        enter();
        field->editBox()->clear();
        typed(c.keys);
        key(Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(field->Text().toString(), QString::fromUtf8(c.kept));
        EXPECT_TRUE(next->hasFocus());
    }
    EXPECT_TRUE(boxes.prompts.isEmpty()) << boxes.prompts.join(QLatin1Char('\n')).toStdString();

    for (const char* bad : {"5-", "3--4", "1,,2", "1,", "-5"}) {
        SCOPED_TRACE(bad);
        boxes.prompts.clear();
        next->setFocus();
        QApplication::processEvents();
        enter();
        field->editBox()->clear();
        typed(bad);
        key(Qt::Key_Tab);
        QApplication::processEvents();
        // refused by name, the entry goes on with the text as typed
        ASSERT_EQ(boxes.prompts.size(), 1);
        EXPECT_EQ(boxes.prompts.first(), QStringLiteral("La selección de \"No de empleado\" no es válida: escriba números o rangos "
                                                         "separados por comas (por ejemplo 1,3,5-12)."));
        EXPECT_TRUE(field->isEditing());
        EXPECT_EQ(field->editBox()->text(), QString::fromUtf8(bad));
        // left by a click, the box keeps the refused text: never an empty selection of everyone
        next->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        EXPECT_FALSE(field->isEditing());
        EXPECT_EQ(field->Text().toString(), QString::fromUtf8(bad));
    }
}

// A stored selection the box would refuse typed is the program's to judge: passed through untouched
// it is kept without a question; once the clerk changes it, what he typed is questioned as ever.
TEST_F(TextKeys, UntouchedStoredSelectionIsNotQuestioned)
{
    field->setEdit(nText::Seleccion);
    field->setCaption(QStringLiteral("Filtro por turno 1"));
    field->setText(QStringLiteral("1,2,"));
    enter();
    key(Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_TRUE(boxes.prompts.isEmpty()) << boxes.prompts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(field->Text().toString(), QStringLiteral("1,2,"));
    EXPECT_FALSE(field->isModificado());

    enter();
    key(Qt::Key_End);
    typed(",");
    key(Qt::Key_Tab);
    EXPECT_EQ(boxes.prompts.size(), 1);
    EXPECT_TRUE(field->isEditing());
    EXPECT_EQ(field->editBox()->text(), QStringLiteral("1,2,,"));
}

} // namespace

// Punctuation is typed as itself: its key is none of the navigation keys whose codes its
// character shares ('(' and Down, '&' and Up, '-' and Insert, '.' and Delete).
TEST_F(TextKeys, PunctuationIsTypedNotTakenForNavigation)
{
    enter();
    EXPECT_EQ(typed("f(x)&y!%#$\"'"), QStringLiteral("f(x)&y!%#$\"'"));
    EXPECT_TRUE(field->isEditing());
    // still overwriting after a '-': it replaces the characters under the caret
    field->editBox()->setText(QStringLiteral("abc"));
    field->editBox()->setCursorPosition(1);
    EXPECT_EQ(typed("-x"), QStringLiteral("a-x"));
    key(Qt::Key_Return);
    EXPECT_EQ(field->storedText().toString(), QStringLiteral("a-x"));

    // a '.' in a date box is refused, never a Delete that empties it
    field->setEdit(nText::fecha);
    enter();
    EXPECT_EQ(typed("17"), QStringLiteral("17/"));
    EXPECT_EQ(typed("."), QStringLiteral("17/"));
}
