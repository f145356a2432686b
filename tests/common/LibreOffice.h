#pragma once
// Workbooks and documents as senders make them with programs nobody here wrote, and read back
// by them: LibreOffice headless (tools/deps.sh installs it) turns a spreadsheet written here as
// flat ODF text into .xls or .xlsx, any workbook into CSV and documents into .docx or PDF;
// openpyxl (LectoresExternos.h) writes formulas without a stored result, as generators do.
// LibreOffice starts slowly: convert a batch of files in one call.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace kvtest {

// One cell of a spreadsheet written as .fods. `valor`: "=..." is a formula in LibreOffice's own
// syntax ("=[.B3]*2", "=DATE(2026;3;2)", "=[$Notas.B2]"), calculated when LibreOffice loads it;
// a number is a number; anything else is text. `estilo`: "" none, "moneda" (#,##0.00), "fecha"
// (dd/mm/yyyy), "titulo" (bold on a yellow fill, boxed); `unidas` columns merged from it.
struct CeldaFods {
    CeldaFods(const QString& v = {}, const QString& e = {}, int u = 1) : valor(v), estilo(e), unidas(u) {}
    QString valor;
    QString estilo;
    int unidas = 1;
};
struct HojaFods {
    QString nombre;
    QList<QList<CeldaFods>> filas; // from row 1, each from column A
};
// Writes the .fods file; false when it cannot be written.
bool escribeFods(const QString& archivo, const QList<HojaFods>& hojas);

// LibreOffice headless (soffice) is installed: tests that need it skip without it.
bool hayLibreOffice();

// Converts every file into `carpeta` with LibreOffice (formato "xls", "xlsx" or "csv"; a CSV is
// UTF-8, comma separated, cells as shown, the first sheet; or "extension:filter", as
// "docx:MS Word 2007 XML" or "pdf"). The converted paths in order; empty and the reason in
// *error when LibreOffice fails or leaves a file out.
QStringList libreOffice(const QStringList& archivos, const QString& formato, const QString& carpeta, QString* error = nullptr);

// The book `nombre` (no extension) written as .fods and converted by LibreOffice to `formato`,
// once per test program: later calls with the same name give the same file (both engines of a
// database test share it). Empty, and the reason in *error, when it cannot be made.
QString hechoPorLibreOffice(const QString& nombre, const QList<HojaFods>& hojas, const QString& formato, QString* error = nullptr);

// The rows of a CSV file, each a list of its fields; trailing empty fields are kept.
QList<QStringList> leeCsv(const QString& archivo);

} // namespace kvtest
