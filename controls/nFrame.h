#pragma once
// Two plain owner-drawn containers: nFrame groups controls under a caption (and serves as a tab
// strip's page); picStatus is the 127-pixel status column at the left edge of a window.
#include "nConnection.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QWidget>

enum FrameCaptionConstants : int { frCaptionNone = 0, frCaptionOnly = 1, frCaptionLine = 2, frCaptionBox = 3 };
enum FrameBorderConstants : int { frBorderNone = 0, frBorderSingle = 1 };

class TRELMIC_EXPORT nFrame : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int CaptionStyle READ CaptionStyle WRITE setCaptionStyle)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QColor ForeColor READ ForeColor WRITE setForeColor)
public:
    explicit nFrame(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& v);
    // the caption as drawn: every "|" a line break
    QString CurrentCaption() const;
    long CaptionId() const { return m_captionId; }
    void setCaptionId(long v) { m_captionId = v; }
    int CaptionStyle() const { return m_captionStyle; }
    void setCaptionStyle(int v);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int v);
    QColor BorderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& v);
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor& v);
    QColor ForeColor() const { return m_foreColor; }
    void setForeColor(const QColor& v);
    // Font: the caption's (bold Arial 11.25 by default); the controls inside keep the window's.
    QFont CaptionFont() const { return m_font; }
    void setCaptionFont(const QFont& v);
    bool AutoRedraw() const { return m_autoRedraw; }
    void setAutoRedraw(bool v) { m_autoRedraw = v; }
    bool isTabStrip() const { return m_tabStrip; }
    void setTabStrip(bool v);
    // Stored properties (names as the window definitions keep them); missing names take the
    // values of a frame read from an old definition.
    void readProperties(const QVariantMap& bag);
    QVariantMap writeProperties() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_caption;
    long m_captionId = 0;
    int m_captionStyle = frCaptionLine;
    int m_borderStyle = frBorderNone;
    QColor m_borderColor = QColor(95, 115, 175);
    QColor m_backColor = QColor(255, 254, 249);
    QColor m_foreColor = QColor(0, 0, 0);
    QFont m_font;
    bool m_autoRedraw = false;
    bool m_tabStrip = false;
};

class TRELMIC_EXPORT picStatus : public QWidget {
    Q_OBJECT
public:
    explicit picStatus(QWidget* parent = nullptr);
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor& v);
    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap& v);
    int PictureAlignment() const { return m_alignment; }
    void setPictureAlignment(int v);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QColor m_backColor = QColor(242, 247, 225);
    QPixmap m_picture;
    int m_alignment = 2;
};
