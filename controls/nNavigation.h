#pragma once
// The strip at the bottom of report, process and dialog windows: one to three command buttons
// at its right end (chosen by Style) and, at its left, an optional progress bar with a caption
// line. It raises Click with the pressed button's code; the bar yields to pending window
// messages whenever its picture grows, so that a cancel click reaches the window during a run.
#include "nConnection.h"

#include <QColor>
#include <QVector>
#include <QWidget>

enum OptionButtons : int { navcancel = 0, NavOK = 1, NavPrint = 2, navback = 3, NavGenerate = 4, NavExit = 5, NavSave = 6, NavIn = 7, NavDelete = 8 };
enum OptionStyles : int {
    Print_Back = 0, Ok_Cancel = 1, Generate_Cancel = 2, Ok_Exit = 3, In_Exit = 4, Save_Cancel = 5,
    Back_Only = 6, Save_Cancel_Back = 7, Exit_Only = 8, Delete_Back = 9, Cancel_Only = 10
};
enum OptionLineConstants : int { OptionsLineNone = 0, OptionsLineSigle = 1, OptionsLineDoble = 2 };
enum BarCaptionStyles : int { fbNinguno = 0, fbPorcentaje = 1, fbValor = 2, fbValordelal = 3, fbTexto = 4 };
enum fBarAlign : int { fbLeft_Auto = 0, fbLeft = 1, fbCenter = 2, fbRight = 3, fbRight_Auto = 4 };

class TRELMIC_EXPORT nNavigation : public QWidget {
    Q_OBJECT
public:
    explicit nNavigation(QWidget* parent = nullptr);
    // Its buttons stand 38 px above the bottom edge, 104 px apart: room for them in a layout.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    int Style() const { return m_style; }
    void setStyle(int v);
    int Selected() const; // code of the selected button, 0 when none
    void setSelected(int code);
    int HelpId() const { return m_helpId; }
    void setHelpId(int v) { m_helpId = v; }
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int v);
    QColor BorderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& v);
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor& v);
    QString FillCaption() const { return m_fillCaption; }
    void setFillCaption(const QString& v);
    long FillMax() const { return m_fillMax; }
    void setFillMax(long v);
    long FillValue() const { return m_fillValue; }
    void setFillValue(long v);
    QString FillText() const { return m_fillText; }
    void setFillText(const QString& v) { m_fillText = v; }
    int FillStyle() const { return m_fillStyle; }
    void setFillStyle(int v) { m_fillStyle = v; }
    int FillAlign() const { return m_fillAlign; }
    void setFillAlign(int v) { m_fillAlign = v; }

    void FillAdd();
    void FillShow();
    void FillHide();
    void FillTerminar();
    void DrawTexto() { update(); }

    // what the bar shows
    int buttonCount() const { return int(m_buttons.size()); }
    int buttonCode(int position) const { return m_buttons.value(position - 1, -1); }
    QString buttonCaption(int position) const;
    QRect buttonRect(int position) const;
    QString accessKeys() const { return m_accessKeys; }
    bool barShown() const { return m_barShown; }
    int paintedFill() const { return m_paintedFill; }
    int paintedPercent() const { return m_paintedPercent; }
    int barWidth() const;
    QString barText() const; // the value text painted in the bar
    int barRepaints() const { return m_barRepaints; }

signals:
    void Click(int& Button);
    void HelpIdEvent(int& iHelp);
    void HelpText(int& Button, QString& sHelp);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    bool focusNextPrevChild(bool next) override;

private:
    void buildButtons();
    void DrawBar();
    void repaintBar();
    void computeBar();
    int buttonAt(const QPoint& p) const;
    void DoClick(int position);
    void DoHelpBar();

    int m_style = Print_Back;
    QVector<int> m_buttons;
    QString m_accessKeys;
    int m_selected = 0, m_hover = 0;
    bool m_pressed = false, m_focused = false, m_busy = false;
    int m_helpId = 0;
    int m_borderStyle = OptionsLineDoble;
    QColor m_borderColor = QColor(115, 156, 115);
    QColor m_backColor = QColor(255, 254, 249);
    QString m_fillCaption, m_fillText;
    long m_fillMax = 0, m_fillValue = 0;
    int m_fillStyle = fbValordelal, m_fillAlign = fbRight;
    bool m_barShown = false;
    int m_paintedFill = 0, m_paintedPercent = 0;
    int m_barRepaints = 0;
};
