/*
 * Shows a document one page at a time, with page, zoom, print and save controls. The document
 * supplies its pages through the imagen callback, which gets a page counted from 0 and a
 * resolution. Page changes, zoom changes and, for fitted zooms, viewport resizes all lead to
 * dibuja, which draws from m_pagina and m_zoom and brings the controls into line with them.
 */
#include "core/VentanaVistaPrevia.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <optional>

namespace {

// The zoom steps of the list, in percent; 0 whole page, -1 page width.
const int kZooms[] = {0, -1, 25, 50, 75, 100, 125, 150, 200, 300};
// Grey around the page, as on a desk.
constexpr int kBorde = 12;

} // namespace

VentanaVistaPrevia::VentanaVistaPrevia(Documento documento, QWidget* parent) : QDialog(parent), m_doc(std::move(documento))
{
    setWindowTitle(m_doc.titulo);
    setObjectName(QStringLiteral("VistaPrevia"));
    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("barra"));
    // An arrow of the style for the page buttons; the others show their text.
    const auto accion = [&](std::optional<QStyle::StandardPixmap> icono, const QString& texto, const QList<QKeySequence>& teclas,
                            const std::function<void()>& hacer, const QString& rotulo = QString()) {
        QAction* a = barra->addAction(icono ? style()->standardIcon(*icono) : QIcon(), rotulo.isEmpty() ? texto : rotulo);
        a->setToolTip(texto);
        a->setShortcuts(teclas);
        connect(a, &QAction::triggered, this, hacer);
        return a;
    };
    accion(QStyle::SP_MediaSkipBackward, QStringLiteral("Primera página"), {QKeySequence(Qt::CTRL | Qt::Key_Home)}, [this] { muestraPagina(0); });
    accion(QStyle::SP_ArrowLeft, QStringLiteral("Página anterior"), {QKeySequence(Qt::Key_PageUp)}, [this] { muestraPagina(m_pagina - 1); });
    m_numero = new QSpinBox(barra);
    m_numero->setObjectName(QStringLiteral("numero"));
    // At least 1, so the range stays valid for a document without pages.
    m_numero->setRange(1, qMax(1, m_doc.paginas));
    m_numero->setPrefix(QStringLiteral("Página "));
    m_numero->setSuffix(QStringLiteral(" de %1").arg(qMax(1, m_doc.paginas)));
    // Without tracking, typing 12 does not first draw page 1; the value is reported on Enter or
    // when the box loses focus.
    m_numero->setKeyboardTracking(false);
    m_numero->setFocusPolicy(Qt::ClickFocus); // the page keys page through the document, not the box
    barra->addWidget(m_numero);
    connect(m_numero, &QSpinBox::valueChanged, this, [this](int n) { muestraPagina(n - 1); });
    accion(QStyle::SP_ArrowRight, QStringLiteral("Página siguiente"), {QKeySequence(Qt::Key_PageDown)}, [this] { muestraPagina(m_pagina + 1); });
    accion(QStyle::SP_MediaSkipForward, QStringLiteral("Última página"), {QKeySequence(Qt::CTRL | Qt::Key_End)},
           [this] { muestraPagina(m_doc.paginas - 1); });
    barra->addSeparator();
    accion({}, QStringLiteral("Alejar"), {QKeySequence::ZoomOut}, [this] { pasoZoom(-1); }, QStringLiteral("−"));
    m_escala = new QComboBox(barra);
    m_escala->setObjectName(QStringLiteral("escala"));
    m_escala->setFocusPolicy(Qt::ClickFocus);
    for (int z : kZooms)
        m_escala->addItem(z == 0 ? QStringLiteral("Página completa") : z < 0 ? QStringLiteral("Ancho de página") : QStringLiteral("%1 %").arg(z), z);
    barra->addWidget(m_escala);
    // activated is emitted for the user's choice only, not when dibuja sets the index.
    connect(m_escala, &QComboBox::activated, this, [this](int i) { setZoom(m_escala->itemData(i).toInt()); });
    accion({}, QStringLiteral("Acercar"), {QKeySequence::ZoomIn}, [this] { pasoZoom(1); }, QStringLiteral("+"));
    barra->addSeparator();
    // The print and save actions exist only when the document brings the matching callback.
    if (m_doc.imprimir) accion({}, QStringLiteral("Imprimir…"), {QKeySequence::Print}, [this] { m_doc.imprimir(this); });
    if (m_doc.guardar) accion({}, QStringLiteral("Guardar como PDF"), {QKeySequence::Save}, [this] { m_doc.guardar(this); });

    m_area = new QScrollArea(this);
    m_area->setObjectName(QStringLiteral("area"));
    m_area->setAlignment(Qt::AlignCenter);
    // The label fills the viewport while the page is smaller; the minimum size set in dibuja makes
    // the scroll bars appear when it is larger.
    m_area->setWidgetResizable(true);
    m_area->setBackgroundRole(QPalette::Dark);
    m_hoja = new QLabel;
    m_hoja->setObjectName(QStringLiteral("hoja"));
    m_hoja->setAlignment(Qt::AlignCenter);
    m_area->setWidget(m_hoja);
    m_area->viewport()->installEventFilter(this); // a fitted page follows the room it has

    auto* caja = new QVBoxLayout(this);
    caja->setContentsMargins(0, 0, 0, 0);
    caja->setSpacing(0);
    caja->addWidget(barra);
    caja->addWidget(m_area, 1);

    // Most of the screen, a page as tall as it allows.
    const QRect pantalla = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // With 1920 x 1040 available, the height is 936 and the width 780, or the toolbar's width if
    // that is greater, but at most 1728.
    resize(qMin(pantalla.width() * 9 / 10, qMax(barra->sizeHint().width(), pantalla.height() * 3 / 4)), pantalla.height() * 9 / 10);
    m_area->setFocus();
    dibuja();
}

void VentanaVistaPrevia::muestraPagina(int pagina)
{
    // The buttons pass m_pagina - 1 or + 1 unchecked; the bounds here keep the first and last page
    // in place, and give 0 for an empty document.
    pagina = qBound(0, pagina, qMax(0, m_doc.paginas - 1));
    // The page already shown is not rendered again, unless there is no picture yet.
    if (pagina == m_pagina && !m_hoja->pixmap().isNull()) return;
    m_pagina = pagina;
    dibuja();
    m_area->verticalScrollBar()->setValue(0);
}

void VentanaVistaPrevia::setZoom(int zoom)
{
    m_zoom = zoom;
    dibuja();
}

// The current percentage is worked out from the picture's width, so stepping also works from a
// fitted page. A 210 mm page at 96 dpi is about 794 pixels wide at 100 %; a picture 595 wide is
// thus 74.96 %. Zooming in gives 100 and zooming out 50: the margin of 0.5 keeps rounding from
// choosing 75 again.
void VentanaVistaPrevia::pasoZoom(int direccion)
{
    // From the percentage now on screen to the next step of the list.
    const double ahora = m_hoja->pixmap().isNull() ? 100 : 100.0 * m_hoja->pixmap().deviceIndependentSize().width() /
                                                                (m_doc.tamanoMm.width() / 25.4 * logicalDpiX());
    int siguiente = m_zoom;
    // Relies on the percentages being in ascending order: zooming in stops at the first larger
    // one, zooming out keeps overwriting until the last smaller one. With no further step, m_zoom
    // stays as it was.
    for (int z : kZooms) {
        if (z <= 0) continue;
        if (direccion > 0 && z > ahora + 0.5) {
            siguiente = z;
            break;
        }
        if (direccion < 0 && z < ahora - 0.5) siguiente = z;
    }
    setZoom(siguiente);
}

bool VentanaVistaPrevia::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only the fitted zooms, 0 and -1, depend on the viewport's size. The event is still passed
    // on, so the scroll area handles its resize as usual.
    if (objeto == m_area->viewport() && evento->type() == QEvent::Resize && m_zoom <= 0) dibuja();
    return QDialog::eventFilter(objeto, evento);
}

void VentanaVistaPrevia::dibuja()
{
    // Blocks the signals of both controls, so that setting the page number does not call
    // muestraPagina in the middle of drawing.
    const QSignalBlocker b1(m_numero), b2(m_escala);
    m_numero->setValue(m_pagina + 1);
    for (int i = 0; i < m_escala->count(); ++i)
        if (m_escala->itemData(i).toInt() == m_zoom) m_escala->setCurrentIndex(i);
    // Comes after the controls are updated, so they are right even when nothing can be drawn. It
    // also keeps an empty page size out of the divisions below.
    if (m_doc.paginas <= 0 || !m_doc.imagen || m_doc.tamanoMm.isEmpty()) return;
    // Dots per inch on screen for the zoom; the page is drawn at the screen's own pixel density.
    const QSize libre = m_area->viewport()->size() - QSize(2 * kBorde, 2 * kBorde);
    const double anchoIn = m_doc.tamanoMm.width() / 25.4, altoIn = m_doc.tamanoMm.height() / 25.4;
    double dpi = logicalDpiX() * m_zoom / 100.0;
    // The smaller ratio makes both sides fit: for 210 x 297 mm in 800 x 900 pixels, the width
    // allows 96.8 dpi and the height 77.0, so 77.0 is used.
    if (m_zoom == 0) dpi = qMin(libre.width() / anchoIn, libre.height() / altoIn);
    // The scroll bar's width is left free even while it is hidden, so its appearance does not make
    // the page too wide.
    if (m_zoom < 0) dpi = (libre.width() - m_area->verticalScrollBar()->sizeHint().width()) / anchoIn;
    // Also catches a viewport smaller than the borders, where the fitted value would be zero or
    // negative.
    dpi = qBound(10.0, dpi, 1200.0);
    const double densidad = devicePixelRatioF();
    // At a density of 2, a 96 dpi page is rendered at 192 dpi; setDevicePixelRatio then shows it
    // at the same size with finer detail.
    QImage img = m_doc.imagen(m_pagina, dpi * densidad);
    if (img.isNull()) return;
    img.setDevicePixelRatio(densidad);
    m_hoja->setPixmap(QPixmap::fromImage(img));
    m_hoja->setMinimumSize(img.deviceIndependentSize().toSize() + QSize(2 * kBorde, 2 * kBorde));
}
