#pragma once
// Where report tests keep their PDFs: in the folder KRONVALE_REPORTES names (tools/reportes.sh
// turns them into pictures for a person to look at), otherwise in the test's temporary folder.
#include <QString>

class QTemporaryDir;
class sPrinter;

namespace kvtest {

// The file nombre ("semanal-departamental.pdf") in the reports folder, or in tmp when none is set.
QString archivoReporte(const QTemporaryDir& tmp, const QString& nombre);
// Saves the program printer's last document there as PDF; the path, empty when saving failed. The
// file must pass qpdf --check, and the saved listing is checked as faltasDeListado reads it: each
// fault fails the calling test.
QString guardarReporte(const QTemporaryDir& tmp, const QString& nombre);
// The same for the document of printer, for a report written on a printer of its own.
QString guardarReporte(const QTemporaryDir& tmp, const QString& nombre, sPrinter& printer);

} // namespace kvtest
