/*
 * Turns a configured command line into a detached process and shows the user a message when that
 * fails. The command is read from the settings anew on each send, so a changed setting takes
 * effect without a restart.
 */
#include "app/Externos.h"

#include "core/Ajustes.h"
#include "core/DataFolder.h"
#include "core/Insta.h"
#include "core/MsgBox.h"

#include <QProcess>

namespace Externos {

QString comandoEnvio()
{
    // A setting of blanks alone trims to empty and so counts as not configured.
    return kv::GetSetting(QStringLiteral("Generales"), QStringLiteral("EnviarReportes")).toString().trimmed();
}

bool EnviarReporte(const QStringList& args)
{
    const QString cmd = comandoEnvio();
    if (cmd.isEmpty()) {
        kv::MsgBox(QStringLiteral("El programa de envío de reportes no está configurado."), kv::vbExclamation,
                   QStringLiteral("Kronvale"));
        return false;
    }
    // The argument list travels as one argument; no shell sees it.
    QStringList parts = QProcess::splitCommand(cmd);
    const QString program = parts.takeFirst();
    // {"ERRORES", "X", "/d/error.log"} goes out as "ERRORES|X|/d/error.log", after the arguments
    // the setting holds.
    parts << args.join(QLatin1Char('|'));
    // True means only that the process started; how the sending ends is not known here.
    if (!QProcess::startDetached(program, parts)) {
        kv::MsgBox(QStringLiteral("No se pudo iniciar el programa de envío de reportes: ") + program, kv::vbExclamation,
                   QStringLiteral("Kronvale"));
        return false;
    }
    return true;
}

bool EnviarErrores()
{
    return EnviarReporte({QStringLiteral("ERRORES"), Insta::CIANOM, kv::dataFile(QStringLiteral("error.log"))});
}

} // namespace Externos
