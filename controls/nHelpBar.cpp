/*
 * Paints a strip with a help text on the left and, when the record count is not negative, a
 * separator, an icon and the count on the right. The setters store a value and ask for a repaint,
 * and the paint takes its texts, positions and old-style colours from the const methods. Height
 * and drawing both follow the shared flag gNewStyle, read anew at each use.
 */
#include "nHelpBar.h"

#include "NewModule.h"
#include "clsPaintEffects.h"
#include "clsResources.h"
#include "nControlFactory.h"

#include <QFontMetrics>
#include <QPainter>

TRELMIC_REGISTER_CONTROL(nHelpBar)

nHelpBar::nHelpBar(QWidget* parent)
    : QWidget(parent)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    setFont(f);
    setFixedHeight(barHeight());
}

int nHelpBar::barHeight() const
{
    return NewModule::shared().gNewStyle ? 19 : 360 / 15;
}

void nHelpBar::setSimpleTextId(int v)
{
    m_textId = v;
    update();
}

void nHelpBar::setSimpleText(const QString& v)
{
    m_text = v;
    update();
}

void nHelpBar::setRecords(int v)
{
    m_records = v;
    update();
}

void nHelpBar::readProperties(const QVariantMap& bag)
{
    m_text = bag.value(QStringLiteral("SimpleText"), QString()).toString();
    // A missing count becomes -1, which hides the count area; a stored 0 shows "0 Registros".
    m_records = bag.value(QStringLiteral("Records"), -1).toInt();
    update();
}

QVariantMap nHelpBar::writeProperties() const
{
    QVariantMap bag;
    // Values equal to what readProperties supplies are left out, so the defaults in both methods
    // must match.
    if (!m_text.isEmpty()) bag.insert(QStringLiteral("SimpleText"), m_text);
    if (m_records != -1) bag.insert(QStringLiteral("Records"), m_records);
    return bag;
}

QString nHelpBar::shownText() const
{
    QString t = m_text;
    t.replace(QLatin1Char('|'), QLatin1Char('\n'));
    return t;
}

QString nHelpBar::countText() const
{
    if (m_records < 0) return QString();
    return QString::number(m_records) + (m_records >= 100000 ? QStringLiteral(" Regs.") : QStringLiteral(" Registros"));
}

int nHelpBar::separatorX() const
{
    // icon (20 pixels) and the count with a small margin: a count is never cut
    const int count = m_records >= 0 ? 20 + QFontMetrics(font()).horizontalAdvance(countText()) + 4 : 0;
    // In a bar 400 wide, a count text of 60 pixels needs 84 and leaves the separator at 300; one
    // of 90 needs 114 and moves it to 286.
    return width() - qMax(100, count);
}

QColor nHelpBar::runColor(int w, bool second) const
{
    const int h = qMax(1, height());
    const QColor a = second ? QColor(122, 149, 187) : QColor(140, 163, 196);
    const QColor b = second ? QColor(74, 111, 165) : QColor(91, 125, 173);
    // Integer steps from s to e: at height 24 and w 12, red from 140 to 91 gives 116. The height
    // is held at 1 or more to avoid dividing by zero.
    auto mix = [w, h](int s, int e) { return s + w * (e - s) / h; };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

void nHelpBar::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Catches a style change since the last resize. The test also stops the resize made here from
    // setting the height again.
    if (height() != barHeight()) setFixedHeight(barHeight());
}

void nHelpBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int W = width(), H = height();
    const bool newStyle = NewModule::shared().gNewStyle;
    if (newStyle) {
        p.fillRect(0, 0, W, 1, QColor(115, 115, 156));
        for (int y = 1; y < H; ++y) p.fillRect(0, y, W, 1, y % 2 == 1 ? QColor(131, 155, 197) : QColor(146, 166, 226));
    } else {
        p.fillRect(rect(), QColor(108, 137, 181));
        for (int w = 0; w <= H; ++w) p.fillRect(0, w + 1, W, 1, runColor(w, false));
        // Goes over the first run, replacing rows 1, 4, 7 and so on with the second pair of
        // colours; it must come after it.
        for (int w = 1; w <= H; w += 3) p.fillRect(0, w, W, 1, runColor(w, true));
    }
    p.setPen(Qt::white);
    p.setFont(font());
    const int textTop = newStyle ? 3 : 5;
    p.drawText(QRect(2, textTop, W - 2, H - textTop), Qt::AlignLeft | Qt::AlignTop, shownText());
    if (m_records >= 0) {
        const int x = separatorX();
        if (newStyle)
            p.fillRect(x, 2, 1, H - 3, QColor(115, 115, 156));
        else
            p.fillRect(x, 1, 1, H - 2, QColor(207, 207, 207));
        const QImage& icon = clsResources::instance().Records;
        clsPaintEffects::instance().PaintTransparentStdPic(p, x + 3, newStyle ? 2 : 3, 16, 16, icon);
        p.setPen(Qt::white);
        p.drawText(QRect(x + 20, textTop, W - x - 20, H - textTop), Qt::AlignLeft | Qt::AlignTop, countText());
    }
}
