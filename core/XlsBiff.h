#pragma once
// An old .xls read from the workbook stream of its compound file: each worksheet's cell values,
// each formula with the result the spreadsheet program stored beside it and, when it uses only
// what is spelled here, its text as a .xlsx writes it; each cell's format (number format, font,
// fill, borders, alignment); merged ranges, column widths and row heights, hidden rows and
// columns, the autofilter and its conditions. BIFF8 (Excel 97 and
// later, what spreadsheet programs still write) in full, BIFF5/7 for values and formula results.
// Every length and offset is checked against the file: a damaged file gives an error, never a
// read past its end.
#include "core/XlsxFormula.h"
#include "core/XlsxWriter.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace XlsBiff {

struct Formula {
    // The stored result: double (infinite when the file holds so), QString, bool, an error
    // (Xlsx::CellError, "#DIV/0!"); invalid when the file holds none (a text result without a text that
    // reads, or the placeholders of a book never calculated).
    QVariant result;
    bool calculateOnLoad = false; // the writer asks for the formula to be worked out on opening
    // The formula as the readers work it out: spelled once for every cell that holds the same
    // formula but for its moved references (a formula filled down a column, a shared one). None
    // when the file keeps no tokens for it (BIFF5); its text is empty when the formula uses what
    // is not spelled here. Book::text spells it at its own cell. The book holds the shapes.
    const Xlsx::FormulaShape* shape = nullptr;
    QByteArray tokens; // its parsed expression when its shape is its own (BIFF8)
};

} // namespace XlsBiff

Q_DECLARE_TYPEINFO(XlsBiff::Formula, Q_RELOCATABLE_TYPE);

namespace XlsBiff {

struct Range {
    int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0; // 1-based
};

struct Sheet {
    QString name;
    bool worksheet = true;           // false for chart, macro and module sheets
    QHash<quint64, int> xf;          // cell key -> format index, for every cell the sheet stores
    // cell key -> the value of a cell that holds no formula: double (as stored: its format says
    // whether it is a date), QString (never empty), bool, an error (Xlsx::CellError).
    QHash<quint64, QVariant> values;
    QSet<quint64> infinite;          // cells that hold an infinite number (no value above)
    bool damaged = false;            // a cell's value does not read as its record says
    int lastRow = 0, lastColumn = 0; // the used range: the farthest cell the sheet stores
    QHash<quint64, Formula> formulas; // cell key -> its formula
    QList<Range> merges;
    QMap<int, double> widths;  // column -> width in characters, as a spreadsheet shows it
    QMap<int, double> heights; // row -> height in points, rows of a height of their own
    Xlsx::HiddenRows hidden;   // its hidden rows, for SUBTOTAL
    QSet<int> hiddenColumns;   // its hidden columns (their widths in `widths`)
    // Its autofilter's range (none: firstRow 0), and the conditions of its columns that spell
    // as an .xlsx's (none when one does not: a top 10, say).
    Range filter;
    QList<XlsxWriter::FilterColumn> filterColumns;
    static quint64 key(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }
};

struct Book {
    int biff = 0; // 8 or 5
    bool date1904 = false;
    bool password = false; // the workbook is encrypted (read() fails)
    bool calculated = false; // a spreadsheet program worked out and saved its formulas' results
    // How far a whole column and a whole row reach as the book's writer counts them: the .xls
    // sheet's edge, or the larger sheet LibreOffice and Gnumeric read an .xls into (read()).
    int wholeRows = 65536, wholeColumns = 256;
    QList<Sheet> sheets;                // in the workbook's order
    QList<XlsxWriter::Style> styles;    // per format index (BIFF8)
    QList<int> kinds;                   // per format index: Xlsx::formatKind of its number format
    QStringList sheetPrefixes;          // per EXTERNSHEET entry: "Name!" as a formula names it
    // The functions a formula calls through a name (those newer than the format), as a .xlsx
    // spells them ("IFERROR", "_xlfn.IFNA"): per NAME record, and per EXTERNSHEET entry its
    // EXTERNNAME records; empty for other names.
    QStringList functionNames;
    QList<QStringList> externalFunctions;
    // Every formula's (Formula::shape); a shape's kind is read only where a formula of it holds a
    // saved result, the one place it is asked.
    QList<std::shared_ptr<Xlsx::FormulaShape>> shapes;
    // A shape's tokens, moved, when its references move; one without reads alike at every cell.
    QHash<const Xlsx::FormulaShape*, QByteArray> shapeTokens;
    int kind(int xf) const { return xf >= 0 && xf < kinds.size() ? kinds[xf] : 0; }
    // The text of the formula of the cell `key` ("SUM(A1:A3)*2", no "="), as a .xlsx writes it,
    // a whole column or row to the .xls sheet's edge ("A$1:A$65536") where the book counts it so
    // ("A:A" where it reaches a .xlsx's edge, as wholeRows says); empty when the formula uses
    // what is not spelled here.
    QString text(quint64 key, const Formula& formula) const;
};

// Reads the workbook; false with a Spanish error when the file is no readable .xls (an encrypted
// one included).
bool read(const QString& file, Book& book, QString& error);

} // namespace XlsBiff
