/*
 * Keeps an ordered list of column headers, numbered from 1, and paints them as one strip with a
 * sort mark. Left edges are stored as if nothing were scrolled: computeLefts must follow a change
 * of order, width or visibility, and the paint and headerAt subtract the offset for headers that
 * scroll. Visible headers are counted from the left to tell which stay fixed. The paint, the fit
 * check and the width calculation share textRoom and shownLine, so they agree on when a caption is
 * cut.
 */
#include "nHeader.h"
#include "nControlFactory.h"

TRELMIC_REGISTER_CONTROL(nHeader)

#include <QMouseEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

nHeader::nHeader(QWidget* parent) : QWidget(parent)
{
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // The paint fills the whole rectangle itself, so Qt need not erase it first; pixels left
    // unpainted would be undefined.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Each edge is built on the one before, so those ahead of from must already be right. A hidden
// header has an edge but adds no width: widths 100, 50 (hidden) and 80 give 0, 100 and 100.
void nHeader::computeLefts(int from)
{
    if (from < 1) from = 1;
    for (int i = from; i <= m_items.size(); ++i) {
        if (i == 1) {
            m_items[0].Left = 0;
            continue;
        }
        const HeaderItem& prev = m_items[i - 2];
        m_items[i - 1].Left = prev.Left + (prev.Visible ? prev.Width : 0);
    }
}

void nHeader::AddHeader(const QString& sHeader, long iHeaderId, int iWidth, int iAlign, bool bVisible, int Position)
{
    HeaderItem h;
    h.Caption = QString(sHeader).replace(QLatin1String("\r\n"), QLatin1String("|"));
    h.CaptionId = iHeaderId;
    h.Width = iWidth;
    h.Align = iAlign;
    h.Visible = bVisible;
    int at = m_items.size() + 1;
    // A position outside the list appends: with 3 headers, 0 or 4 puts the new one fourth, while 2
    // pushes the old second to third.
    if (Position >= 1 && Position <= m_items.size()) at = Position;
    m_items.insert(at - 1, h);
    computeLefts(at);
    redrawIfAllowed();
}

void nHeader::DeleteHeader(int Position)
{
    if (Position < 1 || Position > m_items.size()) return;
    // Removing the only header goes through Clear, which also sets the scroll offset back to 0.
    if (m_items.size() == 1) {
        Clear();
        return;
    }
    m_items.removeAt(Position - 1);
    computeLefts(1);
    redrawIfAllowed();
}

void nHeader::Clear()
{
    m_offset = 0;
    m_items.clear();
    redrawIfAllowed();
}

void nHeader::HeaderName(int n, const QString& name)
{
    if (n < 1 || n > m_items.size()) return;
    m_items[n - 1].Caption = name;
    redrawIfAllowed();
}

void nHeader::HeaderNameId(int n, long id)
{
    if (n < 1 || n > m_items.size()) return;
    m_items[n - 1].CaptionId = id;
    redrawIfAllowed();
}

void nHeader::HeaderAlign(int n, int align)
{
    if (n < 1 || n > m_items.size()) return;
    m_items[n - 1].Align = align;
    redrawIfAllowed();
}

void nHeader::HeaderWidth(int n, int width)
{
    if (n < 1 || n > m_items.size()) return;
    m_items[n - 1].Width = width;
    // Header n's own edge does not depend on its width, so only the later ones are recomputed; for
    // the last header the loop does nothing.
    computeLefts(n + 1);
    redrawIfAllowed();
}

void nHeader::HeaderVisible(int n, bool visible)
{
    if (n < 1 || n > m_items.size()) return;
    m_items[n - 1].Visible = visible;
    computeLefts(n + 1);
    redrawIfAllowed();
}

void nHeader::HeaderSort(int iHeader, bool bSort)
{
    // The number is stored unchecked: 0 matches no header, so no mark is painted.
    m_sortHeader = iHeader;
    m_sortAsc = bSort;
    redrawIfAllowed();
}

void nHeader::setOffset(int v)
{
    if (v < 0) return;
    m_offset = v;
    redrawIfAllowed();
}

void nHeader::setLines(int v)
{
    if (v <= 0) return;
    m_lines = v;
    // Two lines of a font 13 pixels high give 34.
    setFixedHeight(fontMetrics().height() * m_lines + 8);
}

void nHeader::setFixed(int v)
{
    if (v == m_fixed) return;
    m_fixed = v;
    // Repaints even while redrawing is off, as it does not go through redrawIfAllowed.
    update();
}

void nHeader::setSReDraw(bool v)
{
    // Tested before the new flag is stored, so only the step from off to on repaints and shows
    // what changed meanwhile.
    if (v && !m_redraw) update();
    m_redraw = v;
}

bool nHeader::isFixed(int n) const
{
    int visibles = 0;
    for (int i = 1; i <= n && i <= m_items.size(); ++i)
        if (m_items[i - 1].Visible) ++visibles;
    // n must be a valid number, as it is used as an index here. Hidden headers take no fixed
    // place: with m_fixed 2 and header 1 hidden, headers 2 and 3 are fixed.
    return m_items[n - 1].Visible && visibles <= m_fixed;
}

int nHeader::headerAt(const QPoint& p) const
{
    if (p.y() < 1 || p.y() > height() - 1) return 0;
    int visibles = 0;
    for (int i = 1; i <= m_items.size(); ++i) {
        const HeaderItem& h = m_items[i - 1];
        if (!h.Visible) continue;
        ++visibles;
        const int shift = visibles <= m_fixed ? 0 : m_offset;
        const int l = h.Left - shift;
        // Both edges count as inside, so the left header wins a shared one: of two 100 wide,
        // unscrolled, x 100 gives header 1. Fixed headers come first in the loop and so win over
        // scrolled ones that have slid beneath them.
        if (p.x() >= l && p.x() <= l + h.Width) return i;
    }
    return 0;
}

int nHeader::textRoom(int n, int width) const
{
    // Two pixels stay free on each side: a column of 100 gives 96, or 85 with the sort mark.
    int room = width - 4;
    if (n == m_sortHeader) room -= 11; // the sort mark takes its place beside the text
    return room;
}

QString nHeader::shownLine(const QString& l, int room) const
{
    // The paint elides on the text's fractional width: a title whose rounded width just fits may
    // still lose its last letter, so both the paint and the checks decide here.
    return fontMetrics().elidedText(l, Qt::ElideRight, room);
}

bool nHeader::Fits(int n) const
{
    if (n < 1 || n > m_items.size()) return true;
    const HeaderItem& h = m_items[n - 1];
    const int room = textRoom(n, h.Width);
    for (const QString& l : h.Caption.split(QLatin1Char('|')))
        if (shownLine(l, room) != l) return false;
    // the lines must show too; a pixel or two of their leading may go
    return (h.Caption.count(QLatin1Char('|')) + 1) * fontMetrics().height() <= height() + 2;
}

int nHeader::wholeWidth(int n) const
{
    if (n < 1 || n > m_items.size()) return 0;
    const QFontMetricsF fm(font(), this);
    int width = 0;
    for (const QString& l : m_items[n - 1].Caption.split(QLatin1Char('|'))) {
        if (l.isEmpty()) continue;
        int w = int(std::ceil(fm.horizontalAdvance(l)));
        while (shownLine(l, w) != l) ++w; // the paint's own measure has the last word
        width = std::max(width, w);
    }
    // Adds back what textRoom takes away, whatever the present width: a text of 50 pixels needs
    // 54, or 65 in the sorted header.
    return width + (m_items[n - 1].Width - textRoom(n, m_items[n - 1].Width));
}

bool nHeader::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(e);
        const int n = headerAt(he->pos());
        if (n > 0 && !Fits(n)) QToolTip::showText(he->globalPos(), QString(m_items[n - 1].Caption).replace(QLatin1Char('|'), QLatin1Char(' ')), this);
        else QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

void nHeader::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    // Click takes a non-const reference, so the number has to be in a variable.
    int h = headerAt(e->position().toPoint());
    if (h > 0) emit Click(h);
}

void nHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int W = width(), H = height();
    p.fillRect(rect(), QColor(233, 229, 217));
    p.fillRect(0, H - 1, W, 1, QColor(195, 191, 179));
    p.setPen(Qt::black);
    const QFontMetrics fm = fontMetrics();

    // right edge of the fixed headers: the scrolled ones are clipped there
    int fixedRight = 0;
    int lastVisible = 0;
    int visibles = 0;
    // A first pass, as the drawing needs both results from its first header on. With m_fixed 2 and
    // visible widths 60 and 40, fixedRight becomes 100.
    for (int i = 1; i <= m_items.size(); ++i) {
        if (!m_items[i - 1].Visible) continue;
        lastVisible = i;
        if (++visibles <= m_fixed) fixedRight = m_items[i - 1].Left + m_items[i - 1].Width;
    }
    visibles = 0;
    for (int i = 1; i <= m_items.size(); ++i) {
        const HeaderItem& h = m_items[i - 1];
        if (!h.Visible) continue;
        const bool fixed = ++visibles <= m_fixed;
        const int shift = fixed ? 0 : m_offset;
        const QRect r(h.Left - shift + 2, 1, h.Width - 4, H - 2);
        p.save();
        // Keeps captions that have scrolled left from painting over the fixed ones. The restore
        // below ends the clip before the next header.
        if (!fixed && m_fixed > 0) p.setClipRect(QRect(fixedRight, 0, W - fixedRight, H));
        const int flags = (h.Align == scenter ? Qt::AlignHCenter : h.Align == sRigth ? Qt::AlignRight : Qt::AlignLeft) |
                          Qt::AlignVCenter;
        const QString caption = QString(h.Caption).replace(QLatin1Char('|'), QLatin1Char('\n'));
        QRect textRect = r;
        if (i == m_sortHeader && h.Align == sRigth) textRect.setRight(textRect.right() - 11);
        // a caption longer than its column ends in "…" line by line; the whole one is its tooltip
        QStringList lines = caption.split(QLatin1Char('\n'));
        for (QString& l : lines) l = shownLine(l, textRoom(i, h.Width));
        p.drawText(textRect, flags, lines.join(QLatin1Char('\n')));
        if (i == m_sortHeader) {
            const QString first = caption.section(QLatin1Char('\n'), 0, 0);
            const int cw = fm.horizontalAdvance(first);
            int x = h.Left - shift;
            // For a column of 100 and a first line of 40 pixels, the mark starts 88 from the
            // column's left edge when right-aligned, 69 when centred and 47 when left-aligned.
            if (h.Align == sRigth) x += h.Width - 12;
            else if (h.Align == scenter) x += (h.Width - cw - 6) / 2 + cw + 2;
            else x += cw + 5 + 2;
            const int lines = caption.count(QLatin1Char('\n')) + 1;
            const int textTop = (H - lines * fm.height()) / 2;
            // Centres the mark on the first line, not on the whole block: with H 34 and two lines
            // of 13, textTop is 4 and y is 8.
            const int y = textTop + (fm.height() - 5) / 2;
            for (int k = 0; k < 5; ++k) {
                // Five rows, 9, 7, 5, 3 and 1 pixels wide, make a triangle pointing down; the
                // other branch reverses them to point up.
                if (m_sortAsc) p.fillRect(x + k, y + k, 9 - 2 * k, 1, Qt::black);
                else p.fillRect(x + 4 - k, y + k, 1 + 2 * k, 1, Qt::black);
            }
        }
        p.restore();
        if (i != lastVisible) {
            const int sx = h.Left + h.Width - shift;
            // The clip is gone by now, so a scrolled separator is compared with fixedRight here,
            // or it would show among the fixed headers.
            if (sx >= 2 && sx <= W - 2 && (fixed || m_fixed == 0 || sx > fixedRight))
                p.fillRect(sx - 2, 1, 1, H - 3, QColor(207, 207, 207));
        }
    }
}
