// The text functions of the formula evaluator (XlsxEvaluator.h): CONCATENATE, LEFT, RIGHT, MID,
// LEN, UPPER, LOWER, PROPER, TRIM, SUBSTITUTE, REPT, VALUE, FIND, T, EXACT and REPLACE.
#include "core/XlsxEvaluator.h"

namespace Xlsx::calc {

namespace {

// Places and lengths count characters, as the spreadsheets count them: a character past the
// first 65,536 (an emoji) is one, not the two halves a QString holds it in.
qsizetype characters(const QString& t)
{
    qsizetype n = t.size();
    for (qsizetype i = 1; i < t.size(); ++i)
        if (t[i].isLowSurrogate() && t[i - 1].isHighSurrogate()) --n;
    return n;
}

// Where character `k` (0 the first) of `t` begins in its halves; the text's end past it.
qsizetype unitOf(const QString& t, qsizetype k)
{
    qsizetype i = 0;
    for (; i < t.size() && k > 0; --k) i += t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate() ? 2 : 1;
    return i;
}

} // namespace

// The text functions: every argument first as a text, the counts as whole numbers.
Result Evaluator::fnConcatenate(const Node& n)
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
Result Evaluator::onText(const Node& n, F f)
{
    const std::optional<QString> t = text(eval(n.args[0]));
    if (!t) return std::nullopt;
    return f(*t);
}

Result Evaluator::fnUpper(const Node& n) { return onText(n, [](const QString& t) -> Result { return Value::of(t.toUpper()); }); }

Result Evaluator::fnLower(const Node& n) { return onText(n, [](const QString& t) -> Result { return Value::of(t.toLower()); }); }

Result Evaluator::fnLen(const Node& n) { return onText(n, [](const QString& t) -> Result { return Value::of(double(characters(t))); }); }

Result Evaluator::fnProper(const Node& n)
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

Result Evaluator::fnTrim(const Node& n)
{
    // Spaces only: at both ends gone, runs within made one.
    return onText(n, [](const QString& t) -> Result { return Value::of(t.split(u' ', Qt::SkipEmptyParts).join(u' ')); });
}

Result Evaluator::fnLeft(const Node& n) { return leftOrRight(n, true); }

Result Evaluator::fnRight(const Node& n) { return leftOrRight(n, false); }

Result Evaluator::leftOrRight(const Node& n, bool left)
{
    return onText(n, [&](const QString& t) -> Result {
        const std::optional<double> k = n.args.size() == 2 ? whole(n.args[1]) : std::optional(1.0);
        if (!k || *k < 0) return std::nullopt;
        const qsizetype all = characters(t), m = qsizetype(std::min<double>(*k, double(all)));
        return Value::of(left ? t.left(unitOf(t, m)) : t.mid(unitOf(t, all - m)));
    });
}

Result Evaluator::fnMid(const Node& n)
{
    return onText(n, [&](const QString& t) -> Result {
        const std::optional<double> from = whole(n.args[1]), k = whole(n.args[2]);
        if (!from || !k || *from < 1 || *k < 0) return std::nullopt;
        const qsizetype all = characters(t);
        if (*from > double(all)) return Value::of(QString());
        const qsizetype at = unitOf(t, qsizetype(*from) - 1);
        return Value::of(t.mid(at, unitOf(t, qsizetype(std::min<double>(*from - 1 + *k, double(all)))) - at));
    });
}

Result Evaluator::fnRept(const Node& n)
{
    return onText(n, [&](const QString& t) -> Result {
        const std::optional<double> k = whole(n.args[1]);
        if (!k || *k < 0 || double(t.size()) * *k > kMaxText) return std::nullopt;
        return Value::of(t.repeated(qsizetype(*k)));
    });
}

Result Evaluator::fnSubstitute(const Node& n)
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

// VALUE: a number as it is, a text of digits alone (a sign and spaces around them aside) its
// number. Any other text is read by the sender's language (decimals, thousands, days, times), and
// a logical value and an empty cell (0 to one, empty to another) differently by each spreadsheet:
// not worked out.
Result Evaluator::fnValue(const Node& n)
{
    const Result v = eval(n.args[0]);
    if (!v || v->type == Value::Error) return v;
    if (v->type == Value::Number) return v->apart != 0 ? std::nullopt : v;
    if (v->type != Value::Text) return std::nullopt;
    const QString t = v->text.trimmed();
    const qsizetype from = t.startsWith(u'-') || t.startsWith(u'+') ? 1 : 0;
    if (t.size() <= from || t.size() > 15) return std::nullopt;
    for (qsizetype i = from; i < t.size(); ++i)
        if (t[i] < u'0' || t[i] > u'9') return std::nullopt;
    return Value::of(t.toDouble());
}

// FIND: where a text first stands in another from a place on (1 the first), case and all;
// #VALUE! when it is not there or the place is outside the text. An empty text looked for is an
// error to one spreadsheet and found at once by another: not worked out.
Result Evaluator::fnFind(const Node& n)
{
    const Result what = eval(n.args[0]);
    if (isError(what)) return what;
    const Result within = eval(n.args[1]);
    if (isError(within)) return within;
    const std::optional<QString> w = text(what), t = text(within);
    if (!w || !t || w->isEmpty()) return std::nullopt;
    const auto paired = [](const QString& s) { return std::any_of(s.cbegin(), s.cend(), [](QChar c) { return c.isSurrogate(); }); };
    if (paired(*w) || paired(*t)) return std::nullopt; // places counted in characters, not halves
    double from = 1;
    if (n.args.size() == 3) {
        const Result f = eval(n.args[2]);
        if (isError(f)) return f;
        const std::optional<double> d = whole(number(f));
        if (!d) return std::nullopt;
        from = *d;
    }
    if (from < 1 || from > double(t->size())) return Value::error(QStringLiteral("#VALUE!"));
    const qsizetype at = t->indexOf(*w, qsizetype(from) - 1, Qt::CaseSensitive);
    if (at < 0) return Value::error(QStringLiteral("#VALUE!"));
    return Value::of(double(at + 1));
}

// T: a text as it is, any other value an empty text; an error passed on.
Result Evaluator::fnT(const Node& n)
{
    const Result v = eval(n.args[0]);
    if (!v || v->type == Value::Error || v->type == Value::Text) return v;
    return Value::of(QString());
}

// EXACT: the two as texts, case and all.
Result Evaluator::fnExact(const Node& n)
{
    const Result a = eval(n.args[0]);
    if (isError(a)) return a;
    const Result b = eval(n.args[1]);
    if (isError(b)) return b;
    const std::optional<QString> x = text(a), y = text(b);
    if (!x || !y) return std::nullopt;
    return Value::of(*x == *y);
}

// REPLACE: the text with `count` characters from `from` on (1 the first) put in place of by
// another; #VALUE! for a place below 1 or a count below 0.
Result Evaluator::fnReplace(const Node& n)
{
    const Result v = eval(n.args[0]);
    if (isError(v)) return v;
    const std::optional<QString> t = text(v);
    const std::optional<double> from = whole(n.args[1]), count = whole(n.args[2]);
    const Result put = eval(n.args[3]);
    if (isError(put)) return put;
    const std::optional<QString> p = text(put);
    if (!t || !from || !count || !p) return std::nullopt;
    if (*from < 1 || *count < 0) return Value::error(QStringLiteral("#VALUE!"));
    if (std::any_of(t->cbegin(), t->cend(), [](QChar c) { return c.isSurrogate(); })) return std::nullopt;
    const qsizetype at = qsizetype(std::min<double>(*from - 1, double(t->size())));
    const qsizetype k = qsizetype(std::min<double>(*count, double(t->size() - at)));
    QString s = *t;
    s.replace(at, k, *p);
    if (s.size() > kMaxText) return std::nullopt;
    return Value::of(s);
}

} // namespace Xlsx::calc
