// nGrid: construction, layout, drawing, scrolling, sorting, keyboard and mouse.
#include "NewModule.h"
#include "nCheck.h"
#include "nGrid.h"
#include "nGridSurface_p.h"
#include "nHeader.h"
#include "nText.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <cmath>

namespace {
const QColor kHighlight(255, 240, 194);
const QColor kPlain(255, 254, 249);
const QColor kShade(247, 247, 239);
QColor lineColor(int style)
{
    return style == Claro ? QColor(239, 239, 224) : QColor(207, 207, 207);
}

// Key codes as the grid's KeyDown event gives them.
int vbKeyCode(const QKeyEvent* e)
{
    // The keypad signs are tested before the switch because there Qt gives the same key value for
    // both keyboards. A plus from the main keyboard falls through to the default branch and yields
    // 0.
    if (e->modifiers() & Qt::KeypadModifier) {
        if (e->key() == Qt::Key_Plus) return 107;
        if (e->key() == Qt::Key_Minus) return 109;
    }
    switch (e->key()) {
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Home: return 36;
    case Qt::Key_End: return 35;
    case Qt::Key_Down: return 40;
    case Qt::Key_Up: return 38;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Left: return 37;
    case Qt::Key_Right: return 39;
    case Qt::Key_Space: return 32;
    case Qt::Key_Backspace: return 8;
    default:
        // Function keys run on from 112, so F3 gives 112 + 2 = 114, the code keyDown tests to
        // append a row. Letters give the same code in either case; the typed character is taken
        // separately from the event's text.
        if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12) return 112 + (e->key() - Qt::Key_F1);
        if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) return 65 + (e->key() - Qt::Key_A);
        if (e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9) return 48 + (e->key() - Qt::Key_0);
        return 0;
    }
}
int vbShift(Qt::KeyboardModifiers m)
{
    // A bit mask: Shift is 1, Control 2 and Alt 4, so Control+Shift gives 3. keyDown compares it
    // with 0 to ask for a key without modifiers.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// drawing area

nGridSurface::nGridSurface(nGrid* grid) : QWidget(grid), m_grid(grid)
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not erase the background of an opaque widget, so the painting code must cover the
    // whole area itself. paintRows does so by filling it with kPlain before it draws a row.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // paintRows and cutText both measure with this font; if they used different fonts, tooltips
    // would no longer match the shortened texts.
    setFont(QFont(QStringLiteral("Tahoma"), 8));
}

void nGridSurface::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    m_grid->paintRows(p);
}

void nGridSurface::keyPressEvent(QKeyEvent* e)
{
    // a key an in-place editor left unhandled passes on to the window: the grid's keys are the
    // ones typed on the grid itself
    if (QApplication::focusWidget() != this) {
        e->ignore();
        return;
    }
    m_grid->keyDown(e);
}

// Tab on a grid that is not editing leaves it for the window's next (or previous) control, as on
// any other control. Inside an open row the editors move by Tab themselves: it is kept there.
bool nGridSurface::focusNextPrevChild(bool next)
{
    // A child widget hands its Tab request up to its parent, so this is reached from the in-place
    // editors as well. Returning false leaves the focus where it is.
    if (m_grid->isRowEdit() || QApplication::focusWidget() != this) return false;
    if (next) NewModule::SendKeyTab(m_grid);
    else NewModule::SendKeyShiftTab(m_grid);
    return true;
}

// A press on a box of the open row editor reaches the surface too (the box does not keep it): it
// belongs to the editor, and ending the edit there would drop what the user is about to type.
bool nGridSurface::enEditorDeFila(const QPoint& p)
{
    if (!m_grid->isRowEdit()) return false;
    QWidget* marco = m_grid->findFrame(0);
    // childAt gives the innermost visible child under the point, often a box within the frame,
    // hence the isAncestorOf test besides the plain comparison. A point on bare rows gives null
    // and counts as outside the editor.
    QWidget* bajo = childAt(p);
    return marco && marco->isVisible() && bajo && (bajo == marco || marco->isAncestorOf(bajo));
}

void nGridSurface::mousePressEvent(QMouseEvent* e)
{
    // This has to come before mouseDownRows, which cancels an open row edit.
    if (enEditorDeFila(e->position().toPoint())) return;
    m_grid->mouseDownRows(e->position().toPoint());
    // The row is read after mouseDownRows has moved the selection, so Click reports the row under
    // the mouse. It is emitted even when that row was already the current one.
    long r = m_grid->Row();
    emit m_grid->Click(r);
}

void nGridSurface::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (enEditorDeFila(e->position().toPoint())) return;
    // Qt delivers the second press of a double click as this event instead of a press, so the row
    // and column are worked out again here before DblClick is emitted.
    m_grid->mouseDownRows(e->position().toPoint());
    long r = m_grid->Row();
    emit m_grid->DblClick(r);
}

bool nGridSurface::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(e);
        const QString whole = m_grid->cutText(he->pos());
        if (whole.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(he->globalPos(), whole, this);
        // The event counts as handled even without a text to show. An empty answer from cutText
        // means the text fits or there is none at that point, and a tooltip left from another cell
        // is hidden.
        return true;
    }
    return QWidget::event(e);
}

void nGridSurface::focusInEvent(QFocusEvent*)
{
    update();
}

void nGridSurface::focusOutEvent(QFocusEvent*)
{
    update();
}

// ---------------------------------------------------------------------------------------------
// construction

nGrid::nGrid(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    m_hdr = new nHeader(this);
    m_pic = new nGridSurface(this);
    // Focus given to the grid lands on the surface, which is the widget whose keyPressEvent
    // accepts keys only while it holds the focus itself.
    setFocusProxy(m_pic);
    m_vScroll = new QScrollBar(Qt::Vertical, this);
    m_hScroll = new QScrollBar(Qt::Horizontal, this);
    m_vScroll->setFocusPolicy(Qt::NoFocus);
    m_hScroll->setFocusPolicy(Qt::NoFocus);
    m_hScroll->setFixedHeight(m_rowHeight);
    // The enabled state doubles as a "range already set" mark: handleScrollVert and
    // handleScrollHoriz start a disabled bar at 0, but keep the position of an enabled one.
    m_vScroll->setEnabled(false);
    m_hScroll->setEnabled(false);
    m_picTab[0] = new nGridFocusCatcher(0, m_pic);
    m_stxt = new nText(m_pic);
    m_schk = new nCheck(m_pic);
    m_picTab[1] = new nGridFocusCatcher(1, m_pic);
    m_schk->resize(13, 13);
    m_schk->setMinimumSize(13, 13);
    for (QWidget* w : {static_cast<QWidget*>(m_stxt), static_cast<QWidget*>(m_schk), m_picTab[0], m_picTab[1]}) {
        w->hide();
        w->move(-10, -10);
    }
    // The two catchers enclose the editors in the tab order, so leaving backward from the text box
    // reaches index 0 and leaving forward from the check box reaches index 1. The index tells
    // picTabGotFocus the direction.
    setTabOrder(m_picTab[0], m_stxt);
    setTabOrder(m_stxt, m_schk);
    setTabOrder(m_schk, m_picTab[1]);
    for (int i = 0; i < 2; ++i)
        connect(static_cast<nGridFocusCatcher*>(m_picTab[i]), &nGridFocusCatcher::gotFocus, this,
                [this](int index) { picTabGotFocus(index); });
    connect(m_hdr, &nHeader::Click, this, [this](int& h) { headerClick(h); });
    connect(m_vScroll, &QScrollBar::valueChanged, this, [this] { repaintRows(); });
    connect(m_hScroll, &QScrollBar::valueChanged, this, [this] { hScrolled(); });
    // value and cancel are the references the text box supplied and are passed straight on. Row
    // and column go out as locals, so nothing a handler writes to them can reach m_row or m_lCol.
    connect(m_stxt, &nText::Validar, this, [this](QVariant& value, bool& cancel) {
        long r = m_row, c = m_lCol;
        emit CellValidate(value, r, c, cancel);
    });
    connect(m_stxt, &nText::HelpText, this, [this](QString& text) {
        long c = m_lCol;
        // The signal gets a copy, so a change made by a handler does not go back into the text
        // box's own string.
        QString copy = text;
        emit ColHelpText(c, copy);
    });
    // focus entry and exit of the grid as a whole (its editors included)
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // A null widget, as when the application loses the focus, counts as outside. A move from
        // the surface to one of its editors is inside on both sides and calls neither function, so
        // the grid keeps its focused look while a cell is edited.
        const bool wasIn = old && (old == this || isAncestorOf(old));
        const bool nowIn = now && (now == this || isAncestorOf(now));
        if (!wasIn && nowIn) gridFocusIn();
        else if (wasIn && !nowIn) gridFocusOut();
    });
    reserveRows(1, false);
    resize(200, 120);
}

QWidget* nGrid::surface() const
{
    return m_pic;
}

// ---------------------------------------------------------------------------------------------
// layout

void nGrid::resizeEvent(QResizeEvent*)
{
    layoutGrid();
}

// Right edge of the last visible column (0 without one).
long nGrid::columnsRight() const
{
    // Columns are numbered from 1 but stored from index 0. The scan runs from the right and skips
    // hidden columns: if column 3 is hidden and column 2 has Left 80 and Width 60, the result is
    // 140.
    for (long c = m_cols; c >= 1; --c)
        if (m_columns[c - 1].Visible) return m_columns[c - 1].Left + m_columns[c - 1].Width;
    return 0;
}

// ScrollBars says which bars may show; each shows only when its rows or columns do not fit.
// The vertical bar narrows the rows and the horizontal one lowers them, so one may bring the other.
void nGrid::neededBars(bool& vertical, bool& horizontal)
{
    const bool allowV = m_scrollBars == BothScrollBars || m_scrollBars == OnlyVerticalScroll;
    const bool allowH = m_scrollBars == BothScrollBars || m_scrollBars == OnlyHorizontalScroll;
    const int b = m_borderStyle == 1 ? 1 : 0;
    // The header takes 12 pixels a line plus 3, so two lines take 27. layoutGrid uses the same
    // sum, and both must change together or the bars would be decided for a different room than
    // the rows get.
    int down = height() - 2 * b - (m_headerLines > 0 ? m_headerLines * 12 + 3 : 0);
    if (QWidget* bottom = findFrame(1)) down -= bottom->height();
    const int across = width() - 2 * b;
    const long rows = m_rows + RowPlus(), right = columnsRight();
    vertical = horizontal = false;
    // With 100 pixels of height, rows of 20 and 5 rows, the first pass needs no vertical bar. If
    // the columns are too wide, a horizontal bar 20 high leaves 80 pixels, so the second pass
    // finds room for 4 rows and turns the vertical bar on too.
    for (int pass = 0; pass < 2; ++pass) { // a second pass settles the bar the first one brought
        const int rowsHeight = qMax(7, down - (horizontal ? m_hScroll->height() : 0));
        vertical = allowV && rows > qMax(1, rowsHeight / m_rowHeight);
        // The width comes from sizeHint because a hidden bar may not have been given its geometry
        // yet.
        horizontal = allowH && right > across - (vertical ? m_vScroll->sizeHint().width() : 0);
    }
}

void nGrid::layoutGrid()
{
    const int W = width(), H = height();
    const int b = m_borderStyle == 1 ? 1 : 0;
    int top = b;
    if (m_headerLines > 0) {
        const int hh = m_headerLines * 12 + 3;
        m_hdr->setGeometry(b, b, W - 2 * b, hh);
        m_hdr->show();
        top += hh;
    } else {
        m_hdr->hide();
    }
    int avail = H - top - b;
    QWidget* bottom = findFrame(1);
    if (bottom) avail -= bottom->height();
    // The flags must be stored before the scroll handlers run at the end. Those compare the needed
    // bars with m_vBar and m_hBar and call back into this function on a difference, so stale flags
    // here would make the two call each other without end.
    neededBars(m_vBar, m_hBar);
    const bool hs = m_hBar, vs = m_vBar;
    if (hs) avail -= m_hScroll->height();
    if (avail < 7) avail = 7;
    // Whole rows only, and at least 1, because this count is used as a page size and as a divisor
    // in mouseDownRows.
    m_rowsVisibles = qMax(1L, long(avail / m_rowHeight));
    const double rest = double(avail) / m_rowHeight - double(avail / m_rowHeight);
    // m_drawLines may be one more than m_rowsVisibles, to fill the strip at the bottom with a
    // partial row. With 110 pixels and rows of 20 there are 5 whole rows and a rest of 0.5, so 6
    // are drawn when m_rowsFull is set; a rest of a tenth or less is left blank.
    m_drawLines = m_rowsVisibles + ((m_rowsFull && rest > 0.1) ? 1 : 0);
    const int vw = vs ? m_vScroll->sizeHint().width() : 0;
    const int pw = qMax(7, W - 2 * b - vw);
    m_pic->setGeometry(b, top, pw, avail);
    m_vScroll->setVisible(vs);
    if (vs) m_vScroll->setGeometry(b + pw, top, vw, avail);
    m_hScroll->setVisible(hs);
    if (hs) m_hScroll->setGeometry(b, top + avail, pw, m_hScroll->height()); // narrowed by the columns below
    if (bottom) {
        bottom->setGeometry(0, top + avail + (hs ? m_hScroll->height() : 0) + b, W, bottom->height());
    }
    if (m_bRowEdit && m_frameMoveable) {
        if (QWidget* f = findFrame(0)) f->move(-1, f->y());
    }
    // The handlers come after the surface has its geometry and m_rowsVisibles is known: one
    // computes its range from that count, the other places the horizontal bar under the surface's
    // bottom edge.
    handleScrollVert();
    handleScrollHoriz();
    repaintRows();
    update();
}

void nGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), NewModule::TranslateColor(quint32(m_backColor)));
    if (m_borderStyle == 1) {
        // QRect::bottom() is the last pixel inside the rectangle, hence the + 1. The border closes
        // below the horizontal bar when there is one, so it does not go round the bottom frame.
        int bottom = m_pic->geometry().bottom() + 1;
        if (m_hBar) bottom = m_hScroll->geometry().bottom() + 1;
        p.setPen(QColor(195, 191, 179));
        p.drawRect(0, 0, width() - 1, qMin(bottom, height() - 1));
    }
}

// ---------------------------------------------------------------------------------------------
// drawing

long nGrid::topRow() const
{
    // The bar's value is the number of rows scrolled off the top, so the first row in view is this
    // value plus 1.
    return m_vScroll->value();
}

long nGrid::rowY(long r) const
{
    // With 10 rows scrolled off, row 11 is at 0 and row 12 one row height lower. Rows above the
    // view give a negative result.
    return (r - topRow() - 1) * m_rowHeight;
}

bool nGrid::isFixedCol(long col) const
{
    // m_fixCols counts visible columns, not column numbers. With two fixed columns and column 1
    // hidden, columns 2 and 3 are the fixed ones. A hidden column is never fixed.
    if (m_fixCols <= 0 || col < 1 || col > m_cols || !m_columns[col - 1].Visible) return false;
    int visibles = 0;
    for (long i = 1; i <= col; ++i)
        if (m_columns[i - 1].Visible) ++visibles;
    return visibles <= m_fixCols;
}

long nGrid::cellShift(long col) const
{
    // The result is subtracted from a column's Left to get its place on the surface. Fixed
    // columns, and a grid without a horizontal bar, are not shifted.
    if (!m_hBar || isFixedCol(col)) return 0;
    return m_hScroll->value();
}

void nGrid::repaintRows()
{
    // A request made while drawing is off or rows are being requested is dropped, not remembered,
    // so a repaint has to be asked for again afterwards. update() only schedules the painting, and
    // several calls in a row lead to one paint.
    if (!m_redraw || m_bRequesting) return;
    m_pic->update();
}

void nGrid::drawRow(long r)
{
    if (!m_redraw || m_bRequesting || r == 0) return;
    const long y = rowY(r);
    if (y + m_rowHeight < 0 || y > m_pic->height()) return;
    // One extra pixel above and below is included because paintRows draws a row's line at y - 1,
    // outside the row's own band.
    m_pic->update(0, int(y) - 1, m_pic->width(), m_rowHeight + 2);
}

void nGrid::paintRows(QPainter& p)
{
    if (!m_redraw || m_bRequesting) return;
    ++m_paintCount;
    const int W = m_pic->width();
    p.fillRect(0, 0, W, m_pic->height(), kPlain);
    long top = topRow();
    // An open edit frame takes m_frameLines rows. If it would run past the bottom, the rows are
    // drawn further up without moving the scroll bar: with top 0, 10 lines, row 9 and a frame of
    // 4, top becomes 3 and rows 4 to 13 are drawn. cutText repeats this shift so that tooltips
    // read the same rows.
    if (m_bRowEdit && m_frameLines > 0 && top + m_drawLines < m_row + m_frameLines)
        top = m_row + m_frameLines - m_drawLines;
    p.setFont(m_pic->font());
    const QFontMetrics fm(m_pic->font());
    // right edge of the fixed columns: the scrolled ones are clipped there
    long fixedRight = 0, lastVisible = 0;
    for (long c = 1; c <= m_cols; ++c) {
        if (!m_columns[c - 1].Visible) continue;
        lastVisible = c;
        if (isFixedCol(c)) fixedRight = m_columns[c - 1].Left + m_columns[c - 1].Width;
    }
    const long hshift = m_hBar ? m_hScroll->value() : 0;
    // The current row loses its highlight while a row is being edited, even with m_alwaysHighLight
    // set.
    const bool highlightOn = (m_bHasFocus || m_alwaysHighLight) && !m_bRowEdit;
    for (long line = 0; line < m_drawLines; ++line) {
        const long r = top + line + 1;
        const int y = int(line * m_rowHeight);
        QColor bg = kPlain;
        const bool current = r == m_row && highlightOn;
        if (current) bg = kHighlight;
        else {
            // Shading goes by the line on the screen, not the row number, so the stripes stay put
            // while the rows scroll. A row's own colour replaces the shade, 0 means it has none,
            // and the current row's highlight wins over both.
            if (m_gridLinesShadow != Nada && (line % 2) == 1) bg = kShade;
            if (r <= m_rows && m_rowColor.value(r - 1) != 0) bg = NewModule::TranslateColor(quint32(m_rowColor[r - 1]));
        }
        p.fillRect(0, y, W, m_rowHeight, bg);
        if (m_gridLinesRow != Nada) {
            p.setPen(lineColor(m_gridLinesRow));
            // The rectangle starts at -1 and ends at W, so its two sides fall outside the surface
            // and only the horizontal lines show.
            p.drawRect(-1, y - 1, W + 1, m_rowHeight);
        }
        for (long c = 1; c <= m_cols; ++c) {
            const GridColumn& col = m_columns[c - 1];
            if (!col.Visible) continue;
            const bool fixed = isFixedCol(c);
            const long shift = fixed ? 0 : hshift;
            const long x = col.Left - shift;
            if (x > W) continue;
            if (x + col.Width < 0) continue;
            p.save();
            // Scrolled columns are cut at the right edge of the fixed ones; without the clip a
            // half-hidden column would paint over them. The save and restore around each column
            // keep the clip from reaching the next one.
            if (!fixed && m_fixCols > 0) p.setClipRect(QRect(int(fixedRight), y, W - int(fixedRight), m_rowHeight));
            // The separator is a coloured pixel on the column's last position and a white one
            // beside it. The last visible column has none, since its area runs on to the surface's
            // edge.
            if (m_gridLinesCol != Nada && c != lastVisible && x + col.Width < W - 2) {
                p.fillRect(int(x + col.Width - 1), y, 1, m_rowHeight, lineColor(m_gridLinesCol));
                p.fillRect(int(x + col.Width), y, 1, m_rowHeight, Qt::white);
            }
            if (r >= 1 && r <= m_rows) {
                const QRect area(int(x + 2), y + 1, int(col.Width - 4), m_rowHeight - 2);
                const GridCell& cl = cell(r, c);
                if (col.EditType == ColCheckBox) {
                    int cx = area.left() + 1;
                    if (col.Align == scenter) cx = area.left() + (area.width() - 13) / 2;
                    else if (col.Align == sRigth) cx = area.right() - 15;
                    const int cy = y + (m_rowHeight - 13) / 2;
                    bool ticked = cl.Value.toBool();
                    // For a string, QVariant::toBool accepts nearly anything except an empty text,
                    // "0" and "false", so it would tick "no" or "0.0". Here a string ticks the box
                    // only when it reads as a nonzero number or as "true" in any case.
                    if (cl.Value.typeId() == QMetaType::QString) ticked = cl.Value.toString().toDouble() != 0 ||
                                                                       cl.Value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
                    nCheck::PaintCheck(p, cx, cy, true, 1, ticked, current, cl.Modificado);
                    if (current) {
                        p.setPen(Qt::white);
                        p.drawRect(cx - 1, cy - 1, 14, 14);
                    }
                } else {
                    const QString t = const_cast<nGrid*>(this)->FormatText(r, c);
                    if (!t.isEmpty()) {
                        // Cells marked Modificado are written in red.
                        p.setPen(cl.Modificado ? QColor(255, 0, 0) : QColor(0, 0, 0));
                        const int align = col.Align == scenter ? Qt::AlignHCenter : col.Align == sRigth ? Qt::AlignRight : Qt::AlignLeft;
                        QRect tr = area;
                        tr.setRight(tr.right() - 4 + 4); // text area already leaves the right margin
                        // a text longer than its column ends in "…"; the whole text is its tooltip
                        p.drawText(tr, align | Qt::AlignVCenter, fm.elidedText(t, Qt::ElideRight, tr.width()));
                    }
                }
            }
            p.restore();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// scrolling

long nGrid::RowPlus() const
{
    return (m_allowEdit && m_allowInsert && m_maxRows > 0 && m_maxRows < m_rows) ? 1 : 0;
}

void nGrid::handleScrollVert()
{
    if (!m_redraw || m_bRequesting) return;
    bool v = false, h = false;
    neededBars(v, h);
    // layoutGrid stores the new bar flags and calls this function again, so the rest of the work
    // is done in that inner call and this one returns.
    if (v != m_vBar || h != m_hBar) {
        layoutGrid(); // rows added or removed bring or take a bar
        return;
    }
    if (!m_vBar) {
        m_vScroll->setEnabled(false);
        m_vScroll->setRange(0, 0); // every row fits: none stays scrolled off the top
        return;
    }
    if (m_vScroll->pageStep() != m_rowsVisibles) m_vScroll->setPageStep(int(m_rowsVisibles));
    const long total = m_rows + RowPlus();
    if (m_rowsVisibles < total) {
        // The highest position puts the last row at the bottom: 50 rows with 10 in view give 40,
        // which shows rows 41 to 50.
        const long max = total - m_rowsVisibles;
        if (!m_vScroll->isEnabled()) {
            m_vScroll->setRange(0, int(max));
            m_vScroll->setValue(0);
            m_vScroll->setEnabled(true);
        } else {
            m_vScroll->setRange(0, int(max)); // lowers the position when above the new maximum
        }
    } else {
        m_vScroll->setEnabled(false);
    }
}

void nGrid::handleScrollHoriz()
{
    bool v = false, h = false;
    neededBars(v, h);
    if (v != m_vBar || h != m_hBar) {
        layoutGrid(); // widths or visibility changed bring or take a bar
        return;
    }
    if (!m_hBar) {
        m_hScroll->setEnabled(false);
        m_hScroll->setRange(0, 0); // the columns fit: none stays shifted
        return;
    }
    // Finds the first column past the fixed ones, counting only visible columns. It stays 0 when
    // there are no such columns, and the bar then starts at the grid's left edge.
    long firstScroll = 0;
    int visibles = 0;
    for (long c = 1; c <= m_cols; ++c) {
        if (m_columns[c - 1].Visible) ++visibles;
        if (visibles > m_fixCols) {
            firstScroll = c;
            break;
        }
    }
    const int b = m_borderStyle == 1 ? 1 : 0;
    const long avail = width() - 2 * b - (m_vBar ? m_vScroll->sizeHint().width() : 0);
    const long overflow = columnsRight() - avail; // above 0: the bar shows only then
    const int left = b + int(firstScroll ? m_columns[firstScroll - 1].Left : 0);
    // The bar spans just the part that scrolls: it starts where the first scrolling column does
    // and ends at the surface's right edge, with a minimum of 10 pixels.
    m_hScroll->setGeometry(left, m_pic->geometry().bottom() + 1, qMax(10, b + m_pic->width() - left), m_hScroll->height());
    if (m_hScroll->isEnabled()) {
        // Changing only the maximum keeps the current position, and Qt lowers it if it no longer
        // fits.
        m_hScroll->setMaximum(int(overflow));
    } else {
        m_hScroll->setRange(0, int(overflow));
        m_hScroll->setValue(0);
        m_hScroll->setEnabled(true);
    }
}

void nGrid::EnsureRowVisible(long r)
{
    if (r < 1 || r > m_rows) return;
    const long p = m_vScroll->value();
    // A row above the view becomes the top one, and a row below it becomes the bottom one, so the
    // view moves no further than needed. With 10 rows in view from the top, row 15 sets the bar to
    // 5 and shows rows 6 to 15.
    if (p >= r) {
        m_vScroll->setValue(int(r - 1));
    } else if (p + m_rowsVisibles < r) {
        // setValue cannot go past the maximum, so the maximum is raised first when the range does
        // not reach the row yet.
        if (m_vScroll->maximum() < r - m_rowsVisibles) {
            m_vScroll->setMaximum(int(r - m_rowsVisibles));
            m_vScroll->setValue(m_vScroll->maximum());
        } else {
            m_vScroll->setValue(int(r - m_rowsVisibles));
        }
    } else {
        // The bar does not move in this case and so gives no valueChanged signal; the repaint has
        // to be asked for directly.
        repaintRows();
    }
}

void nGrid::EnsureColVisible(long c)
{
    if (c < 1 || c > m_cols || !m_columns[c - 1].Visible || isFixedCol(c) || !m_hBar) return;
    long f = -1;
    int visibles = 0;
    for (long i = 1; i <= m_cols; ++i) {
        if (m_columns[i - 1].Visible) ++visibles;
        if (visibles > m_fixCols) {
            f = i - 1;
            break;
        }
    }
    if (f < 0 || c <= f) return;
    // The fixed columns cover this many pixels at the left, so a scrolling column is in full view
    // only from here on.
    const long w = f > 0 ? m_columns[f - 1].Left + m_columns[f - 1].Width : 0;
    const long v = m_pic->width();
    const long p = m_hScroll->value();
    const GridColumn& col = m_columns[c - 1];
    // One position, computed once: its right edge in view, unless that hides its left edge (a
    // column wider than the rows' room shows from its left edge).
    long to = p;
    // With Left 300, Width 100 and a room of 250 the bar goes to 148. The test for the left edge
    // comes second and therefore wins for a column wider than the room.
    if (col.Left + col.Width - to > v) to = col.Left + col.Width - v - 2;
    if (col.Left - to < w) to = col.Left - w;
    if (to == p) return;
    // setValue runs hScrolled before it returns. The flag stops that call from asking for the
    // column's position again while it is being set.
    m_bScrollingTo = true;
    m_hScroll->setValue(int(to));
    m_bScrollingTo = false;
}

void nGrid::hScrolled()
{
    if (m_allowEdit && m_bRowEdit && m_lCol > 0) {
        // If the user drags the bar while a cell is open, the view is brought back to that cell's
        // column. The editors are placed after this, from the bar's final position.
        if (!m_bScrollingTo) EnsureColVisible(m_lCol);
        placeEditorsAfterScroll();
        QCoreApplication::processEvents();
    }
    // The offset is read from the bar here, after processEvents, because events handled there may
    // have moved it. Header and rows must use the same value or the titles would stand over the
    // wrong columns.
    m_hdr->setOffset(m_hScroll->value());
    repaintRows();
}

void nGrid::placeEditorsAfterScroll()
{
    if (m_lCol < 1 || m_lCol > m_cols) return;
    const GridColumn& col = m_columns[m_lCol - 1];
    const long shift = cellShift(m_lCol);
    // Just the horizontal place changes; the row has not moved, so the editor's own y is kept.
    if (m_stxt->isVisible()) m_stxt->move(int(col.Left - shift - 1), m_stxt->y());
    if (m_schk->isVisible()) {
        long x = col.Left - shift + 2;
        if (col.Align == scenter) x = col.Left - shift + (col.Width - 13) / 2;
        else if (col.Align == sRigth) x = col.Left + col.Width - shift - 16;
        m_schk->move(int(x), m_schk->y());
    }
}

QVariant nGrid::Refresh()
{
    if (m_bRowEdit && m_frameMoveable)
        if (QWidget* f = findFrame(0)) f->move(-1, f->y());
    for (long c = 1; c <= m_cols; ++c) m_hdr->HeaderName(int(c), m_columns[c - 1].Header);
    repaintRows();
    return {};
}

// ---------------------------------------------------------------------------------------------
// sorting

namespace {
// A cell value as a sort key: numbers (and Empty, Booleans, dates) before texts.
struct SortKey {
    bool text = false;
    double num = 0;
    QString str;
};
SortKey valueKey(const QVariant& v)
{
    SortKey k;
    // Null and invalid values keep the default key, the number 0, so they sort between -1 and 1 as
    // equal to 0.
    if (!v.isValid() || v.isNull()) return k;
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        k.text = true;
        k.str = v.toString();
        return k;
    // Each date type has its own unit: days for a date, milliseconds for the other two. Keys are
    // therefore comparable in time only among values of the same type.
    case QMetaType::QDate: k.num = double(v.toDate().toJulianDay()); return k;
    case QMetaType::QDateTime: k.num = double(v.toDateTime().toMSecsSinceEpoch()); return k;
    case QMetaType::QTime: k.num = double(v.toTime().msecsSinceStartOfDay()); return k;
    default: k.num = v.toDouble(); return k;
    }
}
// -1, 0, 1 as the value comparison gives it
int compareKeys(const SortKey& a, const SortKey& b)
{
    // The kind decides before the content, so the number 9 comes before the text "1" in ascending
    // order. Texts are then compared with regard to case, unlike in compareTexts.
    if (a.text != b.text) return a.text ? 1 : -1;
    if (a.text) {
        const int c = a.str.compare(b.str);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    return a.num < b.num ? -1 : a.num > b.num ? 1 : 0;
}
int compareTexts(const QString& a, const QString& b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}
} // namespace

void nGrid::SwapRows(long a, long b)
{
    if (a == b) return;
    // Cells and row colour move together, and m_row follows its row to the new place, so the same
    // record stays selected through a sort. Both rows must lie between 1 and m_rows, since nothing
    // is checked here, and no repaint is asked for.
    for (long c = 1; c <= m_cols; ++c) std::swap(cell(a, c), cell(b, c));
    std::swap(m_rowColor[a - 1], m_rowColor[b - 1]);
    if (m_row == a) m_row = b;
    else if (m_row == b) m_row = a;
}

void nGrid::NewSort(long c, bool asc)
{
    // the row count decides (a grid showing one row still sorts)
    if (m_rows <= 1 || c < 1 || c > m_cols) return;
    const long n = m_rows;
    const bool text = m_columns[c - 1].EditType == ColAlfabetico;
    // Selection sort semantics (the first smallest, or for values in descending order the last
    // largest, of the rows not yet placed goes next), found in O(log n) per step with a
    // tournament tree over the current order.
    QVector<SortKey> keys(n);
    QVector<QString> folded(text ? n : 0);
    for (long r = 1; r <= n; ++r) {
        if (text) folded[r - 1] = cell(r, c).Value.toString();
        else keys[r - 1] = valueKey(cell(r, c).Value);
    }
    auto cmp = [&](long a, long b) { // rows a, b (0-based original rows)
        return text ? compareTexts(folded[a], folded[b]) : compareKeys(keys[a], keys[b]);
    };
    QVector<long> idx(n);
    for (long i = 0; i < n; ++i) idx[i] = i;
    // better(pa, pb) with pa < pb positions: which one the scan keeps
    auto pick = [&](long pa, long pb) -> long {
        // -1 marks an empty leaf or a position already placed; the other side then wins without a
        // comparison.
        if (pa < 0) return pb;
        if (pb < 0) return pa;
        const int k = cmp(idx[pb], idx[pa]);
        // On equal texts the earlier position stays, in both directions. On equal values the
        // earlier one stays in ascending order but the later one wins in descending order: two
        // rows holding 5 compare as 0, and (0 < 0) == false picks pb.
        if (text) return (asc ? k < 0 : k > 0) ? pb : pa;
        return ((k < 0) == asc) ? pb : pa;
    };
    // The leaves are rounded up to a power of two so that node t has its children at 2t and 2t +
    // 1. Five rows give 8 leaves at 8 to 15, the last three of them empty, and the winner is at
    // node 1.
    long size = 1;
    while (size < n) size <<= 1;
    QVector<long> tree(2 * size, -1);
    // A change at one position affects only the nodes between its leaf and the root, so just that
    // path is recomputed.
    auto rebuild = [&](long pos) {
        long t = (pos + size) / 2;
        while (t >= 1) {
            tree[t] = pick(tree[2 * t], tree[2 * t + 1]);
            t /= 2;
        }
    };
    for (long i = 0; i < n; ++i) tree[size + i] = i;
    for (long t = size - 1; t >= 1; --t) tree[t] = pick(tree[2 * t], tree[2 * t + 1]);
    for (long i = 0; i < n - 1; ++i) {
        const long best = tree[1];
        if (best != i) {
            // The tree holds positions, not rows. After the exchange the leaf for best is
            // unchanged but stands for another row, so its path must be played again or it would
            // keep an outdated winner.
            std::swap(idx[i], idx[best]);
            rebuild(best);
        }
        tree[size + i] = -1; // position i is placed
        rebuild(i);
    }
    // move each row to its place with the fewest exchanges
    QVector<long> pos(n + 1);
    // idx tells which original row goes to each place; pos is the inverse, the final place of each
    // original row.
    for (long r = 1; r <= n; ++r) pos[idx[r - 1] + 1] = r;
    for (long r = 1; r <= n - 1; ++r) {
        // Each exchange puts the row now at r into its final place b, and r then takes over what
        // stood at b. If rows 1, 2 and 3 belong at 2, 3 and 1, exchanging 1 with 2 and then 1 with
        // 3 settles all three.
        while (pos[r] != r) {
            const long b = pos[r];
            SwapRows(r, b);
            pos[r] = pos[b];
            pos[b] = b;
        }
    }
}

int nGrid::compareRows(long c, long a, long b, bool asc) const
{
    int k;
    if (m_columns[c - 1].EditType == ColAlfabetico)
        k = compareTexts(cell(a, c).Value.toString(), cell(b, c).Value.toString());
    else
        k = compareKeys(valueKey(cell(a, c).Value), valueKey(cell(b, c).Value));
    // Negating leaves equal rows at 0, so they compare as equal in both directions.
    return asc ? k : -k;
}

void nGrid::quickSort(long c, bool asc, long lo, long hi)
{
    const long mid = (lo + hi) / 2;
    // The pivot is a copy because SwapRows may move the cell it came from during the partition.
    const GridCell pivot = cell(mid, c);
    const bool text = m_columns[c - 1].EditType == ColAlfabetico;
    auto cmpPivot = [&](long r, bool pivotFirst) {
        int k = text ? compareTexts(cell(r, c).Value.toString(), pivot.Value.toString())
                     : compareKeys(valueKey(cell(r, c).Value), valueKey(pivot.Value));
        // Descending order reverses the comparison, and pivotFirst reverses it once more, so both
        // scans can test for below 0: i stops at a row not before the pivot, j at one not after
        // it.
        if (!asc) k = -k;
        return pivotFirst ? -k : k;
    };
    long i = lo, j = hi;
    // Both scans also stop on rows equal to the pivot and exchange them, so equal rows may change
    // their order. Afterwards j is below i, and the two parts are sorted separately.
    while (i <= j) {
        while (cmpPivot(i, false) < 0 && i < hi) ++i;
        while (cmpPivot(j, true) < 0 && j > lo) --j;
        if (i <= j) {
            SwapRows(i, j);
            ++i;
            --j;
        }
    }
    if (lo < j) quickSort(c, asc, lo, j);
    if (i < hi) quickSort(c, asc, i, hi);
}

bool nGrid::SortColumn(long p_lCol, bool p_bAsc, long p_lLow, long p_lHi)
{
    // The tests depend on their order: a range ending at row 1 or lower has nothing to sort and
    // succeeds whatever the column, while a range such as 3 to 3 fails. The caller repaints, as
    // neither this function nor quickSort does.
    if (p_lHi <= 1) return true;
    if (p_lLow >= p_lHi) return false;
    if (p_lCol < 1 || p_lCol > m_cols || p_lLow < 1 || p_lHi > m_rows) return false;
    quickSort(p_lCol, p_bAsc, p_lLow, p_lHi);
    return true;
}

void nGrid::headerClick(int& h)
{
    if (!m_allowSort) return;
    // A second click on the same column turns the direction round; a click on another column keeps
    // the direction last used.
    if (h == m_lSortCol) m_bSortAsc = !m_bSortAsc;
    m_lSortCol = h;
    NewSort(h, m_bSortAsc);
    m_hdr->HeaderSort(h, m_bSortAsc);
    // SwapRows has carried the selection along with its record, so the view moves to wherever that
    // record has gone.
    if (m_row > 0) EnsureRowVisible(m_row);
    else m_vScroll->setValue(0);
    repaintRows();
}

// ---------------------------------------------------------------------------------------------
// keyboard and mouse

void nGrid::moveSelRow(long d)
{
    long target = m_row + d;
    // The limits apply one after the other. With 20 rows, inserting allowed, RowPlus 0 and 10 rows
    // in view, a page down from row 18 aims at 28, is cut to 21 and then to 20. With only 3 rows
    // it can reach row 4, the place of a new row.
    target = qMin(target, m_allowInsert ? m_rows + 1 : m_rows);
    if (m_rows + RowPlus() >= m_rowsVisibles) target = qMin(target, m_rows + RowPlus());
    else target = qMin(target, m_rowsVisibles);
    // The floor comes last, so on an empty grid the selection becomes 1 although no such row
    // exists; keyPress and keyDown allow for that.
    if (target < 1) target = 1;
    if (target == m_row) return;
    m_lPrevRow = m_row;
    m_row = target;
    const long p = m_vScroll->value();
    if (target > p + m_rowsVisibles) {
        // The maximum is raised before the move because Qt would otherwise hold the bar back and
        // leave the target out of view.
        if (m_vScroll->maximum() < target - m_rowsVisibles) m_vScroll->setMaximum(int(target - m_rowsVisibles));
        m_vScroll->setValue(int(target - m_rowsVisibles));
    } else if (target <= p) {
        m_vScroll->setValue(int(target - 1));
    } else {
        // Without scrolling, redrawing the old and the new row is enough. In the other branches
        // the bar's signal repaints the whole surface.
        drawRow(m_lPrevRow);
        drawRow(m_row);
    }
    long r = m_row;
    emit Click(r);
}

void nGrid::keyDown(QKeyEvent* e)
{
    int code = vbKeyCode(e);
    int shift = vbShift(e->modifiers());
    emit KeyDown(code, shift);
    // Down on a grid with no row starts one, as Insert does: an empty grid is a capture's start
    if (code == 40 && m_rows == 0 && !m_bRowEdit && m_allowEdit && m_allowInsert && shift == 0) code = 45;
    switch (code) {
    case 45: {
        if (m_row < 1 || m_rows == 0) m_row = 1;
        long r = m_row;
        bool cancel = false;
        // Insert is emitted before m_allowInsert is looked at, so a window hears the key even on a
        // grid that does not insert rows itself. Delete below works the same way.
        emit Insert(r, cancel);
        if (!cancel && m_allowInsert) {
            m_bNewRow = true;
            RequestEdit(m_row);
            repaintRows();
        }
        break;
    }
    // F3 adds a row after the last one, wherever the selection is, and does so without emitting
    // Insert.
    case 114:
        if (m_allowInsert) {
            m_bNewRow = true;
            RequestEdit(m_rows + 1);
            repaintRows();
        }
        break;
    case 46: {
        long r = m_row;
        bool cancel = false;
        emit Delete(r, cancel);
        if (!cancel && m_allowDelete) {
            RemoveRow(m_row);
            // Removing the last row would leave the selection past the end: from row 5 of 5 it
            // steps back to 4, and to 0 when the grid becomes empty.
            if (m_row > m_rows) {
                m_row = m_rows;
                repaintRows();
            }
        }
        break;
    }
    case 36:
        if (m_row != 1) {
            m_lPrevRow = m_row;
            m_row = 1;
            if (m_vScroll->value() > 0) m_vScroll->setValue(0);
            else {
                drawRow(m_lPrevRow);
                drawRow(1);
            }
            long r = m_row;
            emit Click(r);
        }
        break;
    case 35: {
        const long target = m_rows + RowPlus();
        if (m_row != target) {
            m_lPrevRow = m_row;
            m_row = target;
            if (target > m_rowsVisibles) {
                const long endPos = m_rows + RowPlus() - m_rowsVisibles;
                // When the bar already stands at the end it sends no signal, so the rows are
                // repainted directly to move the highlight.
                if (m_vScroll->value() != endPos) m_vScroll->setValue(int(endPos));
                else repaintRows();
            } else {
                drawRow(m_lPrevRow);
                drawRow(m_row);
            }
            long r = m_row;
            emit Click(r);
        }
        break;
    }
    case 40: moveSelRow(1); break;
    case 38: moveSelRow(-1); break;
    case 34: moveSelRow(m_rowsVisibles); break;
    case 33: moveSelRow(-m_rowsVisibles); break;
    default: break;
    }
    // the character part of the key
    int ascii = 0;
    // Enter and Escape are taken from the key code because their text is a control character below
    // 32, which the last test rejects. For the A key the code is 65, while the character is 97 or
    // 65 depending on Shift.
    if (code == 13) ascii = 13;
    else if (code == 27) ascii = 27;
    else if (!e->text().isEmpty() && e->text().at(0).unicode() >= 32) ascii = e->text().at(0).unicode();
    if (ascii) keyPress(ascii);
}

void nGrid::keyPress(int ascii)
{
    emit KeyPress(ascii);
    if (ascii == 13) {
        long r = m_row;
        emit Enter(r);
        if (m_allowEdit) {
            if (m_row < 1) m_row = 1; // an emptied grid's row
            // A selection past the last row is brought to exactly m_rows + 1 and marked as new, so
            // Enter there starts a new row instead of editing one.
            if (m_row > m_rows && m_allowInsert) {
                m_row = m_rows + 1;
                m_bNewRow = true;
            }
            // An existing row opens at the column last clicked. The starting column is cleared
            // after the request so that a later one does not inherit it.
            if (!m_bNewRow) m_lColInicio = m_lColClic;
            RequestEdit(m_row);
            m_lColInicio = 0;
        }
    } else if (ascii == 27) {
        NewModule::SendKeyShiftTab(m_pic);
    }
}

QString nGrid::cutText(const QPoint& pos)
{
    if (m_rowHeight <= 0) return {};
    long top = topRow();
    if (m_bRowEdit && m_frameLines > 0 && top + m_drawLines < m_row + m_frameLines)
        top = m_row + m_frameLines - m_drawLines;
    // The row is found from the drawn top and the row height, just as paintRows places it.
    const long r = top + pos.y() / m_rowHeight + 1;
    if (r < 1 || r > m_rows) return {};
    const long hshift = m_hScroll->isVisible() ? m_hScroll->value() : 0;
    for (long c = 1; c <= m_cols; ++c) {
        const GridColumn& col = m_columns[c - 1];
        if (!col.Visible || col.EditType == ColCheckBox) continue;
        const long x = col.Left - (isFixedCol(c) ? 0 : hshift);
        if (pos.x() < x || pos.x() >= x + col.Width) continue;
        const QString t = FormatText(r, c);
        // The room is the column's width less 4, the same as paintRows leaves for the text, so the
        // tooltip appears when the text is cut. In a column 60 wide, a text of 57 pixels gives a
        // tooltip and one of 56 does not.
        return QFontMetrics(m_pic->font()).horizontalAdvance(t) > col.Width - 4 ? t : QString();
    }
    return {};
}

void nGrid::mouseDownRows(const QPoint& pos)
{
    // The edit is ended before m_row changes, while it still names the row being edited.
    if (m_bRowEdit) CancelEdit(true);
    // 0 means that no column was hit. keyPress later uses this value as the column where Enter
    // starts editing.
    m_lColClic = 0;
    long last = 0;
    for (long c = 1; c <= m_cols; ++c) {
        const GridColumn& col = m_columns[c - 1];
        if (!col.Visible) continue;
        last = c;
        const long x = col.Left - cellShift(c);
        if (pos.x() >= x && pos.x() < x + col.Width) m_lColClic = c;
    }
    // the last column is drawn on to the grid's right edge: a click there is on it
    if (m_lColClic == 0 && last > 0 && pos.x() >= m_columns[last - 1].Left - cellShift(last) + m_columns[last - 1].Width)
        m_lColClic = last;
    const double lineH = double(m_pic->height()) / double(m_rowsVisibles);
    long r = m_vScroll->value() + long(pos.y() / lineH) + 1;
    // A click below the rows selects the last row, or the place after it when inserting is
    // allowed. On an empty grid this gives 1 with inserting and 0 without.
    r = qMin(r, m_allowInsert ? m_rows + 1 : m_rows);
    m_lPrevRow = m_row;
    if (r != m_row) {
        m_row = r;
        repaintRows();
    }
}

void nGrid::focusInEvent(QFocusEvent*)
{
    m_pic->setFocus();
}

void nGrid::gridFocusIn()
{
    m_bHasFocus = true;
    // back on a grid whose row is still open: the clerk goes on in the cell being typed
    if (m_bRowEdit && !findFrame(0))
        QMetaObject::invokeMethod(
            this,
            [this] {
                // isHidden tells whether the editor itself was hidden, whereas isVisible would
                // also be false while a parent is not shown.
                QWidget* editor = !m_stxt->isHidden() ? static_cast<QWidget*>(m_stxt) : !m_schk->isHidden() ? m_schk : nullptr;
                if (m_bRowEdit && editor && QApplication::focusWidget() == m_pic) editor->setFocus(Qt::OtherFocusReason);
            },
            Qt::QueuedConnection);
    repaintRows();
    long id = m_helpId;
    emit HelpIdEvent(id);
    // The text is looked up after HelpIdEvent has been emitted and goes to the help bar only after
    // HelpText, so handlers of both signals run before it is shown.
    QString text = NewModule::formHelp(int(id), int(m_helpStatus));
    emit HelpText(text);
    NewModule::WriteHelpBar(text);
}

// A row being typed stays open while the clerk is elsewhere (a message, a picker, the window's
// save button): what was typed is ended by the window's save (RowEditEnd) or given back by the
// clerk (Escape, a click on the rows), never dropped because the focus moved.
void nGrid::gridFocusOut()
{
    // paintRows reads this flag for the highlight, so it must change before the repaint; the
    // current row then looks like the others unless m_alwaysHighLight is set.
    m_bHasFocus = false;
    repaintRows();
}

bool nGrid::eventFilter(QObject* o, QEvent* e)
{
    return QWidget::eventFilter(o, e);
}
