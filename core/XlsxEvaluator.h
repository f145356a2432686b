#pragma once
// The evaluator of the formulas the workbook readers work out (XlsxFormula.h), for their own use:
// a formula read into a tree of nodes, worked out over the book's cells. Where things are:
//   XlsxFormula.cpp           the parser, and the working out of a sheet's formulas in their order
//   XlsxEvaluator.cpp         the operators, the comparisons and a formula's result
//   XlsxFunctions.cpp         the table of the functions known: each name, its count of arguments,
//                             what it gives and the member that works it out
//   XlsxFunctionsLogic.cpp    IF, CHOOSE, IFERROR, IFNA, NA, AND, OR, NOT, the IS functions
//   XlsxFunctionsMaths.cpp    SUM, MIN, MAX, AVERAGE, PRODUCT, COUNT, COUNTA, COUNTBLANK,
//                             SUMPRODUCT, SUBTOTAL, the roundings, INT, ABS, MOD, SQRT, POWER and the
//                             functions of days and times
//   XlsxFunctionsCriteria.cpp SUMIF, COUNTIF, AVERAGEIF, SUMIFS, AVERAGEIFS and their criteria
//   XlsxFunctionsTexts.cpp    CONCATENATE, VALUE, FIND, EXACT and the text functions
//   XlsxFunctionsLookups.cpp  VLOOKUP, HLOOKUP, MATCH, INDEX and the key indexes they share
#include "core/Xlsx.h"
#include "core/XlsxFormula.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace Xlsx::calc {

constexpr int kFormulaMaxRow = 1048576;
constexpr int kFormulaMaxColumn = 16384;
constexpr int kFormulaMaxCells = 1000000; // a sum over more cells than this is not worked out
constexpr int kFormulaMaxDepth = 64;
constexpr int kFormulaMaxChain = 400; // formulas waiting on one another at once

// A corner of a reference as written: its row and column and which of them are fixed ("$").
struct Corner {
    int row = 0, col = 0;
    bool rowFixed = false, colFixed = false;
};

// A cell or a range, of the formula's own sheet or of the one named.
struct Area {
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    QString sheet;       // empty: the formula's own
    QString sheetFolded; // the sheet's name case folded
    Corner from, to;     // as written: "B3" or "$A$1:B3"
    bool whole = false;  // whole columns ("A:B") or whole rows ("3:5"), which reach the sheet's edge
    bool single() const { return row1 == row2 && col1 == col2; }
    // The area a formula filled `rows` below and `columns` right of its cell refers to: the parts
    // not fixed move, wrapping around the sheet's edge (sheetRows, sheetColumns).
    Area moved(int rows, int columns, int sheetRows, int sheetColumns) const
    {
        const auto wrap = [](int at, int by, int size) { return int((qint64(at) - 1 + by) % size + size) % size + 1; };
        Area a = *this;
        const Corner f = from, t = to;
        a.row1 = f.rowFixed ? f.row : wrap(f.row, rows, sheetRows);
        a.col1 = f.colFixed ? f.col : wrap(f.col, columns, sheetColumns);
        a.row2 = t.rowFixed ? t.row : wrap(t.row, rows, sheetRows);
        a.col2 = t.colFixed ? t.col : wrap(t.col, columns, sheetColumns);
        if (a.row2 < a.row1) std::swap(a.row1, a.row2);
        if (a.col2 < a.col1) std::swap(a.col1, a.col2);
        return a;
    }
};

struct Function;

// A formula read into a tree: its nodes, each naming its arguments by index.
struct Node {
    enum Type { Number, Text, Logical, Ref, Negate, Plus, Percent, Binary, Call, Error };
    Type type = Number;
    double number = 0;
    double apart = 0; // a literal number's other reading (Value::apart)
    QString text; // a literal text, an operator, a function's name
    bool logical = false;
    Area area;
    QList<int> args;
    const Function* function = nullptr; // a call's, looked up once when its tree is made (treeOf)
};

// A value while a formula is worked out: an empty cell, a number, a text, a logical value or an
// error the spreadsheet gives for certain (its text: "#DIV/0!", "#N/A"...), which IFERROR and the
// IS functions look at and which is the formula's own result where nothing catches it.
// A number may be read two ways: a sum that ends a few last bits from zero is 0 in one
// spreadsheet and that hair off it in another, inside a formula; and a sum or product past a
// double's 53 bits (1E16+1) keeps in the other, which works in 64, the bits the one loses.
// `apart` is how far the other reading lies; what is decided on such a number is worked out only
// where both readings agree. `kept`: the other reading holds such bits, a figure of its own and
// no hair; a formula giving it is not worked out.
struct Value {
    enum Type : quint8 { Empty, Number, Text, Logical, Error };
    Type type = Empty;
    bool logical = false;
    double number = 0;
    double apart = 0;
    QString text;
    bool kept = false;
    // An error whose kind the spreadsheets give differently (SQRT(-1): #NUM! in one, #VALUE! in
    // another): an error to both, never #N/A, but not shown as either.
    bool open = false;
    static Value of(double d) { return {Number, false, d, 0, {}}; }
    static Value of(const QString& s) { return {Text, false, 0, 0, s}; }
    static Value of(bool b) { return {Logical, b, 0, 0, {}}; }
    static Value error(const QString& code) { return {Error, false, 0, 0, code}; }
    static Value openError(const QString& code) { return {Error, false, 0, 0, code, false, true}; }
    // Two errors every spreadsheet shows alike.
    bool sameError(const Value& o) const { return type == Error && o.type == Error && !open && !o.open && text == o.text; }
};
using Result = std::optional<Value>; // nothing: beyond what is worked out here

// A sum of two numbers of opposite signs that cancel but for a few units of their last place,
// which the spreadsheet takes for 0 (XlsxEvaluator.cpp).
bool cancels(double a, double b, double sum);

// A number every spreadsheet reads to the bit, and one that works in 64 bits keeps whole through
// sums and products: a multiple of 1/1024 (whole numbers, halves, quarters) below 2^64. A decimal
// fraction (0.1) is none: each spreadsheet reads it to its own last bits, so what another makes
// of its sums is not known here to the bit.
inline bool exactlyRead(long double x)
{
    if (!(std::fabs(x) < 0x1p64L)) return false;
    const long double scaled = x * 1024.0L; // exact: a power of two
    return std::floor(scaled) == scaled;
}

// A list of numbers added as the spreadsheets add them (SUM, AVERAGE, SUMPRODUCT, SUMIF): each
// addition's rounding error carried along, so that a long column of amounts sums to its
// decimals, and the last number held back, so that a total that cancels but for a hair is 0 as
// the + operator's is; the hair is then the total's other reading (Value::apart).
class Sum {
public:
    void add(double x)
    {
        if (x == 0) return;
        m_exact = m_exact && exactlyRead(x);
        if (m_last == 0) {
            m_last = x;
            return;
        }
        accumulate(m_last);
        m_last = x;
    }
    // The total; nothing when it is not finite.
    std::optional<Value> total() const
    {
        Sum all = *this;
        if (m_last != 0) all.accumulate(m_last);
        Value v = Value::of(all.m_sum + all.m_error);
        if (m_last != 0) {
            // Cancelling at the last addition: 0, and the hair the carried errors hold its other reading.
            const double held = m_sum + m_error;
            const double plain = m_last + held;
            if (plain == 0 || cancels(m_last, held, plain)) {
                v.apart = v.number;
                v.number = 0;
            }
        }
        // Numbers read to the bit: the spreadsheet that works in 64 bits keeps what a double's
        // total loses (1E16, 1, -1E16: 1 there).
        if (m_exact) {
            const long double exact = static_cast<long double>(all.m_sum) + all.m_error;
            if (exactlyRead(exact)) {
                v.apart = double(exact - v.number);
                v.kept = v.apart != 0;
            }
        }
        if (!std::isfinite(v.number) || !std::isfinite(v.apart)) return std::nullopt;
        if (v.number == 0) v.number = 0.0; // no -0
        return v;
    }
    // The mean of `count` numbers added: #DIV/0! for none; nothing when it is not finite.
    std::optional<Value> mean(int count) const
    {
        if (count == 0) return Value::error(QStringLiteral("#DIV/0!"));
        std::optional<Value> m = total();
        if (!m) return std::nullopt;
        m->number /= count;
        m->apart /= count;
        return m;
    }

private:
    void accumulate(double x)
    {
        const double t = m_sum + x;
        m_error += std::fabs(m_sum) >= std::fabs(x) ? (m_sum - t) + x : (x - t) + m_sum;
        m_sum = t;
    }
    double m_sum = 0, m_error = 0, m_last = 0;
    bool m_exact = true; // every number added exactlyRead
};
// An error value, which the operators and most functions pass on as it is.
inline bool isError(const Result& r) { return r && r->type == Value::Error; }

constexpr int kMaxText = 32767; // the longest text a cell holds

// The serial of a date, a date and time or a time; nothing for a value of another kind.
inline std::optional<double> serialOf(const QVariant& v, bool date1904)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate: return toExcelSerial(v.toDate(), date1904);
    case QMetaType::QDateTime: return toExcelSerial(v.toDateTime(), date1904);
    case QMetaType::QTime: return v.toTime().msecsSinceStartOfDay() / 86400000.0;
    default: return std::nullopt;
    }
}

// -1, 0 or 1; nothing for two numbers the spreadsheets may order differently. One takes numbers
// equal to fifteen significant digits for equal; another those within 2^-48 of each other, but
// whole numbers (past 2^53 too) only when they are the same. Where the two agree the answer is
// certain.
std::optional<int> numberOrder(double x, double y);
// The same for a lookup or a criterion, which may take numbers for equal only to the last bit:
// nothing for two numbers equal to fifteen digits but not to the bit.
inline std::optional<int> keyOrder(double x, double y)
{
    if (x == y) return 0;
    if (std::fabs(x - y) <= 1e-14 * std::max(std::fabs(x), std::fabs(y))) return std::nullopt;
    return x < y ? -1 : 1;
}
// A text whose order is the same in every spreadsheet and language: plain letters, digits and
// spaces (case aside).
inline bool plainOrder(const QString& s)
{
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 128 && (c.isLetterOrNumber() || c == u' '); });
}

// The keys along a row or a column of cells, read once for every lookup into them, as a
// spreadsheet does: where each key first stands, for a lookup by an exact key, and whether they
// ascend, for a lookup by order, which then halves them.
struct KeyIndex {
    static constexpr int kNone = std::numeric_limits<int>::max();
    int firstUnknown = kNone;                     // the place (0 the first) of the first cell not known
    QHash<QString, int> texts;                    // a text, case folded: its first place
    int firstTrue = kNone, firstFalse = kNone;
    std::vector<std::pair<double, int>> numbers;  // every number and its place, by number then place
    // Every key known, none empty, all numbers or all texts of plainOrder, each above the one
    // before: `keys`, in their order.
    bool ascending = false;
    std::vector<Value> keys;

    // The place (1 the first) of a key, 0 when it is certainly not there, nothing when that hangs
    // on a cell not known or on a number equal to fifteen digits but not to the last bit.
    std::optional<int> find(const Value& k) const;

    // By order: the place of the last key not above the one looked for (0: below the first).
    // Nothing over keys that do not ascend (the spreadsheet's answer hangs on how it searches),
    // for a key of another kind, or next to a number equal to fifteen digits but not to the bit.
    std::optional<int> byOrder(const Value& k) const;
};

// The key indexes of one sheet's formulas, each range's made once (it holds only cells that were
// known); a lookup through one is charged a cell of the budget.
// Which keys an index holds: the sheet (case folded), the cells and their direction.
struct KeyRange {
    QString sheet;
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    bool down = true;
    bool operator==(const KeyRange& o) const
    {
        return row1 == o.row1 && col1 == o.col1 && row2 == o.row2 && col2 == o.col2 && down == o.down && sheet == o.sheet;
    }
};
inline size_t qHash(const KeyRange& k, size_t seed = 0)
{
    return qHashMulti(seed, k.sheet, k.row1, k.col1, k.row2, k.col2, k.down);
}

struct Lookups {
    QHash<KeyRange, KeyIndex> indexes;
    FormulaBudget* budget = nullptr;
    SheetExtent extent; // none: a whole column reaches the sheet's edge
    // The index looked up last (a column of lookups goes to one table), until another is made.
    KeyRange lastRange;
    const KeyIndex* last = nullptr;
    // What SUBTOTAL leaves out of its ranges, known of the formula's own sheet alone: its hidden
    // rows (none: not known), and whether a cell holds a formula calling SUBTOTAL or AGGREGATE
    // (nothing: a formula the reader does not spell, or a cell of another sheet).
    const HiddenRows* hiddenRows = nullptr;
    std::function<std::optional<bool>(const QString& sheet, int row, int column)> holdsSubtotal;
};

class Evaluator;

// A function the readers know: how many arguments it takes (maxArgs -1: any from minArgs), what
// it gives, and how it is worked out (none: its kind is known, its value is not worked out here).
// The kind of IF, CHOOSE, IFERROR and IFNA is that of their branches: the arguments from
// firstBranch on.
struct Function {
    int minArgs = 0;
    int maxArgs = -1;
    FormulaKind kind = FormulaKind::Any;
    int firstBranch = -1;
    Result (Evaluator::*work)(const Node&) = nullptr;
};
const QHash<QString, Function>& functions();
// A function by its name, or with the mark of a later spreadsheet's functions; null when unknown.
const Function* findFunction(const QString& name);

// How far the cell a formula is worked out for lies from the one its text was read at, and the
// sheet's size its moved references wrap around (FormulaShape).
struct Move {
    int rows = 0, columns = 0;
    int sheetRows = 0, sheetColumns = 0;
};

class Evaluator {
public:
    Evaluator(const QList<Node>& nodes, const FormulaCells& cells, bool date1904, Lookups* lookups = nullptr, Move move = {})
        : m_n(nodes), m_cells(cells), m_1904(date1904), m_lookups(lookups), m_move(move)
    {
    }

    // The area a reference's node names in the cell the formula is worked out for.
    Area area(const Node& n) const
    {
        Area a = !m_move.rows && !m_move.columns ? n.area : n.area.moved(m_move.rows, m_move.columns, m_move.sheetRows, m_move.sheetColumns);
        // A whole column or row reaches the edge of its book's sheet (an .xls's is smaller).
        if (a.whole && m_move.sheetRows > 0) {
            a.row2 = std::min(a.row2, m_move.sheetRows);
            a.col2 = std::min(a.col2, m_move.sheetColumns);
        }
        return a;
    }

    // The part of an area that holds cells: beyond the sheet's last row and column every cell
    // is empty. Empty (row2 < row1) when the sheet holds nothing there.
    Area held(Area a) const
    {
        if (!m_lookups || !m_lookups->extent) return a;
        const auto [rows, columns] = m_lookups->extent(a.sheet);
        a.row2 = std::min(a.row2, std::max(rows, a.row1 - 1));
        a.col2 = std::min(a.col2, std::max(columns, a.col1 - 1));
        if (a.row2 < a.row1 || a.col2 < a.col1) a.row2 = a.row1 - 1;
        return a;
    }
    static qint64 cellsOf(const Area& a) { return a.row2 < a.row1 ? 0 : qint64(a.row2 - a.row1 + 1) * (a.col2 - a.col1 + 1); }

    Result eval(int i)
    {
        const Node& n = m_n[i];
        switch (n.type) {
        case Node::Number: {
            Value v = Value::of(n.number);
            v.apart = n.apart;
            v.kept = n.apart != 0;
            return v;
        }
        case Node::Text: return Value::of(n.text);
        case Node::Logical: return Value::of(n.logical);
        case Node::Error: return Value::error(n.text); // #REF!: a reference the sender's book lost
        case Node::Ref: {
            if (!n.area.single()) return std::nullopt; // a range is no value
            const Area a = area(n);
            return cell(a.sheet, a.row1, a.col1);
        }
        case Node::Negate:
        case Node::Plus:
        case Node::Percent: {
            const Result r = eval(n.args[0]);
            if (isError(r)) return r;
            if (const Result e = notANumber(r)) return e;
            double apart = 0;
            const std::optional<double> v = number(r, &apart);
            if (!v) return std::nullopt;
            const auto sign = [&n](double d) { return n.type == Node::Negate ? -d : n.type == Node::Percent ? d / 100 : d; };
            Value out = Value::of(sign(*v));
            out.kept = r->kept;
            // Bits kept (Value::kept) stay to the last one; a hair is worked out in doubles.
            if (apart != 0 && (r->kept || exactlyRead(static_cast<long double>(*v) + apart)))
                out.apart = n.type == Node::Negate ? -apart : n.type == Node::Plus ? apart : double((static_cast<long double>(*v) + apart) / 100 - out.number);
            else if (apart != 0)
                out.apart = sign(*v + apart) - out.number;
            return out;
        }
        case Node::Binary: return binary(n);
        case Node::Call: return call(n);
        }
        return std::nullopt;
    }

    // The functions of the table (functions()), each given its node with the count of its
    // arguments checked.
    Result call(const Node& n);
    // A number worked out as a result: nothing when it is not finite, 0 for -0.
    static Result finite(double d)
    {
        if (!std::isfinite(d)) return std::nullopt;
        return Value::of(d == 0 ? 0.0 : d); // no -0
    }
    // How ROUND, ROUNDUP and ROUNDDOWN round.
    enum class Rounding { Half, Up, Down };
    // A criterion of SUMIF and COUNTIF as read (XlsxFunctionsCriteria.cpp).
    struct Criterion {
        QString op; // "=", "<>", "<", "<=", ">", ">="
        std::optional<double> number;
        QString text; // case folded
        bool wildcards = false;
        bool typed = false; // a number given as such, not as text
    };
    // A cell of a range a function runs over: under SUBTOTAL, one it leaves out reads as empty,
    // which every function it works out through skips; nothing when that is not known.
    Result rangeCell(const QString& sheet, int row, int col)
    {
        if (m_subtotal != Subtotal::None) {
            const std::optional<bool> out = leftOut(sheet, row, col);
            if (!out) return std::nullopt;
            if (*out) return Value();
        }
        return cell(sheet, row, col);
    }
    std::optional<bool> leftOut(const QString& sheet, int row, int col) const;
    Result cell(const QString& sheet, int row, int col)
    {
        const FormulaCell c = m_cells(sheet, row, col);
        if (!c.known) return std::nullopt;
        const int type = c.value.metaType().id();
        if (type == QMetaType::Double) return Value::of(c.value.value<double>()); // most cells: a number, no day
        if (const std::optional<double> day = serialOf(c.value, m_1904)) return Value::of(*day);
        switch (type) {
        case QMetaType::UnknownType: return Value();
        case QMetaType::Bool: return Value::of(c.value.toBool());
        default:
            if (const QString e = errorOf(c.value); !e.isEmpty()) return Value::error(e);
            return Value::of(c.value.toString());
        }
    }

    // A number; nothing for one read two ways (Value::apart), unless the caller takes both
    // readings (the overload with `apart`).
    static std::optional<double> number(const Result& r)
    {
        if (r && r->type == Value::Number && r->apart != 0) return std::nullopt;
        return number(r, nullptr);
    }
    static std::optional<double> number(const Result& r, double* apart)
    {
        if (!r) return std::nullopt;
        if (apart) *apart = r->type == Value::Number ? r->apart : 0;
        switch (r->type) {
        case Value::Empty: return 0.0;
        case Value::Number: return r->number;
        case Value::Logical: return r->logical ? 1.0 : 0.0;
        case Value::Error: return std::nullopt;
        case Value::Text: {
            // A number written as text takes part in arithmetic, as in the spreadsheet.
            bool ok = false;
            const double d = r->text.trimmed().toDouble(&ok);
            if (ok && std::isfinite(d)) return d;
            return std::nullopt;
        }
        }
        return std::nullopt;
    }

    // #VALUE!, for a text in arithmetic that is no number in any language: one holding no digit
    // (not even empty: "" is no 0), other than a logical value's name. Nothing otherwise.
    static Result notANumber(const Result& r)
    {
        if (!r || r->type != Value::Text) return std::nullopt;
        if (std::any_of(r->text.cbegin(), r->text.cend(), [](QChar c) { return c.isDigit(); })) return std::nullopt;
        const QString t = r->text.trimmed();
        if (!r->text.isEmpty() && t.isEmpty()) return std::nullopt; // blanks alone: read differently
        for (const char* word : {"TRUE", "FALSE", "VERDADERO", "FALSO"})
            if (t.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) return std::nullopt;
        return Value::error(QStringLiteral("#VALUE!"));
    }

    // A value as a text joins others: a number as the spreadsheet writes it in General; a
    // logical value is written in the sender's language, not known here.
    static std::optional<QString> text(const Result& r)
    {
        if (!r) return std::nullopt;
        switch (r->type) {
        case Value::Empty: return QString();
        case Value::Text: return r->text;
        case Value::Logical:
        case Value::Error: return std::nullopt;
        case Value::Number: {
            const double d = r->number;
            if (!std::isfinite(d) || r->apart != 0) return std::nullopt;
            if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
            const QString s = QString::number(d, 'g', 15);
            if (s.contains(u'e')) return std::nullopt; // a scientific form: the spreadsheet's differs
            return s;
        }
        }
        return std::nullopt;
    }

    static std::optional<bool> logical(const Result& r)
    {
        if (!r) return std::nullopt;
        switch (r->type) {
        case Value::Empty: return false;
        case Value::Number:
            if (r->apart != 0 && (r->number == 0) != (r->number + r->apart == 0)) return std::nullopt;
            return r->number != 0;
        case Value::Logical: return r->logical;
        case Value::Text:
        case Value::Error: return std::nullopt;
        }
        return std::nullopt;
    }

    std::optional<double> whole(int arg)
    {
        if (m_n[arg].type == Node::Number) return std::trunc(m_n[arg].number); // a number written in the formula, the most
        return whole(number(eval(arg)));
    }
    static std::optional<double> whole(std::optional<double> v) { return v ? std::optional(std::trunc(*v)) : std::nullopt; }

    // The operators and the cell's result (XlsxEvaluator.cpp).
    QVariant result(const Result& r);
    Result compare(const QString& op, Result a, Result b);
    Result binary(const Node& n);

    // IF, CHOOSE, IFERROR, IFNA, NA, TRUE, FALSE, AND, OR, NOT and the IS functions
    // (XlsxFunctionsLogic.cpp).
    Result fnIf(const Node& n);
    Result fnChoose(const Node& n);
    Result fnTrue(const Node&);
    Result fnFalse(const Node&);
    Result fnAnd(const Node& n);
    Result fnOr(const Node& n);
    Result allOrAny(const Node& n, bool all);
    Result fnNot(const Node& n);
    Result fnIfError(const Node& n);
    Result fnIfNa(const Node& n);
    Result ifError(const Node& n, bool na);
    Result fnIsError(const Node& n);
    Result fnIsNumber(const Node& n);
    Result fnIsText(const Node& n);
    Result fnIsBlank(const Node& n);
    Result fnIsNa(const Node& n);
    Result fnIsErr(const Node& n);
    Result fnIsLogical(const Node& n);
    Result fnIsNonText(const Node& n);
    Result fnNa(const Node&);
    template <class Test>
    Result is(const Node& n, Test test);

    // SUM, MIN, MAX, AVERAGE, PRODUCT, COUNT, COUNTA, COUNTBLANK, SUMPRODUCT, SUBTOTAL, ROUND, ROUNDUP,
    // ROUNDDOWN, TRUNC, INT, ABS, MOD, SQRT, POWER, DATE, DAY, MONTH, YEAR, WEEKDAY, TIME, HOUR,
    // MINUTE and SECOND (XlsxFunctionsMaths.cpp).
    template <class Each>
    Result numbers(const Node& n, Each each);
    Result firstError(int row, int col, const Value& error, const std::function<std::vector<Result>(int, int)>& at, int rows);
    Result fnSum(const Node& n);
    Result fnMin(const Node& n);
    Result fnMax(const Node& n);
    Result least(const Node& n, int sign);
    Result fnAverage(const Node& n);
    Result fnProduct(const Node& n);
    Result fnCount(const Node& n);
    Result fnCountA(const Node& n);
    Result fnCountBlank(const Node& n);
    Result fnSumProduct(const Node& n);
    Result fnSubtotal(const Node& n);
    Result deviation(const Node& n, bool sample, bool root);
    bool cutAsWritten(int arg, double x, int digits, bool up, double cut) const;
    template <std::size_t N>
    Result numberArgs(const Node& n, std::array<double, N>& out, std::array<double, N>* apart = nullptr);
    static double shown(double d);
    Result fnRound(const Node& n);
    Result fnRoundUp(const Node& n);
    Result fnRoundDown(const Node& n);
    Result fnTrunc(const Node& n);
    Result rounded(const Node& n, Rounding how);
    static double roundTo(double x, int digits, Rounding how);
    static bool nearlyWhole(double d);
    Result fnInt(const Node& n);
    Result fnAbs(const Node& n);
    Result fnMod(const Node& n);
    Result fnSqrt(const Node& n);
    Result fnPower(const Node& n);
    static Result power(double base, double exponent, bool oper = false);
    Result fnDate(const Node& n);
    std::optional<QDate> day(const Result& v) const;
    Result fnDay(const Node& n);
    Result fnMonth(const Node& n);
    Result fnYear(const Node& n);
    Result fnWeekday(const Node& n);
    std::optional<int> secondOfDay(const Node& n, Result& error);
    Result fnHour(const Node& n);
    Result fnMinute(const Node& n);
    Result fnSecond(const Node& n);
    Result fnTime(const Node& n);

    // SUMIF, COUNTIF, AVERAGEIF, SUMIFS, AVERAGEIFS and the criteria they match
    // (XlsxFunctionsCriteria.cpp).
    std::optional<Criterion> criterion(int arg);
    static bool wildcardMatch(QStringView t, QStringView p);
    static std::optional<bool> matches(const Criterion& k, const Value& v);
    static std::optional<bool> numberMatch(const Criterion& k, double d);
    static std::optional<bool> logicalMatch(const Criterion& k, bool b);
    Result fnSumIf(const Node& n);
    Result fnCountIf(const Node& n);
    Result fnAverageIf(const Node& n);
    Result fnSumIfs(const Node& n);
    Result fnAverageIfs(const Node& n);
    enum class Aim { Count, Sum, Average };
    Result conditional(const Node& n, Aim aim);
    Result conditionals(const Node& n, Aim aim);
    Result matching(const Area& values, const QList<std::pair<Area, Criterion>>& tests, Aim aim);

    // CONCATENATE, LEFT, RIGHT, MID, LEN, UPPER, LOWER, PROPER, TRIM, SUBSTITUTE, REPT, VALUE,
    // FIND, T, EXACT and REPLACE (XlsxFunctionsTexts.cpp).
    Result fnConcatenate(const Node& n);
    template <class F>
    Result onText(const Node& n, F f);
    Result fnUpper(const Node& n);
    Result fnLower(const Node& n);
    Result fnLen(const Node& n);
    Result fnProper(const Node& n);
    Result fnTrim(const Node& n);
    Result fnLeft(const Node& n);
    Result fnRight(const Node& n);
    Result leftOrRight(const Node& n, bool left);
    Result fnMid(const Node& n);
    Result fnRept(const Node& n);
    Result fnSubstitute(const Node& n);
    Result fnValue(const Node& n);
    Result fnFind(const Node& n);
    Result fnT(const Node& n);
    Result fnExact(const Node& n);
    Result fnReplace(const Node& n);

    // VLOOKUP, HLOOKUP, MATCH and INDEX (XlsxFunctionsLookups.cpp).
    Result fnVlookup(const Node& n);
    Result fnHlookup(const Node& n);
    std::optional<Area> range(int arg) const;
    Result key(int arg);
    static int length(const Area& a, bool down);
    Result along(const Area& a, bool down, int i);
    const KeyIndex* keyIndex(const Area& a, bool down, KeyIndex& own);
    std::optional<int> find(const Value& k, const Area& a, bool down);
    std::optional<int> lookupByOrder(const Value& k, const Area& a, bool down);
    Result found(const QString& sheet, int row, int col);
    Result lookup(const Node& n, bool vertical);
    Result fnMatch(const Node& n);
    Result fnIndex(const Node& n);

private:
    const QList<Node>& m_n;
    const FormulaCells& m_cells;
    const bool m_1904;
    Lookups* m_lookups;
    const Move m_move;
    // Working out a function under SUBTOTAL (rangeCell): which rows it leaves out.
    enum class Subtotal { None, Filtered };
    Subtotal m_subtotal = Subtotal::None;
};

} // namespace Xlsx::calc
