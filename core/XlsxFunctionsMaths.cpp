// The number functions of the formula evaluator (XlsxEvaluator.h): SUM, MIN, MAX, ROUND,
// ROUNDUP, ROUNDDOWN, INT, ABS, MOD and DATE.
#include "core/XlsxEvaluator.h"

#include <QDate>

namespace Xlsx::calc {

// The numbers of the arguments as SUM, MIN and MAX take them, each given to `each`: a
// reference's numbers (texts, logical values and empty cells left out, an error cell the
// result), any other argument as a number. Empty when every argument was taken.
template <class Each>
Result Evaluator::numbers(const Node& n, Each each)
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

Result Evaluator::fnSum(const Node& n)
{
    double total = 0;
    const Result r = numbers(n, [&total](double d) { total += d; });
    if (!r || r->type == Value::Error) return r;
    return finite(total);
}

// MIN and MAX: 0 when there is no number.
Result Evaluator::fnMin(const Node& n) { return least(n, -1); }

Result Evaluator::fnMax(const Node& n) { return least(n, 1); }

Result Evaluator::least(const Node& n, int sign)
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
Result Evaluator::numberArgs(const Node& n, std::array<double, N>& out)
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
double Evaluator::shown(double d)
{
    if (!std::isfinite(d) || d == 0) return d;
    return QString::number(d, 'g', 15).toDouble();
}

// ROUND, ROUNDUP and ROUNDDOWN: to the digits asked for (left of the point when negative), of
// the number as the spreadsheet shows it (2.675 rounds to 2.68), half away from zero, away
// from zero, or towards it.
Result Evaluator::fnRound(const Node& n) { return rounded(n, Rounding::Half); }

Result Evaluator::fnRoundUp(const Node& n) { return rounded(n, Rounding::Up); }

Result Evaluator::fnRoundDown(const Node& n) { return rounded(n, Rounding::Down); }

Result Evaluator::rounded(const Node& n, Rounding how)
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
bool Evaluator::nearlyWhole(double d) { return d != std::floor(d) && shown(d) == std::floor(shown(d)); }

Result Evaluator::fnInt(const Node& n)
{
    std::array<double, 1> a{};
    const Result r = numberArgs(n, a);
    if (!r || r->type == Value::Error) return r;
    if (nearlyWhole(a[0])) return std::nullopt;
    return finite(std::floor(a[0]));
}

Result Evaluator::fnAbs(const Node& n)
{
    std::array<double, 1> a{};
    const Result r = numberArgs(n, a);
    if (!r || r->type == Value::Error) return r;
    return finite(std::fabs(a[0]));
}

// MOD: the remainder with the divisor's sign. A quotient a hair away from a whole number, or
// too large for the spreadsheets to agree, is not worked out; nor is a remainder that rounds
// to the divisor itself (MOD(-1E-20,1)), which has no value.
Result Evaluator::fnMod(const Node& n)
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

Result Evaluator::fnDate(const Node& n)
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

} // namespace Xlsx::calc
