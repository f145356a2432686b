// Test entry point: a QApplication so that widget tests run under the offscreen platform.
#include "common/TestDb.h"
#include "controls/NewModule.h"
#include "core/Memoria.h"
#include "core/ui/Fuente.h"

#include <QApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// After each input event handled at the top of the event loop (a test's simulated key or click,
// not one a running action delivers itself), the company connection must hold nothing
// unfinished: see kvtest::revisaConexionLibre.
class AppPruebas final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* e) override
    {
        const QEvent::Type tipo = e->type();
        ++m_nivel;
        const bool r = QApplication::notify(receiver, e);
        --m_nivel;
        if (m_nivel == 0 && esEntrada(tipo))
            kvtest::revisaConexionLibre(QStringLiteral("el evento de entrada %1").arg(int(tipo)));
        return r;
    }

private:
    static bool esEntrada(QEvent::Type t)
    {
        switch (t) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::Close: return true;
        default: return false;
        }
    }
    int m_nivel = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Logs and settings of a test run go to a folder of their own.
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME"))
        qputenv("KRONVALE_HOME", home.path().toUtf8());
    kv::ajustaMemoria(); // as the program does
    AppPruebas app(argc, argv);
    ui::aplicarFuente(); // the program's own font, so that sizes measured here are the program's
    NewModule::setActionCheck([](const QString& accion) { kvtest::revisaConexionLibre(accion); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
