// Every registered window, opened on the demo company as the menus open it (the navigation engine,
// modal windows in their own modal loop), goes as a clerk closes it: by its own close button
// ("Regresar", "Salir", …) and, opened again, by its title bar's close (the subwindow's close, a
// dialog's close that rejects it). A window that would not go is ended by a guard and named.
// Restored from maximised, each window of the work area comes back at a size that shows what it
// holds: never smaller than its controls need, its grids and its bars in view.
#include "app/Arranque.h"
#include "app/Capturas.h"
#include "DemoPrueba.h"
#include "app/MDIMain.h"
#include "app/frmInicio.h"
#include "common/Foto.h"
#include "common/TestDb.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nNavigation.h"
#include "core/Globales.h"
#include "core/Insta.h"
#include "core/ModoInicio.h"
#include "core/MsgBox.h"
#include "core/Registro.h"
#include "core/RutinasAsistencia.h"
#include "core/mEngine.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace cierran {

void asentar()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QString sinAmpersand(QString t)
{
    return t.remove(QLatin1Char('&')).trimmed();
}

bool enUso(const QWidget* c, const QWidget* w)
{
    return c->isVisibleTo(w) && c->isEnabled();
}

// The window's own close button, as a click of the clerk's; empty when it has none. The record
// bar's and the option strip's "Regresar" or "Salir" first, then a button of those captions or
// of the exit styles; a modal window's "Cancelar" last.
std::function<void()> botonCerrar(QWidget* w, bool modal)
{
    for (nBarra* b : w->findChildren<nBarra*>())
        if (enUso(b, w) && b->buttonEnabled(11) && !b->Modificado())
            return [b = QPointer<nBarra>(b)] {
                if (b) QTest::mouseClick(b, Qt::LeftButton, {}, b->buttonRect(11).center());
            };
    for (nNavigation* n : w->findChildren<nNavigation*>()) {
        if (!enUso(n, w)) continue;
        // a strip that only starts a run or accepts offers "Cancelar" to leave
        const bool cancelaCierra = n->Style() == Ok_Cancel || n->Style() == Generate_Cancel;
        for (int i = 1; i <= n->buttonCount(); ++i)
            if (n->buttonCode(i) == navback || n->buttonCode(i) == NavExit || (cancelaCierra && n->buttonCode(i) == navcancel))
                return [n = QPointer<nNavigation>(n), i] {
                    if (n) QTest::mouseClick(n, Qt::LeftButton, {}, n->buttonRect(i).center());
                };
    }
    const QStringList salir{QStringLiteral("Salir"), QStringLiteral("Regresar"), QStringLiteral("Cerrar")};
    for (nButton* b : w->findChildren<nButton*>())
        if (enUso(b, w) && (b->ButtonStyle() == ExitButton || b->ButtonStyle() == ReturnButton || salir.contains(sinAmpersand(b->Caption()))))
            return [b = QPointer<nButton>(b)] {
                if (b) QTest::mouseClick(b, Qt::LeftButton);
            };
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (enUso(b, w) && salir.contains(sinAmpersand(b->text())))
            return [b = QPointer<QAbstractButton>(b)] {
                if (b) QTest::mouseClick(b, Qt::LeftButton);
            };
    if (!modal) return {};
    for (nButton* b : w->findChildren<nButton*>())
        if (enUso(b, w) && (b->ButtonStyle() == CancelButton || sinAmpersand(b->Caption()) == QLatin1String("Cancelar")))
            return [b = QPointer<nButton>(b)] {
                if (b) QTest::mouseClick(b, Qt::LeftButton);
            };
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (enUso(b, w) && sinAmpersand(b->text()) == QLatin1String("Cancelar"))
            return [b = QPointer<QAbstractButton>(b)] {
                if (b) QTest::mouseClick(b, Qt::LeftButton);
            };
    return {};
}

// Windows without a close button of their own: they close by their title bar only, for the
// reason given.
struct SinBoton {
    const char* ventana;
    const char* motivo;
};
const SinBoton kSinBoton[] = {
    {"VAR_BONOS", "a settings form whose only button is \"Modificar\""},
    {"KIOSKO_IMPORTA", "its buttons import and print; it has no strip of its own"},
    {"KIOSKO_SINCRONIZA", "its buttons run the synchronisation; it has no strip of its own"},
    {"VA_CATPOSTGRES", "the clocks' server settings, a form without a button strip"},
    {"PRO_DEPTOS", "an analysis grid by department without a button strip"},
    {"ESP_DESTAJOSCFG", "a settings form without a button strip"},
    {"PRO_LECTRJ", "a clock terminal's screen: nothing an employee at it may press ends it"},
    {"PRO_LECTRJ-6", "a clock terminal's screen: nothing an employee at it may press ends it"},
    {"PRO_LECTRJ_DISE", "a clock terminal's screen: nothing an employee at it may press ends it"},
    {"PRO_LECTTRJ_DISE", "a clock terminal's screen: nothing an employee at it may press ends it"},
    {"PRO_LECCOM", "a canteen terminal's screen: nothing an employee at it may press ends it"},
    {"PRO_LECCOM-6", "a canteen terminal's screen: nothing an employee at it may press ends it"},
    {"PRO_LECTRJ_DISECOM", "a canteen terminal's screen: nothing an employee at it may press ends it"},
    {"PRO_LECINC", "an incidence terminal's screen: nothing an employee at it may press ends it"},
    {"PRO_LECTORCLUBES", "a club access reader's screen: nothing a member at it may press ends it"},
};

bool sinBoton(const QString& ventana)
{
    for (const SinBoton& s : kSinBoton)
        if (ventana == QLatin1String(s.ventana)) return true;
    return false;
}

enum class Como { Boton, Titulo };

// Restored from maximised by the title bar's button: the window whole in its subwindow and in
// the work area, its grids and bars in view; maximised again afterwards.
void revisaRestaurada(const QString& nombre, QWidget* w, QMdiSubWindow* sub, QStringList& fallas)
{
    sub->showNormal();
    asentar();
    if (QWidget* principal = sub->window()) kvtest::foto(nombre + QStringLiteral("-restaurada"), principal);
    const auto falla = [&](const QString& t) { fallas << nombre + QStringLiteral(" restaurada: ") + t; };
    const QSize necesario = mEngine::TamanoNecesario(w);
    if (sub->isMaximized()) falla(QStringLiteral("sigue maximizada"));
    if (w->width() < necesario.width() || w->height() < necesario.height())
        falla(QStringLiteral("mide %1x%2 y lo que tiene pide %3x%4")
                  .arg(w->width()).arg(w->height()).arg(necesario.width()).arg(necesario.height()));
    if (const QWidget* area = sub->parentWidget(); area && !area->rect().contains(sub->geometry()))
        falla(QStringLiteral("sale del área de trabajo (%1,%2 %3x%4 en %5x%6)")
                  .arg(sub->x()).arg(sub->y()).arg(sub->width()).arg(sub->height()).arg(area->width()).arg(area->height()));
    for (QWidget* c : w->findChildren<QWidget*>()) {
        const bool rejilla = qobject_cast<nGrid*>(c) || (qobject_cast<QAbstractItemView*>(c) && !qobject_cast<QHeaderView*>(c));
        if (!(rejilla || qobject_cast<nBarra*>(c) || qobject_cast<nNavigation*>(c)) || !c->isVisibleTo(w)) continue;
        bool desplazable = false; // what a scroll area of the window holds is reached by its bars
        for (const QWidget* p = c->parentWidget(); p && p != w; p = p->parentWidget())
            if (qobject_cast<const QScrollArea*>(p)) desplazable = true;
        if (desplazable) continue;
        const QRect r(c->mapTo(w, QPoint(0, 0)), c->size());
        const QRect vista = r & w->rect();
        const bool visto = rejilla ? vista.width() >= qMin(r.width(), 40) && vista.height() >= qMin(r.height(), 40) : vista == r;
        if (r.isEmpty() || !visto)
            falla(QStringLiteral("%1 %2 no se ve (%3,%4 %5x%6 en %7x%8)")
                      .arg(QString::fromLatin1(c->metaObject()->className()), c->objectName())
                      .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(w->width()).arg(w->height()));
    }
    sub->showMaximized();
    asentar();
}

// Closes the window one way: by its own button (a window of the table by its title bar, as it has
// none), or by its title bar's close.
void cierra(const Capturas::Vista& v, Como como, QWidget* w, bool modal, const std::function<void()>& porTitulo,
            const QString& nombre, QStringList& fallas)
{
    if (como == Como::Titulo) {
        porTitulo();
        return;
    }
    const auto pulsa = botonCerrar(w, modal);
    if (pulsa && sinBoton(v.nombre())) fallas << nombre + QStringLiteral(": tiene botón; sobra en la tabla de las que no tienen");
    if (pulsa) pulsa();
    else if (sinBoton(v.nombre())) porTitulo();
    else fallas << nombre + QStringLiteral(": sin botón para cerrarla");
}

// Opens the window of the view as the menus do and closes it one way. False when nothing opened.
bool abreYCierra(const Capturas::Vista& v, Como como, bool restaurar, QStringList& fallas)
{
    const mEngine::Programa* p = mEngine::Buscar(v.id);
    if (!p) return false;
    const QString nombre = v.nombre() + (como == Como::Boton ? QStringLiteral(" (su botón)") : QStringLiteral(" (barra de título)"));
    if (p->apertura == mEngine::Ventana) {
        if (!mEngine::OpenProgram(v.id)) return false;
        asentar();
        QPointer<QWidget> w = mEngine::Actual();
        if (!w || w == static_cast<QWidget*>(MDIMain::instancia()->Inicio)) return false;
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        if (!sub) {
            fallas << nombre + QStringLiteral(": no se abre en el área de trabajo");
            mEngine::CerrarTodaslasFormas();
            return true;
        }
        if (restaurar) revisaRestaurada(v.nombre(), w, sub, fallas);
        cierra(v, como, w, false, [sub] { sub->close(); }, nombre, fallas);
        asentar();
        if (w && (w->isVisible() || mEngine::Historial().contains(v.id, Qt::CaseInsensitive)))
            fallas << nombre + QStringLiteral(": no se cierra");
        mEngine::CerrarTodaslasFormas();
        asentar();
        return true;
    }
    // A modal window waits in its own loop: what the clerk does happens inside it, and a guard
    // ends a window that stays.
    struct Estado {
        QPointer<QWidget> ventana;
        bool vista = false, forzada = false;
        int vueltas = 0;
    };
    Estado e;
    QTimer reloj;
    reloj.setInterval(20);
    QObject::connect(&reloj, &QTimer::timeout, &reloj, [&] {
        ++e.vueltas;
        if (!e.vista) {
            // the window, once its modal loop shows it
            QWidget* m = QApplication::activeModalWidget();
            if (!m || !m->isVisible()) return;
            e.ventana = m;
            e.vista = true;
            e.vueltas = 0;
            cierra(v, como, m, true, [m] { m->close(); }, nombre, fallas);
            return;
        }
        // whatever still waits modally two seconds on (the window, or a box it opened) is ended
        QWidget* queda = QApplication::activeModalWidget();
        if (e.vueltas < 100 || !queda) return;
        e.forzada = true;
        e.vueltas = 0;
        if (auto* d = qobject_cast<QDialog*>(queda)) d->done(QDialog::Rejected);
        else queda->deleteLater();
    });
    reloj.start();
    mEngine::OpenProgram(v.id);
    reloj.stop();
    asentar();
    if (e.forzada) fallas << nombre + QStringLiteral(": no se cierra");
    return e.vista;
}

} // namespace cierran

TEST(VentanasCierran, CadaVentanaSeCierraPorSuBotonYPorSuBarraDeTituloYSeRestauraCompleta)
{
    kv::Registro registro;
    ASSERT_NO_FATAL_FAILURE(kvtest::registraAreas(registro));
    kvtest::MsgBoxRecorder boxes;
    MDIMain main;
    ASSERT_NO_FATAL_FAILURE(kvtest::entraDemo(main));
    // the task administrator opens on a tasks folder that holds its file
    QTemporaryDir tareas;
    QFile tsk(tareas.filePath(QStringLiteral("Tareas.tsk")));
    ASSERT_TRUE(tsk.open(QIODevice::WriteOnly));
    tsk.close();
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("TAREAS_DIR"), tareas.path()));

    QStringList fallas, abiertas;
    const qint16 propia = Insta::swEmpresa;
    const QList<Capturas::Vista> vistas = Capturas::Vistas();
    for (const Capturas::Vista& v : vistas) {
        Insta::swEmpresa = v.edicion == 0 ? propia : qint16(v.edicion);
        if (cierran::abreYCierra(v, cierran::Como::Boton, true, fallas)) abiertas << v.nombre();
        cierran::abreYCierra(v, cierran::Como::Titulo, false, fallas);
        Insta::swEmpresa = propia;
    }
    main.close();
    EXPECT_GE(abiertas.size(), 100) << abiertas.join(QLatin1Char(' ')).toStdString();
    for (const char* id : {"UT_TAREAS", "UT_IMPORTARTURNOS", "PRO_CHKMANUAL", "PRO_CAPOFICIOS", "ESP_BLOQUEOXRETARDOS"})
        EXPECT_TRUE(abiertas.contains(QString::fromLatin1(id))) << id;
    EXPECT_TRUE(fallas.isEmpty()) << fallas.size() << " fallas:\n" << fallas.join(QLatin1Char('\n')).toStdString();
}
