#pragma once
// The printed list of the run's warnings: each selected kind with its explanation and possible
// solution before its first warning, the warnings themselves, the count of each kind, and the
// rejected monthly premiums; into a document being printed or as a document of its own.
#include "payroll/prenomina/AvisosPrenomina.h"

#include <QString>
#include <QStringList>

#include <functional>

class sPrinter;

namespace kv::payroll {

// The explanation lines of a warning kind 1 to 22; none for any other kind.
QStringList textoIndicaciones(int tipo);
void ErrorIndicaciones(sPrinter& p, int tipo);
// The warnings of kind 23 and their total; nothing at all without one.
void ImprimeBonosRechazados(sPrinter& p, const AvisosPrenomina& avisos);
// A listing row's comment in pieces of at most 30 characters broken after blanks, at column 112.
void ImprimeComentario(sPrinter& p, const QString& texto);

// The list on a new page of the document being printed; false (nothing printed) without warnings.
bool ImprimeListaErrores(sPrinter& p, const AvisosPrenomina& avisos, const std::function<bool(int tipo)>& seleccionado);
// The list as a document of its own, saved as PDF at ruta; false without warnings or when the
// file cannot be written.
bool GuardaListaErroresPDF(const AvisosPrenomina& avisos, const std::function<bool(int tipo)>& seleccionado, const QString& ruta,
                           const QString& empresa = QString());

} // namespace kv::payroll
