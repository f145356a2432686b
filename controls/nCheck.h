/*
 * Separates what is drawn from what is reported: m_ticked is the visible tick, and Value derives
 * from it through m_valueInverted. For a bound control the usual round is LeerCampo to load the
 * column, user changes that set the modified mark, then SQLmake to add the column to a statement.
 * SQLmake leaves the mark set; a later setValue, for instance from reloading, clears it.
 */
#pragma once
// Check box of the library: a 13 x 13 owner-drawn box with a caption, optionally bound to one
// column (AdoTabla / AdoCampo). A user change shows red until the value is set from outside and
// marks the window's record bar as modified.
#include "controls/nConstants.h"
#include "NewModule.h"

#include <QWidget>

// Names the side of the caption: with vbLeftJustify the text is on the left and the box at the
// right edge.
enum chkAlignment : int { vbLeftJustify = 0, vbRightJustify = 1 };
// Affects reading only: a stored 2 loads as true for ChkBoolean and false for ChkByte, while
// SQLmake writes 1 or 0 for both.
enum chkValueType : int { ChkBoolean = 0, ChkByte = 1 };

class QPainter;

class TRELMIC_EXPORT nCheck : public QWidget {
    Q_OBJECT
public:
    explicit nCheck(QWidget* parent = nullptr);

    bool Value() const { return m_valueInverted ? !m_ticked : m_ticked; }
    void setValue(bool v);
    bool ticked() const { return m_ticked; }
    bool ValueInverted() const { return m_valueInverted; }
    void setValueInverted(bool v);
    int ValueType() const { return m_valueType; }
    void setValueType(int v) { m_valueType = v; }
    bool Modificado() const { return m_modificado; }
    void setModificado(bool v);
    QString AdoTabla() const { return m_adoTabla; }
    void setAdoTabla(const QString& v) { m_adoTabla = v.trimmed(); }
    QString AdoCampo() const { return m_adoCampo; }
    // Trimmed so that a blank name counts as unbound, which LeerCampo and DoClick test with
    // isEmpty.
    void setAdoCampo(const QString& v) { m_adoCampo = v.trimmed(); }
    bool AdoMantenerDato() const { return m_mantener; }
    void setAdoMantenerDato(bool v) { m_mantener = v; }
    QString Caption() const { return m_caption; }
    void setCaption(const QString& v);
    QString CurrentCaption() const { return m_caption; }
    long CaptionId() const { return m_captionId; }
    void setCaptionId(long v) { m_captionId = v; }
    int Alignment() const { return m_alignment; }
    void setAlignment(int v);
    long BackColor() const { return m_backColor; }
    void setBackColor(long v);
    int BackStyle() const { return m_backStyle; }
    void setBackStyle(int v);
    long ForeColor() const { return m_foreColor; }
    void setForeColor(long v);
    long ForeColorModificado() const { return m_foreColorModificado; }
    void setForeColorModificado(long v) { m_foreColorModificado = v; }
    long BorderColor() const { return m_borderColor; }
    void setBorderColor(long v);
    bool Cancel() const { return m_cancel; }
    void setCancel(bool v) { m_cancel = v; }
    long HelpId() const { return m_helpId; }
    void setHelpId(long v) { m_helpId = v; }
    QVariant HelpStatus() const { return m_helpStatus == 0 ? QVariant() : QVariant(qlonglong(m_helpStatus)); }
    void setHelpStatus(const QVariant& v);
    // 13, 27, 38 or 40 after Enter, Escape, Up or Down; back to 0 when the control gains focus.
    int LastKey() const { return m_lastKey; }
    QPoint boxPos() const { return {m_boxLeft, m_boxTop}; }

    // True when the column was read or the recordset is at its end; false when unbound, the
    // recordset is not ok, the column is absent, or a ChkBoolean column is null.
    bool LeerCampo(nRecordset& rstData);
    // Extends the text passed in, so several controls can build one statement by sharing the
    // string; the first one supplies the table name.
    void SQLmake(QString& sSQL, int esUpdate = sqlCurrentStatus);

    // Draws one 13 x 13 cell of the check picture at (x, y): row 0 for the check box, row 1 for
    // grid cells (a lighter frame); ticked/down/disabled/modified pick the cell.
    static void PaintCheck(QPainter& p, int x, int y, bool enabled, int row, bool ticked, bool down, bool modified);

signals:
    void Click();
    // Passed by reference so a handler can replace the id, which needs a direct connection.
    void HelpIdEvent(long& helpId);
    void HelpText(QString& text);
    void ModificadoEvent(); // a change by the user

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    void DoClick();
    void markBar();

    bool m_ticked = false;
    bool m_valueInverted = false;
    int m_valueType = ChkBoolean;
    bool m_modificado = false;
    QString m_adoTabla, m_adoCampo;
    bool m_mantener = false;
    QString m_caption;
    long m_captionId = 0;
    int m_alignment = vbRightJustify;
    long m_backColor = 0xF9FEFF;
    int m_backStyle = vbOpaco;
    long m_foreColor = 0;
    long m_foreColorModificado = 0xD77800;
    long m_borderColor = 0;
    bool m_cancel = false;
    long m_helpId = 0;
    long m_helpStatus = 0;
    int m_lastKey = 0;
    // Set by resizeEvent and read by paintEvent.
    int m_boxLeft = 2, m_boxTop = 2;
    bool m_hasFocus = false, m_pressed = false, m_over = false;
};
