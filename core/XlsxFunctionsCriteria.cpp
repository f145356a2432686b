// The conditional functions of the formula evaluator (XlsxEvaluator.h): SUMIF, COUNTIF,
// AVERAGEIF, SUMIFS and AVERAGEIFS, and the criteria they match cells by.
#include "core/XlsxEvaluator.h"

namespace Xlsx::calc {

// SUMIF, COUNTIF and the rest: over a range of the book's cells, by a criterion as the spreadsheets read
// it: a number, or a text after =, <>, <, <=, > or >= (none: =). A text that reads as a number
// compares numbers; any other text is matched whole, case aside, with the wildcards * (any
// run), ? (any one) and ~ (the next taken as it is) after = or <>, and ordered after the
// others where every spreadsheet orders alike (plainOrder). <> matches every cell the rest
// does not, empty ones too. Where the spreadsheets differ (a logical value as criterion, a
// number written as text, a number against wildcards, which one spreadsheet matches by its
// shown text, an error cell against a criterion spelling an error), the cell's match is not
// certain and the function not worked out. A logical cell is matched where both agree
// (logicalMatch).

std::optional<Evaluator::Criterion> Evaluator::criterion(int arg)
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

// A text against a pattern of * ? and ~, both case folded. ? takes a whole character: an emoji's
// two halves are one.
bool Evaluator::wildcardMatch(QStringView t, QStringView p)
{
    // How many units the character at `i` takes: a surrogate pair two.
    const auto width = [&t](qsizetype i) { return i + 1 < t.size() && t[i].isHighSurrogate() && t[i + 1].isLowSurrogate() ? 2 : 1; };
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
            if (!escaped && want == u'?') {
                ++pi;
                ti += width(ti);
                continue;
            }
            if (want == t[ti]) {
                pi += escaped ? 2 : 1;
                ++ti;
                continue;
            }
        }
        if (star < 0) return false;
        pi = star;
        from += width(from);
        ti = from;
    }
    while (pi < p.size() && p[pi] == u'*') ++pi;
    return pi == p.size();
}

// A number against a number criterion's: by its operator.
std::optional<bool> Evaluator::numberMatch(const Criterion& k, double d)
{
    const std::optional<int> o = keyOrder(d, *k.number);
    if (!o) return std::nullopt;
    if (k.op == QLatin1String("=")) return *o == 0;
    if (k.op == QLatin1String("<>")) return *o != 0;
    if (k.op == QLatin1String("<")) return *o < 0;
    if (k.op == QLatin1String("<=")) return *o <= 0;
    if (k.op == QLatin1String(">")) return *o > 0;
    return *o >= 0;
}

// A logical cell is a number to one spreadsheet (TRUE 1, FALSE 0), matched by a pattern as its
// name in the sender's language; to another a kind of its own, which only <> matches. Where the
// two agree the match is certain: "x", "<>x", 5, ">5" or "<>5" over TRUE, not 1 or ">0".
std::optional<bool> Evaluator::logicalMatch(const Criterion& k, bool b)
{
    const bool other = k.op == QLatin1String("<>");
    std::optional<bool> one = other; // a text: none matches it, <> does
    if (k.number) {
        one = numberMatch(k, b ? 1.0 : 0.0);
    } else if (k.wildcards) {
        for (const char* name : {"true", "false", "verdadero", "falso"})
            if (wildcardMatch(QString::fromLatin1(name), k.text)) return std::nullopt;
    }
    if (one != other) return std::nullopt;
    return other;
}

std::optional<bool> Evaluator::matches(const Criterion& k, const Value& v)
{
    const bool differs = k.op == QLatin1String("<>");
    const bool equality = differs || k.op == QLatin1String("=");
    const bool emptiness = !k.number && k.text.isEmpty(); // "=" or "<>" alone: whether the cell is empty
    if (v.type == Value::Logical || v.type == Value::Error) {
        if (emptiness) return differs;
        if (v.type == Value::Logical) return logicalMatch(k, v.logical);
        // One spreadsheet matches an error cell by the error's name ("#N/A"), another never.
        if (differs || k.text.startsWith(u'#')) return std::nullopt;
        return false;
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
        return numberMatch(k, v.number);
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

Result Evaluator::fnSumIf(const Node& n) { return conditional(n, Aim::Sum); }

Result Evaluator::fnCountIf(const Node& n) { return conditional(n, Aim::Count); }

Result Evaluator::fnAverageIf(const Node& n) { return conditional(n, Aim::Average); }

Result Evaluator::fnSumIfs(const Node& n) { return conditionals(n, Aim::Sum); }

Result Evaluator::fnAverageIfs(const Node& n) { return conditionals(n, Aim::Average); }

// SUMIF, COUNTIF and AVERAGEIF: (range, criterion[, the range summed or averaged]).
Result Evaluator::conditional(const Node& n, Aim aim)
{
    const std::optional<Area> a = range(n.args[0]);
    const std::optional<Area> s = n.args.size() == 3 ? range(n.args[2]) : a;
    if (!a || !s) return std::nullopt;
    const std::optional<Criterion> k = criterion(n.args[1]);
    if (!k) return std::nullopt;
    return matching(*s, {{*a, *k}}, aim);
}

// SUMIFS and AVERAGEIFS: (the range summed or averaged, range, criterion, range, criterion...).
Result Evaluator::conditionals(const Node& n, Aim aim)
{
    if (n.args.size() % 2 == 0) return std::nullopt;
    const std::optional<Area> s = range(n.args[0]);
    if (!s) return std::nullopt;
    QList<std::pair<Area, Criterion>> tests;
    for (qsizetype i = 1; i + 1 < n.args.size(); i += 2) {
        const std::optional<Area> a = range(n.args[i]);
        if (!a) return std::nullopt;
        const std::optional<Criterion> k = criterion(n.args[i + 1]);
        if (!k) return std::nullopt;
        tests.append({*a, *k});
    }
    return matching(*s, tests, aim);
}

// The cells of `values` whose cells in every range of `tests` match its criterion, counted,
// summed or averaged. Ranges of other shapes are resized by each spreadsheet its own way: not
// worked out. A matched cell holding an error gives it: the first row by row in one spreadsheet,
// the last column by column in another; where those differ, not worked out. Texts are left out,
// and so are logical values by one spreadsheet, which another sums and counts as 1 and 0: a
// FALSE adds alike, a TRUE or an average over either is not worked out.
Result Evaluator::matching(const Area& values, const QList<std::pair<Area, Criterion>>& tests, Aim aim)
{
    const auto shape = [](const Area& h) { return std::pair(h.row2 - h.row1, h.col2 - h.col1); };
    for (const auto& [a, k] : tests)
        if (shape(a) != shape(values)) return std::nullopt;
    // Past the cells the ranges hold every cell is empty: counted at once, summed as nothing.
    const auto span = [](const Area& h, bool down) { return h.row2 < h.row1 ? 0 : down ? h.row2 - h.row1 + 1 : h.col2 - h.col1 + 1; };
    int rows = 0, cols = 0;
    if (aim != Aim::Count) {
        const Area h = held(values);
        rows = span(h, true);
        cols = span(h, false);
    }
    for (const auto& [a, k] : tests) {
        const Area h = held(a);
        rows = std::max(rows, span(h, true));
        cols = std::max(cols, span(h, false));
    }
    double count = 0;
    Sum total;
    Result firstError, lastError;
    int lastRow = -1, lastCol = -1;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            bool all = true;
            for (const auto& [a, k] : tests) {
                const Result c = cell(a.sheet, a.row1 + row, a.col1 + col);
                if (!c) return std::nullopt;
                const std::optional<bool> m = matches(k, *c);
                if (!m) return std::nullopt;
                all = all && *m;
            }
            if (!all) continue;
            if (aim == Aim::Count) {
                ++count;
                continue;
            }
            const Result v = cell(values.sheet, values.row1 + row, values.col1 + col);
            if (!v) return v;
            if (v->type == Value::Error) {
                if (!firstError) firstError = v;
                if (col > lastCol || (col == lastCol && row > lastRow)) {
                    lastError = v;
                    lastRow = row;
                    lastCol = col;
                }
                continue;
            }
            if (v->type == Value::Logical && (v->logical || aim == Aim::Average)) return std::nullopt;
            if (v->type != Value::Number) continue;
            total.add(v->number);
            ++count;
        }
    if (firstError) return firstError->sameError(*lastError) ? firstError : std::nullopt;
    if (aim == Aim::Sum) return total.total();
    if (aim == Aim::Average) return total.mean(count);
    const qint64 rest = cellsOf(values) - qint64(rows) * cols;
    if (rest > 0) {
        for (const auto& [a, k] : tests) {
            const std::optional<bool> m = matches(k, Value());
            if (!m) return std::nullopt;
            if (!*m) return Value::of(count);
        }
        count += double(rest);
    }
    return Value::of(count);
}

} // namespace Xlsx::calc
