// The logical functions of the formula evaluator (XlsxEvaluator.h): IF, CHOOSE, IFERROR, IFNA,
// NA, TRUE, FALSE, AND, OR, NOT and the IS functions (ISERROR, ISERR, ISNA, ISNUMBER, ISTEXT,
// ISLOGICAL, ISNONTEXT, ISBLANK).
#include "core/XlsxEvaluator.h"

namespace Xlsx::calc {

Result Evaluator::fnIf(const Node& n)
{
    const Result c = eval(n.args[0]);
    if (isError(c)) return c;
    const std::optional<bool> yes = logical(c);
    if (!yes) return std::nullopt;
    if (*yes) return eval(n.args[1]);
    return n.args.size() == 3 ? eval(n.args[2]) : Result(Value::of(false));
}

Result Evaluator::fnChoose(const Node& n)
{
    const std::optional<double> k = whole(n.args[0]);
    if (!k || *k < 1 || *k >= n.args.size()) return std::nullopt;
    return eval(n.args[int(*k)]);
}

Result Evaluator::fnNa(const Node&) { return Value::error(QStringLiteral("#N/A")); }

Result Evaluator::fnTrue(const Node&) { return Value::of(true); }

Result Evaluator::fnFalse(const Node&) { return Value::of(false); }

Result Evaluator::fnAnd(const Node& n) { return allOrAny(n, true); }

Result Evaluator::fnOr(const Node& n) { return allOrAny(n, false); }

Result Evaluator::allOrAny(const Node& n, bool all)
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

Result Evaluator::fnNot(const Node& n)
{
    const std::optional<bool> v = logical(eval(n.args[0]));
    return v ? Result(Value::of(!*v)) : std::nullopt;
}

// IFERROR and IFNA: the first argument, or the second where the first is an error (of any
// kind; #N/A only).
Result Evaluator::fnIfError(const Node& n) { return ifError(n, false); }

Result Evaluator::fnIfNa(const Node& n) { return ifError(n, true); }

Result Evaluator::ifError(const Node& n, bool na)
{
    const Result v = eval(n.args[0]);
    if (!v || v->type == Value::Empty) return std::nullopt; // an empty cell: 0 in one spreadsheet, nothing in another
    if (v->type == Value::Error && (!na || v->text == QLatin1String("#N/A"))) return eval(n.args[1]);
    return v;
}

// The IS functions: what their argument is, worked out or not (an error is no number).
template <class Test>
Result Evaluator::is(const Node& n, Test test)
{
    const Result v = eval(n.args[0]);
    return v ? Result(Value::of(bool(test(*v)))) : std::nullopt;
}

Result Evaluator::fnIsError(const Node& n) { return is(n, [](const Value& v) { return v.type == Value::Error; }); }

Result Evaluator::fnIsNumber(const Node& n) { return is(n, [](const Value& v) { return v.type == Value::Number; }); }

Result Evaluator::fnIsText(const Node& n) { return is(n, [](const Value& v) { return v.type == Value::Text; }); }

Result Evaluator::fnIsNa(const Node& n)
{
    return is(n, [](const Value& v) { return v.type == Value::Error && v.text == QLatin1String("#N/A"); });
}

Result Evaluator::fnIsErr(const Node& n)
{
    return is(n, [](const Value& v) { return v.type == Value::Error && v.text != QLatin1String("#N/A"); });
}

Result Evaluator::fnIsLogical(const Node& n) { return is(n, [](const Value& v) { return v.type == Value::Logical; }); }

Result Evaluator::fnIsNonText(const Node& n) { return is(n, [](const Value& v) { return v.type != Value::Text; }); }

Result Evaluator::fnIsBlank(const Node& n)
{
    // A cell; an empty value of anything else is read differently by each spreadsheet.
    if (m_n[n.args[0]].type != Node::Ref) return std::nullopt;
    return is(n, [](const Value& v) { return v.type == Value::Empty; });
}

} // namespace Xlsx::calc
