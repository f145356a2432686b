/*
 * Draws a row of command buttons beside a progress bar and runs mouse, keyboard and focus input
 * against one selected position. The style picks a row of button codes; positions count from 1,
 * with 0 for no selection, while codes index the caption table. Mouse and keyboard activation both
 * end in DoClick(), which keeps the focus state steady while slots run. For the bar, setFillMax()
 * starts a run and must precede its values, DrawBar() decides whether a new value is worth
 * showing, and computeBar() stores the sizes that paintEvent() draws.
 */
#include "nNavigation.h"
#include "NewModule.h"
#include "nControlFactory.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

TRELMIC_REGISTER_CONTROL(nNavigation)

namespace {
struct ButtonDef {
    const char* caption;
    const char* help;
};
// Indexed by the OptionButtons codes, so the entries must stay in that enum's order. The letter
// after & becomes the button's access key.
const ButtonDef kButtons[] = {{"&Cancelar", "Cancelar"}, {"&Aceptar", "Ok"},    {"&Imprimir", "Imprimir"},
                              {"&Regresar", "Regresar"}, {"&Generar", "Generar"}, {"&Salir", "Salir"},
                              {"&Grabar", "Grabar"},     {"&Entrar", "In"},      {"&Eliminar", "Eliminar"}};
// Indexed by the OptionStyles values, with the codes of each row in order from left to right. A
// new style needs a row here and a higher limit in buildButtons() and setStyle().
const QVector<int> kStyles[] = {{NavPrint, navback}, {NavOK, navcancel},   {NavGenerate, navcancel}, {NavOK, NavExit},
                                {NavIn, NavExit},    {NavSave, navcancel}, {navback},                {NavSave, navcancel, navback},
                                {NavExit},           {NavDelete, navback}, {navcancel}};
int roundEven(double x)
{
    // 2.5 gives 2 and 3.5 gives 4 in the default rounding mode.
    return int(std::nearbyint(x)); // halves to even
}
QChar accessLetter(int code)
{
    const QString c = QString::fromLatin1(kButtons[code].caption);
    const int i = c.indexOf(QLatin1Char('&'));
    // A caption without a letter to mark yields a null QChar, which still takes up a place in
    // m_accessKeys.
    return i >= 0 && i + 1 < c.size() ? c.at(i + 1).toUpper() : QChar();
}
} // namespace

nNavigation::nNavigation(QWidget* parent) : QWidget(parent)
{
    QFont f(QStringLiteral("Tahoma"), 8);
    f.setBold(true);
    setFont(f);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends moves only while a button is held, and hovering would not light
    // up a button.
    setMouseTracking(true);
    buildButtons();
    resize(400, 48);
}

void nNavigation::buildButtons()
{
    if (m_style < 0 || m_style > Cancel_Only) return;
    m_buttons = kStyles[m_style];
    m_accessKeys.clear();
    // One character is added for each button, so an index in this string is also an index in
    // m_buttons: Ok_Cancel gives "AC", and C at index 1 means position 2.
    for (int code : m_buttons) m_accessKeys += accessLetter(code);
}

void nNavigation::setStyle(int v)
{
    if (v < 0 || v > Cancel_Only) return; // keeps the buttons it has
    m_style = v;
    // The old position may not exist in the new row, so the selection goes back to the first
    // button.
    m_selected = 1;
    buildButtons();
    update();
}

// The 0 returned for no selection is also navcancel's code; a caller that must tell them apart has
// to look at the position, as DoHelpBar() does.
int nNavigation::Selected() const
{
    return m_selected >= 1 && m_selected <= m_buttons.size() ? m_buttons[m_selected - 1] : 0;
}

void nNavigation::setSelected(int code)
{
    const int i = int(m_buttons.indexOf(code));
    // A code that the current style doesn't have leaves the selection unchanged.
    if (i >= 0) m_selected = i + 1;
    update();
}

void nNavigation::setBorderStyle(int v)
{
    m_borderStyle = v;
    update();
}

void nNavigation::setBorderColor(const QColor& v)
{
    m_borderColor = v;
    update();
}

void nNavigation::setBackColor(const QColor& v)
{
    m_backColor = v;
    update();
}

void nNavigation::setFillCaption(const QString& v)
{
    m_fillCaption = v;
    update();
}

QString nNavigation::buttonCaption(int position) const
{
    const int code = buttonCode(position);
    return code >= 0 ? QString::fromLatin1(kButtons[code].caption) : QString();
}

QRect nNavigation::buttonRect(int position) const
{
    const int n = int(m_buttons.size());
    // Positions are counted back from the right edge: in a strip 400 wide with two buttons, the
    // first starts at 192 and the second at 296, ending 10 pixels before the edge.
    return QRect(width() - (n - position + 1) * 104, height() - 38, 94, 30);
}

QSize nNavigation::sizeHint() const
{
    return QSize(int(m_buttons.size()) * 104 + 12, 44);
}

// The inner width that a full bar fills: 400 wide with two buttons gives R = 187 and a width of
// 180. paintEvent() computes the same R and must stay in step. The result is negative when the
// buttons leave no room.
int nNavigation::barWidth() const
{
    const int R = width() - int(m_buttons.size()) * 104 - 5;
    return R - 7;
}

// ---------------------------------------------------------------------------------------------
// progress bar

void nNavigation::setFillMax(long v)
{
    m_fillMax = v;
    // Value and painted sizes restart together: DrawBar() repaints mainly on growth, so sizes left
    // from an earlier run would hold back the new one.
    m_fillValue = 0;
    m_barShown = true;
    m_paintedFill = 0;
    m_paintedPercent = 0;
    update();
}

void nNavigation::setFillValue(long v)
{
    m_fillValue = v;
    DrawBar();
}

void nNavigation::FillAdd()
{
    ++m_fillValue;
    DrawBar();
}

void nNavigation::FillShow()
{
    m_barShown = true;
    update();
}

void nNavigation::FillHide()
{
    m_barShown = false;
    update();
}

void nNavigation::FillTerminar()
{
    // Only raises the value, so one already past the maximum is kept. Unlike DrawBar(), this
    // doesn't process pending events.
    if (m_fillValue < m_fillMax) m_fillValue = m_fillMax;
    computeBar();
    update();
}

void nNavigation::computeBar()
{
    // A hidden bar or a maximum not above 0 keeps the last painted sizes, and the division below
    // is never reached with 0.
    if (!m_barShown || m_fillMax <= 0) return;
    const int bw = barWidth();
    // With a width of 180, 25 of 50 gives 90. The inner qMax keeps the upper bound from falling
    // below 0 when the strip is too narrow.
    m_paintedFill = qBound(0, roundEven(double(m_fillValue) / double(m_fillMax) * bw), qMax(0, bw));
    if (m_fillStyle == fbPorcentaje) m_paintedPercent = qMin(100, roundEven(double(m_fillValue) * 100.0 / double(m_fillMax)));
}

void nNavigation::repaintBar()
{
    // The sizes must be computed before events run, since the paint event takes them from the
    // members.
    computeBar();
    ++m_barRepaints;
    update();
    // Slots run from here may change this object's state, so nothing after this call relies on
    // values read earlier.
    QCoreApplication::processEvents(); // lets a cancel click reach the window
}

void nNavigation::DrawBar()
{
    // A maximum of 0 would divide by zero below, and reaching the maximum is shown even if
    // rounding hides the last step.
    if (m_fillMax == 0 || m_fillValue == m_fillMax) {
        repaintBar();
        return;
    }
    if (m_fillStyle == fbPorcentaje) {
        const int p = qMin(100, roundEven(double(m_fillValue) * 100.0 / double(m_fillMax)));
        // Skips values that don't raise the whole percentage: with a maximum of 1000, 6 rounds to
        // 1% and repaints, while 7 to 14 don't.
        if (p > m_paintedPercent) repaintBar();
        return;
    }
    const int bw = barWidth();
    const int w = qMin(bw, roundEven(double(m_fillValue) / double(m_fillMax) * bw));
    if (w > m_paintedFill) repaintBar();
}

QString nNavigation::barText() const
{
    switch (m_fillStyle) {
    // Uses the percentage stored at the last computeBar(), whereas the value styles below read the
    // current value.
    case fbPorcentaje: return QString::number(m_paintedPercent) + QLatin1Char('%');
    case fbValor: return QString::number(m_fillValue);
    case fbValordelal: return QString::number(m_fillValue) + QStringLiteral(" / ") + QString::number(m_fillMax);
    case fbTexto: return m_fillText;
    default: return {};
    }
}

// ---------------------------------------------------------------------------------------------
// drawing

void nNavigation::paintEvent(QPaintEvent*)
{
    if (m_buttons.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    const int W = width();
    p.fillRect(rect(), m_backColor);
    if (m_borderStyle != OptionsLineNone) {
        p.fillRect(0, 0, W, 1, m_borderColor);
        if (m_borderStyle == OptionsLineDoble) p.fillRect(0, 2, W, 4, m_borderColor);
    }
    for (int i = 1; i <= m_buttons.size(); ++i) {
        const QRect r = buttonRect(i);
        // The face picks the look: 0 plain, 1 thick outline, 2 thick outline with light fill, 3
        // dark fill with white text, 4 light fill with thin outline. During a press only the
        // selected button can differ from 0, and it turns dark only while the pointer is over it.
        int face = 0;
        if (m_pressed) face = i == m_selected ? (i == m_hover ? 3 : 1) : 0;
        else if (i == m_selected && i == m_hover) face = m_focused ? 2 : 4;
        else if (i == m_selected) face = m_focused ? 1 : 0;
        else if (i == m_hover) face = 4;
        const QColor fill = face == 3 ? QColor(51, 64, 124) : (face == 2 || face == 4) ? QColor(255, 247, 222) : QColor(246, 246, 240);
        p.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath path;
        path.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 15, 15);
        p.fillPath(path, fill);
        p.setPen(QPen(QColor(51, 64, 124), (face == 1 || face == 2 || face == 3) ? 2 : 1));
        p.drawPath(path);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRect(r.left() + 4, r.top() + 2, 25, 25));
        p.setBrush(Qt::NoBrush);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(face == 3 ? Qt::white : Qt::black);
        p.drawText(QRect(r.left() + 32, r.top(), 62, r.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                   buttonCaption(i));
    }
    if (!m_barShown) return;
    const int R = W - int(m_buttons.size()) * 104 - 5;
    // caption line
    p.fillRect(QRect(QPoint(5, 10), QPoint(R, 23)), QColor(255, 254, 249));
    p.setPen(Qt::black);
    p.drawText(QRect(5, 10, qMax(0, R - 5), 14), Qt::AlignLeft | Qt::AlignTop, m_fillCaption);
    // the bar
    p.setPen(QColor(51, 64, 124));
    // QRect built from two points includes both corners, and the pen adds a pixel; taking 1 off
    // puts the frame's right line on column R.
    p.drawRect(QRect(QPoint(5, 24), QPoint(R, 40)).adjusted(0, 0, -1, -1));
    if (m_fillMax <= 0) return;
    const int bw = R - 7;
    const int fw = m_paintedFill;
    // Both end columns are included, so a full bar, with fw equal to R - 7, ends at R - 1, just
    // inside the frame.
    p.fillRect(QRect(QPoint(6, 25), QPoint(6 + fw, 39)), QColor(255, 204, 102));
    if (m_fillStyle == fbNinguno) return;
    const QString text = barText();
    const int tw = QFontMetrics(font()).horizontalAdvance(text) + 5;
    int x = 10;
    switch (m_fillAlign) {
    // The text ends at the edge of the fill but never starts before 10: fw 90 and tw 40 give 56.
    // fbRight_Auto instead starts just after the fill, until the right end stops it.
    case fbLeft_Auto: x = qMax(10, 6 + fw - tw); break;
    case fbLeft: x = 10; break;
    case fbCenter: x = roundEven((bw - tw) / 2.0); break;
    case fbRight: x = bw - tw; break;
    case fbRight_Auto: x = qMin(6 + fw + 5, bw - tw); break;
    default: break;
    }
    // Clears the rest of the bar and must come before the text, which may lie over it.
    if (fw < bw) p.fillRect(QRect(QPoint(7 + fw, 25), QPoint(R - 1, 39)), QColor(255, 254, 249));
    p.setPen(Qt::black);
    p.drawText(QRect(x, 25, tw + 5, 15), Qt::AlignLeft | Qt::AlignVCenter, text);
}

// ---------------------------------------------------------------------------------------------
// input

int nNavigation::buttonAt(const QPoint& pt) const
{
    for (int i = 1; i <= m_buttons.size(); ++i) {
        QPainterPath path;
        // Qt limits the radii to half the sides, here 47 and 15, so the area that reacts is an
        // ellipse inside the button and its outer corners don't count.
        path.addRoundedRect(QRectF(buttonRect(i)), 47, 47);
        if (path.contains(QPointF(pt))) return i;
    }
    return 0;
}

void nNavigation::DoHelpBar()
{
    int code = Selected();
    // Selected() alone can't show that nothing is selected, so the position is tested before the
    // help word is used.
    if (m_selected < 1) return;
    QString word = QString::fromLatin1(kButtons[code].help);
    // A directly connected slot can replace the word before it goes to the help bar.
    emit HelpText(code, word);
    NewModule::WriteHelpBar(word);
}

void nNavigation::DoClick(int position)
{
    if (position < 1 || position > m_buttons.size()) return;
    // While this is set, focus events are ignored, so a slot that opens a window doesn't lose the
    // selection.
    m_busy = true;
    int code = m_buttons[position - 1];
    emit Click(code);
    m_busy = false;
    // A focus loss ignored during the slots is applied now; otherwise the strip would go on
    // looking focused.
    if (!hasFocus() && m_focused) focusOutEvent(nullptr);
}

void nNavigation::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    const int b = buttonAt(e->position().toPoint());
    if (!b) return;
    // Help is announced only when the selection moves, not on each press of the same button.
    if (b != m_selected) {
        m_selected = b;
        DoHelpBar();
    }
    m_pressed = true;
    m_hover = b;
    update();
}

void nNavigation::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !m_pressed) return;
    // The press is cleared before DoClick(), so slots that process events don't find the button
    // still held.
    m_pressed = false;
    m_hover = 0;
    update();
    // Releasing away from the pressed button cancels the click.
    if (buttonAt(e->position().toPoint()) == m_selected) DoClick(m_selected);
}

void nNavigation::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    // Qt keeps sending moves to the widget while a button is held, so the pointer can be outside
    // here.
    if (!rect().contains(pt)) {
        if (m_hover) {
            m_hover = 0;
            update();
        }
        return;
    }
    const int b = buttonAt(pt);
    if (b != m_hover) {
        m_hover = b;
        update();
    }
}

void nNavigation::leaveEvent(QEvent*)
{
    if (!m_pressed && m_hover) {
        m_hover = 0;
        update();
    }
}

bool nNavigation::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab walk the buttons first, then leave the strip
    const int n = int(m_buttons.size());
    const int s = m_selected + (next ? 1 : -1);
    // With two buttons, Tab moves from 1 to 2 and the next Tab hands over to QWidget, which moves
    // the focus on. Returning true below tells Qt that the key was used up.
    if (s < 1 || s > n) return QWidget::focusNextPrevChild(next);
    m_selected = s;
    DoHelpBar();
    update();
    return true;
}

void nNavigation::keyPressEvent(QKeyEvent* e)
{
    const int n = int(m_buttons.size());
    switch (e->key()) {
    case Qt::Key_Right:
        // Left and Right wrap around within the strip, while Up and Down go through
        // focusNextPrevChild() and can leave it.
        m_selected = m_selected >= n ? 1 : m_selected + 1;
        update();
        DoHelpBar();
        return;
    case Qt::Key_Left:
        m_selected = m_selected <= 1 ? n : m_selected - 1;
        update();
        DoHelpBar();
        return;
    case Qt::Key_Down: focusNextPrevChild(true); return;
    case Qt::Key_Up: focusNextPrevChild(false); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_pressed = false;
        update();
        DoClick(m_selected);
        return;
    default: break;
    }
    // Access letters work without Alt and in either case, since the typed text is upper-cased
    // before the lookup.
    const QString t = e->text().toUpper();
    if (t.size() == 1) {
        const int i = int(m_accessKeys.indexOf(t.at(0)));
        if (i >= 0) {
            m_selected = i + 1;
            m_focused = true;
            int id = m_helpId;
            emit HelpIdEvent(id);
            NewModule::formHelp(m_helpId, 0);
            update();
            DoHelpBar();
            DoClick(m_selected);
            return;
        }
    }
    e->ignore();
}

void nNavigation::focusInEvent(QFocusEvent*)
{
    // A focus return during a click, or after an access key has already marked the strip focused,
    // must not announce the help again.
    if (m_busy || m_focused) return;
    m_focused = true;
    // A selection made beforehand, for example by setSelected(), is kept; otherwise the first
    // button is taken.
    if (m_selected == 0) m_selected = 1;
    update();
    int id = m_helpId;
    emit HelpIdEvent(id);
    NewModule::formHelp(m_helpId, 0);
    DoHelpBar();
}

void nNavigation::focusOutEvent(QFocusEvent*)
{
    if (m_busy) return;
    m_focused = false;
    // Clearing the selection makes the next entry by focus start at the first button, whichever
    // direction it comes from.
    m_selected = 0;
    update();
}
