// nText: pasted text passes the same key filter as typed text.
#include "ControlsTestUtil.h"
#include "controls/nText.h"

#include <QClipboard>
#include <QLineEdit>

namespace {

// Puts a text on the clipboard, sends Ctrl+V to a field that is being edited and compares what its
// edit box then holds with what the field's type lets through. The set-up gives each test a window
// with the field and a plain line edit. The line edit holds the focus before and after a paste, so
// the field is entered anew for each text.
class TextPaste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ctltest::resetShared();
        field = win.add(new nText);
        next = win.add(new QLineEdit);
        win.showActive();
        next->setFocus();
        QApplication::processEvents();
    }
    QString pegado(const QString& clip)
    {
        field->setText(QString());
        field->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_TRUE(field->isEditing());
        QGuiApplication::clipboard()->setText(clip);
        QTest::keyClick(field->editBox(), Qt::Key_V, Qt::ControlModifier);
        const QString out = field->editBox()->text();
        next->setFocus();
        QApplication::processEvents();
        return out;
    }

    ctltest::LibBoxes boxes;
    ctltest::Window win;
    nText* field = nullptr;
    QLineEdit* next = nullptr;
};

TEST_F(TextPaste, ControlVKeepsOnlyWhatTheKeysWouldAccept)
{
    field->setEdit(nText::Seleccion);
    // The letters, the parentheses and the equals sign go; the three 1s stay in their order.
    EXPECT_EQ(pegado(QStringLiteral("1)OR(1=1")), QStringLiteral("111"));
    EXPECT_EQ(pegado(QStringLiteral("1,3,5-12")), QStringLiteral("1,3,5-12"));
    EXPECT_EQ(pegado(QStringLiteral("2;DELETE FROM X\n3")), QStringLiteral("23"));
    field->setEdit(nText::Alfabetico);
    field->setEditAlfabeticoFiltro(nText::SoloDigitos);
    EXPECT_EQ(pegado(QStringLiteral("A1B2")), QStringLiteral("12"));
}

} // namespace
