#pragma once
// Reads printed output back: reports are checked by saving them as PDF and extracting the text
// with pdftotext (poppler-utils).
#include <QString>
#include <QStringList>

namespace kvtest {

// The text of a PDF file; pages end with '\f'. keepLayout: columns stay apart as on the page
// (spacing approximate); otherwise the text in the order it was drawn (pdftotext -raw), which
// keeps a line of mixed fonts together. Empty when the file cannot be read.
QString pdfText(const QString& pdfFile, bool keepLayout = true);
// The text of each page.
QStringList pdfPages(const QString& pdfFile, bool keepLayout = true);
// Number of pictures embedded in the PDF (pdfimages -list); -1 when it cannot be read.
int pdfImageCount(const QString& pdfFile);

} // namespace kvtest
