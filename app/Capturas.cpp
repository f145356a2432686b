#include "app/Capturas.h"
#include "app/frmInicio.h"

#include "app/Demo.h"
#include "app/Empresas.h"
#include "app/MDIMain.h"
#include "controls/nConnection.h"
#include "controls/nTabStrip.h"
#include "core/Db.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/clsIni.h"
#include "core/mEngine.h"

#include <QApplication>
#include <QDir>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTextStream>
#include <QThread>

namespace Capturas {
namespace {
// Lets pending layouts, paints and deferred deletions run.
void asentar()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
} // namespace

bool EntrarDemo(MDIMain& w, const QString& clave, const kvbench::Empresa& datos, QString& error)
{
    clsIni menu;
    menu.ReadFile();
    if (!menu.Find(kEmpresa)) {
        Empresas::Datos d;
        d.nombre = kEmpresa;
        d.servidor = 1;
        bool existente = false;
        if (!Empresas::AgregarEmpresa(menu, d, QStringLiteral("ADMINISTRADOR"), clave, error, &existente)) return false;
        // A demo company found in the data folder was filled when it was made.
        if (!existente) {
            nConnection c;
            if (!c.openSqlite(d.baseDatos, false, true)) {
                error = c.lastError().description;
                return false;
            }
            kv::setCompanyConnection(&c);
            const bool cargado = Demo::Cargar(datos);
            kv::setCompanyConnection(nullptr);
            c.close();
            if (!cargado) {
                error = QStringLiteral("La empresa de demostración quedó sin datos completos.");
                return false;
            }
        }
    }
    Demo::ConectarReloj(datos);
    w.cEmpresas.ReadFile();
    const int i = w.cEmpresas.Find(kEmpresa);
    if (i <= 0 || !w.AbrirEmpresa(i) || !w.Login(1, clave)) {
        if (error.isEmpty()) error = QStringLiteral("No se pudo entrar a la empresa de demostración.");
        return false;
    }
    return true;
}

QString Vista::nombre() const
{
    QString n = id;
    if (edicion != 0) n += QLatin1Char('-') + QString::number(edicion);
    if (!pestana.isEmpty()) n += QLatin1Char('-') + pestana;
    return n;
}

namespace {

// The customer editions whose program ids may open a window of their own.
const int kEdiciones[] = {Insta::kEdicionTorvex, Insta::kEdicion2,   Insta::kEdicion5,   Insta::kEdicion6,   Insta::kEdicion15,
                          Insta::kEdicion31,     98,                 Insta::kEdicion99,  Insta::kEdicion121, Insta::kEdicion123,
                          Insta::kEdicion124,    Insta::kEdicion125, Insta::kEdicion403, Insta::kEdicion720, Insta::kEdicion721,
                          Insta::kEdicionZeltamora};

// The class of the window a program makes under the current edition ("" for none), made and
// dropped unseen.
QByteArray claseDe(const mEngine::Programa& prog)
{
    QByteArray clase;
    if (QWidget* w = prog.crear()) {
        clase = w->metaObject()->className();
        delete w;
    }
    asentar();
    return clase;
}

// A tab caption as part of a file name.
QString parteDeNombre(QString t)
{
    t.remove(QLatin1Char('&'));
    t = t.simplified();
    QString r;
    for (const QChar c : std::as_const(t)) {
        if (c.isLetterOrNumber()) r += c;
        else if (!r.isEmpty() && !r.endsWith(QLatin1Char('_'))) r += QLatin1Char('_');
    }
    if (r.endsWith(QLatin1Char('_'))) r.chop(1);
    return r;
}

// Each tab page the window does not open on, shown in turn as a click shows it; the strip goes
// back to its first page afterwards. Strips on a page not shown are left alone.
void recorrerPestanas(QWidget* ventana, const Vista& vista, const std::function<void(const Vista&, QWidget*)>& f)
{
    const QPointer<QWidget> v(ventana);
    QStringList usados;
    const auto visita = [&](const QString& strip, const QString& caption) {
        Vista t = vista;
        t.pestana = parteDeNombre(caption);
        if (t.pestana.isEmpty() || usados.contains(t.pestana)) t.pestana = parteDeNombre(strip) + QLatin1Char('_') + t.pestana;
        usados << t.pestana;
        asentar();
        if (v) f(t, v);
    };
    QList<QPointer<nTabStrip>> strips;
    for (nTabStrip* s : ventana->findChildren<nTabStrip*>())
        if (s->isVisibleTo(ventana) && s->Tabs() > 1) strips << s;
    for (const QPointer<nTabStrip>& s : strips) {
        if (!v || !s) return;
        const int inicial = s->TabSelected();
        for (int i = 1; v && s && i <= s->Tabs(); ++i) {
            if (i == inicial || !s->TabEnabled(i)) continue;
            s->setTabSelected(i);
            if (s) visita(s->objectName(), s->Caption(i));
        }
        if (v && s) s->setTabSelected(inicial);
        asentar();
    }
    QList<QPointer<QTabWidget>> tabs;
    if (v)
        for (QTabWidget* t : ventana->findChildren<QTabWidget*>())
            if (t->isVisibleTo(ventana) && t->count() > 1) tabs << t;
    for (const QPointer<QTabWidget>& t : tabs) {
        if (!v || !t) return;
        const int inicial = t->currentIndex();
        for (int i = 0; v && t && i < t->count(); ++i) {
            if (i == inicial || !t->isTabEnabled(i)) continue;
            t->setCurrentIndex(i);
            if (t) visita(t->objectName(), t->tabText(i));
        }
        if (v && t) t->setCurrentIndex(inicial);
        asentar();
    }
}

// Opens one window of a program, hands it and its tab pages to f and closes it. False when
// nothing opened.
bool abrir(const mEngine::Programa& prog, const Vista& vista, const std::function<void(const Vista&, QWidget*)>& f)
{
    bool abierta = false;
    if (prog.apertura == mEngine::Ventana) {
        if (!mEngine::OpenProgram(vista.id)) return false;
        asentar();
        QWidget* w = mEngine::Actual();
        if (w && (!MDIMain::instancia() || w != static_cast<QWidget*>(MDIMain::instancia()->Inicio))) {
            abierta = true;
            f(vista, w);
            recorrerPestanas(w, vista, f);
        }
        mEngine::CerrarTodaslasFormas();
    } else {
        QPointer<QWidget> w = prog.crear();
        if (!w) return false;
        if (prog.modo > 0 && w->metaObject()->indexOfMethod("setVupsi(int)") >= 0)
            QMetaObject::invokeMethod(w, "setVupsi", Qt::DirectConnection, Q_ARG(int, prog.modo));
        w->show();
        asentar();
        if (w) {
            abierta = true;
            f(vista, w);
        }
        if (w) recorrerPestanas(w, vista, f);
        if (w) {
            w->close();
            delete w.data();
        }
    }
    asentar();
    return abierta;
}

} // namespace

namespace {
// 0 and the editions that get a window of their own under the id, each made unseen to compare
// it; what making them says belongs to the id.
QList<int> edicionesDe(const QString& id, const mEngine::Programa& prog, const std::function<void(const Vista&)>& antes)
{
    const qint16 propia = Insta::swEmpresa;
    QList<int> ediciones{0};
    if (antes) antes(Vista{id, 0, {}});
    const QByteArray comun = claseDe(prog);
    for (int e : kEdiciones) {
        Insta::swEmpresa = qint16(e);
        if (antes) antes(Vista{id, e, {}, true});
        if (const QByteArray c = claseDe(prog); !c.isEmpty() && c != comun) ediciones << e;
    }
    Insta::swEmpresa = propia;
    return ediciones;
}
} // namespace

QList<Vista> Vistas(const std::function<void(const Vista&)>& antes)
{
    QList<Vista> vistas;
    for (const QString& id : mEngine::Programas()) {
        const mEngine::Programa* p = mEngine::Buscar(id);
        if (!p || !p->crear) continue;
        const mEngine::Programa prog = *p; // a creator may register more programs
        for (int e : edicionesDe(id, prog, antes)) vistas << Vista{id, e, {}};
    }
    return vistas;
}

Recorrido Recorrer(const std::function<void(const Vista&, QWidget*)>& f, const std::function<void(const Vista&)>& antes)
{
    Recorrido r;
    const qint16 propia = Insta::swEmpresa;
    for (const QString& id : mEngine::Programas()) {
        const mEngine::Programa* p = mEngine::Buscar(id);
        if (!p || !p->crear) continue;
        const mEngine::Programa prog = *p; // a creator may register more programs
        for (int e : edicionesDe(id, prog, antes)) {
            Insta::swEmpresa = e == 0 ? propia : qint16(e);
            const Vista v{id, e, {}};
            r.registradas << v.nombre();
            if (antes) antes(v);
            if (abrir(prog, v, f)) r.abiertas << v.nombre();
        }
        Insta::swEmpresa = propia;
    }
    return r;
}

int Ejecutar(const QString& carpeta)
{
    QTextStream err(stderr);
    if (!QDir().mkpath(carpeta)) {
        err << "No se pudo crear la carpeta " << carpeta << Qt::endl;
        return 1;
    }
    // Nobody answers: each box takes its default button and is written to the console, under
    // the window that raised it.
    QString actual = QStringLiteral("MDIMain");
    kv::setMsgBoxAnswerer([&err, &actual](const QString& prompt, int flags, const QString& title) {
        err << actual << ": [" << title << "] " << prompt << Qt::endl;
        return kv::defaultAnswer(flags);
    });
    MDIMain::setInteractivo(false);
    MDIMain w;
    w.Iniciar(Arranque::Linea{});
    // maximised by hand: a virtual screen has no window manager to do it
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) w.setGeometry(pantalla->availableGeometry());
    w.show();
    QString error;
    if (!EntrarDemo(w, QStringLiteral("Demo-2026"), Demo::Datos(), error)) {
        err << error << Qt::endl;
        return 1;
    }
    asentar();
    QThread::msleep(200);
    asentar();
    const QDir dir(carpeta);
    int fallas = 0;
    const auto guarda = [&](const QString& nombre, QWidget* v) {
        if (!v->grab().save(dir.filePath(nombre + QStringLiteral(".png")))) {
            err << "No se pudo escribir " << nombre << ".png" << Qt::endl;
            ++fallas;
        }
    };
    guarda(QStringLiteral("MDIMain"), &w);
    int dibujadas = 0;
    const Recorrido r = Recorrer(
        [&](const Vista& vista, QWidget* v) {
            if (vista.pestana.isEmpty()) ++dibujadas;
            guarda(vista.nombre(), v->isWindow() ? v : static_cast<QWidget*>(&w));
        },
        // a window made under another edition only to compare it may speak of that edition's data
        [&actual](const Vista& vista) {
            actual = vista.sondeo ? vista.id + QStringLiteral(" (hecha bajo la edición %1 para compararla)").arg(vista.edicion)
                                  : vista.nombre();
        });
    w.close();
    QTextStream out(stdout);
    out << "Ventanas dibujadas: " << dibujadas << " de " << r.registradas.size() << " registradas" << Qt::endl;
    for (const QString& n : r.registradas)
        if (!r.abiertas.contains(n)) out << "  sin dibujar: " << n << Qt::endl;
    return fallas == 0 && dibujadas == r.registradas.size() ? 0 : 1;
}

} // namespace Capturas
