// Every registered window, opened on a small demo company, shows each control whole: no caption
// cut, no sibling controls over each other, no control of zero size, none outside its parent.
#include "app/Arranque.h"
#include "app/Capturas.h"
#include "app/MDIMain.h"
#include "app/Programas.h"
#include "common/TestDb.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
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
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace ventanas {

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

void revisaHijos(const QString& ventana, const QWidget* form, const QWidget* padre, QStringList& fallas)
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
        if (g.width() <= 0 || g.height() <= 0) falla(c, QStringLiteral("tamaño cero %1x%2").arg(g.width()).arg(g.height()));
        else if (!enScroll && !padre->rect().contains(g))
            falla(c, QStringLiteral("fuera de su contenedor (%1,%2 %3x%4 en %5x%6)")
                         .arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()).arg(padre->width()).arg(padre->height()));
        if (const QString cut = captionCortado(c); !cut.isEmpty()) falla(c, QStringLiteral("texto cortado \"%1\"").arg(cut));
        if (esContenedor(c)) revisaHijos(ventana, form, c, fallas);
        else if (auto* tabs = qobject_cast<const QTabWidget*>(c)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isVisibleTo(form)) revisaHijos(ventana, form, tabs->widget(i), fallas);
        } else if (auto* sa = qobject_cast<const QScrollArea*>(c); sa && sa->widget()) {
            revisaHijos(ventana, form, sa->widget(), fallas);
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

} // namespace ventanas

TEST(Ventanas, CadaVentanaRegistradaMuestraSusControlesCompletos)
{
    Globales::setRetryPause(0);
    kv::setModoInicio(kv::ModoInicio::Normal);
    MDIMain::setInteractivo(false);
    // other suites of this program put stand-ins under some ids: the areas' own windows again
    ASSERT_TRUE(Arranque::Registrar());
    kv::Registro registro;
    Arranque::RegistrarAreas(registro);
    kvtest::MsgBoxRecorder boxes;
    MDIMain main;
    ASSERT_TRUE(main.Iniciar(Arranque::Linea{}));
    main.resize(1280, 960);
    main.show();
    kvbench::Empresa datos;
    datos.empleados = 12;
    datos.inicio = QDate::currentDate().addDays(1 - QDate::currentDate().day());
    datos.dias = 7;
    QString error;
    ASSERT_TRUE(Capturas::EntrarDemo(main, QStringLiteral("Demo-2026"), datos, error)) << error.toStdString();
    // the clock console shows the demo's clock
    EXPECT_EQ(kv::cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [RELOJES]")).toInt(), 1);

    // Listing windows refuse to close while a listing runs and cancel it; ES_REINGRESOS stops on a
    // flag of its own, so the printer's stays down there.
    const QMap<QString, bool> listados{{QStringLiteral("AU_IMPCRED"), true},       {QStringLiteral("REP_EMPLEADOS"), true},
                                       {QStringLiteral("UT_LISTARCHECADAS"), true}, {QStringLiteral("UT_IMPCRED"), true},
                                       {QStringLiteral("UT_VACGENCANCELA"), true},  {QStringLiteral("ESP_REPBLOQUEO"), true},
                                       {QStringLiteral("ES_REINGRESOS"), false},    {QStringLiteral("ES_TORVEX_SALDOSACUMULA"), true},
                                       {QStringLiteral("REP_PRENOMINA"), true}};
    QStringList fallas, abiertas;
    Capturas::Recorrer([&](const QString& id, QWidget* w) {
        abiertas << id;
        if (w->width() <= 0 || w->height() <= 0) fallas << id + QStringLiteral(": la ventana no tiene tamaño");
        ventanas::revisaHijos(id, w, w, fallas);
        if (!listados.contains(id)) return;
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
        if (kv::printer().Cancelado() != listados.value(id)) fallas << id + QStringLiteral(": la impresión no se canceló así");
        kv::printer().setCancelado(false);
        bar->setStyle(Print_Back);
    });
    main.close();
    EXPECT_GE(abiertas.size(), 10) << abiertas.join(QLatin1Char(' ')).toStdString();
    for (const QString& id : listados.keys()) EXPECT_TRUE(abiertas.contains(id)) << id.toStdString();
    EXPECT_TRUE(fallas.isEmpty()) << fallas.size() << " controles:\n" << fallas.join(QLatin1Char('\n')).toStdString();
}
