// The number functions of the formula evaluator (XlsxEvaluator.h): SUM, MIN, MAX, AVERAGE,
// COUNT, COUNTA, COUNTBLANK, SUMPRODUCT, SUBTOTAL, ROUND, ROUNDUP, ROUNDDOWN, INT, ABS, MOD, SQRT,
// DATE, DAY, MONTH, YEAR and WEEKDAY.
#include "core/XlsxEvaluator.h"

#include <QDate>
#include <QLocale>
#include <bit>
#include <cstring>
#include <type_traits>

namespace Xlsx::calc {

namespace {

bool representableWhole(double v) { return v == std::trunc(v) && std::fabs(v) <= 9007199254740992.0; }

// How many bits of a number's binary fraction lie right of its point.
int fractionBits(double v)
{
    if (v == 0) return 0;
    quint64 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    const int exponent = int((bits >> 52) & 0x7ff) - 1023;
    if (exponent >= 52) return 0;
    const quint64 fraction = bits & ((quint64(1) << 52) - 1);
    const int lowest = fraction ? std::countr_zero(fraction) + 1 : 53;
    return std::max(53 - lowest - exponent, 0);
}

// A number to fifteen significant digits, as the spreadsheet reads one before taking its floor or
// ceiling; a whole number, one with few bits of fraction, and one beyond 2^41 stay as they are.
double approxValue(double v)
{
    if (v == 0 || !std::isfinite(v) || v > 0x1p41) return v;
    const double a = std::fabs(v);
    if (representableWhole(a) || fractionBits(a) <= 11) return v;
    const int e = 14 - int(std::floor(std::log10(a)));
    const double scale = std::pow(10.0, std::abs(e));
    double x = e < 0 ? a / scale : a * scale;
    if (!std::isfinite(x)) return v;
    x = std::round(x);
    x = e < 0 ? x * scale : x / scale;
    if (!std::isfinite(x)) return v;
    return std::copysign(x, v);
}

// The decimals a number is written with at its shortest (73303.88: 2, 1E-20: 20).
int writtenDecimals(double x)
{
    const QString s = QString::number(x, 'g', QLocale::FloatingPointShortest);
    const int e = s.indexOf(u'e');
    const QStringView mantissa = QStringView(s).left(e < 0 ? s.size() : e);
    const qsizetype point = mantissa.indexOf(u'.');
    int decimals = point < 0 ? 0 : int(mantissa.size() - point - 1);
    if (e >= 0) decimals -= QStringView(s).mid(e + 1).toInt();
    return std::max(decimals, 0);
}

// A number cut to `digits` decimals as it is written at its shortest (2.9999999999999996 down to
// 0: 2), towards zero or away from it (up); its size. Nothing past eighteen digits.
std::optional<double> writtenCut(double x, int digits, bool up)
{
    const QString s = QString::number(std::fabs(x), 'f', QLocale::FloatingPointShortest);
    const qsizetype point = s.indexOf(u'.');
    const QStringView whole = QStringView(s).left(point < 0 ? s.size() : point);
    const QStringView decimals = point < 0 ? QStringView() : QStringView(s).mid(point + 1);
    const QString kept = whole.toString() + decimals.left(digits).toString().leftJustified(digits, u'0');
    if (kept.size() > 18) return std::nullopt;
    bool ok = false;
    qint64 units = kept.toLongLong(&ok);
    if (!ok) return std::nullopt;
    if (up && std::any_of(decimals.begin() + std::min<qsizetype>(digits, decimals.size()), decimals.end(), [](QChar c) { return c != u'0'; }))
        ++units;
    return QStringLiteral("%1e-%2").arg(units).arg(digits).toDouble();
}

} // namespace

// The numbers of the arguments as SUM, MIN, MAX and AVERAGE take them, each given to `each`: a
// reference's numbers (texts and empty cells left out, an error cell the result), any other
// argument as a number. A logical cell is a number to LibreOffice, which has no logical type,
// and left out by another spreadsheet; a text typed as an argument ("4") is an error to one and
// a number to another: neither is worked out. Empty when every argument was taken. An `each`
// taking a Value is given a number read two ways (Value::apart, Value::kept) with its readings;
// one taking a double is given none such.
template <class Each>
Result Evaluator::numbers(const Node& n, Each each)
{
    constexpr bool bothReadings = std::is_invocable_v<Each, const Value&>;
    const auto take = [&each](const Value& v) {
        if constexpr (bothReadings) each(v);
        else each(v.number);
    };
    for (int i : n.args) {
        const Node& arg = m_n[i];
        if (arg.type != Node::Ref) {
            const Result v = eval(i);
            if (isError(v)) return v;
            if (v && v->type == Value::Text) return std::nullopt;
            double apart = 0;
            const std::optional<double> d = bothReadings ? number(v, &apart) : number(v);
            if (!d) return std::nullopt;
            Value x = Value::of(*d);
            x.apart = apart;
            x.kept = v->kept;
            take(x);
            continue;
        }
        const Area r = held(area(arg));
        if (cellsOf(r) > kFormulaMaxCells) return std::nullopt;
        for (int row = r.row1; row <= r.row2; ++row)
            for (int col = r.col1; col <= r.col2; ++col) {
                const Result c = rangeCell(r.sheet, row, col);
                if (!c) return c;
                if (c->type == Value::Error) return firstError(row - r.row1, col - r.col1, *c, [&](int down, int right) {
                    return std::vector<Result>{rangeCell(r.sheet, r.row1 + down, r.col1 + right)};
                }, r.row2 - r.row1 + 1);
                if (c->type == Value::Number) take(*c);
                else if (c->type == Value::Logical) return std::nullopt;
            }
    }
    return Value();
}

// The error a range gives, the first met at (row, col) from its top left (0-based) taking its
// cells row by row: another spreadsheet takes them column by column, so a cell of a column to the
// left in a row below comes first there. Where the two meet different errors, not worked out.
// `at` gives the cells of one place (one per range, for SUMPRODUCT).
Result Evaluator::firstError(int row, int col, const Value& error, const std::function<std::vector<Result>(int, int)>& at, int rows)
{
    for (int c = 0; c < col; ++c)
        for (int r = row + 1; r < rows; ++r)
            for (const Result& v : at(r, c)) {
                if (!v) return std::nullopt;
                if (v->type == Value::Error) return v->sameError(error) ? Result(error) : std::nullopt;
            }
    return error;
}

Result Evaluator::fnSum(const Node& n)
{
    Sum total;
    const Result r = numbers(n, [&total](double d) { total.add(d); });
    if (!r || r->type == Value::Error) return r;
    return total.total();
}

// MIN and MAX: 0 when there is no number.
Result Evaluator::fnMin(const Node& n) { return least(n, -1); }

Result Evaluator::fnMax(const Node& n) { return least(n, 1); }

Result Evaluator::least(const Node& n, int sign)
{
    // Over numbers read two ways, the least or greatest of each reading: where both give the
    // same, the result is read one way (MAX(0,0.5-0.4-0.1) is 0 to both spreadsheets).
    // The other reading is weighed in more bits than a double's: past 2^53 it keeps what a
    // double loses (MAX(1E16+1,0) is 1E16+1 there).
    std::optional<double> best;
    std::optional<long double> other;
    bool kept = false;
    const Result r = numbers(n, [&best, &other, &kept, sign](const Value& x) {
        if (!best || (sign < 0 ? x.number < *best : x.number > *best)) best = x.number;
        const long double o = static_cast<long double>(x.number) + x.apart;
        if (!other || (sign < 0 ? o < *other : o > *other)) {
            other = o;
            kept = x.kept;
        }
    });
    if (!r || r->type == Value::Error) return r;
    Value v = Value::of(best.value_or(0.0));
    v.apart = double(other.value_or(0.0L) - v.number);
    v.kept = kept && v.apart != 0;
    return v;
}

// AVERAGE: #DIV/0! when there is no number.
Result Evaluator::fnAverage(const Node& n)
{
    Sum total;
    int count = 0;
    const Result r = numbers(n, [&total, &count](double d) {
        total.add(d);
        ++count;
    });
    if (!r || r->type == Value::Error) return r;
    return total.mean(count);
}

// PRODUCT: 0 when there is no number.
Result Evaluator::fnProduct(const Node& n)
{
    double product = 1;
    bool any = false;
    const Result r = numbers(n, [&product, &any](double d) {
        product *= d;
        any = true;
    });
    if (!r || r->type == Value::Error) return r;
    return finite(any ? product : 0.0);
}

// COUNT and COUNTA: the numbers, or the values of any kind, among the arguments. An argument
// that is no reference counts as itself (COUNT: a number; a logical value is not worked out; an
// error is not counted, nor passed on); a reference its cells. COUNT leaves a logical cell to LibreOffice's
// reading (a number) and another's (none): not worked out; nor is a text typed as an argument,
// which each spreadsheet reads as a number by its own language.
Result Evaluator::fnCount(const Node& n)
{
    double count = 0;
    for (int i : n.args) {
        const Node& arg = m_n[i];
        if (arg.type != Node::Ref) {
            const Result v = eval(i);
            // A logical value typed as an argument: counted by LibreOffice, not by another spreadsheet.
            if (!v || v->type == Value::Text || v->type == Value::Empty || v->type == Value::Logical ||
                (v->type == Value::Number && v->apart != 0))
                return std::nullopt;
            count += v->type == Value::Number;
            continue;
        }
        const Area r = held(area(arg));
        if (cellsOf(r) > kFormulaMaxCells) return std::nullopt;
        for (int row = r.row1; row <= r.row2; ++row)
            for (int col = r.col1; col <= r.col2; ++col) {
                const Result c = rangeCell(r.sheet, row, col);
                if (!c || c->type == Value::Logical) return std::nullopt;
                count += c->type == Value::Number;
            }
    }
    return Value::of(count);
}

Result Evaluator::fnCountA(const Node& n)
{
    double count = 0;
    for (int i : n.args) {
        const Node& arg = m_n[i];
        if (arg.type != Node::Ref) {
            const Result v = eval(i);
            if (!v || v->type == Value::Empty) return std::nullopt;
            ++count; // an error and an empty text too
            continue;
        }
        const Area r = held(area(arg));
        if (cellsOf(r) > kFormulaMaxCells) return std::nullopt;
        for (int row = r.row1; row <= r.row2; ++row)
            for (int col = r.col1; col <= r.col2; ++col) {
                const Result c = rangeCell(r.sheet, row, col);
                if (!c) return std::nullopt;
                count += c->type != Value::Empty;
            }
    }
    return Value::of(count);
}

// COUNTBLANK: the empty cells of a range, and those whose formula gives an empty text.
Result Evaluator::fnCountBlank(const Node& n)
{
    const Node& arg = m_n[n.args[0]];
    if (arg.type == Node::Error) return eval(n.args[0]); // a lost range
    if (arg.type != Node::Ref) return std::nullopt;
    const Area a = area(arg);
    const Area r = held(a);
    if (cellsOf(r) > kFormulaMaxCells) return std::nullopt;
    qint64 filled = 0;
    for (int row = r.row1; row <= r.row2; ++row)
        for (int col = r.col1; col <= r.col2; ++col) {
            const Result c = cell(r.sheet, row, col);
            if (!c) return std::nullopt;
            filled += c->type != Value::Empty && !(c->type == Value::Text && c->text.isEmpty());
        }
    return Value::of(double(cellsOf(a) - filled));
}

// SUMPRODUCT over ranges of one size (#VALUE! otherwise): the sum of the products of their cells
// in the same place, a text or an empty cell 0, an error cell the result. A logical cell is 1 to
// LibreOffice and 0 to another spreadsheet: not worked out. Arrays worked out of expressions
// are not read here.
Result Evaluator::fnSumProduct(const Node& n)
{
    std::vector<Area> ranges;
    int rows = 0, cols = 0; // of the part the ranges' sheets hold
    for (int i : n.args) {
        const Node& arg = m_n[i];
        if (arg.type != Node::Ref) return std::nullopt;
        const Area a = area(arg);
        if (!ranges.empty() && (a.row2 - a.row1 != ranges[0].row2 - ranges[0].row1 || a.col2 - a.col1 != ranges[0].col2 - ranges[0].col1))
            return Value::error(QStringLiteral("#VALUE!"));
        const Area h = held(a);
        if (h.row2 >= h.row1) {
            rows = std::max(rows, h.row2 - a.row1 + 1);
            cols = std::max(cols, h.col2 - a.col1 + 1);
        }
        ranges.push_back(a);
    }
    if (qint64(rows) * cols * qint64(ranges.size()) > kFormulaMaxCells) return std::nullopt;
    Sum total;
    const auto at = [&](int row, int col) {
        std::vector<Result> place;
        for (const Area& a : ranges) place.push_back(cell(a.sheet, a.row1 + row, a.col1 + col));
        return place;
    };
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            double product = 1;
            for (const Area& a : ranges) {
                const Result c = cell(a.sheet, a.row1 + row, a.col1 + col);
                if (!c) return c;
                if (c->type == Value::Error) return firstError(row, col, *c, at, rows);
                if (c->type == Value::Logical) return std::nullopt;
                product *= c->type == Value::Number ? c->number : 0.0;
            }
            total.add(product);
        }
    return total.total();
}

// SUBTOTAL(function, ranges...): AVERAGE, COUNT, COUNTA, MAX, MIN, PRODUCT or SUM (1 to 11)
// over its ranges without the cells holding SUBTOTAL or AGGREGATE themselves (a subtotal is not
// counted twice) nor the rows a filter hid; 101 to 111, which leave out every hidden row too in
// one spreadsheet and are #NUM! in another, are not worked out. Another
// function number is an error (#NUM! in one spreadsheet, #VALUE! in another); an error among the
// ranges is passed on as the function passes it.
// A function number that is not whole is cut to a whole one, as both spreadsheets do, where its
// fifteen digits (LibreOffice's reading) and all of its digits cut alike; a number typed among
// the ranges is counted as a cell holding it. Other arguments are not worked out.
Result Evaluator::fnSubtotal(const Node& n)
{
    const Result f = eval(n.args[0]);
    if (isError(f)) return f;
    if (!f || (f->type != Value::Number && f->type != Value::Empty)) return std::nullopt;
    const double which = std::trunc(f->number); // an empty cell: 0
    if (which != f->number && std::trunc(shown(f->number)) != which) return std::nullopt;
    // A number read two ways (Value::apart) that cuts to another whole number in the other.
    if (f->apart != 0 && std::trunc(static_cast<long double>(f->number) + f->apart) != which) return std::nullopt;
    const bool hidden = which > 100;
    const double base = hidden ? which - 100 : which;
    if (base < 1 || base > 11) return Value::openError(QStringLiteral("#NUM!"));
    // 101 to 111: one spreadsheet leaves the hidden rows out, another knows no such function
    // number (#NUM!): not worked out.
    if (hidden) return std::nullopt;
    using Work = Result (Evaluator::*)(const Node&);
    static constexpr std::array<Work, 11> kWork{&Evaluator::fnAverage, &Evaluator::fnCount, &Evaluator::fnCountA, &Evaluator::fnMax,
                                                &Evaluator::fnMin,     &Evaluator::fnProduct, nullptr, nullptr, &Evaluator::fnSum,
                                                nullptr,               nullptr};
    const int k = int(base);
    const Work work = kWork[std::size_t(k) - 1];
    const bool spread = k == 7 || k == 8 || k == 10 || k == 11;
    if (!work && !spread) return std::nullopt;
    Node ranges = n;
    ranges.args = n.args.mid(1);
    for (int i : ranges.args)
        if (m_n[i].type != Node::Ref && !(m_n[i].type == Node::Number && m_n[i].apart == 0)) return std::nullopt;
    const Subtotal outer = std::exchange(m_subtotal, Subtotal::Filtered);
    const Result r = spread ? deviation(ranges, k == 7 || k == 10, k < 10) : (this->*work)(ranges);
    m_subtotal = outer;
    return r;
}

// The variance of the numbers (VAR, VARP), or its root (STDEV, STDEVP): of a sample over one
// fewer than their count, #DIV/0! without enough numbers. Deviations within 2^-48 of the number
// are none, as both spreadsheets take them (the variance of 0.3 and 0.1+0.2 is 0). Where the
// deviations are so small that the last bits of the decimals read show in the fifteen digits
// (1234.56, 1234.56, 1234.57), the spreadsheets, which read the decimals to different bits, part
// ways: not worked out.
Result Evaluator::deviation(const Node& n, bool sample, bool root)
{
    std::vector<double> x;
    Sum total;
    const Result r = numbers(n, [&x, &total](double d) {
        x.push_back(d);
        total.add(d);
    });
    if (!r || r->type == Value::Error) return r;
    if (x.size() < (sample ? 2u : 1u)) return Value::error(QStringLiteral("#DIV/0!"));
    const std::optional<Value> sum = total.total();
    if (!sum || sum->apart != 0) return std::nullopt;
    const double mean = sum->number / double(x.size());
    Sum squares;
    double drift = 0; // how far the sum of squares may move with the last bits of the numbers read
    for (const double v : x) {
        double d = v - mean;
        if (std::fabs(d) <= std::max(std::fabs(v), std::fabs(mean)) * 0x1p-48) d = 0;
        squares.add(d * d);
        if (!exactlyRead(v)) drift += 2 * std::fabs(d) * std::fabs(v) * 0x1p-53;
    }
    const std::optional<Value> ss = squares.total();
    if (!ss || ss->apart != 0) return std::nullopt;
    if (ss->number == 0) return Value::of(0.0);
    if (drift > ss->number * 1e-14) return std::nullopt;
    const double variance = ss->number / double(x.size() - (sample ? 1 : 0));
    return finite(root ? std::sqrt(variance) : variance);
}

// Whether SUBTOTAL leaves a cell of its ranges out: one holding SUBTOTAL or AGGREGATE, and one of
// a row a filter hid, which the book does not tell from one hidden by hand. Nothing when that is
// not known.
std::optional<bool> Evaluator::leftOut(const QString& sheet, int row, int col) const
{
    if (!m_lookups || !m_lookups->holdsSubtotal || !m_lookups->hiddenRows) return std::nullopt;
    const std::optional<bool> subtotal = m_lookups->holdsSubtotal(sheet, row, col);
    if (!subtotal || *subtotal) return subtotal;
    const HiddenRows& h = *m_lookups->hiddenRows;
    if (!h.known) return std::nullopt;
    if (!h.rows.contains(row)) return false;
    if (h.filtered) return std::nullopt;
    return false;
}

// The number arguments of a function, an error among them given as the result. With `apart`,
// each number's other reading is given too (Value::apart); without it a number read two ways
// is not taken.
template <std::size_t N>
Result Evaluator::numberArgs(const Node& n, std::array<double, N>& out, std::array<double, N>* apart)
{
    for (std::size_t k = 0; k < N; ++k) {
        const Result v = k < std::size_t(n.args.size()) ? eval(n.args[int(k)]) : Result(Value::of(0.0));
        if (isError(v)) return v;
        const std::optional<double> d = apart ? number(v, &(*apart)[k]) : number(v);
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

// ROUND, ROUNDUP and ROUNDDOWN: to the digits asked for (left of the point when negative), half
// away from zero, away from zero, or towards it, as LibreOffice rounds: the number scaled by the
// digits is read to fifteen significant digits before it is rounded (2.675 rounds to 2.68), and
// ROUNDUP and ROUNDDOWN to fewer than twelve decimals first round the number to twelve
// significant digits, but not to more (ROUNDUP(0.30000000000000004,14) is 0.30000000000001); a
// whole number stays whole.
Result Evaluator::fnRound(const Node& n) { return rounded(n, Rounding::Half); }

Result Evaluator::fnRoundUp(const Node& n) { return rounded(n, Rounding::Up); }

Result Evaluator::fnRoundDown(const Node& n) { return rounded(n, Rounding::Down); }

// TRUNC: of a number alone, its whole part, the number read to fifteen significant digits
// (TRUNC(-8.9999999999999) is -8, the day of TRUNC(45366.999999999) the day before); to the
// digits asked for, ROUNDDOWN, as the spreadsheet cuts them (TRUNC(8.9999999999999,0) is 9).
Result Evaluator::fnTrunc(const Node& n)
{
    if (n.args.size() == 2) return rounded(n, Rounding::Down);
    std::array<double, 1> a{}, apart{};
    const Result r = numberArgs(n, a, &apart);
    if (!r || r->type == Value::Error) return r;
    const double y = roundTo(a[0], 0, Rounding::Down);
    if (!cutAsWritten(n.args[0], a[0], 0, false, y)) return std::nullopt;
    if (apart[0] != 0 && roundTo(a[0] + apart[0], 0, Rounding::Down) != y) return std::nullopt;
    return finite(y);
}

double Evaluator::roundTo(double x, int digits, Rounding how)
{
    if (!std::isfinite(x) || x == 0) return x;
    const double a = std::fabs(x);
    if (digits >= 0 && (a >= 0x1p52 || representableWhole(a))) return x; // no fraction to round
    double y = a, scale = 0;
    if (digits != 0) {
        scale = std::pow(10.0, std::abs(digits));
        if (scale == 0 || (digits < 0 && !std::isfinite(scale))) return 0;
        if (!std::isfinite(scale)) return x;
        y = digits < 0 ? y / scale : y * scale;
        if (!std::isfinite(y)) return x;
    }
    if (y < 0x1p52) {
        switch (how) {
        case Rounding::Half: y = std::floor(approxValue(y + 0.5)); break;
        case Rounding::Up: y = std::ceil(approxValue(y)); break;
        case Rounding::Down: y = std::floor(approxValue(y)); break;
        }
    }
    if (digits != 0) y = digits < 0 ? y * scale : y / scale;
    if (!std::isfinite(y)) return x;
    return std::copysign(y, x);
}

Result Evaluator::rounded(const Node& n, Rounding how)
{
    std::array<double, 2> a{}, apart{};
    const Result r = numberArgs(n, a, &apart);
    if (!r || r->type == Value::Error) return r;
    if (apart[1] != 0 || std::fabs(a[1]) > 300) return std::nullopt;
    const int digits = int(std::trunc(a[1]));
    // LibreOffice rounds to twelve significant digits first and another spreadsheet does not: where
    // that changes the number's fifteen digits and what it rounds to (ROUNDUP(123456789012345.5,0),
    // ROUNDDOWN(8.9999999999999,0)), the two disagree and it is not worked out.
    bool unsure = false;
    const auto rounding = [digits, how, &unsure](double x) {
        // A whole number rounded to a digit right of its point keeps every digit it has.
        if (digits >= 0 && representableWhole(std::fabs(x))) return x;
        if (how != Rounding::Half && digits < 12 && x != 0) {
            // To twelve significant digits first, scaled as the spreadsheet scales it.
            const double e = std::floor(std::log10(std::fabs(x))) + 1.0 - 12;
            const double twelve = roundTo(std::pow(10.0, -e) * x, 0, Rounding::Half) * std::pow(10.0, e);
            if (shown(twelve) != shown(x) && roundTo(twelve, digits, how) != roundTo(x, digits, how)) unsure = true;
            x = twelve;
        }
        return roundTo(x, digits, how);
    };
    const double y = rounding(a[0]);
    // Scaled past 2^41, the number is cut as its double lands: a few last bits off a whole
    // number (73303.88 by 1E8), a unit off the number itself, which already has no more decimals
    // than asked and stays whole to a spreadsheet reading its decimals to more bits.
    if (y != a[0] && digits > 0 && std::fabs(a[0]) * std::pow(10.0, digits) >= 0x1p41 && writtenDecimals(a[0]) <= digits)
        return std::nullopt;
    if (how != Rounding::Half && !cutAsWritten(n.args[0], a[0], digits, how == Rounding::Up, y)) return std::nullopt;
    // A number read two ways is rounded only where both readings round alike.
    if (apart[0] != 0 && rounding(a[0] + apart[0]) != y) return std::nullopt;
    if (unsure) return std::nullopt;
    return finite(y);
}

// Whether a number typed into the formula (`arg`, 2.9999999999999996) and cut to `digits`
// (ROUNDUP, ROUNDDOWN, TRUNC) gives `cut`, as a spreadsheet cutting the digits written gives it:
// the spreadsheet reading the number to fifteen digits first takes another whole (3).
bool Evaluator::cutAsWritten(int arg, double x, int digits, bool up, double cut) const
{
    const Node& a = m_n[arg].type == Node::Negate ? m_n[m_n[arg].args[0]] : m_n[arg];
    if (a.type != Node::Number || digits < 0) return true;
    const std::optional<double> written = writtenCut(x, digits, up);
    return !written || *written == std::fabs(cut);
}

// A whole number the spreadsheet may take a hair away from one: which it gives is not certain.
bool Evaluator::nearlyWhole(double d) { return d != std::floor(d) && shown(d) == std::floor(shown(d)); }

Result Evaluator::fnInt(const Node& n)
{
    std::array<double, 1> a{}, apart{};
    const Result r = numberArgs(n, a, &apart);
    if (!r || r->type == Value::Error) return r;
    if (nearlyWhole(a[0])) return std::nullopt;
    // INT(0.5-0.4-0.1): 0 in one spreadsheet, -1 in another. A hair off a whole number may fall
    // on either side of it in another spreadsheet's more bits (1-0.1-...-0.1: -1 there).
    if (apart[0] != 0 && (nearlyWhole(a[0] + apart[0]) || std::floor(a[0] + apart[0]) != std::floor(a[0]) || a[0] == std::floor(a[0])))
        return std::nullopt;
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
// to the divisor itself (MOD(-1E-20,1)), which has no value, nor one whose fifteen digits the
// dividend's last bits reach.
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
    // A remainder small beside its dividend keeps the dividend's last bits in its fifteen digits
    // (MOD(150508.2,1): 0.200000000011642), which another spreadsheet reads to more bits.
    if (!(exactlyRead(a[0]) && exactlyRead(a[1])) && std::fabs(a[0]) * 0x1p-53 > std::fabs(m) * 1e-15) return std::nullopt;
    return finite(m);
}

// POWER and ^ (oper). 0^0 and a root of a negative number are errors in one spreadsheet and not in
// another. 0 to a negative power is #NUM! by ^ in both, and by POWER #NUM! in one and #DIV/0! in
// another.
Result Evaluator::power(double base, double exponent, bool oper)
{
    if (base == 0 && exponent <= 0) {
        if (exponent == 0) return std::nullopt;
        return oper ? Value::error(QStringLiteral("#NUM!")) : Value::openError(QStringLiteral("#NUM!"));
    }
    const double v = std::pow(base, exponent);
    if (!std::isfinite(v)) return std::nullopt;
    return Value::of(v);
}

Result Evaluator::fnPower(const Node& n)
{
    std::array<double, 2> a{};
    const Result r = numberArgs(n, a);
    if (!r || r->type == Value::Error) return r;
    return power(a[0], a[1]);
}

// SQRT: an error below 0 (#NUM! in one spreadsheet, #VALUE! in another).
Result Evaluator::fnSqrt(const Node& n)
{
    std::array<double, 1> a{};
    const Result r = numberArgs(n, a);
    if (!r || r->type == Value::Error) return r;
    if (a[0] < 0) return Value::openError(QStringLiteral("#NUM!"));
    return finite(std::sqrt(a[0]));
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

// The day of DAY, MONTH, YEAR and WEEKDAY: the whole part of a serial of the book's date system.
// Where the spreadsheets count days differently it is not worked out: before 1 March 1900 (one
// has a 29 February 1900, another counts from 30 December 1899), past 31/12/9999 (an error to
// one, a day of the year 10000 to another), and a hair or half a second before midnight, which
// one takes for the next day (it rounds to the second). A text is no day here: it is read by the sender's language.
std::optional<QDate> Evaluator::day(const Result& v) const
{
    if (!v || v->type == Value::Text || v->type == Value::Logical || v->type == Value::Error) return std::nullopt;
    const std::optional<double> d = number(v);
    if (!d || nearlyWhole(*d) || (*d != std::floor(*d) && std::ceil(*d) - *d <= 0.5 / 86400)) return std::nullopt;
    const QDate start = m_1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const double first = m_1904 ? 0 : 61, last = start.daysTo(QDate(9999, 12, 31));
    if (*d < first || *d >= last + 1) return std::nullopt;
    return start.addDays(qint64(std::floor(*d)));
}

Result Evaluator::fnDay(const Node& n)
{
    const Result v = eval(n.args[0]);
    if (isError(v)) return v;
    const std::optional<QDate> d = day(v);
    return d ? Result(Value::of(double(d->day()))) : std::nullopt;
}

Result Evaluator::fnMonth(const Node& n)
{
    const Result v = eval(n.args[0]);
    if (isError(v)) return v;
    const std::optional<QDate> d = day(v);
    return d ? Result(Value::of(double(d->month()))) : std::nullopt;
}

Result Evaluator::fnYear(const Node& n)
{
    const Result v = eval(n.args[0]);
    if (isError(v)) return v;
    const std::optional<QDate> d = day(v);
    return d ? Result(Value::of(double(d->year()))) : std::nullopt;
}

// WEEKDAY: 1 (or none) Sunday 1 to Saturday 7; 2 Monday 1 to Sunday 7; 3 Monday 0 to Sunday 6;
// 11 to 17 the week starting on Monday to Sunday, its first day 1. Any other kind is an error
// (#NUM! in one spreadsheet, #VALUE! in another).
Result Evaluator::fnWeekday(const Node& n)
{
    const Result v = eval(n.args[0]);
    if (isError(v)) return v;
    const std::optional<double> kind = n.args.size() == 2 ? whole(n.args[1]) : std::optional(1.0);
    if (!kind) return std::nullopt;
    const std::optional<QDate> d = day(v);
    if (!d) return std::nullopt;
    const int dow = d->dayOfWeek(); // Monday 1 to Sunday 7
    const int k = int(std::clamp(*kind, -1.0, 100.0));
    if (k == 1) return Value::of(double(dow % 7 + 1));
    if (k == 2) return Value::of(double(dow));
    if (k == 3) return Value::of(double(dow - 1));
    if (k >= 11 && k <= 17) return Value::of(double((dow - (k - 10) + 7) % 7 + 1));
    return Value::openError(QStringLiteral("#NUM!"));
}

// The second of the day of HOUR, MINUTE and SECOND: of the serial's fraction, worked out only
// within a thousandth of a whole second (one spreadsheet rounds to the nearest second, another
// cuts the milliseconds), and not for a negative serial or a text (read by the sender's
// language). An error argument is given in `error`.
std::optional<int> Evaluator::secondOfDay(const Node& n, Result& error)
{
    const Result v = eval(n.args[0]);
    if (isError(v)) {
        error = v;
        return std::nullopt;
    }
    if (!v || v->type == Value::Text || v->type == Value::Logical) return std::nullopt;
    const std::optional<double> d = number(v);
    if (!d || *d < 0) return std::nullopt;
    const double seconds = (*d - std::floor(*d)) * 86400;
    const double whole = std::round(seconds);
    if (std::fabs(seconds - whole) > 1e-3 || whole >= 86400) return std::nullopt;
    return int(whole);
}

Result Evaluator::fnHour(const Node& n)
{
    Result error;
    const std::optional<int> s = secondOfDay(n, error);
    return s ? Result(Value::of(double(*s / 3600))) : error;
}

Result Evaluator::fnMinute(const Node& n)
{
    Result error;
    const std::optional<int> s = secondOfDay(n, error);
    return s ? Result(Value::of(double(*s % 3600 / 60))) : error;
}

Result Evaluator::fnSecond(const Node& n)
{
    Result error;
    const std::optional<int> s = secondOfDay(n, error);
    return s ? Result(Value::of(double(*s % 60))) : error;
}

// TIME: whole hours, minutes and seconds as a fraction of a day; an error below 0 (#NUM! in one
// spreadsheet, #VALUE! in another). A fraction of an
// hour, which one spreadsheet cuts and another keeps, and a day or more, which one wraps, are
// not worked out.
Result Evaluator::fnTime(const Node& n)
{
    std::array<double, 3> a{};
    const Result r = numberArgs(n, a);
    if (!r || r->type == Value::Error) return r;
    for (double part : a)
        if (part != std::trunc(part) || std::fabs(part) > 1e9) return std::nullopt;
    const double seconds = a[0] * 3600 + a[1] * 60 + a[2];
    if (seconds < 0) return Value::openError(QStringLiteral("#NUM!"));
    // A negative part within a time that is not (TIME(1,-30,0)): one spreadsheet borrows from the
    // hour, another gives #NUM!.
    if (a[0] < 0 || a[1] < 0 || a[2] < 0) return std::nullopt;
    if (seconds >= 86400) return std::nullopt;
    return Value::of(seconds / 86400);
}

} // namespace Xlsx::calc
