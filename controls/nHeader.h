#pragma once
// Column header strip: one caption per column (several lines with "|"), separators, a sort
// triangle, leading headers that do not scroll and an offset that follows sideways scrolling.
#include "nConnection.h"

#include <QVector>
#include <QWidget>

enum nHeaderAlign : int { sleft = 0, scenter = 1, sRigth = 2 };

struct HeaderItem {
    int Align = sleft;
    QString Caption; // line breaks held as "|"
    long CaptionId = 0;
    int Width = 100;
    bool Visible = true;
    int Left = 0;
};

class TRELMIC_EXPORT nHeader : public QWidget {
    Q_OBJECT
public:
    explicit nHeader(QWidget* parent = nullptr);

    void AddHeader(const QString& sHeader, long iHeaderId = 0, int iWidth = 100, int iAlign = sleft,
                   bool bVisible = true, int Position = 0);
    void DeleteHeader(int Position);
    void Clear();
    void HeaderName(int n, const QString& name);
    void HeaderNameId(int n, long id);
    void HeaderAlign(int n, int align);
    void HeaderWidth(int n, int width);
    void HeaderVisible(int n, bool visible);
    void HeaderSort(int iHeader, bool bSort);

    int Count() const { return m_items.size(); }
    const HeaderItem& item(int n) const { return m_items.at(n - 1); } // 1-based, caller checks
    int Offset() const { return m_offset; }
    void setOffset(int v);
    int Lines() const { return m_lines; }
    void setLines(int v);
    int Fixed() const { return m_fixed; }
    void setFixed(int v);
    bool ReDraw() const { return m_redraw; }
    void setSReDraw(bool v);
    int sortHeader() const { return m_sortHeader; }
    bool sortAsc() const { return m_sortAsc; }
    void Refresh() { update(); }

    // Header number under a point of the strip (0 for none), as a left click finds it.
    int headerAt(const QPoint& p) const;
    // Whether header n's caption shows whole in its column (else it is elided, whole as tooltip):
    // decided as the strip paints it, at the widget's own font and resolution.
    bool Fits(int n) const;
    // The narrowest width at which header n's caption shows whole.
    int wholeWidth(int n) const;

signals:
    void Click(int& iHeader);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent*) override { update(); }

private:
    void computeLefts(int from = 1);
    void redrawIfAllowed()
    {
        if (m_redraw) update();
    }
    bool isFixed(int n) const; // among the first Fixed visible headers
    // Room for header n's caption in a column of the given width: what the paint gives its text.
    int textRoom(int n, int width) const;
    // Line l of a caption as painted in that room: whole, or cut short with "…".
    QString shownLine(const QString& l, int room) const;

    QVector<HeaderItem> m_items;
    int m_offset = 0;
    int m_fixed = 0;
    int m_lines = 1;
    int m_sortHeader = 0;
    bool m_sortAsc = false;
    bool m_redraw = true;
};
