#pragma once
// The few formulas the workbook readers work out themselves when a workbook holds no stored
// result for a formula (generators that write formulas without calculating them leave none):
// numbers, references to cells and ranges of the same sheet, + - * / with unary signs and
// parentheses, SUM and DATE(year; month; day). Anything else is not guessed at.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace Xlsx {

// A cell a formula refers to: its value as the reader gives it (invalid when empty), or not
// known (a formula whose value cannot be worked out either).
struct FormulaCell {
    QVariant value;
    bool known = true;
};
using FormulaCells = std::function<FormulaCell(int row, int column)>;

// The value of a formula (as a .xlsx writes it: English names, "," between arguments, with or
// without the leading "="): a double, or a lone reference's cell value as it is (text, a date).
// Invalid when the formula is beyond the forms above, refers to a cell not known or to
// another sheet, or fails as the spreadsheet would (text in a sum of terms, division by 0).
QVariant evaluateFormula(const QString& formula, const FormulaCells& cells);

// The formula a cell `rows` below and `columns` right of the given one holds when the formula
// is filled there: references without "$" move. Empty when a reference leaves the sheet.
QString shiftFormula(const QString& formula, int rows, int columns);

// A formula of a sheet that has no stored result: its text, the kind of its cell's number format
// (formatKind) and what the cell holds when the formula cannot be worked out (invalid: nothing
// known, the cell is a problem).
struct PendingFormula {
    QString text;
    int kind = 0;
    QVariant fallback;
};
// What working out the formulas of one workbook may cost, every sheet together: cells visited
// (a reference one, a range each of its cells). Far more than a genuine book needs; a book of a
// few formulas over huge ranges (a few hundred bytes could keep an import busy for hours) is
// refused when it runs out, in well under a second.
struct FormulaBudget {
    static constexpr qint64 kBookCells = 4000000;
    qint64 left = kBookCells;
    bool exceeded = false;
};

// Works out every pending formula of a sheet (keys: row << 32 | column), those it refers to
// first; `stored` gives any other cell's value. Results are typed by their cell's number format;
// a formula that cannot be worked out (or refers to one that cannot, or is caught in a loop)
// takes its fallback, or lands in `unknown` when it has none. With a budget, the cells visited
// are taken from it; when it runs out the work stops and budget->exceeded tells the caller to
// refuse the book (bookRefused), whose results are then not to be read.
QHash<quint64, QVariant> resolveFormulas(const QHash<quint64, PendingFormula>& pending,
                                          const std::function<QVariant(int row, int column)>& stored, bool date1904,
                                          QList<quint64>& unknown, FormulaBudget* budget = nullptr);

// The line that tells the user a cell holds a formula whose value is not known.
QString formulaProblem(const QString& sheet, int row, int column);
// The refusal of a workbook whose formulas without stored results would visit more cells than
// a budget allows.
QString bookRefused(const QString& file);
// Such lines of a sheet (keys: row << 32 | column) in row order; those of one row when row > 0.
QStringList problemLines(const QHash<quint64, QString>& problems, int row);

} // namespace Xlsx
