#include "core/ui/Constructor.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/ui/CamposVentana.h"
#include "core/ui/TamanoFijo.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLayout>
#include <QScreen>
#include <algorithm>
#include <utility>

namespace ui {

namespace {

constexpr int kHueco = 4; // pixels kept between a grown control and its neighbour

int profundidad(const QWidget* w)
{
    int n = 0;
    for (; w; w = w->parentWidget()) ++n;
    return n;
}

} // namespace

Constructor::Constructor(QWidget* ventana) : m_ventana(ventana) {}

template <class T>
T* Constructor::captionado(QWidget* padre, const QString& nombre, const QString& caption, int x, int y, int w, int h)
{
    auto* c = new T(padre);
    if (!nombre.isEmpty()) c->setObjectName(nombre);
    c->setCaption(caption);
    c->setGeometry(px(x), px(y), px(w), px(h));
    m_controles << c;
    m_propios << c;
    return c;
}

nText* Constructor::texto(QWidget* padre, const Texto& d)
{
    auto* t = captionado<nText>(padre, d.nombre, d.caption, d.x, d.y, d.w, d.h);
    t->setEdit(d.edit);
    if (d.largo > 0) t->setMaxLength(d.largo);
    // nText keeps its caption width in twips of 15 to a pixel
    t->setCaptionWidth(d.anchoCaption > 0 ? px(d.anchoCaption) * 15 : 0);
    t->setAdoCampo(d.campo);
    m_cajas << t;
    return t;
}

nCheck* Constructor::casilla(QWidget* padre, const Casilla& d)
{
    auto* c = captionado<nCheck>(padre, d.nombre, d.caption, d.x, d.y, d.w, d.h);
    // without a width a layout places it: the box has no size of its own to offer
    if (d.w == 0) c->setMinimumHeight(20);
    return c;
}

nLabel* Constructor::etiqueta(QWidget* padre, const Etiqueta& d)
{
    auto* l = captionado<nLabel>(padre, d.nombre, d.caption, d.x, d.y, d.w, d.h);
    l->setWordWrap(d.h >= 400);
    if (d.h >= 400 && d.w > 0) m_envueltas.append({l, px(d.w)});
    return l;
}

nButton* Constructor::boton(QWidget* padre, const Boton& d)
{
    return captionado<nButton>(padre, d.nombre, d.caption, d.x, d.y, d.w, d.h);
}

nFrame* Constructor::marco(QWidget* padre, const Marco& d)
{
    auto* f = new nFrame(padre);
    if (!d.nombre.isEmpty()) f->setObjectName(d.nombre);
    f->setCaption(d.caption);
    if (d.estilo >= 0) f->setCaptionStyle(d.estilo);
    f->setGeometry(px(d.x), px(d.y), px(d.w), px(d.h));
    m_marcos << f;
    m_propios << f;
    return f;
}

nGrid* Constructor::rejilla(QWidget* padre, const QString& nombre, int x, int y, int w, int h, const QList<Columna>& columnas)
{
    auto* g = new nGrid(padre);
    g->setObjectName(nombre);
    if (!columnas.isEmpty()) {
        g->setCols(long(columnas.size()));
        for (int c = 0; c < columnas.size(); ++c) {
            g->setColHeader(c + 1, columnas[c].titulo);
            g->setColWidth(c + 1, columnas[c].ancho);
            if (columnas[c].alineado >= 0) g->setColAlign(c + 1, columnas[c].alineado);
            if (columnas[c].ancho == 0) g->setColVisible(c + 1, false);
        }
    }
    // without a size a layout places it, from the size a new widget has
    if (w > 0 || h > 0) g->setGeometry(px(x), px(y), px(w), px(h));
    m_propios << g;
    return g;
}

nTabStrip* Constructor::pestanas(QWidget* padre, const QString& nombre, int x, int y, int w, int h, const QStringList& captions)
{
    auto* s = new nTabStrip(padre);
    s->setObjectName(nombre);
    s->setGeometry(px(x), px(y), px(w), px(h));
    s->setTabs(int(captions.size()));
    for (int i = 0; i < captions.size(); ++i) s->setCaption(i + 1, captions[i]);
    m_propios << s;
    return s;
}

nFrame* Constructor::pagina(nTabStrip* strip, int tab, const QString& nombre, const QString& caption)
{
    auto* f = new nFrame(strip);
    // "Frame1(2)": the second frame of the array Frame1, which the strip finds by its index
    const int abre = int(nombre.indexOf(QLatin1Char('(')));
    f->setObjectName(abre < 0 ? nombre : nombre.left(abre));
    if (abre >= 0) f->setProperty("Index", nombre.mid(abre + 1).chopped(1).toInt());
    if (!caption.isEmpty()) strip->setCaption(tab, caption);
    strip->setFrame(tab, nombre);
    m_paginas.append({strip, f});
    m_propios << f;
    return f;
}

QList<nText*> Constructor::textos(QWidget* padre, std::initializer_list<Texto> d)
{
    QList<nText*> r;
    for (const Texto& t : d) r << texto(padre, t);
    return r;
}

QList<nCheck*> Constructor::casillas(QWidget* padre, std::initializer_list<Casilla> d)
{
    QList<nCheck*> r;
    for (const Casilla& c : d) r << casilla(padre, c);
    return r;
}

QList<nLabel*> Constructor::etiquetas(QWidget* padre, std::initializer_list<Etiqueta> d)
{
    QList<nLabel*> r;
    for (const Etiqueta& e : d) r << etiqueta(padre, e);
    return r;
}

// ---------------------------------------------------------------------------------------------
// fitting

// Whether c can take the rectangle r without covering a neighbour it did not cover already.
// Hidden controls count when the builder placed them (they show later); a window, a frame or a
// page of the builder grows afterwards, any other parent limits the room. The gap kept from a
// neighbour is kept along the growth only: the rows just above and below do not block growing
// to the right.
static bool libre(const QWidget* c, const QRect& r, const QSet<QWidget*>& propios, const QSet<QWidget*>& paginas,
                  bool padreCrece, bool derecha)
{
    const QWidget* padre = c->parentWidget();
    if (!padre) return true;
    if (!padreCrece && (r.right() >= padre->width() || r.bottom() >= padre->height())) return false;
    for (QObject* o : padre->children()) {
        auto* s = qobject_cast<QWidget*>(o);
        if (!s || s == c || s->isWindow() || paginas.contains(s)) continue;
        if (s->isHidden() && !propios.contains(s)) continue;
        const QRect g = s->geometry();
        if (g.intersects(c->geometry())) continue; // placed over it on purpose
        const QRect hueco = derecha ? g.adjusted(-kHueco, 0, kHueco, 0) : g.adjusted(0, -kHueco, 0, kHueco);
        if (hueco.intersects(r)) return false;
    }
    return true;
}

bool Constructor::libreDerecha(QWidget* c, int ancho) const
{
    QSet<QWidget*> paginas;
    for (const auto& p : m_paginas) paginas << p.second;
    QWidget* padre = c->parentWidget();
    const bool crece = padre == m_ventana || m_marcos.contains(padre) || paginas.contains(padre);
    return libre(c, QRect(c->x(), c->y(), ancho, c->height()), m_propios, paginas, crece, true);
}

bool Constructor::libreAbajo(QWidget* c, int alto) const
{
    QSet<QWidget*> paginas;
    for (const auto& p : m_paginas) paginas << p.second;
    QWidget* padre = c->parentWidget();
    const bool crece = padre == m_ventana || m_marcos.contains(padre) || paginas.contains(padre);
    return libre(c, QRect(c->x(), c->y(), c->width(), alto), m_propios, paginas, crece, false);
}

void Constructor::ajustarCaption(QWidget* c)
{
    // made without a size, the window places and sizes it later: there is no room to fit yet
    if (c->width() <= 0 || c->height() <= 0) return;
    const auto elidir = [](const QFontMetrics& fm, const QString& texto, int ancho) {
        return fm.elidedText(texto, Qt::ElideRight, qMax(0, ancho));
    };
    if (auto* t = qobject_cast<nText*>(c)) {
        const QString cap = t->Caption();
        if (cap.isEmpty() || t->CaptionWidth() <= 0) return;
        const QFontMetrics fm(t->CaptionFont());
        const int need = fm.horizontalAdvance(cap) + 4, have = t->CaptionWidth() / 15;
        if (need <= have) return;
        if (libreDerecha(t, t->width() + need - have)) {
            t->resize(t->width() + need - have, t->height());
            t->setCaptionWidth(need * 15);
        } else {
            t->setCaption(elidir(fm, cap, have - 4));
            t->setToolTip(cap);
            m_elididos.insert(t, cap);
        }
    } else if (auto* k = qobject_cast<nCheck*>(c)) {
        const QString cap = k->Caption();
        if (cap.isEmpty()) return;
        const QFontMetrics fm(k->font());
        const int caja = k->boxPos().x() + 17 + 2;
        const int need = caja + fm.horizontalAdvance(cap) + 2;
        if (need <= k->width()) return;
        if (libreDerecha(k, need)) {
            k->resize(need, k->height());
        } else {
            k->setCaption(elidir(fm, cap, k->width() - caja - 2));
            k->setToolTip(cap);
            m_elididos.insert(k, cap);
        }
    } else if (auto* l = qobject_cast<nLabel*>(c)) {
        const QString cap = l->CurrentCaption();
        if (cap.isEmpty() || l->AutoSize()) return;
        const QFontMetrics fm(l->font());
        const int borde = l->BorderStyle() == BorderSingle ? 2 : 0;
        if (l->WordWrap()) {
            const int need = fm.boundingRect(QRect(0, 0, l->width() - 4 - borde, 100000), Qt::TextWordWrap, cap).height() + borde;
            if (need <= l->height()) return;
            if (libreAbajo(l, need)) l->resize(l->width(), need);
            else l->setToolTip(cap);
            return;
        }
        int need = 0;
        for (const QString& linea : cap.split(QLatin1Char('\n'))) need = qMax(need, fm.horizontalAdvance(linea));
        need += 4 + borde;
        if (need <= l->width()) return;
        if (libreDerecha(l, need)) {
            l->resize(need, l->height());
        } else if (!cap.contains(QLatin1Char('\n'))) {
            l->setCaption(elidir(fm, cap, l->width() - 4 - borde));
            l->setToolTip(cap);
            m_elididos.insert(l, cap);
        } else {
            l->setToolTip(cap);
        }
    } else if (auto* b = qobject_cast<nButton*>(c)) {
        const QString cap = b->Caption();
        if (cap.isEmpty()) return;
        const QFontMetrics fm(b->font());
        const int need = fm.horizontalAdvance(cap) + 12;
        if (need <= b->width()) return;
        if (libreDerecha(b, need)) {
            b->resize(need, b->height());
        } else {
            b->setCaption(elidir(fm, cap, b->width() - 12));
            b->setToolTip(cap);
            m_elididos.insert(b, cap);
        }
    }
}

// The room a container's children take: the tab pages lie over their strip and are left out.
QRect Constructor::contenido(QWidget* w) const
{
    QRect r;
    for (QObject* o : w->children()) {
        auto* s = qobject_cast<QWidget*>(o);
        if (!s || s->isWindow() || (s->isHidden() && !m_propios.contains(s))) continue;
        bool esPagina = false;
        for (const auto& p : m_paginas) esPagina = esPagina || p.second == s;
        if (!esPagina) r |= s->geometry();
    }
    return r;
}

void Constructor::crecerContenedores()
{
    const int margen = px(120);
    QList<QWidget*> marcos = m_marcos;
    for (const auto& p : m_paginas) marcos << p.second;
    std::stable_sort(marcos.begin(), marcos.end(), [](QWidget* a, QWidget* b) { return profundidad(a) > profundidad(b); });
    for (QWidget* m : marcos) {
        const QRect r = contenido(m);
        if (r.isEmpty()) continue;
        const int w = r.right() + 1 + qBound(2, r.left(), margen), h = r.bottom() + 1 + qBound(2, r.top(), margen);
        nTabStrip* strip = nullptr;
        for (const auto& p : m_paginas)
            if (p.second == m) strip = p.first;
        if (strip) {
            const QRect c = strip->clientRect();
            if (w > c.width() || h > c.height()) {
                const int dx = qMax(0, w - c.width());
                strip->resize(strip->width() + dx, strip->height() + qMax(0, h - c.height()));
                if (dx > 0) ensancharConPestanas(strip, c.width(), dx);
            }
        } else if (w > m->width() || h > m->height()) {
            m->resize(qMax(w, m->width()), qMax(h, m->height()));
        }
    }
    for (const auto& p : m_paginas) p.first->Resize();
}

// A strip widened for one page's content takes along what had its width: the frames beside it
// with its left and right edges, and on its pages the frames and check boxes that reached across
// the page to its right side. Otherwise the other pages keep a layout narrower than their strip.
void Constructor::ensancharConPestanas(nTabStrip* strip, int anchoPrevio, int dx)
{
    const int izquierda = strip->x(), derecha = strip->x() + strip->width() - dx;
    for (QWidget* f : std::as_const(m_marcos))
        if (f->parentWidget() == strip->parentWidget() && qAbs(f->x() - izquierda) <= 2 && qAbs(f->x() + f->width() - derecha) <= 2)
            f->resize(f->width() + dx, f->height());
    const int cerca = px(300);
    for (const auto& p : std::as_const(m_paginas)) {
        if (p.first != strip) continue;
        for (QObject* o : p.second->children()) {
            auto* c = qobject_cast<QWidget*>(o);
            if (!c || !m_propios.contains(c) || !(m_marcos.contains(c) || qobject_cast<nCheck*>(c))) continue;
            const int fin = c->x() + c->width();
            if (c->width() * 2 >= anchoPrevio && fin <= anchoPrevio && anchoPrevio - fin <= cerca)
                c->resize(c->width() + dx, c->height());
        }
    }
}

// A frame with a caption line draws its caption and the line under it over whatever lies there:
// its controls go below the line, and the frame grows by what they moved, taking down what lies
// under it.
void Constructor::bajarBajoTitulos()
{
    QList<QWidget*> marcos = m_marcos;
    std::stable_sort(marcos.begin(), marcos.end(), [](QWidget* a, QWidget* b) { return profundidad(a) > profundidad(b); });
    for (QWidget* m : std::as_const(marcos)) {
        auto* f = qobject_cast<nFrame*>(m);
        if (!f || f->isTabStrip() || f->CaptionStyle() != frCaptionLine || f->CurrentCaption().trimmed().isEmpty()) continue;
        const QFontMetrics fm(f->CaptionFont());
        const int libre = fm.height() + 10 + kHueco; // first row free of the line
        if (QLayout* l = f->layout()) {
            QMargins mg = l->contentsMargins();
            if (mg.top() < libre) {
                mg.setTop(libre);
                l->setContentsMargins(mg);
            }
            continue;
        }
        const QStringList lineas = QString(f->Caption()).replace(QLatin1Char('|'), QLatin1Char('\n')).split(QLatin1Char('\n'));
        int ancho = 0;
        for (const QString& t : lineas) ancho = std::max(ancho, fm.horizontalAdvance(t));
        const QRect titulo(13, 7, ancho, int(lineas.size()) * fm.height());
        int dy = 0;
        QList<QWidget*> hijos;
        for (QObject* o : f->children()) {
            auto* c = qobject_cast<QWidget*>(o);
            if (!c || c->isWindow()) continue;
            hijos << c;
            const QRect g = c->geometry();
            if (g.top() < libre && (g.bottom() >= libre - kHueco || g.intersects(titulo))) dy = std::max(dy, libre - g.top());
        }
        if (dy == 0) continue;
        for (QWidget* c : std::as_const(hijos)) c->move(c->x(), c->y() + dy);
        crecerEmpujando(f, dy);
    }
}

void Constructor::crecerEmpujando(QWidget* m, int dy)
{
    if (m->height() == 0) return; // sized by its content later
    const int fondo = m->y() + m->height();
    m->resize(m->width(), m->height() + dy);
    QWidget* padre = m->parentWidget();
    if (!padre) return;
    for (QObject* o : padre->children()) {
        auto* s = qobject_cast<QWidget*>(o);
        if (s && s != m && !s->isWindow() && s->y() >= fondo) s->move(s->x(), s->y() + dy);
    }
    if (m_marcos.contains(padre) && !padre->layout()) {
        const QRect r = contenido(padre);
        const int falta = r.bottom() + 1 + qBound(2, r.top(), px(120)) - padre->height();
        if (falta > 0) crecerEmpujando(padre, falta);
    }
}

Constructor::~Constructor()
{
    cargarCajas();
}

void Constructor::cargarCajas()
{
    for (const QPointer<nText>& t : std::as_const(m_cajas))
        if (t) t->SearchDatabase = true;
}

void Constructor::terminar()
{
    cargarCajas();
    bajarBajoTitulos();
    // a window laid out by layouts: each control asks for the room of its whole caption
    if (m_ventana && m_ventana->layout()) {
        CamposVentana::ajustar(m_ventana);
        for (const auto& [l, ancho] : m_envueltas)
            // a window that keeps room for a text it sets later asked for it already
            l->setMinimumHeight(std::max(l->minimumHeight(),
                                         l->fontMetrics().boundingRect(QRect(0, 0, ancho, 100000), Qt::TextWordWrap, l->CurrentCaption()).height() + 6));
        return;
    }
    for (QWidget* c : m_controles) ajustarCaption(c);
    crecerContenedores();
    // what was elided gets another try in the room the containers gained
    if (!m_elididos.isEmpty()) {
        const QHash<QWidget*, QString> elididos = std::exchange(m_elididos, {});
        for (auto it = elididos.cbegin(); it != elididos.cend(); ++it) {
            QWidget* c = it.key();
            c->setToolTip(QString());
            if (auto* t = qobject_cast<nText*>(c)) t->setCaption(it.value());
            else if (auto* k = qobject_cast<nCheck*>(c)) k->setCaption(it.value());
            else if (auto* l = qobject_cast<nLabel*>(c)) l->setCaption(it.value());
            else if (auto* b = qobject_cast<nButton*>(c)) b->setCaption(it.value());
            ajustarCaption(c);
        }
        crecerContenedores();
    }
    for (QWidget* w : std::as_const(m_propios))
        if (auto* g = qobject_cast<nGrid*>(w)) g->WidenToTitlesInFreeRoom();
    if (!m_ventana) return;
    // the window: its content and the margin of the work area
    const QRect r = contenido(m_ventana);
    if (r.isEmpty()) return;
    // the margin the content keeps at the left and top, kept at the right and bottom too
    const int margen = px(120);
    QSize tam(r.right() + 1 + qBound(0, r.left(), margen), r.bottom() + 1 + qBound(0, r.top(), margen));
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        tam = tam.boundedTo(pantalla->availableGeometry().size());
    const bool fija = m_ventana->minimumSize() == m_ventana->maximumSize() && !m_ventana->minimumSize().isEmpty();
    if (fija) m_ventana->setFixedSize(tam);
    else m_ventana->resize(tam);
    // its content stays where the twips put it: a larger dialog would only show empty room
    if (auto* dialogo = qobject_cast<QDialog*>(m_ventana); dialogo && !m_redimensionable) tamanoFijo(dialogo);
}

} // namespace ui
