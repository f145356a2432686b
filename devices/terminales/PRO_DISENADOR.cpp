/*
 * Lets the user put pictures on a canvas and drag or stretch them, and the label already there,
 * with the mouse. The dialog is the event filter of the elements and the handles, and passes
 * press, move and release to presiona, mueve and suelta. presiona chooses between dragging
 * (m_arrastra) and stretching (m_manija from 0 to 7), mueve acts on that state and suelta resets
 * it. m_sel outlives the release, so a handle can be pressed afterwards; colocaManijas sets the
 * handles around it.
 */
#include "devices/terminales/PRO_DISENADOR.h"

#include "controls/nButton.h"
#include "controls/nFrame.h"
#include "controls/nText.h"
#include "core/ui/Constructor.h"
#include "devices/terminales/FechaFoto.h"

#include <QLabel>
#include <QMouseEvent>

namespace kv::devices {

PRO_DISENADOR::PRO_DISENADOR(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PRO_DISENADOR"));
    setWindowTitle(QStringLiteral("Diseñador"));
    // The class has its own resize(int, int), which does nothing and hides the inherited one, so
    // the base must be named.
    QDialog::resize(ui::px(12000), ui::px(9000));
    ui::Constructor b(this);
    LScroll1 = new LScroll(this);
    LScroll1->setObjectName(QStringLiteral("LScroll1"));
    LScroll1->setFrameShape(QFrame::Box);
    Frame1 = new QWidget(LScroll1);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(0, 0, ui::px(15000), ui::px(11000));
    auto* etiqueta = new QLabel(QStringLiteral("Label2"), Frame1);
    etiqueta->setObjectName(QStringLiteral("Label2"));
    etiqueta->setGeometry(ui::px(240), ui::px(240), ui::px(1500), ui::px(300));
    elemento(etiqueta);
    Label2.append(etiqueta);
    for (int i = 0; i < 8; ++i) {
        auto* m = new QLabel(Frame1);
        m->setObjectName(QStringLiteral("Picture1_%1").arg(i));
        m->setAutoFillBackground(true);
        QPalette p = m->palette();
        p.setColor(QPalette::Window, Qt::black);
        m->setPalette(p);
        m->resize(kManija, kManija);
        // Odd handles sit in the middle of an edge and stretch one axis; even ones sit at the
        // corners and stretch both.
        m->setCursor(i == 1 || i == 5 ? Qt::SizeVerCursor
                     : i == 3 || i == 7 ? Qt::SizeHorCursor
                     : i == 0 || i == 4 ? Qt::SizeFDiagCursor
                                        : Qt::SizeBDiagCursor);
        m->hide();
        m->installEventFilter(this);
        Picture1.append(m);
    }
    Frame2 = b.marco(this, {"Frame2", "Propiedades", 200, 6000, 7800, 2700});
    const char* captions[6] = {"Caption", "Align", "BackColor", "Borderstyle", "Imagen", "Letra"};
    const int edits[6] = {nText::Alfabetico, nText::ComboDropDown, nText::Alfabetico, nText::ComboDropDown,
                          nText::ArchivoLeer, nText::ComboDropDown};
    // Two columns by three rows: box 3 lands at x 3960, y 900.
    for (int i = 0; i < 6; ++i)
        txtPropiedad[i] = b.texto(Frame2, {QStringLiteral("txtPropiedad%1").arg(i), edits[i], QString::fromLatin1(captions[i]), 1200,
                                           120 + (i % 2) * 3840, 480 + (i / 2) * 420, 3600, 0, {}, 315});
    Command1 = b.boton(Frame2, {"Command1", "Agregar imagen", 120, 1800, 1800});
    Command2 = b.boton(Frame2, {"Command2", "Salir", 2040, 1800, 1800});
    FechaFoto1 = new FechaFoto(this);
    FechaFoto1->setGeometry(ui::px(8200), ui::px(6000), ui::px(3600), ui::px(2600));
    connect(Command1, &nButton::Click, this, [this] { Command1_Click(); });
    connect(Command2, &nButton::Click, this, &QDialog::close);
    b.redimensionable(); // resizeEvent lays the window out again
    b.terminar();
    // The boxes show their first item.
    const QStringList listas[3] = {{QStringLiteral("Izquierda"), QStringLiteral("Centro"), QStringLiteral("Derecha")},
                                   {QStringLiteral("Son borde"), QStringLiteral("Con borde")},
                                   {QStringLiteral("Arial"), QStringLiteral("Tahoma"), QStringLiteral("Verdana")}};
    const int cajas[3] = {1, 3, 5};
    for (int k = 0; k < 3; ++k) {
        for (const QString& s : listas[k]) txtPropiedad[cajas[k]]->AddItem(s);
        txtPropiedad[cajas[k]]->setListIndex(1);
    }
    // Room for the card list beside the properties.
    setMinimumWidth(Frame2->x() + Frame2->width() + FechaFoto1->width() + 2 * ui::px(200));
    // The width goes first: setScrollingWidth only stores it, and the fit run by
    // setScrollingHeight then covers both axes.
    LScroll1->setScrollingWidth(Frame1->width());
    LScroll1->setScrollingHeight(Frame1->height());
}

void PRO_DISENADOR::elemento(QLabel* l)
{
    l->installEventFilter(this);
    l->setCursor(Qt::SizeAllCursor);
}

void PRO_DISENADOR::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    const int m = ui::px(200);
    // In twips, a height of 9000 with a Frame2 of 2700 leaves 5700 for the canvas, puts Frame2 at
    // 6100 and keeps 200 below it. In a low window the canvas stops shrinking at 600.
    const int alto = qMax(ui::px(600), height() - m - Frame2->height() - 2 * m);
    LScroll1->setGeometry(m, m, width() - 2 * m, alto);
    Frame2->move(m, 2 * m + alto);
    FechaFoto1->move(Frame2->x() + Frame2->width() + m, Frame2->y());
    // LScroll's own resize only places the bars; their ranges need this call.
    LScroll1->ajustar();
}

QLabel* PRO_DISENADOR::Command1_Click()
{
    auto* img = new QLabel(Frame1);
    img->setObjectName(QStringLiteral("Image1_%1").arg(Image1.size() + 1));
    img->setFrameShape(QFrame::Box);
    img->setScaledContents(true);
    img->setGeometry(ui::px(1000), 0, ui::px(1500), ui::px(1500));
    img->show();
    img->raise();
    elemento(img);
    Image1.append(img);
    return img;
}

void PRO_DISENADOR::colocaManijas()
{
    if (!m_sel) return;
    // For an element at (100, 50) of 80 by 40, handle 0 goes to (94, 44), handle 1 to (137, 44)
    // and handle 4 to (180, 90). They lie just outside the element, in the coordinates of Frame1.
    const int L = m_sel->x(), T = m_sel->y(), W = m_sel->width(), H = m_sel->height(), w = kManija;
    const QPoint sitios[8] = {{L - w, T - w},         {L + W / 2 - w / 2, T - w}, {L + W, T - w},
                              {L + W, T + H / 2 - w / 2}, {L + W, T + H},         {L + W / 2 - w / 2, T + H},
                              {L - w, T + H},         {L - w, T + H / 2 - w / 2}};
    for (int i = 0; i < 8; ++i) {
        Picture1[i]->move(sitios[i]);
        Picture1[i]->raise();
        Picture1[i]->show();
    }
}

void PRO_DISENADOR::presiona(QWidget* w, const QPoint& p)
{
    m_press = p;
    // The cast only serves the pointer comparison. An element is not in the list and gives -1; for
    // a handle the selection stays as it was.
    m_manija = int(Picture1.indexOf(static_cast<QLabel*>(w)));
    if (m_manija >= 0) return;
    m_sel = w;
    m_arrastra = true;
    colocaManijas();
}

void PRO_DISENADOR::mueve(QWidget* w, const QPoint& p)
{
    if (m_arrastra && w == m_sel) {
        // p is measured in the widget that moves, so the difference is a step from its present
        // place: pressed at (10, 10) and now at (15, 12), it moves by (5, 2) and the grabbed point
        // is under the mouse again.
        m_sel->move(m_sel->pos() + (p - m_press));
        for (QLabel* m : Picture1) m->hide();
        return;
    }
    if (m_manija < 0 || !m_sel) return;
    // The edges under the handle follow the mouse; the opposite ones stay.
    const QPoint h = w->mapTo(Frame1, p) - m_press; // where the handle goes
    int l = m_sel->x(), t = m_sel->y(), r = l + m_sel->width(), d = t + m_sel->height();
    const int i = m_manija;
    // Handles 0 to 2 lie above the element, so its top is their lower side: an h.y() of 34 gives a
    // top of 40. With the bottom at 90 the top stops at 89, which keeps a height of 1. Right and
    // lower handles begin at the edge itself, so nothing is added there.
    if (i == 0 || i == 1 || i == 2) t = qMin(h.y() + kManija, d - 1);
    if (i == 4 || i == 5 || i == 6) d = qMax(h.y(), t + 1);
    if (i == 0 || i == 6 || i == 7) l = qMin(h.x() + kManija, r - 1);
    if (i == 2 || i == 3 || i == 4) r = qMax(h.x(), l + 1);
    m_sel->setGeometry(l, t, r - l, d - t);
    colocaManijas();
    m_sel->update();
    Frame1->update();
}

void PRO_DISENADOR::suelta(QWidget*)
{
    m_arrastra = false;
    m_manija = -1;
    colocaManijas();
}

bool PRO_DISENADOR::eventFilter(QObject* o, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(o);
    if (w && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove
              || e->type() == QEvent::MouseButtonRelease)) {
        const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
        if (e->type() == QEvent::MouseButtonPress) presiona(w, p);
        else if (e->type() == QEvent::MouseMove) mueve(w, p);
        else suelta(w);
        // Returning true ends the event here, so the label does not handle it as well.
        return true;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace kv::devices
