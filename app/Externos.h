#pragma once
// Outside programs: the report and error sender, started from a configured command with its
// arguments joined by "|" into one argument.
#include <QString>
#include <QStringList>

namespace Externos {

// Setting Generales/EnviarReportes: the sender's command (empty: not installed).
QString comandoEnvio();
// Starts the sender with the arguments; false (with a message) when it is not configured or
// could not start.
bool EnviarReporte(const QStringList& args);
// Sends the error log.
bool EnviarErrores();

} // namespace Externos
