// The formula evaluator's operators, comparisons and results (XlsxEvaluator.h).
#include "core/XlsxEvaluator.h"

namespace Xlsx::calc {

std::optional<int> numberOrder(double x, double y)
{
    if (x == y) return 0;
    const int order = x < y ? -1 : 1;
    const double d = std::fabs(x - y), ax = std::fabs(x), ay = std::fabs(y);
    if (d > 1e-14 * std::max(ax, ay)) return order; // apart in the fifteen digits, and beyond 2^-48
    const double e48 = std::ldexp(1.0, -48);
    // Whole numbers apart are apart to a spreadsheet that compares them to the bit, past 2^53 too
    // (2^53+2 and 2^53), where another takes them for equal.
    const auto whole = [](double v) { return v == std::trunc(v); };
    const bool closeEqual = x != 0 && y != 0 && !(whole(x) && whole(y)) && d < ax * e48 && d < ay * e48;
    const bool digitsEqual = QString::number(x, 'g', 15) == QString::number(y, 'g', 15);
    if (closeEqual != digitsEqual) return std::nullopt;
    return closeEqual ? 0 : order;
}

// A sum of two numbers of opposite signs that cancel but for a few units of their last place
// (within 2^-48 of both), as 0.5-0.4-0.1 does: the spreadsheet takes it for 0 when the numbers
// are not both whole (whole ones cancel exactly).
bool cancels(double a, double b, double sum)
{
    constexpr double e48 = 0x1p-48;
    const double d = std::fabs(sum), x = std::fabs(a), y = std::fabs(b);
    if (!(d < x * e48 && d < y * e48) || d == 0) return false;
    const auto whole = [](double v) { return v == std::trunc(v) && v < 9007199254740992.0; };
    return !(whole(d) && whole(x) && whole(y));
}

QVariant Evaluator::result(const Result& r)
{
    if (!r) return {};
    switch (r->type) {
    case Value::Empty: return 0.0;
    case Value::Number:
        // A figure read two ways is not worked out: another spreadsheet's bits (1E16+1-1E16: 1
        // there, 0 here), or a sum that cancels but for a hair, 0 in one and the hair in another.
        if (r->apart != 0) return {};
        return std::isfinite(r->number) ? QVariant(r->number) : QVariant();
    case Value::Text: return r->text;
    case Value::Logical: return r->logical;
    case Value::Error: return r->open ? QVariant() : errorValue(r->text); // an error is a result as any other
    }
    return {};
}

Result Evaluator::compare(const QString& op, Result a, Result b)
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
        // the spreadsheets may differ, not worked out; nor where a number read two ways
        // (Value::apart) orders differently in either reading.
        const std::optional<int> o = numberOrder(a->number, b->number);
        if (!o) return std::nullopt;
        if (a->apart != 0 || b->apart != 0) {
            // Numbers read to the bit are ordered to the bit by the spreadsheet keeping them so.
            const long double x = static_cast<long double>(a->number) + a->apart, y = static_cast<long double>(b->number) + b->apart;
            const std::optional<int> other = exactlyRead(x) && exactlyRead(y) ? std::optional<int>(x < y ? -1 : x > y ? 1 : 0)
                                                                               : numberOrder(a->number + a->apart, b->number + b->apart);
            if (other != o) return std::nullopt;
        }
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

Result Evaluator::binary(const Node& n)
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
    if (const Result e = notANumber(left)) return e;
    if (const Result e = notANumber(right)) return e;
    double al = 0, ar = 0;
    const std::optional<double> l = number(left, &al);
    if (!l) return std::nullopt;
    const std::optional<double> r = number(right, &ar);
    if (!r) return std::nullopt;
    const char16_t o = op[0].unicode();
    // A sum that cancels but for a hair is 0, as the spreadsheet adds; another spreadsheet keeps
    // the hair inside a formula: that is the number's other reading.
    double v = 0, hair = 0;
    switch (o) {
    case '+':
    case '-':
        v = o == '+' ? *l + *r : *l - *r;
        if (cancels(*l, o == '+' ? *r : -*r, v)) {
            hair = v;
            v = 0;
        }
        break;
    case '*': v = *l * *r; break;
    case '^':
        if (al != 0 || ar != 0) return std::nullopt;
        return power(*l, *r, true);
    default:
        if (*r == 0) return ar != 0 ? std::nullopt : Result(Value::error(QStringLiteral("#DIV/0!")));
        v = *l / *r;
    }
    if (!std::isfinite(v)) return std::nullopt;
    Value out = Value::of(v);
    // Of numbers read to the bit, the other reading is the one worked out in 64 bits, as that
    // spreadsheet does: it keeps what a double's sum loses past 2^53 (1E16+1). So is one over a
    // number holding such bits. A hair's other reading is worked out in doubles.
    const long double x = static_cast<long double>(*l) + al, y = static_cast<long double>(*r) + ar;
    const auto apply = [o](auto a, auto b) { return o == '+' ? a + b : o == '-' ? a - b : o == '*' ? a * b : a / b; };
    const bool keeps = (left->type == Value::Number && left->kept) || (right->type == Value::Number && right->kept);
    if (o == '/' && y == 0) {
        if (al != 0 || ar != 0) return std::nullopt;
    } else if (keeps || (exactlyRead(x) && exactlyRead(y) && exactlyRead(apply(x, y)))) {
        const long double other = apply(x, y);
        if (!std::isfinite(other)) return std::nullopt;
        out.apart = double(other - v);
        out.kept = out.apart != 0;
    } else if (al != 0 || ar != 0) {
        const double other = apply(*l + al, *r + ar);
        if (!std::isfinite(other)) return std::nullopt;
        out.apart = other - v;
        if (out.apart == 0) out.apart = hair; // both cancel here: the hair stays the other's
    } else if (hair != 0) {
        out.apart = hair;
    } else if ((o == '+' || o == '-') && v != 0 && std::max(std::fabs(*l), std::fabs(*r)) * 0x1p-53 > std::fabs(v) * 1e-14) {
        // Decimals that cancel to a figure whose fifteen digits their last bits reach
        // (100000.1-100000: 0.100000000005821): another spreadsheet, reading them to more bits,
        // keeps the figure to their digits (0.1), its other reading.
        const double place = std::pow(10.0, std::floor(std::log10(std::max(std::fabs(*l), std::fabs(*r)))) - 14);
        const double other = std::round(v / place) * place;
        if (std::isfinite(other) && other != v) out.apart = other - v;
    }
    return out;
}

} // namespace Xlsx::calc
