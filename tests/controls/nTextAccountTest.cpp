// nText: account masks and their checks, the level slots, the search-while-typing room of an
// account level, the block caret, clicks on level slots and the file and folder pickers.
#include "ControlsTestUtil.h"
#include "controls/nText.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Drives an nText with real key presses, clicks and dialogs and checks its account levels, its
// caret and its pickers. Each test gets a new field and a plain line edit beside it, which holds
// the focus until the entry starts. A test sets the field's properties, calls show() and then
// enter(), and from there sends keys to editBox(); the mask checks need no window and call the
// field's functions directly. The pickers run as modal dialogs, so their answer has to be queued
// before the key that opens them.
class TextAccount : public ::testing::Test {
protected:
    void SetUp() override
    {
        ctltest::resetShared();
        field = win.add(new nText);
        next = win.add(new QLineEdit);
    }
    void show()
    {
        win.showActive();
        // The focus starts on the other box so that enter() makes a real change of focus;
        // setFocus() on a widget that already has it sends no focus-in event.
        next->setFocus();
        QApplication::processEvents();
    }
    void enter()
    {
        field->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(field->isEditing());
    }
    // Answers the next modal file dialog with a path (empty: cancels it).
    static void answerDialog(const QString& path)
    {
        // A zero timer fires the next time events are processed, and that has to happen inside the
        // dialog's own loop. Call this after enter() and directly before the key that opens the
        // dialog, or the lambda runs with no dialog up and fails. The path is captured by value
        // because the reference may be gone by then.
        QTimer::singleShot(0, [path] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            if (path.isEmpty()) {
                d->reject();
                return;
            }
            d->selectFile(path);
            // accept() is protected in QFileDialog, so it is reached by name through the
            // meta-object.
            QMetaObject::invokeMethod(d, "accept");
        });
    }

    // Declared before win, so it is built first and destroyed last and outlives the window.
    ctltest::LibBoxes boxes;
    ctltest::Window win;
    nText* field = nullptr;
    QLineEdit* next = nullptr;
};

TEST_F(TextAccount, MaskChecksByLevel)
{
    field->setEdit(nText::Cuenta);
    // Blanks separate the levels: level 1 is ZZ9, level 2 is AX and level 3 is 99.
    field->setCuentaFormato(QStringLiteral("ZZ9 AX 99"));
    // Level 1 refuses a letter and a fourth digit. Level 2 takes b7 but not 7B, since its first
    // place wants a letter, and B alone fails when zeroFill is off. Level 9 is not in the mask, so
    // any text passes there.
    struct Valida {
        int level;
        const char* text;
        bool zeroFill, ok;
    } valida[] = {{1, "5", true, true},   {1, "5", false, true}, {1, "A5", true, false}, {1, "1234", true, false},
                  {2, "b7", true, true},  {2, "7B", true, false}, {2, "B", false, false}, {3, "1", true, true},
                  {9, "anything", true, true}};
    for (const Valida& c : valida)
        EXPECT_EQ(field->CuentaValida(QString::fromUtf8(c.text), c.level, c.zeroFill), c.ok) << c.level << " " << c.text;
    // Formatting pads but does not validate: 1234 is cut to 123 here although CuentaValida refuses
    // it. A Z place shows a leading zero as a blank, so 05 gives two blanks and 5, while the final
    // 9 keeps a lone 0 visible. Level 2 fills with a zero on the left and turns b into upper case.
    struct Format {
        int level;
        const char* text;
        const char* out;
    } format[] = {{1, "5", "  5"}, {1, "0", "  0"}, {1, "05", "  5"}, {1, "105", "105"}, {1, "1234", "123"}, {2, "b", "0B"},
                  {3, "7", "07"}};
    for (const Format& c : format)
        EXPECT_EQ(field->CuentaFormat(QString::fromUtf8(c.text), c.level), QString::fromUtf8(c.out)) << c.level << " " << c.text;
    // A text is a search when it cannot be a code of its level: a letter in ZZ9, or more
    // characters than the mask has places. Trailing blanks do not count towards that length, so 12
    // with three blanks is still a code.
    struct Search {
        int level;
        const char* text;
        bool search;
    } search[] = {{1, "1a", true}, {1, "12", false}, {1, "12   ", false}, {1, "1234", true}, {2, "ZZ", false},
                  {2, "abc", true}, {0, "1", true}};
    for (const Search& c : search)
        EXPECT_EQ(field->SearchNivel(QString::fromUtf8(c.text), c.level), c.search) << c.level << " " << c.text;

    // a code is checked and padded level by level; the first bad part ends it
    EXPECT_EQ(field->ConvertText(QStringLiteral(" 5  b7 1")).toString(), QStringLiteral("005 B7 01"));
    // 7B fails the AX level, so the result stops after 005 and the last part is dropped too,
    // although 1 would be good for level 3. The stored code fills level 1 with zeros, where
    // CuentaFormat fills it with blanks.
    EXPECT_EQ(field->ConvertText(QStringLiteral("5 7B 1")).toString(), QStringLiteral("005"));

    // slot widths: each mask written with 9 and X, plus 2 pixels
    const QFontMetrics fm(field->font());
    EXPECT_EQ(field->nivelAncho(1), fm.horizontalAdvance(QStringLiteral("999")) + 2);
    EXPECT_EQ(field->nivelAncho(2), fm.horizontalAdvance(QStringLiteral("XX")) + 2);
    // The width has to follow a change of font; one remembered from the old font would fail here.
    QFont big = field->font();
    big.setPointSize(big.pointSize() + 6);
    field->setFont(big);
    EXPECT_EQ(field->nivelAncho(3), QFontMetrics(big).horizontalAdvance(QStringLiteral("99")) + 2);
}

TEST_F(TextAccount, BlockCaretFollowsTheCharacterUnderIt)
{
    field->setMaxLength(20);
    show();
    enter();
    QLineEdit* box = field->editBox();
    QTest::keyClicks(box, QStringLiteral("WIL"));
    const QFontMetrics fm(box->font());
    QTest::keyClick(box, Qt::Key_Home);
    EXPECT_EQ(field->caretRect().width(), fm.horizontalAdvance(QLatin1Char('W')));
    EXPECT_EQ(field->caretRect().height(), fm.height());
    QTest::keyClick(box, Qt::Key_Right);
    EXPECT_EQ(field->caretRect().width(), fm.horizontalAdvance(QLatin1Char('I')));
    QTest::keyClick(box, Qt::Key_End);
    // Past the last character there is nothing to measure, and the width of an N is used instead.
    EXPECT_EQ(field->caretRect().width(), fm.horizontalAdvance(QLatin1Char('N')));
    // Insert switches to a caret one pixel wide, and the second press below brings the block back.
    QTest::keyClick(box, Qt::Key_Insert);
    EXPECT_EQ(field->caretRect().width(), 1);
    QTest::keyClick(box, Qt::Key_Insert);
    // The cursor is still at the end, so the mask character also replaces the N used there.
    field->setPasswordChar(QStringLiteral("*"));
    EXPECT_EQ(field->caretRect().width(), fm.horizontalAdvance(QLatin1Char('*')));
}

TEST_F(TextAccount, AccountLevelsWidenForASearchAndFollowClicks)
{
    // The catalogue is registered before the Catalogo property names it.
    NewModule::AddCatalogo(QStringLiteral("CCDP,CAT CCDP|CCTO_ID,8|ICDNOM,30"));
    field->readProperties({{QStringLiteral("Edit"), nText::Cuenta},
                           {QStringLiteral("Catalogo"), QStringLiteral("CCDP")},
                           {QStringLiteral("CuentaFormato"), QStringLiteral("99 99")}});
    field->resize(300, 21);
    show();
    enter();
    QLineEdit* box = field->editBox();
    const int slot = field->nivelAncho(1);
    EXPECT_EQ(box->width(), slot);
    QTest::keyClicks(box, QStringLiteral("PL"));
    // letters are no key of a numeric level: the box makes room for the search text
    EXPECT_EQ(box->width(), field->width() - box->x() - 17);
    // The width follows the current text: once the letters are gone, a digit brings the box back
    // to its slot.
    box->clear();
    QTest::keyClicks(box, QStringLiteral("1"));
    EXPECT_EQ(box->width(), slot);

    // without a connection the typed level is taken as it stands; Enter moves to level 2
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(field->nivelActual(), 2);
    EXPECT_EQ(field->nivelCodigo(1), QStringLiteral("01"));
    // a click on the first slot goes back to level 1, one on the second comes back to it
    const int y = field->height() / 2;
    auto click = [&](int x) { QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(x, y)); };
    // The first slot starts 3 pixels after the caption and one pixel separates it from the second;
    // half a slot more puts each click in the middle of its target.
    const int x1 = field->captionPixels() + 3 + slot / 2;
    const int x2 = field->captionPixels() + 3 + slot + 1 + field->nivelAncho(2) / 2;
    click(x1);
    EXPECT_EQ(field->nivelActual(), 1);
    click(x2);
    EXPECT_EQ(field->nivelActual(), 2);
}

// An account typed whole, without Tab between its levels, fills each level in turn and is left
// whole; typed level by level it reads the same.
TEST_F(TextAccount, AnAccountTypedWholeFillsItsLevels)
{
    // In 0201 the second digit completes level 1 and the next key already belongs to level 2. A
    // Tab after a complete level, as in 02, Tab, 01, must not skip level 2, and a short level such
    // as 2 is filled to 02 when it is left.
    const struct {
        const char* formato;
        const char* teclas;
        const char* cuenta;
    } casos[] = {
        {"99 99", "0201", "02 01"},     {"99 999", "02015", "02 015"}, {"999 99 99", "0010203", "001 02 03"},
        {"99 99", "02\t01", "02 01"},   {"99 99", "2\t1", "02 01"},    {"99 99", "02\t1", "02 01"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.formato) + " " + c.teclas);
        field->readProperties({{QStringLiteral("Edit"), nText::Cuenta}, {QStringLiteral("CuentaFormato"), QString::fromLatin1(c.formato)}});
        // The field is shared by all the cases, so the account of the previous one is emptied
        // first.
        field->setText(QString());
        field->resize(300, 21);
        show();
        enter();
        for (const QChar k : QString::fromLatin1(c.teclas)) {
            // editBox() is asked for again at each key, so nothing here depends on one box serving
            // all the levels.
            if (k == QLatin1Char('\t')) QTest::keyClick(field->editBox(), Qt::Key_Tab);
            else QTest::keyClicks(field->editBox(), QString(k));
        }
        QTest::keyClick(field->editBox(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_FALSE(field->isEditing());
        EXPECT_EQ(field->Text().toString(), QString::fromLatin1(c.cuenta));
    }
}

// While a level is typed the levels already given stay in sight beside it.
TEST_F(TextAccount, TheLevelsGivenShowWhileTheNextIsTyped)
{
    field->readProperties({{QStringLiteral("Edit"), nText::Cuenta}, {QStringLiteral("CuentaFormato"), QStringLiteral("99 99")}});
    field->resize(300, 21);
    show();
    enter();
    // Two digits fill level 1 and the third starts level 2, so the first slot is no longer the one
    // being typed.
    QTest::keyClicks(field->editBox(), QStringLiteral("020"));
    ASSERT_EQ(field->nivelActual(), 2);
    const QImage img = field->grab().toImage();
    const int x0 = field->captionPixels() + 3;
    // Counts dark pixels inside the first slot only. The three rows at the top and bottom are left
    // out so that a border is not taken for text.
    int oscuros = 0;
    for (int x = x0; x < x0 + field->nivelAncho(1); ++x)
        for (int y = 3; y < img.height() - 3; ++y) oscuros += qGray(img.pixel(x, y)) < 100;
    EXPECT_GT(oscuros, 0) << "the first level's 02 is drawn in its slot";
}

TEST_F(TextAccount, FolderPickerWritesThePathAndMovesOn)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("fotos")));
    const QString folder = QDir(tmp.path()).filePath(QStringLiteral("fotos"));
    field->setEdit(nText::Directorio);
    field->setMaxLength(250);
    show();
    enter();
    answerDialog(QString()); // cancelled: nothing changes
    QTest::keyClick(field->editBox(), Qt::Key_F2);
    EXPECT_TRUE(field->editBox()->text().isEmpty());
    // The entry has to survive the cancel, because the second F2 goes to the same edit box.
    EXPECT_TRUE(field->isEditing());
    answerDialog(folder);
    QTest::keyClick(field->editBox(), Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_EQ(win.focusWidget(), next);
    // cleanPath() on both sides keeps a difference in separators from failing the test.
    EXPECT_EQ(QDir::cleanPath(field->storedText().toString()), QDir::cleanPath(folder));
}

TEST_F(TextAccount, FilePickersAddTheDefaultExtension)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // This file is never created: a name to save under need not exist yet.
    const QString saved = QDir(tmp.path()).filePath(QStringLiteral("informe"));
    field->setEdit(nText::ArchivoGrabar);
    field->setMaxLength(250);
    field->setDialogFilter(QStringLiteral("Textos|*.txt")); // no trailing bar
    field->setDialogDefaultExt(QStringLiteral("txt"));
    field->setDialogInitDir(tmp.path());
    show();
    enter();
    answerDialog(saved);
    QTest::keyClick(field->editBox(), Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_EQ(win.focusWidget(), next);
    EXPECT_EQ(QDir::cleanPath(field->storedText().toString()), QDir::cleanPath(saved + QStringLiteral(".txt")));

    // reading: an existing file is chosen as it is
    QFile f(QDir(tmp.path()).filePath(QStringLiteral("datos.txt")));
    // Opening for writing creates the empty file, so the reading picker has something to choose.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    nText* reader = win.add(new nText);
    reader->setEdit(nText::ArchivoLeer);
    reader->setMaxLength(250);
    reader->setDialogFilter(QStringLiteral("Textos|*.txt|"));
    // A child added to a window already on screen stays hidden until it is shown itself.
    reader->show();
    win.showActive();
    reader->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(reader->isEditing());
    answerDialog(f.fileName());
    QTest::keyClick(reader->editBox(), Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_EQ(QDir::cleanPath(reader->storedText().toString()), QDir::cleanPath(f.fileName()));
}

} // namespace
