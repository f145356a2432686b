// nText: entering and leaving the field, the keyboard by edit type and the validation.
#include "nText.h"
#include "nBarra.h"
#include "nBlockCaret_p.h"
#include "nFileDialog.h"

#include "NewModule.h"
#include "frmCuenta.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTime>

namespace {

// Key codes as the KeyDown event reports them.
int vbKeyCode(int qtKey)
{
    // These numbers are what c_text_KeyDown switches on, for instance 113 for F2, 45 for Insert,
    // 46 for Delete and 38 or 40 for the arrows. Changing a value here changes which branch a key
    // takes there, as well as what KeyDown and KeyUp report to the window.
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default:
        // The function keys run on from 112, so F2 gives 112 + 1 = 113, the value that opens the
        // list or dialog in c_text_KeyDown.
        if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
        // Qt numbers the digit and capital letter keys by their ASCII codes, so they pass through
        // unchanged: the A key reports 65 whether or not Shift is down.
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;
        if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;
        // Qt names a punctuation key by its character, and the codes of '!' to '/' are those of
        // the navigation keys above ('(' would leave the box as Down, '-' toggle insertion as
        // Insert, '.' clear a date as Delete): they report the key that types them instead.
        switch (qtKey) {
        case Qt::Key_ParenRight: return 48;
        case Qt::Key_Exclam: return 49;
        case Qt::Key_At: return 50;
        case Qt::Key_NumberSign: return 51;
        case Qt::Key_Dollar: return 52;
        case Qt::Key_Percent: return 53;
        case Qt::Key_AsciiCircum: return 54;
        case Qt::Key_Ampersand: return 55;
        case Qt::Key_Asterisk: return 56;
        case Qt::Key_ParenLeft: return 57;
        case Qt::Key_Semicolon:
        case Qt::Key_Colon: return 186;
        case Qt::Key_Equal:
        case Qt::Key_Plus: return 187;
        case Qt::Key_Comma:
        case Qt::Key_Less: return 188;
        case Qt::Key_Minus:
        case Qt::Key_Underscore: return 189;
        case Qt::Key_Period:
        case Qt::Key_Greater: return 190;
        case Qt::Key_Slash:
        case Qt::Key_Question: return 191;
        case Qt::Key_QuoteLeft:
        case Qt::Key_AsciiTilde: return 192;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft: return 219;
        case Qt::Key_Backslash:
        case Qt::Key_Bar: return 220;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight: return 221;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl: return 222;
        default: return qtKey & 0xFFFF;
        }
    }
}

// Packs the modifiers into one number by adding Shift 1, Ctrl 2 and Alt 4, so Ctrl+Shift reports
// 3.
int vbShift(Qt::KeyboardModifiers m)
{
    return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) | ((m & Qt::AltModifier) ? 4 : 0);
}

// Accented letters and the Ñ fall outside A to Z and are refused. A field that must take the Ñ has
// to compare with kEnye as well, the way typeRFC does.
bool asciiLetter(QChar c)
{
    const QChar u = c.toUpper();
    return (u >= QLatin1Char('A') && u <= QLatin1Char('Z'));
}

// A plain range test, not QChar::isDigit, which accepts digits of other scripts. typeFecha and
// typeHora subtract '0' from a character that passed here and count on a result from 0 to 9.
bool asciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Capital Ñ is enough for the comparison because c_text_KeyPress hands typeRFC text already in
// upper case.
const QChar kEnye(0x00D1);

// The key an edit box saw last: when it comes back to its field, the box left it unhandled.
const QEvent* g_keyFromBox = nullptr;

} // namespace

// ---------------------------------------------------------------------------------------------
// focus

bool nText::event(QEvent* e)
{
    // While editing, a key sent to the control itself goes to its edit box, once. A key the box
    // leaves unhandled (a modifier alone, F1, Ctrl+F4 ...) comes back here on its way to the
    // window: it goes on up from here instead of going round again.
    const bool key = e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease;
    // The address is compared and not followed, so the event need not be alive. eventFilter sets
    // the mark when the box sees the key, and clearing it here makes it serve a single return.
    if (key && e == g_keyFromBox) {
        g_keyFromBox = nullptr;
        return QWidget::event(e);
    }
    // m_passingKey stays set for the whole delivery, so a key that climbs back from the box while
    // sendEvent is still running is not forwarded a second time.
    if (m_editing && !m_passingKey && key) {
        m_passingKey = true;
        QApplication::sendEvent(m_c_text, e);
        m_passingKey = false;
        e->accept(); // it went as far as it goes
        return true;
    }
    return QWidget::event(e);
}

void nText::focusInEvent(QFocusEvent* e)
{
    // entering is driven by the application's focus change (onFocusChanged), which comes
    // once the new focus widget is in place
    QWidget::focusInEvent(e);
}

void nText::onFocusChanged(QWidget* old, QWidget* now)
{
    // Focus given to the control starts the entry and is handed on to the edit box. enterField may
    // decline while m_enEvento is set, which is why m_editing is tested again before the box gets
    // the focus.
    if (now == this) {
        if (!m_editing) enterField();
        if (m_editing) m_c_text->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (now == m_c_text || !m_editing) return;
    // a message box, a dialog or another window took the focus: the entry goes on
    if (!now || now->window() != window()) return;
    // Back from a message box the focus may land on the next box from outside the window (it
    // moved there while the window was inactive): the entry still ends there.
    if (old && old->window() == window() && old != m_c_text && old != this) return;
    // What remains is a real move to another widget of the same window. exitField validates here
    // if no leave method has done so already.
    exitField();
}

void nText::CreateControls()
{
    // enterField, exitField, leaveForward and leaveBackward return at once while m_enEvento is
    // set, so focus changes caused by preparing the box cannot start or end an entry halfway
    // through.
    m_enEvento = true;
    m_c_text->setGeometry(editBoxGeometry());
    m_c_text->setFont(font());
    // This is QLineEdit's own default maximum and stands for no particular limit. Numbers keep it
    // because typeNumero counts integer and decimal digits itself.
    int limit = 32767;
    switch (m_edit) {
    case Alfabetico:
        if (integerDigits() > 0) limit = integerDigits();
        break;
    case fecha: limit = 10; break;
    case hora: limit = 5; break;
    case RFC: limit = 15; break;
    case CURP: limit = 18; break;
    case nss: limit = 11; break;
    case Cuenta: {
        const tCatalogo* c = NewModule::catalogo(m_iCatalogo);
        // Levels count from 1 and m_formatos from 0, hence the minus one. The limit is the length
        // of the current level alone, and leaveBackward sets it again when it changes level.
        if (niveles() > 0) limit = m_formatos.value(m_nivel - 1).length();
        else if (c && c->AnchoClave > 0) limit = c->AnchoClave;
        else if (integerDigits() > 0) limit = integerDigits();
        break;
    }
    default: break;
    }
    setLimite(limit);
    QPalette p = m_c_text->palette();
    // The changed-value colour is withheld from GetId, whose text stays in the normal colour even
    // when m_modificado is set.
    p.setColor(QPalette::Text, m_modificado && m_edit != GetId ? m_foreColorModificado : m_foreColor);
    p.setColor(QPalette::Base, m_backColor);
    m_c_text->setPalette(p);
    m_c_text->setEchoMode(m_passwordChar.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
    // An account with levels is edited one level at a time, so the box gets the code of the
    // current level and not the whole account. A number equal to 0 opens as an empty box;
    // keyEscape uses the same rule when it decides whether the text was changed.
    if (m_edit == Cuenta && niveles() > 0)
        loadTextbox(nivelCodigo(m_nivel));
    else if (m_edit == numeros)
        loadTextbox(m_text.toDouble() != 0 ? Text2Str(m_text) : QString());
    else
        loadTextbox(Text2Str(m_text));
    // With the caret at 0 the first typed character overwrites the old value from its start, and
    // an Enter without typing keeps it whole, because keyEnter cuts nothing at position 0.
    m_c_text->setCursorPosition(0);
    m_c_text->show();
    m_enEvento = false;
}

void nText::RemoveControls()
{
    HidePopUp();
    m_c_text->hide();
}

void nText::loadTextbox(const QString& t)
{
    // m_loading makes onTextEdited ignore the change, so text set by the program does not start a
    // list filter or an account search.
    m_loading = true;
    // QLineEdit cuts text longer than its maximum, so the maximum is raised before setText.
    // sigueLimite then settles it for the new text.
    if (t.length() > m_c_text->maxLength()) m_c_text->setMaxLength(int(t.length()));
    m_c_text->setText(t);
    m_loading = false;
    sigueLimite();
}

// The limit stops typing past it; it never cuts what the program put in the box (a stored value
// longer than the limit is shown and kept whole). Such a value is its own ceiling: typing adds
// nothing to it, and as the clerk deletes from it the ceiling comes down to the limit.
void nText::setLimite(int limite)
{
    m_limite = limite;
    sigueLimite();
}

void nText::sigueLimite()
{
    QLineEdit* e = m_c_text;
    // With a limit of 5 and a stored text of 8 characters the maximum is 8. Once the text is down
    // to 6 characters the next call gives 6, and from 5 down it stays at 5.
    const int tope = qMax(m_limite, int(e->text().length()));
    if (e->maxLength() == tope) return;
    // a new maximum sets the text again: caret and selection stay where they were
    const int pos = e->cursorPosition();
    const int desde = e->selectionStart();
    const int largo = int(e->selectedText().length());
    // The earlier value is put back instead of false, so a caller that was already loading stays
    // in that state.
    const bool loading = m_loading;
    m_loading = true;
    e->setMaxLength(tope);
    m_loading = loading;
    // A negative length selects backwards and leaves the caret at the left end. A selection of 3
    // characters from 1 with the caret at 1 is rebuilt as setSelection(4, -3), which ends at 1
    // again.
    if (desde >= 0 && largo > 0)
        pos == desde ? e->setSelection(desde + largo, -largo) : e->setSelection(desde, largo);
    else
        e->setCursorPosition(pos);
}

void nText::enterField()
{
    // Refuses a nested entry, such as focus coming back while a dialog or a Validar handler is
    // running, and a second entry while the field is already being edited.
    if (m_enEvento || m_editing) return;
    // While m_suppress is set onTextEdited does nothing and the leave methods return, so filling
    // the box below is not taken for typing.
    m_suppress = true;
    m_editing = true;
    m_validado = false;
    m_insertar = false;
    m_cerrar = false;
    // The label that findLabel returns is hidden for the length of the entry. exitField shows it
    // again if m_nuevo has become true by then.
    if (m_edit == GetId) {
        m_nuevo = false;
        if (QWidget* l = findLabel()) l->hide();
    }
    // No leaving key yet. doValidate and tail compare this with 13 to choose between a beep that
    // keeps the typed text and a silent return to the stored value.
    m_lastKey = 0;
    // The level must be set before CreateControls, which takes both the length limit and the text
    // of the box from m_nivel.
    if (m_edit == Cuenta && niveles() > 0) m_nivel = 1;
    CreateControls();
    if (m_edit == Cuenta && niveles() > 0) CuentaTextBox(1);
    ShowHelp();
    if (m_edit == ComboDropDown || m_edit == ComboList || m_edit == ComboCatalogo) {
        // m_orden holds indexes into m_lista in display order, and m_posicion is a position in
        // m_orden counted from 1, with 0 meaning no row. Reading a row therefore takes
        // m_lista[m_orden[m_posicion - 1]], valid only while m_posicion is between 1 and
        // m_orden.size().
        m_showAll = true;
        m_orden.clear();
        for (int i = 0; i < m_lista.size(); ++i) m_orden << i;
        m_posicion = 0;
        // A closed list starts on its first row when the stored value is not found, while
        // ComboDropDown stays at 0 because its text may be free. With duplicate values the last
        // matching row wins, since the loop runs to the end.
        if (m_edit != ComboDropDown && !m_lista.isEmpty()) {
            m_posicion = 1;
            for (int pos = 1; pos <= m_orden.size(); ++pos)
                if (m_text.isValid() && m_lista[m_orden[pos - 1]].Dato == m_text) m_posicion = pos;
        }
    }
    m_suppress = false;
    // quick repeated entries let pending events run first
    if (m_lastEntry.isValid() && m_lastEntry.elapsed() < 500)
        ++m_entryCount;
    else
        m_entryCount = 0;
    // The count is 0 for an isolated entry and grows by one for each entry starting within 500 ms
    // of the previous one, so events are pumped from the fourth quick entry in a row.
    if (m_entryCount > 2) QCoreApplication::processEvents();
    m_c_text->setFocus(Qt::OtherFocusReason);
    SetCaret();
    update();
    // The list opens after the focus and the caret are in place. Selecting all the text of a free
    // list lets the first typed character replace it.
    if (m_editAutoOpen && (m_edit == ComboDropDown || m_edit == ComboList || m_edit == ComboCatalogo)) {
        if (m_edit == ComboDropDown) m_c_text->selectAll();
        ShowPopUp();
    }
    m_lastEntry.start();
}

void nText::exitField()
{
    if (m_enEvento || !m_editing) return;
    // Cleared before validating, because chooseFromPopUp, tail and doValidate reload the box only
    // while m_editing is true. It also makes focusBack and any focus change raised meanwhile do
    // nothing.
    m_editing = false;
    // m_cerrar is set by Escape in a field with m_cancel: the form is about to close, so the entry
    // is dropped without validation.
    if (!m_cerrar) {
        // leaveForward has normally validated already and leaveBackward sets m_validado to skip
        // it. This call serves the other ways out, such as a mouse click on another field.
        if (!m_validado) {
            if (!doValidate()) {
                // After a refusal the stored value stands, so the level codes and the description
                // are put back to match it.
                if (m_edit == Cuenta && niveles() > 0) CargaCuenta(m_text.toString());
                ShowDescripcion(m_descripcion);
            }
        }
        update();
    }
    RemoveControls();
    if (!m_cerrar && m_edit == GetId) {
        if (m_nuevo)
            if (QWidget* l = findLabel()) l->show();
        // The bar receives the key that m_text holds now, which after a refusal is the previous
        // one.
        if (QWidget* bar = findBar()) bar->setProperty("Registro", m_text);
    }
    // These kinds drop their rows and are marked as not loaded, so the next entry starts without
    // them. The combo kinds are left out and keep m_lista.
    if (m_edit == Catalogos || m_edit == GetId || m_edit == Cuenta || m_edit == nivel) {
        m_loaded = false;
        m_prefix.clear();
        m_lista.clear();
        m_orden.clear();
        m_posicion = 0;
    }
    // Closing comes last and after the flag is cleared, so nothing in this method runs once the
    // form has been told to close. The test against this covers a control that is its own window.
    if (m_cerrar) {
        m_cerrar = false;
        QWidget* form = ParentForm ? ParentForm.data() : window();
        if (form && form != this) form->close();
    }
}

void nText::leaveForward()
{
    if (m_suppress || m_enEvento) return;
    // Tab, Down and Enter all arrive here and count as Enter: a refusal beeps and leaves the typed
    // text to be corrected.
    m_lastKey = 13;
    if (doValidate()) {
        // The Tab moves the focus, and the focus change then runs exitField, which finds
        // m_validado set and does not validate twice.
        NewModule::SendKeyTab(this);
    } else {
        // False means a refusal or, in an account with levels, that validateCuenta asked to stop
        // here; either way the entry continues. m_lastKey goes back to 0 so that a later exit by
        // mouse is not treated as an Enter.
        focusBack(0);
        m_lastKey = 0;
    }
}

void nText::leaveBackward()
{
    if (m_suppress || m_enEvento) return;
    // Inside an account, going back means the previous level of the same field and the focus does
    // not move. What was typed in the level being left is discarded, since the box is reloaded
    // from the stored code.
    if (m_edit == Cuenta && niveles() > 0 && m_nivel > 1) {
        --m_nivel;
        loadTextbox(nivelCodigo(m_nivel));
        setLimite(int(m_formatos.value(m_nivel - 1).length()));
        m_c_text->setCursorPosition(0);
        ShowDescripcion(nivelNombre(m_nivel));
        update();
        return;
    }
    // Going backwards validates nothing. The description of the stored value returns, and
    // m_validado set to true makes exitField skip doValidate, so the typed text never reaches
    // m_text.
    ShowDescripcion(m_descripcion);
    m_lastKey = 27;
    m_validado = true;
    NewModule::SendKeyShiftTab(this);
}

// A negative caret leaves the position alone. Outside an entry the call does nothing, so a late
// refusal cannot pull the focus back into a field already left.
void nText::focusBack(int caret)
{
    if (!m_editing) return;
    m_c_text->setFocus(Qt::OtherFocusReason);
    if (caret >= 0) m_c_text->setCursorPosition(caret);
    SetCaret();
}

// Accepts the entry and moves on just as leaveForward does, but without testing m_suppress or
// m_enEvento first.
void nText::doCancel()
{
    m_lastKey = 13;
    if (doValidate()) {
        NewModule::SendKeyTab(this);
    } else {
        focusBack(0);
        m_lastKey = 0;
    }
}

void nText::SetCaret(int pos)
{
    // m_caretPos is the position last announced. c_text_KeyDown and the key release compare it
    // with the box to find out whether the caret moved. A given pos is recorded here and does not
    // move the caret of the box.
    m_caretPos = pos >= 0 ? pos : m_c_text->cursorPosition();
    placeCaret();
    // The hint of these kinds depends on the group the caret is in, so it is written again at each
    // placement.
    if (m_edit == fecha || m_edit == hora || m_edit == RFC || m_edit == CURP) ShowHelp();
}

QRect nText::caretRect() const
{
    const QLineEdit* e = m_c_text;
    const int pos = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    const QFontMetrics fm(e->font());
    const QString shown = e->displayText();
    int w;
    // The width shows the mode: a thin bar of 1 pixel when inserting, or a block as wide as the
    // character that the next key will replace. Past the end of the text there is no such
    // character and the width of an N stands in.
    if (m_insertar) w = 1;
    else if (!m_passwordChar.isEmpty()) w = fm.horizontalAdvance(m_passwordChar.left(1));
    else if (pos < shown.length()) w = fm.horizontalAdvance(shown.at(pos));
    else w = fm.horizontalAdvance(QLatin1Char('N'));
    const QRect at = e->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int h = fm.height();
    // Centres the block on the line of text. With a cursor rectangle at top 3 and height 20 and a
    // font height of 16, y is 3 + (20 - 16) / 2 = 5. Without a usable rectangle it centres on the
    // whole box.
    const int y = at.isValid() && at.height() > 0 ? at.top() + (at.height() - h) / 2 : (e->height() - h) / 2;
    return QRect(at.left(), y, qMax(1, w), h);
}

void nText::placeCaret()
{
    // The drawn caret may not exist yet, and it must not outlive a hidden box, because it is a
    // separate object and RemoveControls hides only the box itself.
    if (!m_caret) return;
    if (!m_c_text->isVisible()) {
        m_caret->hide();
        return;
    }
    static_cast<nBlockCaret*>(m_caret)->place(caretRect());
}

void nText::ShowHelp()
{
    QString help = NewModule::formHelp(m_helpId, m_helpStatus);
    const int pos = m_c_text->cursorPosition();
    switch (m_edit) {
    case fecha:
        help += QStringLiteral(" Formato: DD/MM/AAAA, Ejemplo: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        // Each separator belongs to the group before it: positions 0 to 2 are the day and its
        // slash, 3 to 5 the month and its slash, and the rest the year.
        if (pos < 3) help += QStringLiteral(", Ingrese día (1-31)");
        else if (pos < 6) help += QStringLiteral(", Ingrese mes (1-12)");
        else help += QStringLiteral(", Ingrese año (1900-2099)");
        break;
    case hora:
        help += QStringLiteral(" Formato: HH:MM, Ejemplo: ") + QTime::currentTime().toString(QStringLiteral("HH:mm"));
        help += pos < 3 ? QStringLiteral(", Ingrese hora (0-24)") : QStringLiteral(", Ingrese minutos (0-59)");
        break;
    case RFC:
        help += QStringLiteral(" Formato: AAAA-AAMMDD-XXX");
        // Positions 0 to 4 cover the letters and their hyphen, 5 to 10 the six digits of the date,
        // and the rest the final key with the hyphen before it.
        if (pos < 5) help += QStringLiteral(", Ingrese letras del nombre");
        else if (pos < 11) help += QStringLiteral(", Ingrese fecha (AAMMDD)");
        else help += QStringLiteral(", Ingrese homoclave");
        break;
    case CURP:
        help += QStringLiteral(" Formato: AAAA999999HAABBB99");
        // There are no separators here, so the limits fall exactly on the groups: 4 letters, 6
        // digits, 1 for the sex, 2 for the state and 5 more.
        if (pos < 4) help += QStringLiteral(", Ingrese letras del nombre");
        else if (pos < 10) help += QStringLiteral(", Ingrese fecha (AAMMDD)");
        else if (pos < 11) help += QStringLiteral(", Ingrese sexo (H/M)");
        else if (pos < 13) help += QStringLiteral(", Ingrese entidad federativa");
        else help += QStringLiteral(", Ingrese consonantes y homoclave");
        break;
    default: break;
    }
    help = help.trimmed();
    emit HelpText(help);
    NewModule::WriteHelpBar(help);
}

void nText::RaiseValidar(QVariant& value, bool& cancel)
{
    // A value already refused is not offered to the window. During the signal m_enEvento stops a
    // handler that moves the focus from ending or restarting this entry, and its earlier value is
    // restored so that nested calls keep the guard.
    if (cancel) return;
    const bool was = m_enEvento;
    m_enEvento = true;
    emit Validar(value, cancel);
    m_enEvento = was;
}

// ---------------------------------------------------------------------------------------------
// edit box events

bool nText::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_c_text) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) g_keyFromBox = event;
    // Pasted or dropped text passes the edit kind's key filter, character by character, as typed.
    const auto pegar = [this](const QString& texto) {
        // Characters below 32, such as line breaks and tabs, are dropped and the rest go one by
        // one through c_text_KeyPress. Pasting "05/03/2024" into an empty date box ends as the
        // same text: the slashes are written after the second digit of each group, and the pasted
        // ones find the caret already past them.
        if (!m_editing || m_c_text->isReadOnly()) return;
        for (QChar ch : texto)
            if (ch.unicode() >= 32) c_text_KeyPress(ch.unicode());
    };
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        // Tab is taken before Qt can use it to change the focus, so the value is validated first
        // and an account can go to its next level without leaving the field.
        if (k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier)) {
            leaveForward();
            return true;
        }
        if (k->key() == Qt::Key_Backtab || (k->key() == Qt::Key_Tab && (k->modifiers() & Qt::ShiftModifier))) {
            leaveBackward();
            return true;
        }
        // The order matters: KeyDown goes first and may consume the key or end the entry, and
        // KeyPress follows with the character.
        const bool consumed = c_text_KeyDown(k->key(), k->modifiers());
        // Both outcomes return true, so the paste of QLineEdit itself, which would bypass the
        // filters, does not run.
        if (k->matches(QKeySequence::Paste)) {
            if (!consumed) pegar(QGuiApplication::clipboard()->text());
            return true;
        }
        int ascii = 0;
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: ascii = 13; break;
        case Qt::Key_Escape: ascii = 27; break;
        case Qt::Key_Backspace: ascii = 8; break;
        default:
            // Combinations with Ctrl or Alt yield no character here and stay with the box, which
            // keeps its own shortcuts such as copy.
            if (!k->text().isEmpty() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                k->text().at(0).unicode() >= 32)
                ascii = k->text().at(0).unicode();
            break;
        }
        // m_editing is tested again because a KeyDown handler may have ended the entry, and the
        // character must not be typed into a field already left.
        if (ascii != 0 && m_editing) {
            c_text_KeyPress(ascii);
            return true;
        }
        // A key that was not consumed goes on to QLineEdit, which does the plain caret moves and
        // the single-character Delete.
        return consumed;
    }
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(event);
        // KeyUp is reported when the caret is not where SetCaret last recorded it, or for Delete,
        // which can change the text without moving the caret.
        if (m_c_text->cursorPosition() != m_caretPos || k->key() == Qt::Key_Delete) {
            SetCaret();
            int code = vbKeyCode(k->key()), shift = vbShift(k->modifiers());
            emit KeyUp(code, shift);
        }
        return false;
    }
    case QEvent::ContextMenu: {
        QMenu* menu = m_c_text->createStandardContextMenu();
        // The Paste entry of the standard menu is cut off from the box and tied to the filtered
        // paste. Were it left connected, the menu would insert text that the edit kind refuses.
        if (QAction* a = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
            QObject::disconnect(a, &QAction::triggered, m_c_text, nullptr);
            connect(a, &QAction::triggered, this, [pegar] { pegar(QGuiApplication::clipboard()->text()); });
        }
        // popup returns at once while the menu stays open, so the menu deletes itself when it
        // closes instead of being deleted here.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    case QEvent::Drop:
        pegar(static_cast<QDropEvent*>(event)->mimeData()->text());
        return true;
    case QEvent::MouseButtonPress:
        // The press has not moved the caret of the box yet. The queued call runs after QLineEdit
        // has handled the click, so SetCaret reads the new position and the hint matches it.
        if (m_edit == RFC || m_edit == CURP || m_edit == fecha || m_edit == hora)
            QMetaObject::invokeMethod(this, [this] { SetCaret(); }, Qt::QueuedConnection);
        return false;
    default: return false;
    }
}

void nText::onTextEdited()
{
    // Reacts to the clerk's changes alone: text loaded by the program and changes outside an entry
    // are ignored.
    if (m_suppress || m_loading || !m_editing) return;
    switch (m_edit) {
    case ComboDropDown:
    case ComboList:
    case ComboCatalogo: StartFilterData(); break;
    case Catalogos:
    case GetId:
        // Without a catalogue number there is nothing to search, and the text is taken as typed.
        if (m_iCatalogo > 0) StartFilterData();
        break;
    case Cuenta:
    case nivel:
        if (m_iCatalogo > 0) accountSearchStep();
        break;
    case Alfabetico:
    case numeros:
        // In a field of one character the caret returns to 0, so the next key overwrites the
        // character instead of being stopped by the limit.
        if (m_maxLength == 1) {
            m_c_text->setCursorPosition(0);
            SetCaret();
        }
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// key down

bool nText::c_text_KeyDown(int key, Qt::KeyboardModifiers mods)
{
    QLineEdit* e = m_c_text;
    const int pos = e->cursorPosition();
    const int len = int(e->text().length());
    const bool ctrl = mods & Qt::ControlModifier;
    const bool nav = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End;
    // 1. positional types move over their groups
    if (nav && (m_edit == fecha || m_edit == RFC || m_edit == CURP)) {
        QList<int> stops;
        // Each list holds positions in the text where the caret halts with Ctrl. In a date,
        // Ctrl+Right from 4 takes the first stop above it, 6, and Ctrl+Left from 7 takes the last
        // one below it, also 6.
        if (m_edit == fecha) stops = {0, 3, 6, 10};
        else if (m_edit == RFC) stops = {0, 5, 11, 14};
        else stops = {0, 4, 10, 11, 13, 16, 17, 18};
        int to = pos;
        if (key == Qt::Key_Left && ctrl) {
            to = 0;
            for (int s : stops)
                if (s < pos) to = s;
        } else if (key == Qt::Key_Right && ctrl) {
            for (int s : stops)
                if (s > pos) {
                    to = s;
                    break;
                }
        } else if (key == Qt::Key_Left) {
            to = qMax(0, pos - 1);
        } else if (key == Qt::Key_Right) {
            to = qMin(len, pos + 1);
        } else if (key == Qt::Key_Home) {
            to = 0;
        } else if (key == Qt::Key_End) {
            // With the whole text selected, End only drops the selection and the caret stays where
            // it was.
            if (!(e->hasSelectedText() && e->selectedText().length() == len)) to = len;
        }
        e->deselect();
        // The stops describe a full mask, so a date of which only "12/" is typed holds the caret
        // at 3 even when the stop is 6.
        e->setCursorPosition(qMin(to, len));
        SetCaret();
        return true;
    }
    // 2. Home and End in an open list
    if ((key == Qt::Key_Home || key == Qt::Key_End) && popUpVisible()) {
        // A free list with no row chosen keeps Home and End for the text in the box. Otherwise the
        // move is by the full count of visible rows.
        if (!(m_edit == ComboDropDown && m_posicion == 0)) {
            MoveSelCombo(key == Qt::Key_Home ? -visibleCount() : visibleCount());
            return true;
        }
    }
    // 3. the caret moved since it was last placed
    if (pos != m_caretPos) SetCaret();
    // 4. the window sees the key
    int code = vbKeyCode(key), shift = vbShift(mods);
    emit KeyDown(code, shift);
    // The code is read again after the signal: if it is 0 the key counts as handled and nothing
    // below runs.
    if (code == 0) return true;
    // 5. by key
    const bool listType = m_edit == Catalogos || m_edit == GetId || m_edit == ComboDropDown || m_edit == ComboList ||
                          m_edit == Cuenta || m_edit == nivel || m_edit == ComboCatalogo;
    switch (code) {
    case 113: // F2
        openF2();
        return true;
    case 45: // Insert
        // The excluded kinds have fixed positions or a closed list, where inserting would push
        // characters out of place, so they stay in overwrite mode.
        if (m_edit != ComboList && m_edit != ComboCatalogo && m_edit != fecha && m_edit != hora && m_edit != RFC &&
            m_edit != CURP) {
            m_insertar = !m_insertar;
            SetCaret();
        }
        return true;
    case 46: // Delete
        // Removing a single character would shift the later groups out of their positions, so
        // Delete empties the whole box.
        if (m_edit == fecha || m_edit == hora || m_edit == RFC || m_edit == CURP) {
            e->clear();
            SetCaret(0);
            return true;
        }
        // The first Delete gives up the highlighted row and leaves the text alone. Without this
        // chooseFromPopUp would still take that row when the field is left.
        if ((m_edit == Catalogos || m_edit == GetId) && popUpVisible() && m_posicion > 0) {
            m_posicion = 0;
            DrawPopUp();
            return true;
        }
        return false;
    case 38: // Up
    case 40: // Down
        // The arrows walk the rows of an open list; with no open list they leave the field forward
        // or back like Tab and Shift+Tab.
        if (listType && popUpVisible()) {
            MoveSelCombo(code == 40 ? 1 : -1);
        } else {
            m_lastKey = code;
            if (code == 40)
                leaveForward();
            else
                leaveBackward();
        }
        return true;
    case 33: // Page Up
    case 34: // Page Down
        if (listType && m_edit != nivel) {
            MoveSelCombo(code == 34 ? m_comboMax : -m_comboMax);
            return true;
        }
        return false;
    default: break;
    }
    // The box moves its caret after this method returns, so the new position can only be read from
    // a queued call.
    if (nav) QMetaObject::invokeMethod(this, [this] { SetCaret(); }, Qt::QueuedConnection);
    return false;
}

void nText::openF2()
{
    switch (m_edit) {
    case Catalogos:
    case GetId:
    case Cuenta:
    case nivel: {
        // A caret past 0 means something has been typed to look for, so the list is filled again
        // even if it was loaded. At 0, F2 opens the loaded list or closes the open one.
        const bool filterText = m_c_text->cursorPosition() > 0;
        if (!popUpVisible()) {
            if (filterText || !m_loaded) {
                m_c_text->setCursorPosition(0);
                FillCuentaFull();
            } else {
                m_c_text->setCursorPosition(0);
                StartFilterData();
                ShowPopUp();
            }
        } else if (!filterText) {
            HidePopUp();
        } else {
            m_c_text->setCursorPosition(0);
            FillCuentaFull();
        }
        SetCaret();
        break;
    }
    case Directorio: GetDirectory(); break;
    case ArchivoLeer: getFile(false); break;
    case ArchivoGrabar: getFile(true); break;
    case ComboDropDown:
    case ComboList:
    case ComboCatalogo:
        if (popUpVisible()) {
            HidePopUp();
        } else {
            if (m_edit == ComboDropDown) m_c_text->selectAll();
            ShowPopUp();
        }
        break;
    default: break;
    }
}

void nText::GetDirectory()
{
    // The dialog takes the focus, and m_enEvento keeps enterField and exitField from acting on
    // that while it is open. An empty answer means it was cancelled and the box keeps its text.
    m_enEvento = true;
    const QString dir = nFileDialog::getExistingDirectory(this, QStringLiteral("Seleccione una carpeta"),
                                                          m_c_text->text());
    m_enEvento = false;
    if (dir.isEmpty()) return;
    loadTextbox(dir);
    // A folder chosen in the dialog is accepted as if Enter had been pressed: it is validated and
    // the focus moves on.
    leaveForward();
}

void nText::getFile(bool save)
{
    QString filter = m_dialogFilter;
    QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList qtFilters;
    // The filter comes as pairs of description and pattern split by bars: "Text|*.txt|All|*.*"
    // becomes "Text (*.txt);;All (*.*)", the form Qt's file dialogs take. A last piece without a
    // partner is left out.
    for (int i = 0; i + 1 < parts.size(); i += 2) qtFilters << parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    const QString proposed = m_c_text->text().left(254);
    // The proposed name opens in the starting folder unless it names a folder of its own.
    QString start = proposed;
    if (proposed.isEmpty()) start = m_dialogInitDir;
    else if (!m_dialogInitDir.isEmpty() && QFileInfo(proposed).isRelative()) start = QDir(m_dialogInitDir).filePath(proposed);
    m_enEvento = true;
    const QString f = save ? nFileDialog::getSaveFileName(this, m_dialogTitulo, start, qtFilters.join(QStringLiteral(";;")))
                           : nFileDialog::getOpenFileName(this, m_dialogTitulo, start, qtFilters.join(QStringLiteral(";;")));
    m_enEvento = false;
    if (f.isEmpty()) return;
    loadTextbox(f);
    leaveForward();
}

// ---------------------------------------------------------------------------------------------
// characters

void nText::placeOverwrite(const QString& c)
{
    QLineEdit* e = m_c_text;
    // Selecting the character under the caret makes insert replace it. "ABC" with the caret at 1
    // and an X typed becomes "AXC" with the caret at 2; at the end of the text, or in insert mode,
    // the character is added.
    if (!m_insertar && !e->hasSelectedText() && e->cursorPosition() < e->text().length())
        e->setSelection(e->cursorPosition(), 1);
    e->insert(c);
}

void nText::placeOverMask(const QString& c)
{
    QLineEdit* e = m_c_text;
    const int pos = e->cursorPosition();
    QString t = e->text();
    // Replaces as many characters as it writes, so the groups to the right keep their places.
    // Writing "07/" at position 3 of "12/05/2024" gives "12/07/2024" with the caret at 6.
    t.replace(pos, c.length(), c);
    loadTextbox(t.left(qMax(e->maxLength(), 0) > 0 ? e->maxLength() : t.length()));
    e->setCursorPosition(qMin(pos + int(c.length()), int(e->text().length())));
}

void nText::c_text_KeyPress(int keyAscii)
{
    emit KeyPress(keyAscii);
    // The window sees the character first, and a value of 0 after the signal drops it.
    if (keyAscii == 0) return;
    if (keyAscii == 27) {
        keyEscape();
        return;
    }
    if (keyAscii == 13) {
        keyEnter();
        return;
    }
    if (keyAscii == 8) {
        keyBackspace();
        SetCaret();
        return;
    }
    if (keyAscii < 32) return;
    QString c = QString(QChar(keyAscii));
    if (m_editMayusculas) c = c.toUpper();
    // The list of allowed characters comes after Escape, Enter and Backspace, so those keys work
    // whatever the filter holds.
    if (!m_editFiltro.isEmpty() && !m_editFiltro.contains(c, Qt::CaseInsensitive)) return;
    QLineEdit* e = m_c_text;
    const QChar ch = c.at(0);
    switch (m_edit) {
    case fecha: typeFecha(c); break;
    case hora: typeHora(c); break;
    case RFC: typeRFC(c.toUpper()); break;
    case CURP: typeCURP(c.toUpper()); break;
    case numeros: typeNumero(c); break;
    case Cuenta: {
        // An account typed whole ("0201") lands in its levels as the clerk reads it: a digit past
        // the end of a full numeric level leaves it as Enter would and starts the next one.
        const QString t = e->text();
        // With a first level of two characters holding "02" and the caret at 2, the next digit 0
        // validates level 1, m_nivel becomes 2, and the 0 starts the second level. The last level
        // is excluded because nothing follows it.
        bool lleno = m_nivel >= 1 && m_nivel < niveles() && NivelNumerico(m_nivel) && asciiDigit(ch) && !e->hasSelectedText() &&
                     e->cursorPosition() == t.length() && t.length() == m_formatos[m_nivel - 1].length();
        for (const QChar x : t) lleno = lleno && asciiDigit(x);
        if (lleno) {
            const int nivel = m_nivel;
            m_lastKey = 13;
            doValidate(); // the next level, or this one refused (a beep) and kept
            m_lastKey = 0;
            // The level did not advance, so the digit that caused the check is dropped and the box
            // keeps its text.
            if (m_nivel != nivel + 1) break;
            loadTextbox(QString()); // typed anew, not over what the level held
        }
        placeOverwrite(c.toUpper());
        break;
    }
    case nivel: placeOverwrite(c.toUpper()); break;
    case Catalogos:
    case GetId: placeOverwrite(c); break;
    case Seleccion:
        if (asciiDigit(ch) || ch == QLatin1Char(',') || ch == QLatin1Char('-')) e->insert(c);
        break;
    case ComboCatalogo: {
        if (!popUpVisible()) ShowPopUp();
        const QString before = e->text().left(e->cursorPosition());
        if (!before.isEmpty()) {
            // The first character decides what is being typed: after a digit only digits pass, and
            // after anything else only letters and blanks.
            const bool numeric = asciiDigit(before.at(0));
            if (numeric && !asciiDigit(ch)) return;
            if (!numeric && !(asciiLetter(ch) || ch == QLatin1Char(' '))) return;
        }
        placeOverwrite(c);
        break;
    }
    case nss:
        if (!asciiDigit(ch)) return;
        if (e->cursorPosition() >= 12) return;
        placeOverwrite(c);
        break;
    case Alfabetico: {
        bool ok = true;
        switch (m_editAlfabeticoFiltro) {
        case SoloDigitos: ok = asciiDigit(ch); break;
        case SoloLetras: ok = asciiLetter(ch) || ch == QLatin1Char(' '); break;
        case NumerosYLetras: ok = asciiLetter(ch) || asciiDigit(ch) || ch == QLatin1Char(' '); break;
        case NumerosYPuntuaciones: ok = asciiDigit(ch) || ch == QLatin1Char('.') || ch == QLatin1Char(','); break;
        default: break;
        }
        if (!ok) return;
        placeOverwrite(c);
        break;
    }
    default: placeOverwrite(c); break;
    }
    SetCaret();
}

void nText::typeFecha(const QString& c)
{
    QLineEdit* e = m_c_text;
    // Typing over a selection starts the date again from an empty box, because replacing part of a
    // mask would move the separators.
    if (e->hasSelectedText()) {
        loadTextbox(QString());
        e->setCursorPosition(0);
    }
    const QChar ch = c.at(0);
    if (ch == QLatin1Char(' ')) {
        loadTextbox(QString());
        return;
    }
    // The slash writes nothing. It moves to the next group through the same stops as Ctrl+Right.
    if (ch == QLatin1Char('/')) {
        c_text_KeyDown(Qt::Key_Right, Qt::ControlModifier);
        return;
    }
    if (!asciiDigit(ch)) {
        NewModule::Beep();
        return;
    }
    const int d = ch.unicode() - '0';
    const QString t = e->text();
    const int pos = e->cursorPosition();
    auto at = [&t](int i) { return i < t.size() ? t[i] : QChar(); };
    switch (pos) {
    case 0: placeOverMask(d > 3 ? QStringLiteral("0") + c + QStringLiteral("/ ") : c); break;
    case 1:
        // Refuses 00 and anything from 32 up. Whether the month has that day is not known yet and
        // is left to the validation of the whole date.
        if ((d == 0 && at(0) == QLatin1Char('0')) || (d > 1 && at(0) == QLatin1Char('3'))) {
            NewModule::Beep();
            return;
        }
        placeOverMask(c + QLatin1Char('/'));
        break;
    case 2: placeOverMask(QStringLiteral("/")); break;
    // No month begins with 2 to 9, so a 7 is completed to "07/" and the caret goes straight to the
    // year.
    case 3: placeOverMask(d > 1 ? QStringLiteral("0") + c + QLatin1Char('/') : c); break;
    case 4:
        if (d > 2 && at(3) == QLatin1Char('1')) {
            NewModule::Beep();
            return;
        }
        placeOverMask(c + QLatin1Char('/'));
        break;
    case 5: placeOverMask(QStringLiteral("/")); break;
    case 6:
        // The century is filled in from the first digit: 1 and 2 stand as typed, 0 writes "200",
        // and 3 to 9 write the 19 before them. An 8 gives "198", and one more digit completes the
        // year.
        if (d == 1 || d == 2) placeOverMask(c);
        else if (d == 0) placeOverMask(QStringLiteral("200"));
        else placeOverMask(QStringLiteral("19") + c);
        break;
    case 7:
        // After a 1, a 9 continues as 19. Another digit is read as a short year: 1 and then 5 is
        // rewritten from position 6 as 2015.
        if (at(6) == QLatin1Char('1')) {
            if (d == 9) {
                placeOverMask(c);
            } else {
                e->setCursorPosition(6);
                placeOverMask(QStringLiteral("201") + c);
            }
        } else if (at(6) == QLatin1Char('2')) {
            // After a 2 only a 0 is taken, which keeps the years within 2000 to 2099.
            if (d != 0) {
                NewModule::Beep();
                return;
            }
            placeOverMask(c);
        } else {
            placeOverMask(c);
        }
        break;
    case 8:
    case 9: placeOverMask(c); break;
    default: NewModule::Beep(); break;
    }
}

void nText::typeHora(const QString& c)
{
    QLineEdit* e = m_c_text;
    if (e->hasSelectedText()) {
        loadTextbox(QString());
        e->setCursorPosition(0);
    }
    const QChar ch = c.at(0);
    // The colon is written after the second digit of the hour, so a typed one is ignored without a
    // beep.
    if (ch == QLatin1Char(':')) return;
    if (!asciiDigit(ch)) {
        NewModule::Beep();
        return;
    }
    const int d = ch.unicode() - '0';
    const QString t = e->text();
    switch (e->cursorPosition()) {
    // An hour cannot begin with 3 to 9, so a 7 becomes "07:" with the caret on the minutes.
    case 0: placeOverMask(d > 2 ? QStringLiteral("0") + c + QLatin1Char(':') : c); break;
    case 1:
        if (!t.isEmpty() && t[0] == QLatin1Char('2') && d > 4) {
            NewModule::Beep();
            return;
        }
        placeOverMask(c + QLatin1Char(':'));
        break;
    case 2: placeOverMask(QStringLiteral(":")); break;
    // Minutes cannot begin with 6 to 9, so an 8 becomes "08" and the time is complete.
    case 3: placeOverMask(d > 5 ? QStringLiteral("0") + c : c); break;
    case 4: placeOverMask(c); break;
    default: NewModule::Beep(); break;
    }
}

void nText::typeRFC(const QString& c)
{
    QLineEdit* e = m_c_text;
    if (e->hasSelectedText()) {
        loadTextbox(QString());
        e->setCursorPosition(0);
    }
    const QChar ch = c.at(0);
    const int pos = e->cursorPosition();
    const bool letter = (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'));
    const bool digit = asciiDigit(ch);
    // Each position below decides what it accepts. If place is still empty at the end the
    // character is refused with a beep and the box is unchanged.
    QString place;
    bool fromStart = false;
    if (pos > 14) {
        NewModule::Beep();
        return;
    } else if (pos == 0) {
        if (letter || ch == QLatin1Char(' ') || ch == kEnye) place = c;
    } else if (pos == 4 || pos == 11) {
        if (ch == QLatin1Char(' ') || ch == QLatin1Char('-')) place = QStringLiteral("-");
    } else if (pos == 1 || pos == 2) {
        if (letter || ch == QLatin1Char('&') || ch == kEnye) place = c;
    } else if (pos == 3) {
        if (letter || ch == QLatin1Char('&') || ch == kEnye) {
            place = c;
        } else if (digit || ch == QLatin1Char(' ')) {
            // a company code: three letters after a blank
            const QString t = e->text();
            if (t.startsWith(QLatin1Char(' '))) {
                NewModule::Beep();
                return;
            }
            const QString first3 = t.left(3).trimmed();
            // Three letters and then a digit mean a company code: "ABC" followed by 8 is written
            // again from position 0 as " ABC-8", so the digit lands at position 5, where the date
            // begins.
            if (digit) {
                place = QLatin1Char(' ') + first3 + QLatin1Char('-') + c;
            } else {
                place = QLatin1Char(' ') + first3;
                if (place.length() == 4) place += QLatin1Char('-');
            }
            fromStart = true;
        }
    } else if (pos >= 5 && pos <= 10) {
        if (digit) place = c;
    } else {
        if (letter || digit) place = c;
    }
    if (place.isEmpty()) {
        NewModule::Beep();
        return;
    }
    // The hyphen is added along with the last character of a group, so the caret goes from 3 to 5
    // and from 10 to 12 in one key.
    if (!fromStart && (pos == 3 || pos == 10)) place += QLatin1Char('-');
    if (fromStart) e->setCursorPosition(0);
    placeOverMask(place);
    // The first real change turns the RFC check on for this entry and keeps the earlier setting in
    // m_rfcSaved for keyEscape. The test on m_rfcEdited prevents a second key from saving the
    // value that was just forced.
    if (e->text() != Text2Str(m_text) && !m_rfcEdited) {
        m_rfcEdited = true;
        m_rfcSaved = m_validarRFC;
        m_validarRFC = true;
    }
}

void nText::typeCURP(const QString& c)
{
    QLineEdit* e = m_c_text;
    if (e->hasSelectedText()) {
        loadTextbox(QString());
        e->setCursorPosition(0);
    }
    const QChar ch = c.at(0);
    const int pos = e->cursorPosition();
    const bool letter = (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'));
    const bool digit = asciiDigit(ch);
    bool ok = false;
    // Each position takes one kind of character: letters at 0 to 3 and 11 to 15, digits at 4 to 9
    // and 17, H or M at 10, and either kind at 16. From 18 on no case applies and the key is
    // refused.
    if (pos <= 3 || (pos >= 11 && pos <= 15)) ok = letter;
    else if ((pos >= 4 && pos <= 9) || pos == 17) ok = digit;
    else if (pos == 10) ok = ch == QLatin1Char('H') || ch == QLatin1Char('M');
    else if (pos == 16) ok = letter || digit;
    if (!ok) {
        NewModule::Beep();
        return;
    }
    placeOverMask(c);
}

void nText::typeNumero(const QString& c)
{
    QLineEdit* e = m_c_text;
    const QChar ch = c.at(0);
    const int n = integerDigits();
    const int f = decimals();
    // The minus toggles the sign wherever the caret is, and the caret moves along with its digit:
    // "125" with the caret at 2 becomes "-125" with the caret at 3.
    if (ch == QLatin1Char('-')) {
        if (!m_editNumeroNegativo) return;
        QString t = e->text();
        int pos = e->cursorPosition();
        if (t.startsWith(QLatin1Char('-'))) {
            t.remove(0, 1);
            pos = qMax(0, pos - 1);
        } else {
            t.prepend(QLatin1Char('-'));
            ++pos;
        }
        loadTextbox(t);
        e->setCursorPosition(pos);
        return;
    }
    if (ch == QLatin1Char('.')) {
        if (f == 0) {
            NewModule::Beep();
            return;
        }
        QString t = e->text();
        int start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
        int end = e->hasSelectedText() ? start + int(e->selectedText().length()) : start;
        if (!e->hasSelectedText() && !m_insertar && end < t.length()) ++end; // overwrite: one character
        const qsizetype point = t.indexOf(QLatin1Char('.'));
        // "12.50" with the caret at 1 widens the replaced stretch to 1 to 3 and becomes "1.50", so
        // the number never holds two points.
        if (point >= 0) {
            // the new point replaces the old one
            start = qMin(start, int(point));
            end = qMax(end, int(point) + 1);
        }
        t = t.left(start) + QLatin1Char('.') + t.mid(end);
        const qsizetype np = t.indexOf(QLatin1Char('.'));
        // Digits that fall behind the new point are cut to the decimals allowed: "12345" with the
        // caret at 1 and two decimals gives "1.345" and then "1.34".
        if (t.length() - np - 1 > f) t = t.left(np + 1 + f);
        loadTextbox(t);
        e->setCursorPosition(int(np) + 1);
        return;
    }
    if (!asciiDigit(ch)) return;
    // overwrite rule
    if (!m_insertar && !e->hasSelectedText() && e->cursorPosition() < e->text().length())
        e->setSelection(e->cursorPosition(), 1);
    // The characters to be replaced are removed before the digit counts below, so overwriting a
    // digit in a full number is not refused.
    if (e->hasSelectedText()) {
        const bool hadPoint = e->selectedText().contains(QLatin1Char('.'));
        const int start = e->selectionStart();
        QString t = e->text();
        t.remove(start, e->selectedText().length());
        if (hadPoint) {
            // the decimals join the integer part: keep it within its digits
            const bool neg = t.startsWith(QLatin1Char('-'));
            QString digits = neg ? t.mid(1) : t;
            // One place is left free for the digit being typed. With four integer digits, typing 7
            // over the point of "1234.56" leaves "123" and ends as "1237".
            if (n > 0 && digits.length() >= n) digits = digits.left(n - 1);
            t = (neg ? QStringLiteral("-") : QString()) + digits;
        }
        loadTextbox(t);
        e->setCursorPosition(qMin(start, int(t.length())));
    }
    QString t = e->text();
    int pos = e->cursorPosition();
    // A digit typed at the very start of a negative number goes after its sign.
    if (pos == 0 && t.startsWith(QLatin1Char('-'))) pos = 1;
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    // The side of the point the caret is on decides which limit counts. Integer digits are counted
    // without the sign, and an n of 0 sets no limit on them.
    if (point >= 0 && pos > point) {
        if (t.length() - point - 1 >= f) {
            NewModule::Beep();
            return;
        }
    } else {
        QString intPart = point >= 0 ? t.left(point) : t;
        intPart.remove(QLatin1Char('-'));
        if (n > 0 && intPart.length() >= n) {
            NewModule::Beep();
            return;
        }
    }
    t.insert(pos, c);
    loadTextbox(t);
    e->setCursorPosition(pos + 1);
}

// ---------------------------------------------------------------------------------------------
// Escape, Enter, Backspace

void nText::keyEscape()
{
    QLineEdit* e = m_c_text;
    bool changed = false;
    // Escape works in steps: it closes an open list, then returns a changed text to the stored
    // value, and only with nothing left to undo does it leave the field. A list that opened by
    // itself does not count as a step.
    if (popUpVisible()) {
        HidePopUp();
        if (!m_editAutoOpen) changed = true;
    }
    if (!changed) {
        switch (m_edit) {
        case numeros: changed = e->text() != (m_text.toDouble() != 0 ? Text2Str(m_text) : QString()); break;
        case ComboList:
        case ComboCatalogo:
            // In a list opened by hand the chosen row is compared with the value; in one that
            // opens by itself it is the text of the box.
            if (!m_editAutoOpen)
                changed = m_posicion == 0 || m_posicion > m_orden.size() || m_lista[m_orden[m_posicion - 1]].Dato != m_text;
            else
                changed = e->text() != Text2Str(m_text);
            break;
        case Cuenta:
            if (niveles() > 0) {
                if (m_nivel > 1) {
                    changed = e->text() != nivelCodigo(m_nivel);
                } else {
                    // At the first level the whole account is compared: a box with "02" and a
                    // second level "01" are joined as "02 01" and set against the stored account
                    // without its trailing blanks.
                    QStringList codes{e->text()};
                    for (int l = 2; l <= niveles() && !nivelCodigo(l).isEmpty(); ++l) codes << nivelCodigo(l);
                    QString stored = m_text.toString();
                    while (stored.endsWith(QLatin1Char(' '))) stored.chop(1);
                    changed = codes.join(QLatin1Char(' ')) != stored;
                    if (changed) {
                        CargaCuenta(m_text.toString());
                        update();
                    }
                }
                break;
            }
            changed = e->text() != Text2Str(m_text);
            break;
        default: changed = e->text() != Text2Str(m_text); break;
        }
    }
    if (changed) {
        if (m_edit == ComboList || m_edit == ComboCatalogo) {
            // Undoing a choice shows all the rows again, looks for the row of the stored value,
            // and raises Click so the window learns that the choice went back.
            m_showAll = true;
            m_orden.clear();
            for (int i = 0; i < m_lista.size(); ++i) m_orden << i;
            m_posicion = 0;
            for (int pos = 1; pos <= m_orden.size(); ++pos)
                if (m_lista[m_orden[pos - 1]].Dato == m_text) m_posicion = pos;
            emit Click();
        }
        if (m_edit == Cuenta && niveles() > 0 && m_nivel > 1)
            loadTextbox(nivelCodigo(m_nivel));
        else
            loadTextbox(Text2Str(m_text));
        e->deselect();
        e->setCursorPosition(0);
        SetCaret(0);
    } else {
        // Set before leaving, because the focus change that leaveBackward causes runs exitField,
        // and that is where the form is closed.
        if (m_cancel) m_cerrar = true;
        leaveBackward();
    }
    // Typing had forced the RFC check on; Escape gives it back the setting it had before.
    if (m_rfcEdited) {
        m_validarRFC = m_rfcSaved;
        m_rfcEdited = false;
    }
}

void nText::keyEnter()
{
    QLineEdit* e = m_c_text;
    const int pos = e->cursorPosition();
    const QString t = e->text();
    // Enter accepts what stands left of the caret, since typing overwrites the old value from its
    // start. Typing 20 over "1500" shows "2000" with the caret at 2, and the value taken is "20".
    // Text is kept whole when nothing was typed and in kinds with fixed positions or a closed
    // list.
    bool keep = pos == 0 || m_edit == fecha || m_edit == RFC || m_edit == CURP || m_edit == nss || m_edit == ComboList ||
                m_edit == ComboCatalogo;
    // Toggling the sign of a number at its start leaves the caret just after the minus; cutting
    // there would lose all the digits.
    if (m_edit == numeros && t.left(pos) == QLatin1String("-")) keep = true;
    // With a row highlighted the value comes from that row, so the text is left as it is.
    if ((m_edit == Catalogos || m_edit == GetId || m_edit == nivel) && popUpVisible() && m_posicion > 0) keep = true;
    if (!keep) loadTextbox(t.left(pos));
    // A lone 0 typed at the start of a date stands for no date. The box is emptied, and doValidate
    // takes that if m_editPermiteCero allows it.
    if (m_edit == fecha && t.startsWith(QLatin1Char('0')) && pos == 1) loadTextbox(QString());
    leaveForward();
}

void nText::keyBackspace()
{
    QLineEdit* e = m_c_text;
    const int pos = e->cursorPosition();
    const QString t = e->text();
    switch (m_edit) {
    case fecha:
    case hora: {
        int to = 0;
        // Erases nothing and goes back to the start of a group. The search begins two places left
        // of the caret to skip a separator just before it: in "12/05/2024" the caret goes from 6
        // to 3.
        for (int i = pos - 2; i >= 0; --i)
            if (t[i] == QLatin1Char('/') || t[i] == QLatin1Char(':')) {
                to = i + 1;
                break;
            }
        e->deselect();
        e->setCursorPosition(to);
        return;
    }
    case RFC:
    case CURP:
        // At the end of the text the last character goes; further back the caret moves to the
        // previous stop, so the later groups are not shifted.
        if (pos >= t.length() && !t.isEmpty()) {
            loadTextbox(t.left(t.length() - 1));
            e->setCursorPosition(int(t.length()) - 1);
        } else {
            c_text_KeyDown(Qt::Key_Left, Qt::ControlModifier);
        }
        return;
    case Catalogos:
    case GetId:
        // Besides erasing, this gives up the highlighted row, so that the edited text and not the
        // row counts when leaving.
        if (popUpVisible() && m_posicion > 0) {
            m_posicion = 0;
            DrawPopUp();
        }
        e->backspace();
        return;
    case Alfabetico:
        if (m_maxLength == 1) {
            e->clear();
            return;
        }
        e->backspace();
        return;
    default: e->backspace(); return;
    }
}

// ---------------------------------------------------------------------------------------------
// validation

bool nText::chooseFromPopUp(bool& done)
{
    // done tells doValidate whether the returned result is final. When it stays false the caller
    // goes on to validate the text of the box, which for an account or a level may just have been
    // loaded from the chosen row.
    done = false;
    if (!(m_edit == Catalogos || m_edit == GetId || m_edit == Cuenta || m_edit == nivel) || !popUpVisible()) return false;
    HidePopUp();
    if (m_posicion <= 0 || m_orden.isEmpty()) return false;
    // The item is copied, so its value and text stay good below even if a Validar handler refills
    // the list.
    const Item it = m_lista[m_orden[m_posicion - 1]];
    if (m_edit == Cuenta || m_edit == nivel) {
        loadTextbox(it.Dato.toString());
        return false; // validation goes on with that text
    }
    done = true;
    const QVariant previous = m_text;
    QVariant v = NewModule::lVal(it.Dato.toString());
    if (esClaveDeBarra() && !dejaRegistro(v, previous)) {
        if (m_editing) loadTextbox(Text2Str(previous));
        return false;
    }
    // The new value is in m_text while the window is asked, so a handler that reads the field sees
    // it. A refusal puts the previous value back.
    m_text = v;
    bool cancel = false;
    RaiseValidar(v, cancel);
    if (cancel) {
        m_text = previous;
        return false;
    }
    const bool mod = m_modificado;
    m_quiet = true;
    setText(v);
    m_quiet = false;
    if (mod) setModificado(true);
    const QString descripcionAntes = m_descripcion;
    m_descripcion = it.Texto;
    ShowDescripcion(it.Texto);
    m_validado = true;
    if (m_text != previous) MarcaModificado();
    if (esClaveDeBarra()) return llevaClaveABarra(previous, descripcionAntes);
    return true;
}

// Last stretch of doValidate for a value that passed the checks of its kind: the bar is asked,
// then the window, and only after both agree is the value stored, the description shown and the
// change marked. For a bar key the record shown then follows it, and that step can still refuse.
bool nText::tail(QVariant v, const QString& s, bool cancel, const QVariant& previous)
{
    // another key leaves the record shown: the bar asks about it before the window hears of the
    // key (the window may read the other record as it does)
    if (esClaveDeBarra() && !dejaRegistro(v, previous)) {
        if (m_editing) loadTextbox(Text2Str(previous));
        return false;
    }
    m_text = v;
    RaiseValidar(v, cancel);
    if (cancel) {
        m_text = previous;
        // After Enter the typed text stays in the box to be corrected. On any other exit the box
        // returns to the previous value without a sound.
        if (m_lastKey == 13) {
            NewModule::Beep();
        } else if (m_editing) {
            loadTextbox(Text2Str(previous));
        }
        return false;
    }
    // the user's earlier change stays marked when the same value is accepted again
    const bool mod = m_modificado;
    m_quiet = true;
    setText(v);
    m_quiet = false;
    if (mod) setModificado(true);
    const QString descripcionAntes = m_descripcion;
    m_descripcion = s;
    ShowDescripcion(s);
    m_validado = true;
    QVariant now = m_text, before = previous;
    // Blanks around the earlier RFC or CURP are not part of it, so losing them does not mark the
    // field as changed.
    if (m_edit == RFC || m_edit == CURP) before = previous.toString().trimmed();
    if (now != before) {
        MarcaModificado();
        // A choice typed or moved to by keys is told to the window as a mouse choice is, once it
        // is the field's value: windows act on Click only.
        if (choiceOfTheList(now)) emit Click();
    }
    if (esClaveDeBarra()) return llevaClaveABarra(previous, descripcionAntes);
    return true;
}

bool nText::dejaRegistro(const QVariant& key, const QVariant& previous)
{
    // Returns true when the record shown may be left. With no bar, or when the key is the one
    // already shown, there is nothing to ask.
    auto* barra = qobject_cast<nBarra*>(findBar());
    if (!barra || barra->Registro() == NewModule::lVal(key.toString())) return true;
    // The record shown is saved under its own key: while the bar asks (and ends a row still open,
    // by Tab through its boxes), the box holds that key and is neither left nor entered.
    const QVariant typed = m_text;
    // The previous value is preferred when it names the bar's record, so the field keeps its own
    // form of the key. The number from the bar is used when the two differ.
    m_text = NewModule::lVal(previous.toString()) == barra->Registro() ? previous : QVariant(barra->Registro());
    const bool was = m_enEvento;
    m_enEvento = true;
    const bool seguir = barra->ChecaModificado();
    m_enEvento = was;
    // The key just entered returns whatever the answer was; a caller that gets false restores the
    // previous value itself or leaves it to its own caller.
    m_text = typed;
    return seguir;
}

// The value is one of the list's items: any value of a choice list, the text of an item of a
// free list (other text typed there is no choice).
bool nText::choiceOfTheList(const QVariant& value) const
{
    if (m_edit == ComboList || m_edit == ComboCatalogo) return true;
    if (m_edit != ComboDropDown) return false;
    for (const Item& it : m_lista)
        if (it.Texto.compare(value.toString(), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool nText::esClaveDeBarra()
{
    if (m_edit == GetId) return true;
    // A look-up box bound to the key column of its window's bar shows that record's key too.
    if (m_edit != Catalogos || m_adoCampo.trimmed().isEmpty()) return false;
    const auto* bar = qobject_cast<nBarra*>(findBar());
    return bar && bar->keyColumn().compare(m_adoCampo.trimmed(), Qt::CaseInsensitive) == 0;
}

bool nText::llevaClaveABarra(const QVariant& previous, const QString& descripcionAntes)
{
    // The record shown follows the key at once, so that no edit can land on the record of the
    // key shown before. The bar may keep its record (a changed record whose save failed): the
    // box then goes back to that record's key.
    QWidget* bar = findBar();
    // With no bar there is no record to follow, and the accepted key stands.
    if (!bar) return true;
    // a changed record is left only after the bar's question; a failed save keeps it on screen
    if (dejaRegistro(m_text, previous)) bar->setProperty("Registro", m_text);
    // The key is read back from the bar instead of assumed, and both sides go through lVal so that
    // a number and its text compare as equal.
    const QVariant shown = bar->property("Registro");
    if (NewModule::lVal(shown.toString()) == NewModule::lVal(m_text.toString())) return true;
    m_quiet = true;
    setText(shown.isValid() ? shown : previous);
    m_quiet = false;
    m_descripcion = descripcionAntes;
    ShowDescripcion(descripcionAntes);
    if (m_editing) loadTextbox(Text2Str(m_text));
    // False makes the whole validation fail, so leaveForward keeps the focus in the field, which
    // now shows the bar's key and the earlier description.
    return false;
}

// Returns true when the value was accepted and stored. Each case turns the text into a value v and
// a description s or sets cancel, and the value then goes through tail. The Seleccion kind and an
// account that asks to stop return on their own before that.
bool nText::doValidate()
{
    bool done = false;
    const bool chose = chooseFromPopUp(done);
    if (done) return chose;
    const QVariant previous = m_text;
    QString t = m_c_text->text();
    QVariant v;
    QString s;
    bool cancel = false;
    switch (m_edit) {
    case Alfabetico:
        v = t;
        // An empty text is replaced by the default value if there is one and refused if not. When
        // m_editPermiteCero is set it is accepted as it is.
        if (t.isEmpty() && !m_editPermiteCero) {
            if (!m_default.toString().isEmpty())
                v = m_default;
            else
                cancel = true;
        }
        break;
    case numeros: {
        bool fits = true;
        const QString n = Num2Str(t, &fits);
        v = n.isEmpty() ? 0.0 : n.toDouble();
        if (!fits) cancel = true; // more integer digits than the field holds
        // Zero follows the same rule as an empty text. A number already refused for its size stays
        // refused, because nothing here clears cancel.
        if (v.toDouble() == 0 && !m_editPermiteCero) {
            if (m_default.toDouble() != 0)
                v = m_default;
            else
                cancel = true;
        }
        break;
    }
    case fecha: {
        const QString tt = t.trimmed();
        // An empty box or a lone 0 is stored as an invalid QDate, which means no date. Without
        // m_editPermiteCero the text goes to ValidaFecha like any other.
        if ((tt.isEmpty() || tt == QLatin1String("0")) && m_editPermiteCero) {
            v = QDate();
        } else {
            QString x = tt;
            if (!ValidaFecha(x, true)) {
                cancel = true;
            } else {
                const QDate d = QDate::fromString(x, QStringLiteral("dd/MM/yyyy"));
                // The limits are the years announced by ShowHelp, with both end dates included.
                if (d < QDate(1900, 1, 1) || d > QDate(2099, 12, 31))
                    cancel = true;
                else
                    v = d;
            }
        }
        if (cancel) v = previous;
        break;
    }
    case hora: {
        const QString tt = t.trimmed();
        if ((tt.isEmpty() || tt == QLatin1String("0")) && m_editPermiteCero) {
            v = QString();
        } else {
            QString x = tt;
            if (!ValidHour(x))
                cancel = true;
            else
                v = x;
        }
        if (cancel) v = previous;
        break;
    }
    case RFC: {
        const int pos = m_c_text->cursorPosition();
        QString x = t;
        // in the middle: the caret after the 12th or 13th character of "AAAA-AAMMDD-XXX", at the
        // start of the homonym key or inside it; at the end the check digit is questioned instead
        if (!ChecaRFC(x, pos == 12 || pos == 13))
            cancel = true;
        // The value is stored without the hyphens of the mask: "ABCD-800101-XY1" becomes
        // "ABCD800101XY1".
        x.remove(QLatin1Char('-'));
        v = cancel ? previous : QVariant(x);
        break;
    }
    case CURP: {
        QString x = t;
        if (!ChecaCURP(x)) cancel = true;
        v = cancel ? previous : QVariant(x);
        break;
    }
    case nss: {
        QString x = t;
        // With the caret after the tenth digit only those ten go to ChecaNSS, whatever stands in
        // the eleventh place.
        if (m_c_text->cursorPosition() == 10) x = x.left(10);
        if (!ChecaNSS(x)) cancel = true;
        v = cancel ? previous : QVariant(x);
        break;
    }
    case Catalogos:
        if (!validateCatalogos(v, s)) cancel = true;
        break;
    case GetId:
        if (!validateGetId(v, s)) cancel = true;
        break;
    case ComboDropDown: {
        QString x = t;
        // A highlighted row counts before the typed text. Typed text that matches an item in all
        // but case takes the item's spelling, so "contado" is stored as "Contado"; other text is
        // kept as typed.
        if (popUpVisible() && m_posicion > 0) x = m_lista[m_orden[m_posicion - 1]].Texto;
        for (const Item& it : m_lista)
            if (it.Texto.compare(x, Qt::CaseInsensitive) == 0) {
                x = it.Texto;
                break;
            }
        if (x.isEmpty() && !m_editPermiteCero && !m_default.toString().isEmpty()) x = m_default.toString();
        v = x;
        break;
    }
    case ComboList:
    case ComboCatalogo:
        if (m_posicion > 0 && m_posicion <= m_orden.size()) {
            v = m_lista[m_orden[m_posicion - 1]].Dato;
        } else if (m_lastKey == 13) {
            // Enter with no row chosen takes the default value or, lacking one, the first item. If
            // m_editPermiteCero is set, v stays an invalid QVariant, meaning no choice.
            if (!m_editPermiteCero) {
                if (m_default.isValid() && !m_default.toString().isEmpty())
                    v = m_default;
                else if (!m_lista.isEmpty())
                    v = m_lista.first().Dato;
            }
        } else {
            // Leaving by another way with no row chosen changes nothing: the entry is refused and
            // the previous value stays.
            cancel = true;
            v = previous;
        }
        HidePopUp();
        break;
    case ArchivoLeer:
    case ArchivoGrabar: {
        QString x = t.trimmed();
        ChecaExt(x);
        v = x;
        break;
    }
    case Directorio: {
        const QString x = t.trimmed();
        // Fewer than three characters are stored as an empty text, so "C:" is dropped while "C:\"
        // is kept.
        v = x.length() < 3 ? QString() : x;
        break;
    }
    case Cuenta: {
        bool stop = false;
        const bool ok = validateCuenta(v, s, stop);
        // The entry is to go on inside the field, so neither the box nor m_text is restored here
        // and the window is not asked.
        if (stop) return false;
        if (!ok) cancel = true;
        break;
    }
    case nivel:
        if (!validateNivel(v, s)) cancel = true;
        break;
    case Seleccion: {
        const QString x = t.trimmed();
        // The stored form the program put in the box is its reader's to judge, which may take
        // forms no box takes typed ("1,2,"): the box questions only what the clerk changed.
        if (!m_modificado && x == Text2Str(previous).trimmed()) {
            v = previous;
            break;
        }
        if (NewModule::LeerSeleccion(x)) {
            v = x;
            break;
        }
        // A refused selection stays as typed, in the box and as its value: an emptied box would
        // read as no narrowing at all, and whoever reads it refuses the same text again.
        NewModule::Beep();
        NewModule::MsgBox(NewModule::MensajeSeleccion(Caption()), NewModule::vbExclamation);
        if (m_editing) loadTextbox(x);
        m_text = x;
        // what the window previewed or showed for the earlier text no longer holds
        if (m_text != previous) MarcaModificado();
        return false;
    }
    default: v = QString(); break;
    }
    if (cancel) {
        // a refusal by a check never reaches the window
        if (m_lastKey == 13) {
            NewModule::Beep();
        } else if (m_editing) {
            loadTextbox(Text2Str(previous));
        }
        // Undoes any assignment to m_text made while checking, so a refused entry leaves the value
        // that was there when the method began.
        m_text = previous;
        return false;
    }
    return tail(v, s, false, previous);
}
