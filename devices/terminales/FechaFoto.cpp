/*
 * Builds a scrolling list of photo cards and the scrolling container under it. LScroll turns a
 * change of a bar's value into an opposite move of its child widgets, and ajustar gives the bars
 * their ranges. FechaFoto puts one inner widget, m_marco, in an LScroll and the cards in m_marco,
 * so a scroll moves m_marco and the cards go with it. Add fills the next card and passes the new
 * content height to the LScroll; Clear hides the cards and keeps them for reuse.
 */
#include "devices/terminales/FechaFoto.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>

namespace kv::devices {

// ---- LScroll

LScroll::LScroll(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("LScroll"));
    m_barraV = new QScrollBar(Qt::Vertical, this);
    m_barraH = new QScrollBar(Qt::Horizontal, this);
    m_barraV->setObjectName(QStringLiteral("VScroll"));
    m_barraH->setObjectName(QStringLiteral("HScroll"));
    // A QScrollBar starts with a maximum of 99; the empty range keeps the content still until
    // ajustar sets a real one.
    m_barraV->setRange(0, 0);
    m_barraH->setRange(0, 0);
    m_barraV->setSingleStep(m_paso);
    // The signal brings only the new value, so the last one is kept to get the step: from 0 to 80
    // the children move by -80, and back to 0 by +80.
    connect(m_barraV, &QScrollBar::valueChanged, this, [this](int v) {
        desplazar(0, m_ultimoV - v);
        m_ultimoV = v;
    });
    connect(m_barraH, &QScrollBar::valueChanged, this, [this](int v) {
        desplazar(m_ultimoH - v, 0);
        m_ultimoH = v;
    });
    setScrollBars(0);
}

void LScroll::desplazar(int dx, int dy)
{
    for (QObject* o : children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w == m_barraV || w == m_barraH) continue;
        w->move(w->x() + dx, w->y() + dy);
    }
    // raise() reorders children(), so it has to wait until the loop over them is done.
    m_barraV->raise();
    m_barraH->raise();
}

void LScroll::setScrollingHeight(int v)
{
    m_alto = v;
    ajustar();
}

// A value above the bar's maximum is cut to it: with a maximum of 140, 200 becomes 140. Setting
// the bar is what moves the content, through valueChanged.
void LScroll::setVPosition(int v)
{
    m_v = v;
    if (m_barraV->maximum() < v) m_v = m_barraV->maximum();
    m_barraV->setValue(m_v);
}

void LScroll::setHPosition(int v)
{
    m_h = v;
    if (m_barraH->maximum() < v) m_h = m_barraH->maximum();
    m_barraH->setValue(m_h);
}

void LScroll::setScrollBars(int modo)
{
    m_modo = modo;
    m_barraV->setVisible(modo != 1);
    m_barraH->setVisible(modo != 0);
    acomodar();
}

void LScroll::setSmallChange(int v)
{
    m_paso = v == 0 ? 100 : v;
    m_barraV->setSingleStep(m_paso);
}

void LScroll::setBackColor(const QColor& c)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
}

void LScroll::acomodar()
{
    m_barraV->setGeometry(width() - kMargenBarra, 0, kAnchoBarra, m_modo != 0 ? height() - kAnchoBarra : height());
    m_barraH->setGeometry(0, height() - kMargenBarra, m_modo == 1 ? width() : width() - kAnchoBarra, kAnchoBarra);
    m_barraV->raise();
    m_barraH->raise();
}

// Content of 240 in a height of 100 gives a maximum of 140. When a new maximum falls below the
// current value, the bar lowers its value and the signal moves the content back. The visibility
// set here replaces what setScrollBars chose.
void LScroll::ajustar()
{
    m_barraV->setVisible(height() < m_alto || m_siempre);
    if (m_alto - height() > 0) m_barraV->setMaximum(m_alto - height());
    m_barraH->setVisible(width() < m_ancho);
    if (m_ancho - width() > 0) m_barraH->setMaximum(m_ancho - width());
}

void LScroll::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    acomodar();
}

void LScroll::showEvent(QShowEvent* e)
{
    QFrame::showEvent(e);
    ajustar();
}

// ---- Foto

namespace {
QLabel* fotoEtiqueta(QWidget* padre, const char* nombre, int puntos, bool negrita = false)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    QFont f = l->font();
    f.setPointSize(puntos);
    f.setBold(negrita);
    l->setFont(f);
    return l;
}
} // namespace

Foto::Foto(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Foto"));
    setFrameShape(QFrame::Box);
    imgFoto = fotoEtiqueta(this, "imgFoto", 9);
    imgFoto->setScaledContents(true);
    lblNombre = fotoEtiqueta(this, "lblNombre", 9, true);
    lblNombre->setWordWrap(true);
    lblFecha = fotoEtiqueta(this, "lblFecha", 9);
    lblMensaje = fotoEtiqueta(this, "lblMensaje", 10, true);
    QPalette p = lblMensaje->palette();
    p.setColor(QPalette::WindowText, QColor(200, 0, 0));
    lblMensaje->setPalette(p);
    lblMensaje->hide();
    m_linea = new QFrame(this);
    m_linea->setObjectName(QStringLiteral("Line1"));
    m_linea->setFrameShape(QFrame::VLine);
    QFrame::resize(300, FechaFoto::kAltoTarjeta);
}

QString Foto::CapNombre() const
{
    return lblNombre->text();
}
void Foto::setCapNombre(const QString& v)
{
    lblNombre->setText(v);
}
QString Foto::CapFechaNac() const
{
    return lblFecha->text();
}
void Foto::setCapFechaNac(const QString& v)
{
    lblFecha->setText(v);
}

void Foto::setCapFoto(const QString& v)
{
    // The path is kept even when it names no file. The clear below keeps a reused card from
    // showing its earlier picture.
    m_foto = v;
    if (!v.isEmpty() && QFileInfo::exists(v)) imgFoto->setPixmap(QPixmap(v));
    else imgFoto->clear();
}

void Foto::setParpadea(bool v)
{
    m_parpadea = v;
    lblMensaje->setText(QStringLiteral("Felicidades!"));
    lblMensaje->setVisible(v);
}

void Foto::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    // At 300 by 80 the picture is 60 wide, the texts start at x 68 with a width of 227, and the
    // line stands between them at 62.
    const int foto = height() * 3 / 4;
    imgFoto->setGeometry(0, 0, foto, height());
    const int x = foto + 8, ancho = width() - (foto + 13); // 200 twips of margin
    lblNombre->setGeometry(x, 2, ancho, height() / 2 - 2);
    lblFecha->setGeometry(x, height() / 2, ancho, height() / 4);
    lblMensaje->setGeometry(x, height() * 3 / 4 - 2, ancho, height() / 4);
    m_linea->setGeometry(foto + 2, 0, 3, height());
}

// ---- FechaFoto

FechaFoto::FechaFoto(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FechaFoto"));
    m_scroll = new LScroll(this);
    m_marco = new QWidget(m_scroll);
    m_marco->setObjectName(QStringLiteral("Frame1"));
    // The template fills index 0, so the cards in use count from 1, and Add and resizeEvent can
    // read m_tarjetas[0] without a check.
    auto* plantilla = new Foto(m_marco);
    plantilla->setGeometry(0, 0, 300, kAltoTarjeta);
    plantilla->hide();
    m_tarjetas.append(plantilla);
}

void FechaFoto::Add(long, const QString& nombre, const QString& puesto, const QString& fecha, const QString& foto,
                    bool parpadea)
{
    ++m_rows;
    // m_rows is already raised and serves as the index; a card hidden by Clear is taken again
    // before a new one is built.
    Foto* t = m_rows < m_tarjetas.size() ? m_tarjetas[m_rows] : nullptr;
    if (!t) {
        t = new Foto(m_marco);
        t->setObjectName(QStringLiteral("Foto%1").arg(m_rows));
        t->setGeometry(m_tarjetas[0]->geometry());
        m_tarjetas.append(t);
    }
    t->setVisible(true);
    t->setCapNombre(nombre);
    t->setCapPuesto(puesto);
    t->setParpadea(parpadea);
    t->setCapFechaNac(fecha);
    t->setCapFoto(foto);
    t->raise();
    // With 80-pixel cards, card 2 goes to y 76 and card 3 to 156, and three cards make m_marco 240
    // high. Card 1 keeps the template's place.
    const int alto = m_tarjetas[0]->height();
    t->resize(m_marco->width(), alto);
    // The cards after the first overlap by 60 twips.
    if (m_rows > 1) t->move(t->x(), (m_rows - 1) * alto - 4);
    m_marco->resize(m_marco->width(), m_rows * alto);
    m_scroll->setScrollingHeight(m_marco->height());
    m_scroll->setSmallChange(alto);
}

void FechaFoto::Clear()
{
    for (int i = 1; i <= m_rows && i < m_tarjetas.size(); ++i) {
        m_tarjetas[i]->hide();
        m_tarjetas[i]->setIntervalo(0);
        m_tarjetas[i]->setParpadea(false);
    }
    m_rows = 0;
    m_marco->resize(m_marco->width(), m_scroll->height());
}

void FechaFoto::setIniciaBlink(bool)
{
    for (int i = 1; i <= m_rows && i < m_tarjetas.size(); ++i) {
        Foto* t = m_tarjetas[i];
        // The first call flips the flag and the second flips it back, so the card ends with the
        // flag it had and its greeting set again. The argument is not read.
        t->setParpadea(!t->Parpadea());
        t->setParpadea(!t->Parpadea());
        t->setIntervalo(1000);
    }
}

void FechaFoto::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // m_scroll is sized first because the height of m_marco is taken from it. The x and y of
    // m_marco are kept, since they hold the scroll offset.
    m_scroll->setGeometry(0, 0, width(), height());
    // A frame holding more cards than the list shows keeps their height, or they would be cut.
    m_marco->setGeometry(m_marco->x(), m_marco->y(), width() - LScroll::kAnchoBarra,
                         qMax(m_scroll->height(), m_rows * m_tarjetas[0]->height()));
    for (Foto* t : m_tarjetas) t->resize(m_marco->width(), t->height());
}

} // namespace kv::devices
