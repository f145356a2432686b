// Test entry point: a QApplication so that widget tests run under the offscreen platform.
#include "core/Memoria.h"
#include "core/ui/Fuente.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Logs and settings of a test run go to a folder of their own.
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME"))
        qputenv("KRONVALE_HOME", home.path().toUtf8());
    kv::ajustaMemoria(); // as the program does
    QApplication app(argc, argv);
    ui::aplicarFuente(); // the program's own font, so that sizes measured here are the program's
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
