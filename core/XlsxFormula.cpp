#include "core/XlsxFormula.h"

#include "core/Xlsx.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <array>
#include <limits>
#include <vector>
#include <cmath>
#include <optional>

namespace Xlsx {

namespace {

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
    enum Type { Number, Text, Logical, Ref, Negate, Plus, Percent, Binary, Call };
    Type type = Number;
    double number = 0;
    QString text; // a literal text, an operator, a function's name
    bool logical = false;
    Area area;
    QList<int> args;
    const Function* function = nullptr; // a call's, looked up once when its tree is made (treeOf)
};

class Parser {
public:
    explicit Parser(const QString& text) : m_s(text) {}

    // The root node; nothing when the text is beyond what is read here.
    std::optional<int> parse()
    {
        m_i = 0;
        nodes.clear();
        skip();
        if (m_i < m_s.size() && m_s[m_i] == u'=') ++m_i;
        const std::optional<int> root = comparison(0);
        skip();
        if (!root || m_i != m_s.size()) return std::nullopt;
        return root;
    }
    // The formula is a lone reference to one cell.
    bool loneCell(Area& a)
    {
        m_i = 0;
        skip();
        if (m_i < m_s.size() && m_s[m_i] == u'=') ++m_i;
        const std::optional<Area> r = reference();
        skip();
        if (!r || !r->single() || m_i != m_s.size()) return false;
        a = *r;
        return true;
    }
    QList<Node> nodes;

private:
    QChar peek()
    {
        skip();
        return m_i < m_s.size() ? m_s[m_i] : QChar();
    }
    void skip()
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace()) ++m_i;
    }
    int add(Node n)
    {
        nodes.append(std::move(n));
        return int(nodes.size()) - 1;
    }
    std::optional<int> binary(const QString& op, std::optional<int> l, std::optional<int> r)
    {
        if (!l || !r) return std::nullopt;
        Node n;
        n.type = Node::Binary;
        n.text = op;
        n.args = {*l, *r};
        return add(n);
    }

    // A sheet's name before "!": plain ("Tasas!") or quoted ("'Hoja 2'!", a quote in it doubled).
    // Empty, and the position unchanged, when there is none.
    QString sheetName()
    {
        const int start = m_i;
        QString name;
        if (m_i < m_s.size() && m_s[m_i] == u'\'') {
            for (++m_i; m_i < m_s.size(); ++m_i) {
                if (m_s[m_i] != u'\'') {
                    name += m_s[m_i];
                } else if (m_i + 1 < m_s.size() && m_s[m_i + 1] == u'\'') {
                    name += u'\'';
                    ++m_i;
                } else {
                    break;
                }
            }
            ++m_i;
        } else {
            // Most references name no sheet: the name is copied only once its '!' is seen.
            const int from = m_i;
            while (m_i < m_s.size() && m_s[m_i].unicode() < 128 && (m_s[m_i].isLetterOrNumber() || m_s[m_i] == u'_' || m_s[m_i] == u'.'))
                ++m_i;
            if (m_i > from && m_i < m_s.size() && m_s[m_i] == u'!') name = m_s.mid(from, m_i - from);
        }
        if (name.isEmpty() || m_i >= m_s.size() || m_s[m_i] != u'!') {
            m_i = start;
            return {};
        }
        ++m_i;
        return name;
    }

    // A cell "B3" or "$B$3", or a range "A1:B3", of this sheet or of another one ("Tasas!A1:B3"),
    // read from the current position; nothing (and the position unchanged) when there is none.
    std::optional<Area> reference()
    {
        skip();
        const int start = m_i;
        const QString sheet = sheetName();
        auto cell = [this](Corner& c) {
            const int from = m_i;
            while (m_i < m_s.size() && (m_s[m_i].isLetterOrNumber() || m_s[m_i] == u'$') && m_s[m_i].unicode() < 128) ++m_i;
            if (m_i < m_s.size() && (m_s[m_i] == u'(' || m_s[m_i] == u'!' || m_s[m_i] == u'.' || m_s[m_i] == u'_')) return false;
            if (!Xlsx::parseCellRef(QStringView(m_s).mid(from, m_i - from), c.row, c.col)) return false;
            // "$" before the letters fixes the column, before the digits the row.
            int i = from;
            c.colFixed = m_s[i] == u'$';
            if (c.colFixed) ++i;
            while (i < m_i && m_s[i].isLetter()) ++i;
            c.rowFixed = i < m_i && m_s[i] == u'$';
            return true;
        };
        Area a;
        a.sheet = sheet;
        a.sheetFolded = sheet.toCaseFolded();
        if (wholeLines(a)) return a;
        if (!cell(a.from)) {
            m_i = start;
            return std::nullopt;
        }
        a.to = a.from;
        if (m_i < m_s.size() && m_s[m_i] == u':') {
            ++m_i;
            if (!cell(a.to)) {
                m_i = start;
                return std::nullopt;
            }
        }
        a.row1 = std::min(a.from.row, a.to.row);
        a.row2 = std::max(a.from.row, a.to.row);
        a.col1 = std::min(a.from.col, a.to.col);
        a.col2 = std::max(a.from.col, a.to.col);
        return a;
    }

    // Whole columns ("A:C", "$B:$B") or whole rows ("20:20", "$3:$5") from the current position,
    // as an area from the sheet's first row (column) to its last; false, and the position
    // unchanged, when there are none.
    bool wholeLines(Area& a)
    {
        const int start = m_i;
        // One side: its "$", its letters (columns) or digits (rows), as a number.
        const auto side = [this](bool columns, int& at, bool& fixed) {
            fixed = m_i < m_s.size() && m_s[m_i] == u'$';
            if (fixed) ++m_i;
            const int from = m_i;
            qint64 v = 0;
            while (m_i < m_s.size() && m_i - from < 8 && m_s[m_i].unicode() < 128 &&
                   (columns ? m_s[m_i].isLetter() : m_s[m_i].isDigit())) {
                v = columns ? v * 26 + (m_s[m_i].toUpper().unicode() - 'A' + 1) : v * 10 + (m_s[m_i].unicode() - '0');
                ++m_i;
            }
            at = int(v);
            const bool ends = m_i >= m_s.size() || !(m_s[m_i].isLetterOrNumber() || m_s[m_i] == u'_' || m_s[m_i] == u'.' ||
                                                     m_s[m_i] == u'(' || m_s[m_i] == u'!' || m_s[m_i] == u'$');
            return m_i > from && at >= 1 && at <= (columns ? kFormulaMaxColumn : kFormulaMaxRow) && (ends || m_s[m_i] == u':');
        };
        for (const bool columns : {true, false}) {
            m_i = start;
            int first = 0, last = 0;
            bool fixedFirst = false, fixedLast = false;
            if (!side(columns, first, fixedFirst) || m_i >= m_s.size() || m_s[m_i] != u':') continue;
            ++m_i;
            if (!side(columns, last, fixedLast) || (m_i < m_s.size() && m_s[m_i] == u':')) continue;
            a.whole = true;
            a.from = columns ? Corner{1, first, true, fixedFirst} : Corner{first, 1, fixedFirst, true};
            a.to = columns ? Corner{kFormulaMaxRow, last, true, fixedLast} : Corner{last, kFormulaMaxColumn, fixedLast, true};
            a.row1 = std::min(a.from.row, a.to.row);
            a.row2 = std::max(a.from.row, a.to.row);
            a.col1 = std::min(a.from.col, a.to.col);
            a.col2 = std::max(a.from.col, a.to.col);
            return true;
        }
        m_i = start;
        return false;
    }

    // From the loosest operator to the tightest, as the spreadsheet binds them.
    std::optional<int> comparison(int depth)
    {
        if (depth > kFormulaMaxDepth) return std::nullopt;
        std::optional<int> v = concatenation(depth);
        while (v) {
            const QChar c = peek();
            QString op;
            if (c == u'=') op = QStringLiteral("=");
            else if (c == u'<' || c == u'>') {
                op = c;
                if (m_i + 1 < m_s.size() && (m_s[m_i + 1] == u'=' || (c == u'<' && m_s[m_i + 1] == u'>'))) op += m_s[m_i + 1];
            } else break;
            m_i += int(op.size());
            v = binary(op, v, concatenation(depth));
        }
        return v;
    }
    std::optional<int> concatenation(int depth)
    {
        std::optional<int> v = additive(depth);
        while (v && peek() == u'&') {
            ++m_i;
            v = binary(QStringLiteral("&"), v, additive(depth));
        }
        return v;
    }
    std::optional<int> additive(int depth)
    {
        std::optional<int> v = term(depth);
        while (v && (peek() == u'+' || peek() == u'-')) {
            const QString op = m_s[m_i++];
            v = binary(op, v, term(depth));
        }
        return v;
    }
    std::optional<int> term(int depth)
    {
        std::optional<int> v = power(depth);
        while (v && (peek() == u'*' || peek() == u'/')) {
            const QString op = m_s[m_i++];
            v = binary(op, v, power(depth));
        }
        return v;
    }
    // "^" binds tighter than "*" and looser than a sign: -2^2 is 4, 2^3^2 is 64.
    std::optional<int> power(int depth)
    {
        std::optional<int> v = unary(depth);
        while (v && peek() == u'^') {
            ++m_i;
            v = binary(QStringLiteral("^"), v, unary(depth));
        }
        return v;
    }
    std::optional<int> unary(int depth)
    {
        if (depth > kFormulaMaxDepth) return std::nullopt;
        const QChar c = peek();
        if (c == u'-' || c == u'+') {
            ++m_i;
            const std::optional<int> v = unary(depth + 1);
            if (!v) return std::nullopt;
            Node n;
            n.type = c == u'-' ? Node::Negate : Node::Plus;
            n.args = {*v};
            return add(n);
        }
        // A "%" after a value divides it by 100 (50% is 0.5), before any other operator.
        std::optional<int> v = primary(depth);
        while (v && peek() == u'%') {
            ++m_i;
            Node n;
            n.type = Node::Percent;
            n.args = {*v};
            v = add(n);
        }
        return v;
    }
    std::optional<int> primary(int depth)
    {
        const QChar c = peek();
        if (c == u'(') {
            ++m_i;
            const std::optional<int> v = comparison(depth + 1);
            if (!v || peek() != u')') return std::nullopt;
            ++m_i;
            return v;
        }
        if (c == u'.') return literal();
        if (c == u'"') return quoted();
        if (std::optional<Area> a = reference()) {
            Node n;
            n.type = Node::Ref;
            n.area = *a;
            return add(n);
        }
        if (c.isDigit()) return literal();
        // A function, its name and its arguments; TRUE and FALSE also stand alone.
        const int start = m_i;
        if (m_i < m_s.size() && m_s[m_i].unicode() < 128 && (m_s[m_i].isLetter() || m_s[m_i] == u'_'))
            while (m_i < m_s.size() && m_s[m_i].unicode() < 128 && (m_s[m_i].isLetterOrNumber() || m_s[m_i] == u'_' || m_s[m_i] == u'.'))
                ++m_i;
        const QString name = m_s.mid(start, m_i - start).toUpper();
        if (name.isEmpty()) return std::nullopt;
        if (m_i >= m_s.size() || m_s[m_i] != u'(') {
            if (name != QLatin1String("TRUE") && name != QLatin1String("FALSE")) return std::nullopt;
            Node n;
            n.type = Node::Logical;
            n.logical = name == QLatin1String("TRUE");
            return add(n);
        }
        ++m_i;
        Node n;
        n.type = Node::Call;
        n.text = name;
        if (peek() == u')') {
            ++m_i;
            return add(n);
        }
        for (;;) {
            const std::optional<int> a = comparison(depth + 1);
            if (!a) return std::nullopt;
            n.args << *a;
            const QChar sep = peek();
            ++m_i;
            if (sep == u')') return add(n);
            if (sep != u',') return std::nullopt;
        }
    }
    std::optional<int> literal()
    {
        const int start = m_i;
        while (m_i < m_s.size() && (m_s[m_i].isDigit() || m_s[m_i] == u'.')) ++m_i;
        if (m_i < m_s.size() && (m_s[m_i] == u'e' || m_s[m_i] == u'E')) {
            int j = m_i + 1;
            if (j < m_s.size() && (m_s[j] == u'+' || m_s[j] == u'-')) ++j;
            if (j < m_s.size() && m_s[j].isDigit()) {
                m_i = j;
                while (m_i < m_s.size() && m_s[m_i].isDigit()) ++m_i;
            }
        }
        bool ok = false;
        const double d = QStringView(m_s).mid(start, m_i - start).toDouble(&ok);
        if (!ok || !std::isfinite(d)) return std::nullopt;
        Node n;
        n.number = d;
        return add(n);
    }
    std::optional<int> quoted()
    {
        QString t;
        for (++m_i; m_i < m_s.size(); ++m_i) {
            if (m_s[m_i] == u'"') {
                if (m_i + 1 < m_s.size() && m_s[m_i + 1] == u'"') {
                    t += u'"';
                    ++m_i;
                    continue;
                }
                ++m_i;
                Node n;
                n.type = Node::Text;
                n.text = t;
                return add(n);
            }
            t += m_s[m_i];
        }
        return std::nullopt;
    }

    const QString m_s;
    int m_i = 0;
};

// A value while a formula is worked out: an empty cell, a number, a text, a logical value or an
// error the spreadsheet gives for certain (its text: "#DIV/0!", "#N/A"...), which IFERROR and the
// IS functions look at and which makes the formula's own result not known.
struct Value {
    enum Type { Empty, Number, Text, Logical, Error };
    Type type = Empty;
    double number = 0;
    QString text;
    bool logical = false;
    static Value of(double d) { return {Number, d, {}, false}; }
    static Value of(const QString& s) { return {Text, 0, s, false}; }
    static Value of(bool b) { return {Logical, 0, {}, b}; }
    static Value error(const QString& code) { return {Error, 0, code, false}; }
};
using Result = std::optional<Value>; // nothing: beyond what is worked out here
// An error value, which the operators and most functions pass on as it is.
bool isError(const Result& r) { return r && r->type == Value::Error; }

constexpr int kMaxText = 32767; // the longest text a cell holds

// The serial of a date, a date and time or a time; nothing for a value of another kind.
std::optional<double> serialOf(const QVariant& v, bool date1904)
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
// whole numbers only when they are the same. Where the two agree the answer is certain.
std::optional<int> numberOrder(double x, double y)
{
    if (x == y) return 0;
    const int order = x < y ? -1 : 1;
    const double d = std::fabs(x - y), ax = std::fabs(x), ay = std::fabs(y);
    if (d > 1e-14 * std::max(ax, ay)) return order; // apart in the fifteen digits, and beyond 2^-48
    const double e48 = std::ldexp(1.0, -48);
    const auto whole = [](double v) { return v == std::trunc(v) && std::fabs(v) < 9007199254740992.0; };
    const bool closeEqual = x != 0 && y != 0 && !(whole(x) && whole(y)) && d < ax * e48 && d < ay * e48;
    const bool digitsEqual = QString::number(x, 'g', 15) == QString::number(y, 'g', 15);
    if (closeEqual != digitsEqual) return std::nullopt;
    return closeEqual ? 0 : order;
}
// The same for a lookup or a criterion, which may take numbers for equal only to the last bit:
// nothing for two numbers equal to fifteen digits but not to the bit.
std::optional<int> keyOrder(double x, double y)
{
    if (x == y) return 0;
    if (std::fabs(x - y) <= 1e-14 * std::max(std::fabs(x), std::fabs(y))) return std::nullopt;
    return x < y ? -1 : 1;
}
// A text whose order is the same in every spreadsheet and language: plain letters, digits and
// spaces (case aside).
bool plainOrder(const QString& s)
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
    std::optional<int> find(const Value& k) const
    {
        int at = kNone;
        bool near = false;
        if (k.type == Value::Number) {
            // Only numbers within fifteen digits of the key can be taken for it.
            const double span = 2e-14 * std::fabs(k.number);
            auto it = std::lower_bound(numbers.cbegin(), numbers.cend(), std::pair(k.number - span, -1));
            for (; it != numbers.cend() && it->first <= k.number + span; ++it) {
                const std::optional<int> o = keyOrder(it->first, k.number);
                if ((!o || *o == 0) && it->second < at) {
                    at = it->second;
                    near = !o;
                }
            }
        } else if (k.type == Value::Text) {
            at = texts.value(k.text.toCaseFolded(), kNone);
        } else if (k.type == Value::Logical) {
            at = k.logical ? firstTrue : firstFalse;
        }
        if (firstUnknown < at || (at != kNone && near)) return std::nullopt;
        return at == kNone ? 0 : at + 1;
    }

    // By order: the place of the last key not above the one looked for (0: below the first).
    // Nothing over keys that do not ascend (the spreadsheet's answer hangs on how it searches),
    // for a key of another kind, or next to a number equal to fifteen digits but not to the bit.
    std::optional<int> byOrder(const Value& k) const
    {
        if (!ascending || keys.empty() || k.type != keys.front().type || (k.type == Value::Text && !plainOrder(k.text)))
            return std::nullopt;
        const auto above = [&k](const Value& c) {
            return k.type == Value::Text ? c.text.compare(k.text, Qt::CaseInsensitive) > 0 : c.number > k.number;
        };
        const int last = int(std::partition_point(keys.cbegin(), keys.cend(), [&](const Value& c) { return !above(c); }) - keys.cbegin());
        if (k.type == Value::Number)
            for (int i = std::max(0, last - 2); i < std::min(int(keys.size()), last + 2); ++i)
                if (!keyOrder(keys[std::size_t(i)].number, k.number)) return std::nullopt;
        return last;
    }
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
size_t qHash(const KeyRange& k, size_t seed = 0)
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
        if (!m_move.rows && !m_move.columns) return n.area;
        return n.area.moved(m_move.rows, m_move.columns, m_move.sheetRows, m_move.sheetColumns);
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
        case Node::Number: return Value::of(n.number);
        case Node::Text: return Value::of(n.text);
        case Node::Logical: return Value::of(n.logical);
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
            const std::optional<double> v = number(r);
            if (!v) return std::nullopt;
            return Value::of(n.type == Node::Negate ? -*v : n.type == Node::Percent ? *v / 100 : *v);
        }
        case Node::Binary: return binary(n);
        case Node::Call: return call(n);
        }
        return std::nullopt;
    }

    QVariant result(const Result& r)
    {
        if (!r) return {};
        switch (r->type) {
        case Value::Empty: return 0.0;
        case Value::Number: return std::isfinite(r->number) ? QVariant(r->number) : QVariant();
        case Value::Text: return r->text;
        case Value::Logical: return r->logical;
        case Value::Error: return {}; // an error worked out is the cell's problem, as one not worked out
        }
        return {};
    }

    // The functions of the table (functions()), each given its node with the count of its
    // arguments checked.
    Result call(const Node& n);
    Result fnIf(const Node& n)
    {
        const Result c = eval(n.args[0]);
        if (isError(c)) return c;
        const std::optional<bool> yes = logical(c);
        if (!yes) return std::nullopt;
        if (*yes) return eval(n.args[1]);
        return n.args.size() == 3 ? eval(n.args[2]) : Result(Value::of(false));
    }
    Result fnChoose(const Node& n)
    {
        const std::optional<double> k = whole(n.args[0]);
        if (!k || *k < 1 || *k >= n.args.size()) return std::nullopt;
        return eval(n.args[int(*k)]);
    }
    Result fnTrue(const Node&) { return Value::of(true); }
    Result fnFalse(const Node&) { return Value::of(false); }
    Result fnAnd(const Node& n) { return allOrAny(n, true); }
    Result fnOr(const Node& n) { return allOrAny(n, false); }
    Result allOrAny(const Node& n, bool all)
    {
        bool every = true, some = false;
        for (int i : n.args) {
            if (m_n[i].type == Node::Ref) return std::nullopt; // what a reference counts is not followed here
            const std::optional<bool> v = logical(eval(i));
            if (!v) return std::nullopt;
            every = every && *v;
            some = some || *v;
        }
        return Value::of(all ? every : some);
    }
    Result fnNot(const Node& n)
    {
        const std::optional<bool> v = logical(eval(n.args[0]));
        return v ? Result(Value::of(!*v)) : std::nullopt;
    }
    // IFERROR and IFNA: the first argument, or the second where the first is an error (of any
    // kind; #N/A only).
    Result fnIfError(const Node& n) { return ifError(n, false); }
    Result fnIfNa(const Node& n) { return ifError(n, true); }
    Result ifError(const Node& n, bool na)
    {
        const Result v = eval(n.args[0]);
        if (!v || v->type == Value::Empty) return std::nullopt; // an empty cell: 0 in one spreadsheet, nothing in another
        if (v->type == Value::Error && (!na || v->text == QLatin1String("#N/A"))) return eval(n.args[1]);
        return v;
    }
    // The IS functions: what their argument is, worked out or not (an error is no number).
    Result fnIsError(const Node& n) { return is(n, [](const Value& v) { return v.type == Value::Error; }); }
    Result fnIsNumber(const Node& n) { return is(n, [](const Value& v) { return v.type == Value::Number; }); }
    Result fnIsText(const Node& n) { return is(n, [](const Value& v) { return v.type == Value::Text; }); }
    Result fnIsBlank(const Node& n)
    {
        // A cell; an empty value of anything else is read differently by each spreadsheet.
        if (m_n[n.args[0]].type != Node::Ref) return std::nullopt;
        return is(n, [](const Value& v) { return v.type == Value::Empty; });
    }
    template <class Test>
    Result is(const Node& n, Test test)
    {
        const Result v = eval(n.args[0]);
        return v ? Result(Value::of(bool(test(*v)))) : std::nullopt;
    }

    // The numbers of the arguments as SUM, MIN and MAX take them, each given to `each`: a
    // reference's numbers (texts, logical values and empty cells left out, an error cell the
    // result), any other argument as a number. Empty when every argument was taken.
    template <class Each>
    Result numbers(const Node& n, Each each)
    {
        for (int i : n.args) {
            const Node& arg = m_n[i];
            if (arg.type != Node::Ref) {
                const Result v = eval(i);
                if (isError(v)) return v;
                const std::optional<double> d = number(v);
                if (!d) return std::nullopt;
                each(*d);
                continue;
            }
            const Area r = held(area(arg));
            if (cellsOf(r) > kFormulaMaxCells) return std::nullopt;
            for (int row = r.row1; row <= r.row2; ++row)
                for (int col = r.col1; col <= r.col2; ++col) {
                    const Result c = cell(r.sheet, row, col);
                    if (!c || c->type == Value::Error) return c;
                    if (c->type == Value::Number) each(c->number);
                }
        }
        return Value();
    }
    Result fnSum(const Node& n)
    {
        double total = 0;
        const Result r = numbers(n, [&total](double d) { total += d; });
        if (!r || r->type == Value::Error) return r;
        return finite(total);
    }
    // MIN and MAX: 0 when there is no number.
    Result fnMin(const Node& n) { return least(n, -1); }
    Result fnMax(const Node& n) { return least(n, 1); }
    Result least(const Node& n, int sign)
    {
        std::optional<double> best;
        const Result r = numbers(n, [&best, sign](double d) {
            if (!best || (sign < 0 ? d < *best : d > *best)) best = d;
        });
        if (!r || r->type == Value::Error) return r;
        return Value::of(best.value_or(0.0));
    }

    // The number arguments of a function, an error among them given as the result.
    template <std::size_t N>
    Result numberArgs(const Node& n, std::array<double, N>& out)
    {
        for (std::size_t k = 0; k < N; ++k) {
            const Result v = k < std::size_t(n.args.size()) ? eval(n.args[int(k)]) : Result(Value::of(0.0));
            if (isError(v)) return v;
            const std::optional<double> d = number(v);
            if (!d) return std::nullopt;
            out[k] = *d;
        }
        return Value();
    }
    // A number as the spreadsheet shows it, to fifteen significant digits: the one it rounds.
    static double shown(double d)
    {
        if (!std::isfinite(d) || d == 0) return d;
        return QString::number(d, 'g', 15).toDouble();
    }
    static Result finite(double d)
    {
        if (!std::isfinite(d)) return std::nullopt;
        return Value::of(d == 0 ? 0.0 : d); // no -0
    }
    // ROUND, ROUNDUP and ROUNDDOWN: to the digits asked for (left of the point when negative), of
    // the number as the spreadsheet shows it (2.675 rounds to 2.68), half away from zero, away
    // from zero, or towards it.
    enum class Rounding { Half, Up, Down };
    Result fnRound(const Node& n) { return rounded(n, Rounding::Half); }
    Result fnRoundUp(const Node& n) { return rounded(n, Rounding::Up); }
    Result fnRoundDown(const Node& n) { return rounded(n, Rounding::Down); }
    Result rounded(const Node& n, Rounding how)
    {
        std::array<double, 2> a{};
        const Result r = numberArgs(n, a);
        if (!r || r->type == Value::Error) return r;
        const double x = a[0], digits = std::trunc(a[1]);
        if (std::fabs(digits) > 300) return std::nullopt;
        const double scale = std::pow(10.0, std::fabs(digits));
        double y = digits >= 0 ? x * scale : x / scale;
        if (!std::isfinite(y)) return std::nullopt;
        if (std::fabs(y) >= 4503599627370496.0) return finite(x); // no fraction left to round
        y = shown(y);
        const double m = std::fabs(y);
        y = std::copysign(how == Rounding::Half ? std::round(m) : how == Rounding::Up ? std::ceil(m) : std::floor(m), y);
        return finite(digits >= 0 ? y / scale : y * scale);
    }
    // A whole number the spreadsheet may take a hair away from one: which it gives is not certain.
    static bool nearlyWhole(double d) { return d != std::floor(d) && shown(d) == std::floor(shown(d)); }
    Result fnInt(const Node& n)
    {
        std::array<double, 1> a{};
        const Result r = numberArgs(n, a);
        if (!r || r->type == Value::Error) return r;
        if (nearlyWhole(a[0])) return std::nullopt;
        return finite(std::floor(a[0]));
    }
    Result fnAbs(const Node& n)
    {
        std::array<double, 1> a{};
        const Result r = numberArgs(n, a);
        if (!r || r->type == Value::Error) return r;
        return finite(std::fabs(a[0]));
    }
    // MOD: the remainder with the divisor's sign. A quotient a hair away from a whole number, or
    // too large for the spreadsheets to agree, is not worked out; nor is a remainder that rounds
    // to the divisor itself (MOD(-1E-20,1)), which has no value.
    Result fnMod(const Node& n)
    {
        std::array<double, 2> a{};
        const Result r = numberArgs(n, a);
        if (!r || r->type == Value::Error) return r;
        if (a[1] == 0) return Value::error(QStringLiteral("#DIV/0!"));
        const double q = a[0] / a[1];
        if (!std::isfinite(q) || std::fabs(q) >= 134217728.0 || nearlyWhole(q)) return std::nullopt;
        const double m = a[0] - a[1] * std::floor(q);
        if (std::fabs(m) >= std::fabs(a[1])) return std::nullopt;
        return finite(m);
    }

    // SUMIF and COUNTIF over a range of the book's cells, by a criterion as the spreadsheets read
    // it: a number, or a text after =, <>, <, <=, > or >= (none: =). A text that reads as a number
    // compares numbers; any other text is matched whole, case aside, with the wildcards * (any
    // run), ? (any one) and ~ (the next taken as it is) after = or <>, and ordered after the
    // others where every spreadsheet orders alike (plainOrder). <> matches every cell the rest
    // does not, empty ones too. Where the spreadsheets differ (a logical value, a number written
    // as text, a number against wildcards, which one spreadsheet matches by its shown text), the
    // cell's match is not certain and the function not worked out.
    struct Criterion {
        QString op; // "=", "<>", "<", "<=", ">", ">="
        std::optional<double> number;
        QString text; // case folded
        bool wildcards = false;
        bool typed = false; // a number given as such, not as text
    };
    std::optional<Criterion> criterion(int arg)
    {
        const Result c = eval(arg);
        if (!c) return std::nullopt;
        if (c->type == Value::Number) return Criterion{QStringLiteral("="), c->number, {}, false, true};
        if (c->type != Value::Text) return std::nullopt;
        Criterion k{QStringLiteral("="), std::nullopt, c->text, false, false};
        for (const char* op : {"<=", ">=", "<>", "<", ">", "="})
            if (k.text.startsWith(QLatin1String(op))) {
                k.op = QLatin1String(op);
                k.text = k.text.mid(int(qstrlen(op)));
                break;
            }
        bool ok = false;
        const double d = k.text.trimmed().toDouble(&ok);
        if (ok && std::isfinite(d) && !k.text.trimmed().isEmpty()) {
            k.number = d;
            return k;
        }
        // A criterion of no text at all, and one naming a logical value, are read differently.
        if (c->text.isEmpty() || k.text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
            k.text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
            return std::nullopt;
        k.wildcards = k.text.contains(u'*') || k.text.contains(u'?') || k.text.contains(u'~');
        const bool equality = k.op == QLatin1String("=") || k.op == QLatin1String("<>");
        if (!equality && (k.wildcards || k.text.isEmpty() || !plainOrder(k.text))) return std::nullopt;
        k.text = k.text.toCaseFolded();
        return k;
    }
    // A text against a pattern of * ? and ~, both case folded.
    static bool wildcardMatch(QStringView t, QStringView p)
    {
        qsizetype ti = 0, pi = 0, star = -1, from = 0;
        while (ti < t.size()) {
            if (pi < p.size() && p[pi] == u'*') {
                star = ++pi;
                from = ti;
                continue;
            }
            if (pi < p.size()) {
                const bool escaped = p[pi] == u'~' && pi + 1 < p.size();
                const QChar want = escaped ? p[pi + 1] : p[pi];
                if ((!escaped && want == u'?') || want == t[ti]) {
                    pi += escaped ? 2 : 1;
                    ++ti;
                    continue;
                }
            }
            if (star < 0) return false;
            pi = star;
            ti = ++from;
        }
        while (pi < p.size() && p[pi] == u'*') ++pi;
        return pi == p.size();
    }
    static std::optional<bool> matches(const Criterion& k, const Value& v)
    {
        const bool differs = k.op == QLatin1String("<>");
        const bool equality = differs || k.op == QLatin1String("=");
        const bool emptiness = !k.number && k.text.isEmpty(); // "=" or "<>" alone: whether the cell is empty
        if (v.type == Value::Logical || v.type == Value::Error) {
            if (emptiness) return differs;
            if (v.type == Value::Logical) return std::nullopt;
            return differs ? std::nullopt : std::optional(false);
        }
        if (v.type == Value::Empty) {
            // "=" alone matches an empty cell, "<>" alone every other; any other criterion's
            // <> matches it, the rest do not.
            if (differs) return !k.text.isEmpty() || k.number.has_value();
            return k.op == QLatin1String("=") && !k.number && k.text.isEmpty();
        }
        if (k.number) {
            if (v.type == Value::Text) {
                bool ok = false;
                v.text.trimmed().toDouble(&ok);
                if (ok) return std::nullopt;
                return differs;
            }
            const std::optional<int> o = keyOrder(v.number, *k.number);
            if (!o) return std::nullopt;
            if (k.op == QLatin1String("=")) return *o == 0;
            if (differs) return *o != 0;
            if (k.op == QLatin1String("<")) return *o < 0;
            if (k.op == QLatin1String("<=")) return *o <= 0;
            if (k.op == QLatin1String(">")) return *o > 0;
            return *o >= 0;
        }
        if (v.type == Value::Number) {
            if (k.wildcards) return std::nullopt;
            return differs;
        }
        if (k.text.isEmpty()) return v.text.isEmpty() != differs;
        const QString t = v.text.toCaseFolded();
        if (equality) {
            const bool same = k.wildcards ? wildcardMatch(t, k.text) : t == k.text;
            return same != differs;
        }
        if (!plainOrder(t)) return std::nullopt;
        const int o = t.compare(k.text);
        if (k.op == QLatin1String("<")) return o < 0;
        if (k.op == QLatin1String("<=")) return o <= 0;
        if (k.op == QLatin1String(">")) return o > 0;
        return o >= 0;
    }
    Result fnSumIf(const Node& n) { return conditional(n, true); }
    Result fnCountIf(const Node& n) { return conditional(n, false); }
    Result conditional(const Node& n, bool summing)
    {
        const std::optional<Area> a = range(n.args[0]);
        const std::optional<Area> s = summing && n.args.size() == 3 ? range(n.args[2]) : a;
        const bool same = !(summing && n.args.size() == 3);
        if (!a || !s || s->row2 - s->row1 != a->row2 - a->row1 || s->col2 - s->col1 != a->col2 - a->col1) return std::nullopt;
        const std::optional<Criterion> k = criterion(n.args[1]);
        if (!k) return std::nullopt;
        // Past the cells both ranges hold every cell is empty: counted at once, summed as nothing.
        const auto span = [](const Area& h, bool down) { return h.row2 < h.row1 ? 0 : down ? h.row2 - h.row1 + 1 : h.col2 - h.col1 + 1; };
        const Area ha = held(*a), hs = held(*s);
        const int rows = std::max(span(ha, true), same ? 0 : span(hs, true));
        const int cols = std::max(span(ha, false), same ? 0 : span(hs, false));
        double total = 0;
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col) {
                const Result c = cell(a->sheet, a->row1 + row, a->col1 + col);
                if (!c) return std::nullopt;
                const std::optional<bool> m = matches(*k, *c);
                if (!m) return std::nullopt;
                if (!*m) continue;
                if (!summing) {
                    ++total;
                    continue;
                }
                const Result v = same ? c : cell(s->sheet, s->row1 + row, s->col1 + col);
                if (!v || v->type == Value::Error) return v;
                if (v->type == Value::Number) total += v->number;
            }
        if (!summing) {
            const qint64 rest = cellsOf(*a) - qint64(rows) * cols;
            if (rest > 0) {
                const std::optional<bool> m = matches(*k, Value());
                if (!m) return std::nullopt;
                if (*m) total += double(rest);
            }
        }
        return finite(total);
    }

    // The text functions: every argument first as a text, the counts as whole numbers.
    Result fnConcatenate(const Node& n)
    {
        QString s;
        for (int i : n.args) {
            const std::optional<QString> t = text(eval(i));
            if (!t || s.size() + t->size() > kMaxText) return std::nullopt;
            s += *t;
        }
        return Value::of(s);
    }
    // The text of the first argument given to `f`.
    template <class F>
    Result onText(const Node& n, F f)
    {
        const std::optional<QString> t = text(eval(n.args[0]));
        if (!t) return std::nullopt;
        return f(*t);
    }
    Result fnUpper(const Node& n) { return onText(n, [](const QString& t) -> Result { return Value::of(t.toUpper()); }); }
    Result fnLower(const Node& n) { return onText(n, [](const QString& t) -> Result { return Value::of(t.toLower()); }); }
    Result fnLen(const Node& n) { return onText(n, [](const QString& t) -> Result { return Value::of(double(t.size())); }); }
    Result fnProper(const Node& n)
    {
        return onText(n, [](QString s) -> Result {
            // A letter after anything but a letter begins a word.
            bool after = false;
            for (QChar& c : s) {
                c = after ? c.toLower() : c.toUpper();
                after = c.isLetter();
            }
            return Value::of(s);
        });
    }
    Result fnTrim(const Node& n)
    {
        // Spaces only: at both ends gone, runs within made one.
        return onText(n, [](const QString& t) -> Result { return Value::of(t.split(u' ', Qt::SkipEmptyParts).join(u' ')); });
    }
    Result fnLeft(const Node& n) { return leftOrRight(n, true); }
    Result fnRight(const Node& n) { return leftOrRight(n, false); }
    Result leftOrRight(const Node& n, bool left)
    {
        return onText(n, [&](const QString& t) -> Result {
            const std::optional<double> k = n.args.size() == 2 ? whole(n.args[1]) : std::optional(1.0);
            if (!k || *k < 0) return std::nullopt;
            const qsizetype m = qsizetype(std::min<double>(*k, double(t.size())));
            return Value::of(left ? t.left(m) : t.right(m));
        });
    }
    Result fnMid(const Node& n)
    {
        return onText(n, [&](const QString& t) -> Result {
            const std::optional<double> from = whole(n.args[1]), k = whole(n.args[2]);
            if (!from || !k || *from < 1 || *k < 0) return std::nullopt;
            if (*from > double(t.size())) return Value::of(QString());
            return Value::of(t.mid(qsizetype(*from) - 1, qsizetype(std::min<double>(*k, double(t.size())))));
        });
    }
    Result fnRept(const Node& n)
    {
        return onText(n, [&](const QString& t) -> Result {
            const std::optional<double> k = whole(n.args[1]);
            if (!k || *k < 0 || double(t.size()) * *k > kMaxText) return std::nullopt;
            return Value::of(t.repeated(qsizetype(*k)));
        });
    }
    Result fnSubstitute(const Node& n)
    {
        return onText(n, [&](QString s) -> Result {
            const std::optional<QString> from = text(eval(n.args[1])), to = text(eval(n.args[2]));
            if (!from || !to) return std::nullopt;
            if (from->isEmpty()) return Value::of(s);
            if (n.args.size() == 3) {
                s.replace(*from, *to);
            } else {
                const std::optional<double> k = whole(n.args[3]);
                if (!k || *k < 1) return std::nullopt;
                qsizetype at = -1;
                for (double seen = 0; seen < *k; ++seen) {
                    at = s.indexOf(*from, at < 0 ? 0 : at + from->size());
                    if (at < 0) return Value::of(s);
                }
                s.replace(at, from->size(), *to);
            }
            if (s.size() > kMaxText) return std::nullopt;
            return Value::of(s);
        });
    }
    Result fnVlookup(const Node& n) { return lookup(n, true); }
    Result fnHlookup(const Node& n) { return lookup(n, false); }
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

    static std::optional<double> number(const Result& r)
    {
        if (!r) return std::nullopt;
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
            if (!std::isfinite(d)) return std::nullopt;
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
        case Value::Number: return r->number != 0;
        case Value::Logical: return r->logical;
        case Value::Text:
        case Value::Error: return std::nullopt;
        }
        return std::nullopt;
    }

    Result compare(const QString& op, Result a, Result b)
    {
        if (!a || !b) return std::nullopt;
        if (a->type == Value::Error) return a;
        if (b->type == Value::Error) return b;
        // An empty cell compares as the other side's kind holds nothing: 0, "" or FALSE.
        if (a->type == Value::Empty) a->type = b->type == Value::Empty ? Value::Number : b->type;
        if (b->type == Value::Empty) b->type = a->type;
        int c = 0;
        if (a->type != b->type) {
            c = a->type == Value::Number ? -1 : b->type == Value::Number ? 1 : a->type == Value::Text ? -1 : 1;
        } else if (a->type == Value::Number) {
            // Equal to fifteen digits is equal, as the spreadsheet compares: 0.1+0.2=0.3. Where
            // the spreadsheets may differ, not worked out.
            const std::optional<int> o = numberOrder(a->number, b->number);
            if (!o) return std::nullopt;
            c = *o;
        } else if (a->type == Value::Logical) {
            c = int(a->logical) - int(b->logical);
        } else {
            c = a->text.compare(b->text, Qt::CaseInsensitive);
            // Texts are ordered by the sender's language: only those whose order is the same in
            // every spreadsheet (plainOrder) are ordered here.
            if (c != 0 && op != QLatin1String("=") && op != QLatin1String("<>") && !(plainOrder(a->text) && plainOrder(b->text)))
                return std::nullopt;
        }
        if (op == QLatin1String("=")) return Value::of(c == 0);
        if (op == QLatin1String("<>")) return Value::of(c != 0);
        if (op == QLatin1String("<")) return Value::of(c < 0);
        if (op == QLatin1String("<=")) return Value::of(c <= 0);
        if (op == QLatin1String(">")) return Value::of(c > 0);
        return Value::of(c >= 0);
    }

    Result binary(const Node& n)
    {
        const QString& op = n.text;
        if (op.size() > 1 || op == QLatin1String("=") || op == QLatin1String("<") || op == QLatin1String(">"))
            return compare(op, eval(n.args[0]), eval(n.args[1]));
        // The first error of the operands is the result.
        const Result left = eval(n.args[0]);
        if (isError(left)) return left;
        const Result right = eval(n.args[1]);
        if (isError(right)) return right;
        if (op == QLatin1String("&")) {
            const std::optional<QString> l = text(left);
            if (!l) return std::nullopt;
            const std::optional<QString> r = text(right);
            if (!r || l->size() + r->size() > kMaxText) return std::nullopt;
            return Value::of(*l + *r);
        }
        const std::optional<double> l = number(left);
        if (!l) return std::nullopt;
        const std::optional<double> r = number(right);
        if (!r) return std::nullopt;
        double v = 0;
        switch (op[0].unicode()) {
        case '+': v = *l + *r; break;
        case '-': v = *l - *r; break;
        case '*': v = *l * *r; break;
        case '^':
            // 0^0 and a root of a negative number are errors in one spreadsheet and not in another.
            if (*l == 0 && *r <= 0) return *r == 0 ? std::nullopt : Result(Value::error(QStringLiteral("#DIV/0!")));
            v = std::pow(*l, *r);
            break;
        default:
            if (*r == 0) return Value::error(QStringLiteral("#DIV/0!"));
            v = *l / *r;
        }
        if (!std::isfinite(v)) return std::nullopt;
        return Value::of(v);
    }

    std::optional<double> whole(int arg)
    {
        if (m_n[arg].type == Node::Number) return std::trunc(m_n[arg].number); // a number written in the formula, the most
        return whole(number(eval(arg)));
    }
    static std::optional<double> whole(std::optional<double> v) { return v ? std::optional(std::trunc(*v)) : std::nullopt; }

    // The lookups VLOOKUP, HLOOKUP, MATCH and INDEX are worked out where the spreadsheet's answer
    // is certain: by an exact key, or by order over keys that ascend (lookupByOrder). A key not
    // found there is the spreadsheet's #N/A. A key with wildcards or an empty one, a cell before
    // the one found that is not known, and an empty cell found (spreadsheets give it as 0 or as
    // nothing) are not worked out here.
    std::optional<Area> range(int arg) const
    {
        const Node& r = m_n[arg];
        if (r.type != Node::Ref) return std::nullopt;
        Area a = area(r);
        if (cellsOf(held(a)) > kFormulaMaxCells) return std::nullopt;
        return a;
    }
    Result key(int arg)
    {
        Result k = eval(arg);
        if (!k || k->type == Value::Empty) return std::nullopt;
        if (k->type == Value::Text && (k->text.contains(u'*') || k->text.contains(u'?') || k->text.contains(u'~'))) return std::nullopt;
        return k;
    }
    // The cells along the first column (down) or the first row of a range: how many, and the i-th.
    static int length(const Area& a, bool down) { return down ? a.row2 - a.row1 + 1 : a.col2 - a.col1 + 1; }
    Result along(const Area& a, bool down, int i) { return cell(a.sheet, down ? a.row1 + i : a.row1, down ? a.col1 : a.col1 + i); }
    // The key index of a row or a column of cells: the sheet's, made once; or, while a cell of it
    // is not known, one made for this lookup alone (`own`). Nothing when the budget ran out.
    const KeyIndex* keyIndex(const Area& a, bool down, KeyIndex& own)
    {
        KeyRange name;
        if (m_lookups) {
            const KeyRange& l = m_lookups->lastRange;
            const bool same = m_lookups->last && l.row1 == a.row1 && l.col1 == a.col1 && l.row2 == a.row2 && l.col2 == a.col2 && l.down == down &&
                              l.sheet == a.sheetFolded;
            if (!same) name = {a.sheetFolded, a.row1, a.col1, a.row2, a.col2, down};
            const KeyIndex* known = same ? m_lookups->last : nullptr;
            if (!known)
                if (const auto f = m_lookups->indexes.constFind(name); f != m_lookups->indexes.constEnd()) {
                    known = &*f;
                    m_lookups->lastRange = name;
                    m_lookups->last = known;
                }
            if (known) {
                FormulaBudget* b = m_lookups->budget;
                if (b && (b->exceeded || --b->left < 0)) {
                    b->exceeded = true;
                    return nullptr;
                }
                return known;
            }
        }
        own = KeyIndex();
        bool ascending = true;
        const Area h = a.whole ? held(a) : a;
        for (int i = 0, n = h.row2 < h.row1 ? 0 : length(h, down); i < n; ++i) {
            const Result c = along(a, down, i);
            if (!c) {
                own.firstUnknown = std::min(own.firstUnknown, i);
                ascending = false;
                continue;
            }
            switch (c->type) {
            case Value::Number: own.numbers.emplace_back(c->number, i); break;
            case Value::Text: {
                const QString folded = c->text.toCaseFolded();
                if (!own.texts.contains(folded)) own.texts.insert(folded, i);
                break;
            }
            case Value::Logical: (c->logical ? own.firstTrue : own.firstFalse) = std::min(c->logical ? own.firstTrue : own.firstFalse, i); break;
            case Value::Empty:
            case Value::Error: break;
            }
            if (!ascending) continue;
            if (c->type != Value::Number && !(c->type == Value::Text && plainOrder(c->text))) {
                ascending = false;
            } else if (!own.keys.empty()) {
                const Value& b = own.keys.back();
                const std::optional<int> o = b.type != c->type ? std::nullopt
                                             : b.type == Value::Text ? std::optional(qBound(-1, b.text.compare(c->text, Qt::CaseInsensitive), 1))
                                                                     : keyOrder(b.number, c->number);
                ascending = o && *o < 0;
            }
            if (ascending) own.keys.push_back(*c);
        }
        own.ascending = ascending;
        if (!ascending) own.keys.clear();
        std::sort(own.numbers.begin(), own.numbers.end());
        if (m_lookups && own.firstUnknown == KeyIndex::kNone) {
            m_lookups->last = nullptr; // the table may move
            return &*m_lookups->indexes.insert(name, std::move(own));
        }
        return &own;
    }
    // The place of the key along a row or a column of cells (1 the first), 0 when it is certainly
    // not there, or nothing.
    std::optional<int> find(const Value& k, const Area& a, bool down)
    {
        KeyIndex own;
        const KeyIndex* x = keyIndex(a, down, own);
        return x ? x->find(k) : std::nullopt;
    }
    // By order (KeyIndex::byOrder).
    std::optional<int> lookupByOrder(const Value& k, const Area& a, bool down)
    {
        if (k.type != Value::Number && !(k.type == Value::Text && plainOrder(k.text))) return std::nullopt;
        KeyIndex own;
        const KeyIndex* x = keyIndex(a, down, own);
        return x ? x->byOrder(k) : std::nullopt;
    }
    Result found(const QString& sheet, int row, int col)
    {
        Result c = cell(sheet, row, col);
        if (!c || c->type == Value::Empty) return std::nullopt;
        return c;
    }
    Result lookup(const Node& n, bool vertical)
    {
        if (n.args.size() != 3 && n.args.size() != 4) return std::nullopt;
        std::optional<bool> byOrder = true;
        if (n.args.size() == 4) {
            const Node& exact = m_n[n.args[3]]; // FALSE written in the formula, mostly
            byOrder = exact.type == Node::Logical ? std::optional(exact.logical) : logical(eval(n.args[3]));
        }
        std::optional<Area> a = range(n.args[1]);
        const Result k = key(n.args[0]);
        if (isError(k)) return k;
        const std::optional<double> at = whole(n.args[2]);
        if (!byOrder || !a || !k || !at || *at < 1 || *at > (vertical ? a->col2 - a->col1 + 1 : a->row2 - a->row1 + 1)) return std::nullopt;
        // The table narrowed in place to its first column (or row), where the keys are; its first
        // cell, all the rest needs, stays.
        Area& keys = *a;
        if (vertical) keys.col2 = keys.col1;
        else keys.row2 = keys.row1;
        const std::optional<int> i = *byOrder ? lookupByOrder(*k, keys, vertical) : find(*k, keys, vertical);
        if (!i) return std::nullopt;
        if (*i == 0) return Value::error(QStringLiteral("#N/A"));
        return vertical ? found(a->sheet, a->row1 + *i - 1, a->col1 + int(*at) - 1) : found(a->sheet, a->row1 + int(*at) - 1, a->col1 + *i - 1);
    }
    Result fnMatch(const Node& n)
    {
        // The third argument: 0 an exact key, 1 (or none) by ascending order; -1 (descending) is
        // not worked out.
        if (n.args.size() != 2 && n.args.size() != 3) return std::nullopt;
        const std::optional<double> type = n.args.size() == 3 ? number(eval(n.args[2])) : std::optional(1.0);
        const std::optional<Area> a = range(n.args[1]);
        if (!type || (*type != 0 && *type != 1) || !a || (a->row1 != a->row2 && a->col1 != a->col2)) return std::nullopt;
        const Result k = key(n.args[0]);
        if (!k || k->type == Value::Error) return k;
        const bool down = a->col1 == a->col2 && a->row1 != a->row2;
        const std::optional<int> i = *type == 1 ? lookupByOrder(*k, *a, down) : find(*k, *a, down);
        if (!i) return std::nullopt;
        return *i ? Value::of(double(*i)) : Value::error(QStringLiteral("#N/A"));
    }
    Result fnIndex(const Node& n)
    {
        const qsizetype argc = n.args.size();
        if (argc < 2 || argc > 3) return std::nullopt;
        const std::optional<Area> a = range(n.args[0]);
        if (!a) return std::nullopt;
        std::optional<double> row = whole(n.args[1]);
        std::optional<double> col = argc == 3 ? whole(n.args[2]) : std::optional(1.0);
        // A range of one row takes a lone number as its column.
        if (argc == 2 && a->row1 == a->row2 && a->col1 != a->col2) std::swap(row, col);
        else if (argc == 2 && a->col1 != a->col2) return std::nullopt;
        if (!row || !col || *row < 1 || *col < 1 || *row > a->row2 - a->row1 + 1 || *col > a->col2 - a->col1 + 1) return std::nullopt;
        return found(a->sheet, a->row1 + int(*row) - 1, a->col1 + int(*col) - 1);
    }


    Result fnDate(const Node& n)
    {
        double part[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            const std::optional<double> v = whole(n.args[k]);
            if (!v) return std::nullopt;
            part[k] = *v;
        }
        double year = part[0];
        if (year >= 0 && year < 1900) year += 1900; // the spreadsheet's reading of short years
        if (year < 1900 || year > 9999 || std::fabs(part[1]) > 1e6 || std::fabs(part[2]) > 1e7) return std::nullopt;
        // Months and days beyond their span roll over into the next (or back into the previous).
        const qint64 months = qint64(year) * 12 + qint64(part[1]) - 1;
        const int y = int(std::floor(double(months) / 12.0));
        const int m = int(months - qint64(y) * 12) + 1;
        const QDate d = QDate(y, m, 1).addDays(qint64(part[2]) - 1);
        if (!d.isValid() || d < QDate(m_1904 ? 1904 : 1900, 1, 1) || d.year() > 9999) return std::nullopt;
        return Value::of(toExcelSerial(d, m_1904));
    }

    const QList<Node>& m_n;
    const FormulaCells& m_cells;
    const bool m_1904;
    Lookups* m_lookups;
    const Move m_move;
};

const QHash<QString, Function>& functions()
{
    using K = FormulaKind;
    using E = Evaluator;
    static const QHash<QString, Function> table{
        {"IF", {2, 3, K::Any, 1, &E::fnIf}},
        {"CHOOSE", {2, -1, K::Any, 1, &E::fnChoose}},
        {"IFERROR", {2, 2, K::Any, 0, &E::fnIfError}},
        // A function of later spreadsheets is kept with this mark: without it, it is none.
        {"_XLFN.IFNA", {2, 2, K::Any, 0, &E::fnIfNa}},
        {"TRUE", {0, 0, K::Logical, -1, &E::fnTrue}},
        {"FALSE", {0, 0, K::Logical, -1, &E::fnFalse}},
        {"AND", {1, -1, K::Logical, -1, &E::fnAnd}},
        {"OR", {1, -1, K::Logical, -1, &E::fnOr}},
        {"NOT", {1, 1, K::Logical, -1, &E::fnNot}},
        {"ISERROR", {1, 1, K::Logical, -1, &E::fnIsError}},
        {"ISNUMBER", {1, 1, K::Logical, -1, &E::fnIsNumber}},
        {"ISTEXT", {1, 1, K::Logical, -1, &E::fnIsText}},
        {"ISBLANK", {1, 1, K::Logical, -1, &E::fnIsBlank}},
        {"SUM", {1, -1, K::Number, -1, &E::fnSum}},
        {"MIN", {1, -1, K::Number, -1, &E::fnMin}},
        {"MAX", {1, -1, K::Number, -1, &E::fnMax}},
        {"SUMIF", {2, 3, K::Number, -1, &E::fnSumIf}},
        {"COUNTIF", {2, 2, K::Number, -1, &E::fnCountIf}},
        {"ROUND", {2, 2, K::Number, -1, &E::fnRound}},
        {"ROUNDUP", {2, 2, K::Number, -1, &E::fnRoundUp}},
        {"ROUNDDOWN", {2, 2, K::Number, -1, &E::fnRoundDown}},
        {"INT", {1, 1, K::Number, -1, &E::fnInt}},
        {"ABS", {1, 1, K::Number, -1, &E::fnAbs}},
        {"MOD", {2, 2, K::Number, -1, &E::fnMod}},
        {"DATE", {3, 3, K::Number, -1, &E::fnDate}},
        {"VLOOKUP", {3, 4, K::Any, -1, &E::fnVlookup}},
        {"HLOOKUP", {3, 4, K::Any, -1, &E::fnHlookup}},
        {"MATCH", {2, 3, K::Number, -1, &E::fnMatch}},
        {"INDEX", {2, 3, K::Any, -1, &E::fnIndex}},
        {"CONCATENATE", {1, -1, K::Text, -1, &E::fnConcatenate}},
        {"LEFT", {1, 2, K::Text, -1, &E::fnLeft}},
        {"RIGHT", {1, 2, K::Text, -1, &E::fnRight}},
        {"MID", {3, 3, K::Text, -1, &E::fnMid}},
        {"LEN", {1, 1, K::Number, -1, &E::fnLen}},
        {"UPPER", {1, 1, K::Text, -1, &E::fnUpper}},
        {"LOWER", {1, 1, K::Text, -1, &E::fnLower}},
        {"PROPER", {1, 1, K::Text, -1, &E::fnProper}},
        {"TRIM", {1, 1, K::Text, -1, &E::fnTrim}},
        {"SUBSTITUTE", {3, 4, K::Text, -1, &E::fnSubstitute}},
        {"REPT", {2, 2, K::Text, -1, &E::fnRept}},
        // Known by their kind alone.
        {"TEXT", {0, -1, K::Text}}, {"T", {0, -1, K::Text}}, {"CHAR", {0, -1, K::Text}}, {"REPLACE", {0, -1, K::Text}},
        {"CLEAN", {0, -1, K::Text}}, {"FIXED", {0, -1, K::Text}}, {"DOLLAR", {0, -1, K::Text}},
        {"TIME", {0, -1, K::Number}}, {"TRUNC", {0, -1, K::Number}}, {"VALUE", {0, -1, K::Number}},
        {"COUNT", {0, -1, K::Number}}, {"COUNTA", {0, -1, K::Number}}, {"COUNTBLANK", {0, -1, K::Number}},
        {"SUMPRODUCT", {0, -1, K::Number}}, {"PRODUCT", {0, -1, K::Number}}, {"AVERAGE", {0, -1, K::Number}},
        {"DAY", {0, -1, K::Number}}, {"MONTH", {0, -1, K::Number}}, {"YEAR", {0, -1, K::Number}},
        {"HOUR", {0, -1, K::Number}}, {"MINUTE", {0, -1, K::Number}}, {"SECOND", {0, -1, K::Number}},
        {"WEEKDAY", {0, -1, K::Number}}, {"NOW", {0, -1, K::Number}}, {"TODAY", {0, -1, K::Number}},
        {"DATEVALUE", {0, -1, K::Number}}, {"TIMEVALUE", {0, -1, K::Number}}, {"FIND", {0, -1, K::Number}},
        {"SEARCH", {0, -1, K::Number}}, {"CODE", {0, -1, K::Number}}, {"SQRT", {0, -1, K::Number}},
        {"POWER", {0, -1, K::Number}},
        {"ISERR", {0, -1, K::Logical}}, {"ISNA", {0, -1, K::Logical}}, {"ISLOGICAL", {0, -1, K::Logical}},
        {"ISNONTEXT", {0, -1, K::Logical}}, {"EXACT", {0, -1, K::Logical}},
    };
    return table;
}

// A function by its name; one the format knew before is also found with the mark a later
// spreadsheet's functions are kept with ("_XLFN.IFERROR", as an .xls calls it through a name).
const Function* findFunction(const QString& name)
{
    const auto& table = functions();
    auto f = table.constFind(name);
    static const QString mark = QStringLiteral("_XLFN.");
    if (f == table.constEnd() && name.startsWith(mark)) f = table.constFind(name.mid(mark.size()));
    return f == table.constEnd() ? nullptr : &*f;
}

Result Evaluator::call(const Node& n)
{
    const Function* f = n.function;
    if (!f || !f->work) return std::nullopt;
    const qsizetype argc = n.args.size();
    if (argc < f->minArgs || (f->maxArgs >= 0 && argc > f->maxArgs)) return std::nullopt;
    return (this->*(f->work))(n);
}

FormulaKind kindOf(const QList<Node>& nodes, int i)
{
    const Node& n = nodes[i];
    switch (n.type) {
    case Node::Number:
    case Node::Negate:
    case Node::Plus:
    case Node::Percent: return FormulaKind::Number;
    case Node::Text: return FormulaKind::Text;
    case Node::Logical: return FormulaKind::Logical;
    case Node::Ref: return FormulaKind::Any;
    case Node::Binary:
        if (n.text == QLatin1String("&")) return FormulaKind::Text;
        return QStringLiteral("+-*/^").contains(n.text) ? FormulaKind::Number : FormulaKind::Logical;
    case Node::Call: break;
    }
    const Function* f = findFunction(n.text);
    if (!f) return FormulaKind::Any;
    if (f->firstBranch < 0) return f->kind;
    // The kind its branches share; IF without its third gives FALSE there.
    if (n.args.size() <= f->firstBranch) return FormulaKind::Any;
    std::optional<FormulaKind> k;
    if (f->work == &Evaluator::fnIf && n.args.size() == 2) k = FormulaKind::Logical;
    for (int a : n.args.mid(f->firstBranch)) {
        const FormulaKind ka = kindOf(nodes, a);
        if (k && *k != ka) return FormulaKind::Any;
        k = ka;
    }
    return k.value_or(FormulaKind::Any);
}

} // namespace

namespace {

// A formula's text read into its tree once, to be worked out for any cell that holds it.
struct Tree {
    bool lone = false; // a lone reference to one cell: `nodes` holds it alone
    QList<Node> nodes;
    std::optional<int> root; // nothing: beyond what is read here
};

Tree treeOf(const QString& formula)
{
    Parser p(formula);
    Tree t;
    Area a;
    if (p.loneCell(a)) {
        Node n;
        n.type = Node::Ref;
        n.area = a;
        t.lone = true;
        t.nodes = {n};
        t.root = 0;
        return t;
    }
    t.root = p.parse();
    t.nodes = std::move(p.nodes);
    for (Node& n : t.nodes)
        if (n.type == Node::Call)
            n.function = findFunction(n.text);
    return t;
}

QVariant evaluate(const Tree& t, const FormulaCells& cells, bool date1904, Lookups* lookups, Move move = {})
{
    if (!t.root) return {};
    Evaluator e(t.nodes, cells, date1904, lookups, move);
    if (t.lone) {
        // A lone reference gives its cell's value as it is (a date stays a date).
        const Area a = e.area(t.nodes[0]);
        const FormulaCell c = cells(a.sheet, a.row1, a.col1);
        if (!c.known) return {};
        return c.value.isValid() ? c.value : QVariant(0.0);
    }
    return e.result(e.eval(*t.root));
}

QVariant evaluate(const QString& formula, const FormulaCells& cells, bool date1904, Lookups* lookups)
{
    return evaluate(treeOf(formula), cells, date1904, lookups);
}

} // namespace

QVariant evaluateFormula(const QString& formula, const FormulaCells& cells, bool date1904)
{
    return evaluate(formula, cells, date1904, nullptr);
}

FormulaKind formulaKind(const QString& formula)
{
    Parser p(formula);
    const std::optional<int> root = p.parse();
    return root ? kindOf(p.nodes, *root) : FormulaKind::Any;
}

std::shared_ptr<const FormulaShape> formulaShape(const QString& text, int row, int column, int rows, int columns)
{
    auto s = std::make_shared<FormulaShape>();
    s->text = text;
    s->row = row;
    s->column = column;
    s->rows = rows;
    s->columns = columns;
    s->kind = text.isEmpty() ? FormulaKind::Any : formulaKind(text);
    return s;
}

namespace {

// A sheet's formulas to be worked out, by their cells' keys in row order.
using PendingInOrder = std::vector<std::pair<quint64, PendingFormula>>;

QHash<quint64, QVariant> resolveSorted(const PendingInOrder& pending, const std::function<QVariant(int row, int column)>& stored,
                                       bool date1904, QList<quint64>& unknown, FormulaBudget* budget, const FormulaCells& otherSheets,
                                       const SheetExtent& extent)
{
    // Every formula's cell in row order, each with where its work stands: found by halving.
    struct Slot {
        enum State { Waiting, Visiting, Done, Failed };
        const PendingFormula* formula = nullptr;
        State state = Waiting;
        QVariant value;
    };
    std::vector<quint64> order(pending.size());
    std::vector<Slot> places(pending.size());
    for (std::size_t i = 0; i < pending.size(); ++i) {
        order[i] = pending[i].first;
        places[i].formula = &pending[i].second;
    }
    // Where each row's formulas start (rows up to the last formula's), so that a cell is looked
    // for among its row's few, or known at once to hold none; keys beyond a sheet's rows are
    // found by halving alone.
    std::vector<quint32> rowStart;
    if (const quint64 lastRow = order.empty() ? 0 : order.back() >> 32; !order.empty() && lastRow < (quint64(1) << 21)) {
        rowStart.assign(std::size_t(lastRow) + 2, 0);
        for (quint64 k : order) ++rowStart[std::size_t(k >> 32) + 1];
        for (std::size_t r = 1; r < rowStart.size(); ++r) rowStart[r] += rowStart[r - 1];
    }
    const auto slotOf = [&](quint64 k) -> Slot* {
        auto from = order.cbegin(), to = order.cend();
        if (!rowStart.empty()) {
            const quint64 row = k >> 32;
            if (row + 1 >= rowStart.size()) return nullptr;
            from = order.cbegin() + rowStart[std::size_t(row)];
            to = order.cbegin() + rowStart[std::size_t(row) + 1];
        }
        const auto it = std::lower_bound(from, to, k);
        return it != to && *it == k ? &places[std::size_t(it - order.cbegin())] : nullptr;
    };
    int visiting = 0;
    // The formula being worked out read a cell that is named (Failed): its own saved result,
    // which leans on that cell, is not read in its place.
    bool readNamed = false;
    // Where a chain of formulas grew too long for the stack: that cell is worked out first, on
    // its own, and the chain that waited on it again after.
    std::optional<quint64> deeper;
    Lookups lookups;
    lookups.budget = budget;
    lookups.extent = extent;
    // Each shape's text read once for its cells, which mostly come together or a few columns
    // apart: the trees of the shapes met last are kept, not one per shape of the sheet (a shape
    // of one cell, as when every reference is fixed, would keep one per cell). A tree in use is
    // held by the work on it.
    constexpr qsizetype kKeptTrees = 256;
    QHash<const FormulaShape*, std::shared_ptr<const Tree>> treeOfShape;
    const FormulaShape* lastShape = nullptr;
    std::shared_ptr<const Tree> lastTree;
    const auto work = [&](const PendingFormula& p, quint64 k, const FormulaCells& cells) -> QVariant {
        if (!p.shape) return p.text.isEmpty() ? QVariant() : evaluate(p.text, cells, date1904, &lookups);
        if (p.shape->text.isEmpty()) return {};
        if (p.shape != lastShape) {
            std::shared_ptr<const Tree> t = treeOfShape.value(p.shape);
            if (!t) {
                t = std::make_shared<const Tree>(treeOf(p.shape->text));
                if (treeOfShape.size() >= kKeptTrees) treeOfShape.clear();
                treeOfShape.insert(p.shape, t);
            }
            lastShape = p.shape;
            lastTree = std::move(t);
        }
        const std::shared_ptr<const Tree> tree = lastTree;
        const Move move{int(k >> 32) - p.shape->row, int(k & 0xffffffffu) - p.shape->column, p.shape->rows, p.shape->columns};
        return evaluate(*tree, cells, date1904, &lookups, move);
    };
    FormulaCells cell = [&](const QString& sheet, int row, int column) -> FormulaCell {
        // Once the budget is spent every cell is unknown: a sum stops at its next cell.
        if (budget && (budget->exceeded || --budget->left < 0)) {
            budget->exceeded = true;
            return {{}, false};
        }
        if (!sheet.isEmpty()) return otherSheets ? otherSheets(sheet, row, column) : FormulaCell{{}, false};
        const quint64 k = (quint64(quint32(row)) << 32) | quint32(column);
        Slot* s = slotOf(k);
        if (!s) return {stored(row, column), true};
        if (s->state == Slot::Done) return {s->value, true};
        if (s->state == Slot::Failed) readNamed = true;
        if (s->state != Slot::Waiting) return {{}, false};
        if (visiting >= kFormulaMaxChain) {
            if (!deeper) deeper = k;
            return {{}, false};
        }
        const PendingFormula& p = *s->formula;
        s->state = Slot::Visiting;
        ++visiting;
        const bool outer = std::exchange(readNamed, false);
        QVariant v = work(p, k, cell);
        const bool named = std::exchange(readNamed, outer || readNamed);
        --visiting;
        s->state = Slot::Waiting;
        if (deeper) return {{}, false}; // put off, nothing kept
        const bool number = v.metaType().id() == QMetaType::Double;
        if (number && p.fallback.metaType().id() == QMetaType::Double) {
            // The spreadsheet's sums may end a few last bits apart: the stored number is the one it shows.
            const double a = v.toDouble(), b = p.fallback.toDouble();
            if (std::fabs(a - b) <= 1e-12 * std::max({1.0, std::fabs(a), std::fabs(b)})) v = b;
        }
        if (!v.isValid() && !named) v = p.fallback;
        // A day a reference brings shows as this cell is formatted: its serial in a money cell.
        if (!number)
            if (const std::optional<double> day = serialOf(v, date1904)) v = *day;
        // A cell of no date format keeps its number as it is.
        if (p.kind && v.metaType().id() == QMetaType::Double) v = typedNumber(v.value<double>(), p.kind, date1904);
        if (!v.isValid()) {
            s->state = Slot::Failed;
            readNamed = true;
            return {{}, false};
        }
        s->state = Slot::Done;
        s->value = std::move(v);
        return {s->value, true};
    };
    // Row by row: a running total refers to the row above, worked out just before.
    std::vector<quint64> waiting;
    for (quint64 k : order) {
        if (budget && budget->exceeded) break;
        waiting.assign(1, k);
        while (!waiting.empty()) {
            const quint64 top = waiting.back();
            deeper.reset();
            cell(QString(), int(top >> 32), int(top & 0xffffffffu));
            if (!deeper) {
                waiting.pop_back();
            } else if (std::find(waiting.cbegin(), waiting.cend(), *deeper) == waiting.cend()) {
                waiting.push_back(*deeper);
            } else {
                // A loop longer than a chain may be: the cell it came back to is not worked out.
                Slot& s = *slotOf(*deeper);
                const PendingFormula& f = *s.formula;
                if (f.fallback.metaType().id() == QMetaType::Double) {
                    s.state = Slot::Done;
                    s.value = typedNumber(f.fallback.toDouble(), f.kind, date1904);
                } else if (f.fallback.isValid()) {
                    s.state = Slot::Done;
                    s.value = f.fallback;
                } else {
                    s.state = Slot::Failed;
                }
            }
        }
    }
    QHash<quint64, QVariant> done;
    done.reserve(qsizetype(order.size()));
    unknown.clear();
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (places[i].state == Slot::Done) done.emplace(order[i], std::move(places[i].value));
        else if (places[i].state == Slot::Failed) unknown << order[i];
    }
    return done;
}

void sortByCell(PendingInOrder& formulas)
{
    // The keys sorted alone, the formulas then moved once into their places.
    std::vector<std::pair<quint64, std::size_t>> keys(formulas.size());
    for (std::size_t i = 0; i < formulas.size(); ++i) keys[i] = {formulas[i].first, i};
    std::sort(keys.begin(), keys.end());
    PendingInOrder sorted;
    sorted.reserve(formulas.size());
    for (const auto& k : keys) sorted.push_back(std::move(formulas[k.second]));
    formulas = std::move(sorted);
}

} // namespace

QHash<quint64, QVariant> resolveFormulas(const QHash<quint64, PendingFormula>& pending,
                                          const std::function<QVariant(int row, int column)>& stored, bool date1904,
                                          QList<quint64>& unknown, FormulaBudget* budget, const FormulaCells& otherSheets,
                                          const SheetExtent& extent)
{
    PendingInOrder sorted;
    sorted.reserve(std::size_t(pending.size()));
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) sorted.emplace_back(it.key(), *it);
    sortByCell(sorted);
    return resolveSorted(sorted, stored, date1904, unknown, budget, otherSheets, extent);
}

bool placeholderResult(const QVariant& v)
{
    const int type = v.metaType().id();
    return (type == QMetaType::QString && static_cast<const QString*>(v.constData())->isEmpty()) ||
           (type == QMetaType::Double && *static_cast<const double*>(v.constData()) == 0);
}

bool trustedResult(const SavedFormula& f)
{
    const QVariant& r = f.result;
    const int type = r.metaType().id();
    if (!r.isValid() || f.recalculate) return false;
    if (type == QMetaType::Double) {
        // A 0 in a date cell is none either: LibreOffice saves a text result so in a date cell of
        // an .xls (and shows the text, worked out again on opening).
        if (!std::isfinite(r.toDouble()) || ((f.kind == 1 || f.kind == 3) && r.toDouble() == 0)) return false;
    }
    // A result of a kind the formula cannot give is none: LibreOffice saves a text result as 0
    // in a cell formatted for numbers. An error is a result of any formula.
    if (!errorOf(r).isEmpty()) return true;
    const FormulaKind kind = f.shape ? f.shape->kind : formulaKind(f.text);
    if (kind == FormulaKind::Any && f.zeroMayBeText && placeholderResult(r)) return false;
    switch (kind) {
    case FormulaKind::Number: return type == QMetaType::Double;
    case FormulaKind::Text: return type == QMetaType::QString;
    case FormulaKind::Logical: return type == QMetaType::Bool;
    case FormulaKind::Any: return true;
    }
    return true;
}

FormulaCell savedFormulaCell(const SavedFormula& f, bool date1904)
{
    if (!trustedResult(f)) return {{}, false};
    if (f.result.metaType().id() == QMetaType::Double) return {typedNumber(f.result.toDouble(), f.kind, date1904), true};
    return {f.result, true};
}

bool WorkbookFormulas::resolveSheet(int index, const QHash<quint64, SavedFormula>& formulas,
                                    const std::function<QVariant(int row, int column)>& cells, bool date1904,
                                    QHash<quint64, QVariant>& values, QList<quint64>& unknown, const FormulaCells& otherSheets,
                                    const SheetExtent& extent)
{
    std::vector<std::pair<quint64, std::size_t>> keys;
    keys.reserve(std::size_t(formulas.size()));
    std::vector<const SavedFormula*> at;
    at.reserve(std::size_t(formulas.size()));
    for (auto it = formulas.cbegin(); it != formulas.cend(); ++it) {
        keys.emplace_back(it.key(), at.size());
        at.push_back(&*it);
    }
    std::sort(keys.begin(), keys.end());
    SortedFormulas sorted;
    sorted.reserve(keys.size());
    for (const auto& [k, i] : keys) sorted.emplace_back(k, *at[i]);
    return resolveSheet(index, sorted, cells, date1904, values, unknown, otherSheets, extent);
}

bool WorkbookFormulas::resolveSheet(int index, const SortedFormulas& formulas, const std::function<QVariant(int row, int column)>& cells,
                                    bool date1904, QHash<quint64, QVariant>& values, QList<quint64>& unknown, const FormulaCells& otherSheets,
                                    const SheetExtent& extent)
{
    values.clear();
    unknown.clear();
    // Both lists in the formulas' order: those without a trusted result, and every one (those
    // with a trusted result falling back on it), made only when a result is trusted.
    PendingInOrder untrusted;
    QHash<quint64, QVariant> stored; // the trusted results, as their cells read them
    untrusted.reserve(formulas.size());
    for (const auto& [k, f] : formulas) {
        const FormulaCell saved = savedFormulaCell(f, date1904);
        if (!saved.known)
            untrusted.emplace_back(k, PendingFormula{f.text, f.kind, {}, f.shape});
        else
            stored.insert(k, saved.value);
    }
    const std::function<QVariant(int, int)> withStored = [&stored, &cells](int row, int column) {
        const auto f = stored.constFind((quint64(quint32(row)) << 32) | quint32(column));
        return f != stored.constEnd() ? *f : cells(row, column);
    };
    const std::function<QVariant(int, int)>& cell = stored.isEmpty() ? cells : withStored;
    QHash<quint64, QVariant> worked;
    bool checked = false;
    if (!stored.isEmpty() && !m_unchecked.contains(index)) {
        // Every formula, those with a trusted result falling back on it.
        PendingInOrder all;
        all.reserve(formulas.size());
        for (const auto& [k, f] : formulas)
            all.emplace_back(k, PendingFormula{f.text, f.kind, stored.contains(k) ? f.result : QVariant(), f.shape});
        FormulaBudget check;
        for (auto it = m_checkCells.cbegin(); it != m_checkCells.cend(); ++it)
            if (it.key() != index) check.left -= it.value();
        const qint64 before = check.left;
        if (check.left > 0) worked = resolveSorted(all, cell, date1904, unknown, &check, otherSheets, extent);
        checked = check.left > 0 && !check.exceeded;
        m_checkCells.insert(index, before - qMax<qint64>(check.left, 0));
        if (!checked) m_unchecked.insert(index);
    }
    if (!checked) {
        // The book's budget less what its other sheets spent: a sheet selected again is not charged twice.
        FormulaBudget budget;
        for (auto it = m_formulaCells.cbegin(); it != m_formulaCells.cend(); ++it)
            if (it.key() != index) budget.left -= it.value();
        const qint64 before = budget.left;
        unknown.clear();
        worked = resolveSorted(untrusted, cell, date1904, unknown, &budget, otherSheets, extent);
        if (budget.exceeded) {
            unknown.clear();
            return false;
        }
        m_formulaCells.insert(index, before - budget.left);
        values = stored;
    }
    if (values.isEmpty()) values = std::move(worked);
    else
        for (auto it = worked.cbegin(); it != worked.cend(); ++it) values.insert(it.key(), *it);
    for (quint64 k : unknown) values.insert(k, QVariant());
    return true;
}

void WorkbookFormulas::clear()
{
    m_formulaCells.clear();
    m_checkCells.clear();
    m_unchecked.clear();
}

QString formulaProblem(const QString& sheet, int row, int column, BookSource source)
{
    QString advice;
    switch (source) {
    case BookSource::Calculated: advice = QStringLiteral("sin resultado guardado: ábrala y guárdela en su hoja de cálculo."); break;
    case BookSource::XlsCalculated:
        advice = QStringLiteral("cuyo resultado no queda guardado en un libro .xls: abra el libro en su hoja de cálculo y guárdelo "
                                "como .xlsx.");
        break;
    case BookSource::Generated:
        advice = QStringLiteral("sin resultado guardado, porque el programa que hizo el libro no calcula sus fórmulas: abra el "
                                "libro en una hoja de cálculo y guárdelo desde ahí, que así guarda sus resultados.");
        break;
    }
    return QStringLiteral("La celda %1%2 de la hoja %3 tiene una fórmula %4").arg(columnName(column)).arg(row).arg(sheet, advice);
}

QString infiniteProblem(const QString& sheet, int row, int column)
{
    return QStringLiteral("La celda %1%2 de la hoja %3 tiene un número infinito, que no es un valor: corríjala en su hoja de cálculo.")
        .arg(columnName(column))
        .arg(row)
        .arg(sheet);
}

bool isErrorText(const QString& s)
{
    static const QStringList errors{"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A", "#GETTING_DATA"};
    return s.startsWith(u'#') && errors.contains(s);
}

QVariant errorValue(const QString& code) { return QVariant::fromValue(CellError{code}); }

QString errorOf(const QVariant& v) { return v.metaType() == QMetaType::fromType<CellError>() ? v.value<CellError>().code : QString(); }

QVariant shownValue(const QVariant& v)
{
    if (const QString e = errorOf(v); !e.isEmpty()) return e;
    return v;
}

QString damagedSheet(const QString& sheet, const QString& file)
{
    return QStringLiteral("La hoja '%1' del archivo '%2' está dañada.").arg(sheet, file);
}

QString bookRefused(const QString& file)
{
    return QStringLiteral("El libro '%1' tiene fórmulas sin resultado guardado que recorren demasiadas celdas para "
                          "calcularlas: ábralo y guárdelo en su hoja de cálculo.")
        .arg(file);
}

QStringList problemLines(const QHash<quint64, QString>& problems, int row)
{
    QList<quint64> keys;
    for (auto it = problems.cbegin(); it != problems.cend(); ++it)
        if (row <= 0 || int(it.key() >> 32) == row) keys << it.key();
    std::sort(keys.begin(), keys.end());
    QStringList lines;
    for (quint64 k : keys) lines << problems.value(k);
    return lines;
}

QString shiftFormula(const QString& formula, int rows, int columns)
{
    QString out;
    out.reserve(formula.size() + 8);
    int i = 0;
    const int n = int(formula.size());
    while (i < n) {
        const QChar c = formula[i];
        if (c == u'"' || c == u'\'') {
            // Texts and quoted sheet names are copied as they are.
            int j = i + 1;
            while (j < n) {
                if (formula[j] == c) {
                    if (j + 1 < n && formula[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += formula.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (!(c.isLetter() || c == u'$' || c == u'_') || c.unicode() >= 128) {
            out += c;
            ++i;
            continue;
        }
        int j = i;
        while (j < n && formula[j].unicode() < 128 && (formula[j].isLetterOrNumber() || formula[j] == u'$' || formula[j] == u'_' ||
                                                       formula[j] == u'.'))
            ++j;
        const QString word = formula.mid(i, j - i);
        const bool call = j < n && (formula[j] == u'(' || formula[j] == u'!');
        int row = 0, col = 0;
        if (call || !Xlsx::parseCellRef(word, row, col)) {
            out += word;
            i = j;
            continue;
        }
        // Which parts are fixed: "$" before the column letters and before the row digits.
        const bool colFixed = word.startsWith(u'$');
        const int digits = int(word.indexOf(QRegularExpression(QStringLiteral("\\$?[0-9]"))));
        const bool rowFixed = digits > 0 && word[digits] == u'$';
        const int r = rowFixed ? row : row + rows;
        const int k = colFixed ? col : col + columns;
        if (r < 1 || r > kFormulaMaxRow || k < 1 || k > kFormulaMaxColumn) return {};
        out += (colFixed ? QStringLiteral("$") : QString()) + Xlsx::columnName(k) + (rowFixed ? QStringLiteral("$") : QString()) +
               QString::number(r);
        i = j;
    }
    return out;
}

} // namespace Xlsx

