#pragma once
// Reads printed output back: reports are checked by saving them as PDF and extracting the text
// with pdftotext (poppler-utils).
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace kvtest {

// The text of a PDF file; pages end with '\f'. keepLayout: columns stay apart as on the page
// (spacing approximate); otherwise the text in the order it was drawn (pdftotext -raw), which
// keeps a line of mixed fonts together. Empty when the file cannot be read.
QString pdfText(const QString& pdfFile, bool keepLayout = true);
// The text of each page.
QStringList pdfPages(const QString& pdfFile, bool keepLayout = true);
// A word of a PDF page and its box (points from the page's left and top edges: x, y where it
// starts, x2, y2 where it ends).
struct PdfWord {
    int page = 0;
    double x = 0, y = 0;
    QString text;
    double x2 = 0, y2 = 0;
};
// The words of a PDF in the order of pdftotext -bbox; empty when the file cannot be read.
QList<PdfWord> pdfWords(const QString& pdfFile);
// Number of pictures embedded in the PDF (pdfimages -list); -1 when it cannot be read.
int pdfImageCount(const QString& pdfFile);
// The rows of pdffonts, one per font (name, type, encoding, embedded, subset, text map, object);
// empty when the file cannot be read.
QStringList pdfFonts(const QString& pdfFile);
// The first page drawn at dpi dots per inch (pdftoppm); a null image when it cannot be drawn.
QImage pdfPageImage(const QString& pdfFile, int dpi);

} // namespace kvtest
