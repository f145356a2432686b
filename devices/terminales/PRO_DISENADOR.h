#pragma once
// A free canvas to try out a screen face: pictures and labels placed, moved and resized with
// the mouse through eight handles. The layout lives only while the window is open.
#include <QDialog>
#include <QList>
#include <QPoint>

class QLabel;
class nButton;
class nFrame;
class nText;

namespace kv::devices {

class FechaFoto;
class LScroll;

class PRO_DISENADOR : public QDialog {
    Q_OBJECT
public:
    explicit PRO_DISENADOR(QWidget* parent = nullptr);
    void resize(int, int) {}

    static constexpr int kManija = 6; // side of a handle

    // A new picture on the canvas at left 1000 twips, top 0, in front of the others.
    QLabel* Command1_Click();
    // The mouse on an element or a handle, in that widget's own coordinates.
    void presiona(QWidget* w, const QPoint& p);
    void mueve(QWidget* w, const QPoint& p);
    void suelta(QWidget* w);
    // The handles around the selected element, brought to the front and shown.
    void colocaManijas();

    LScroll* LScroll1;
    QWidget* Frame1;
    QList<QLabel*> Image1, Label2;
    QList<QLabel*> Picture1; // handles 0..7, clockwise from the top left corner
    nFrame* Frame2;
    nText *txtPropiedad[6];
    nButton *Command1, *Command2;
    FechaFoto* FechaFoto1;
    QWidget* m_sel = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void elemento(QLabel* l);
    QPoint m_press;
    bool m_arrastra = false;
    int m_manija = -1;
};

} // namespace kv::devices
