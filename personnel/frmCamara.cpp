/*
 * Shows the live picture of a camera in a small window above the employee window and hands each
 * photo taken to the callback of whoever opened it. Abrir builds the window and has cargar connect
 * the frame source before anything is shown. From then on the source's signals drive the picture
 * and the window size, while menu and toolbar actions all arrive in ToolClick by their key. The
 * source is disconnected on closing and again on destruction.
 */
#include "personnel/frmCamara.h"

#include "core/MsgBox.h"
#include "personnel/FuenteCuadros.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace kv::personnel {

// A QPointer goes null by itself when the window is destroyed, so closing the camera needs no code
// to clear it.
QPointer<frmCamara> frmCamara::s_actual;

// Returns null when the camera could not be loaded. That window was never shown or closed, so
// WA_DeleteOnClose cannot remove it and it is deleted here; s_actual is set only for a loaded one.
frmCamara* frmCamara::Abrir(QWidget* opener, AlTomar alTomar)
{
    if (s_actual) {
        // one camera window at a time: the photo goes to the window asking now
        delete s_actual.data();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto* w = new frmCamara(opener, std::move(alTomar));
    w->cargar();
    QApplication::restoreOverrideCursor();
    if (w->noCargada()) {
        delete w;
        return nullptr;
    }
    s_actual = w;
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

frmCamara* frmCamara::actual()
{
    return s_actual.data();
}

frmCamara::frmCamara(QWidget* opener, AlTomar alTomar)
    : QWidget(opener, Qt::Window | Qt::WindowStaysOnTopHint), m_alTomar(std::move(alTomar))
{
    // A child window of its opener: it closes with the employee window, and stays above it.
    setObjectName(QStringLiteral("frmCamara"));
    setAttribute(Qt::WA_DeleteOnClose);

    SSActiveToolBars1 = new QToolBar(QStringLiteral("General"), this);
    SSActiveToolBars1->setObjectName(QStringLiteral("SSActiveToolBars1"));
    auto* configuracion = new QToolButton(SSActiveToolBars1);
    configuracion->setObjectName(QStringLiteral("ID_Configuración"));
    configuracion->setText(QStringLiteral("Configuración"));
    configuracion->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(configuracion);
    configuracion->setMenu(menu);
    SSActiveToolBars1->addWidget(configuracion);
    // The key becomes the action's object name, which serves twice: the lookup by key finds the
    // action with it, and ToolClick receives it to choose what to do.
    const auto herramienta = [this](QWidget* donde, const char* key, const char* texto) {
        auto* a = new QAction(QString::fromUtf8(texto), this);
        a->setObjectName(QString::fromUtf8(key));
        donde->addAction(a);
        connect(a, &QAction::triggered, this, [this, k = a->objectName()] { ToolClick(k); });
    };
    herramienta(menu, "ID_Display", "Display");
    herramienta(menu, "ID_Formato", "Formato");
    herramienta(menu, "ID_Fuente", "Fuente ");
    herramienta(SSActiveToolBars1, "ID_Salir", "Salir");
    herramienta(SSActiveToolBars1, "ID_TomarFoto", "Tomar Foto");
    SSActiveToolBars1->move(0, 0);
    SSActiveToolBars1->resize(SSActiveToolBars1->sizeHint());

    lwndC = new QLabel(this);
    lwndC->setObjectName(QStringLiteral("lwndC"));
    lwndC->setScaledContents(true);
    lwndC->setGeometry(0, SSActiveToolBars1->height(), 160, 120);
}

// Deleting the window directly, as Abrir does with the previous one, sends no close event, so the
// source has to be released here too. After a normal close this is the second call.
frmCamara::~frmCamara()
{
    if (m_fuente) m_fuente->desconectar();
}

QAction* frmCamara::herramienta(const QString& key) const
{
    return findChild<QAction*>(key);
}

void frmCamara::cargar()
{
    m_fuente = FuenteCuadros::crear();
    setWindowTitle(m_fuente->nombre());
    if (!m_fuente->conectar()) {
        MsgBox(QStringLiteral("No se puede cargar la cámara. Por favor verifique que esté conectada a su equipo."), vbExclamation);
        hide();
        m_bNoLoad = true;
        return;
    }
    // Only the dialogs the source offers stay enabled. The lookups are used without a null check,
    // so these keys must match those given in the constructor.
    herramienta(QStringLiteral("ID_Fuente"))->setEnabled(m_fuente->tieneFuente());
    herramienta(QStringLiteral("ID_Formato"))->setEnabled(m_fuente->tieneFormato());
    herramienta(QStringLiteral("ID_Display"))->setEnabled(m_fuente->tieneDisplay());
    connect(m_fuente.get(), &FuenteCuadros::cuadro, this, &frmCamara::mostrar);
    connect(m_fuente.get(), &FuenteCuadros::tamanoCambiado, this, &frmCamara::ResizeCaptureWindow);
    m_fuente->setIntervalo(66);
    // The signals are connected only after conectar, so a size set during the connection would go
    // unnoticed without this call.
    ResizeCaptureWindow();
}

// Fits the window to the picture, taking 160 x 120 while the source has no size. With a bar 200
// wide and 30 high, a 320 x 240 picture gives a window of 320 x 270, and a 160 x 120 one gives 200
// x 150. The fixed size keeps the user from stretching it.
void frmCamara::ResizeCaptureWindow()
{
    QSize s = m_fuente ? m_fuente->tamano() : QSize();
    if (s.isEmpty()) s = QSize(160, 120);
    const int barra = SSActiveToolBars1->sizeHint().height();
    lwndC->setGeometry(0, barra, s.width(), s.height());
    // the toolbar keeps its tools whole over a picture narrower than it
    const int ancho = qMax(s.width(), SSActiveToolBars1->sizeHint().width());
    SSActiveToolBars1->setGeometry(0, 0, ancho, barra);
    setFixedSize(ancho, barra + s.height());
}

void frmCamara::mostrar(const QImage& cuadro)
{
    lwndC->setPixmap(QPixmap::fromImage(cuadro));
}

void frmCamara::ToolClick(const QString& key)
{
    if (!m_fuente) return;
    if (key == QLatin1String("ID_Display")) {
        m_fuente->dialogoDisplay(this);
    } else if (key == QLatin1String("ID_Formato")) {
        m_fuente->dialogoFormato(this);
        // The format dialog can change the picture size, so the window is fitted again at once.
        ResizeCaptureWindow();
    } else if (key == QLatin1String("ID_Fuente")) {
        m_fuente->dialogoFuente(this);
    } else if (key == QLatin1String("ID_Salir")) {
        close();
    } else if (key == QLatin1String("ID_TomarFoto")) {
        // A null image means there is no frame to take; the callback is then not called and the
        // opener keeps the photo it had.
        const QImage foto = m_fuente->cuadroActual();
        if (foto.isNull()) {
            MsgBox(QStringLiteral("No se puede capturar la imagen."), vbExclamation);
            return;
        }
        // the window stays open: several photos may be taken, the last one counts
        if (m_alTomar) m_alTomar(foto);
    }
}

void frmCamara::closeEvent(QCloseEvent* e)
{
    // Deletion after a close comes later, from the event loop, so the source is stopped here
    // already.
    if (m_fuente) m_fuente->desconectar();
    e->accept();
}

} // namespace kv::personnel
