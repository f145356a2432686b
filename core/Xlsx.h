#pragma once
// Shared helpers of the .xlsx reader and writer: Excel date serials and cell references.
#include <QDateTime>
#include <QString>

namespace Xlsx {

// Excel serial day number (days since 1899-12-30, fraction = time of day), 1900 date system.
double toExcelSerial(const QDateTime& when);
double toExcelSerial(const QDate& day);
// Back from a serial; date1904 for workbooks in the 1904 date system. Times are rounded to the
// nearest second. Invalid for negative serials.
QDateTime fromExcelSerial(double serial, bool date1904 = false);

// "A", "Z", "AA"... for 1-based columns; empty when out of range.
QString columnName(int column);
// "B12" -> row 12, column 2 (also "$B$12"); false when it is not a cell reference.
bool parseCellRef(const QString& ref, int& row, int& column);

} // namespace Xlsx
