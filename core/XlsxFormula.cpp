#include "core/XlsxFormula.h"

#include "core/Xlsx.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <optional>

namespace Xlsx {

namespace {

constexpr int kFormulaMaxRow = 1048576;
constexpr int kFormulaMaxColumn = 16384;
constexpr int kFormulaMaxCells = 1000000; // a sum over more cells than this is not worked out
constexpr int kFormulaMaxDepth = 64;
constexpr int kFormulaMaxChain = 400; // formulas waiting on one another at once

// A cell or a range of the same sheet.
struct Area {
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    bool single() const { return row1 == row2 && col1 == col2; }
};

class Evaluator {
public:
    Evaluator(const QString& text, const FormulaCells& cells) : m_s(text), m_cells(cells) {}

    QVariant run()
    {
        skip();
        if (peek() == u'=') ++m_i;
        const int start = m_i;
        // A lone reference gives its cell's value as it is.
        if (std::optional<Area> a = reference(); a && a->single()) {
            skip();
            if (m_i == m_s.size()) {
                const FormulaCell c = m_cells(a->row1, a->col1);
                if (!c.known) return {};
                return c.value.isValid() ? c.value : QVariant(0.0);
            }
        }
        m_i = start;
        const std::optional<double> v = expression(0);
        skip();
        if (!v || m_i != m_s.size() || !std::isfinite(*v)) return {};
        return *v;
    }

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

    // A cell "B3" or "$B$3", or a range "A1:B3", read from the current position; nothing (and
    // the position unchanged) when there is none.
    std::optional<Area> reference()
    {
        skip();
        const int start = m_i;
        auto cell = [this](int& row, int& col) {
            const int from = m_i;
            while (m_i < m_s.size() && (m_s[m_i].isLetterOrNumber() || m_s[m_i] == u'$') && m_s[m_i].unicode() < 128) ++m_i;
            if (m_i < m_s.size() && (m_s[m_i] == u'(' || m_s[m_i] == u'!' || m_s[m_i] == u'.' || m_s[m_i] == u'_')) return false;
            return Xlsx::parseCellRef(m_s.mid(from, m_i - from), row, col);
        };
        Area a;
        if (!cell(a.row1, a.col1)) {
            m_i = start;
            return std::nullopt;
        }
        a.row2 = a.row1;
        a.col2 = a.col1;
        if (m_i < m_s.size() && m_s[m_i] == u':') {
            ++m_i;
            if (!cell(a.row2, a.col2)) {
                m_i = start;
                return std::nullopt;
            }
            if (a.row2 < a.row1) std::swap(a.row1, a.row2);
            if (a.col2 < a.col1) std::swap(a.col1, a.col2);
        }
        return a;
    }

    static std::optional<double> number(const QVariant& v)
    {
        switch (v.metaType().id()) {
        case QMetaType::UnknownType: return 0.0;
        case QMetaType::Double: return v.toDouble();
        case QMetaType::Bool: return v.toBool() ? 1.0 : 0.0;
        case QMetaType::QDate:
        case QMetaType::QDateTime:
        case QMetaType::QTime: return dateCell(v)->serial.value_or(0);
        default: {
            // A number written as text takes part in arithmetic, as in the spreadsheet.
            bool ok = false;
            const double d = v.toString().trimmed().toDouble(&ok);
            if (ok) return d;
            return std::nullopt;
        }
        }
    }

    std::optional<double> cellNumber(int row, int col)
    {
        const FormulaCell c = m_cells(row, col);
        if (!c.known) return std::nullopt;
        return number(c.value);
    }

    std::optional<double> expression(int depth)
    {
        if (depth > kFormulaMaxDepth) return std::nullopt;
        std::optional<double> v = term(depth);
        while (v) {
            const QChar op = peek();
            if (op != u'+' && op != u'-') break;
            ++m_i;
            const std::optional<double> r = term(depth);
            if (!r) return std::nullopt;
            v = op == u'+' ? *v + *r : *v - *r;
        }
        return v;
    }

    std::optional<double> term(int depth)
    {
        std::optional<double> v = unary(depth);
        while (v) {
            const QChar op = peek();
            if (op != u'*' && op != u'/') break;
            ++m_i;
            const std::optional<double> r = unary(depth);
            if (!r || (op == u'/' && *r == 0)) return std::nullopt;
            v = op == u'*' ? *v * *r : *v / *r;
        }
        return v;
    }

    std::optional<double> unary(int depth)
    {
        if (depth > kFormulaMaxDepth) return std::nullopt;
        const QChar c = peek();
        if (c == u'-' || c == u'+') {
            ++m_i;
            const std::optional<double> v = unary(depth + 1);
            if (!v) return std::nullopt;
            return c == u'-' ? -*v : *v;
        }
        return primary(depth);
    }

    std::optional<double> primary(int depth)
    {
        const QChar c = peek();
        if (c == u'(') {
            ++m_i;
            const std::optional<double> v = expression(depth + 1);
            if (!v || peek() != u')') return std::nullopt;
            ++m_i;
            return v;
        }
        if (c.isDigit() || c == u'.') return literal();
        if (std::optional<Area> a = reference()) {
            if (!a->single()) return std::nullopt; // a range is no term
            return cellNumber(a->row1, a->col1);
        }
        // A function: its name and "(".
        const int start = m_i;
        while (m_i < m_s.size() && m_s[m_i].isLetter() && m_s[m_i].unicode() < 128) ++m_i;
        const QString name = m_s.mid(start, m_i - start).toUpper();
        if (name.isEmpty() || m_i >= m_s.size() || m_s[m_i] != u'(') return std::nullopt;
        ++m_i;
        if (name == QLatin1String("SUM")) return sum(depth);
        if (name == QLatin1String("DATE")) return date(depth);
        return std::nullopt;
    }

    std::optional<double> literal()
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
        const double d = m_s.mid(start, m_i - start).toDouble(&ok);
        if (!ok) return std::nullopt;
        return d;
    }

    // The arguments up to ")": each a reference (whose numbers are summed, text and logical
    // values left out as the spreadsheet does) or a term.
    std::optional<double> sum(int depth)
    {
        double total = 0;
        if (peek() == u')') {
            ++m_i;
            return total;
        }
        for (;;) {
            const int start = m_i;
            std::optional<Area> a = reference();
            const QChar after = a ? peek() : QChar();
            if (a && (after == u',' || after == u')')) {
                if (qint64(a->row2 - a->row1 + 1) * (a->col2 - a->col1 + 1) > kFormulaMaxCells) return std::nullopt;
                for (int r = a->row1; r <= a->row2; ++r)
                    for (int c = a->col1; c <= a->col2; ++c) {
                        const FormulaCell cell = m_cells(r, c);
                        if (!cell.known) return std::nullopt;
                        const int t = cell.value.metaType().id();
                        if (t == QMetaType::UnknownType || t == QMetaType::QString || t == QMetaType::Bool) continue;
                        const std::optional<double> n = number(cell.value);
                        if (!n) return std::nullopt;
                        total += *n;
                    }
            } else {
                m_i = start;
                const std::optional<double> v = expression(depth + 1);
                if (!v) return std::nullopt;
                total += *v;
            }
            const QChar sep = peek();
            ++m_i;
            if (sep == u')') return total;
            if (sep != u',') return std::nullopt;
        }
    }

    std::optional<double> date(int depth)
    {
        double part[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            const std::optional<double> v = expression(depth + 1);
            if (!v) return std::nullopt;
            part[k] = std::trunc(*v);
            if (peek() != (k < 2 ? u',' : u')')) return std::nullopt;
            ++m_i;
        }
        double year = part[0];
        if (year >= 0 && year < 1900) year += 1900; // the spreadsheet's reading of short years
        if (year < 1900 || year > 9999 || std::fabs(part[1]) > 1e6 || std::fabs(part[2]) > 1e7) return std::nullopt;
        // Months and days beyond their span roll over into the next (or back into the previous).
        const qint64 months = qint64(year) * 12 + qint64(part[1]) - 1;
        const int y = int(std::floor(double(months) / 12.0));
        const int m = int(months - qint64(y) * 12) + 1;
        const QDate d = QDate(y, m, 1).addDays(qint64(part[2]) - 1);
        if (!d.isValid() || d < QDate(1900, 1, 1) || d.year() > 9999) return std::nullopt;
        return toExcelSerial(d);
    }

    const QString m_s;
    const FormulaCells& m_cells;
    int m_i = 0;
};

} // namespace

QVariant evaluateFormula(const QString& formula, const FormulaCells& cells)
{
    return Evaluator(formula, cells).run();
}

QHash<quint64, QVariant> resolveFormulas(const QHash<quint64, PendingFormula>& pending,
                                          const std::function<QVariant(int row, int column)>& stored, bool date1904,
                                          QList<quint64>& unknown, FormulaBudget* budget)
{
    QHash<quint64, QVariant> done;
    QSet<quint64> visiting, failed;
    // Where a chain of formulas grew too long for the stack: that cell is worked out first, on
    // its own, and the chain that waited on it again after.
    std::optional<quint64> deeper;
    std::function<FormulaCell(int, int)> cell = [&](int row, int column) -> FormulaCell {
        // Once the budget is spent every cell is unknown: a sum stops at its next cell.
        if (budget && (budget->exceeded || --budget->left < 0)) {
            budget->exceeded = true;
            return {{}, false};
        }
        const quint64 k = (quint64(quint32(row)) << 32) | quint32(column);
        const auto p = pending.constFind(k);
        if (p == pending.constEnd()) return {stored(row, column), true};
        if (done.contains(k)) return {done.value(k), true};
        if (failed.contains(k) || visiting.contains(k)) return {{}, false};
        if (visiting.size() >= kFormulaMaxChain) {
            if (!deeper) deeper = k;
            return {{}, false};
        }
        visiting.insert(k);
        QVariant v = p->text.isEmpty() ? QVariant() : evaluateFormula(p->text, cell);
        visiting.remove(k);
        if (deeper) return {{}, false}; // put off, nothing kept
        if (v.metaType().id() == QMetaType::Double) v = typedNumber(v.toDouble(), p->kind, date1904);
        if (!v.isValid()) v = p->fallback;
        if (!v.isValid()) {
            failed.insert(k);
            return {{}, false};
        }
        done.insert(k, v);
        return {v, true};
    };
    // Row by row: a running total refers to the row above, worked out just before.
    QList<quint64> order = pending.keys();
    std::sort(order.begin(), order.end());
    for (quint64 k : order) {
        if (budget && budget->exceeded) break;
        QList<quint64> waiting{k};
        QSet<quint64> waitingSet{k};
        while (!waiting.isEmpty()) {
            const quint64 top = waiting.last();
            deeper.reset();
            cell(int(top >> 32), int(top & 0xffffffffu));
            if (!deeper) {
                waiting.removeLast();
                waitingSet.remove(top);
            } else if (!waitingSet.contains(*deeper)) {
                waiting << *deeper;
                waitingSet.insert(*deeper);
            } else {
                // A loop longer than a chain may be: the cell it came back to is not worked out.
                const QVariant fallback = pending.value(*deeper).fallback;
                if (fallback.isValid()) done.insert(*deeper, fallback);
                else failed.insert(*deeper);
            }
        }
    }
    unknown = failed.values();
    std::sort(unknown.begin(), unknown.end());
    return done;
}

QString formulaProblem(const QString& sheet, int row, int column)
{
    return QStringLiteral("La celda %1%2 de la hoja %3 tiene una fórmula sin resultado guardado: ábrala y guárdela en su hoja "
                          "de cálculo.")
        .arg(columnName(column))
        .arg(row)
        .arg(sheet);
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
