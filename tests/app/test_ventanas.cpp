// Every registered window, opened on a small demo company inside a main window maximised on a
// 1366×768 screen, shows each control whole, on every tab page: no caption cut, no sibling
// controls over each other, no control of zero size, none outside its parent or out of reach of
// the work area's scroll bars, its record bar fully in view, every grid column headed by a title
// of its own that fits (save the few headers listed below); and it opens without a message box.
#include "app/Arranque.h"
#include "app/Capturas.h"
#include "DemoPrueba.h"
#include "app/MDIMain.h"
#include "app/Programas.h"
#include "common/TestDb.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nHeader.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "controls/NewModule.h"
#include "core/Db.h"
#include "core/Globales.h"
#include "core/ModoInicio.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"

#include "core/Registro.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QSet>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace ventanas {

// Grid headers the windows give themselves: a column without a title, or with the title of
// another column, that the user still needs to see. Each is excused for its window (its id as
// reported, or the window's object name), grid (its path in the window, or its name) and column
// only; its title must still fit.
struct TituloPropio {
    const char* ventana;
    const char* rejilla;
    long columna;
    const char* motivo;
};
const TituloPropio kTitulosPropios[] = {
    {"PRO_ANALISIS", "nGrid1", 1, "the month names beside the day rows; the window gives them no title"},
    {"PRO_CAPINCA", "nGrid1", 13, "the window's own untitled column of the \"M\" of a row changed after its capture"},
    {"PRO_CAPINCA-751", "nGrid1", 13, "the window's own untitled column of the \"M\" of a row changed after its capture"},
    {"PRO_CAPPROD", "nFrame2/nGrid1", 7, "the window's own title for the second line's cost centre, the same as the first's"},
    {"UT_RECUPERA", "nGrid1", 2, "the log's sizes and percentages beside \"Información\"; the window gives them no title"},
    {"UT_RESP", "nGrid1", 2, "the log's sizes and percentages beside \"Información\"; the window gives them no title"},
    {"VA_EMPLEADOS_CAMBIOHORARIO_TORVEX", "nGrid7", 8,
     "the window's own title for that column: the overtime grid's second \"Fecha\" after \"MotClave\""},
};

bool tituloPropio(const QString& ventana, const QWidget* form, const QString& rejilla, const QWidget* g, long columna)
{
    for (const TituloPropio& t : kTitulosPropios)
        if ((ventana == QLatin1String(t.ventana) || form->objectName() == QLatin1String(t.ventana))
            && (rejilla == QLatin1String(t.rejilla) || g->objectName() == QLatin1String(t.rejilla)) && columna == t.columna)
            return true;
    return false;
}

// A widget that only holds controls; its children are checked as siblings.
bool esContenedor(const QWidget* w)
{
    const QByteArray cls = w->metaObject()->className();
    return cls == "QWidget" || cls == "QFrame" || qobject_cast<const nFrame*>(w) || qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const QSplitter*>(w) || qobject_cast<const QStackedWidget*>(w) ||
           qobject_cast<const QDialogButtonBox*>(w) || (qobject_cast<const nTabStrip*>(w) && !w->children().isEmpty());
}

QString nombre(const QWidget* w)
{
    QString n = w->objectName();
    if (n.isEmpty()) {
        // unnamed: its class and its place among its parent's children
        const QWidget* p = w->parentWidget();
        const int i = p ? int(p->children().indexOf(const_cast<QWidget*>(w))) : 0;
        n = QStringLiteral("%1#%2").arg(QString::fromLatin1(w->metaObject()->className())).arg(i);
    }
    if (const QVariant ix = w->property("Index"); ix.isValid()) n += QStringLiteral("(%1)").arg(ix.toInt());
    return n;
}

QString ruta(const QWidget* w, const QWidget* form)
{
    QStringList parts;
    for (const QWidget* p = w; p && p != form; p = p->parentWidget()) parts.prepend(nombre(p));
    return parts.join(QLatin1Char('/'));
}

// The caption that does not fit its room, or empty.
QString captionCortado(const QWidget* w)
{
    const auto cabe = [](const QFont& f, const QString& text, int room) {
        QString t = text;
        t.remove(QLatin1Char('&'));
        return text.trimmed().isEmpty() || QFontMetrics(f).horizontalAdvance(t) <= room;
    };
    if (auto* t = qobject_cast<const nText*>(w)) {
        if (t->captionPixels() > 0 && !cabe(t->CaptionFont(), t->Caption(), t->captionPixels()))
            return t->Caption();
        return {};
    }
    if (auto* c = qobject_cast<const nCheck*>(w))
        return cabe(c->font(), c->Caption(), c->width() - 21) ? QString() : c->Caption();
    if (auto* l = qobject_cast<const nLabel*>(w)) {
        const QString text = l->CurrentCaption();
        const int room = l->width() - 4 - (l->BorderStyle() == BorderSingle ? 2 : 0);
        if (text.trimmed().isEmpty()) return {};
        const QFontMetrics fm(l->font());
        if (l->WordWrap()) {
            const QRect need = fm.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap | Qt::TextShowMnemonic, text);
            return need.height() <= l->height() ? QString() : text;
        }
        return cabe(l->font(), text, room) ? QString() : text;
    }
    if (auto* b = qobject_cast<const nButton*>(w)) {
        const QString text = b->shownCaption();
        if (text.trimmed().isEmpty()) return {};
        const int room = b->width() - (b->pictureRect(0).isEmpty() ? 0 : b->pictureRect(0).right() + 4) - 4;
        const QRect need = b->fontMetrics().boundingRect(QRect(0, 0, qMax(1, room), 10000),
                                                         Qt::TextWordWrap | Qt::TextShowMnemonic, text);
        return need.width() <= room && need.height() <= b->height() - 4 ? QString() : text;
    }
    if (auto* f = qobject_cast<const nFrame*>(w)) {
        const QString text = f->CurrentCaption();
        if (f->CaptionStyle() == frCaptionNone || f->isTabStrip() || text.trimmed().isEmpty()) return {};
        const int x = f->CaptionStyle() == frCaptionLine ? 13 : f->CaptionStyle() == frCaptionBox ? 4 : 2;
        for (const QString& line : QString(text).replace(QLatin1Char('|'), QLatin1Char('\n')).split(QLatin1Char('\n')))
            if (!cabe(f->font(), line, f->width() - x)) return text;
        return {};
    }
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull()) return {};
        return l->sizeHint().width() <= l->width() ? QString() : l->text();
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        if (b->text().isEmpty()) return {};
        return b->minimumSizeHint().width() <= b->width() ? QString() : b->text();
    }
    if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        if (g->title().isEmpty()) return {};
        return QFontMetrics(g->font()).horizontalAdvance(g->title()) + 12 <= g->width() ? QString() : g->title();
    }
    return {};
}

// A tab strip and the pages it places over itself are not an overlap.
bool paginaDe(const QWidget* a, const QWidget* b)
{
    for (auto [s, p] : {std::pair{a, b}, std::pair{b, a}}) {
        auto* strip = qobject_cast<const nTabStrip*>(s);
        if (!strip) continue;
        for (int i = 1; i <= strip->Tabs(); ++i)
            if (strip->boundFrame(i) == p) return true;
    }
    return false;
}

// A main window maximised on a 1366×768 screen, less a 40-pixel panel and a 30-pixel title bar.
constexpr QSize kPrincipal(1366, 768 - 40 - 30);

// The room of a control in its window's coordinates.
QRect enForma(const QWidget* c, const QWidget* form)
{
    return QRect(c->mapTo(form, QPoint(0, 0)), c->size());
}

// The visible columns of a grid: headed by a title of their own that fits.
void revisaRejilla(const QString& ventana, const QString& donde, const QWidget* form, const nGrid* g, QStringList& fallas)
{
    const nHeader* h = g->header();
    if (!h || !h->isVisible()) return;
    QHash<QString, long> vistos;
    for (long c = 1; c <= g->Cols() && c <= h->Count(); ++c) {
        if (!g->ColVisible(c) || g->ColWidth(c) <= 0) continue;
        const QString titulo = g->ColHeader(c).split(QLatin1Char('|')).join(QLatin1Char(' ')).simplified();
        const auto falla = [&](const QString& motivo) {
            fallas << QStringLiteral("%1: %2: columna %3 %4").arg(ventana, donde).arg(c).arg(motivo);
        };
        if (tituloPropio(ventana, form, donde, g, c)) {
            if (!titulo.isEmpty() && !h->Fits(int(c))) falla(QStringLiteral("con el título cortado \"%1\"").arg(titulo));
            continue;
        }
        if (titulo.isEmpty()) falla(QStringLiteral("sin título"));
        else if (vistos.contains(titulo)) falla(QStringLiteral("con el título \"%1\" de la columna %2").arg(titulo).arg(vistos.value(titulo)));
        else if (!h->Fits(int(c))) falla(QStringLiteral("con el título cortado \"%1\"").arg(titulo));
        if (!titulo.isEmpty() && !vistos.contains(titulo)) vistos.insert(titulo, c);
    }
}

// alcance: the part of the window the user can see or scroll to, in the window's coordinates.
void revisaHijos(const QString& ventana, const QWidget* form, const QWidget* padre, const QRect& alcance, QStringList& fallas)
{
    QList<const QWidget*> hermanos;
    for (QObject* o : padre->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (!c || c->isWindow() || !c->isVisibleTo(form)) continue;
        hermanos << c;
    }
    const auto falla = [&](const QWidget* c, const QString& motivo) {
        fallas << QStringLiteral("%1: %2: %3").arg(ventana, ruta(c, form), motivo);
    };
    const bool enScroll = qobject_cast<const QScrollArea*>(padre->parentWidget()) != nullptr;
    for (const QWidget* c : hermanos) {
        const QRect g = c->geometry();
        const QRect e = enForma(c, form);
        if (g.width() <= 0 || g.height() <= 0) falla(c, QStringLiteral("tamaño cero %1x%2").arg(g.width()).arg(g.height()));
        else if (!enScroll && !padre->rect().contains(g))
            falla(c, QStringLiteral("fuera de su contenedor (%1,%2 %3x%4 en %5x%6)")
                         .arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()).arg(padre->width()).arg(padre->height()));
        else if (!alcance.contains(e))
            falla(c, QStringLiteral("fuera del área de trabajo, sin barra que lo alcance (%1,%2 %3x%4; se alcanza %5,%6 %7x%8)")
                         .arg(e.x()).arg(e.y()).arg(e.width()).arg(e.height())
                         .arg(alcance.x()).arg(alcance.y()).arg(alcance.width()).arg(alcance.height()));
        if (const QString cut = captionCortado(c); !cut.isEmpty()) falla(c, QStringLiteral("texto cortado \"%1\"").arg(cut));
        if (auto* grid = qobject_cast<const nGrid*>(c)) revisaRejilla(ventana, ruta(c, form), form, grid, fallas);
        if (esContenedor(c)) revisaHijos(ventana, form, c, alcance, fallas);
        else if (auto* tabs = qobject_cast<const QTabWidget*>(c)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isVisibleTo(form)) revisaHijos(ventana, form, tabs->widget(i), alcance, fallas);
        } else if (auto* sa = qobject_cast<const QScrollArea*>(c); sa && sa->widget()) {
            // its own scroll bars reach what lies in it
            revisaHijos(ventana, form, sa->widget(), enForma(sa->widget(), form), fallas);
        }
    }
    // a frame's caption and the line under it are drawn over its controls: nothing may sit there
    if (auto* f = qobject_cast<const nFrame*>(padre); f && f->CaptionStyle() == frCaptionLine && !f->isTabStrip() &&
                                                      !f->CurrentCaption().trimmed().isEmpty()) {
        const QFontMetrics fm(f->CaptionFont());
        const int linea = fm.height() + 10;
        const QStringList lineas = QString(f->Caption()).replace(QLatin1Char('|'), QLatin1Char('\n')).split(QLatin1Char('\n'));
        int ancho = 0;
        for (const QString& l : lineas) ancho = qMax(ancho, fm.horizontalAdvance(l));
        const QRect titulo(13, 7, ancho, int(lineas.size()) * fm.height());
        for (const QWidget* c : hermanos) {
            const QRect g = c->geometry();
            if ((g.top() <= linea && g.bottom() >= linea) || g.intersects(titulo))
                falla(c, QStringLiteral("cruza el título del marco (línea en y=%1, control en y=%2)").arg(linea).arg(g.top()));
        }
    }
    for (int i = 0; i < hermanos.size(); ++i)
        for (int j = i + 1; j < hermanos.size(); ++j) {
            const QWidget *a = hermanos.at(i), *b = hermanos.at(j);
            if (a->geometry().intersects(b->geometry()) && !paginaDe(a, b))
                falla(a, QStringLiteral("encima de %1").arg(nombre(b)));
        }
}

// A window checked on its own: all of it is in reach.
void revisaHijos(const QString& ventana, const QWidget* form, const QWidget* padre, QStringList& fallas)
{
    revisaHijos(ventana, form, padre, form->rect(), fallas);
}

// The part of a window the user reaches: inside the main window, what the work area shows or its
// scroll bars reach, as far as the window's frame lets it show; a window of its own, what fits the
// screen. The record bars must be in view as the window opens, without scrolling.
QRect alcance(const QString& ventana, const QWidget* form, const QScrollArea* trabajo, QStringList& fallas)
{
    QRect r = form->rect();
    if (form->isWindow() || !trabajo) {
        if (form->width() > kPrincipal.width() || form->height() > kPrincipal.height() + 30)
            fallas << QStringLiteral("%1: la ventana (%2x%3) no cabe en la pantalla").arg(ventana).arg(form->width()).arg(form->height());
        return r;
    }
    const QWidget* vista = trabajo->viewport();
    for (const QWidget* p = form->parentWidget(); p && p != vista; p = p->parentWidget()) {
        const QRect c = p == trabajo->widget() ? p->rect() : p->contentsRect();
        r &= QRect(form->mapFrom(p, c.topLeft()), c.size());
    }
    const QRect enVista(form->mapFrom(vista, QPoint(0, 0)), vista->size());
    for (const QWidget* b : form->findChildren<QWidget*>()) {
        if (!(qobject_cast<const nBarra*>(b) || qobject_cast<const nNavigation*>(b)) || !b->isVisibleTo(form)) continue;
        if (!enVista.contains(enForma(b, form)))
            fallas << QStringLiteral("%1: %2: la barra no se ve entera en el área de trabajo (%3 px fuera)")
                          .arg(ventana, ruta(b, form))
                          .arg(qMax(enForma(b, form).bottom() - enVista.bottom(), enForma(b, form).right() - enVista.right()));
    }
    return r;
}

// Between the user's actions the program's connection holds no statement open: a window that kept
// one would make every later write of the workstation fail once another connection commits.
void revisaConexion(const QString& ventana, const QString& tras, QStringList& fallas)
{
    const QStringList abiertas = kvtest::sentenciasAbiertas();
    if (!abiertas.isEmpty())
        fallas << QStringLiteral("%1: %2 deja sin terminar en la conexión: %3").arg(ventana, tras, abiertas.join(QStringLiteral(" | ")));
}

// Every look-up a box or a grid column of the window offers reads a table the company has: the
// key and description the look-up list asks for.
void revisaCatalogos(const QString& ventana, QWidget* w, QStringList& fallas)
{
    QSet<QString> nombres;
    for (const nText* t : w->findChildren<nText*>())
        if (!t->Catalogo().isEmpty()) nombres << t->Catalogo();
    for (const nGrid* g : w->findChildren<nGrid*>())
        for (long c = 1; c <= g->Cols(); ++c)
            if (!g->ColCatalogo(c).isEmpty()) nombres << g->ColCatalogo(c);
    for (const QString& n : nombres) {
        const tCatalogo* c = NewModule::catalogo(NewModule::findCatalogo(n, true));
        if (!c) {
            fallas << QStringLiteral("%1: el catálogo %2 no está registrado").arg(ventana, n);
            continue;
        }
        const nRecordset rs = kv::cnn().open(
            QStringLiteral("SELECT [%1], [%2] FROM [%3] ORDER BY [%1] LIMIT 1").arg(c->CampoClave, c->CampoDescripcion, c->Tabla));
        if (!rs.ok()) fallas << QStringLiteral("%1: el catálogo %2 no lee su tabla [%3]").arg(ventana, n, c->Tabla);
    }
}

// Each record bar of the window to its last record, its first, the next and the previous, as the
// user moves; the connection is checked after each.
void recorreBarras(const QString& ventana, QWidget* w, QStringList& fallas)
{
    static const char* const kBotones[] = {"", "", "", "", "", "Primero", "Anterior", "Siguiente", "Último"};
    for (nBarra* b : w->findChildren<nBarra*>()) {
        if (!b->isVisibleTo(w)) continue;
        for (const int boton : {8, 5, 7, 6}) {
            if (!b->buttonEnabled(boton)) continue;
            b->setModificado(false);
            b->doBoton(boton);
            revisaConexion(ventana, QStringLiteral("%1 %2").arg(ruta(b, w), QString::fromUtf8(kBotones[boton])), fallas);
        }
        b->setModificado(false);
    }
}

} // namespace ventanas

TEST(Ventanas, CadaVentanaRegistradaMuestraSusControlesCompletos)
{
    // other suites of this program put stand-ins under some ids: the areas' own windows again
    kv::Registro registro;
    ASSERT_NO_FATAL_FAILURE(kvtest::registraAreas(registro));
    kvtest::MsgBoxRecorder boxes;
    MDIMain main;
    ASSERT_NO_FATAL_FAILURE(kvtest::entraDemo(main));
    // the clock console shows the demo's clocks: the entrance's and the canteen's
    EXPECT_EQ(kv::cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [RELOJES]")).toInt(), 2);
    const auto* trabajo = main.findChild<QScrollArea*>(QStringLiteral("Desplazar"));
    ASSERT_NE(trabajo, nullptr);

    // Listing windows refuse to close while a listing runs and cancel it; ES_REINGRESOS stops on a
    // flag of its own, so the printer's stays down there.
    const QMap<QString, bool> listados{{QStringLiteral("AU_IMPCRED"), true},       {QStringLiteral("REP_EMPLEADOS"), true},
                                       {QStringLiteral("UT_LISTARCHECADAS"), true}, {QStringLiteral("UT_IMPCRED"), true},
                                       {QStringLiteral("UT_VACGENCANCELA"), true},  {QStringLiteral("ESP_REPBLOQUEO"), true},
                                       {QStringLiteral("ES_REINGRESOS"), false},    {QStringLiteral("ES_TORVEX_SALDOSACUMULA"), true},
                                       {QStringLiteral("REP_PRENOMINA"), true},     {QStringLiteral("REP_GRAFICOGRAL"), true},
                                       {QStringLiteral("REP_ESGRAFICO"), true},
                                       {QStringLiteral("REP_NOVALIDAS"), true},
                                       {QStringLiteral("REP_MOVIMIENTOS"), true},
                                       {QStringLiteral("REP_MESMOVTOS"), true},
                                       {QStringLiteral("REP_ENTSALIDAS"), true},    {QStringLiteral("REP_HEXTRAS"), true},
                                       {QStringLiteral("REP_HEXTAUT"), true},       {QStringLiteral("REP_EXTRAS"), true},
                                       {QStringLiteral("ESP_FLETES"), true},
                                       {QStringLiteral("REP_COMEDOR"), true},
                                       {QStringLiteral("REP_EMPASISTENCIA"), true},
                                       {QStringLiteral("REP_PRODUCCCION"), true},
                                       {QStringLiteral("REP_RETARDOS"), true},      {QStringLiteral("RETARDOS"), true},
                                       {QStringLiteral("REP_FALTASDIARIAS"), true}, {QStringLiteral("REP_ASISTENCIA"), true},
                                       {QStringLiteral("REP_TOTALESTURNO"), true},  {QStringLiteral("REP_PERMISOS"), true},
                                       {QStringLiteral("REP_INCIDENCIAS"), true},   {QStringLiteral("REP_INCAPACIDADES"), true},
                                       {QStringLiteral("REP_VACACIONES"), true},    {QStringLiteral("REP_ROLESVAC"), true},
                                       {QStringLiteral("REP_AUSMOVTOS"), true},     {QStringLiteral("REP_CAPMOVTOS"), true},
                                       {QStringLiteral("REP_DESGLOSEDEPTO"), true}, {QStringLiteral("REP_DESGLOSEDEPTOS"), true}};
    QStringList fallas;
    qsizetype cajasAntes = 0;
    const Capturas::Recorrido r = Capturas::Recorrer(
        [&](const Capturas::Vista& vista, QWidget* w) {
            const QString id = vista.nombre();
            if (vista.pestana.isEmpty())
                for (qsizetype i = cajasAntes; i < boxes.prompts().size(); ++i)
                    fallas << id + QStringLiteral(": abre con el mensaje \"%1\"").arg(boxes.prompts().at(i));
            if (w->width() <= 0 || w->height() <= 0) fallas << id + QStringLiteral(": la ventana no tiene tamaño");
            ventanas::revisaHijos(id, w, w, ventanas::alcance(id, w, trabajo, fallas), fallas);
            ventanas::revisaConexion(id, QStringLiteral("al abrir"), fallas);
            if (vista.pestana.isEmpty()) ventanas::revisaCatalogos(id, w, fallas);
            if (vista.pestana.isEmpty()) ventanas::recorreBarras(id, w, fallas);
            if (!vista.pestana.isEmpty() || vista.edicion != 0 || !listados.contains(vista.id)) return;
            nNavigation* bar = nullptr;
            for (nNavigation* n : w->findChildren<nNavigation*>())
                if (n->Style() == Print_Back) bar = n;
            if (!bar) {
                fallas << id + QStringLiteral(": sin barra de listado");
                return;
            }
            bar->setStyle(Cancel_Only);
            kv::printer().setCancelado(false);
            if (w->close()) fallas << id + QStringLiteral(": se cerró a media impresión");
            if (kv::printer().Cancelado() != listados.value(vista.id)) fallas << id + QStringLiteral(": la impresión no se canceló así");
            kv::printer().setCancelado(false);
            bar->setStyle(Print_Back);
        },
        [&](const Capturas::Vista&) { cajasAntes = boxes.prompts().size(); });
    main.close();
    for (const QString& n : r.registradas)
        if (!r.abiertas.contains(n)) fallas << n + QStringLiteral(": no abre");
    EXPECT_GE(r.abiertas.size(), 10) << r.abiertas.join(QLatin1Char(' ')).toStdString();
    for (const QString& id : listados.keys()) EXPECT_TRUE(r.abiertas.contains(id)) << id.toStdString();
    EXPECT_TRUE(fallas.isEmpty()) << fallas.size() << " fallas:\n" << fallas.join(QLatin1Char('\n')).toStdString();
}
