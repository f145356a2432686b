// nText: layout and drawing.
#include "nText.h"

#include "NewModule.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace {
// Twips are 1/1440 inch, so 15 to a pixel holds at 96 dpi. The ratio is fixed here and does not
// follow the screen's real resolution.
constexpr int kTwipsPerPixel = 15;
}

bool nText::hasButton() const
{
    if (m_editNoBoton) return false;
    return m_edit == Catalogos || m_edit == GetId || (m_edit >= ComboDropDown && m_edit <= ComboCatalogo);
}

int nText::captionPixels() const
{
    // Integer division truncates: a caption width of 100 twips gives 6 pixels, and a positive
    // width below 15 gives 0, which drops the caption altogether.
    return m_captionWidth > 0 ? m_captionWidth / kTwipsPerPixel : 0;
}

QRect nText::captionRect() const
{
    return captionPixels() > 0 ? QRect(0, 0, captionPixels(), height()) : QRect();
}

QRect nText::frameRect() const
{
    const int c = captionPixels();
    return QRect(c, 0, width() - c, height());
}

QRect nText::separatorRect() const
{
    // Columns are counted from the right edge. At width 100 the separator is x = 85, the button
    // face covers 86 to 98, and 99 is left for the frame.
    return hasButton() ? QRect(width() - 15, 0, 1, height()) : QRect();
}

QRect nText::buttonRect() const
{
    return hasButton() ? QRect(width() - 14, 1, 13, height() - 2) : QRect();
}

QRect nText::valueRect() const
{
    const int c = captionPixels();
    // The first column the value may not use: the separator, or the frame's right edge when there
    // is no button. At width 100 with a button and no caption, the value covers x = 1 to 84.
    const int right = hasButton() ? width() - 15 : width() - 1;
    return QRect(c + 1, 1, right - c - 1, height() - 2);
}

QRect nText::editBoxGeometry() const
{
    const int left = 3 + captionPixels();
    int w = width() - 6 - captionPixels();
    const bool button = !m_editNoBoton && (m_edit == Catalogos || m_edit == GetId ||
                                           (m_edit >= ComboDropDown && m_edit <= Directorio) || m_edit == ComboCatalogo);
    if (button) w -= 12;
    // Rounds 50 twips up to 4 pixels (64 / 15), so a very narrow control still gets an edit box of
    // positive width.
    w = qMax(w, (50 + kTwipsPerPixel - 1) / kTwipsPerPixel);
    const int h = QFontMetrics(font()).height();
    int top;
    if (height() > h)
        top = (height() - h - 1) / 2;
    else
        top = (m_borderStyle == BorderSingle || m_borderStyle == BorderFixed) ? 1 : 0;
    return QRect(left, top, w, h);
}

QColor nText::frameColor() const
{
    // BorderNone still draws a frame, but in the background colour. BorderFixed ignores the
    // enabled and editing states; for the other styles, disabled grey wins over editing green.
    switch (m_borderStyle) {
    case BorderNone: return m_backColor;
    case BorderFixed: return m_borderColor;
    default:
        if (!isEnabled()) return QColor(64, 64, 64);
        return m_editing ? QColor(0, 250, 0) : m_borderColor;
    }
}

QColor nText::buttonFaceColor() const
{
    return isEnabled() ? QColor(146, 166, 226) : QColor(221, 217, 205);
}

QColor nText::arrowColor() const
{
    return isEnabled() ? m_borderColor : QColor(0, 0, 0);
}

QList<QRect> nText::arrowRows() const
{
    if (!hasButton()) return {};
    const QRect face = buttonRect();
    const int x = face.left() + 4;
    // Halves round to even in the default rounding mode, so control heights 20, 21 and 22 (7.5, 8
    // and 8.5 here) all put the arrow at y = 8.
    const int y = int(std::nearbyint((face.bottom() + 1) / 2.0 - 2));
    return {QRect(x, y, 6, 1), QRect(x + 1, y + 1, 4, 1), QRect(x + 2, y + 2, 2, 1)};
}

QString nText::captionText() const
{
    return m_caption;
}

void nText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // caption
    if (captionPixels() > 0) {
        const QRect r = captionRect();
        p.fillRect(r, m_captionBackColor);
        p.setFont(m_captionFont);
        p.setPen(m_captionForeColor);
        // "&" marks the access letter ("&&" draws one "&")
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, m_caption);
        p.setFont(font());
    }
    // frame
    p.setPen(frameColor());
    // drawRect with a one-pixel pen covers one column and one row more than the rectangle's size,
    // hence the -1 adjustments.
    p.drawRect(frameRect().adjusted(0, 0, -1, -1));
    if (hasButton()) {
        p.fillRect(separatorRect(), frameColor());
        p.fillRect(buttonRect(), buttonFaceColor());
        for (const QRect& r : arrowRows()) p.fillRect(r, arrowColor());
    }
    // value
    const QRect v = valueRect();
    // Filled before the early return below, because the edit box covers only part of this area.
    p.fillRect(v, isEnabled() ? m_backColor : m_backColorDisabled);
    const bool cuenta = m_edit == Cuenta && niveles() > 0;
    if (m_editing && !cuenta) return; // the edit box shows the text
    p.setPen(m_modificado && m_edit != GetId ? m_foreColorModificado : m_foreColor);
    p.setFont(font());
    if (cuenta) {
        // While one level is typed in the edit box, the others stay in sight: "02" beside the
        // department being typed.
        const QFontMetrics fm(font());
        // Equals captionPixels() + 3, where mousePressEvent starts its hit test. Slot positions
        // must stay in step between the two.
        int x = v.left() + 2;
        for (int i = 1; i <= niveles(); ++i) {
            QString m = m_formatos[i - 1];
            // The slot is measured from the mask, not from the code in it, so "ZZ" takes the width
            // of "99" whatever the level holds.
            m.replace(QLatin1Char('Z'), QLatin1Char('9')).replace(QLatin1Char('A'), QLatin1Char('X'));
            const int w = fm.horizontalAdvance(m) + 2;
            if (!m_editing || i != m_nivel) p.drawText(QRect(x, v.top(), w, v.height()), Qt::AlignLeft | Qt::AlignVCenter, nivelCodigo(i));
            x += w + 1;
        }
        return;
    }
    QString t = FormatText();
    if (!m_passwordChar.isEmpty()) t = QString(t.length(), m_passwordChar.at(0));
    const bool numeric = m_edit == numeros || m_edit == Catalogos || m_edit == GetId || m_edit == ComboCatalogo;
    // vbDefault puts numeric kinds right and text left; any value other than vbCenter and
    // vbDefault swaps the two.
    Qt::Alignment a = Qt::AlignLeft;
    if (m_alignment == vbCenter) a = Qt::AlignHCenter;
    else if (m_alignment == vbDefault) a = numeric ? Qt::AlignRight : Qt::AlignLeft;
    else a = numeric ? Qt::AlignLeft : Qt::AlignRight;
    p.drawText(v.adjusted(2, 0, -2, 0), a | Qt::AlignVCenter | Qt::TextSingleLine, t);
}

void nText::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (m_editing) {
        const QRect g = editBoxGeometry();
        // With account levels the box belongs to one level's slot, so the full-width geometry must
        // not be applied to it.
        if (g.width() > 0 && !(m_edit == Cuenta && niveles() > 0)) m_c_text->setGeometry(g);
        SetCaret();
    } else if (popUpVisible()) {
        HidePopUp();
    }
    update();
}

void nText::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    if (!hasButton() && !(m_edit == Cuenta && niveles() > 0)) return;
    const bool onButton = buttonRect().contains(e->position().toPoint());
    if (m_edit == Cuenta && niveles() > 0 && m_editing && !onButton) {
        // a press on another level's slot moves the editing there
        int x = captionPixels() + 3;
        for (int i = 1; i <= niveles(); ++i) {
            const int w = nivelAncho(i);
            if (e->position().x() >= x && e->position().x() < x + w + 1 && i != m_nivel) {
                // A level can be entered only when every level before it has a code: level 3 needs
                // 1 and 2, level 1 needs none. This is worked out before doValidate() runs, and
                // validation happens even if the move is then refused.
                bool filled = true;
                for (int k = 1; k < i; ++k)
                    if (nivelCodigo(k).isEmpty()) filled = false;
                m_lastKey = -1;
                doValidate();
                if (filled) {
                    CuentaTextBox(i);
                    // Shows the name of the parent level, or level 1's own name when moving to
                    // level 1.
                    ShowDescripcion(nivelNombre(qMax(1, i - 1)));
                }
                return;
            }
            x += w + 1;
        }
        return;
    }
    // During editing only the button acts. Otherwise a press anywhere on the control gets this
    // far, takes the focus and opens the list or lookup.
    if (!onButton && m_editing) return;
    if (!m_editing) setFocus(Qt::MouseFocusReason);
    if (m_edit == ComboDropDown || m_edit == ComboList || m_edit == ComboCatalogo) {
        if (popUpVisible())
            HidePopUp();
        else
            ShowPopUp();
        return;
    }
    if (m_edit == Catalogos || m_edit == GetId || m_edit == ArchivoLeer || m_edit == ArchivoGrabar ||
        m_edit == Directorio || m_edit == Cuenta || m_edit == nivel) {
        m_lastKey = -1;
        openF2();
    }
}

void nText::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // Slot widths depend on the font, so this runs before the repaint is requested.
    if (e->type() == QEvent::FontChange) CuentaFormatoWidth();
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange) update();
}
