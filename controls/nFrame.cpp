/*
 * Paints two plain containers from their own fields: a captioned frame and a fixed-width column
 * with a picture. Setters store a value and ask for a repaint, and the look is worked out again
 * from those fields in each paintEvent. A frame's fields can also be loaded from and saved to a
 * property map, where a name left out stands for a default that reader and writer must agree on.
 */
#include "nFrame.h"
#include "NewModule.h"
#include "nControlFactory.h"

#include <QPainter>
#include <QVariantMap>

TRELMIC_REGISTER_CONTROL(nFrame)
TRELMIC_REGISTER_CONTROL(picStatus)

nFrame::nFrame(QWidget* parent) : QWidget(parent)
{
    // The caption's own font: kept apart from QWidget::font(), which every control inside would
    // inherit.
    m_font = QFont(QStringLiteral("Arial"));
    m_font.setPointSizeF(11.25);
    m_font.setBold(true);
}

void nFrame::setCaptionFont(const QFont& v)
{
    m_font = v;
    update();
}

void nFrame::setCaption(const QString& v)
{
    m_caption = v;
    update();
}

QString nFrame::CurrentCaption() const
{
    // The replacement works on a copy, so m_caption keeps its bars: "A|B" is returned as "A", CR
    // LF, "B".
    return QString(m_caption).replace(QLatin1Char('|'), QLatin1String("\r\n"));
}

// Choosing the line or box style also overwrites the border and text colours, so a caller wanting
// its own colours must set them afterwards. The other styles leave the colours as they are.
void nFrame::setCaptionStyle(int v)
{
    m_captionStyle = v;
    if (v == frCaptionLine) {
        setBorderColor(QColor(95, 115, 175));
        setForeColor(QColor(0, 0, 0));
    } else if (v == frCaptionBox) {
        setBorderColor(QColor(115, 156, 115));
        setForeColor(QColor(255, 255, 255));
    }
    update();
}

void nFrame::setBorderStyle(int v)
{
    m_borderStyle = v;
    update();
}

void nFrame::setBorderColor(const QColor& v)
{
    m_borderColor = v;
    update();
}

void nFrame::setBackColor(const QColor& v)
{
    m_backColor = v;
    update();
}

void nFrame::setForeColor(const QColor& v)
{
    m_foreColor = v;
    update();
}

void nFrame::setTabStrip(bool v)
{
    m_tabStrip = v;
    update();
}

// Fields are set directly because setCaptionStyle would replace the stored colours. The defaults
// here differ from a new frame's: a missing BorderStyle gives a single border, a missing ForeColor
// a grey instead of black. A missing Font keeps the current one.
void nFrame::readProperties(const QVariantMap& bag)
{
    m_caption = bag.value(QStringLiteral("Caption")).toString();
    m_captionId = bag.value(QStringLiteral("CaptionId"), 0).toLongLong();
    m_borderStyle = bag.value(QStringLiteral("BorderStyle"), frBorderSingle).toInt();
    m_captionStyle = bag.value(QStringLiteral("CaptionStyle"), frCaptionLine).toInt(); // no colour change
    m_borderColor = bag.value(QStringLiteral("BorderColor"), QColor(95, 115, 175)).value<QColor>();
    m_backColor = bag.value(QStringLiteral("BackColor"), QColor(255, 254, 249)).value<QColor>();
    if (bag.contains(QStringLiteral("Font"))) m_font = bag.value(QStringLiteral("Font")).value<QFont>();
    m_foreColor = bag.value(QStringLiteral("ForeColor"), QColor(158, 148, 142)).value<QColor>();
    m_autoRedraw = bag.value(QStringLiteral("AutoRedraw"), false).toBool();
    update();
}

QVariantMap nFrame::writeProperties() const
{
    QVariantMap bag;
    // Leaves out a value equal to readProperties' default, so a default changed in one must change
    // in the other. A new frame therefore does write BorderStyle 0 and its black ForeColor.
    auto put = [&bag](const char* name, const QVariant& v, const QVariant& absent) {
        if (v != absent) bag.insert(QString::fromLatin1(name), v);
    };
    put("Caption", m_caption, QString());
    put("CaptionId", qlonglong(m_captionId), qlonglong(0));
    put("BackColor", m_backColor, QColor(255, 254, 249));
    put("BorderStyle", m_borderStyle, int(frBorderSingle));
    put("CaptionStyle", m_captionStyle, int(frCaptionLine));
    put("BorderColor", m_borderColor, QColor(95, 115, 175));
    bag.insert(QStringLiteral("Font"), m_font);
    put("ForeColor", m_foreColor, QColor(158, 148, 142));
    put("AutoRedraw", m_autoRedraw, false);
    return bag;
}

void nFrame::paintEvent(QPaintEvent*)
{
    const int W = width(), H = height();
    if (W == 0 || H == 0) return;
    QPainter p(this);
    // A tab strip's page is one flat colour: its back colour, border and caption are ignored.
    if (m_tabStrip) {
        p.fillRect(rect(), QColor(247, 247, 239));
        return;
    }
    p.fillRect(rect(), m_backColor);
    if (m_borderStyle == frBorderSingle) {
        p.setPen(m_borderColor);
        // A one-pixel pen draws the right and bottom edges at x + width and y + height, hence the
        // minus one to stay inside.
        p.drawRect(0, 0, W - 1, H - 1);
    }
    p.setFont(m_font);
    const QFontMetrics fm(m_font);
    const int lineH = fm.height();
    const QString text = QString(m_caption).replace(QLatin1Char('|'), QLatin1Char('\n'));
    p.setPen(m_foreColor);
    auto drawAt = [&](int x, int y) { p.drawText(QRect(x, y, W - x, H - y), Qt::AlignLeft | Qt::AlignTop, text); };
    switch (m_captionStyle) {
    case frCaptionOnly: drawAt(2, 2); break;
    case frCaptionLine:
        // the line underlines the caption: a frame without one draws none
        if (!text.trimmed().isEmpty()) p.fillRect(2, lineH + 10, qMax(0, W - 4), 1, m_borderColor);
        drawAt(13, 7);
        break;
    case frCaptionBox:
        p.fillRect(0, 0, W, lineH + 6, m_borderColor);
        p.setPen(m_foreColor);
        drawAt(4, 3);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------

picStatus::picStatus(QWidget* parent) : QWidget(parent)
{
    resize(127, 200);
}

void picStatus::setBackColor(const QColor& v)
{
    m_backColor = v;
    update();
}

void picStatus::setPicture(const QPixmap& v)
{
    m_picture = v;
    update();
}

void picStatus::setPictureAlignment(int v)
{
    m_alignment = v;
    update();
}

void picStatus::resizeEvent(QResizeEvent*)
{
    // The nested resize brings another resize event with the width at 127, which ends the
    // recursion and repaints.
    if (width() != 127) {
        resize(127, height());
        return;
    }
    update();
}

void picStatus::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_backColor);
    if (!m_picture.isNull()) {
        const bool top = m_alignment == 0 || m_alignment == 1 || m_alignment == 3;
        // Other alignments, the default 2 included, rest the picture on the bottom edge: 50 pixels
        // high in a 200-pixel column starts at 150. A taller one starts above the column and loses
        // its top.
        p.drawPixmap(0, top ? 0 : height() - m_picture.height(), m_picture);
    }
    // Drawn last so that a wide picture can't cover the separator.
    p.fillRect(width() - 1, 0, 1, height(), QColor(192, 192, 192));
}
