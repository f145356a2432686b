// The help panel: what it answers the library's controls and what lands on the help bar.
#include "app/MDIMain.h"
#include "app/cHelp.h"
#include "controls/NewModule.h"
#include "controls/nHelpBar.h"
#include "controls/nText.h"
#include "core/MsgBox.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// In a raw literal the \n stays two characters, and it is the JSON parser that turns it into a
// line break. The outer keys are screen ids, the keys under "estados" status numbers.
const QByteArray kAyuda = R"({"pantallas": {
    "0": {"titulo": "General", "texto": "Elija una opción."},
    "7": {"titulo": "Catálogo de turnos", "texto": "Alta y cambios de turnos.\nUse F2 para buscar.",
          "estados": {"1": "Capture la clave del turno.", "2": "Nombre del turno."}}}})";

TEST(Ayuda, AnswersTheStatusTextOfTheScreenEntry)
{
    cHelp help;
    ASSERT_TRUE(help.Cargar(kAyuda));
    struct Caso {
        int id, estado;
        QString texto;
        int pantalla; // the screen shown afterwards
    };
    // One panel serves all the rows in order, so each row's pantalla also depends on the rows
    // before it: 0/-1 leaves screen 7 up, and only 0/0 at the end moves to screen 0.
    const Caso casos[] = {
        {7, 1, QStringLiteral("Capture la clave del turno."), 7},
        {7, 2, QStringLiteral("Nombre del turno."), 7},
        {7, 9, QString(), 7},  // no such entry
        {-1, 1, QString(), 7}, // -1 changes nothing
        {0, -1, QString(), 7},
        {99, 1, QString(), 7}, // unknown screen: the panel keeps what it shows
        {0, 0, QString(), 0},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(help.Help(c.id, c.estado), c.texto) << c.id << "/" << c.estado;
        EXPECT_EQ(help.pantallaActual(), c.pantalla) << c.id << "/" << c.estado;
    }
    // The table ended on screen 0, so screen 7 is brought back before its text is read.
    help.Help(7, 0);
    EXPECT_TRUE(help.toPlainText().contains(QStringLiteral("Use F2 para buscar.")));
    EXPECT_FALSE(help.Cargar("{ no es json"));
    EXPECT_EQ(help.Help(7, 1), QStringLiteral("Capture la clave del turno.")); // texts kept
}

TEST(Ayuda, FocusedFieldWritesItsHelpToTheMainHelpBar)
{
    MDIMain::setInteractivo(false);
    MDIMain main;
    ASSERT_TRUE(main.Ayuda->Cargar(kAyuda));

    QWidget ventana;
    ventana.setLayout(new QVBoxLayout);
    auto* otro = new QLineEdit(&ventana);
    auto* clave = new nText(&ventana);
    ventana.layout()->addWidget(otro);
    ventana.layout()->addWidget(clave);
    clave->setHelpId(7);
    clave->setHelpStatus(1);
    ventana.show();
    // Focus events reach a widget only in the active window, so the window is activated and waited
    // for first. Focusing otro before clave makes the move to clave a real change of focus.
    QApplication::setActiveWindow(&ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    otro->setFocus();
    clave->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(main.nHelpBar1->SimpleText(), QStringLiteral("Capture la clave del turno."));
    EXPECT_EQ(main.Ayuda->pantallaActual(), 7);
}

TEST(Ayuda, LibraryBoxesGoThroughTheProgramsBox)
{
    MDIMain::setInteractivo(false);
    MDIMain main;
    QStringList vistos;
    kv::setMsgBoxAnswerer([&](const QString& p, int, const QString&) {
        vistos << p;
        return kv::vbNo;
    });
    // The vbNo can only come from the answerer, which shows that the library's box was asked
    // through it.
    EXPECT_EQ(NewModule::MsgBox(QStringLiteral("¿Desea continuar?"), NewModule::vbYesNo), kv::vbNo);
    // The answerer holds a reference to vistos, so it must be removed before the test ends.
    kv::setMsgBoxAnswerer(nullptr);
    EXPECT_EQ(vistos, QStringList{QStringLiteral("¿Desea continuar?")});
}

} // namespace
