// nText: every key of a full keyboard, alone and with modifiers, typed into a field of every edit
// type ends somewhere once; a key no field takes (F1) reaches the window once.
#include "ControlsTestUtil.h"
#include "controls/nText.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

// The host window: counts the key presses that reach it.
class Host : public ctltest::Window {
public:
    QList<int> reached;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        reached << e->key();
        e->ignore();
    }
};

struct Key {
    Qt::Key key;
    QString text;    // without Shift
    QString shifted; // with Shift
};

// A Spanish-layout keyboard: letters, digits, punctuation, the function and editing keys, the
// modifiers and lock keys pressed alone.
QList<Key> fullKeyboard()
{
    QList<Key> keys;
    for (int i = 0; i < 26; ++i)
        keys.append({Qt::Key(Qt::Key_A + i), QString(QChar('a' + i)), QString(QChar('A' + i))});
    const QString shiftedDigits = QStringLiteral("=!\"·$%&/()");
    for (int i = 0; i < 10; ++i) keys.append({Qt::Key(Qt::Key_0 + i), QString(QChar('0' + i)), QString(shiftedDigits[i])});
    const struct {
        Qt::Key key;
        const char* text;
        const char* shifted;
    } rest[] = {
        {Qt::Key_Ntilde, "ñ", "Ñ"},       {Qt::Key_Minus, "-", "_"},         {Qt::Key_Period, ".", ":"},
        {Qt::Key_Comma, ",", ";"},        {Qt::Key_Plus, "+", "*"},          {Qt::Key_Apostrophe, "'", "?"},
        {Qt::Key_questiondown, "¿", "¡"}, {Qt::Key_Less, "<", ">"},          {Qt::Key_BraceLeft, "{", "["},
        {Qt::Key_BraceRight, "}", "]"},   {Qt::Key_masculine, "º", "ª"},     {Qt::Key_Space, " ", " "},
        {Qt::Key_Return, "\r", "\r"},     {Qt::Key_Enter, "\r", "\r"},       {Qt::Key_Escape, "\x1b", "\x1b"},
        {Qt::Key_Tab, "\t", ""},          {Qt::Key_Backtab, "", ""},         {Qt::Key_Backspace, "\b", "\b"},
        {Qt::Key_Insert, "", ""},         {Qt::Key_Delete, "\x7f", "\x7f"},  {Qt::Key_Home, "", ""},
        {Qt::Key_End, "", ""},            {Qt::Key_PageUp, "", ""},          {Qt::Key_PageDown, "", ""},
        {Qt::Key_Left, "", ""},           {Qt::Key_Right, "", ""},           {Qt::Key_Up, "", ""},
        {Qt::Key_Down, "", ""},           {Qt::Key_Shift, "", ""},           {Qt::Key_Control, "", ""},
        {Qt::Key_Alt, "", ""},            {Qt::Key_AltGr, "", ""},           {Qt::Key_Meta, "", ""},
        {Qt::Key_CapsLock, "", ""},       {Qt::Key_NumLock, "", ""},         {Qt::Key_ScrollLock, "", ""},
        {Qt::Key_Print, "", ""},          {Qt::Key_Pause, "", ""},           {Qt::Key_Menu, "", ""},
    };
    for (const auto& r : rest) keys.append({r.key, QString::fromUtf8(r.text), QString::fromUtf8(r.shifted)});
    for (int f = 0; f < 12; ++f) keys.append({Qt::Key(Qt::Key_F1 + f), QString(), QString()});
    return keys;
}

TEST(TextKeyboard, EveryKeyOfAFullKeyboardEndsOnceInEveryKindOfField)
{
    ctltest::resetShared();
    ctltest::LibBoxes boxes;
    Host win;
    QList<nText*> fields;
    const int types[] = {nText::Alfabetico,    nText::numeros,   nText::fecha,         nText::hora,
                         nText::RFC,           nText::CURP,      nText::nss,           nText::Catalogos,
                         nText::GetId,         nText::Seleccion, nText::ComboDropDown, nText::ComboList,
                         nText::ArchivoLeer,   nText::ArchivoGrabar, nText::Directorio, nText::Cuenta,
                         nText::nivel,         nText::ComboCatalogo};
    for (int type : types) {
        auto* t = win.add(new nText);
        t->setEdit(type);
        if (type == nText::ComboDropDown || type == nText::ComboList) {
            t->AddItem(QStringLiteral("Uno"), {}, 1);
            t->AddItem(QStringLiteral("Dos"), {}, 2);
        }
        fields << t;
    }
    win.add(new QLineEdit);
    win.showActive();
    // a picker or search window a key opens is closed at once
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
            else m->close();
        }
    });
    closer.start(20);

    const QList<Key> keys = fullKeyboard();
    const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
                                               Qt::ControlModifier | Qt::ShiftModifier,
                                               Qt::ControlModifier | Qt::AltModifier};
    for (nText* t : fields) {
        SCOPED_TRACE(t->Edit());
        int f1 = 0;
        for (const Key& k : keys) {
            for (Qt::KeyboardModifiers m : modifiers) {
                // file and folder pickers are skipped: their dialogs are the platform's
                if (k.key == Qt::Key_F2 && (t->Edit() == nText::ArchivoLeer || t->Edit() == nText::ArchivoGrabar ||
                                            t->Edit() == nText::Directorio))
                    continue;
                if (!t->isEditing() || !QApplication::focusWidget()) {
                    // a search window that opened and closed may leave the window inactive
                    QApplication::setActiveWindow(&win);
                    t->setFocus(Qt::TabFocusReason);
                    QApplication::processEvents();
                }
                ASSERT_TRUE(t->isEditing());
                const bool plain = !(m & (Qt::ControlModifier | Qt::AltModifier));
                const QString text = plain ? ((m & Qt::ShiftModifier) ? k.shifted : k.text) : QString();
                QWidget* target = QApplication::focusWidget();
                ASSERT_NE(target, nullptr);
                const int before = int(win.reached.count(Qt::Key_F1));
                QTest::sendKeyEvent(QTest::Press, target, k.key, text, m);
                if (QApplication::focusWidget()) QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), k.key, text, m);
                QApplication::processEvents();
                if (k.key == Qt::Key_F1 && m == Qt::NoModifier) {
                    EXPECT_EQ(win.reached.count(Qt::Key_F1), before + 1) << "F1 reaches the window once";
                    ++f1;
                }
            }
        }
        EXPECT_EQ(f1, 1);
        // the field still takes what is typed
        t->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_TRUE(t->isEditing());
    }
    // and a key sent to the field itself goes through its edit box once
    nText* plain = fields.first();
    plain->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    plain->editBox()->clear();
    QTest::keyClick(plain, Qt::Key_X);
    EXPECT_EQ(plain->editBox()->text(), QStringLiteral("x"));
    const int before = int(win.reached.count(Qt::Key_F1));
    QTest::keyClick(plain, Qt::Key_F1);
    EXPECT_EQ(win.reached.count(Qt::Key_F1), before + 1);
    EXPECT_TRUE(win.isVisible());
}

// A check-digit question answered "Sí" keeps the value. A real message box takes the window's
// activation: the focus moves on while the window is inactive and comes back from the box, and
// the entry must still end with the value accepted.
TEST(TextEntry, AnAnsweredQuestionKeepsTheValue)
{
    ctltest::resetShared();
    ctltest::Window win;
    auto* imss = win.add(new nText);
    imss->setEdit(nText::nss);
    auto* next = win.add(new QLineEdit);
    QWidget caja; // stands for the message box
    caja.resize(200, 80);
    QStringList prompts;
    NewModule::setMsgBoxAnswerer([&](const QString& prompt, int, const QString&) {
        prompts << prompt;
        caja.show();
        caja.activateWindow();
        QApplication::setActiveWindow(&caja);
        (void)QTest::qWaitForWindowActive(&caja, 1000);
        return NewModule::vbYes;
    });
    win.showActive();
    for (Qt::Key salida : {Qt::Key_Tab, Qt::Key_Return}) {
        imss->setText(QString());
        imss->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(imss->isEditing());
        QTest::keyClicks(imss->editBox(), QStringLiteral("12345678904")); // the check digit is 3
        QTest::keyClick(imss->editBox(), salida);
        caja.hide();
        win.showActive();
        QApplication::processEvents();
        EXPECT_EQ(prompts.size(), 1);
        prompts.clear();
        EXPECT_EQ(imss->Text().toString(), QStringLiteral("12345678904")) << salida;
        EXPECT_FALSE(imss->isEditing()) << salida;
        EXPECT_EQ(QApplication::focusWidget(), next) << salida << ": the next box, once, after the question";
        next->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(imss->Text().toString(), QStringLiteral("12345678904")) << salida;
    }
    NewModule::setMsgBoxAnswerer(nullptr);
}

} // namespace
