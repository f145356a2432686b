#pragma once
// Helpers for the control library's tests: the library's message boxes answered and recorded,
// a clean shared state (and a database test on it), and a shown window whose widgets can take
// the focus.
#include "common/TestDb.h"
#include "controls/NewModule.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace ctltest {

class LibBoxes {
public:
    LibBoxes()
    {
        NewModule::setMsgBoxAnswerer([this](const QString& prompt, int flags, const QString& title) {
            prompts << prompt;
            titles << title;
            if (!answers.isEmpty()) return answers.takeFirst();
            return NewModule::defaultAnswer(flags);
        });
    }
    ~LibBoxes() { NewModule::setMsgBoxAnswerer(nullptr); }
    QStringList prompts;
    QStringList titles;
    QList<int> answers;
};

// Every test starts with an empty registry and no shared connection.
inline void resetShared()
{
    auto& s = NewModule::shared();
    s.gCatalogos.clear();
    s.gCnn = nullptr;
    s.gEsUpdate = 0;
    s.gHelpBar = nullptr;
    s.gFormHelp = nullptr;
}

// A database test of the library: a clean shared state whose shared connection is the test's
// database, cleared again at the end.
class LibDbTest : public kvtest::DbTest {
protected:
    void SetUp() override
    {
        kvtest::DbTest::SetUp();
        if (IsSkipped()) return;
        resetShared();
        NewModule::shared().gCnn = &cnn();
    }
    void TearDown() override
    {
        resetShared();
        kvtest::DbTest::TearDown();
    }
};

// A top-level window holding the widgets of a test, shown and active.
class Window : public QWidget {
public:
    Window()
    {
        setLayout(new QVBoxLayout(this));
        resize(400, 300);
    }
    template <class W> W* add(W* w)
    {
        w->setParent(this);
        layout()->addWidget(w);
        return w;
    }
    void showActive()
    {
        show();
        activateWindow();
        QApplication::setActiveWindow(this);
        (void)QTest::qWaitForWindowActive(this, 1000);
    }
};

} // namespace ctltest
