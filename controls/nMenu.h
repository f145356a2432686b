/*
 * Declares the entry as a QWidget whose stored properties, change list and input signals let a
 * host window load it, save it and react to it. Several signals pass their arguments by non-const
 * reference, so a directly connected slot can change a value before the control goes on with it.
 */
#pragma once
// One selectable entry of a menu made of several such controls on a window: an optional picture,
// a bold title and a caption. At most one entry of a window is selected; the focused one is.
#include "NewModule.h"

#include <QPixmap>
#include <QVariant>
#include <QWidget>

// Click comes from a double click, from Enter or from DoClick(), while SelectedEvent comes from
// setSelected(true), which gaining focus also calls.
class TRELMIC_EXPORT nMenu : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(long BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(bool Selected READ Selected WRITE setSelected)
public:
    explicit nMenu(QWidget* parent = nullptr);

    QString Title() const { return m_title; }
    void setTitle(const QString& v);
    long TitleId() const { return m_titleId; }
    void setTitleId(long v);
    QString Caption() const { return m_caption; }
    void setCaption(const QString& v);
    long CaptionId() const { return m_captionId; }
    void setCaptionId(long v);
    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap& v);
    long BackColor() const { return m_backColor; }
    void setBackColor(long v);
    bool Selected() const { return m_selected; }
    void setSelected(bool v);
    long HelpId() const { return m_helpId; }
    void setHelpId(long v);
    // A stored 0 reads as an invalid QVariant, so callers can't tell an explicit 0 from a value
    // never set.
    QVariant HelpStatus() const { return m_helpStatus == 0 ? QVariant() : QVariant(qlonglong(m_helpStatus)); }
    void setHelpStatus(const QVariant& v);
    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool v);

    void DoClick() { emit Click(); }

    // Stored properties; a loaded Selected leaves the other entries alone.
    void readProperties(const QVariantMap& bag);
    QVariantMap writeProperties() const;
    // Returns the names of properties set since the last call and empties the list; it can't be
    // called just to look.
    QStringList takeChanged();

signals:
    void Click();
    void SelectedEvent();
    void KeyEscape();
    void KeyPress(int& keyAscii);
    void KeyDown(int& keyCode, int& shift);
    void MouseDown(int& button, int& shift, int& x, int& y);
    void MouseMove(int& button, int& shift, int& x, int& y);
    void MouseUp(int& button, int& shift, int& x, int& y);
    void HelpIdEvent(long& helpId);
    void HelpText(QString& text);

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    void changed(const QString& name);
    void mouseEvent(QMouseEvent* e, int kind);

    QString m_title, m_caption;
    long m_titleId = 0, m_captionId = 0;
    QPixmap m_picture;
    // readProperties() repeats this default for a bag without BackColor, so change both together.
    long m_backColor = 16777215;
    bool m_selected = false;
    long m_helpId = 0;
    long m_helpStatus = 0;
    // Drives only the frame; m_selected outlives the focus, so the entry stays highlighted when
    // focus moves to another kind of control.
    bool m_hasFocus = false;
    // Holds no duplicates; changed() checks before it appends.
    QStringList m_changed;
};
