#include "core/XlsxFormula.h"

#include "core/Xlsx.h"
#include "core/XlsxEvaluator.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <vector>
#include <cmath>
#include <optional>

namespace Xlsx {

using namespace calc;

namespace {

// The digits of a number as written, from its first that is not 0 to its exponent.
int significantDigits(QStringView number)
{
    int count = 0;
    for (const QChar c : number) {
        if (c == u'e' || c == u'E') break;
        if (c.isDigit() && (count > 0 || c != u'0')) ++count;
    }
    return count;
}

// A formula's text read into its tree (XlsxEvaluator.h's nodes).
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
        if (c == u'#') {
            // An error written in the formula: a reference its book lost reads #REF!.
            for (const char* e : {"#REF!", "#N/A", "#DIV/0!", "#VALUE!", "#NUM!", "#NAME?", "#NULL!"})
                if (QStringView(m_s).mid(m_i).startsWith(QLatin1String(e))) {
                    m_i += int(qstrlen(e));
                    Node n;
                    n.type = Node::Error;
                    n.text = QLatin1String(e);
                    return add(n);
                }
            return std::nullopt;
        }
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
        // A whole number of more digits than a double keeps (9007199254740993): read to the last
        // digit by a spreadsheet that works in longer numbers, its other reading.
        const QStringView written = QStringView(m_s).mid(start, m_i - start);
        if (written.size() > 15 && std::all_of(written.begin(), written.end(), [](QChar c) { return c.isDigit(); })) {
            const qulonglong whole = written.toULongLong(&ok);
            if (ok) n.apart = double(static_cast<long double>(whole) - d);
        } else if (significantDigits(written) > 17) {
            // Typed past a double's digits (8.99999999999999999, 9 in a double): read to more of
            // them by such a spreadsheet.
            const QByteArray text = written.toLatin1();
            long double longer = 0;
            if (std::from_chars(text.constData(), text.constData() + text.size(), longer).ec == std::errc())
                n.apart = double(longer - d);
        }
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

// What a formula's node gives, as far as its text tells (formulaKind).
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
    case Node::Ref:
    case Node::Error: return FormulaKind::Any;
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

// Whether a formula calls SUBTOTAL or AGGREGATE, whose cells SUBTOTAL leaves out of its ranges;
// nothing for a text not read here (or none).
std::optional<bool> callsSubtotal(const QString& formula)
{
    if (formula.isEmpty()) return std::nullopt;
    if (!formula.contains(QLatin1String("SUBTOTAL"), Qt::CaseInsensitive) && !formula.contains(QLatin1String("AGGREGATE"), Qt::CaseInsensitive))
        return false;
    Parser p(formula);
    if (!p.parse()) return std::nullopt;
    return std::any_of(p.nodes.cbegin(), p.nodes.cend(), [](const Node& n) {
        return n.type == Node::Call && (n.text == QLatin1String("SUBTOTAL") || n.text == QLatin1String("AGGREGATE") ||
                                        n.text == QLatin1String("_XLFN.AGGREGATE"));
    });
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

namespace {

// A result worked out is a stored one: the same text, logical value or error, or a number (a day
// as its serial) that is the stored one but for the last digits the spreadsheets' sums may differ by.
bool sameResult(const QVariant& worked, const QVariant& saved, bool date1904)
{
    const std::optional<double> a = worked.metaType().id() == QMetaType::Double ? worked.toDouble() : serialOf(worked, date1904);
    if (a && saved.metaType().id() == QMetaType::Double) {
        const double b = saved.toDouble();
        return std::fabs(*a - b) <= 1e-12 * std::max({1.0, std::fabs(*a), std::fabs(b)});
    }
    return worked == saved;
}

// A sheet's formulas to be worked out, by their cells' keys in row order.
using PendingInOrder = std::vector<std::pair<quint64, PendingFormula>>;

// `subtotalAt`: whether a cell of the sheet holds a formula calling SUBTOTAL or AGGREGATE (callsSubtotal).
QHash<quint64, QVariant> resolveSorted(const PendingInOrder& pending, const std::function<QVariant(int row, int column)>& stored,
                                       bool date1904, QList<quint64>& unknown, FormulaBudget* budget, const FormulaCells& otherSheets,
                                       const SheetExtent& extent, const QString& ownName = {}, const HiddenRows* hidden = nullptr,
                                       const std::function<std::optional<bool>(int row, int column)>& subtotalAt = {})
{
    // A reference that names the sheet being worked out is one to its own cells.
    const auto own = [&ownName](const QString& sheet) {
        return !ownName.isEmpty() && sheet.size() == ownName.size() && sheet.compare(ownName, Qt::CaseInsensitive) == 0;
    };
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
    lookups.extent = extent && !ownName.isEmpty()
                         ? SheetExtent([&extent, &own](const QString& sheet) { return extent(own(sheet) ? QString() : sheet); })
                         : extent;
    lookups.hiddenRows = hidden;
    if (subtotalAt)
        lookups.holdsSubtotal = [&own, &subtotalAt](const QString& sheet, int row, int column) -> std::optional<bool> {
            if (!sheet.isEmpty() && !own(sheet)) return std::nullopt;
            return subtotalAt(row, column);
        };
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
        if (!sheet.isEmpty() && !own(sheet)) return otherSheets ? otherSheets(sheet, row, column) : FormulaCell{{}, false};
        const quint64 k = cellKey(row, column);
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
        // A result the sender saw stands: where the program works the formula out otherwise (its
        // spreadsheet adds, rounds or compares in its own way), the sender's figure is the one the
        // cell shows and the formulas over it read. A 0 or an empty text the program works out
        // otherwise may be a writer's placeholder: the cell is named. One over a cell named is too.
        if (p.fallback.isValid()) {
            if (!v.isValid()) {
                if (!named) v = p.fallback;
            } else if (placeholderResult(p.fallback) && !sameResult(v, p.fallback, date1904)) {
                v = QVariant();
            } else {
                v = p.fallback;
            }
        }
        const bool number = v.metaType().id() == QMetaType::Double;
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
                                    const SheetExtent& extent, const QString& name, const HiddenRows* hidden)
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
    return resolveSheet(index, sorted, cells, date1904, values, unknown, otherSheets, extent, name, hidden);
}

bool WorkbookFormulas::resolveSheet(int index, const SortedFormulas& formulas, const std::function<QVariant(int row, int column)>& cells,
                                    bool date1904, QHash<quint64, QVariant>& values, QList<quint64>& unknown, const FormulaCells& otherSheets,
                                    const SheetExtent& extent, const QString& name, const HiddenRows* hidden)
{
    values.clear();
    unknown.clear();
    // Which cells hold a formula calling SUBTOTAL or AGGREGATE, trusted result or not: each
    // shape's text read once.
    QHash<const FormulaShape*, std::optional<bool>> shapeCalls;
    const std::function<std::optional<bool>(int, int)> subtotalAt = [&formulas, &shapeCalls](int row, int column) -> std::optional<bool> {
        const quint64 k = cellKey(row, column);
        const auto it = std::lower_bound(formulas.cbegin(), formulas.cend(), k, [](const auto& f, quint64 key) { return f.first < key; });
        if (it == formulas.cend() || it->first != k) return false;
        const SavedFormula& f = it->second;
        if (!f.shape) return callsSubtotal(f.text);
        auto c = shapeCalls.constFind(f.shape);
        if (c == shapeCalls.constEnd()) c = shapeCalls.insert(f.shape, callsSubtotal(f.shape->text));
        return *c;
    };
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
        const auto f = stored.constFind(cellKey(row, column));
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
        // A sheet worked out for this one's formulas spends from this one's budget.
        FormulaBudget own;
        FormulaBudget& check = m_activeCheck ? *m_activeCheck : own;
        if (!m_activeCheck)
            for (auto it = m_checkCells.cbegin(); it != m_checkCells.cend(); ++it)
                if (it.key() != index) own.left -= it.value();
        const qint64 before = check.left, nestedBefore = m_nestedCheck;
        FormulaBudget* const outer = m_activeCheck;
        m_activeCheck = &check;
        if (check.left > 0) worked = resolveSorted(all, cell, date1904, unknown, &check, otherSheets, extent, name, hidden, subtotalAt);
        m_activeCheck = outer;
        checked = check.left > 0 && !check.exceeded;
        // Each sheet charged once: what the sheets worked out inside this one spent is theirs.
        const qint64 spent = before - qMax<qint64>(check.left, 0);
        m_checkCells.insert(index, spent - (m_nestedCheck - nestedBefore));
        m_nestedCheck = nestedBefore + spent;
        if (!checked) m_unchecked.insert(index);
    }
    if (!checked) {
        // The book's budget less what its other sheets spent: a sheet selected again is not charged twice.
        // A sheet worked out for this one's formulas spends from this one's budget.
        FormulaBudget own;
        FormulaBudget& budget = m_active ? *m_active : own;
        if (!m_active)
            for (auto it = m_formulaCells.cbegin(); it != m_formulaCells.cend(); ++it)
                if (it.key() != index) own.left -= it.value();
        const qint64 before = budget.left, nestedBefore = m_nested;
        FormulaBudget* const outer = m_active;
        m_active = &budget;
        unknown.clear();
        worked = resolveSorted(untrusted, cell, date1904, unknown, &budget, otherSheets, extent, name, hidden, subtotalAt);
        m_active = outer;
        if (budget.exceeded) {
            unknown.clear();
            return false;
        }
        const qint64 spent = before - budget.left;
        m_formulaCells.insert(index, spent - (m_nested - nestedBefore));
        m_nested = nestedBefore + spent;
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
    m_active = m_activeCheck = nullptr;
    m_nested = m_nestedCheck = 0;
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

