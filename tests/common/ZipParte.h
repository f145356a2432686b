#pragma once
// Reads one part of a zip container (an .xlsx workbook's sheet or styles) as the tests check it.
#include <QByteArray>
#include <QString>

namespace kvtest {

// The bytes of `part` inside the zip file; empty when the file or the part cannot be read.
QByteArray parteZip(const QString& file, const char* part);

} // namespace kvtest
