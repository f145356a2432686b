/*
 * Draws a row of tabs and keeps the page of the selected one placed over the client area below it.
 * A choice by setter, mouse or arrow key sets m_selected first and then runs DoClick, which hides
 * the bound pages, lets fitSelected place and show the chosen one, and raises Click. bindFrame
 * finds a page by name when it is first needed and remembers it in the tab. Painting measures the
 * tabs and records the hit rectangles that the mouse handler tests. The expected order is
 * readProperties, then FormLoad; from then on moves and resizes place the page again.
 */
#include "nTabStrip.h"
#include "nControlFactory.h"
#include "nCtlSupport.h"
#include "nFrame.h"

TRELMIC_REGISTER_CONTROL(nTabStrip)

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

nTabStrip::nTabStrip(QWidget* parent) : QWidget(parent)
{
    // out of the tab order: the strip gets the focus only by a click
    setFocusPolicy(Qt::ClickFocus);
    // The row height, the client area and the tabs without a width of their own are all measured
    // from this font.
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // There is at least one tab from here on: setTabs refuses 0, RemoveTab refuses the last one
    // and readProperties raises the count to 1.
    m_tabs.resize(1);
}

// Tab numbers start at 1 and the vector at 0, hence tab - 1; valid() is tested first, so a bad
// number never reaches the vector.
QString nTabStrip::Caption(int tab) const { return valid(tab) ? m_tabs[tab - 1].caption : QString(); }
long nTabStrip::CaptionId(int tab) const { return valid(tab) ? m_tabs[tab - 1].captionId : 0; }
QString nTabStrip::Frame(int tab) const { return valid(tab) ? m_tabs[tab - 1].frame : QString(); }
long nTabStrip::TabWidth(int tab) const { return valid(tab) ? m_tabs[tab - 1].width : 0; }
// A number outside 1..Tabs reads as not enabled.
bool nTabStrip::TabEnabled(int tab) const { return valid(tab) && !m_tabs[tab - 1].disabled; }
QRect nTabStrip::tabRect(int tab) const { return valid(tab) ? m_tabs[tab - 1].hit : QRect(); }
// Null until bindFrame has found the widget, and null again once that widget is destroyed, since
// bound is a QPointer.
QWidget* nTabStrip::boundFrame(int tab) const { return valid(tab) ? m_tabs[tab - 1].bound.data() : nullptr; }

// A name is kept once, in the order of first change, however often the property is set before
// takeChanged.
void nTabStrip::changed(const QString& name)
{
    if (!m_changed.contains(name)) m_changed << name;
}

QStringList nTabStrip::takeChanged()
{
    QStringList out;
    out.swap(m_changed);
    return out;
}

void nTabStrip::setCaption(int tab, const QString& v)
{
    if (!valid(tab)) return;
    m_tabs[tab - 1].caption = v;
    changed(QStringLiteral("Caption%1").arg(tab));
    update();
}

void nTabStrip::setCaptionId(int tab, long v)
{
    if (!valid(tab)) return;
    m_tabs[tab - 1].captionId = v;
    changed(QStringLiteral("CaptionId%1").arg(tab));
    update();
}

// Stores the name without looking for the widget; trimming makes a blank name count as no frame in
// bindFrame.
void nTabStrip::setFrame(int tab, const QString& v)
{
    if (!valid(tab)) return;
    m_tabs[tab - 1].frame = v.trimmed();
    changed(QStringLiteral("Frame%1").arg(tab));
}

// Width 0 means that paintEvent measures the caption instead.
void nTabStrip::setTabWidth(int tab, long v)
{
    if (!valid(tab)) return;
    m_tabs[tab - 1].width = v;
    changed(QStringLiteral("TabWidth%1").arg(tab));
    update();
}

void nTabStrip::setTabEnabled(int tab, bool v)
{
    if (!valid(tab)) return;
    m_tabs[tab - 1].disabled = !v;
    changed(QStringLiteral("TabEnabled%1").arg(tab));
    // m_selected is assigned directly because setTabSelected would refuse a disabled tab 1 and
    // would raise no Click if tab 1 were already selected.
    if (!v && tab == m_selected) {
        m_selected = 1; // even when tab 1 is disabled itself
        update();
        DoClick();
    }
    update();
}

void nTabStrip::setEnabled(bool v)
{
    // QWidget::setEnabled is not virtual: a call through a QWidget pointer reaches the base alone
    // and records no change.
    QWidget::setEnabled(v);
    changed(QStringLiteral("Enabled"));
    update();
}

void nTabStrip::setBackColor(long v)
{
    m_backColor = v;
    changed(QStringLiteral("BackColor"));
    update();
}

void nTabStrip::setBorderStyle(int v)
{
    m_borderStyle = v;
    changed(QStringLiteral("BorderStyle"));
    update();
}

void nTabStrip::setTabs(int v)
{
    if (v <= 0) return;
    // a tab with a caption is never dropped silently
    for (int i = Tabs(); i > v; --i) {
        // The check runs before the resize, so a refusal loses nothing: going from 5 tabs to 3
        // with a caption on tab 4 leaves all five.
        if (!m_tabs[i - 1].caption.trimmed().isEmpty()) {
            NewModule::MsgBox(QStringLiteral("Primero borrar el caption ") + m_tabs[i - 1].caption + QStringLiteral("."),
                              NewModule::vbExclamation, QStringLiteral("nTabStrip"));
            return;
        }
    }
    m_tabs.resize(v);
    // Keeps the selection inside the row: with tab 5 selected, a cut to 3 tabs selects tab 3.
    if (m_selected > v) m_selected = v;
    changed(QStringLiteral("Tabs"));
    update();
}

// Looks the window up once; ClientLeft and ClientTop answer 0 until it is known.
void nTabStrip::takeForm()
{
    if (!m_form) m_form = nCtl::hostForm(this);
}

void nTabStrip::setTabSelected(int v)
{
    takeForm();
    if (v == m_selected && valid(v)) {
        // selecting the selected tab raises no Click, but its page still takes the client area
        if (m_loaded) fitSelected();
        return;
    }
    if (!valid(v) || m_tabs[v - 1].disabled) return;
    // Must be set before DoClick, because fitSelected and the Click handlers read the new
    // selection.
    m_selected = v;
    update();
    DoClick();
    changed(QStringLiteral("TabSelected"));
}

// The new tab goes in at after + 1: with 3 tabs and after = 2, tab 3 moves to place 4 and the new
// one becomes tab 3. 0 inserts at the front, and a number past the end appends.
void nTabStrip::AddTab(int after, const QString& caption, long captionId, const QString& frame)
{
    if (after < -1) return;
    if (after > Tabs()) after = Tabs();
    const int k = after + 1;
    m_tabs.resize(Tabs() + 1);
    // Runs from the last tab down, so each source is read before it is overwritten.
    for (int i = Tabs(); i >= k + 1 && i >= 2; --i) {
        Tab& t = m_tabs[i - 1];
        const Tab& prev = m_tabs[i - 2];
        t.caption = prev.caption;
        t.captionId = prev.captionId;
        t.frame = prev.frame;
        t.width = prev.width;
    }
    if (k == 0) {
        // -1: every tab moved one place right and tab 1 is left blank
        m_tabs[0].caption.clear();
        m_tabs[0].captionId = 0;
        m_tabs[0].frame.clear();
        m_tabs[0].width = 0;
    } else {
        m_tabs[k - 1].caption = caption;
        m_tabs[k - 1].captionId = captionId;
        m_tabs[k - 1].frame = frame.trimmed();
    }
    changed(QStringLiteral("Tabs"));
    update();
}

void nTabStrip::RemoveTab(int tab)
{
    if (!valid(tab) || Tabs() < 2) return;
    // Check before shifting: a refused removal must leave every caption where it was.
    const QString lastCaption = m_tabs.last().caption;
    // The last tab is tested, not the one being removed, because setTabs below drops the last
    // place and would refuse it while it has a caption.
    if (!lastCaption.trimmed().isEmpty()) {
        NewModule::MsgBox(QStringLiteral("Primero borrar el caption ") + lastCaption + QStringLiteral("."),
                          NewModule::vbExclamation, QStringLiteral("nTabStrip"));
        return;
    }
    // Closes the gap from the left: removing tab 2 of 4 copies 3 to 2 and 4 to 3, and place 4 is
    // then dropped.
    for (int i = tab; i < Tabs(); ++i) {
        Tab& t = m_tabs[i - 1];
        const Tab& next = m_tabs[i];
        t.caption = next.caption;
        t.captionId = next.captionId;
        t.frame = next.frame;
        t.width = next.width;
    }
    setTabs(Tabs() - 1);
}

int nTabStrip::rowHeight() const
{
    return QFontMetrics(font()).boundingRect(QStringLiteral("1")).height();
}

// Must agree with paintEvent: with a row height of 10 the line under the tabs is at y 14, so the
// area starts at 15 and stops one pixel above the bottom border.
QRect nTabStrip::clientRect() const
{
    const int h = rowHeight();
    return QRect(x() + 1, y() + h + 5, width() - 2, height() - (h + 6));
}

long nTabStrip::ClientLeft() const { return m_form ? x() + 1 : 0; }
long nTabStrip::ClientTop() const { return m_form ? y() + rowHeight() + 5 : 0; }
// 15 twips to the pixel: a strip 102 pixels wide answers 100 * 15 = 1500.
long nTabStrip::ClientWidth() const { return long(width() - 2) * 15; }
long nTabStrip::ClientHeight() const { return long(height() - (rowHeight() + 6)) * 15; }

// Answers whether the tab has a live page, searching the window by object name if none is bound
// yet.
bool nTabStrip::bindFrame(int tab)
{
    if (!valid(tab)) return false;
    Tab& t = m_tabs[tab - 1];
    if (t.frame.isEmpty()) return false;
    QString name = t.frame;
    bool hasIndex = false;
    int index = 0;
    // A name may carry an index: "Page(2)" looks for "Page" with Index 2. A missing closing
    // bracket takes the rest of the text, and an index that is no number reads as 0.
    const int open = int(name.indexOf(QLatin1Char('(')));
    if (open >= 0) {
        const int close = int(name.indexOf(QLatin1Char(')'), open));
        index = int(name.mid(open + 1, close < 0 ? -1 : close - open - 1).trimmed().toDouble());
        hasIndex = true;
        name = name.left(open).trimmed();
    }
    if (t.bound) return true;
    QWidget* host = m_form ? m_form.data() : nCtl::hostForm(this);
    if (!host) return false;
    for (QWidget* w : host->findChildren<QWidget*>()) {
        if (w == this || w->objectName().compare(name, Qt::CaseInsensitive) != 0) continue;
        if (hasIndex) {
            // With an index given, a widget that has no Index property is passed over; without
            // one, the first widget of that name is taken.
            const QVariant ix = w->property("Index");
            if (!ix.isValid() || ix.toInt() != index) continue;
        }
        t.bound = w;
        break;
    }
    return bool(t.bound);
}

void nTabStrip::fitSelected()
{
    if (!valid(m_selected) || !bindFrame(m_selected)) return;
    QWidget* f = m_tabs[m_selected - 1].bound;
    QRect r = clientRect();
    // clientRect is in the coordinates of the strip's parent; a page with another parent needs the
    // corner converted to its own.
    if (f->parentWidget() && parentWidget() && f->parentWidget() != parentWidget())
        r.moveTopLeft(f->parentWidget()->mapFrom(parentWidget(), r.topLeft()));
    if (f->geometry() != r) f->setGeometry(r);
    f->raise();
    // isHidden, not isVisible: a page in a window that is not on screen yet is invisible without
    // being hidden.
    if (f->isHidden()) f->show();
}

// Works before FormLoad too, unlike the move and resize events.
void nTabStrip::Resize() { fitSelected(); }

QVariant nTabStrip::Refresh()
{
    update();
    return QVariant();
}

void nTabStrip::DoClick()
{
    // The selected page is hidden as well and shown again by fitSelected, so a frame named by two
    // tabs still ends up visible. Click comes last, when the new page is in place.
    for (int i = 1; i <= Tabs(); ++i) {
        if (bindFrame(i) && !m_tabs[i - 1].bound->isHidden()) m_tabs[i - 1].bound->hide();
    }
    fitSelected();
    emit Click();
}

void nTabStrip::FormLoad()
{
    takeForm();
    for (int i = 1; i <= Tabs(); ++i) {
        if (!bindFrame(i)) continue;
        QWidget* f = m_tabs[i - 1].bound;
        if (auto* page = qobject_cast<nFrame*>(f)) page->setTabStrip(true);
        else f->setProperty("TabStrip", true);
        if (i != m_selected) f->hide();
    }
    // the selected page is placed over the client area now, not at its own corner
    m_loaded = true;
    fitSelected();
}

void nTabStrip::readProperties(const QVariantMap& bag)
{
    const int n = qMax(1, bag.value(QStringLiteral("Tabs"), 1).toInt());
    // A new vector instead of a resize, so old bindings, hit rectangles and disabled flags are
    // dropped and the pages are looked up again.
    m_tabs = QVector<Tab>(n);
    // The base call keeps a load out of the list of changed properties.
    QWidget::setEnabled(bag.value(QStringLiteral("Enabled"), true).toBool());
    for (int i = 1; i <= n; ++i) {
        Tab& t = m_tabs[i - 1];
        t.caption = bag.value(QStringLiteral("Caption%1").arg(i)).toString();
        t.captionId = bag.value(QStringLiteral("CaptionId%1").arg(i), 0).toInt();
        t.frame = bag.value(QStringLiteral("Frame%1").arg(i)).toString().trimmed();
        t.width = bag.value(QStringLiteral("TabWidth%1").arg(i), 0).toInt();
    }
    m_backColor = bag.value(QStringLiteral("BackColor"), 16383743).toLongLong();
    m_borderStyle = bag.value(QStringLiteral("BorderStyle"), int(BorderSingle)).toInt();
    m_selected = 1;
    m_form = nCtl::hostForm(this);
    update();
}

QVariantMap nTabStrip::writeProperties() const
{
    QVariantMap bag;
    bag.insert(QStringLiteral("Tabs"), Tabs());
    bag.insert(QStringLiteral("Enabled"), isEnabled());
    bag.insert(QStringLiteral("TabSelected"), m_selected);
    for (int i = 1; i <= Tabs(); ++i) {
        const Tab& t = m_tabs[i - 1];
        bag.insert(QStringLiteral("Caption%1").arg(i), t.caption);
        // QVariant has no constructor for long, hence the casts to qlonglong.
        bag.insert(QStringLiteral("CaptionId%1").arg(i), qlonglong(t.captionId));
        bag.insert(QStringLiteral("Frame%1").arg(i), t.frame);
        bag.insert(QStringLiteral("TabWidth%1").arg(i), qlonglong(t.width));
    }
    bag.insert(QStringLiteral("BorderStyle"), m_borderStyle);
    bag.insert(QStringLiteral("BackColor"), qlonglong(m_backColor));
    return bag;
}

void nTabStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor border(158, 148, 142), bright(247, 247, 239), dark(221, 217, 205);
    const int W = width(), H = height();
    const int T = rowHeight() + 4;
    p.fillRect(0, 0, W, T, NewModule::TranslateColor(quint32(m_backColor)));
    switch (m_borderStyle) {
    case BorderNone: p.fillRect(0, T, W, 1, border); break;
    case BorderFixed:
        p.fillRect(0, T, W, 1, border);
        p.fillRect(0, H - 1, W, 1, border);
        break;
    default:
        p.setPen(border);
        p.drawRect(0, T, W - 1, H - T - 1);
        break;
    }
    const QFontMetrics fm(font());
    int x = 0;
    for (int i = 1; i <= Tabs(); ++i) {
        Tab& t = m_tabs[i - 1];
        // Measured again at each drawing, so the recorded hit rectangles follow a change of
        // caption or font after the next paint.
        const int w = t.width != 0 ? int(t.width) : fm.horizontalAdvance(t.caption) + 8;
        t.hit = QRect(x, 0, w, T + 1);
        p.setPen(border);
        p.drawRect(x, 0, w - 1, T);
        QRect in = t.hit.adjusted(1, 1, -1, -1);
        // One pixel more at the bottom covers the line under the selected tab and joins it to the
        // client area.
        if (i == m_selected) in.adjust(0, 0, 0, 1);
        p.fillRect(in, i == m_selected && isEnabled() ? bright : dark);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(x + 3, 3 + fm.ascent(), t.caption);
        x += w + 5;
    }
}

void nTabStrip::mousePressEvent(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    for (int i = 1; i <= Tabs(); ++i) {
        if (!m_tabs[i - 1].hit.contains(pt)) continue;
        if (i == m_selected || m_tabs[i - 1].disabled) return;
        m_selected = i;
        update();
        DoClick();
        return;
    }
}

void nTabStrip::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int step = e->key() == Qt::Key_Left ? -1 : 1;
        // Skips disabled tabs and stops at the end of the row without wrapping; if none is found
        // the selection stays, yet DoClick below still runs.
        for (int i = m_selected + step; valid(i); i += step) {
            if (!m_tabs[i - 1].disabled) {
                m_selected = i;
                break;
            }
        }
        update();
        DoClick();
        break;
    }
    case Qt::Key_Up:
    case Qt::Key_Escape: NewModule::SendKeyShiftTab(this); break;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter: NewModule::SendKeyTab(this); break;
    // An ignored key goes on to the parent widget, so this branch must leave before accept().
    default: e->ignore(); return;
    }
    e->accept();
}

void nTabStrip::focusInEvent(QFocusEvent*)
{
    m_hasFocus = true;
    update();
}

void nTabStrip::focusOutEvent(QFocusEvent*)
{
    m_hasFocus = false;
    update();
}

void nTabStrip::moveEvent(QMoveEvent*)
{
    // a page beside the strip follows it when a layout moves the strip
    if (m_loaded) fitSelected();
}

void nTabStrip::resizeEvent(QResizeEvent*)
{
    // Before FormLoad the pages keep their own geometry; ResizeEvent is raised either way, after
    // the page has been fitted.
    if (m_loaded) fitSelected();
    update();
    emit ResizeEvent();
}
