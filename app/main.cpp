// Kronvale: the program starts here in one of its three modes.
#include "app/Arranque.h"
#include "app/Demo.h"
#include "app/MDIMain.h"
#include "core/MsgBox.h"
#include "core/ZonaHoraria.h"
#include "core/ui/Fuente.h"

#include <QApplication>

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kronvale"));
    QApplication::setOrganizationName(QStringLiteral("Kronvale"));
    ui::aplicarFuente();
    // The name as started: a link named ...LEERRELOJES... selects the clock-reading mode.
    const QString started = argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString();
    const Arranque::Linea linea = Arranque::Analizar(started, QApplication::arguments().mid(1));
    if (!Arranque::FormatoNumerico()) {
        kv::MsgBox(Arranque::mensajeFormatoNumerico(), kv::vbCritical, QStringLiteral("Kronvale"));
        return 1;
    }
    if (!Arranque::Registrar()) return 1;
    if (linea.demo && !Demo::Preparar()) return 1;
    MDIMain w;
    if (!w.Iniciar(linea)) return 0;
    return app.exec();
}
