#pragma once
// Zip containers as the tests read and make them: one part of an .xlsx or .docx, and a small
// package written from its parts (a Word template made by the test).
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace kvtest {

// The bytes of `part` inside the zip file; empty when the file or the part cannot be read.
QByteArray parteZip(const QString& file, const char* part);

// Writes a zip file holding the parts in order; false when it can't be written.
bool escribeZip(const QString& file, const QList<QPair<QString, QByteArray>>& partes);

// A .docx with the given body XML (the children of w:body) and nothing else Word needs.
bool escribeDocx(const QString& file, const QString& cuerpo);

} // namespace kvtest
