#pragma once
// Text label of the library: an owner-drawn caption in one of nine positions, with optional
// border, word wrap and automatic sizing, on an opaque or transparent background. As a hyperlink
// it draws its caption underlined in HiperLinkColor while the pointer is over it.
#include "controls/nConstants.h"
#include "nConnection.h"

#include <QColor>
#include <QVariantMap>
#include <QWidget>

enum LabelAlignmentConstants : int {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    LeftCenter = 3,
    Center = 4,
    RightCenter = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8
};

class QPainter;

class TRELMIC_EXPORT nLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE setWordWrap)
    Q_PROPERTY(bool UseMnemonic READ UseMnemonic WRITE setUseMnemonic)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(int BackStyle READ BackStyle WRITE setBackStyle)
    Q_PROPERTY(QColor ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(bool HiperLink READ HiperLink WRITE setHiperLink)
    Q_PROPERTY(QColor HiperLinkColor READ HiperLinkColor WRITE setHiperLinkColor)
public:
    explicit nLabel(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& v);
    // the text drawn: "&" doubled without mnemonics, every "|" a line break
    QString CurrentCaption() const;
    // The caption as drawn, with the border: a label placed in a layout keeps room for it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    long CaptionId() const { return m_captionId; }
    void setCaptionId(long v) { m_captionId = v; }
    int Alignment() const { return m_alignment; }
    void setAlignment(int v);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool v);
    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool v);
    bool UseMnemonic() const { return m_useMnemonic; }
    void setUseMnemonic(bool v);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int v);
    QColor BorderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& v);
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor& v);
    int BackStyle() const { return m_backStyle; }
    void setBackStyle(int v);
    QColor ForeColor() const { return m_foreColor; }
    void setForeColor(const QColor& v);
    bool HiperLink() const { return m_hiperLink; }
    void setHiperLink(bool v) { m_hiperLink = v; }
    QColor HiperLinkColor() const { return m_hiperLinkColor; }
    void setHiperLinkColor(const QColor& v);
    QString AdoTabla() const { return m_adoTabla; }
    void setAdoTabla(const QString& v) { m_adoTabla = v; }
    QString AdoCampo() const { return m_adoCampo; }
    void setAdoCampo(const QString& v) { m_adoCampo = v; }
    bool AutoRedraw() const { return m_autoRedraw; }
    void setAutoRedraw(bool v) { m_autoRedraw = v; }

    void Refresh() { DrawLabel(); }

    // ---- stored properties as the window keeps them (a value equal to what loading supplies
    // when it is missing is left out; AutoRedraw is always written)
    void readProperties(const QVariantMap& bag);
    QVariantMap writeProperties() const;
    // hovered: the label holds the mouse while the pointer is over a hyperlink label
    bool isHot() const { return m_hot; }
    // the text rectangle the painter uses (before the 2-pixel side margins)
    QRect textArea() const;

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    void DrawLabel();
    void hover(const QPointF& pos);
    void paintLabel(QPainter& p, bool opaque);
    int textFlags() const;
    QFont drawFont() const;

    QString m_caption;
    long m_captionId = 0;
    int m_alignment = LeftCenter;
    bool m_autoSize = false;
    bool m_wordWrap = false;
    bool m_useMnemonic = true;
    int m_borderStyle = BorderNone;
    QColor m_borderColor = QColor(0, 0, 0);
    QColor m_backColor = QColor(255, 254, 249);
    int m_backStyle = vbOpaco;
    QColor m_foreColor = QColor(0, 0, 0);
    bool m_hiperLink = false;
    QColor m_hiperLinkColor = QColor(42, 96, 176);
    QString m_adoTabla, m_adoCampo;
    bool m_autoRedraw = false;
    bool m_hot = false;
};
