#include "core/XlsReader.h"

#include "core/XlsBiff.h"
#include "core/Xlsx.h"
#include "core/XlsxFormula.h"
#include "core/XlsxWriter.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <freexl.h>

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
    const int rc = freexl_open(QFile::encodeName(file).constData(), &m_h);
    if (rc != FREEXL_OK || !m_h) { // libfreexl may answer a damaged file with success and no handle
        if (m_h) freexl_close(m_h);
        m_h = nullptr;
        m_error = QStringLiteral("El archivo '%1' no es un libro de Excel o está dañado.").arg(file);
        return false;
    }
    unsigned int info = 0;
    if (freexl_get_info(m_h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        close();
        m_protected = true;
        m_error = QStringLiteral("El archivo '%1' está protegido con contraseña.").arg(file);
        return false;
    }
    // libfreexl gives formula cells no value: their stored results come from the BIFF records.
    auto book = std::make_unique<XlsBiff::Book>();
    QString error;
    if (!XlsBiff::read(file, *book, error)) {
        close();
        m_error = error;
        return false;
    }
    m_book = std::move(book);
    unsigned int sheets = 0;
    freexl_get_info(m_h, FREEXL_BIFF_SHEET_COUNT, &sheets);
    for (unsigned int i = 0; i < sheets; ++i) {
        const char* n = nullptr;
        freexl_get_worksheet_name(m_h, i, &n);
        m_names << QString::fromUtf8(n ? n : "");
    }
    if (!m_names.isEmpty()) selectSheet(1);
    return true;
}

void XlsReader::close()
{
    if (m_h) freexl_close(m_h);
    m_h = nullptr;
    m_protected = false;
    m_error.clear();
    m_names.clear();
    m_current = m_rows = m_columns = 0;
    m_book.reset();
    m_formulas.clear();
    m_problems.clear();
}

const XlsBiff::Sheet* XlsReader::biffSheet() const
{
    if (!m_book || !m_current) return nullptr;
    QList<const XlsBiff::Sheet*> worksheets;
    for (const XlsBiff::Sheet& s : m_book->sheets)
        if (s.worksheet) worksheets << &s;
    for (const XlsBiff::Sheet* s : worksheets)
        if (s->name == m_names.value(m_current - 1)) return s;
    // A name libfreexl spells otherwise (an old code page): the sheet in the same place.
    return worksheets.size() == m_names.size() ? worksheets[m_current - 1] : nullptr;
}

bool XlsReader::selectSheet(int index)
{
    m_current = m_rows = m_columns = 0;
    m_formulas.clear();
    m_problems.clear();
    if (!m_h || index < 1 || index > sheetCount() || freexl_select_active_worksheet(m_h, unsigned(index - 1)) != FREEXL_OK)
        return false;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(m_h, &rows, &columns) != FREEXL_OK) return false;
    m_current = index;
    m_rows = int(rows);
    m_columns = columns;
    const XlsBiff::Sheet* s = biffSheet();
    if (!s) return true;
    // Stored results as they are; the missing ones (and a generator's empty placeholder for a
    // formula that can be worked out) are worked out.
    QHash<quint64, Xlsx::PendingFormula> pending;
    for (auto it = s->formulas.cbegin(); it != s->formulas.cend(); ++it) {
        const int kind = m_book->kind(s->xf.value(it.key()));
        const QVariant& r = it->result;
        // A 0 in a date cell is no result either: LibreOffice saves a text result so in a date
        // cell of an .xls (and shows the text, worked out again on opening).
        const bool zeroDate = (kind == 1 || kind == 3) && r.metaType().id() == QMetaType::Double && r.toDouble() == 0;
        if (!r.isValid() || zeroDate || (r.metaType().id() == QMetaType::QString && r.toString().isEmpty()))
            pending.insert(it.key(), {it->text, kind, zeroDate ? QVariant() : r});
        else
            m_formulas.insert(it.key(), r.metaType().id() == QMetaType::Double ? Xlsx::typedNumber(r.toDouble(), kind, m_book->date1904) : r);
    }
    QList<quint64> unknown;
    const QHash<quint64, QVariant> worked = Xlsx::resolveFormulas(
        pending,
        [this](int row, int column) {
            const auto f = m_formulas.constFind(xlsKey(row, column));
            return f != m_formulas.constEnd() ? *f : freexlValue(row, column);
        },
        m_book->date1904, unknown);
    for (auto it = worked.cbegin(); it != worked.cend(); ++it) m_formulas.insert(it.key(), *it);
    for (quint64 k : unknown) {
        m_formulas.insert(k, QVariant());
        m_problems.insert(k, Xlsx::formulaProblem(m_names.value(index - 1), int(k >> 32), int(k & 0xffffffffu)));
    }
    return true;
}

QVariant XlsReader::freexlValue(int row, int column) const
{
    if (!m_current || row < 1 || column < 1 || row > m_rows || column > m_columns) return {};
    FreeXL_CellValue v{};
    if (freexl_get_cell_value(m_h, unsigned(row - 1), static_cast<unsigned short>(column - 1), &v) != FREEXL_OK) return {};
    switch (v.type) {
    case FREEXL_CELL_INT: return double(v.value.int_value);
    case FREEXL_CELL_DOUBLE: return v.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: return QString::fromUtf8(v.value.text_value);
    case FREEXL_CELL_DATE: return QDate::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("yyyy-MM-dd"));
    case FREEXL_CELL_DATETIME:
        return QDateTime::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FREEXL_CELL_TIME: return QTime::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("HH:mm:ss"));
    default: return {};
    }
}

QVariant XlsReader::value(int row, int column) const
{
    const auto f = m_formulas.constFind(xlsKey(row, column));
    if (f == m_formulas.constEnd()) return freexlValue(row, column);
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
    if (!m_h || !m_book) {
        m_error = QStringLiteral("No hay un libro abierto.");
        return false;
    }
    const int selected = m_current;
    XlsxWriter w(file);
    bool ok = true;
    for (int i = 1; ok && i <= sheetCount(); ++i) {
        ok = w.addSheet(m_names.value(i - 1));
        if (!ok || !selectSheet(i)) continue;
        const XlsBiff::Sheet* s = biffSheet();
        if (!s) {
            // No records of its own to copy formats from: the values alone.
            for (int r = 1; ok && r <= m_rows; ++r)
                for (int c = 1; ok && c <= m_columns; ++c)
                    if (const QVariant v = value(r, c); v.isValid()) ok = w.setCell(r, c, v);
            continue;
        }
        auto style = [this, s](int r, int c) {
            const int xf = s->xf.value(xlsKey(r, c), -1);
            return xf >= 0 && xf < m_book->styles.size() ? m_book->styles[xf] : XlsxWriter::Style();
        };
        for (auto it = s->widths.cbegin(); ok && it != s->widths.cend(); ++it) ok = w.setColumnWidth(it.key(), it.value());
        for (auto it = s->heights.cbegin(); ok && it != s->heights.cend(); ++it) ok = w.setRowHeight(it.key(), it.value());
        for (const XlsBiff::Range& m : s->merges)
            if (ok && (m.lastRow > m.firstRow || m.lastColumn > m.firstColumn))
                ok = w.mergeRange(m.firstRow, m.firstColumn, m.lastRow, m.lastColumn, style(m.firstRow, m.firstColumn));
        QList<quint64> keys = s->xf.keys();
        std::sort(keys.begin(), keys.end());
        for (quint64 k : keys) {
            if (!ok) break;
            const int r = int(k >> 32), c = int(k & 0xffffffffu);
            const auto f = s->formulas.constFind(k);
            const QVariant v = f != s->formulas.constEnd() ? m_formulas.value(k) : value(r, c);
            if (f != s->formulas.constEnd() && !f->text.isEmpty())
                ok = w.setFormula(r, c, f->text, v, style(r, c));
            else
                ok = w.setCell(r, c, v, style(r, c));
        }
    }
    if (ok) ok = w.save();
    if (!ok) m_error = w.error();
    if (selected) selectSheet(selected);
    return ok;
}
