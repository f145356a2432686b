// The account bar and the account-code entry together on both engines: walking codes in text
// order, deleting an account with its sub-accounts, saving, the access letters, typing a code
// level by level and the statement pieces the entry completes.
#include "ControlsTestUtil.h"
#include "common/TestDb.h"
#include "controls/frmCuenta.h"
#include "controls/nBarraCuenta.h"
#include "controls/nControlFactory.h"
#include "controls/nCuenta.h"
#include "controls/nText.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// Fixture for the tests that need a database. It puts a bar, an entry, a description box and a
// plain line edit in one window over an empty [CAT CCDP] table, so a test adds its rows and then
// drives the controls as a user would. The save path runs from the bar's Grabar signal through the
// handler in SetUp to the entry's SQLmake, and the bar then works with the finished statement.
class CuentaTest : public ctltest::LibDbTest {
protected:
    void SetUp() override
    {
        // The base class comes first because it provides the connection that cnn() returns.
        ctltest::LibDbTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // body would go on to create tables on an engine that was skipped.
        if (IsSkipped()) return;
        // A CREATE TABLE has no meaningful row count, so any result from zero up is accepted.
        ASSERT_GE(cnn().execute(QStringLiteral("CREATE TABLE [CAT CCDP] ([CUENTA] varchar(12), [DESCRIP] varchar(40), "
                                               "[NIVEL] integer, [NIVELA] integer)")),
                  0);
        // The returned 1 is the catalogue's index. LookUpListPagesThroughTheAccounts relies on it
        // when it sets iCatalogo to 1, so another catalogue must not be registered before this
        // one.
        ASSERT_EQ(NewModule::AddCatalogo(QStringLiteral("CCDP,CAT CCDP|CUENTA,12|DESCRIP,30")), 1);
        w = new ctltest::Window;
        bar = w->add(new nBarraCuenta);
        entry = w->add(new nCuenta);
        entry->resize(600, 19);
        // The mask "99 999" makes two levels, one of two characters and one of three. Every code
        // the tests store has to fit that shape or be set directly through the bar.
        entry->readProperties({{QStringLiteral("CuentaFormato"), QStringLiteral("99 999")},
                               {QStringLiteral("AdoTabla"), QStringLiteral("CCDP")},
                               {QStringLiteral("WidthLabel"), 3000}});
        desc = w->add(new nText);
        desc->setAdoCampo(QStringLiteral("DESCRIP"));
        // A neutral place for the focus: moving here is how typeLevel leaves a level of the entry.
        other = w->add(new QLineEdit);
        bar->readProperties({{QStringLiteral("AdoTabla"), QStringLiteral("CCDP")}, {QStringLiteral("Formato"), QStringLiteral("99 999")}});
        // Stands in for the host window's save code. ssql is a reference, so what is written here
        // is what the bar gets back. The mode is recorded first, which lets a test tell whether a
        // save was asked for and of which kind.
        QObject::connect(bar, &nBarra::Grabar, [this](QString& ssql, int& mode, bool&) {
            saves << mode;
            // the host's statement, completed by the entry with the code and its level
            ssql = mode == sqlUpdate ? QStringLiteral("UPDATE [CAT CCDP] SET [DESCRIP] = ") + NewModule::quoteText(desc->Text().toString())
                                     : QStringLiteral("INSERT INTO [CAT CCDP] ([DESCRIP], [NIVELA]) VALUES (") +
                                           NewModule::quoteText(desc->Text().toString()) + QStringLiteral(", 0)");
            // The host's text names neither the code nor its level; SQLmake adds both. For 01 007
            // the insert becomes ([CUENTA], NIVEL, [DESCRIP], [NIVELA]) VALUES ('01 007', 2,
            // 'Empaque', 0), and an update gains a WHERE on the code, without which it would touch
            // every row.
            entry->SQLmake(ssql, mode);
        });
    }
    void TearDown() override
    {
        // The controls go before the base class tears down, while the connection still exists.
        // After a skipped SetUp the pointer is still null and the delete does nothing.
        delete w;
        ctltest::LibDbTest::TearDown();
    }
    // Each tuple is code, description and NIVELA. An ASSERT that fails in here leaves this helper
    // but not the calling test, which would carry on with fewer rows.
    void addRows(std::initializer_list<std::tuple<const char*, const char*, int>> rows)
    {
        for (const auto& [c, d, a] : rows) {
            const QString code = QString::fromUtf8(c);
            // NIVEL is derived from the blanks in the code: "01" has none and gets 1, "01 001" has
            // one and gets 2. Codes padded with trailing blanks would get too high a level, so
            // they can't be added this way.
            ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CAT CCDP] VALUES (?, ?, ?, ?)"),
                                    {code, QString::fromUtf8(d), int(code.count(QLatin1Char(' '))) + 1, a}),
                      1);
        }
    }
    qlonglong count() { return cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [CAT CCDP]")).toLongLong(); }
    void key(QWidget* target, const QString& text)
    {
        // The key code is 0 and just the text is filled in, so the receiver can recognise the
        // letter by its text alone. The event goes straight to the target, whatever has the focus.
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(target, &e);
    }
    // Types into a level and leaves it with Tab.
    void typeLevel(int level, const QString& text)
    {
        nText* t = entry->nivel(level);
        t->setFocus();
        // Lets the events that follow the focus change run before typing starts; the same is done
        // after leaving, so the caller sees the finished result.
        QApplication::processEvents();
        // The keys go to the inner edit box, since the level itself is a wrapper around it.
        QTest::keyClicks(t->editBox(), text);
        // Losing the focus is what makes the entry take the typed text, look it up and hand the
        // code to the bar.
        other->setFocus();
        QApplication::processEvents();
    }

    // The pointers start as null so that TearDown can run even when SetUp stopped early.
    ctltest::Window* w = nullptr;
    nBarraCuenta* bar = nullptr;
    nCuenta* entry = nullptr;
    nText* desc = nullptr;
    QLineEdit* other = nullptr;
    // The mode of each Grabar signal, in the order they came; empty means no save was requested.
    QList<int> saves;
};

TEST_P(CuentaTest, WalksCodesInTextOrderAndLoadsTheEntry)
{
    // Inserted out of order on purpose, so that a walk in storage order fails. In text order a
    // blank sorts before a digit, which gives 01, 01 001, 01 002, 011, 02: the sub-accounts of 01
    // come before 011.
    addRows({{"02", "Oficinas", 0}, {"01", "Planta", 0}, {"01 001", "Pintura", 1}, {"011", "Bodega", 1}, {"01 002", "Armado", 1}});
    bar->InitData();
    EXPECT_EQ(bar->Cuenta(), QStringLiteral("01"));
    EXPECT_EQ(entry->nivel(1)->storedText().toString(), QStringLiteral("01"));
    EXPECT_EQ(desc->Text().toString(), QStringLiteral("Planta"));

    // The counter is shared and may already be above zero, so the test compares against its
    // starting value.
    const int beeps = NewModule::beepCount();
    // Each step starts where the one before it ended. Button 5 goes to the first code, 6 to the
    // previous, 7 to the next and 8 to the last; a press past an end keeps the code and beeps.
    struct Step {
        int button;
        const char* cuenta;
        bool beep;
    } steps[] = {{7, "01 001", false}, {7, "01 002", false}, {7, "011", false}, {7, "02", false}, {7, "02", true},
                 {5, "01", false},     {6, "01", true},      {8, "02", false}, {6, "011", false}};
    int expected = beeps;
    for (const Step& s : steps) {
        bar->doBoton(s.button);
        if (s.beep) ++expected;
        EXPECT_EQ(bar->Cuenta(), QString::fromUtf8(s.cuenta)) << "button " << s.button;
        EXPECT_EQ(NewModule::beepCount(), expected) << "button " << s.button;
    }
    // the entry follows the bar: 01 002 spreads over both levels, with the row's description
    bar->setCuenta(QStringLiteral("01 002"));
    // The mask splits the code at its blank, and level 2 also keeps the code above it, "01", as
    // its CuentaMayor.
    EXPECT_EQ(entry->nivel(1)->storedText().toString(), QStringLiteral("01"));
    EXPECT_EQ(entry->nivel(2)->storedText().toString(), QStringLiteral("002"));
    EXPECT_EQ(entry->nivel(2)->CuentaMayor(), QStringLiteral("01"));
    EXPECT_EQ(entry->label(2)->text(), QStringLiteral("Armado"));
    EXPECT_EQ(desc->Text().toString(), QStringLiteral("Armado"));
    // reloading a level-2 code reads only that row
    bar->Reload();
    EXPECT_EQ(desc->Text().toString(), QStringLiteral("Armado"));

    // letters: "s" next, "n" previous; with NotReloadCuenta the entry stays as it was
    bar->NotReloadCuenta = true;
    // The bar moves from 01 002 to 011 while the entry keeps 01 002, which shows that the flag
    // cuts off the entry and not the walk.
    key(bar, QStringLiteral("s"));
    EXPECT_EQ(bar->Cuenta(), QStringLiteral("011"));
    EXPECT_EQ(entry->Cuenta(), QStringLiteral("01 002"));
    // A capital letter works the same as a small one.
    key(bar, QStringLiteral("N"));
    EXPECT_EQ(bar->Cuenta(), QStringLiteral("01 002"));
}

// Older companies keep their codes padded with blanks: each code is reached once going either
// way, with its own row, and a press past either end beeps once and stays there.
TEST_P(CuentaTest, WalksPaddedCodesOnceEach)
{
    // Inserted directly because addRows would count the padding as levels: "01  " would get level
    // 3 instead of 1. The amount of padding differs per row, so no fixed width can be assumed.
    for (const auto& [c, d, n] : {std::tuple{"01  ", "Planta", 1}, {"01 001 ", "Pintura", 2}, {"01 002", "Armado", 2}, {"02   ", "Oficinas", 1}})
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CAT CCDP] VALUES (?, ?, ?, 0)"), {QString::fromUtf8(c), QString::fromUtf8(d), n}), 1);
    bar->InitData();
    // The bar reports the code without its padding, and the steps below compare against the
    // trimmed form throughout.
    ASSERT_EQ(bar->Cuenta(), QStringLiteral("01"));
    // The description is checked along with the code, since a trimmed code could be right while
    // the row loaded for it is another one or none.
    struct Step {
        int button;
        const char* cuenta;
        const char* descrip;
        bool beep;
    } steps[] = {{7, "01 001", "Pintura", false}, {7, "01 002", "Armado", false}, {7, "02", "Oficinas", false},
                 {7, "02", "Oficinas", true},     {6, "01 002", "Armado", false}, {6, "01 001", "Pintura", false},
                 {6, "01", "Planta", false},      {6, "01", "Planta", true},      {8, "02", "Oficinas", false},
                 {6, "01 002", "Armado", false}};
    int expected = NewModule::beepCount();
    for (const Step& s : steps) {
        bar->doBoton(s.button);
        if (s.beep) ++expected;
        EXPECT_EQ(bar->Cuenta(), QString::fromUtf8(s.cuenta)) << "button " << s.button << " to " << s.cuenta;
        EXPECT_EQ(desc->Text().toString(), QString::fromUtf8(s.descrip)) << "button " << s.button << " to " << s.cuenta;
        EXPECT_EQ(NewModule::beepCount(), expected) << "button " << s.button << " to " << s.cuenta;
    }
}

TEST_P(CuentaTest, DeletesAnAccountWithItsSubAccounts)
{
    addRows({{"01", "Planta", 0}, {"01 001", "Pintura", 1}, {"01 002", "Armado", 1}, {"011", "Bodega", 1}});
    bool baja = false;
    QObject::connect(bar, &nBarra::Baja, [&](bool&) { baja = true; });
    bar->setCuenta(QStringLiteral("01"));
    // The queued answer serves the next message box alone, so the first delete is refused and the
    // second, further down, gets the default answer and goes ahead.
    boxes().queue(NewModule::vbCancel);
    bar->doBoton(3);
    // The count is 2 for 01 001 and 01 002. 011 also begins with "01" but has no blank after it,
    // so it isn't counted.
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("¿Está seguro de Borrar la Cuenta?\n(La cuenta contiene 2 sub cuentas que "
                                                   "también se eliminarán.)"));
    EXPECT_EQ(boxes().titles().last(), QStringLiteral("Eliminar Cuenta"));
    // After a cancel the Baja signal must not be raised and no row may be gone.
    EXPECT_FALSE(baja);
    EXPECT_EQ(count(), 4);

    bar->doBoton(3);
    EXPECT_TRUE(baja);
    EXPECT_EQ(count(), 1); // 011 is another account, not a sub-account
    // With its own record deleted, the bar settles on the one that remains.
    EXPECT_EQ(bar->Cuenta(), QStringLiteral("011"));

    // one account alone: the one-line question
    bar->doBoton(3);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("¿Está seguro de Borrar la Cuenta?"));
    EXPECT_EQ(count(), 0);
}

TEST_P(CuentaTest, SavesInsertOrUpdateAndAnswersTheLetters)
{
    addRows({{"01", "Planta", 0}});
    // Starts at -1, so the 0 checked below can only have come from the signal.
    qint32 next = -1;
    QObject::connect(bar, &nBarra::Alta, [&](qint32& k) { next = k; });
    bar->InitData();
    bar->doBoton(2);
    EXPECT_EQ(next, 0);
    EXPECT_EQ(bar->Cuenta(), QStringLiteral("01")); // nothing is proposed, nothing moves

    // "g" on an unchanged record does nothing
    key(bar, QStringLiteral("g"));
    // The handler was never called: an unmodified record stops the save before any statement is
    // asked for.
    EXPECT_TRUE(saves.isEmpty());

    desc->setText(QStringLiteral("Planta Norte"));
    // Sets the flag that the save depends on; a successful save clears it again, as checked below.
    bar->setModificado(true);
    key(bar, QStringLiteral("G"));
    // 01 is already in the table, so the bar chooses an update. For 01 007, which has no row yet,
    // it chooses an insert.
    EXPECT_EQ(saves, (QList<int>{sqlUpdate}));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT [DESCRIP] FROM [CAT CCDP] WHERE [CUENTA] = '01'")).toString(),
              QStringLiteral("Planta Norte"));
    EXPECT_FALSE(bar->Modificado());

    // a new sub-account: the entry holds the code, the bar inserts it with its level
    entry->setCuenta(QStringLiteral("01 007"));
    // Both controls need the new code: the bar decides from its own that the row is missing, and
    // SQLmake takes the code and level it writes from the entry.
    bar->setCuenta(QStringLiteral("01 007"));
    desc->setText(QStringLiteral("Empaque"));
    bar->setModificado(true);
    // Button 10 saves, just as the letter "g" does.
    bar->doBoton(10);
    EXPECT_EQ(saves.last(), sqlInsert);
    // The level is 2 because the code has two groups; the host's statement never mentioned it.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT [NIVEL] FROM [CAT CCDP] WHERE [CUENTA] = '01 007'")).toInt(), 2);
    // gEsUpdate holds the mode while a save runs and must return to 0 afterwards, or the next save
    // is taken for a second one in progress.
    EXPECT_EQ(NewModule::shared().gEsUpdate, 0);

    // a save while another is in progress is refused with its message
    NewModule::shared().gEsUpdate = sqlUpdate;
    bar->setModificado(true);
    EXPECT_FALSE(bar->doSave());
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Error en Actualizar. '2'. Error en control de navegación."));
    EXPECT_EQ(boxes().titles().last(), QStringLiteral("Error del sistema"));
    // The refusal also resets the shared mode, so one stale value blocks a single save and not the
    // ones after it.
    EXPECT_EQ(NewModule::shared().gEsUpdate, 0);
}

TEST_P(CuentaTest, CodesWithApostrophesStayInsideTheirQuotes)
{
    // The apostrophe would end a quoted literal early. Loading, stepping to the next code and
    // deleting each use the code in a statement, so all three are tried.
    addRows({{"0'1", "Comilla", 0}, {"02", "Oficinas", 0}});
    bar->setCuenta(QStringLiteral("0'1"));
    EXPECT_EQ(desc->Text().toString(), QStringLiteral("Comilla"));
    bar->doBoton(7);
    EXPECT_EQ(bar->Cuenta(), QStringLiteral("02"));
    bar->setCuenta(QStringLiteral("0'1"));
    bar->doBoton(3);
    // Just the row 0'1 is gone; 02 is still there.
    EXPECT_EQ(count(), 1);
}

TEST_P(CuentaTest, TypingLevelByLevel)
{
    addRows({{"01", "Planta", 0}, {"01 003", "Pintura", 1}, {"02", "Oficinas", 1}});
    w->showActive();
    // Level 2 stays closed until level 1 holds a code that can have sub-accounts.
    ASSERT_FALSE(entry->nivel(2)->isEnabled());
    typeLevel(1, QStringLiteral("01"));
    EXPECT_EQ(entry->Cuenta(), QStringLiteral("01"));
    EXPECT_EQ(bar->Cuenta(), QStringLiteral("01")); // handed to the bar, which loaded the record
    EXPECT_EQ(desc->Text().toString(), QStringLiteral("Planta"));
    EXPECT_EQ(entry->label(1)->text(), QStringLiteral("Planta"));
    ASSERT_TRUE(entry->nivel(2)->isEnabled());
    // The opened level knows its parent, so what is typed there is looked up as "01 003" and not
    // as "003".
    EXPECT_EQ(entry->nivel(2)->CuentaMayor(), QStringLiteral("01"));

    typeLevel(2, QStringLiteral("003"));
    EXPECT_EQ(entry->Cuenta(), QStringLiteral("01 003"));
    EXPECT_EQ(bar->Cuenta(), QStringLiteral("01 003"));
    EXPECT_EQ(desc->Text().toString(), QStringLiteral("Pintura"));
    EXPECT_EQ(entry->label(2)->text(), QStringLiteral("Pintura"));

    // emptying level 1 empties and closes level 2
    nText* first = entry->nivel(1);
    first->setFocus();
    QApplication::processEvents();
    first->editBox()->selectAll();
    QTest::keyClick(first->editBox(), Qt::Key_Delete);
    QTest::keyClick(first->editBox(), Qt::Key_Delete);
    other->setFocus();
    QApplication::processEvents();
    // Clearing a level also clears what lies below it; a leftover "003" without its "01" would not
    // be a valid code.
    EXPECT_TRUE(first->storedText().toString().isEmpty());
    EXPECT_TRUE(entry->nivel(2)->storedText().toString().isEmpty());
    EXPECT_FALSE(entry->nivel(2)->isEnabled());
    EXPECT_TRUE(entry->label(2)->text().isEmpty());
    EXPECT_TRUE(entry->Cuenta().isEmpty());

    // a code that is not in the catalogue leaves level 2 closed and shows the window's "new" label
    auto* nuevo = w->add(new QLabel(QStringLiteral("Nuevo")));
    // The object name and the name given to setLabel differ in case, so the label must be found
    // without regard to it.
    nuevo->setObjectName(QStringLiteral("lblNuevo"));
    entry->setLabel(QStringLiteral("LBLNUEVO"));
    typeLevel(1, QStringLiteral("05"));
    // The unknown code is kept, since new codes are allowed here; only the way to level 2 is
    // barred, as a sub-account needs an existing parent.
    EXPECT_EQ(entry->Cuenta(), QStringLiteral("05"));
    EXPECT_FALSE(entry->nivel(2)->isEnabled());
    EXPECT_TRUE(nuevo->isVisible());
    // Going back into the level hides the label again, before anything new is typed.
    entry->nivel(1)->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(nuevo->isVisible());
    typeLevel(1, QStringLiteral("02"));
    EXPECT_FALSE(nuevo->isVisible());
    // 02 was stored with NIVELA 1, and level 2 opens for it all the same.
    EXPECT_TRUE(entry->nivel(2)->isEnabled());
}

// A catalogue whose table has no last-level column (the cost centres' own): a code typed that
// exists opens the next level, Tab goes on to it, and the whole code is the account.
TEST_P(CuentaTest, TypingLevelByLevelInACatalogueWithoutLastLevelColumn)
{
    // The same columns as the main table but without NIVELA, so the entry has to manage when that
    // column is absent from the row it reads.
    ASSERT_GE(cnn().execute(QStringLiteral("CREATE TABLE [CAT SIN] ([CUENTA] varchar(12), [DESCRIP] varchar(40), [NIVEL] integer)")), 0);
    ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CAT SIN] VALUES ('01', 'Planta', 1), ('01 003', 'Pintura', 2)")), 2);
    NewModule::AddCatalogo(QStringLiteral("CCSIN,CAT SIN|CUENTA,12|DESCRIP,30"));
    auto* sin = w->add(new nCuenta);
    // This box comes earlier in creation order than level 2. If Tab followed that order it would
    // land here, and the focus check below would fail.
    w->add(new QLineEdit); // made before the entry's deeper levels, as a window's next box is
    sin->resize(600, 19);
    // a code must be in the catalogue
    sin->readProperties({{QStringLiteral("CuentaFormato"), QStringLiteral("99 999")},
                         {QStringLiteral("AdoTabla"), QStringLiteral("CCSIN")},
                         {QStringLiteral("EditNuevos"), false}});
    w->showActive();
    sin->nivel(1)->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(sin->nivel(1)->editBox(), QStringLiteral("01"));
    // The key goes to whichever widget has the focus, so real Tab handling is tested, unlike
    // typeLevel, which moves the focus itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_FALSE(sin->nivel(1)->CuentaNueva());
    ASSERT_TRUE(sin->nivel(2)->isEnabled());
    // The focus may be on the level or on the edit box inside it; either counts as having arrived.
    EXPECT_TRUE(sin->nivel(2)->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == sin->nivel(2));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("003"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(sin->Cuenta(), QStringLiteral("01 003"));
    EXPECT_EQ(sin->label(2)->text(), QStringLiteral("Pintura"));
}

TEST_P(CuentaTest, ReadingTheCodeFromARecord)
{
    addRows({{"01", "Planta", 0}, {"01 003", "Pintura", 1}});
    nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [CAT CCDP] WHERE [CUENTA] = '01 003'"));
    // LeerCampo takes the code from the record's [CUENTA] field and returns whether there was a
    // row to read.
    EXPECT_TRUE(entry->LeerCampo(rs));
    EXPECT_EQ(entry->Cuenta(), QStringLiteral("01 003"));
    EXPECT_EQ(entry->label(2)->text(), QStringLiteral("Pintura")); // the row's description, no search
    nRecordset none = cnn().open(QStringLiteral("SELECT * FROM [CAT CCDP] WHERE [CUENTA] = 'zz'"));
    // With no row to read, this setting decides the outcome: true keeps the code already shown,
    // false empties the entry. The result is false in both cases.
    entry->setAdoMantenerDato(true);
    EXPECT_FALSE(entry->LeerCampo(none));
    EXPECT_EQ(entry->Cuenta(), QStringLiteral("01 003"));
    entry->setAdoMantenerDato(false);
    EXPECT_FALSE(entry->LeerCampo(none));
    EXPECT_TRUE(entry->Cuenta().isEmpty());
    EXPECT_TRUE(entry->nivel(1)->storedText().toString().isEmpty());
}

TEST_P(CuentaTest, LookUpListPagesThroughTheAccounts)
{
    for (int i = 1; i <= 30; ++i)
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CAT CCDP] VALUES (?, ?, 1, 0)"),
                                {QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Cuenta %1").arg(i)}),
                  1);
    frmCuenta f;
    // The index that AddCatalogo returned in SetUp; indexes start at 1.
    f.iCatalogo = 1;
    ASSERT_TRUE(f.loadRows(f.buildQuery(true, true)));
    ASSERT_EQ(f.listedCount(), 30);
    // selected counts from 1 and top from 0. A page is 11 rows: from 1, Page Down selects 12 with
    // top 11; the next selects 23, and its top stops at 19 because 30 - 11 = 19. Going up, 30
    // becomes 19 with top 8, and 7 - 11 is held at row 1, top 0.
    struct Step {
        Qt::Key key;
        int selected, top;
    } steps[] = {{Qt::Key_PageDown, 12, 11}, {Qt::Key_PageDown, 23, 19}, {Qt::Key_PageDown, 30, 19}, {Qt::Key_Down, 30, 19},
                 {Qt::Key_PageUp, 19, 8},    {Qt::Key_Up, 18, 8},       {Qt::Key_PageUp, 7, 0},    {Qt::Key_PageUp, 1, 0},
                 {Qt::Key_Up, 1, 0}};
    for (const Step& st : steps) {
        // The keys are sent to the filter box, which keeps the focus while the list moves.
        QTest::keyClick(f.filterBox(), st.key);
        EXPECT_EQ(f.selected(), st.selected) << int(st.key);
        EXPECT_EQ(f.scrollValue(), st.top) << int(st.key);
    }
    // the block caret of the filter box: the character after it, or "N" at the end, less 2
    QTest::keyClicks(f.filterBox(), QStringLiteral("ME"));
    const QFontMetrics fm(f.filterBox()->font());
    // The caret stands after "ME", where no character follows, so the width of "N" is used.
    EXPECT_EQ(f.caretRect().width(), fm.horizontalAdvance(QLatin1Char('N')) - 2);
    // At the start the next character is "M", and the caret takes its width instead.
    QTest::keyClick(f.filterBox(), Qt::Key_Home);
    EXPECT_EQ(f.caretRect().width(), fm.horizontalAdvance(QLatin1Char('M')) - 2);
}

// Supplies the parameter values for the TEST_P cases above; without it none of them would run.
KV_DB_TEST_SUITE(CuentaTest);

// ---- without a database

class CuentaEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears shared state left by earlier tests, so the catalogue added next gets index 1,
        // which StoredPropertiesRoundTrip checks.
        ctltest::resetShared();
        NewModule::AddCatalogo(QStringLiteral("CCDP,CAT CCDP|CUENTA,12|DESCRIP,30"));
    }
    // The catalogue list is shared by the whole program, so it is emptied here rather than left
    // for the next test.
    void TearDown() override { NewModule::shared().gCatalogos.clear(); }
    // Collects the message boxes, so that a test can read their text instead of waiting for a
    // user.
    ctltest::LibBoxes boxes;
};

TEST_F(CuentaEntry, TheMaskBuildsAndRemovesLevels)
{
    nCuenta e;
    e.setAdoTabla(QStringLiteral("CCDP"));
    // The blanks around the mask are dropped; otherwise they could count as extra, empty levels.
    e.setCuentaFormato(QStringLiteral(" 99 999 99 "));
    ASSERT_EQ(e.MaxNivel(), 3);
    EXPECT_EQ(e.CuentaFormato(), QStringLiteral("99 999 99"));
    for (int i = 1; i <= 3; ++i) {
        ASSERT_NE(e.nivel(i), nullptr);
        // At 15 twips to the pixel, 300 twips are 20 pixels, so the levels stand at 0, 20 and 40.
        EXPECT_EQ(e.nivel(i)->y(), (i - 1) * 20) << i; // 300 twips apart
        EXPECT_EQ(e.label(i)->y(), 2 + (i - 1) * 20) << i;
        EXPECT_EQ(e.nivel(i)->Edit(), int(nText::nivel));
        // With no code entered, just the first level is open.
        EXPECT_EQ(e.nivel(i)->isEnabled(), i == 1);
    }
    // The third level starts at 40 and is 19 high, which makes 59.
    EXPECT_EQ(e.height(), 2 * 20 + 19); // down to the last level
    EXPECT_EQ(e.nivel(3)->Catalogo(), QStringLiteral("CCDP"));
    EXPECT_TRUE(e.nivel(3)->EditCatalogoNuevos());
    e.setCaption(2, QStringLiteral("DEPARTAMENTO"));
    EXPECT_EQ(e.nivel(2)->Caption(), QStringLiteral("DEPARTAMENTO"));

    e.setCuentaFormato(QStringLiteral("99 999"));
    EXPECT_EQ(e.MaxNivel(), 2);
    // A shorter mask removes the surplus level and its label, so pointers to them taken earlier
    // must not be used afterwards. The caption of a level that remains survives the change.
    EXPECT_EQ(e.nivel(3), nullptr);
    EXPECT_EQ(e.label(3), nullptr);
    EXPECT_EQ(e.Caption(2), QStringLiteral("DEPARTAMENTO"));
    EXPECT_TRUE(e.Caption(3).isEmpty());

    // the width a level needs: its group measured, plus 25 pixels
    const QFontMetrics fm(e.font());
    // The sum is in pixels and the result in twips, hence the factor 15.
    EXPECT_EQ(e.CuentaWidth(2), (fm.horizontalAdvance(QStringLiteral("999")) + 25) * 15);
    // The mask has no fifth group, so the measured text is empty and the margin alone remains: 25
    // * 15 = 375.
    EXPECT_EQ(e.CuentaWidth(5), 25 * 15);
}

TEST_F(CuentaEntry, SpreadsACodeOverTheLevels)
{
    nCuenta e;
    e.setCuentaFormato(QStringLiteral("99 999 99"));
    // Outer blanks are trimmed, while the inner one separates the levels.
    e.setCuenta(QStringLiteral(" 01 005 "));
    EXPECT_EQ(e.Cuenta(), QStringLiteral("01 005"));
    EXPECT_EQ(e.nivel(1)->storedText().toString(), QStringLiteral("01"));
    EXPECT_EQ(e.nivel(2)->storedText().toString(), QStringLiteral("005"));
    EXPECT_EQ(e.nivel(2)->CuentaMayor(), QStringLiteral("01"));
    // The level after the last filled one is opened, empty, with the whole code so far as its
    // parent.
    EXPECT_TRUE(e.nivel(3)->isEnabled());
    EXPECT_EQ(e.nivel(3)->CuentaMayor(), QStringLiteral("01 005"));
    EXPECT_TRUE(e.nivel(3)->storedText().toString().isEmpty());
    EXPECT_EQ(e.levelTag(2), QStringLiteral("005"));
    EXPECT_EQ(e.GetCuenta(), QStringLiteral("01 005"));

    // SetCuenta and setCuenta differ in the case of one letter and are separate methods: this one
    // also takes the description, so the label is filled without a search. Moving to a shorter
    // code empties level 2 and closes level 3.
    e.SetCuenta(QStringLiteral("02"), QStringLiteral("Oficinas"), true);
    EXPECT_EQ(e.label(1)->text(), QStringLiteral("Oficinas"));
    EXPECT_TRUE(e.nivel(2)->isEnabled());
    EXPECT_FALSE(e.nivel(3)->isEnabled());
    EXPECT_TRUE(e.nivel(2)->storedText().toString().isEmpty());

    // An empty code closes everything below level 1, which has to stay open so that a new code can
    // be started.
    e.setCuenta(QString());
    EXPECT_TRUE(e.nivel(1)->isEnabled());
    EXPECT_FALSE(e.nivel(2)->isEnabled());
}

TEST_F(CuentaEntry, CompletesStatementsWithTheCode)
{
    nCuenta e;
    e.setCuentaFormato(QStringLiteral("99 99"));
    e.setAdoTabla(QStringLiteral("CCDP"));
    e.setCuenta(QStringLiteral("01 03"));
    // An insert gets the code and level in front of its own columns and values; an empty one is
    // built whole from the catalogue's table. An update gets a WHERE clause at its end. An empty
    // update stays empty, as it has nothing to set.
    struct Case {
        const char* in;
        int mode;
        const char* out;
    } cases[] = {
        {"INSERT INTO T (A) VALUES (1)", sqlInsert, "INSERT INTO T ([CUENTA], NIVEL, A) VALUES ('01 03', 2, 1)"},
        {"", sqlInsert, "INSERT INTO [CAT CCDP] ([CUENTA], NIVEL) VALUES ('01 03', 2)"},
        {"UPDATE T SET A = 1", sqlUpdate, "UPDATE T SET A = 1 WHERE [CUENTA] = '01 03' AND NIVEL = 2"},
        {"", sqlUpdate, ""},
    };
    for (const Case& c : cases) {
        QString sql = QString::fromUtf8(c.in);
        e.SQLmake(sql, c.mode);
        EXPECT_EQ(sql, QString::fromUtf8(c.out)) << c.in;
    }
    NewModule::shared().gEsUpdate = sqlUpdate;
    QString sql = QStringLiteral("UPDATE T SET A = 1");
    // Without a mode argument SQLmake uses the shared gEsUpdate, so the call depends on a save
    // being in progress.
    e.SQLmake(sql);
    EXPECT_TRUE(sql.endsWith(QStringLiteral("AND NIVEL = 2")));
    NewModule::shared().gEsUpdate = 0;
    // With the shared mode at 0 there is no telling which kind of statement is wanted, so the user
    // gets a message that includes the value found.
    e.SQLmake(sql);
    EXPECT_EQ(boxes.prompts.last(), QStringLiteral("Error con esupdate, al parecer no se ha inicializado 0"));

    // an apostrophe in a code is doubled
    e.setCuenta(QStringLiteral("0' 1"));
    // The text from the earlier update must go first; an empty string is what makes SQLmake build
    // the whole insert.
    sql.clear();
    e.SQLmake(sql, sqlInsert);
    EXPECT_EQ(sql, QStringLiteral("INSERT INTO [CAT CCDP] ([CUENTA], NIVEL) VALUES ('0'' 1', 2)"));

    nCuenta none;
    // An unknown name is reported at once and leaves the entry without a catalogue, so the later
    // SQLmake has no table or code column to work with and reports that too.
    none.setAdoTabla(QStringLiteral("nada"));
    EXPECT_EQ(boxes.prompts.last(), QStringLiteral("No se encontró el catálogo nada."));
    none.SQLmake(sql, sqlInsert);
    EXPECT_EQ(boxes.prompts.last(), QStringLiteral("No se ha definido el catálogo."));
}

TEST_F(CuentaEntry, StoredPropertiesRoundTrip)
{
    // both controls come from their names
    std::unique_ptr<QWidget> made(nControlFactory::create(QStringLiteral("Trelmic.nCuenta")));
    EXPECT_NE(qobject_cast<nCuenta*>(made.get()), nullptr);
    // Replacing the pointer destroys the first control. The name is in lower case this time, so
    // the factory must ignore case.
    made.reset(nControlFactory::create(QStringLiteral("trelmic.nbarracuenta")));
    // made still owns the control; b is the same object seen as its own type and is valid as long
    // as made holds it.
    auto* b = qobject_cast<nBarraCuenta*>(made.get());
    ASSERT_NE(b, nullptr);
    b->readProperties({{QStringLiteral("Formato"), QStringLiteral("99 99")}, {QStringLiteral("AdoTabla"), QStringLiteral("CCDP")}});
    EXPECT_EQ(b->catalogIndex(), 1);
    EXPECT_EQ(b->writeProperties(), (QVariantMap{{QStringLiteral("Formato"), QStringLiteral("99 99")},
                                                  {QStringLiteral("AdoTabla"), QStringLiteral("CCDP")}}));
    b->readProperties({{QStringLiteral("AdoTabla"), QStringLiteral("CAT CCDP")}}); // the name only, not the table
    // A failed search sets the index to 0, meaning no catalogue, instead of keeping the earlier 1.
    EXPECT_EQ(b->catalogIndex(), 0);
    EXPECT_EQ(boxes.prompts.last(), QStringLiteral("No se encontró el catálogo CAT CCDP."));

    nCuenta e;
    // The colour before any properties are loaded; it differs from the one checked after
    // readProperties below.
    EXPECT_EQ(e.CaptionBackColor(), 16711422);
    const QVariantMap bag{{QStringLiteral("CuentaFormato"), QStringLiteral("99 99")},
                          {QStringLiteral("Caption1"), QStringLiteral("COSTO")},
                          {QStringLiteral("Caption2"), QStringLiteral("DEPARTAMENTO")},
                          {QStringLiteral("WidthCaption"), 1200},
                          {QStringLiteral("EditNuevos"), false},
                          {QStringLiteral("AdoTabla"), QStringLiteral("CCDP")}};
    e.readProperties(bag);
    EXPECT_EQ(e.MaxNivel(), 2);
    EXPECT_EQ(e.nivel(1)->Caption(), QStringLiteral("COSTO"));
    EXPECT_TRUE(e.nivel(1)->Cancel());
    EXPECT_EQ(e.nivel(2)->CaptionWidth(), 1200);
    EXPECT_EQ(e.catalogIndex(), 1);
    EXPECT_EQ(e.CaptionBackColor(), 16383743); // a loaded entry takes the stored default
    // Only what differs from the stored defaults is written: the caption colour now has its
    // default value and is absent from the result, which therefore equals the map that was read.
    EXPECT_EQ(e.writeProperties(), bag);
}

} // namespace
