// The lookups of the formula evaluator (XlsxEvaluator.h): VLOOKUP, HLOOKUP, MATCH and INDEX, and
// the key indexes of the rows and columns they look along.
#include "core/XlsxEvaluator.h"

namespace Xlsx::calc {

std::optional<int> KeyIndex::find(const Value& k) const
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

std::optional<int> KeyIndex::byOrder(const Value& k) const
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

// The lookups VLOOKUP, HLOOKUP, MATCH and INDEX are worked out where the spreadsheet's answer
// is certain: by an exact key, or by order over keys that ascend (lookupByOrder). A key not
// found there is the spreadsheet's #N/A. A key with wildcards or an empty one, a cell before
// the one found that is not known, and an empty cell found (spreadsheets give it as 0 or as
// nothing) are not worked out here.
Result Evaluator::fnVlookup(const Node& n) { return lookup(n, true); }

Result Evaluator::fnHlookup(const Node& n) { return lookup(n, false); }

std::optional<Area> Evaluator::range(int arg) const
{
    const Node& r = m_n[arg];
    if (r.type != Node::Ref) return std::nullopt;
    Area a = area(r);
    if (cellsOf(held(a)) > kFormulaMaxCells) return std::nullopt;
    return a;
}

Result Evaluator::key(int arg)
{
    Result k = eval(arg);
    if (!k || k->type == Value::Empty) return std::nullopt;
    if (k->type == Value::Text && (k->text.contains(u'*') || k->text.contains(u'?') || k->text.contains(u'~'))) return std::nullopt;
    return k;
}

// The cells along the first column (down) or the first row of a range: how many, and the i-th.
int Evaluator::length(const Area& a, bool down) { return down ? a.row2 - a.row1 + 1 : a.col2 - a.col1 + 1; }

Result Evaluator::along(const Area& a, bool down, int i) { return cell(a.sheet, down ? a.row1 + i : a.row1, down ? a.col1 : a.col1 + i); }

// The key index of a row or a column of cells: the sheet's, made once; or, while a cell of it
// is not known, one made for this lookup alone (`own`). Nothing when the budget ran out.
const KeyIndex* Evaluator::keyIndex(const Area& a, bool down, KeyIndex& own)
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
std::optional<int> Evaluator::find(const Value& k, const Area& a, bool down)
{
    KeyIndex own;
    const KeyIndex* x = keyIndex(a, down, own);
    return x ? x->find(k) : std::nullopt;
}

// By order (KeyIndex::byOrder).
std::optional<int> Evaluator::lookupByOrder(const Value& k, const Area& a, bool down)
{
    if (k.type != Value::Number && !(k.type == Value::Text && plainOrder(k.text))) return std::nullopt;
    KeyIndex own;
    const KeyIndex* x = keyIndex(a, down, own);
    return x ? x->byOrder(k) : std::nullopt;
}

Result Evaluator::found(const QString& sheet, int row, int col)
{
    Result c = cell(sheet, row, col);
    if (!c || c->type == Value::Empty) return std::nullopt;
    return c;
}

Result Evaluator::lookup(const Node& n, bool vertical)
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

Result Evaluator::fnMatch(const Node& n)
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

Result Evaluator::fnIndex(const Node& n)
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

} // namespace Xlsx::calc
