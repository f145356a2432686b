#pragma once
// The box MsgBox shows, filled without showing it (so that its look can be checked), and where it
// opens.
#include <QMessageBox>
#include <QString>

namespace kv {

// Title, text, icon and buttons as MsgBox gives them; the box is at least as wide as its title.
void prepararMsgBox(QMessageBox& box, const QString& prompt, int flags, const QString& title);

// The window a box belongs to: the modal one, then the active one, then the focus' window.
QWidget* duenoDeCaja();

// Centres a box that is being shown on its owner's window, kept on that window's screen. Qt's own
// placement maps the owner's origin to the screen, which for a frameless window some window
// managers report as 0,0: the box then opened in the screen's top-left corner.
void centrarSobreDueno(QWidget* caja);

// The top-left corner of a box of that size centred over its owner (its window and its frame as
// the window system tells them) and kept inside the area (empty: anywhere). While a window
// manager is still framing a frameless window the frame reads 1×1 at the window's corner: the
// window itself is taken then, not that corner.
QPoint posicionSobreDueno(const QRect& dueno, const QRect& marcoDueno, const QSize& caja, const QRect& area);

// The box MsgBox shows: centred on its owner once it is sized.
class CajaMsgBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace kv
