#pragma once
// Tab strip drawn by the library: a row of tabs over a framed client area. It holds no pages of
// its own; each tab names a frame of the same window that is placed over the client area and
// shown while its tab is selected.
#include "controls/nConstants.h"
#include "NewModule.h"

#include <QPointer>
#include <QRect>
#include <QVector>
#include <QWidget>


class TRELMIC_EXPORT nTabStrip : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Tabs READ Tabs WRITE setTabs)
    Q_PROPERTY(int TabSelected READ TabSelected WRITE setTabSelected)
    Q_PROPERTY(long BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
public:
    explicit nTabStrip(QWidget* parent = nullptr);

    int Tabs() const { return int(m_tabs.size()); }
    void setTabs(int v);
    int TabSelected() const { return m_selected; }
    void setTabSelected(int v);

    // Tab properties take the tab number 1..Tabs; outside it a get answers empty / 0 and a set
    // does nothing.
    QString Caption(int tab) const;
    void setCaption(int tab, const QString& v);
    long CaptionId(int tab) const;
    void setCaptionId(int tab, long v);
    QString Frame(int tab) const;
    void setFrame(int tab, const QString& v);
    long TabWidth(int tab) const;
    void setTabWidth(int tab, long v);
    bool TabEnabled(int tab) const;
    void setTabEnabled(int tab, bool v);

    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool v);
    long BackColor() const { return m_backColor; }
    void setBackColor(long v);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int v);

    // The client area: left/top in the window's pixels, width/height in twips.
    long ClientLeft() const;
    long ClientTop() const;
    long ClientWidth() const;
    long ClientHeight() const;
    QRect clientRect() const; // the client area in the window's pixels
    QRect tabRect(int tab) const; // hit rectangle recorded by the last drawing
    QWidget* boundFrame(int tab) const;

    void AddTab(int after, const QString& caption = QString(), long captionId = 0, const QString& frame = QString());
    void RemoveTab(int tab);
    void Resize();
    QVariant Refresh();

    // Stored properties; a loaded strip starts on tab 1 with every tab enabled.
    void readProperties(const QVariantMap& bag);
    QVariantMap writeProperties() const;
    // The window's Load: marks each tab's frame as a page and shows the selected one only.
    void FormLoad();
    // Names of the properties changed since the last call (for the host's persistence).
    QStringList takeChanged();

signals:
    void Click();
    void ResizeEvent();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void moveEvent(QMoveEvent*) override;

private:
    struct Tab {
        QString caption;
        long captionId = 0;
        QString frame;
        long width = 0;
        bool disabled = false;
        QPointer<QWidget> bound;
        QRect hit;
    };
    bool valid(int tab) const { return tab >= 1 && tab <= Tabs(); }
    bool bindFrame(int tab);
    void fitSelected();
    void DoClick();
    void takeForm();
    void changed(const QString& name);
    int rowHeight() const; // height of "1" in the control's font

    QVector<Tab> m_tabs;
    int m_selected = 1;
    long m_backColor = 16383743;
    int m_borderStyle = BorderSingle;
    bool m_hasFocus = false;
    bool m_loaded = false; // FormLoad has bound the pages
    QPointer<QWidget> m_form;
    QStringList m_changed;
};
