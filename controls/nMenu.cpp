/*
 * Paints a focusable menu entry and turns Qt key, mouse and focus events into signals, several of
 * which pass arguments that slots may alter. Gaining focus selects the entry, which clears the
 * other entries of its window, and then looks up and publishes its help text; losing focus removes
 * only the frame. The property setters store a value and queue the property's name for
 * takeChanged(), while readProperties() fills the same fields without queuing names or emitting
 * this class's signals.
 */
#include "nMenu.h"
#include "nControlFactory.h"
#include "nCtlSupport.h"

TRELMIC_REGISTER_CONTROL(nMenu)

#include <QKeyEvent>
#include <QBitmap>
#include <QPainter>
#include <cmath>

nMenu::nMenu(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
}

void nMenu::changed(const QString& name)
{
    // A name is kept once, in the order of first change: Title, Caption, Title leaves Title,
    // Caption.
    if (!m_changed.contains(name)) m_changed << name;
}

QStringList nMenu::takeChanged()
{
    QStringList out;
    // The swap empties the member, so a second call with no change in between returns an empty
    // list.
    out.swap(m_changed);
    return out;
}

void nMenu::setTitle(const QString& v)
{
    m_title = v;
    changed(QStringLiteral("Title"));
    update();
}

void nMenu::setTitleId(long v)
{
    m_titleId = v;
    changed(QStringLiteral("TitleId"));
    update();
}

void nMenu::setCaption(const QString& v)
{
    m_caption = v;
    changed(QStringLiteral("Caption"));
    update();
}

void nMenu::setCaptionId(long v)
{
    m_captionId = v;
    changed(QStringLiteral("CaptionId"));
    update();
}

void nMenu::setPicture(const QPixmap& v)
{
    m_picture = v;
    changed(QStringLiteral("Picture"));
    update();
}

void nMenu::setBackColor(long v)
{
    m_backColor = v;
    changed(QStringLiteral("BackColor"));
    update();
}

void nMenu::setHelpId(long v)
{
    m_helpId = v;
    changed(QStringLiteral("HelpId"));
}

void nMenu::setHelpStatus(const QVariant& v)
{
    // Going through text and double, 12.7 and " 12 " both store 12, and an empty or non-numeric
    // value stores 0.
    m_helpStatus = long(v.toString().trimmed().toDouble());
    changed(QStringLiteral("HelpStatus"));
}

void nMenu::setEnabled(bool v)
{
    QWidget::setEnabled(v);
    changed(QStringLiteral("Enabled"));
    update();
}

// An unchanged value is not filtered out: selecting an entry that is already selected emits
// SelectedEvent and queues the name again.
void nMenu::setSelected(bool v)
{
    m_selected = v;
    if (v) {
        // exclusive: clear the other selected entries of the same window
        if (QWidget* form = nCtl::hostForm(this)) {
            // The nested call passes false and so skips this branch, which ends the recursion; it
            // still repaints the other entry and queues its Selected name. Without a host form the
            // other entries keep their state.
            for (nMenu* other : form->findChildren<nMenu*>())
                if (other != this && other->m_selected) other->setSelected(false);
        }
        emit SelectedEvent();
    }
    update();
    changed(QStringLiteral("Selected"));
}

// A missing key resets its field to the default, so a bag holding only Title also clears the
// caption and the picture.
void nMenu::readProperties(const QVariantMap& bag)
{
    m_picture = bag.value(QStringLiteral("Picture")).value<QPixmap>();
    m_caption = bag.value(QStringLiteral("Caption")).toString();
    m_captionId = bag.value(QStringLiteral("CaptionId"), 0).toInt();
    m_helpId = bag.value(QStringLiteral("HelpId"), 0).toInt();
    m_helpStatus = long(bag.value(QStringLiteral("HelpStatus"), 0).toString().trimmed().toDouble());
    m_backColor = bag.value(QStringLiteral("BackColor"), 16777215).toLongLong();
    m_title = bag.value(QStringLiteral("Title")).toString();
    m_titleId = bag.value(QStringLiteral("TitleId"), 0).toInt();
    m_selected = bag.value(QStringLiteral("Selected"), false).toBool();
    // The base method is called because this class's own setEnabled() would queue Enabled as a
    // change.
    QWidget::setEnabled(bag.value(QStringLiteral("Enabled"), true).toBool());
    update();
}

// The keys must match those in readProperties(), which takes a default for a key it doesn't find.
QVariantMap nMenu::writeProperties() const
{
    QVariantMap bag;
    bag.insert(QStringLiteral("Picture"), m_picture);
    bag.insert(QStringLiteral("Caption"), m_caption);
    bag.insert(QStringLiteral("CaptionId"), qlonglong(m_captionId));
    bag.insert(QStringLiteral("HelpId"), qlonglong(m_helpId));
    bag.insert(QStringLiteral("HelpStatus"), qlonglong(m_helpStatus));
    bag.insert(QStringLiteral("BackColor"), qlonglong(m_backColor));
    bag.insert(QStringLiteral("Title"), m_title);
    bag.insert(QStringLiteral("TitleId"), qlonglong(m_titleId));
    bag.insert(QStringLiteral("Selected"), m_selected);
    bag.insert(QStringLiteral("Enabled"), isEnabled());
    return bag;
}

void nMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int W = width(), H = height();
    const bool on = isEnabled();
    // A disabled entry shows its own back colour even while it is selected.
    const QColor back = on && m_selected ? QColor(255, 240, 194) : NewModule::TranslateColor(quint32(m_backColor));
    p.fillRect(0, 0, W, H, back);
    if (m_hasFocus) {
        p.setPen(QColor(145, 145, 145));
        // A one-pixel pen draws one pixel beyond the given size, so W - 1 and H - 1 keep the right
        // and bottom lines inside the widget.
        p.drawRect(0, 0, W - 1, H - 1);
    }
    QRect text(6, 0, W - 6, H);
    if (!m_picture.isNull()) {
        const int pw = m_picture.width(), ph = m_picture.height();
        const int py = int(std::nearbyint((H - ph) / 2.0));
        QPixmap pic = m_picture;
        if (!on) pic = QPixmap::fromImage(pic.toImage().convertToFormat(QImage::Format_Grayscale8));
        QBitmap mask = pic.createMaskFromColor(QColor(255, 0, 255), Qt::MaskInColor);
        pic.setMask(mask);
        p.drawPixmap(6, py, pic);
        // The picture starts at 6 and a gap of 6 follows it, so one 32 wide puts the text at 44.
        // setLeft() keeps the right edge, which narrows the width for wrapping.
        text.setLeft(pw + 12);
    }
    QFont bold = font(), plain = font();
    bold.setBold(true);
    plain.setBold(false);
    const QString title = QString(m_title).replace(QLatin1Char('|'), QLatin1Char('\n'));
    const QString caption = QString(m_caption).replace(QLatin1Char('|'), QLatin1Char('\n'));
    const int flags = Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop;
    // Only the size of the measured box is used. Font and flags must be the same as in the
    // drawText() calls below, or lines could wrap differently from what was measured.
    const QRect tr = title.isEmpty() ? QRect() : QFontMetrics(bold).boundingRect(text, flags, title);
    const QRect cr = caption.isEmpty() ? QRect() : QFontMetrics(plain).boundingRect(text, flags, caption);
    const int th = title.isEmpty() ? 0 : tr.height(), ch = caption.isEmpty() ? 0 : cr.height();
    // Title and caption are centred as one block: with H 60 and heights 13 and 26, half of the
    // remaining 21 is 10.5, rounded to 10, so the title starts at 10 and the caption at 23.
    const int dy = int(std::nearbyint((H - th - ch) / 2.0)); // halves to even
    p.setPen(on ? QColor(0, 0, 0) : QColor(127, 127, 127));
    if (th > 0) {
        p.setFont(bold);
        // The box is as wide as the measured text, so centring lines up the rows with each other
        // while the block stays at the left.
        p.drawText(QRect(text.left(), dy, tr.width(), th), flags, title);
    }
    if (ch > 0) {
        p.setFont(plain);
        p.drawText(QRect(text.left(), dy + th, cr.width(), ch), flags, caption);
    }
}

void nMenu::keyPressEvent(QKeyEvent* e)
{
    int code = e->key();
    // The modifiers add up as bits: Shift is 1, Ctrl 2 and Alt 4, so Shift with Ctrl gives 3.
    int shift = int((e->modifiers() & Qt::ShiftModifier) ? 1 : 0) | int((e->modifiers() & Qt::ControlModifier) ? 2 : 0)
                | int((e->modifiers() & Qt::AltModifier) ? 4 : 0);
    emit KeyDown(code, shift);
    // The event's own key is tested, so a slot that changes the code in KeyDown doesn't affect the
    // arrow keys.
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left: NewModule::SendKeyShiftTab(this); e->accept(); return;
    case Qt::Key_Down:
    case Qt::Key_Right: NewModule::SendKeyTab(this); e->accept(); return;
    default: break;
    }
    int ascii = 0;
    if (e->key() == Qt::Key_Escape) ascii = 27;
    else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) ascii = 13;
    else if (!e->text().isEmpty()) ascii = e->text().at(0).unicode();
    if (ascii == 0) {
        // An ignored key event goes on to the parent widget.
        e->ignore();
        return;
    }
    emit KeyPress(ascii);
    // A directly connected KeyPress slot may have changed ascii: setting it to 0 suppresses the
    // Click of Enter, and setting it to 13 causes one.
    if (ascii == 27) emit KeyEscape();
    else if (ascii == 13) emit Click();
    e->accept();
}

void nMenu::mouseEvent(QMouseEvent* e, int kind)
{
    // button() is empty for a move, so the buttons held down are read instead.
    const Qt::MouseButtons b = kind == 1 ? e->buttons() : Qt::MouseButtons(e->button());
    int button = int((b & Qt::LeftButton) ? 1 : 0) | int((b & Qt::RightButton) ? 2 : 0) | int((b & Qt::MiddleButton) ? 4 : 0);
    int shift = int((e->modifiers() & Qt::ShiftModifier) ? 1 : 0) | int((e->modifiers() & Qt::ControlModifier) ? 2 : 0)
                | int((e->modifiers() & Qt::AltModifier) ? 4 : 0);
    // The position is cut to a whole pixel before scaling: 10.7 gives 150.
    int x = int(e->position().x()) * 15, y = int(e->position().y()) * 15; // twips
    if (kind == 0) emit MouseDown(button, shift, x, y);
    else if (kind == 1) emit MouseMove(button, shift, x, y);
    else emit MouseUp(button, shift, x, y);
}

void nMenu::mousePressEvent(QMouseEvent* e) { mouseEvent(e, 0); }
void nMenu::mouseMoveEvent(QMouseEvent* e) { mouseEvent(e, 1); }
void nMenu::mouseReleaseEvent(QMouseEvent* e) { mouseEvent(e, 2); }
// A single press doesn't emit Click; it selects the entry through the focus it brings.
void nMenu::mouseDoubleClickEvent(QMouseEvent*) { emit Click(); }

void nMenu::focusInEvent(QFocusEvent*)
{
    m_hasFocus = true;
    setSelected(true);
    long id = m_helpId;
    // A directly connected slot can replace id for this lookup while m_helpId stays as it is;
    // HelpText likewise lets it replace the text before the help bar gets it.
    emit HelpIdEvent(id);
    QString text = NewModule::formHelp(int(id), int(m_helpStatus));
    emit HelpText(text);
    NewModule::WriteHelpBar(text);
}

void nMenu::focusOutEvent(QFocusEvent*)
{
    m_hasFocus = false;
    update();
}

void nMenu::changeEvent(QEvent* e)
{
    // Enabling or disabling an ancestor changes this widget's state without passing through
    // setEnabled(), so the repaint is asked for here too.
    if (e->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(e);
}
