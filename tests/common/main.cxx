// Test entry point: a QApplication so that widget tests run under the offscreen platform.
#include "common/TestDb.h"
#include "controls/NewModule.h"
#include "controls/nConnectionWrites.h"
#include "core/Memoria.h"
#include "core/ui/Fuente.h"

#include <QApplication>
#include <QEvent>
#include <QSet>
#include <QThread>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Fails the running test when c is about to write (see nConnectionWrites.h) while a statement of
// its own is still being read, naming both. Each pair told once per test: a loop repeats it on
// every row.
void revisaEscritura(nConnection& c, const QString& escritura)
{
    const ::testing::TestInfo* prueba = ::testing::UnitTest::GetInstance()->current_test_info();
    QStringList abiertas = c.unfinishedStatements();
    abiertas.removeAll(QStringLiteral("transacción abierta"));
    if (!prueba || abiertas.isEmpty()) return;
    static std::string enPrueba;
    static QSet<QString> avisadas;
    const std::string nombre = std::string(prueba->test_suite_name()) + "." + prueba->name();
    if (nombre != enPrueba) {
        enPrueba = nombre;
        avisadas.clear();
    }
    const QString par = abiertas.join(QLatin1Char('\n')) + QChar(0x1f) + escritura;
    if (avisadas.contains(par)) return;
    avisadas.insert(par);
    ADD_FAILURE() << "La conexión escribe mientras una sentencia suya sigue leyendo.\nAbierta: "
                  << abiertas.join(QStringLiteral("\nAbierta: ")).toStdString() << "\nEscritura: " << escritura.toStdString();
}

// After each input event, timer and queued call handled at the top of the event loop (a test's
// simulated key or click, not one a running action delivers itself), and after a window opens,
// the company connection must hold nothing unfinished: see kvtest::revisaConexionLibre.
class AppPruebas final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* e) override
    {
        // Only the program's own thread is watched: another thread's events (a worker, a lookup)
        // come through here too, and would count in m_nivel beside the ones of this thread.
        if (QThread::currentThread() != thread()) return QApplication::notify(receiver, e);
        const QEvent::Type tipo = e->type();
        // A timer or a queued call may come while an action the test runs itself is under way:
        // only what it leaves open of its own counts. A window opens with no statement being read
        // (a transaction may be under way).
        const bool ventana = tipo == QEvent::Show && receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow();
        const bool propio = m_nivel == 0 && (tipo == QEvent::Timer || tipo == QEvent::MetaCall || ventana);
        const QStringList antes = !propio ? QStringList()
                                  : ventana ? QStringList{QStringLiteral("transacción abierta")}
                                            : kvtest::sentenciasAbiertas();
        ++m_nivel;
        const bool r = QApplication::notify(receiver, e);
        --m_nivel;
        if (m_nivel > 0) return r;
        if (propio)
            revisaPropio(ventana                 ? QStringLiteral("abrir la ventana ")
                         : tipo == QEvent::Timer ? QStringLiteral("un temporizador de ")
                                                 : QStringLiteral("una llamada en cola a "),
                         receiver, antes);
        if (esEntrada(tipo))
            kvtest::revisaConexionLibre(QStringLiteral("el evento de entrada %1").arg(int(tipo)));
        return r;
    }

private:
    // Fails the test (once) when the company connection holds something after `que` that it did
    // not hold before.
    static void revisaPropio(const QString& que, QObject* receiver, const QStringList& antes)
    {
        const ::testing::TestInfo* prueba = ::testing::UnitTest::GetInstance()->current_test_info();
        if (!prueba) return;
        QStringList nuevas = kvtest::sentenciasAbiertas();
        for (const QString& a : antes) nuevas.removeOne(a);
        static std::string avisada;
        const std::string nombre = std::string(prueba->test_suite_name()) + "." + prueba->name();
        if (nuevas.isEmpty() || nombre == avisada) return;
        avisada = nombre;
        ADD_FAILURE() << "La conexión del programa quedó con algo sin terminar tras " << que.toStdString()
                      << receiver->metaObject()->className() << ":\n" << nuevas.join(QLatin1Char('\n')).toStdString();
    }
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
    nSetWriteHook(revisaEscritura);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
