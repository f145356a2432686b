#pragma once
// Shared helpers of the .xlsx and .xls readers and the writer: Excel date serials, number
// formats that show dates, cell references.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace Xlsx {

// Excel serial day number (days since 1899-12-30, fraction = time of day), 1900 date system;
// date1904 for workbooks in the 1904 date system (days since 1904-01-01).
double toExcelSerial(const QDateTime& when, bool date1904 = false);
double toExcelSerial(const QDate& day, bool date1904 = false);
// Back from a serial; date1904 for workbooks in the 1904 date system. Times are rounded to the
// nearest second. Invalid for negative serials of the 1900 system (a 1904 book counts days
// before 1904 down from 0) and for serial 60, the 29 February 1900 that never was.
QDateTime fromExcelSerial(double serial, bool date1904 = false);

// A date, date and time or time as a cell keeps it: its serial (none when the value is
// invalid) and the number format the workbook writers show it with ("dd/mm/yyyy",
// "dd/mm/yyyy hh:mm:ss", "hh:mm:ss"), in a book that counts its days from 1904 when date1904.
// Nothing for a value of another kind.
struct DateCell {
    std::optional<double> serial;
    QString format;
};
std::optional<DateCell> dateCell(const QVariant& value, bool date1904 = false);

// What a number format shows: 0 a plain number, 1 a date, 2 a time, 3 a date and time. A
// built-in format is given by its id (code empty), a custom one by its code.
int formatKind(int builtinId, const QString& code = QString());
// A number as a cell of that kind reads: double, QDate, QTime or QDateTime. A date or date and
// time cell of a 1900 book holding less than 1 reads as its number (the spreadsheet shows such a
// cell as day 0 of 1900), and so does a serial that is no day (29/02/1900, past 9999) and a
// negative time; what an import takes from a day is CeldaImport's to say.
QVariant typedNumber(double value, int kind, bool date1904 = false);

// "A", "Z", "AA"... for 1-based columns; empty when out of range.
QString columnName(int column);
// "B12" -> row 12, column 2 (also "$B$12"); false when it is not a cell reference.
bool parseCellRef(const QString& ref, int& row, int& column);
bool parseCellRef(QStringView ref, int& row, int& column);
// A cell's key in the readers' and writers' tables: row << 32 | column.
inline quint64 cellKey(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }

// A text of a cell as the .xlsx parts spell it: a character XML 1.0 cannot hold (a control
// character other than tab and line feed, the carriage return an XML reader would turn into a
// line feed, U+FFFE, U+FFFF, half a surrogate pair alone) as "_xHHHH_" of its code, and every
// underscore before an "x" with its own escape ("_x005F_"), so that every "_x" written starts an
// escape and no escape written after one can join it into another. Not for a book whose readers
// decode no escape (TextEscapes::None): see withoutForbidden.
QString escapedText(const QString& text);
// True when the character at `i` is one escapedText writes as "_xHHHH_" of its code.
bool xmlForbids(const QString& text, qsizetype i);
// A text as a book whose readers decode no escape (TextEscapes::None) can hold it: without the
// characters XML forbids, which such a reader has no way to read back (its writer leaves them out
// too). A carriage return stays: a character reference keeps it.
QString withoutForbidden(const QString& text);

// Which "_xHHHH_" escapes of a book's texts are decoded, as the program that wrote it reads
// them back. Spreadsheets escape only the characters XML cannot hold and an underscore that
// would start an escape, and LibreOffice (openpyxl too) decodes only those: a "_x0041_" left as
// it is stays so. Gnumeric writes no escape and decodes none.
enum class TextEscapes { Forbidden, None };
// From the Application of the book's extended properties (docProps/app.xml).
TextEscapes textEscapesOf(const QString& application);
// The Application of the extended properties part; empty when it names none.
QString applicationOf(const QByteArray& appXml);
// Back: every "_xHHHH_" that `which` decodes the character of its code.
QString unescapedText(const QString& text, TextEscapes which = TextEscapes::Forbidden);

} // namespace Xlsx
