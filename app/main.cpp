// Kronvale: the program starts here in one of its three modes.
#include "app/Arranque.h"
#include "app/Capturas.h"
#include "app/Demo.h"
#include "app/MDIMain.h"
#include "core/MsgBox.h"
#include "core/Memoria.h"
#include "core/ZonaHoraria.h"
#include "core/ui/Fuente.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <cstring>

namespace {
// Whether Qt will show windows somewhere a person sees them: without that the first-company
// wizard and the sign-in would wait for answers nobody can give.
bool hayPantalla(int argc, char** argv)
{
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0) platform = argv[i + 1];
    if (const qsizetype colon = platform.indexOf(':'); colon >= 0) platform.truncate(colon);
    platform = platform.trimmed();
    if (platform == "offscreen" || platform == "minimal") return false;
    if (!platform.isEmpty() && platform != "xcb" && platform != "wayland") return true;
    if (platform == "xcb") return !qEnvironmentVariableIsEmpty("DISPLAY");
    if (platform == "wayland") return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Qt's own buttons and dialogs (message boxes, the file dialog) in Spanish.
void traduccionQt(QApplication& app)
{
    auto* qt = new QTranslator(&app);
    if (qt->load(QLocale(QLocale::Spanish, QLocale::Mexico), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qt);
}
} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria();
    kv::ajustaMemoria();
    if (!hayPantalla(argc, argv)) {
        std::fputs("Kronvale necesita una pantalla gráfica: no se encontró ninguna (DISPLAY o WAYLAND_DISPLAY).\n"
                   "Ejecútelo desde un escritorio o con un servidor X virtual (tools/capturas.sh).\n",
                   stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kronvale"));
    QApplication::setOrganizationName(QStringLiteral("Kronvale"));
    ui::aplicarFuente();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kronvale/kronvale.png")));
    traduccionQt(app);
    // "--capturas FOLDER" (tools/capturas.sh) is the program's own and no terminal text.
    QStringList args = QApplication::arguments().mid(1);
    QString capturas;
    if (const int i = int(args.indexOf(QStringLiteral("--capturas"))); i >= 0 && i + 1 < args.size()) {
        capturas = args.at(i + 1);
        args.remove(i, 2);
    }
    // The name as started: a link named ...LEERRELOJES... selects the clock-reading mode.
    const QString started = argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString();
    const Arranque::Linea linea = Arranque::Analizar(started, args);
    if (!Arranque::FormatoNumerico()) {
        kv::MsgBox(Arranque::mensajeFormatoNumerico(), kv::vbCritical, QStringLiteral("Kronvale"));
        return 1;
    }
    if (!Arranque::Registrar()) return 1;
    if (!capturas.isEmpty()) return Capturas::Ejecutar(capturas);
    if (linea.demo && !Demo::Preparar()) return 1;
    MDIMain w;
    if (!w.Iniciar(linea)) return 0;
    return app.exec();
}
