// nGrid: data model, columns, rows and cells.
#include "nGrid.h"
#include "NewModule.h"
#include "nCheck.h"
#include "nControlFactory.h"
#include "nGridSurface_p.h"
#include "nHeader.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>

// Holds the model side of an editable grid: the cell store, one colour per row, the column
// settings and the text each cell shows. The host counts rows and columns from 1, while the stores
// count from 0. A column arrives as a number or a key and goes through CellIndex, whose 0 means
// "no such column" and makes the caller give up quietly. Setters store the value first and then
// ask for the redraw, scroll or layout that depends on it. Growing or cutting goes through setCols
// and setRows, which keep the cells, m_rowColor and m_capRows in step while there are columns.
TRELMIC_REGISTER_CONTROL(nGrid)

namespace {
// Alignment as the host gives it (0 left, 1 right, 2 centre) and as the header strip holds it.
int toHeaderAlign(int vb)
{
    // Any value other than 1 or 2 falls back to left, so a stray alignment from the host still
    // gives the strip one it knows.
    return vb == 1 ? sRigth : vb == 2 ? scenter : sleft;
}
int fromHeaderAlign(int h)
{
    return h == sRigth ? 1 : h == scenter ? 2 : 0;
}
} // namespace

nGrid::~nGrid()
{
    m_asincActive = false;
    m_cells.clear();
    m_savedRow.clear();
    m_columns.clear();
    m_cols = 0;
}

// ---------------------------------------------------------------------------------------------
// storage

void nGrid::reserveRows(long rows, bool keep)
{
    // At least one row stays reserved even for an empty grid. With keep false all cells become
    // empty and all colours 0; with keep true the rows that stay hold their cells and colours, and
    // added rows start empty with colour 0.
    if (rows < 1) rows = 1;
    if (!keep) {
        m_cells.assign(size_t(rows), size_t(qMax(m_cols, 0L)));
        m_rowColor = QVector<long>(rows, 0);
    } else {
        m_cells.resize(size_t(rows));
        m_rowColor.resize(rows);
    }
    m_capRows = rows;
}

void nGrid::reportBadCol(const nGridIndex& c) const
{
    NewModule::ManejaError(QStringLiteral("nGrid"), QStringLiteral("Get CellIndex"),
                           QStringLiteral("Número de columna inválido ") + c.toString(), 10001);
}

long nGrid::CellIndex(const nGridIndex& p_vCol) const
{
    // A text that reads as a number is a column number, never a key: "3" is column 3 even if some
    // column has the key "3".
    bool isNum = false;
    const QString t = p_vCol.v.toString().trimmed();
    const double d = t.toDouble(&isNum);
    if (isNum) {
        // The fraction is cut before the range check, so 2.9 gives column 2 and 0.5 gives 0, which
        // is reported as invalid.
        const long n = long(d);
        if (n >= 1 && n <= m_cols) return n;
        reportBadCol(p_vCol);
        return 0;
    }
    // Keys compare without regard to case and the first match from the left wins, so a repeated
    // key reaches only its first column.
    for (long i = 1; i <= m_cols; ++i)
        if (m_columns[i - 1].Key.compare(t, Qt::CaseInsensitive) == 0) return i;
    reportBadCol(p_vCol);
    return 0;
}

void nGrid::computeLefts(long from)
{
    // A column starts where the one before it ends, and a hidden column adds nothing: widths 50,
    // 30 (hidden) and 80 give lefts 0, 50 and 50. A column's own width or visibility does not move
    // its own left edge, so callers that change column i start from i + 1.
    if (from < 1) from = 1;
    for (long i = from; i <= m_cols; ++i) {
        if (i == 1) {
            m_columns[0].Left = 0;
            continue;
        }
        const GridColumn& p = m_columns[i - 2];
        m_columns[i - 1].Left = p.Left + (p.Visible ? p.Width : 0);
    }
}

// ---------------------------------------------------------------------------------------------
// grid-level properties

void nGrid::setAllowEdit(bool v)
{
    m_allowEdit = v;
    handleScrollVert();
}

void nGrid::setAllowInsert(bool v)
{
    m_allowInsert = v;
    handleScrollVert();
}

void nGrid::setAlwaysHighLight(bool v)
{
    m_alwaysHighLight = v;
    if (m_row > 0) drawRow(m_row);
}

void nGrid::setBackColor(long v)
{
    m_backColor = v;
    update();
}

void nGrid::setBorderStyle(int v)
{
    m_borderStyle = v;
    layoutGrid();
}

void nGrid::setFixCols(int v)
{
    m_fixCols = v;
    m_hdr->setFixed(v);
    handleScrollHoriz();
}

void nGrid::setHeaderLines(int v)
{
    if (v < 0) return;
    m_headerLines = v;
    layoutGrid();
}

void nGrid::setHelpStatus(const QVariant& v)
{
    // Text that is not a number becomes 0, which HelpStatus() gives back as an empty variant.
    m_helpStatus = long(v.toString().trimmed().toDouble());
}

void nGrid::setMaxRows(long v)
{
    if (v < 0) return;
    m_maxRows = v;
    // Lowering the limit cuts the rows beyond it at once; 0 is stored without cutting anything.
    if (v > 0 && v < m_rows) setRows(v);
}

void nGrid::setReDraw(bool v)
{
    m_redraw = v;
    repaintRows();
    handleScrollVert();
}

void nGrid::setRowHeight(int v)
{
    if (v <= 0 || v == m_rowHeight) return;
    m_rowHeight = v;
    // The horizontal bar is as high as a row, so it has to change before the layout is worked out
    // again.
    m_hScroll->setFixedHeight(v);
    layoutGrid();
}

void nGrid::setRowsFull(bool v)
{
    m_rowsFull = v;
    layoutGrid();
}

void nGrid::setScrollBars(int v)
{
    m_scrollBars = v;
    layoutGrid();
}

void nGrid::setGridLinesCol(int v)
{
    if (v == m_gridLinesCol) return;
    m_gridLinesCol = v;
    repaintRows();
}

void nGrid::setGridLinesRow(int v)
{
    if (v == m_gridLinesRow) return;
    m_gridLinesRow = v;
    repaintRows();
}

void nGrid::setGridLinesShadow(int v)
{
    if (v == m_gridLinesShadow) return;
    m_gridLinesShadow = v;
    repaintRows();
}

void nGrid::setRow(long v)
{
    m_row = v;
    EnsureRowVisible(v);
}

long nGrid::VerticalScrollBarWidth() const
{
    // m_vBar tells what the last layout decided, so the answer is 0 until a layout has shown the
    // vertical bar.
    return m_vBar ? m_vScroll->width() * 15 : 0;
}

// ---------------------------------------------------------------------------------------------
// columns

void nGrid::setColumnDefaults(long n)
{
    // n counts from 1 and must already have its place in m_columns. Column 3 gets the key "Col3"
    // and the title "Col 3"; fields not set here keep what they had, which is why setCols puts a
    // fresh GridColumn there first.
    GridColumn& c = m_columns[n - 1];
    c.Key = QStringLiteral("Col%1").arg(n);
    c.Header = QStringLiteral("Col %1").arg(n);
    c.HeaderId = 0;
    c.AdoCampo.clear();
    c.Align = sleft;
    c.Visible = true;
    c.Edit = true;
    c.Width = 50;
}

void nGrid::setCols(long v)
{
    if (v <= 0) {
        m_cols = 0;
        m_columns.clear();
        m_cells.clear();
        m_rowColor = QVector<long>(qMax(m_rows, 1L), 0);
        m_capRows = qMax(m_rows, 1L);
        repaintRows();
        return;
    }
    // The cells lie row after row with the column count as stride, so another count needs a new
    // store: the cells of the columns that stay are copied over and the stores swapped. Row
    // colours are not carried over; they all return to 0.
    const long old = m_cols;
    const long keep = qMin(old, v);
    // One row is reserved even when the grid has none, as in reserveRows.
    const long rows = qMax(m_rows, 1L);
    GridCells cells;
    cells.assign(size_t(rows), size_t(v));
    if (m_rows > 0) {
        for (long r = 1; r <= qMin(m_rows, m_capRows); ++r)
            for (long c = 1; c <= keep; ++c) cells.at(size_t(r - 1), size_t(c - 1)) = cell(r, c);
    }
    m_cells.swap(cells);
    m_rowColor = QVector<long>(rows, 0);
    m_capRows = rows;
    m_cols = v;
    m_columns.resize(v);
    while (m_hdr->Count() > v) m_hdr->DeleteHeader(m_hdr->Count());
    // Columns beyond those the header strip already holds are the new ones. Each gets its defaults
    // before its title is handed to the strip, since AddHeader takes the title from the column.
    for (long k = m_hdr->Count() + 1; k <= v; ++k) {
        m_columns[k - 1] = GridColumn();
        setColumnDefaults(k);
        m_hdr->AddHeader(m_columns[k - 1].Header, 0, 50);
    }
    computeLefts(1);
    handleScrollHoriz();
    repaintRows();
}

// An unknown column is reported by CellIndex and the getter returns Zero, so the host always gets
// a value of the right type.
#define COLGET(Name, Field, Type, Zero)                                                                            \
    Type nGrid::Name(const nGridIndex& c) const                                                                      \
    {                                                                                                              \
        const long i = CellIndex(c);                                                                               \
        return i ? m_columns[i - 1].Field : Zero;                                                                  \
    }
// The generated setter only stores: it neither redraws nor tells the header strip. A property that
// needs either must have a handwritten setter.
#define COLSET(Name, Field, Type)                                                                                  \
    void nGrid::set##Name(const nGridIndex& c, Type v)                                                               \
    {                                                                                                              \
        const long i = CellIndex(c);                                                                               \
        if (i) m_columns[i - 1].Field = v;                                                                         \
    }
#define COLPROP(Name, Field, Type, Zero) COLGET(Name, Field, Type, Zero) COLSET(Name, Field, Type)
#define COLPROPREF(Name, Field, Type, Zero) COLGET(Name, Field, Type, Zero) COLSET(Name, Field, const Type&)

// Properties listed with COLGET alone have their setter written out below, because it does more
// than store; ColLeft has none, as computeLefts works it out.
COLPROPREF(ColKey, Key, QString, QString())
COLGET(ColHeader, Header, QString, QString())
COLPROP(ColHeaderId, HeaderId, long, 0)
COLGET(ColWidth, Width, long, 0)
COLGET(ColVisible, Visible, bool, false)
COLPROP(ColEdit, Edit, bool, false)
COLPROPREF(ColAdoCampo, AdoCampo, QString, QString())
COLGET(ColEditType, EditType, int, 0)
COLPROP(ColEditAlfabeticoFiltro, EditAlfabeticoFiltro, long, 0)
COLPROPREF(ColCatalogo, Catalogo, QString, QString())
COLPROPREF(ColCatRestriccion, CatRestriccion, QString, QString())
COLPROPREF(ColDefault, Default, QVariant, QVariant())
COLPROP(ColMayusculas, Mayusculas, bool, false)
COLPROP(ColNumeroComas, NumeroComas, bool, false)
COLPROP(ColNumeroFixed, NumeroFixed, bool, false)
COLPROP(ColNumeroNegativo, NumeroNegativo, bool, false)
COLPROP(ColNumeroShowCero, NumeroShowCero, bool, false)
COLPROP(ColPermiteCero, PermiteCero, bool, false)
COLPROP(ColHelpStatus, HelpStatus, long, 0)
COLPROP(ColMaxLength, MaxLength, double, 0)
COLPROPREF(ColPasswordChar, PasswordChar, QString, QString())
COLPROP(ColCheckInverted, CheckInverted, bool, false)
COLPROPREF(ColList, List, QString, QString())
COLPROPREF(ColListData, ListData, QString, QString())
COLGET(ColLeft, Left, long, 0)

void nGrid::setColEditType(const nGridIndex& c, int v)
{
    const long i = CellIndex(c);
    // Narrowed to 16 signed bits before it is stored, so 65535 becomes -1, which is ColCheckBox.
    if (i) m_columns[i - 1].EditType = qint16(v);
}

void nGrid::setColHeader(const nGridIndex& c, const QString& v)
{
    const long i = CellIndex(c);
    if (!i) return;
    m_columns[i - 1].Header = v;
    m_hdr->HeaderName(int(i), v);
}

void nGrid::setColWidth(const nGridIndex& c, long v)
{
    const long i = CellIndex(c);
    if (!i) return;
    // No column gets narrower than 10, whatever the host asks; the strip receives the corrected
    // width, so titles and cells stay aligned.
    if (v < 10) v = 10;
    m_columns[i - 1].Width = v;
    m_hdr->HeaderWidth(int(i), int(v));
    computeLefts(i + 1);
    handleScrollHoriz();
    repaintRows();
}

void nGrid::WidenToTitles(int slack)
{
    for (long c = 1; c <= m_cols && c <= m_hdr->Count(); ++c) {
        if (!ColVisible(c) || ColWidth(c) <= 0 || ColHeader(c).isEmpty()) continue;
        // Columns are only ever widened here: a title of 72 with a slack of 6 takes a column of 50
        // to 78 and leaves one of 90 alone.
        const long need = m_hdr->wholeWidth(int(c)) + slack;
        if (ColWidth(c) < need) setColWidth(c, need);
    }
}

void nGrid::WidenToTitlesInFreeRoom()
{
    if (width() <= 0) return;
    long used = 0;
    for (long c = 1; c <= m_cols; ++c)
        if (ColVisible(c)) used += ColWidth(c);
    // Room for a vertical bar is set aside whether or not one is showing, so a bar that appears
    // later does not cover the widened columns.
    long free = width() - 2 - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - used;
    for (long c = 1; c <= m_cols && c <= m_hdr->Count() && free > 0; ++c) {
        if (!ColVisible(c) || ColWidth(c) <= 0 || m_hdr->Fits(int(c))) continue;
        // Room is given from left to right until it runs out: with 32 free, a first title short by
        // 20 gets 20 and a second short by 30 gets the 12 left.
        const long extra = std::min(free, long(m_hdr->wholeWidth(int(c))) - ColWidth(c));
        if (extra <= 0) continue;
        setColWidth(c, ColWidth(c) + extra);
        free -= extra;
    }
}

void nGrid::setColVisible(const nGridIndex& c, bool v)
{
    const long i = CellIndex(c);
    if (!i) return;
    // Width is left as it is, so a column shown again comes back as wide as it was.
    m_columns[i - 1].Visible = v;
    m_hdr->HeaderVisible(int(i), v);
    computeLefts(i + 1);
    handleScrollHoriz();
    repaintRows();
}

int nGrid::ColAlign(const nGridIndex& c) const
{
    const long i = CellIndex(c);
    return i ? fromHeaderAlign(m_columns[i - 1].Align) : 0;
}

void nGrid::setColAlign(const nGridIndex& c, int v)
{
    const long i = CellIndex(c);
    if (!i) return;
    // Other values are ignored and the alignment the column had remains.
    if (v == 0 || v == 1 || v == 2) m_columns[i - 1].Align = toHeaderAlign(v);
}

void nGrid::copyColumn(long from, long to)
{
    // eight fields move with a column; the others stay with the position
    setColKey(to, ColKey(from));
    // Going through the setters, and not copying the GridColumn, is what carries the title, width
    // and visibility to the header strip as well.
    setColHeader(to, ColHeader(from));
    setColHeaderId(to, ColHeaderId(from));
    setColWidth(to, ColWidth(from));
    setColAdoCampo(to, ColAdoCampo(from));
    setColAlign(to, ColAlign(from));
    setColEdit(to, ColEdit(from));
    setColVisible(to, ColVisible(from));
    // Runs over the reserved rows, not just m_rows, so the cells kept behind a grid cut to no rows
    // move with their column too.
    for (long r = 1; r <= m_capRows; ++r) cell(r, to) = cell(r, from);
}

long nGrid::AddCol(long p_lColBefore)
{
    // Growing first makes a spare last column and raises m_cols, which the lines below count on. A
    // position of 0 or less, or past the new count, leaves the new column at the end.
    setCols(m_cols + 1);
    if (p_lColBefore <= 0 || p_lColBefore > m_cols) return m_cols;
    // Goes from right to left so that no column is overwritten before it is copied: AddCol(2) on 3
    // columns copies 3 to 4, then 2 to 3, and then resets column 2.
    for (long i = m_cols; i >= p_lColBefore + 1; --i) copyColumn(i - 1, i);
    const long n = p_lColBefore;
    setColKey(n, QStringLiteral("Col%1").arg(n));
    setColHeader(n, QStringLiteral("Col %1").arg(n));
    setColHeaderId(n, 0);
    setColAdoCampo(n, QString());
    setColAlign(n, 0);
    setColVisible(n, true);
    setColEdit(n, true);
    setColWidth(n, 50);
    for (long r = 1; r <= m_capRows; ++r) cell(r, n) = GridCell();
    return n;
}

void nGrid::RemoveCol(long p_lCol)
{
    if (p_lCol < 1 || p_lCol > m_cols) return;
    // Goes from left to right, the reverse of AddCol: removing 2 of 4 copies 3 to 2 and 4 to 3,
    // and setCols then drops the spare fourth.
    for (long i = p_lCol; i <= m_cols - 1; ++i) copyColumn(i + 1, i);
    setCols(m_cols - 1);
}

// ---------------------------------------------------------------------------------------------
// rows and cells

void nGrid::setRows(long v)
{
    // With 0 rows the store is not cut, and with no columns nothing is reserved; setCols later
    // reserves for the m_rows noted here.
    m_rows = v;
    if (v > 0 && m_cols > 0) reserveRows(v, true);
    repaintRows();
    handleScrollVert();
}

long nGrid::AddRow(long p_lRowBefore)
{
    setRows(m_rows + 1);
    if (p_lRowBefore <= 0 || p_lRowBefore > m_rows) {
        // A grid cut to no rows keeps its storage: the row added at its end is a new row all
        // the same, never the one that was cut away.
        if (m_cols > 0) {
            for (long c = 1; c <= m_cols; ++c) cell(m_rows, c) = GridCell();
            m_rowColor[m_rows - 1] = 0;
        }
        return m_rows;
    }
    // Works from the bottom up so that each row is copied before it is overwritten. The whole cell
    // moves, its Modificado mark included, and the colour of row r sits at r - 1.
    for (long r = m_rows; r > p_lRowBefore; --r) {
        for (long c = 1; c <= m_cols; ++c) cell(r, c) = cell(r - 1, c);
        m_rowColor[r - 1] = m_rowColor[r - 2];
    }
    for (long c = 1; c <= m_cols; ++c) cell(p_lRowBefore, c) = GridCell();
    m_rowColor[p_lRowBefore - 1] = 0;
    repaintRows();
    handleScrollVert();
    return p_lRowBefore;
}

void nGrid::RemoveRow(long p_lRow)
{
    if (p_lRow < 1 || p_lRow > m_rows) return;
    // Each row takes the cells and colour of the one below; the last, now a duplicate, goes when
    // setRows shortens the grid.
    for (long r = p_lRow; r < m_rows; ++r) {
        for (long c = 1; c <= m_cols; ++c) cell(r, c) = cell(r + 1, c);
        m_rowColor[r - 1] = m_rowColor[r];
    }
    setRows(m_rows - 1);
}

void nGrid::RemoveRowPaint(long p_lRow)
{
    RemoveRow(p_lRow);
    // The current row is pulled back to the last one, or to 0 when none are left.
    if (m_row > m_rows) {
        m_row = m_rows;
        repaintRows();
    }
    // Click takes its argument by reference, so a copy is passed and a handler that changes it
    // does not move m_row. It is raised even when p_lRow was out of range and nothing was removed.
    long r = m_row;
    emit Click(r);
}

void nGrid::Clear()
{
    // An open edit has to end while its row still exists, so this comes before the rows go. The
    // columns and their settings stay.
    if (m_bRowEdit) CancelEdit(true);
    m_rows = 0;
    reserveRows(1, false);
    repaintRows();
    handleScrollVert();
}

QVariant nGrid::TextMatrix(long p_lRow, const nGridIndex& p_vCol) const
{
    // A row out of range gives an empty variant with no error reported, unlike a wrong column.
    if (p_lRow < 1 || p_lRow > m_rows) return {};
    const long c = CellIndex(p_vCol);
    if (!c) return {};
    const QVariant& v = cell(p_lRow, c).Value;
    const int t = m_columns[c - 1].EditType;
    // An empty cell of a number or date column reads as 0, so the host can calculate with it
    // without testing for empty.
    if ((t == Colnumeros || t == ColFecha) && (!v.isValid() || v.isNull() || v.toString().isEmpty())) return 0;
    return v;
}

void nGrid::setTextMatrix(long p_lRow, const nGridIndex& p_vCol, const QVariant& v)
{
    if (p_lRow < 1 || p_lRow > m_rows) return;
    const long c = CellIndex(p_vCol);
    if (!c) return;
    // The value is stored as given; Modificado is not touched and no event is raised.
    cell(p_lRow, c).Value = v;
    drawRow(p_lRow);
}

QVariant nGrid::TextRow(long p_lRow, bool p_bOnlyEditRows) const
{
    QString s;
    if (p_lRow < 1 || p_lRow > m_rows) return s;
    for (long c = 1; c <= m_cols; ++c) {
        // Despite its name, p_bOnlyEditRows selects columns: those with Edit off are left out of
        // the text.
        if (p_bOnlyEditRows && !m_columns[c - 1].Edit) continue;
        if (!s.isEmpty()) s += QLatin1Char('|');
        s += cell(p_lRow, c).Value.toString();
    }
    return s;
}

bool nGrid::ValidRowCol(long p_lRow, long p_lCol) const
{
    return p_lRow >= 1 && p_lRow <= m_rows && p_lCol >= 1 && p_lCol <= m_cols;
}

bool nGrid::CellModificado(long p_lRow, const nGridIndex& p_vCol) const
{
    if (p_lRow < 1 || p_lRow > m_rows) return false;
    const long c = CellIndex(p_vCol);
    return c ? cell(p_lRow, c).Modificado : false;
}

void nGrid::setCellModificado(long p_lRow, const nGridIndex& p_vCol, bool v)
{
    if (p_lRow < 1 || p_lRow > m_rows) return;
    const long c = CellIndex(p_vCol);
    if (!c) return;
    cell(p_lRow, c).Modificado = v;
    drawRow(p_lRow);
}

long nGrid::RowColor(const nGridIndex& p_vRow) const
{
    // Rows have no keys, so text that is not a number counts as row 0 and is reported like any row
    // outside 1 to m_rows.
    bool ok = false;
    p_vRow.toString().trimmed().toDouble(&ok);
    const long r = ok ? NewModule::lVal(p_vRow.toString()) : 0;
    if (r < 1 || r > m_rows) {
        NewModule::ManejaError(QStringLiteral("nGrid"), QStringLiteral("Get RowColor"),
                               QStringLiteral("Número de Fila Inválido ") + p_vRow.toString(), 10001);
        return 0;
    }
    return m_rowColor[r - 1];
}

void nGrid::setRowColor(const nGridIndex& p_vRow, long color)
{
    bool ok = false;
    p_vRow.toString().trimmed().toDouble(&ok);
    const long r = ok ? NewModule::lVal(p_vRow.toString()) : 0;
    if (r < 1 || r > m_rows) {
        NewModule::ManejaError(QStringLiteral("nGrid"), QStringLiteral("Let RowColor"),
                               QStringLiteral("Número de Fila Inválido ") + p_vRow.toString(), 10001);
        return;
    }
    m_rowColor[r - 1] = color;
    repaintRows();
}

// The value of a text cell as the user reads it: a fraction to two decimals, a date as
// dd/mm/yyyy (with its time when it has one), whether it comes typed or as the database's text.
QString nGrid::valueText(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double x = v.toDouble();
        // Whole numbers take no decimals. Otherwise two are written and the idle zeros dropped:
        // 2.5 goes "2.50" to "2.5", 1.999 goes "2.00" to "2", and -0.001 would end as "-0", so it
        // is turned into "0".
        if (x == std::floor(x)) return QString::number(x, 'f', 0);
        QString s = QString::number(x, 'f', 2);
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
        return s == QLatin1String("-0") ? QStringLiteral("0") : s;
    }
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid()) return {};
        // Midnight counts as "no time given" and shows the date alone.
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    }
    case QMetaType::QString: {
        static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}([ T]\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?)?$"));
        const QString s = v.toString();
        // The length test spares short texts the pattern match; text that does not look like an
        // ISO date is shown untouched.
        if (s.size() < 10 || !iso.match(s).hasMatch()) return s;
        // The first 19 characters drop any fraction of a second, and the space becomes the T of
        // the ISO form: "2024-03-05 14:30:00.123" shows as 05/03/2024 14:30.
        const QDateTime dt = QDateTime::fromString(s.left(19).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate);
        if (dt.isValid()) return valueText(dt);
        // When the time part is impossible the date alone is tried, and when that fails too, as
        // with "2024-13-45", the text is shown as it came.
        const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
        return d.isValid() ? valueText(d) : s;
    }
    default: return v.toString();
    }
}

QString nGrid::FormatText(long row, long col)
{
    // Reserved rows are accepted, not just those below m_rows, since the check only has to keep
    // the access inside the store.
    if (row < 1 || row > m_capRows || col < 1 || col > m_cols) return {};
    QVariant& v = cell(row, col).Value;
    // A null that carries a type is replaced in the cell itself by an empty string, so formatting
    // can change the stored value.
    if (v.isNull() && v.isValid()) v = QString();
    const GridColumn& c = m_columns[col - 1];
    switch (c.EditType) {
    case ColAlfabetico: return valueText(v);
    case Colnss: return v.toString();
    case Colcatalogos:
    case Colgetid: {
        // Text that is not a number becomes 0, and 0 shows as blank unless NumeroShowCero is on.
        const qint32 n = qint32(v.toDouble());
        return (n == 0 && !c.NumeroShowCero) ? QString() : QString::number(n);
    }
    case Colnumeros: {
        // The first decimal of MaxLength is the number of decimals to show: 10.2 means 2. The
        // rounding is needed because 10.2 - 10 comes out slightly under 0.2.
        const int d = int(std::lround((c.MaxLength - std::floor(c.MaxLength)) * 10)) % 10;
        const double x = v.toString().trimmed().toDouble();
        QString s = c.NumeroComas ? QLocale(QLocale::English).toString(x, 'f', d) : QString::number(x, 'f', d);
        if (c.NumeroComas) s.remove(QLatin1Char(' '));
        // Zeros are dropped only when there are decimals; without this test 100 would shrink to 1.
        // With 2 decimals and commas, 1234.5 shows as 1,234.5, or as 1,234.50 when NumeroFixed is
        // on.
        if (d > 0 && !c.NumeroFixed) {
            while (s.endsWith(QLatin1Char('0'))) s.chop(1);
            if (s.endsWith(QLatin1Char('.'))) s.chop(1);
        }
        if (!c.NumeroShowCero && x == 0) return {};
        return s;
    }
    case ColFecha: {
        if (!v.isValid() || v.toString().isEmpty()) return {};
        QDateTime dt = nConnection::toDateTime(v);
        if (!dt.isValid()) return {};
        return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
    }
    case Colhora: {
        // A QTime does not convert to a valid QDateTime, so it takes the second branch, through
        // toTime.
        if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QTime)
            return v.toDateTime().isValid() ? v.toDateTime().toString(QStringLiteral("hh:mm"))
                                            : v.toTime().toString(QStringLiteral("hh:mm"));
        // Text is expected as digits without a colon: "0830" shows as 08:30, and fewer than 4
        // characters show nothing.
        const QString s = v.toString();
        if (s.size() < 4) return {};
        return s.left(2) + QLatin1Char(':') + s.mid(2);
    }
    case ColRFC: {
        // Split after 4 and after 10 characters: "ABCD850101XYZ" shows as ABCD-850101-XYZ, exactly
        // 10 characters show without the last part, and fewer show nothing.
        const QString s = v.toString();
        if (s.size() < 10) return {};
        QString r = s.left(4) + QLatin1Char('-') + s.mid(4, 6);
        if (s.size() > 10) r += QLatin1Char('-') + s.mid(10);
        return r;
    }
    // Types without a case above, such as ColCheckBox, get no text from here.
    default: return {};
    }
}
