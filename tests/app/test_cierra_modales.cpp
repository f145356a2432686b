// The window sweeps' guard against modal windows: a list a key opens and waits on is answered, so
// the key returns; the modal window under test, shown by the sweep and waiting on nothing, stays
// open however long the test takes between two keys (a loaded machine).
#include "common/Teclea.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(CierraModales, ContestaLaVentanaQueEsperaYNoLaQueSePrueba)
{
    kvtest::CierraModales modales;
    // shown as a sweep shows a modal program window: without an event loop of its own
    QDialog ventana;
    ventana.setModal(true);
    auto* caja = new QLineEdit(&ventana);
    auto* boton = new QPushButton(QStringLiteral("Buscar"), &ventana);
    auto* capas = new QVBoxLayout(&ventana);
    capas->addWidget(caja);
    capas->addWidget(boton);
    int respuesta = -1;
    QObject::connect(boton, &QPushButton::clicked, &ventana, [&] {
        QDialog lista(&ventana);
        // a guard that never answers would hold the test here for good
        QTimer::singleShot(5000, &lista, [&lista] {
            ADD_FAILURE() << "la lista abierta por la tecla quedó sin contestar";
            lista.done(99);
        });
        respuesta = lista.exec();
    });
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));

    // far longer than the guard's period between two steps, as on a loaded machine
    QTest::qWait(300);
    EXPECT_TRUE(ventana.isVisible()) << "la ventana bajo prueba se cerró sola";

    boton->setFocus();
    QTest::keyClick(boton, Qt::Key_Space);
    EXPECT_EQ(respuesta, int(QDialog::Rejected));
    EXPECT_EQ(modales.cerradas(), 1);

    QTest::qWait(300);
    ASSERT_TRUE(ventana.isVisible()) << "la ventana bajo prueba se cerró tras contestar la lista";
    caja->setFocus();
    QTest::keyClicks(caja, QStringLiteral("PRUEBA"));
    EXPECT_EQ(caja->text(), QStringLiteral("PRUEBA"));
}
