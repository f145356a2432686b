#include "core/XlsReader.h"

#include "core/XlsBiff.h"
#include "core/Xlsx.h"
#include "core/XlsxFormula.h"
#include "core/XlsxWriter.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <cmath>

namespace {
quint64 xlsKey(int row, int column) { return XlsBiff::Sheet::key(row, column); }
} // namespace

XlsReader::XlsReader() = default;

XlsReader::XlsReader(const QString& file) { open(file); }

XlsReader::~XlsReader() { close(); }

bool XlsReader::isOleFile(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(8) == QByteArray::fromHex("D0CF11E0A1B11AE1");
}

bool XlsReader::open(const QString& file)
{
    close();
    auto book = std::make_unique<XlsBiff::Book>();
    QString error;
    if (!XlsBiff::read(file, *book, error)) {
        m_protected = book->password;
        m_error = error;
        return false;
    }
    m_book = std::move(book);
    m_file = file;
    for (const XlsBiff::Sheet& s : m_book->sheets)
        if (s.worksheet) m_names << s.name;
    if (!m_names.isEmpty() && !selectSheet(1)) {
        error = m_error;
        close();
        m_error = error;
        return false;
    }
    return true;
}

void XlsReader::close()
{
    m_protected = false;
    m_refused = false;
    m_error.clear();
    m_file.clear();
    m_names.clear();
    m_current = m_rows = m_columns = 0;
    m_book.reset();
    m_formulas.clear();
    m_problems.clear();
    m_work.clear();
    m_resolved.clear();
    m_resolving.clear();
    m_outOfBudget = false;
}

const XlsBiff::Sheet* XlsReader::biffSheet() const
{
    if (!m_book || !m_current) return nullptr;
    int n = 0;
    for (const XlsBiff::Sheet& s : m_book->sheets)
        if (s.worksheet && ++n == m_current) return &s;
    return nullptr;
}

bool XlsReader::selectSheet(int index)
{
    m_current = m_rows = m_columns = 0;
    m_formulas.clear();
    m_problems.clear();
    if (!m_book || index < 1 || index > sheetCount()) return false;
    if (m_refused) {
        m_error = Xlsx::bookRefused(m_file);
        return false;
    }
    m_current = index;
    const XlsBiff::Sheet* s = biffSheet();
    if (s->damaged) {
        m_current = 0;
        m_error = Xlsx::damagedSheet(s->name, m_file);
        return false;
    }
    m_rows = s->lastRow;
    m_columns = s->lastColumn;
    QList<quint64> unknown;
    if (!resolve(index, m_formulas, unknown)) {
        m_current = m_rows = m_columns = 0;
        m_formulas.clear();
        m_refused = true;
        m_error = Xlsx::bookRefused(m_file);
        return false;
    }
    const QString sheet = m_names.value(index - 1);
    for (quint64 k : unknown) {
        const QVariant& r = s->formulas.value(k).result;
        const bool infinite = r.metaType().id() == QMetaType::Double && !std::isfinite(r.toDouble());
        const int row = int(k >> 32), column = int(k & 0xffffffffu);
        m_problems.insert(k, infinite ? Xlsx::infiniteProblem(sheet, row, column)
                                      : Xlsx::formulaProblem(sheet, row, column,
                                                             m_book->calculated ? Xlsx::BookSource::XlsCalculated : Xlsx::BookSource::Generated));
    }
    for (quint64 k : s->infinite) m_problems.insert(k, Xlsx::infiniteProblem(sheet, int(k >> 32), int(k & 0xffffffffu)));
    return true;
}

bool XlsReader::resolve(int index, QHash<quint64, QVariant>& values, QList<quint64>& unknown, bool keep)
{
    // A sheet worked out earlier for another's formulas is taken as it came out, but for the one
    // asked for, when a cell of it waited there on the sheet then being worked out: that cell is known
    // now, and what a sheet shows must not depend on which sheet was read first.
    if (const auto r = m_resolved.constFind(index); r != m_resolved.constEnd() && (keep || r->unknown.isEmpty())) {
        values = r->values;
        unknown = QList<quint64>(r->unknown.cbegin(), r->unknown.cend());
        return true;
    }
    const XlsBiff::Sheet* s = worksheet(index);
    // Worked out where it can be, else a saved result that can be what the sender sees (Xlsx::trustedResult).
    // In their cells' order: gathered in one walk of the table, then counted row by row and each
    // put in its row's place, a row's few formulas sorted by column; each formula written once.
    std::vector<std::pair<quint64, const XlsBiff::Formula*>> found;
    found.reserve(std::size_t(s->formulas.size()));
    int top = 0;
    for (auto it = s->formulas.cbegin(); it != s->formulas.cend(); ++it) {
        found.emplace_back(it.key(), &*it);
        top = std::max(top, int(it.key() >> 32));
    }
    std::vector<int> first(std::size_t(top) + 2, 0); // per row: where its formulas start
    for (const auto& f : found) ++first[std::size_t(f.first >> 32) + 1];
    for (std::size_t r = 1; r < first.size(); ++r) first[r] += first[r - 1];
    std::vector<std::pair<quint64, const XlsBiff::Formula*>> order(found.size());
    {
        std::vector<int> next(first.cbegin(), first.cend() - 1);
        for (const auto& f : found) order[std::size_t(next[std::size_t(f.first >> 32)]++)] = f;
    }
    found = {};
    for (std::size_t r = 0; r + 1 < first.size(); ++r)
        if (first[r + 1] - first[r] > 1)
            std::sort(order.begin() + first[r], order.begin() + first[r + 1], [](const auto& a, const auto& b) { return a.first < b.first; });
    // A book without a format of days has none to look up.
    const bool days = std::any_of(m_book->kinds.cbegin(), m_book->kinds.cend(), [](int kind) { return kind != 0; });
    Xlsx::WorkbookFormulas::SortedFormulas formulas;
    formulas.reserve(order.size());
    // A formula over a reference its book lost (#REF!) gives what every spreadsheet working the
    // book out again gives, not the result saved before the reference was lost.
    const auto lost = [](const XlsBiff::Formula* f) { return f->shape && f->shape->text.contains(QLatin1String("#REF!")); };
    for (const auto& [k, f] : order)
        formulas.emplace_back(k, Xlsx::SavedFormula{QString(), days ? m_book->kind(s->xf.value(k)) : 0, f->result, f->calculateOnLoad || lost(f),
                                                    true, f->shape});
    // A formula may look into the book's other sheets: at their values, and at their formulas'
    // saved results where those can be trusted (nothing of a damaged sheet is known). Each name a
    // formula spells is looked for among the sheets once.
    QHash<QString, const XlsBiff::Sheet*> named;
    QString lastName; // the name looked for last, and its sheet
    const XlsBiff::Sheet* last = nullptr;
    const auto otherSheets = [this, &named, &lastName, &last](const QString& name, int row, int column) -> Xlsx::FormulaCell {
        // The same text as the last call's mostly: its data shared, no letters compared.
        if (lastName.isNull() || !((lastName.constData() == name.constData() && lastName.size() == name.size()) || lastName == name)) {
            auto n = named.constFind(name);
            if (n == named.constEnd()) {
                const XlsBiff::Sheet* found = nullptr;
                for (const XlsBiff::Sheet& o : m_book->sheets)
                    if (o.worksheet && o.name.compare(name, Qt::CaseInsensitive) == 0) {
                        found = &o;
                        break;
                    }
                n = named.insert(name, found);
            }
            lastName = name;
            last = *n;
        }
        const XlsBiff::Sheet* o = last;
        const quint64 k = xlsKey(row, column);
        if (!o || o->damaged || o->infinite.contains(k)) return {{}, false};
        if (const auto f = o->formulas.constFind(k); f != o->formulas.constEnd()) {
            const Xlsx::FormulaCell saved = Xlsx::savedFormulaCell(
                {QString(), m_book->kind(o->xf.value(k)), f->result, f->calculateOnLoad, true, f->shape}, m_book->date1904);
            if (saved.known) return saved;
            // Without a result to trust, the other sheet's formulas are worked out first (once),
            // unless that sheet waits on this one.
            const int other = worksheetIndex(o);
            if (m_outOfBudget || m_resolving.contains(other) || m_resolving.size() >= Xlsx::WorkbookFormulas::kMaxSheetDepth) return {{}, false};
            if (!m_resolved.contains(other)) {
                QHash<quint64, QVariant> values;
                QList<quint64> unknown;
                if (!resolve(other, values, unknown, true)) return {{}, false};
            }
            const Resolved& r = m_resolved[other];
            if (r.unknown.contains(k)) return {{}, false};
            return {r.values.value(k), true};
        }
        return {storedValue(*o, k), true};
    };
    // How far each sheet's cells reach, for whole columns and rows.
    QHash<QString, std::pair<int, int>> reach; // per name a formula spells
    const auto extent = [this, s, &reach](const QString& name) -> std::pair<int, int> {
        if (name.isEmpty()) return {s->lastRow, s->lastColumn};
        auto r = reach.constFind(name);
        if (r == reach.constEnd()) {
            std::pair<int, int> found{0, 0};
            for (const XlsBiff::Sheet& x : m_book->sheets)
                if (x.worksheet && x.name.compare(name, Qt::CaseInsensitive) == 0) {
                    found = {x.lastRow, x.lastColumn};
                    break;
                }
            r = reach.insert(name, found);
        }
        return *r;
    };
    m_resolving.insert(index);
    const bool done = m_work.resolveSheet(index, formulas, [this, s](int row, int column) { return storedValue(*s, xlsKey(row, column)); },
                                          m_book->date1904, values, unknown, otherSheets, extent, s->name, &s->hidden);
    m_resolving.remove(index);
    if (!done || m_outOfBudget) {
        m_outOfBudget = true;
        return false;
    }
    if (keep) m_resolved.insert(index, {values, QSet<quint64>(unknown.cbegin(), unknown.cend())});
    return true;
}

int XlsReader::worksheetIndex(const XlsBiff::Sheet* sheet) const
{
    int n = 0;
    for (const XlsBiff::Sheet& s : m_book->sheets)
        if (s.worksheet) {
            ++n;
            if (&s == sheet) return n;
        }
    return 0;
}

const XlsBiff::Sheet* XlsReader::worksheet(int index) const
{
    int n = 0;
    for (const XlsBiff::Sheet& s : m_book->sheets)
        if (s.worksheet && ++n == index) return &s;
    return nullptr;
}

QVariant XlsReader::storedValue(int row, int column) const
{
    const XlsBiff::Sheet* s = biffSheet();
    return s ? storedValue(*s, xlsKey(row, column)) : QVariant();
}

QVariant XlsReader::storedValue(const XlsBiff::Sheet& s, quint64 k) const
{
    const auto v = s.values.constFind(k);
    if (v == s.values.constEnd()) return {};
    // A number reads as its format shows it: a date, a time, both, or a number.
    if (v->metaType().id() == QMetaType::Double) return Xlsx::typedNumber(v->toDouble(), m_book->kind(s.xf.value(k)), m_book->date1904);
    return *v;
}

QVariant XlsReader::value(int row, int column) const { return Xlsx::shownValue(cellValue(row, column)); }

QVariant XlsReader::cellValue(int row, int column) const
{
    const auto f = m_formulas.constFind(xlsKey(row, column));
    if (f == m_formulas.constEnd()) return storedValue(row, column);
    // An empty text result reads as an empty cell.
    if (f->metaType().id() == QMetaType::QString && f->toString().isEmpty()) return {};
    return *f;
}

QString XlsReader::problem(int row, int column) const
{
    return m_problems.value(xlsKey(row, column));
}

QStringList XlsReader::problems(int row) const
{
    return Xlsx::problemLines(m_problems, row);
}

bool XlsReader::saveAsXlsx(const QString& file)
{
    if (!m_book) {
        m_error = QStringLiteral("No hay un libro abierto.");
        return false;
    }
    const int selected = m_current;
    XlsxWriter w(file);
    // The results are the ones this reader gives: the copy reads back as the book reads here, its
    // days counted as the book counts them.
    w.setKnownResults(true);
    w.setDate1904(m_book->date1904);
    bool ok = true;
    for (int i = 1; ok && i <= sheetCount(); ++i) {
        ok = w.addSheet(m_names.value(i - 1));
        if (!ok) continue;
        if (!selectSheet(i)) { // refused (damaged, or its formulas cost too much): no copy with cells left empty
            const QString error = m_error;
            if (selected) selectSheet(selected);
            m_error = error;
            return false;
        }
        const XlsBiff::Sheet* s = biffSheet();
        auto style = [this, s](int r, int c) {
            const int xf = s->xf.value(xlsKey(r, c), -1);
            return xf >= 0 && xf < m_book->styles.size() ? m_book->styles[xf] : XlsxWriter::Style();
        };
        // What the sender hid stays hidden, and the filter that hid it stays over its range: SUBTOTAL
        // in the copy leaves out the same rows.
        for (auto it = s->widths.cbegin(); ok && it != s->widths.cend(); ++it)
            ok = w.setColumn(it.key(), it.value(), s->hiddenColumns.contains(it.key()));
        for (auto it = s->heights.cbegin(); ok && it != s->heights.cend(); ++it)
            ok = w.setRow(it.key(), it.value(), s->hidden.rows.contains(it.key()));
        for (int row : s->hidden.rows)
            if (ok && !s->heights.contains(row)) ok = w.setRow(row, -1, true);
        if (ok && s->filter.firstRow > 0)
            ok = w.setAutoFilter(s->filter.firstRow, s->filter.firstColumn, s->filter.lastRow, s->filter.lastColumn, s->filterColumns);
        for (const XlsBiff::Range& m : s->merges)
            if (ok && (m.lastRow > m.firstRow || m.lastColumn > m.firstColumn))
                ok = w.mergeRange(m.firstRow, m.firstColumn, m.lastRow, m.lastColumn, style(m.firstRow, m.firstColumn));
        QList<quint64> keys = s->xf.keys();
        std::sort(keys.begin(), keys.end());
        for (quint64 k : keys) {
            if (!ok) break;
            const int r = int(k >> 32), c = int(k & 0xffffffffu);
            const auto f = s->formulas.constFind(k);
            const QVariant v = f != s->formulas.constEnd() ? m_formulas.value(k) : cellValue(r, c);
            // A lost reference is spelled in an .xlsx as an error value, which functions taking a
            // range read otherwise: such a formula is copied as its result.
            QString text = f != s->formulas.constEnd() ? m_book->text(k, *f) : QString();
            if (text.contains(QLatin1String("#REF!"))) text.clear();
            if (text.isEmpty() && f != s->formulas.constEnd() && !v.isValid() && m_problems.contains(k)) {
                // Neither its formula nor its result could be written: the copy would lose the cell.
                m_error = QStringLiteral("No se puede copiar el libro '%1' como .xlsx: la celda %2%3 de la hoja '%4' tiene una fórmula "
                                         "que el sistema no sabe escribir y cuyo resultado no conoce.")
                              .arg(m_file, Xlsx::columnName(c)).arg(r).arg(m_names.value(i - 1));
                if (selected) selectSheet(selected);
                return false;
            }
            if (!text.isEmpty())
                ok = w.setFormula(r, c, text, v, style(r, c));
            else
                ok = w.setCell(r, c, v, style(r, c));
        }
    }
    if (ok) ok = w.save();
    if (!ok) m_error = w.error();
    if (selected) selectSheet(selected);
    return ok;
}
