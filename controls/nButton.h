#pragma once
// Command button of the library: rounded corners, a shaded face, a caption and an optional
// picture; changes colours while the pointer is over it and can latch like a check box.
// Ten predefined looks give a standard caption, icon, access keys and size in one setting.
#include "controls/nConstants.h"
#include "nConnection.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>
#include <functional>

enum ButtonStyleConstants : int {
    CustomButton = 0,
    OkButton = 1,
    CancelButton = 2,
    ExitButton = 3,
    ChangeButton = 4,
    PrintButton = 5,
    SaveButton = 6,
    ImportButton = 7,
    ExportButton = 8,
    GenerateButton = 9,
    ReturnButton = 10
};
enum vbAlignment : int { eLeft = 0, eRight = 1, eCenter = 2 };
enum chkBorderConstants : int { BorderFlat = 0, Border3D = 1 };

class QPainter;
class QShortcut;

class TRELMIC_EXPORT nButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int ButtonStyle READ ButtonStyle WRITE setButtonStyle)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(int Appearance READ Appearance WRITE setAppearance)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QColor BackOver READ BackOver WRITE setBackOver)
    Q_PROPERTY(QColor ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(QColor ForeOver READ ForeOver WRITE setForeOver)
    Q_PROPERTY(QColor MaskColor READ MaskColor WRITE setMaskColor)
    Q_PROPERTY(bool UseMaskColor READ UseMaskColor WRITE setUseMaskColor)
    Q_PROPERTY(bool CheckBoxBehaviour READ CheckBoxBehaviour WRITE setCheckBoxBehaviour)
    Q_PROPERTY(bool Value READ Value WRITE setValue)
    Q_PROPERTY(bool DisplayAsDefault READ DisplayAsDefault WRITE setDisplayAsDefault)
    Q_PROPERTY(bool HandPointer READ HandPointer WRITE setHandPointer)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(QImage MouseIcon READ MouseIcon WRITE setMouseIcon)
    Q_PROPERTY(bool FontBold READ FontBold WRITE setFontBold)
    Q_PROPERTY(bool FontItalic READ FontItalic WRITE setFontItalic)
    Q_PROPERTY(bool FontUnderline READ FontUnderline WRITE setFontUnderline)
    Q_PROPERTY(QString FontName READ FontName WRITE setFontName)
    Q_PROPERTY(int FontSize READ FontSize WRITE setFontSize)
public:
    // The library's hand cursor as a pointer code: custom.
    static constexpr int vbCustom = 99;
    explicit nButton(QWidget* parent = nullptr);

    int ButtonStyle() const { return m_style; }
    void setButtonStyle(int v);
    QString Caption() const { return m_caption; }
    void setCaption(const QString& v);
    int Alignment() const { return m_alignment; }
    void setAlignment(int v);
    int Appearance() const { return m_appearance; }
    void setAppearance(int v);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int v);
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor& v);
    QColor BackOver() const { return m_backOver; }
    void setBackOver(const QColor& v);
    QColor ForeColor() const { return m_foreColor; }
    void setForeColor(const QColor& v);
    QColor ForeOver() const { return m_foreOver; }
    void setForeOver(const QColor& v);
    QColor MaskColor() const { return m_maskColor; }
    void setMaskColor(const QColor& v);
    bool UseMaskColor() const { return m_useMaskColor; }
    void setUseMaskColor(bool v);
    QImage Picture() const { return m_picture; }
    void setPicture(const QImage& v);
    QImage PictureOver() const { return m_pictureOver; }
    void setPictureOver(const QImage& v);
    bool CheckBoxBehaviour() const { return m_checkBox; }
    void setCheckBoxBehaviour(bool v);
    bool Value() const { return m_value; }
    void setValue(bool v);
    // Set by the host whose default button this is (Enter clicks it): drawn with the focus look.
    bool DisplayAsDefault() const { return m_displayAsDefault; }
    void setDisplayAsDefault(bool v);
    bool HandPointer() const { return m_handPointer; }
    void setHandPointer(bool v);
    // Pointer code of the button's window (0 default, 99 custom: MouseIcon).
    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int v);
    QImage MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QImage& v);
    // One attribute of the font each.
    bool FontBold() const { return font().bold(); }
    void setFontBold(bool v);
    bool FontItalic() const { return font().italic(); }
    void setFontItalic(bool v);
    bool FontUnderline() const { return font().underline(); }
    void setFontUnderline(bool v);
    QString FontName() const { return font().family(); }
    void setFontName(const QString& v);
    int FontSize() const { return qRound(font().pointSizeF()); }
    void setFontSize(int v);
    long HelpId() const { return m_helpId; }
    void setHelpId(long v) { m_helpId = v; }
    QVariant HelpStatus() const { return m_helpStatus == 0 ? QVariant() : QVariant(qlonglong(m_helpStatus)); }
    void setHelpStatus(const QVariant& v);
    // design mode: setting BackColor / ForeColor also sets BackOver / ForeOver
    void setDesignMode(bool v) { m_designMode = v; }

    // Room for the caption and picture as drawn, so a layout never squeezes the button away;
    // the predefined looks keep at least their standard size.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void Refresh();
    void DisableRefresh() { m_painting = false; }

    // ---- stored properties as the window keeps them
    void readProperties(const QVariantMap& bag);
    QVariantMap writeProperties() const;

    // The keys that click the button with Alt, upper case, in order.
    QList<QChar> AccessKeys() const { return m_accessKeys; }
    // The caption drawn: the predefined look's or Caption.
    QString shownCaption() const;
    // Where DrawCaption puts the text for a state (0 normal, 1 hover, 2 pressed, 5 disabled).
    QRect captionRect(int state) const;
    // Where DrawPictures puts the picture for a mode (0 normal, 1 pressed, 2 disabled); empty
    // without a picture.
    QRect pictureRect(int mode) const;
    int lastState() const { return m_lastState; }
    bool isHover() const { return m_over; }
    QTimer* overTimer() { return &m_overTimer; }

    // Lightness shift of an RGB colour (OLE value R + 256 G + 65536 B); with proportional blue the
    // blue channel moves by delta * blue / 192.
    static quint32 ShiftColor(quint32 color, int delta, bool proportionalBlue);
    static QColor ShiftColor(const QColor& color, int delta, bool proportionalBlue = true);
    // The predefined look's caption ("&Aceptar" ...), empty for CustomButton.
    static QString styleCaption(int style);

signals:
    void Click();
    void MouseOut();
    void MouseOver();
    void KeyPress(int& keyAscii);
    void KeyDown(int& keyCode, int& shift);
    void KeyUp(int& keyCode, int& shift);
    void MouseDown(int& button, int& shift, float& x, float& y);
    void MouseMove(int& button, int& shift, float& x, float& y);
    void MouseUp(int& button, int& shift, float& x, float& y);
    void HelpIdEvent(long& helpId);
    void HelpText(QString& text);

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    void ReDraw(int state, bool force);
    void applyPointer();
    void changeFont(const std::function<void(QFont&)>& change);
    void ClickAction();
    void SetColors();
    void SetAccessKeys();
    void DrawCaption(QPainter& p, int state);
    void DrawPictures(QPainter& p, int mode);
    void OverTimerTick();
    bool pointerOnMe() const;
    int reservedWidth() const;

    int m_style = CustomButton;
    QString m_caption;
    int m_alignment = eCenter;
    int m_appearance = Border3D;
    int m_borderStyle = BorderSingle;
    QColor m_backColor = QColor(192, 192, 255);
    QColor m_backOver = QColor(192, 192, 255);
    QColor m_foreColor = QColor(0, 0, 0);
    QColor m_foreOver = QColor(0, 0, 0);
    QColor m_maskColor = QColor(255, 0, 255);
    bool m_useMaskColor = true;
    QImage m_picture, m_pictureOver;
    bool m_checkBox = false;
    bool m_value = false;
    bool m_handPointer = false;
    int m_mousePointer = 0;
    QImage m_mouseIcon;
    long m_helpId = 0;
    long m_helpStatus = 0;
    bool m_designMode = false;

    // derived colours
    QColor m_face, m_text, m_textOver, m_mask, m_base;

    bool m_hasFocus = false, m_over = false, m_painting = false, m_displayAsDefault = false;
    int m_lastButton = 0, m_lastKey = 0;
    int m_lastState = 0;
    bool m_afterDouble = false;
    QString m_lastCaption;
    QTimer m_overTimer;
    QList<QChar> m_accessKeys;
    QList<QShortcut*> m_shortcuts;
};
