// The text functions of the formula evaluator (XlsxEvaluator.h): CONCATENATE, LEFT, RIGHT, MID,
// LEN, UPPER, LOWER, PROPER, TRIM, SUBSTITUTE and REPT.
#include "core/XlsxEvaluator.h"

namespace Xlsx::calc {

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

Result Evaluator::fnLen(const Node& n) { return onText(n, [](const QString& t) -> Result { return Value::of(double(t.size())); }); }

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
        const qsizetype m = qsizetype(std::min<double>(*k, double(t.size())));
        return Value::of(left ? t.left(m) : t.right(m));
    });
}

Result Evaluator::fnMid(const Node& n)
{
    return onText(n, [&](const QString& t) -> Result {
        const std::optional<double> from = whole(n.args[1]), k = whole(n.args[2]);
        if (!from || !k || *from < 1 || *k < 0) return std::nullopt;
        if (*from > double(t.size())) return Value::of(QString());
        return Value::of(t.mid(qsizetype(*from) - 1, qsizetype(std::min<double>(*k, double(t.size())))));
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

} // namespace Xlsx::calc
