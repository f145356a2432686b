// Dialogs whose content does not follow their size keep the size they open at: the window manager
// then draws no resize handle under them nor a maximise button.
#include "controls/nButton.h"
#include "controls/nText.h"
#include "core/ui/Constructor.h"
#include "core/ui/TamanoFijo.h"

#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

bool fijo(const QWidget& w)
{
    return w.minimumSize() == w.maximumSize() && w.size() == w.minimumSize();
}

// A dialog placed in twips by the window builder, as most of the program's dialogs are.
void construir(QDialog& d, bool redimensionable = false)
{
    ui::Constructor b(&d);
    b.texto(&d, {"txtFecha", nText::fecha, "Fecha", 900, 120, 120, 3000});
    b.boton(&d, {"cmdAceptar", "&Aceptar", 3300, 600, 1200, 420});
    if (redimensionable) b.redimensionable();
    b.terminar();
}

} // namespace

TEST(TamanoFijo, ATwipsDialogKeepsTheSizeItOpensAt)
{
    QDialog d;
    construir(d);
    const QSize abre = d.size();
    EXPECT_FALSE(fijo(d)) << "fixed only once shown as a window";
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_TRUE(fijo(d));
    EXPECT_EQ(d.size(), abre);
}

TEST(TamanoFijo, DesignersFramelessAndEmbeddedDialogsStayResizable)
{
    QDialog disenador;
    construir(disenador, true);
    disenador.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&disenador));
    EXPECT_FALSE(fijo(disenador));

    // a frameless panel has no frame to draw a handle in; its owner may still resize it
    QDialog panel(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    construir(panel);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_FALSE(fijo(panel));

    // shown inside the work area, the sub-window decides
    QMdiArea area;
    area.resize(800, 600);
    auto* dentro = new QDialog;
    construir(*dentro);
    area.addSubWindow(dentro);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    dentro->show();
    QApplication::processEvents();
    EXPECT_FALSE(fijo(*dentro));
}

TEST(TamanoFijo, ALaidOutDialogFollowsItsContent)
{
    QDialog d;
    auto* lay = new QVBoxLayout(&d);
    lay->addWidget(new QLabel(QStringLiteral("Servidor"), &d));
    auto* extra = new QLabel(QStringLiteral("Base de datos en el servidor PostgreSQL"), &d);
    extra->hide();
    lay->addWidget(extra);
    ui::tamanoFijo(&d);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_TRUE(fijo(d));
    const QSize antes = d.size();
    extra->show(); // the company form shows the server's fields
    QApplication::processEvents();
    EXPECT_TRUE(fijo(d));
    EXPECT_GT(d.height(), antes.height());
}
