/*
 * Draws a caption with optional border and wrapping, and can size itself to its text or mask
 * itself to what it draws. Most setters store a value and call DrawLabel, which first settles the
 * automatic size, then rebuilds the mask of a transparent label and asks for a repaint. The screen
 * and the mask image both go through paintLabel, so they show the same text and border. For
 * hyperlinks, hover switches the hot state and the mouse capture, and the hot state changes the
 * font and colour used for drawing.
 */
#include "nLabel.h"

#include <QApplication>
#include "NewModule.h"
#include "nControlFactory.h"

TRELMIC_REGISTER_CONTROL(nLabel)

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

nLabel::nLabel(QWidget* parent) : QWidget(parent)
{
    // Without tracking, moves would arrive only with a button down and hover would miss the
    // pointer coming in.
    setMouseTracking(true);
}

void nLabel::setCaption(const QString& v)
{
    m_caption = v;
    DrawLabel();
}

QString nLabel::CurrentCaption() const
{
    QString s = m_caption;
    // textFlags always asks for mnemonics, so a plain "&" must be doubled to show: "A&B" becomes
    // "A&&B" and is drawn as "A&B".
    if (!m_useMnemonic) s.replace(QLatin1Char('&'), QLatin1String("&&"));
    return s.replace(QLatin1Char('|'), QLatin1String("\r\n"));
}

void nLabel::setAlignment(int v)
{
    m_alignment = v;
    DrawLabel();
}

void nLabel::setAutoSize(bool v)
{
    m_autoSize = v;
    DrawLabel();
}

void nLabel::setWordWrap(bool v)
{
    m_wordWrap = v;
    DrawLabel();
}

void nLabel::setUseMnemonic(bool v)
{
    m_useMnemonic = v;
    DrawLabel();
}

void nLabel::setBorderStyle(int v)
{
    m_borderStyle = v;
    DrawLabel();
}

void nLabel::setBorderColor(const QColor& v)
{
    m_borderColor = v;
    DrawLabel();
}

void nLabel::setBackColor(const QColor& v)
{
    m_backColor = v;
    DrawLabel();
}

void nLabel::setBackStyle(int v)
{
    // leaving the transparent look: the whole rectangle is the window again
    if (m_backStyle == vbTransparente && v == vbOpaco) clearMask();
    m_backStyle = v;
    DrawLabel();
}

void nLabel::readProperties(const QVariantMap& bag)
{
    auto get = [&bag](const char* name, const QVariant& def) { return bag.value(QString::fromLatin1(name), def); };
    m_backColor = get("BackColor", QColor(255, 0, 255)).value<QColor>();
    m_foreColor = get("ForeColor", QColor(0, 0, 0)).value<QColor>();
    // This and setFont may already call DrawLabel through changeEvent, while later fields still
    // hold their old values.
    setEnabled(get("Enabled", true).toBool());
    setFont(bag.contains(QStringLiteral("Font")) ? get("Font", QVariant()).value<QFont>() : QApplication::font());
    m_borderStyle = get("BorderStyle", int(BorderNone)).toInt();
    m_adoCampo = get("AdoCampo", QString()).toString();
    m_adoTabla = get("AdoTabla", QString()).toString();
    m_alignment = get("Alignment", int(LeftCenter)).toInt();
    m_autoSize = get("AutoSize", false).toBool();
    m_caption = get("Caption", QString()).toString();
    m_useMnemonic = get("UseMnemonic", true).toBool();
    m_wordWrap = get("WordWrap", false).toBool();
    m_borderColor = get("BorderColor", QColor(0, 0, 0)).value<QColor>();
    m_captionId = long(get("CaptionId", 0).toLongLong());
    m_hiperLink = get("HiperLink", false).toBool();
    m_hiperLinkColor = get("HiperLinkColor", QColor(42, 96, 176)).value<QColor>();
    // Comes after the fields that affect size and drawing, since its DrawLabel is the one that
    // sizes and masks the label with all of them loaded.
    setBackStyle(get("BackStyle", int(vbOpaco)).toInt());
    m_autoRedraw = get("AutoRedraw", true).toBool();
    update();
}

QVariantMap nLabel::writeProperties() const
{
    QVariantMap bag;
    auto put = [&bag](const char* name, const QVariant& v, const QVariant& absent) {
        if (v != absent) bag.insert(QString::fromLatin1(name), v);
    };
    // The last argument must equal the default in readProperties, not that of a new label: a new
    // label's back colour differs from it and is therefore written.
    put("BackColor", m_backColor, QColor(255, 0, 255));
    put("ForeColor", m_foreColor, QColor(0, 0, 0));
    put("Enabled", isEnabled(), true);
    put("Font", font(), QApplication::font());
    put("BorderStyle", m_borderStyle, int(BorderNone));
    put("AdoCampo", m_adoCampo, QString());
    put("AdoTabla", m_adoTabla, QString());
    put("Alignment", m_alignment, int(LeftCenter));
    put("AutoSize", m_autoSize, false);
    put("Caption", m_caption, QString());
    put("CaptionId", qlonglong(m_captionId), qlonglong(0));
    put("UseMnemonic", m_useMnemonic, true);
    put("WordWrap", m_wordWrap, false);
    put("BorderColor", m_borderColor, QColor(0, 0, 0));
    put("HiperLink", m_hiperLink, false);
    put("HiperLinkColor", m_hiperLinkColor, QColor(42, 96, 176));
    put("BackStyle", m_backStyle, int(vbOpaco));
    // A new label holds false but a missing entry loads as true, so leaving it out on the wrong
    // side would change it.
    bag.insert(QStringLiteral("AutoRedraw"), m_autoRedraw);
    return bag;
}

void nLabel::setForeColor(const QColor& v)
{
    m_foreColor = v;
    DrawLabel();
}

void nLabel::setHiperLinkColor(const QColor& v)
{
    m_hiperLinkColor = v;
    // The colour shows only on a hot hyperlink; otherwise there is nothing to redraw.
    if (m_hiperLink && m_hot) DrawLabel();
}

int nLabel::textFlags() const
{
    int f = Qt::TextShowMnemonic;
    // The remainder is the column and the quotient by 3 the row: RightCenter, 5, gives 2 for right
    // and 1 for middle. The row is not put in the flags; textArea moves the rectangle instead.
    switch (m_alignment % 3) {
    case 0: f |= Qt::AlignLeft; break;
    case 1: f |= Qt::AlignHCenter; break;
    default: f |= Qt::AlignRight; break;
    }
    if (m_wordWrap) f |= Qt::TextWordWrap;
    return f;
}

QFont nLabel::drawFont() const
{
    QFont f = font();
    if (m_hot && m_hiperLink) f.setUnderline(true);
    return f;
}

QRect nLabel::textArea() const
{
    const int W = width(), H = height();
    QRect a(0, 0, W, H);
    if (m_borderStyle == BorderSingle) a.adjust(1, 1, -1, -1);
    // An empty caption is measured as "1", so it still has the height of one line.
    const QString text = CurrentCaption().isEmpty() ? QStringLiteral("1") : CurrentCaption();
    const int h = QFontMetrics(drawFont()).boundingRect(QRect(0, 0, W, H), textFlags(), text).height();
    const int v = m_alignment / 3;
    // the area's bottom is its last row plus one, as the painter counts it
    const int bottom = a.y() + a.height();
    // Only the top moves, and the text is drawn from there. Without a border, a height of 40 and a
    // text of 13 give 27 at the bottom and 14 in the middle, as 13.5 rounds to the even number.
    if (v == 2) a.translate(0, bottom - h);
    else if (v == 1) a.translate(0, int(std::nearbyint((bottom - h) / 2.0)));
    return a.adjusted(2, 0, -2, 0);
}

void nLabel::DrawLabel()
{
    const int W = width(), H = height();
    if (m_autoSize) {
        const QString text = CurrentCaption().isEmpty() ? QStringLiteral("1") : CurrentCaption();
        const QRect m = QFontMetrics(drawFont()).boundingRect(QRect(0, 0, W, H), textFlags(), text);
        const int b = m_borderStyle == BorderSingle ? 2 : 0;
        // the width first, then (at the redraw the resize brings) the height
        if (!m_wordWrap && m.width() + b != W) {
            // The resize leads back here through resizeEvent, so this pass stops; the next finds
            // the width settled and goes on to the height. With wrapping the width is kept, as it
            // decides the line breaks.
            resize(m.width() + b, H);
            return;
        }
        if (m.height() + b != H) {
            resize(W, m.height() + b);
            return;
        }
    }
    if (m_backStyle == vbTransparente && W > 0 && H > 0) {
        // The mask is built from an image of the label as it now looks, so it must be redone when
        // text, font or size changes. An empty size is skipped, as no painter can work on a null
        // image.
        QImage img(W, H, QImage::Format_RGB32);
        QPainter p(&img);
        paintLabel(p, false);
        p.end();
        setMask(NewModule::MakeRegion(img));
    }
    update();
}

void nLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintLabel(p, m_backStyle == vbOpaco);
}

void nLabel::paintLabel(QPainter& p, bool opaque)
{
    const int W = width(), H = height();
    p.fillRect(0, 0, W, H, opaque ? m_backColor : NewModule::magenta());
    if (m_borderStyle == BorderSingle) {
        p.setPen(m_borderColor);
        // The outline extends one pixel past the given size, hence the minus 1 to keep it inside
        // the widget.
        p.drawRect(0, 0, W - 1, H - 1);
    }
    p.setFont(drawFont());
    p.setPen(m_hot && m_hiperLink ? m_hiperLinkColor : m_foreColor);
    // Comes last so that the disabled colour wins over the hyperlink and normal ones.
    if (!isEnabled()) p.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
    p.drawText(textArea(), textFlags(), CurrentCaption());
}

void nLabel::hover(const QPointF& pos)
{
    const bool holds = QWidget::mouseGrabber() == this;
    if (!m_hiperLink) {
        // A label that stopped being a hyperlink while hot gives up the mouse at its next move.
        if (holds) NewModule::Capture(false, this);
        m_hot = false;
        return;
    }
    const bool outside = pos.x() < 0 || pos.x() > width() || pos.y() < 0 || pos.y() > height();
    if (outside) {
        // Moves outside the label still arrive while it holds the mouse; that is how it learns
        // that the pointer has left.
        if (holds || m_hot) {
            NewModule::Capture(false, this);
            m_hot = false;
            DrawLabel();
        }
    } else if (!holds || !m_hot) {
        // Also entered when hot but no longer holding the mouse, so a capture lost to another
        // widget is taken again.
        NewModule::Capture(true, this);
        m_hot = true;
        DrawLabel();
    }
}

void nLabel::mouseMoveEvent(QMouseEvent* e)
{
    hover(e->position());
}

void nLabel::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !m_hiperLink) return;
    emit Click();
    // Runs after the Click handlers, so the capture and hot state are set again if those changed
    // them.
    hover(e->position());
}

void nLabel::resizeEvent(QResizeEvent*)
{
    // Carries automatic sizing from the width to the height, and fits a transparent label's mask
    // to the new size.
    if (width() > 0 && height() > 0) DrawLabel();
}

void nLabel::changeEvent(QEvent* e)
{
    // A new font changes the measured size and the mask, so a plain repaint would not do.
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange) DrawLabel();
    QWidget::changeEvent(e);
}

QSize nLabel::sizeHint() const
{
    const QString text = CurrentCaption();
    const QFontMetrics fm(drawFont());
    // Measured without wrapping, so the hint asks for the full width of the longest line. A text
    // of 40 by 13 gives 44 by 13, or 48 by 17 with a border.
    const QSize t = text.isEmpty() ? QSize(0, fm.height()) : fm.size(textFlags() & ~Qt::TextWordWrap, text);
    const int borde = m_borderStyle ? 2 : 0;
    return QSize(t.width() + 4 + 2 * borde, t.height() + 2 * borde);
}

QSize nLabel::minimumSizeHint() const
{
    // Wrapping labels may narrow: they keep one line's height.
    if (WordWrap()) return QSize(0, QFontMetrics(drawFont()).height());
    return sizeHint();
}
