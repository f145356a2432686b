/*
 * Shows the employee's two fingerprints and starts their capture. The constructor builds a picture
 * and a button for each hand, a button press runs the enrolment held in m_huellas, and a captured
 * template marks the window's bar as changed. The templates and picture states live in m_huellas
 * alone; after a load or a capture mostrar copies those states to the labels, so code that changes
 * them elsewhere does not reach the screen by itself.
 */
#include "personnel/HuellaDigital.h"

#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "core/Globales.h"
#include "core/ui/Constructor.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <exception>

namespace kv::personnel {

namespace {
// A fingerprint drawn as nested ridges, the size of the program's own pictures.
QPixmap huellaDibujada(const QColor& color, int alto)
{
    QPixmap p(83, alto);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap));
    // The centre sits a little below the middle. The widest ring has a horizontal radius of 36,
    // which leaves 5.5 pixels on either side of the 83.
    const QPointF centro(41.5, alto * 0.55);
    for (int k = 1; k <= 9; ++k) {
        const qreal rx = 4.0 * k, ry = 5.2 * k;
        const QRectF r(centro.x() - rx, centro.y() - ry, 2 * rx, 2 * ry);
        // the ridges open downwards, a little more each ring, as a fingertip's do
        const int abierto = 30 + 6 * k;
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from the right, so -90
        // is the bottom. Ring 1 has a gap of 36 degrees: it starts at -72 and runs 324, ending at
        // 252, which is 18 degrees on the other side of the bottom.
        g.drawArc(r, (-90 + abierto / 2) * 16, (360 - abierto) * 16);
    }
    return p;
}
} // namespace

QPixmap HuellaDigital::imagenGuardada()
{
    // Drawn on the first call and then kept, because a pixmap needs the running application and
    // cannot be made at program start.
    static const QPixmap p = huellaDibujada(Qt::black, 103);
    return p;
}

QPixmap HuellaDigital::imagenCapturada()
{
    static const QPixmap p = huellaDibujada(Qt::red, 102);
    return p;
}

HuellaDigital::HuellaDigital(ui::Constructor& b, QWidget* pagina, std::function<qint64()> empleado, nBarra* barra,
                             const QString& modulo)
    : QObject(pagina), m_huellas(modulo), m_empleado(std::move(empleado)), m_barra(barra), m_modulo(modulo)
{
    nFrame6 = b.marco(pagina, {"nFrame6", "Huella digital", 120, 120, 6600, 3500});
    lblNota = b.etiqueta(nFrame6, {"lblNota",
                                   "(Requiere tener conectado un dispositivo especial de lector de huella digital. "
                                   "Ejemplo Hamster II)",
                                   240, 360, 6120, 480});
    for (int i = 0; i < 2; ++i) {
        // The two hands stand side by side, at 720 and 3720 in the form's units, which ui::px
        // turns into pixels for the labels.
        const int x = 720 + i * 3000;
        FirImg[i] = new QLabel(nFrame6);
        FirImg[i]->setObjectName(QStringLiteral("FirImg"));
        FirImg[i]->setProperty("Index", i);
        FirImg[i]->setScaledContents(true);
        FirImg[i]->setGeometry(ui::px(x + 360), ui::px(1020), ui::px(1245), ui::px(1545));
        Command1[i] = b.boton(nFrame6, {"Command1", "Click para capturar", x, 2760, 1965, 390});
        Command1[i]->setProperty("Index", i);
        connect(Command1[i], &nButton::Click, this, [this, i] { Command1_Click(i); });
    }
    // Needs both labels to exist, so it comes after the loop.
    mostrar();
}

void HuellaDigital::cargar(const QString& fird, const QString& firi)
{
    m_huellas.cargar(fird, firi);
    mostrar();
}

void HuellaDigital::cargar(const EmpleadoLeido& v)
{
    m_huellas.cargar(v);
    mostrar();
}

void HuellaDigital::Command1_Click(int index)
{
    const int mano = index == 0 ? HuellasEmpleado::ManoIzquierda : HuellasEmpleado::ManoDerecha;
    // An answer of 4 from the error handler repeats the whole step; any other answer leaves it.
    for (;;) {
        try {
            if (m_huellas.EnrollHuellas(mano, m_empleado ? m_empleado() : 0) && m_barra) m_barra->setModificado(true);
            // Runs after a failed capture too, since enrolment can change the picture without a
            // new template.
            mostrar();
            return;
        } catch (const std::exception& e) {
            Globales::raiseErr(Globales::ErrClass::Other, 0, QString::fromLocal8Bit(e.what()), m_modulo);
            if (ManejaError(m_modulo, QStringLiteral("Command1_Click")) != 4) return;
        }
    }
}

void HuellaDigital::mostrar()
{
    for (int i = 0; i < 2; ++i) {
        const int mano = i == 0 ? HuellasEmpleado::ManoIzquierda : HuellasEmpleado::ManoDerecha;
        switch (m_huellas.imagen(mano)) {
        case HuellasEmpleado::Imagen::Vacia: FirImg[i]->clear(); break;
        case HuellasEmpleado::Imagen::Guardada: FirImg[i]->setPixmap(imagenGuardada()); break;
        case HuellasEmpleado::Imagen::Capturada: FirImg[i]->setPixmap(imagenCapturada()); break;
        }
    }
}

} // namespace kv::personnel
