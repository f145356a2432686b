#pragma once
// The drawing area of nGrid (picGrid) and its two focus catchers (picTab): internal parts.
#include <QWidget>

class nGrid;

class nGridSurface : public QWidget {
    Q_OBJECT
public:
    explicit nGridSurface(nGrid* grid);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool enEditorDeFila(const QPoint& p);
    nGrid* m_grid;
};

// Takes the focus when the user leaves an in-place editor: index 0 backward, 1 forward.
class nGridFocusCatcher : public QWidget {
    Q_OBJECT
public:
    nGridFocusCatcher(int index, QWidget* parent) : QWidget(parent), m_index(index)
    {
        setFocusPolicy(Qt::TabFocus);
        setFixedSize(1, 1);
    }
    int index() const { return m_index; }

signals:
    void gotFocus(int index);

protected:
    void focusInEvent(QFocusEvent*) override { emit gotFocus(m_index); }

private:
    int m_index;
};
