/*
 * Builds a spreadsheet in memory as a sparse map of cells keyed by row and column, and writes it
 * out in one pass. The free functions change a Libro passed by reference and reach its cells
 * through celda(), which creates a cell on first touch, so a blank cell that was only filled or
 * bordered also counts as used. Column widths and row heights sit in maps of their own. Nothing
 * reaches the disk before save(), so it has to come after the last change.
 */
#include "core/ExcelFunc.h"

#include "core/XlsxReader.h"
#include "core/XlsxWriter.h"

#include <xlsxwriter.h>

#include <QDate>
#include <QFileInfo>
#include <algorithm>

namespace ExcelFunc {

namespace {

// The text a cell shows, for fitting its column.
QString mostrado(const Libro::Celda& c)
{
    const QVariant& v = c.valor;
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::Double: case QMetaType::Float: {
        // Counts the characters after the last point: "#,##0.00" has 8 characters with the point
        // at index 5, so 8 - 5 - 1 = 2 decimals. A format without a point is measured with two
        // decimals, and the clamp caps a long tail at 10.
        const int decimales = c.formato.contains(QLatin1Char('.')) ? int(c.formato.size() - c.formato.lastIndexOf(QLatin1Char('.')) - 1) : 2;
        return QString::number(v.toDouble(), 'f', std::clamp(decimales, 0, 10));
    }
    default: return v.toString();
    }
}

int estiloBorde(int weight)
{
    switch (weight) {
    case 1: return 7;      // hairline
    case -4138: return 2;  // medium
    case 4: return 5;      // thick
    default: return 1;     // thin
    }
}

} // namespace

Libro::Libro(const QString& file) : m_archivo(file)
{
    if (!QFileInfo::exists(file)) return;
    XlsxReader r(file);
    if (!r.isOpen() || !r.selectSheet(1)) return;
    // A first row or column below 1 ends the loops at once and leaves the book empty.
    for (int row = r.firstRow(); row >= 1 && row <= r.lastRow(); ++row)
        for (int col = r.firstColumn(); col >= 1 && col <= r.lastColumn(); ++col) {
            const QVariant v = r.value(row, col);
            // Blank cells are skipped because indexing m_celdas would create them and push out
            // ultimaFila() and ultimaColumna().
            if (v.isValid() && !v.isNull()) m_celdas[{row, col}].valor = v;
        }
}

const Libro::Celda* Libro::buscar(int row, int column) const
{
    // constFind looks without inserting, so asking about a cell does not add it as celda() would;
    // nullptr means the cell was never touched.
    const auto it = m_celdas.constFind({row, column});
    return it == m_celdas.constEnd() ? nullptr : &it.value();
}

int Libro::ultimaFila() const
{
    int n = 0;
    for (auto it = m_celdas.cbegin(); it != m_celdas.cend(); ++it) n = std::max(n, it.key().first);
    return n;
}

int Libro::ultimaColumna() const
{
    // Keys sort by row before column, so the last key need not hold the highest column and the
    // whole map is scanned. 0 means there are no cells.
    int n = 0;
    for (auto it = m_celdas.cbegin(); it != m_celdas.cend(); ++it) n = std::max(n, it.key().second);
    return n;
}

// Measures the cells as they stand, so it belongs after the values and formats are set. It
// replaces earlier widths of columns that hold cells: a longest text of 10 characters gives 12,
// and a column of blank formatted cells gives 1 + 2 = 3.
void Libro::ajustarColumnas()
{
    QMap<int, int> largo;
    for (auto it = m_celdas.cbegin(); it != m_celdas.cend(); ++it)
        largo[it.key().second] = std::max(largo.value(it.key().second, 0), int(mostrado(it.value()).size()));
    for (auto it = largo.cbegin(); it != largo.cend(); ++it) m_anchos[it.key()] = std::max(it.value(), 1) + 2;
}

bool Libro::save()
{
    XlsxWriter w(m_archivo);
    // ok carries the first failure through the loops below, so no later step runs after it and
    // error() still tells of the step that failed.
    bool ok = w.addSheet(m_hoja);
    for (auto it = m_celdas.cbegin(); ok && it != m_celdas.cend(); ++it) {
        const Celda& c = it.value();
        XlsxWriter::Style st;
        st.numberFormat = c.formato;
        st.fill = c.relleno;
        st.left = c.izquierda;
        st.right = c.derecha;
        st.top = c.arriba;
        st.bottom = c.abajo;
        st.bold = c.negrita;
        st.italic = c.cursiva;
        st.underline = c.subrayado;
        st.wrap = c.ajustarTexto;
        st.fontSize = c.tamano;
        st.fontName = c.fuente;
        st.fontColor = c.color;
        st.horizontal = c.horizontal;
        st.vertical = c.vertical;
        ok = w.setCell(it.key().first, it.key().second, c.valor, st);
    }
    for (auto it = m_anchos.cbegin(); ok && it != m_anchos.cend(); ++it) ok = w.setColumnWidth(it.key(), it.value());
    for (auto it = m_altos.cbegin(); ok && it != m_altos.cend(); ++it) ok = w.setRowHeight(it.key(), it.value());
    ok = ok && w.save();
    m_error = ok ? QString() : w.error();
    return ok;
}

void SetCell(Libro& x, int row, int column, const QVariant& value, const QString& numberFormat)
{
    if (row < 1 || column < 1) return;
    Libro::Celda& c = x.celda(row, column);
    c.valor = value;
    // An empty format keeps the one the cell already has, so a value can be replaced without
    // losing its look.
    if (!numberFormat.isEmpty()) c.formato = numberFormat;
    x.selecciona(row, column);
}

void SetFill(Libro& x, int firstRow, int firstColumn, int lastRow, int lastColumn, int fit, const QColor& colour, double width,
             double height)
{
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstColumn; c <= lastColumn; ++c) x.celda(r, c).relleno = colour;
    // Fitting runs before the explicit width, so a width above 0 wins for the range's columns
    // while the others stay fitted.
    if (fit == -1) x.ajustarColumnas();
    if (width > 0)
        for (int c = firstColumn; c <= lastColumn; ++c) x.setAncho(c, width);
    if (height > 0)
        for (int r = firstRow; r <= lastRow; ++r) x.setAlto(r, height);
}

bool SetBorders(Libro& x, int firstRow, int firstColumn, int lastRow, int lastColumn, int kind, int weight)
{
    // The arguments are checked before any cell is touched, so false means the book is unchanged.
    if (kind != 11 || firstRow < 1 || firstColumn < 1 || lastRow < firstRow || lastColumn < firstColumn) return false;
    const int e = estiloBorde(weight);
    for (int c = firstColumn; c <= lastColumn; ++c) {
        x.celda(firstRow, c).arriba = e;
        x.celda(lastRow, c).abajo = e;
    }
    for (int r = firstRow; r <= lastRow; ++r) {
        x.celda(r, firstColumn).izquierda = e;
        x.celda(r, lastColumn).derecha = e;
    }
    return true;
}

void FormatRange(Libro& x, int firstRow, int firstColumn, int lastRow, int lastColumn, double size, bool bold, bool italic,
                 int lineMode, const QString& fontName, long colour, int horizontal, int vertical, bool wrap)
{
    if (firstRow < 1 || firstColumn < 1) return;
    if (lastRow < 1 || lastColumn < 1) {
        lastRow = firstRow;
        lastColumn = firstColumn;
    }
    // Red is the low byte: 255 gives (255, 0, 0) and 16711680 gives (0, 0, 255).
    const QColor rgb(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
    const int h = horizontal == 1 ? LXW_ALIGN_CENTER : horizontal == 2 ? LXW_ALIGN_RIGHT : LXW_ALIGN_LEFT;
    const int v = vertical == 0 ? LXW_ALIGN_VERTICAL_BOTTOM : vertical == 1 ? LXW_ALIGN_VERTICAL_CENTER : 0;
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstColumn; c <= lastColumn; ++c) {
            Libro::Celda& k = x.celda(r, c);
            k.tamano = size;
            k.negrita = bold;
            k.cursiva = italic;
            k.fuente = fontName;
            k.color = rgb;
            k.ajustarTexto = wrap;
            k.horizontal = h;
            k.vertical = v;
            // Mode 2 leaves the underline as it was and mode 1 leaves the borders; any mode but 0,
            // 1 and 2 touches neither. In a range of several rows, mode 2 puts the double edge
            // under each row.
            switch (lineMode) {
            case 0:
                k.izquierda = k.derecha = k.arriba = k.abajo = 0;
                k.subrayado = false;
                break;
            case 1: k.subrayado = true; break;
            case 2:
                k.izquierda = k.derecha = k.arriba = 0;
                k.abajo = LXW_BORDER_DOUBLE;
                break;
            default: break;
            }
        }
    x.selecciona(firstRow, firstColumn);
}

void SetColumnWidth(Libro& x, int firstColumn, int lastColumn, double width, bool autofit)
{
    // With lastColumn at 0, std::max brings the end back to firstColumn, so one column is set.
    // Autofit comes afterwards and so overrides this width in columns that hold cells.
    if (firstColumn >= 1 && width > 0)
        for (int c = firstColumn; c <= std::max(firstColumn, lastColumn); ++c) x.setAncho(c, width);
    if (autofit) x.ajustarColumnas();
}

} // namespace ExcelFunc
