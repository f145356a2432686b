#pragma once
// Reads a saved listing as a clerk does: from the words the PDF shows, placed on the printer's own
// layout (which lines are column headers, where each field was written).
#include <QString>
#include <QStringList>

class sPrinter;

namespace kvtest {

// What is wrong with how the listing in pdfFile (the printer's last document, saved) reads, one
// text per fault, empty when it reads well:
// - two fields of one line touch: a word of the page runs from one field into the next;
// - a value stands under no heading: a field of a row (a body line of three fields or more, not
//   emphasised as group headers are), on a page with column headers, overlaps none of the
//   headings (runs of heading words one blank apart) of those lines;
// - a bar of a drawn grid on a body line stands under no bar of the column headers;
// - a name printed as stored ("MUÑOZ/NÚÑEZ/RAÚL") instead of with blanks.
QStringList faltasDeListado(const QString& pdfFile, const sPrinter& printer);

} // namespace kvtest
