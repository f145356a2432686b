/*
 * Draws a push button by hand and turns mouse, keyboard and shortcut input into Click. Setters and
 * events store what changed and call ReDraw, which records the visual state (0 up, 2 pressed) and
 * schedules paintEvent; painting then chooses between disabled, raised and pressed looks. Colours
 * pass through SetColors, which derives the base shade the borders and gradients start from.
 * Hovering begins in mouseMoveEvent and is ended by a polling timer. Mouse, Enter and shortcut
 * clicks go through ClickAction, which needs m_lastButton to be 1, while the space bar clicks on
 * its release.
 */
#include "nButton.h"
#include "NewModule.h"
#include "clsPaintEffects.h"
#include "clsResources.h"
#include "nControlFactory.h"

TRELMIC_REGISTER_CONTROL(nButton)

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>
#include <cmath>

namespace {

// Text and shortcut letters of a standard button, kept apart because a button may answer to
// letters its caption doesn't mark.
struct StyleLook {
    const char* caption;
    // Each character becomes an Alt shortcut of its own: "AO" gives Alt+A and Alt+O, and an empty
    // text gives none.
    const char* keys;
};
// indexed by ButtonStyle; the icon row of Boton is the style less one
const StyleLook kLooks[] = {
    {"", ""},           {"&Aceptar", "AO"}, {"&Cancelar", "C"}, {"&Salir", "SX"},   {"&Cambiar", "M"},
    {"&Imprimir", "P"}, {"&Grabar", "G"},   {"&Importar", ""},  {"&Exportar", ""},  {"&Generar", "G"},
    {"&Regresar", ""},
};

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
// Centred texts and pictures depend on this for their exact pixel.
int roundEven(double v) { return int(std::nearbyint(v)); }

// Handles horizontal and vertical lines drawn rightwards or downwards; slanted or reversed
// coordinates draw nothing.
void line(QPainter& p, int x1, int y1, int x2, int y2, const QColor& c)
{
    // one pixel wide, the end point left out
    if (y1 == y2) {
        if (x2 > x1) p.fillRect(x1, y1, x2 - x1, 1, c);
    } else if (x1 == x2) {
        if (y2 > y1) p.fillRect(x1, y1, 1, y2 - y1, c);
    }
}

void frame(QPainter& p, int l, int t, int r, int b, const QColor& c)
{
    // outline of (l, t, r, b) with right and bottom outside
    if (r <= l || b <= t) return;
    p.fillRect(l, t, r - l, 1, c);
    p.fillRect(l, b - 1, r - l, 1, c);
    p.fillRect(l, t, 1, b - t, c);
    p.fillRect(r - 1, t, 1, b - t, c);
}

// Translates Qt keys to Visual Basic key codes, which keyPressEvent and the key signals work with.
// Letters and digits need no entry, as Qt numbers them by their ASCII capitals: Qt::Key_A is 65.
int vbKeyCode(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Tab: return 9;
    default: return e->key() & 0xFFFF;
    }
}

// Bit mask with Shift 1, Ctrl 2 and Alt 4, so Ctrl+Alt gives 6.
int vbShift(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

int vbButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// Sum of the buttons held, for move events: left and right together give 3. vbButton instead names
// the one button that caused a press or release.
int vbButtons(Qt::MouseButtons bs)
{
    return (bs & Qt::LeftButton ? 1 : 0) | (bs & Qt::RightButton ? 2 : 0) | (bs & Qt::MiddleButton ? 4 : 0);
}

} // namespace

nButton::nButton(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events would arrive only while a button is held, and hovering could
    // not start.
    setMouseTracking(true);
    m_overTimer.setInterval(50);
    connect(&m_overTimer, &QTimer::timeout, this, &nButton::OverTimerTick);
    SetColors();
}

// Takes a colour with red in the low byte and adds delta to its channels. With proportionalBlue
// the blue step is scaled by the blue present: (192, 192, 255) shifted by 48 gives 240, 240 and
// 255 + 63, cut to 255.
quint32 nButton::ShiftColor(quint32 color, int delta, bool proportionalBlue)
{
    int red = int(color % 256);
    int green = int((color / 256) % 256);
    int blue = int((color / 65536) % 256);
    red += delta;
    green += delta;
    blue += proportionalBlue ? delta * blue / 192 : delta; // C++ division truncates toward zero
    // One bound is enough, because channels start within 0 to 255 and a positive delta can only
    // pass the upper end, a negative one only the lower.
    auto clamp = [delta](int c) { return delta > 0 ? qMin(c, 255) : delta < 0 ? qMax(c, 0) : c; };
    red = clamp(red);
    green = clamp(green);
    blue = clamp(blue);
    return quint32(red + 256 * green + 65536 * blue);
}

QColor nButton::ShiftColor(const QColor& color, int delta, bool proportionalBlue)
{
    return NewModule::TranslateColor(ShiftColor(NewModule::oleColor(color), delta, proportionalBlue));
}

QString nButton::styleCaption(int style)
{
    if (style <= CustomButton || style > ReturnButton) return QString();
    return QString::fromUtf8(kLooks[style].caption);
}

QString nButton::shownCaption() const
{
    return m_style > CustomButton ? styleCaption(m_style) : m_caption;
}

// Choosing a standard style discards the button's own caption and pictures, and returning to the
// custom style does not bring them back. Numbers outside the range fall back to the custom style.
void nButton::setButtonStyle(int v)
{
    if (v < CustomButton || v > ReturnButton) v = CustomButton;
    m_style = v;
    if (v > CustomButton) {
        m_picture = QImage();
        m_pictureOver = QImage();
        m_caption.clear();
        // Standard buttons all start at 81 x 25 pixels.
        resize(1215 / 15, 375 / 15);
    }
    updateGeometry();
    SetAccessKeys();
    ReDraw(m_lastState, true);
}

// On a standard button the text is stored, but shownCaption goes on returning the caption of the
// style.
void nButton::setCaption(const QString& v)
{
    m_caption = v;
    updateGeometry();
    SetAccessKeys();
    ReDraw(0, true);
}

void nButton::setAlignment(int v)
{
    m_alignment = v;
    ReDraw(m_lastState, true);
}

void nButton::setAppearance(int v)
{
    m_appearance = v;
    ReDraw(m_lastState, true);
}

void nButton::setBorderStyle(int v)
{
    m_borderStyle = v;
    ReDraw(m_lastState, true);
}

void nButton::setBackColor(const QColor& v)
{
    m_backColor = v;
    // At design time the hover colour follows the face, so a button given one colour looks the
    // same under the pointer. A different BackOver must therefore be set after BackColor;
    // setForeColor works alike.
    if (m_designMode) m_backOver = v;
    SetColors();
    ReDraw(m_lastState, true);
}

void nButton::setBackOver(const QColor& v)
{
    m_backOver = v;
    SetColors();
    ReDraw(m_lastState, true);
}

void nButton::setForeColor(const QColor& v)
{
    m_foreColor = v;
    if (m_designMode) m_foreOver = v;
    SetColors();
    ReDraw(m_lastState, true);
}

void nButton::setForeOver(const QColor& v)
{
    m_foreOver = v;
    SetColors();
    ReDraw(m_lastState, true);
}

void nButton::setMaskColor(const QColor& v)
{
    m_maskColor = v;
    SetColors();
    ReDraw(m_lastState, true);
}

void nButton::setUseMaskColor(bool v)
{
    m_useMaskColor = v;
    const QImage& inUse = m_over ? m_pictureOver : m_picture;
    if (!inUse.isNull()) ReDraw(m_lastState, true);
}

void nButton::setPicture(const QImage& v)
{
    m_picture = v;
    updateGeometry();
    ReDraw(m_lastState, true);
}

void nButton::setPictureOver(const QImage& v)
{
    m_pictureOver = v;
    if (m_over) ReDraw(m_lastState, true);
}

void nButton::setCheckBoxBehaviour(bool v)
{
    m_checkBox = v;
    ReDraw(m_lastState, true);
}

// Sets the latch without emitting Click. The value is kept on a plain button too, but it shows
// only with check box behaviour.
void nButton::setValue(bool v)
{
    m_value = v;
    if (m_checkBox) ReDraw(0, true);
}

void nButton::setDisplayAsDefault(bool v)
{
    if (m_displayAsDefault == v) return;
    m_displayAsDefault = v;
    ReDraw(m_lastState, true);
}

// Either way a stored mouse icon is lost. Switching the hand off leaves pointer 1, the arrow, and
// not the pointer in use before.
void nButton::setHandPointer(bool v)
{
    m_handPointer = v;
    m_mouseIcon = QImage(); // the hand is the platform's own hand cursor
    if (v) {
        m_mousePointer = vbCustom;
        setCursor(Qt::PointingHandCursor);
    } else {
        m_mousePointer = 1;
        setCursor(Qt::ArrowCursor);
    }
}

void nButton::setMousePointer(int v)
{
    m_mousePointer = v;
    applyPointer();
}

void nButton::setMouseIcon(const QImage& v)
{
    m_mouseIcon = v;
    applyPointer();
}

// Pointer 0 removes the button's own cursor, so the parent's shows. The hand applies only to a
// custom pointer without an image; an image set later by setMouseIcon wins over it.
void nButton::applyPointer()
{
    if (m_mousePointer == 0) unsetCursor();
    else if (m_mousePointer == vbCustom && m_handPointer && m_mouseIcon.isNull()) setCursor(Qt::PointingHandCursor);
    else setCursor(NewModule::MousePointerCursor(m_mousePointer, m_mouseIcon));
}

// Works on a copy because a widget's font can be replaced but not edited in place. When setFont
// changes it, changeEvent updates the size hint as well.
void nButton::changeFont(const std::function<void(QFont&)>& change)
{
    QFont f = font();
    change(f);
    setFont(f); // the font change redraws
}

void nButton::setFontBold(bool v)
{
    changeFont([v](QFont& f) { f.setBold(v); });
}

void nButton::setFontItalic(bool v)
{
    changeFont([v](QFont& f) { f.setItalic(v); });
}

void nButton::setFontUnderline(bool v)
{
    changeFont([v](QFont& f) { f.setUnderline(v); });
}

void nButton::setFontName(const QString& v)
{
    changeFont([&v](QFont& f) { f.setFamily(v); });
}

void nButton::setFontSize(int v)
{
    if (v <= 0) return;
    changeFont([v](QFont& f) { f.setPointSize(v); });
}

// Fields are filled directly, not through their setters, because those have side effects: at
// design time setBackColor would overwrite BackOver, and setButtonStyle would clear the pictures
// and resize the button. The colours, shortcuts and picture are therefore brought up to date
// together at the end.
void nButton::readProperties(const QVariantMap& bag)
{
    auto get = [&bag](const char* name, const QVariant& def) { return bag.value(QString::fromLatin1(name), def); };
    m_caption = get("Caption", QString()).toString();
    const bool enabled = get("Enabled", true).toBool();
    if (bag.contains(QStringLiteral("Font"))) setFont(get("Font", QVariant()).value<QFont>());
    m_backColor = get("BackColor", QColor(192, 192, 255)).value<QColor>();
    m_backOver = get("BackOver", QColor(192, 192, 255)).value<QColor>();
    m_foreColor = get("ForeColor", QColor(0, 0, 0)).value<QColor>();
    m_foreOver = get("ForeOver", QColor(0, 0, 0)).value<QColor>();
    m_maskColor = get("MaskColor", QColor(255, 0, 255)).value<QColor>();
    m_mousePointer = get("MousePointer", 0).toInt();
    m_mouseIcon = get("MouseIcon", QImage()).value<QImage>();
    m_picture = get("Picture", QImage()).value<QImage>();
    m_pictureOver = get("PictureOver", QImage()).value<QImage>();
    m_useMaskColor = get("UseMaskColor", true).toBool();
    applyPointer();
    // through its setter, so that the pointer follows it; a button without the hand keeps the
    // pointer it was stored with
    m_handPointer = false;
    if (get("HandPointer", false).toBool()) setHandPointer(true);
    m_checkBox = get("CheckBoxBehaviour", false).toBool();
    m_value = get("Value", false).toBool();
    m_style = get("ButtonStyle", int(CustomButton)).toInt();
    m_helpId = long(get("HelpId", 0).toLongLong());
    setHelpStatus(get("HelpStatus", 0));
    m_borderStyle = get("BorderStyle", int(BorderSingle)).toInt();
    m_appearance = get("Appearance", int(Border3D)).toInt();
    m_alignment = get("Alignment", int(eCenter)).toInt();
    setEnabled(enabled);
    SetColors();
    SetAccessKeys();
    ReDraw(0, true);
}

// The defaults of the four properties written conditionally must stay equal to those in
// readProperties, or a value left out here would come back as another one.
QVariantMap nButton::writeProperties() const
{
    QVariantMap bag;
    auto put = [&bag](const char* name, const QVariant& v) { bag.insert(QString::fromLatin1(name), v); };
    put("Caption", m_caption);
    put("Enabled", isEnabled());
    put("Font", font());
    put("BackColor", m_backColor);
    put("BackOver", m_backOver);
    put("ForeColor", m_foreColor);
    put("ForeOver", m_foreOver);
    put("MaskColor", m_maskColor);
    put("MousePointer", m_mousePointer);
    put("MouseIcon", m_mouseIcon);
    put("Picture", m_picture);
    put("PictureOver", m_pictureOver);
    put("UseMaskColor", m_useMaskColor);
    put("HandPointer", m_handPointer);
    put("CheckBoxBehaviour", m_checkBox);
    put("Value", m_value);
    put("ButtonStyle", m_style);
    put("HelpId", qlonglong(m_helpId));
    if (m_helpStatus != 0) put("HelpStatus", qlonglong(m_helpStatus));
    if (m_borderStyle != BorderSingle) put("BorderStyle", m_borderStyle);
    if (m_appearance != Border3D) put("Appearance", m_appearance);
    if (m_alignment != eCenter) put("Alignment", m_alignment);
    return bag;
}

// Goes through text and double, so an empty or non-numeric value gives 0 and "2.7" gives 2.
void nButton::setHelpStatus(const QVariant& v)
{
    m_helpStatus = long(qint32(v.toString().trimmed().toDouble()));
}

void nButton::Refresh()
{
    SetColors();
    // ReDraw returns early while painting is off, so the flag has to be set before the call.
    m_painting = true;
    ReDraw(m_lastState, true);
}

// Must run after a change to the colour fields, as drawing reads these copies. m_base is the face
// lightened by 48, and the shades of borders and gradients are shifts of it.
void nButton::SetColors()
{
    m_face = m_backColor;
    m_text = m_foreColor;
    m_textOver = m_foreOver;
    m_mask = m_maskColor;
    m_base = ShiftColor(m_face, 48, true);
}

// A standard style brings its letters from kLooks; otherwise the letter after each single & is
// taken. Doubled marks stand for a literal & and are removed first: "&Save && E&xit" gives S and
// X.
void nButton::SetAccessKeys()
{
    m_accessKeys.clear();
    if (m_style > CustomButton) {
        for (const char* k = kLooks[m_style].keys; *k; ++k) m_accessKeys << QChar::fromLatin1(*k);
    } else {
        const QString c = QString(m_caption).remove(QStringLiteral("&&")).toUpper();
        if (c.size() > 1) {
            for (int i = 0; i + 1 < c.size(); ++i)
                if (c.at(i) == QLatin1Char('&')) m_accessKeys << c.at(i + 1);
        }
    }
    // The old shortcuts are deleted first; otherwise letters of an earlier caption would go on
    // clicking the button.
    qDeleteAll(m_shortcuts);
    m_shortcuts.clear();
    for (const QChar k : m_accessKeys) {
        auto* s = new QShortcut(QKeySequence(QStringLiteral("Alt+") + k), this);
        connect(s, &QShortcut::activated, this, [this] {
            // as a click does: the box being typed in ends its entry before the button acts
            if ((focusPolicy() & Qt::ClickFocus) && isEnabled() && !hasFocus()) setFocus(Qt::ShortcutFocusReason);
            // ClickAction acts only when the last button was the left one, so the shortcut has to
            // pose as it.
            m_lastButton = 1;
            ClickAction();
        });
        m_shortcuts << s;
    }
}

// Paints nothing itself: it notes the state and asks Qt for a paint event. Callers pass force when
// something other than state or caption has changed, such as colour, focus or hover, because the
// comparison doesn't see those. While painting is off the state is not recorded.
void nButton::ReDraw(int state, bool force)
{
    if (m_checkBox && m_value) state = 2; // a latched button always looks pressed
    if (!force && state == m_lastState && m_caption == m_lastCaption) return;
    if (!m_painting || height() == 0) return;
    m_lastState = state;
    m_lastCaption = m_caption;
    update();
}

// The latch is turned before Click is emitted, so handlers read the new value. repaint draws at
// once, where update would wait for the event loop and leave the old face on screen during a slow
// handler.
void nButton::ClickAction()
{
    if (m_lastButton != 1 || !isEnabled()) return;
    if (m_checkBox) m_value = !m_value;
    ReDraw(0, true);
    repaint();
    emit Click();
}

int nButton::reservedWidth() const
{
    if (m_style > CustomButton) return 16;
    if (!m_picture.isNull()) return m_picture.width();
    // without a picture a side alignment still needs a reserved width to place the text
    return m_alignment != eCenter ? 1 : 0;
}

// A text of 50 x 13 without a picture and centred gives 60 x 21. With a 16 x 16 picture it gives
// 50 + 20 + 10 = 80 by 24, which a standard style raises to 81 x 25. A picture without text needs
// just its width plus 8.
QSize nButton::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    const QString text = shownCaption();
    // the text as drawn: one line, mnemonic marks not counted
    const QSize t = text.isEmpty() ? QSize(0, 0)
                                   : fm.size(Qt::TextShowMnemonic, text);
    const int reserved = reservedWidth();
    const int picH = m_style > CustomButton ? 16 : m_picture.height();
    // captionRect leaves 4 px beside the reserved width and 2 px round the text; the border
    // and the pressed offset take one more
    int w = t.width() + (reserved > 0 ? reserved + 4 : 0) + 10;
    int h = qMax(t.height(), picH) + 8;
    if (text.isEmpty() && reserved > 0) w = reserved + 8;
    if (m_style > CustomButton) {
        w = qMax(w, 1215 / 15);
        h = qMax(h, 375 / 15);
    }
    return QSize(w, h);
}

QSize nButton::minimumSizeHint() const { return sizeHint(); }

// On an 81 x 25 button with a 16 pixel icon, a text of 40 x 13 starts at x 20, or at 37 when
// aligned right, and at y 6. Pressing moves it one pixel right and down. Without a reserved width
// it is centred: 41 / 2 = 20.5 rounds to 20.
QRect nButton::captionRect(int state) const
{
    const int w = width(), h = height();
    const int reserved = reservedWidth();
    const QRect m = fontMetrics().boundingRect(QRect(0, 0, qMax(0, w - reserved - 4), qMax(0, h - 4)),
                                               Qt::TextWordWrap | Qt::TextShowMnemonic, shownCaption());
    int left;
    if (reserved > 0) left = m_alignment == eRight ? w - m.width() - 4 : reserved + 4;
    else left = roundEven((w - m.width()) / 2.0);
    int top = roundEven((h - m.height()) / 2.0);
    if (state == 2) {
        ++left;
        ++top;
    }
    return QRect(left, top, m.width(), m.height());
}

// Mode 0 is the raised look, 1 the pressed one, shifted by a pixel like the caption, and 2 the
// disabled one. The result is null for a custom button without a picture.
QRect nButton::pictureRect(int mode) const
{
    if (m_style > CustomButton) return mode == 1 ? QRect(5, 5, 16, 16) : QRect(4, 4, 16, 16);
    if (m_picture.isNull()) return QRect();
    const int top = roundEven((height() - m_picture.height()) / 2.0);
    return mode == 1 ? QRect(5, top + 1, m_picture.width(), m_picture.height())
                     : QRect(4, top, m_picture.width(), m_picture.height());
}

// States 1 (hover) and 2 (pressed) use the hover text colour; 5 is the disabled look, whose colour
// is derived from the base and not from ForeColor.
void nButton::DrawCaption(QPainter& p, int state)
{
    QColor c = m_text;
    if (state == 1 || state == 2) c = m_textOver;
    else if (state == 5) c = ShiftColor(m_base, -104, true);
    p.setFont(font());
    p.setPen(c);
    p.drawText(captionRect(state), Qt::AlignHCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, shownCaption());
}

void nButton::DrawPictures(QPainter& p, int mode)
{
    auto& fx = clsPaintEffects::instance();
    if (m_style > CustomButton) {
        const QImage& boton = clsResources::instance().Boton;
        const QRect r = pictureRect(mode);
        // Icons are stacked in rows of 16 pixels without a row for the custom style, so style 3,
        // "&Salir", is read from row 32. The second column, at x 16, holds the disabled versions.
        const int row = (m_style - 1) * 16;
        fx.PaintTransparentStdPic(p, r.x(), r.y(), 16, 16, boton, mode == 2 ? 16 : 0, row, NewModule::magenta());
        return;
    }
    if (m_picture.isNull()) return;
    const QRect r = pictureRect(mode);
    if (mode == 0) {
        // The hover picture replaces the normal one while hovering, and in the pressed look
        // whenever there is one. The position still comes from m_picture, so a hover picture of
        // another height is not centred anew.
        const QImage& pic = (m_over && !m_pictureOver.isNull()) ? m_pictureOver : m_picture;
        fx.PaintTransparentStdPic(p, r.x(), r.y(), pic.width(), pic.height(), pic, 0, 0, m_mask);
    } else if (mode == 1) {
        const QImage& pic = m_pictureOver.isNull() ? m_picture : m_pictureOver;
        fx.PaintTransparentStdPic(p, r.x(), r.y(), pic.width(), pic.height(), pic, 0, 0, m_mask);
    } else {
        fx.PaintDisabledStdPic(p, r.x(), r.y(), m_picture.width(), m_picture.height(), m_picture, 0, 0, m_mask,
                               palette().color(QPalette::Light), palette().color(QPalette::Dark));
    }
}

// Draws face, gradient, caption, border and picture in that order, each over the one before. For
// hovering, BackOver is put in the place of BackColor until the end, so that the shades are
// derived from it; an early return added in between would leave the hover colour behind.
void nButton::paintEvent(QPaintEvent*)
{
    const int W = width(), H = height();
    if (H == 0) return;
    // the hover face uses BackOver while it is drawn
    const QColor savedBack = m_backColor;
    if (m_over) {
        m_backColor = m_backOver;
        SetColors();
    }
    int state = m_lastState;
    // The latch is tested again here because the value may have been set while painting was off,
    // when ReDraw does not record the state.
    if (m_checkBox && m_value) state = 2;
    // Read after the hover swap, so the shades below belong to the face being drawn.
    const QColor B = m_base;
    auto S = [](const QColor& c, int n) { return ShiftColor(c, n, true); };
    QPainter p(this);
    p.fillRect(0, 0, W, H, m_face);
    const QColor outer(0, 60, 115), corner(16, 77, 123);
    auto outerFrame = [&](const QColor& o, const QColor& c) {
        frame(p, 0, 0, W, H, o);
        p.fillRect(1, 1, 1, 1, c);
        p.fillRect(1, H - 2, 1, 1, c);
        p.fillRect(W - 2, 1, 1, 1, c);
        p.fillRect(W - 2, H - 2, 1, 1, c);
    };
    if (!isEnabled()) {
        p.fillRect(0, 0, W, H, S(B, -24));
        DrawCaption(p, 5);
        if (m_borderStyle == BorderSingle) outerFrame(S(B, -84), S(B, -72));
        DrawPictures(p, 2);
    } else if (state != 2) {
        // The face darkens downwards by up to 25 steps whatever the height. At a height of 25, row
        // 1 is one step darker than the base and row 24 is 24 steps; the last turn falls below the
        // widget and is clipped.
        if (m_appearance == Border3D)
            for (int i = 1; i <= H; ++i) line(p, 0, i, W, i, S(B, -roundEven(25.0 / H * i)));
        DrawCaption(p, m_over ? 1 : 0);
        if (m_borderStyle == BorderSingle) {
            outerFrame(outer, corner);
            // The inner ring is orange under the pointer and blue for focus or default. Hover is
            // tested first, so a focused button under the pointer shows orange.
            if (m_over || m_hasFocus || m_displayAsDefault) {
                const bool h = m_over;
                frame(p, 1, 2, W - 1, H - 2, h ? QColor(255, 178, 49) : QColor(140, 174, 231));
                line(p, 2, H - 2, W - 2, H - 2, h ? QColor(231, 150, 0) : QColor(107, 130, 239));
                line(p, 2, 1, W - 2, 1, h ? QColor(255, 243, 206) : QColor(206, 231, 255));
                line(p, 1, 2, W - 1, 2, h ? QColor(255, 219, 140) : QColor(189, 215, 247));
                line(p, 2, 3, 2, H - 3, h ? QColor(255, 203, 107) : QColor(181, 209, 240));
                line(p, W - 3, 3, W - 3, H - 3, h ? QColor(255, 203, 107) : QColor(181, 209, 240));
            } else {
                line(p, 2, H - 2, W - 2, H - 2, S(B, -48));
                line(p, 1, H - 3, W - 2, H - 3, S(B, -32));
                line(p, W - 2, 2, W - 2, H - 2, S(B, -36));
                line(p, W - 3, 3, W - 3, H - 3, S(B, -24));
                line(p, 2, 1, W - 2, 1, S(B, 16));
                line(p, 1, 2, W - 2, 2, S(B, 10));
                line(p, 1, 2, 1, H - 2, S(B, -5));
                line(p, 2, 3, 2, H - 3, S(B, -10));
            }
        }
        DrawPictures(p, 0);
    } else {
        const QColor P = S(B, -32);
        // The pressed face starts 32 steps darker and its gradient runs the other way, from the
        // bottom row up, so the top is darkest and the button looks sunk.
        for (int i = 1; i <= H; ++i) line(p, 0, H - i, W, H - i, S(P, -roundEven(25.0 / H * i)));
        DrawCaption(p, 2);
        if (m_borderStyle != BorderNone) {
            outerFrame(outer, corner);
            line(p, 2, H - 2, W - 2, H - 2, S(P, 16));
            line(p, 1, H - 3, W - 2, H - 3, S(P, 10));
            line(p, W - 2, 2, W - 2, H - 2, S(P, 5));
            line(p, W - 3, 3, W - 3, H - 3, B);
            line(p, 2, 1, W - 2, 1, S(P, -32));
            line(p, 1, 2, W - 2, 2, S(P, -24));
            line(p, 1, 2, 1, H - 2, S(P, -32));
            line(p, 2, 2, 2, H - 2, S(P, -22));
        }
        DrawPictures(p, 1);
    }
    if (m_over) {
        m_backColor = savedBack;
        SetColors();
    }
}

// Space only shows the pressed look, and the click follows on release; Enter clicks at once. Arrow
// keys and Escape move the focus to a neighbouring control. Other keys are ignored after their
// signals, so the parent can handle them.
void nButton::keyPressEvent(QKeyEvent* e)
{
    int code = vbKeyCode(e);
    int shift = vbShift(e->modifiers());
    emit KeyDown(code, shift);
    m_lastKey = code;
    switch (code) {
    case 32:
        ReDraw(2, false);
        e->accept();
        return;
    case 39:
    case 40:
        NewModule::SendKeyTab(this);
        e->accept();
        return;
    case 37:
    case 38:
        NewModule::SendKeyShiftTab(this);
        e->accept();
        return;
    default: break;
    }
    const QString t = e->text();
    // Keys that produce no text, such as Shift alone, stop here. This also guarantees a first
    // character for the line that reads it, since Enter and Escape use their code instead.
    if (t.isEmpty() && code != 13 && code != 27) {
        e->ignore();
        return;
    }
    int ascii = (code == 13 || code == 27) ? code : int(t.at(0).unicode());
    emit KeyPress(ascii);
    if (ascii == 13) {
        m_lastButton = 1;
        ClickAction();
    } else if (ascii == 27) {
        NewModule::SendKeyShiftTab(this);
    } else {
        e->ignore();
        return;
    }
    e->accept();
}

void nButton::keyReleaseEvent(QKeyEvent* e)
{
    // A held key sends repeated releases, and without this test a held space bar would click over
    // and over.
    if (e->isAutoRepeat()) return;
    int code = vbKeyCode(e);
    int shift = vbShift(e->modifiers());
    emit KeyUp(code, shift);
    // The space must also have been the last key pressed on this button, so a release whose press
    // went to another control before this one had any does not click. The latch and signal are
    // handled here because ClickAction would test the mouse button.
    if (code == 32 && m_lastKey == 32 && isEnabled()) {
        if (m_checkBox) m_value = !m_value;
        ReDraw(0, false);
        repaint();
        emit Click();
    }
}

void nButton::mousePressEvent(QMouseEvent* e)
{
    int button = vbButton(e->button()), shift = vbShift(e->modifiers());
    float x = float(e->position().x()), y = float(e->position().y());
    emit MouseDown(button, shift, x, y);
    // Kept for ClickAction and for the double click, which both act on the left button only.
    m_lastButton = button;
    if (button != 2) ReDraw(2, false);
}

void nButton::mouseReleaseEvent(QMouseEvent* e)
{
    int button = vbButton(e->button()), shift = vbShift(e->modifiers());
    float x = float(e->position().x()), y = float(e->position().y());
    emit MouseUp(button, shift, x, y);
    if (button != 2) ReDraw(0, false);
    // the release after a double click is not a second click
    const bool afterDouble = m_afterDouble;
    m_afterDouble = false;
    // A release outside the button cancels the click, so the user can drag away to change their
    // mind.
    if (e->button() == Qt::LeftButton && !afterDouble && rect().contains(e->position().toPoint())) ClickAction();
}

// Qt sends this event in place of the second press, so MouseDown is emitted from here, with
// position 0, 0. The flag makes the release that follows skip ClickAction, and a double click
// gives one Click in all.
void nButton::mouseDoubleClickEvent(QMouseEvent*)
{
    if (m_lastButton != 1) return;
    int button = 1, shift = 0;
    float x = 0, y = 0;
    emit MouseDown(button, shift, x, y);
    ReDraw(2, false);
    m_afterDouble = true; // Qt keeps the mouse on the button until the release
}

void nButton::mouseMoveEvent(QMouseEvent* e)
{
    int buttons = vbButtons(e->buttons()), shift = vbShift(e->modifiers());
    float x = float(e->position().x()), y = float(e->position().y());
    emit MouseMove(buttons, shift, x, y);
    if (buttons != 0 && buttons != 1) return;
    // Dragging out with the left button held raises the button, and dragging back in presses it
    // again through the branch below.
    if (!rect().contains(e->position().toPoint())) {
        ReDraw(0, false);
        return;
    }
    // The first move without a button starts the hover: the timer begins to watch for the pointer
    // leaving, and MouseOver is emitted once, as later moves find m_over set.
    if (buttons == 0 && !m_over) {
        m_overTimer.start();
        m_over = true;
        ReDraw(0, true);
        emit MouseOver();
    } else if (buttons == 1) {
        m_over = true;
        ReDraw(2, false);
        m_over = false;
    }
}

// A hidden button counts as left, so a hover also ends when the button is hidden under the
// pointer.
bool nButton::pointerOnMe() const
{
    return isVisible() && rect().contains(mapFromGlobal(QCursor::pos()));
}

// Polls every 50 ms while hovering, so MouseOut may come that much after the pointer has left. The
// timer stops itself here and is started again by the next hover.
void nButton::OverTimerTick()
{
    if (pointerOnMe()) return;
    m_overTimer.stop();
    m_over = false;
    ReDraw(0, true);
    emit MouseOut();
}

void nButton::focusInEvent(QFocusEvent*)
{
    m_hasFocus = true;
    // Forced, because gaining focus changes the inner ring but not the state ReDraw compares.
    ReDraw(m_lastState, true);
    long id = m_helpId;
    emit HelpIdEvent(id);
    // The help text is looked up from the id and the status, offered through HelpText, and then
    // written to the help bar.
    QString text = NewModule::formHelp(int(id), int(m_helpStatus));
    emit HelpText(text);
    NewModule::WriteHelpBar(text);
}

void nButton::focusOutEvent(QFocusEvent*)
{
    m_hasFocus = false;
    ReDraw(m_lastState, true);
}

void nButton::resizeEvent(QResizeEvent*)
{
    const int W = width(), H = height();
    if (H == 0) return;
    // rounded outline: three pixels off each corner
    QRegion r(0, 0, W, H);
    // At the top left corner the pixels (0, 0), (1, 0) and (0, 1) are cut, and the others mirror
    // this through dx and dy. Masked pixels show what lies behind and take no mouse events.
    for (const QPoint c : {QPoint(0, 0), QPoint(W - 1, 0), QPoint(0, H - 1), QPoint(W - 1, H - 1)}) {
        const int dx = c.x() == 0 ? 1 : -1, dy = c.y() == 0 ? 1 : -1;
        r -= QRegion(c.x(), c.y(), 1, 1);
        r -= QRegion(c.x() + dx, c.y(), 1, 1);
        r -= QRegion(c.x(), c.y() + dy, 1, 1);
    }
    setMask(r);
    ReDraw(0, true);
}

void nButton::showEvent(QShowEvent*)
{
    // Redraws asked for while hidden were dropped, so the colours and the picture are renewed
    // here. The state starts at 0, which ReDraw turns into pressed for a latched button.
    m_painting = true;
    SetColors();
    ReDraw(0, true);
}

void nButton::hideEvent(QHideEvent*)
{
    m_painting = false;
}

void nButton::changeEvent(QEvent* e)
{
    // The size hint is measured with the font, so layouts have to be told. Enabling or disabling
    // also goes back to state 0, which ends a pressed look.
    if (e->type() == QEvent::FontChange) updateGeometry();
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange) ReDraw(0, true);
    QWidget::changeEvent(e);
}
