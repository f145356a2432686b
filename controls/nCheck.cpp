/*
 * Paints and operates an owner-drawn check box and carries its state between the screen, a record
 * and SQL text. Mouse releases and the space bar both end in DoClick, which flips the tick and
 * sets the modified mark; values from code or from LeerCampo go through setValue, which clears
 * that mark. SQLmake consults the mark to decide whether an update needs this column. Painting
 * relies on the box position that resizeEvent works out.
 */
#include "nCheck.h"
#include "nControlFactory.h"
#include "nCtlSupport.h"

TRELMIC_REGISTER_CONTROL(nCheck)

#include <QKeyEvent>
#include <QPainter>
#include <cmath>

nCheck::nCheck(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    m_foreColor = 0;
    // 17 is the 13-pixel box plus 2 pixels on each side, which leaves room for the highlight frame
    // drawn one pixel outside the box.
    setMinimumSize(17, 17);
}

// Emits no signal, so loading a value does not look like a user change; with inversion on, setting
// true leaves the box unticked.
void nCheck::setValue(bool v)
{
    m_ticked = m_valueInverted ? !v : v;
    m_modificado = false;
    update();
}

// Keeps Value as it was and flips the drawn tick instead. Ticked and not inverted reads true;
// switching inversion on makes underNew false, so setValue(true) stores an unticked box that still
// reads true. The modified mark is cleared on the way.
void nCheck::setValueInverted(bool v)
{
    if (v == m_valueInverted) return;
    const bool underNew = v ? !m_ticked : m_ticked; // Value read under the new setting
    m_valueInverted = v;
    setValue(!underNew);
}

void nCheck::setModificado(bool v)
{
    m_modificado = v;
    update();
}

void nCheck::setCaption(const QString& v)
{
    m_caption = v;
    update();
}

void nCheck::setAlignment(int v)
{
    m_alignment = v;
    // The side the box sits on depends on the alignment, so its position must be worked out again;
    // resizeEvent does not use its argument, so null will do.
    resizeEvent(nullptr);
}

void nCheck::setBackColor(long v)
{
    m_backColor = v;
    update();
}

void nCheck::setBackStyle(int v)
{
    m_backStyle = v;
    update();
}

void nCheck::setForeColor(long v)
{
    m_foreColor = v;
    update();
}

void nCheck::setBorderColor(long v)
{
    m_borderColor = v;
    update();
}

void nCheck::setHelpStatus(const QVariant& v)
{
    m_helpStatus = long(v.toString().trimmed().toDouble());
}

bool nCheck::LeerCampo(nRecordset& rstData)
{
    // With AdoMantenerDato on, the previous value and its modified mark both survive when there is
    // nothing to load.
    auto clear = [this] {
        if (!m_mantener) setValue(false);
    };
    if (m_adoCampo.isEmpty() || !rstData.ok()) {
        clear();
        return false;
    }
    if (rstData.eof()) {
        clear();
        return true;
    }
    if (!rstData.hasField(m_adoCampo)) {
        clear();
        return false;
    }
    const QVariant v = rstData.value(m_adoCampo);
    // A byte column counts only an exact 1 as on. Null turns the value off here even with
    // AdoMantenerDato set, and still returns true.
    if (m_valueType == ChkByte) {
        setValue(!v.isNull() && v.toDouble() == 1.0);
        return true;
    }
    if (v.isNull()) {
        clear();
        return false;
    }
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        // Case and outer blanks do not matter: " True " and "-1" give true, while text that is not
        // a number converts to 0 and gives false.
        setValue(s == QLatin1String("true") || (s.toDouble() != 0.0));
    } else {
        setValue(v.toDouble() != 0.0 || v.toBool());
    }
    return true;
}

void nCheck::SQLmake(QString& sSQL, int esUpdate)
{
    const QString v = Value() ? QStringLiteral("1") : QStringLiteral("0");
    if (esUpdate == sqlCurrentStatus) esUpdate = NewModule::shared().gEsUpdate;
    if (esUpdate == sqlUpdate) {
        if (!m_modificado) return;
        if (sSQL.isEmpty()) sSQL = QStringLiteral("UPDATE [%1] SET [%2] = %3").arg(m_adoTabla, m_adoCampo, v);
        else sSQL += QStringLiteral(", [%1] = %2").arg(m_adoCampo, v);
    } else if (esUpdate == sqlInsert) {
        if (sSQL.isEmpty()) {
            sSQL = QStringLiteral("INSERT INTO [%1] ([%2]) VALUES (%3)").arg(m_adoTabla, m_adoCampo, v);
        } else {
            // Column and value both go first in their lists, so the two orders stay matched:
            // INSERT INTO [T] ([A]) VALUES (1) becomes INSERT INTO [T] ([B], [A]) VALUES (0, 1)
            // for a column B that is off.
            int p = sSQL.indexOf(QLatin1Char('('));
            if (p < 0) return;
            sSQL.insert(p + 1, QStringLiteral("[%1], ").arg(m_adoCampo));
            p = sSQL.indexOf(QLatin1Char('('), p + 1);
            if (p < 0) return;
            sSQL.insert(p + 1, v + QStringLiteral(", "));
        }
    } else {
        NewModule::MsgBox(QStringLiteral("Valor inválido de esupdate = %1").arg(esUpdate), 16, QStringLiteral("nCheck"));
    }
}

void nCheck::DoClick()
{
    m_pressed = false;
    // Flips the tick directly because setValue would clear the modified mark. The state is
    // complete before the signals go out, so a Click handler already reads the new Value.
    m_ticked = !m_ticked;
    m_modificado = true;
    update();
    emit Click();
    emit ModificadoEvent();
    if (!m_adoCampo.isEmpty()) markBar();
}

void nCheck::markBar()
{
    QWidget* bar = nCtl::findOnForm(this, "nBarra");
    if (!bar) return;
    if (!bar->property("Manual").toBool()) bar->setProperty("Modificado", true);
}

void nCheck::PaintCheck(QPainter& p, int x, int y, bool enabled, int row, bool ticked, bool down, bool modified)
{
    // the cells of the library's check picture: dark blue frame, light or grey fill, black tick;
    // the modified cells are drawn in red
    const QColor frame = modified ? QColor(192, 0, 0) : (row == 1 ? QColor(28, 81, 128) : QColor(0, 60, 115));
    // Disabled wins over pressed, and the modified tint applies only to an enabled box that is not
    // held down.
    QColor fill = !enabled ? QColor(221, 217, 205) : down ? QColor(176, 176, 167) : QColor(255, 255, 255);
    if (modified && enabled && !down) fill = QColor(255, 236, 236);
    p.save();
    p.fillRect(x, y, 13, 13, frame);
    p.fillRect(x + 1, y + 1, 11, 11, fill);
    if (ticked) {
        const QColor tick = modified ? QColor(255, 0, 0) : (enabled ? Qt::black : QColor(127, 127, 127));
        // Middle row of the tick in each of its seven columns, drawn three pixels high: the first
        // column covers y + 5 to y + 7.
        static const int ys[] = {6, 7, 8, 7, 6, 5, 4};
        for (int i = 0; i < 7; ++i) p.fillRect(x + 3 + i, y + ys[i] - 1, 1, 3, tick);
    }
    p.restore();
}

void nCheck::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_backStyle == vbOpaco) p.fillRect(rect(), NewModule::TranslateColor(m_backColor));
    PaintCheck(p, m_boxLeft, m_boxTop, isEnabled(), 0, m_ticked, m_pressed && m_over, m_modificado);
    if (m_over && isEnabled()) {
        p.setPen(QColor(255, 204, 102));
        p.drawRect(m_boxLeft - 1, m_boxTop - 1, 14, 14);
    }
    // Either side leaves four pixels between box and caption. At width 100 a left caption spans 2
    // to 80 with the box at 85; a right one spans 19 to 97 with the box at 2.
    QRect tr = m_alignment == vbLeftJustify ? QRect(2, 0, m_boxLeft - 6, height())
                                            : QRect(m_boxLeft + 17, 0, width() - m_boxLeft - 19, height());
    p.setPen(isEnabled() ? NewModule::TranslateColor(m_foreColor) : QColor(127, 127, 127));
    p.drawText(tr, Qt::AlignVCenter | (m_alignment == vbLeftJustify ? Qt::AlignRight : Qt::AlignLeft), m_caption);
    if (m_hasFocus && !m_caption.isEmpty()) {
        const QRect br = p.boundingRect(tr, Qt::AlignVCenter | (m_alignment == vbLeftJustify ? Qt::AlignRight : Qt::AlignLeft), m_caption);
        p.setPen(QPen(QColor(145, 145, 145), 1, Qt::DotLine));
        p.drawRect(br.adjusted(-1, 0, 1, -1));
    }
}

void nCheck::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Space: DoClick(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Recorded before the focus is asked to move, so code that reacts to the move can read
        // LastKey.
        m_lastKey = 13;
        NewModule::SendKeyTab(this);
        break;
    case Qt::Key_Escape:
        m_lastKey = 27;
        if (m_cancel) {
            if (QWidget* f = nCtl::hostForm(this)) f->close();
        } else {
            NewModule::SendKeyShiftTab(this);
        }
        break;
    case Qt::Key_Up:
        m_lastKey = 38;
        NewModule::SendKeyShiftTab(this);
        break;
    case Qt::Key_Down:
        m_lastKey = 40;
        NewModule::SendKeyTab(this);
        break;
    default: e->ignore(); return;
    }
    e->accept();
}

void nCheck::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    m_pressed = true;
    m_over = true;
    update();
}

void nCheck::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    const bool inside = rect().adjusted(0, 0, 1, 1).contains(e->position().toPoint());
    // focusOutEvent clears the flag, so a press interrupted by a loss of focus does not click on
    // release.
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (inside && wasPressed) DoClick();
    else update();
}

void nCheck::mouseMoveEvent(QMouseEvent* e)
{
    const bool inside = rect().contains(e->position().toPoint());
    if (inside != m_over) {
        m_over = inside;
        update();
    }
}

void nCheck::enterEvent(QEnterEvent*)
{
    m_over = true;
    update();
}

void nCheck::leaveEvent(QEvent*)
{
    // While the button is held, mouseMoveEvent still receives positions outside the control and
    // keeps m_over right.
    if (!m_pressed) {
        m_over = false;
        update();
    }
}

void nCheck::focusInEvent(QFocusEvent*)
{
    m_lastKey = 0;
    m_hasFocus = true;
    update();
    // Handlers can change this copy through the reference, and then the text, before the help bar
    // is written; m_helpId itself stays as set.
    long id = m_helpId;
    emit HelpIdEvent(id);
    QString text = NewModule::formHelp(int(id), int(m_helpStatus));
    emit HelpText(text);
    NewModule::WriteHelpBar(text);
}

void nCheck::focusOutEvent(QFocusEvent*)
{
    m_hasFocus = false;
    m_pressed = false;
    update();
}

void nCheck::resizeEvent(QResizeEvent*)
{
    const int w = width(), h = height();
    if (w < 17 || h < 17) {
        resize(qMax(w, 17), qMax(h, 17));
        return;
    }
    m_boxLeft = (m_alignment == vbLeftJustify && w > 17) ? 2 + (w - 17) : 2;
    // Heights 20 and 22 both give a top of 4, since 1.5 and 2.5 both round to 2.
    m_boxTop = h > 17 ? 2 + int(std::nearbyint((h - 17) / 2.0)) : 2; // halves to even
    update();
}

void nCheck::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(e);
}
