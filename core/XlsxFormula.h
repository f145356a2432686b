#pragma once
// The formulas the workbook readers work out themselves (generators that write formulas without
// calculating them leave no result, or one that is none): numbers, texts, references to cells,
// ranges, whole columns and whole rows (of other sheets where the reader gives them; over the
// cells a sheet holds where the reader tells how far they reach), + - * / ^ & and comparisons with unary
// signs, a trailing % and parentheses, SUM, MIN, MAX, AVERAGE, PRODUCT, COUNT, COUNTA,
// COUNTBLANK, SUMPRODUCT, SUBTOTAL, SUMIF, COUNTIF, AVERAGEIF, SUMIFS, AVERAGEIFS, ROUND, ROUNDUP, ROUNDDOWN, TRUNC, INT, ABS, MOD,
// SQRT, POWER, DATE(year; month; day), DAY, MONTH, YEAR, WEEKDAY, TIME, HOUR, MINUTE, SECOND, IF,
// IFERROR, IFNA, NA, CHOOSE, AND, OR, NOT, TRUE, FALSE, the IS functions, the lookups VLOOKUP,
// HLOOKUP, MATCH and INDEX (by order only over keys that ascend) and the text functions
// CONCATENATE, LEFT, RIGHT, MID, LEN, UPPER, LOWER, PROPER, TRIM, SUBSTITUTE, REPT, REPLACE, T,
// EXACT, FIND and VALUE. Anything else, and what the spreadsheets do not
// work out alike (texts ordered by language, a number a hair from a whole one), is not guessed at.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Xlsx {

// A cell a formula refers to: its value as the reader gives it (invalid when empty), or not
// known (a formula whose value cannot be worked out either).
struct FormulaCell {
    QVariant value;
    bool known = true;
};
// The cells a formula may refer to: of its own sheet when `sheet` is empty, else of the sheet of
// that name, as the formula spells it.
using FormulaCells = std::function<FormulaCell(const QString& sheet, int row, int column)>;
// How far a sheet's cells reach: the last row and column holding anything (of the formula's own
// sheet when `sheet` is empty; 0, 0 for a sheet that holds nothing or is not known). A whole
// column or row is worked out over those cells alone: the rest are empty.
using SheetExtent = std::function<std::pair<int, int>(const QString& sheet)>;

// The rows of a sheet hidden, as its reader read them: SUBTOTAL leaves them out or keeps them by
// its function number, and always leaves out those a filter hid, which the book does not tell
// from rows hidden by hand. Not known (`known` false) where the reader cannot tell which rows are
// hidden (rows hidden by default, rows of no height).
struct HiddenRows {
    bool known = false;
    bool filtered = false; // the sheet holds a filter: a hidden row may be filtered away
    QSet<int> rows;
};

// The value of a formula (as a .xlsx writes it: English names, "," between arguments, with or
// without the leading "="): a double (a day as a serial of the book's date system), a text, a
// bool, or a lone reference's cell value as it is (a date stays a date). Invalid when the
// formula is beyond the forms above or refers to a cell not known. An error the spreadsheets give
// for certain (a division by 0, a word in a sum of terms, NA(), an error cell) is its error value
// (errorValue).
QVariant evaluateFormula(const QString& formula, const FormulaCells& cells, bool date1904 = false);

// What a formula gives, as far as its text tells whatever its cells hold: a number, a text, a
// logical value, or any (a reference, a lookup, branches of different kinds, a form not read here).
enum class FormulaKind { Any, Number, Text, Logical };
FormulaKind formulaKind(const QString& formula);

// The formula a cell `rows` below and `columns` right of the given one holds when the formula
// is filled there: references without "$" move. Empty when a reference leaves the sheet.
QString shiftFormula(const QString& formula, int rows, int columns);

// One formula that fills many cells, as a writer fills it down a column: its text as it stands
// at one cell (row, column), read once for all of them. At another cell its references without
// "$" move by the distance, wrapping around the sheet's edge (`rows`, `columns`), as an .xls
// keeps them. `kind` is formulaKind(text) wherever a saved result of the shape is to be judged
// (trustedResult); a reader may leave it Any for a shape none of whose cells holds one.
struct FormulaShape {
    QString text; // empty: a formula the reader does not spell
    int row = 0, column = 0;
    int rows = 0, columns = 0;
    FormulaKind kind = FormulaKind::Any;
};

// A formula of a sheet to be worked out: its text (or its shape, which then stands for its
// text), the kind of its cell's number format (formatKind) and what the cell holds when the
// formula cannot be worked out (invalid: nothing known, the cell is a problem): a stored result
// that can be trusted, a number as stored. A day a reference brings shows as the cell is
// formatted: its serial in a cell not formatted for days.
struct PendingFormula {
    QString text;
    int kind = 0;
    QVariant fallback;
    const FormulaShape* shape = nullptr;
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
// a formula worked out that has a fallback gives the fallback, the sender's result (unknown
// when the fallback is a 0 or an empty text, a possible placeholder, worked out otherwise). A
// formula that cannot be worked out (or refers to one that cannot, or is caught in a loop)
// takes its fallback, or lands in `unknown` when it has none. With a budget, the cells visited
// are taken from it; when it runs out the work stops and budget->exceeded tells the caller to
// refuse the book (bookRefused), whose results are then not to be read. `otherSheets` gives the
// cells of other sheets as the reader has them (a formula's cell there is not worked out here);
// without it a reference to another sheet is not known.
QHash<quint64, QVariant> resolveFormulas(const QHash<quint64, PendingFormula>& pending,
                                          const std::function<QVariant(int row, int column)>& stored, bool date1904,
                                          QList<quint64>& unknown, FormulaBudget* budget = nullptr,
                                          const FormulaCells& otherSheets = {}, const SheetExtent& extent = {});

// A formula as a workbook keeps it: its text (or its shape in place of it), its cell's number
// format kind, the result its writer saved beside it (invalid: none) and whether the writer asked
// for it to be worked out again on opening (then the saved result is not the sender's). In an
// .xls a formula's record may hold 0 (or an empty text) where its writer dropped a text result,
// as LibreOffice's do: zeroMayBeText.
struct SavedFormula {
    QString text;
    int kind = 0;
    QVariant result;
    bool recalculate = false;
    bool zeroMayBeText = false;
    const FormulaShape* shape = nullptr;
};

// What a writer that does not calculate saves as every formula's result: 0 or an empty text. A
// book that bears no calculating program's mark and whose formulas hold nothing else holds no
// results: its reader drops them.
bool placeholderResult(const QVariant& result);
// A saved result only a calculating program writes: there is one, and it is no placeholder.
inline bool calculatedResult(const QVariant& result) { return result.isValid() && !placeholderResult(result); }
// Whether a calculating program worked out a book's formulas and saved their results, for both
// readers: it names its calculation engine in the books it saves (`engineMark`: a .xlsx's calcId,
// an .xls's RECALCID); a book without that mark was calculated when some formula of it holds a
// calculatedResult (`holdsResults`, asked only then: a reader may have sheets to read for it).
inline bool bookCalculated(bool engineMark, const std::function<bool()>& holdsResults) { return engineMark || holdsResults(); }

// The saved result can be what the sender sees: there is one, the writer did not ask for it to be
// worked out again, it is a finite number (and not 0 in a date cell, which LibreOffice saves for a
// text there) or another value of a kind the formula gives; an error can be any formula's. A 0
// or an empty text that may stand for a dropped text (zeroMayBeText) of a formula whose kind its
// text does not tell is none.
bool trustedResult(const SavedFormula& f);
// What a formula's cell holds for the formulas that refer to it without working it out: its
// saved result when trustedResult, a number typed by the cell's format; otherwise not known.
FormulaCell savedFormulaCell(const SavedFormula& f, bool date1904);

// The formula cells of one workbook's sheets as its readers give them. A trusted saved result
// stands (unless it is a 0 or an empty text worked out otherwise, or the formula reads a cell not
// known); every other formula is worked out where it can be, and that is the cell's value;
// otherwise the cell is not known. Working out the formulas that hold a trusted result is a check
// with a budget of its own: when it runs out those results stand and only the others are worked
// out, within the book's budget (FormulaBudget), every sheet together.
class WorkbookFormulas {
public:
    // The values of sheet `index`'s formula cells (keys: row << 32 | column; invalid for those in
    // `unknown`); `cells` gives any other cell's value, `otherSheets` those of the book's other
    // sheets; a reference that spells the sheet's own `name` is one to its own cells. False when
    // the book's budget ran out: the book is to be refused (bookRefused) and nothing more read of it.
    // `hidden`: the sheet's hidden rows, which SUBTOTAL reads (none: not known, nor worked out).
    bool resolveSheet(int index, const QHash<quint64, SavedFormula>& formulas, const std::function<QVariant(int row, int column)>& cells,
                      bool date1904, QHash<quint64, QVariant>& values, QList<quint64>& unknown,
                      const FormulaCells& otherSheets = {}, const SheetExtent& extent = {}, const QString& name = {},
                      const HiddenRows* hidden = nullptr);
    // The same, the formulas given by their keys in ascending order (each key once).
    using SortedFormulas = std::vector<std::pair<quint64, SavedFormula>>;
    bool resolveSheet(int index, const SortedFormulas& formulas, const std::function<QVariant(int row, int column)>& cells, bool date1904,
                      QHash<quint64, QVariant>& values, QList<quint64>& unknown, const FormulaCells& otherSheets = {},
                      const SheetExtent& extent = {}, const QString& name = {}, const HiddenRows* hidden = nullptr);
    void clear();

private:
    QHash<int, qint64> m_formulaCells; // per sheet: the cells its formulas without a trusted result visited
    QHash<int, qint64> m_checkCells;   // per sheet: the cells working out every formula visited
    QSet<int> m_unchecked;             // sheets whose trusted results stand unchecked (the check ran out)
    // The budgets of the sheet being worked out, which the sheets its formulas read spend from, and
    // what those sheets spent, so that the book's budget holds across them and each is charged once.
    FormulaBudget* m_active = nullptr;
    FormulaBudget* m_activeCheck = nullptr;
    qint64 m_nested = 0, m_nestedCheck = 0;
    // How deep sheets may be worked out inside one another before a formula reading further is not known.
public:
    static constexpr int kMaxSheetDepth = 64;
};

// Who can give the results a book lacks, which the line naming a formula's cell advises: the
// spreadsheet program that saved it (Calculated); the same, saving the book as .xlsx, where an
// .xls it saved keeps no text result (XlsCalculated); or the user, opening it in a spreadsheet
// program, when the writer that made it calculates nothing (Generated).
enum class BookSource { Calculated, XlsCalculated, Generated };
// The line that tells the user a cell holds a formula whose value is not known.
QString formulaProblem(const QString& sheet, int row, int column, BookSource source = BookSource::Calculated);
// The line that tells the user a cell holds an infinite number (a result that overflowed).
QString infiniteProblem(const QString& sheet, int row, int column);
// An error value as the readers give it: "#DIV/0!", "#N/A"...
bool isErrorText(const QString& text);

// An error value ("#N/A", "#DIV/0!"...) as the readers keep it among themselves, work formulas out
// with it and hand it to the writer: a kind of its own, since a formula may give a text that
// spells an error (="#N/A") and that text is no error. Their callers get it as its text
// (shownValue).
struct CellError {
    QString code;
    bool operator==(const CellError& o) const { return code == o.code; }
};
QVariant errorValue(const QString& code);
// The error a value is ("#N/A"...); empty when it is none.
QString errorOf(const QVariant& value);
// A value as the readers give it to their callers: an error as its text, anything else as it is.
QVariant shownValue(const QVariant& value);
// The refusal of a workbook whose formulas without stored results would visit more cells than
// a budget allows.
QString bookRefused(const QString& file);
// The refusal of a sheet with a cell whose value does not read as its type says.
QString damagedSheet(const QString& sheet, const QString& file);
// Such lines of a sheet (keys: row << 32 | column) in row order; those of one row when row > 0.
QStringList problemLines(const QHash<quint64, QString>& problems, int row);

} // namespace Xlsx

Q_DECLARE_METATYPE(Xlsx::CellError)
