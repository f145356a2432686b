#pragma once
// Workbooks and documents as senders make them with programs nobody here wrote, and read back
// by them: LibreOffice headless (tools/deps.sh installs it) turns a spreadsheet written here as
// flat ODF text into .xls or .xlsx, any workbook into CSV and documents into .docx or PDF;
// openpyxl (LectoresExternos.h) writes formulas without a stored result, as generators do.
// LibreOffice starts slowly: convert a batch of files in one call.
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kvtest {

// One cell of a spreadsheet written as .fods. `valor`: "=..." is a formula in LibreOffice's own
// syntax ("=[.B3]*2", "=DATE(2026;3;2)", "=[$Notas.B2]"), calculated when LibreOffice loads it;
// a number is a number; anything else is text. `estilo`: "" none, "moneda" (#,##0.00), "fecha"
// (dd/mm/yyyy), "titulo" (bold on a yellow fill, boxed), "dinero" ($#,##0.00), "porcentaje"
// (0.00%), "hora" (hh:mm:ss), "fechahora" (dd/mm/yyyy hh:mm), "texto" (@); `unidas` columns
// merged from it.
struct CeldaFods {
    CeldaFods(const QString& v = {}, const QString& e = {}, int u = 1, bool t = false) : valor(v), estilo(e), unidas(u), texto(t) {}
    QString valor;
    QString estilo;
    int unidas = 1;
    bool texto = false; // `valor` is text even when it reads as a number or starts with "="
};
struct HojaFods {
    QString nombre;
    QList<QList<CeldaFods>> filas; // from row 1, each from column A
};
// Writes the .fods file (dates counted from 1904 when fecha1904); false when it cannot be written.
bool escribeFods(const QString& archivo, const QList<HojaFods>& hojas, bool fecha1904 = false);

// LibreOffice headless (soffice) is installed: tests that need it skip without it.
bool hayLibreOffice();

// Converts every file into `carpeta` with LibreOffice (formato "xls", "xlsx" or "csv"; a CSV is
// UTF-8, comma separated, cells as shown, the first sheet; or "extension:filter", as
// "docx:MS Word 2007 XML" or "pdf"). The converted paths in order; empty and the reason in
// *error when LibreOffice fails or leaves a file out.
QStringList libreOffice(const QStringList& archivos, const QString& formato, const QString& carpeta, QString* error = nullptr);

// Several conversions at once, each its own LibreOffice with its own profile: on a loaded machine
// LibreOffice's start is most of a conversion's time. The converted paths of every batch, in
// order; empty and the reason in *error when one fails.
// With `calcula`, LibreOffice works out every formula again on loading, as a user who has it
// recalculate the book sees it (otherwise it shows the results a book saved).
struct LoteLibreOffice {
    QStringList archivos;
    QString formato;
    QString carpeta;
    bool calcula = false;
};
QList<QStringList> libreOfficeJuntos(const QList<LoteLibreOffice>& lotes, QString* error = nullptr);

// The book `nombre` (no extension) written as .fods and converted by LibreOffice to `formato`,
// once per test program: later calls with the same name give the same file (both engines of a
// database test share it). Empty, and the reason in *error, when it cannot be made.
QString hechoPorLibreOffice(const QString& nombre, const QList<HojaFods>& hojas, const QString& formato, QString* error = nullptr);

// A cell as LibreOffice shows it, from a flat ODF file it wrote (convert to "fods"): `tipo` is
// its value type ("float", "percentage", "currency", "date", "time", "boolean", "string"; "error"
// for an error; "" empty), `valor` the exact value (office:value, date-value, time-value or
// boolean-value; a string's text), `texto` what the cell shows.
struct CeldaLibreOffice {
    QString tipo;
    QString valor;
    QString texto;
};
struct HojaLibreOffice {
    QString nombre;
    QMap<QPair<int, int>, CeldaLibreOffice> celdas; // (row, column), 1-based; the cells that hold something
};
// The sheets of the .fods; empty, with the reason in *error, when it cannot be read.
QList<HojaLibreOffice> leeFods(const QString& archivo, QString* error = nullptr);

// The rows of a CSV file, each a list of its fields; trailing empty fields are kept.
QList<QStringList> leeCsv(const QString& archivo);

} // namespace kvtest
