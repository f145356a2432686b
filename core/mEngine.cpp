#include "core/mEngine.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/tUsuarios.h"

#include "controls/nBarra.h"
#include "controls/nCheck.h"
#include "controls/nText.h"

#include <QDialog>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QMetaObject>

namespace mEngine {
namespace {
struct Entrada {
    QPointer<QWidget> form;
    QPointer<QMdiSubWindow> sub;
    QString programa;
    QString menu;
};

struct Estado {
    QList<Programa> programas;
    QPointer<QMdiArea> area;
    QPointer<QWidget> inicio;
    QList<Entrada> hist;
    int pos = -1;
    bool cerrando = false;
    std::function<void()> recarga;
    std::function<void(const QString&, const QString&)> alMostrar;
    std::function<void(const QString&)> alCerrar;
    std::function<void(bool)> ayuda;
    QStringList sinSesion; // program ids that open with nobody signed in
};

Estado& st()
{
    static Estado s;
    return s;
}

int indexOfForm(const QWidget* form)
{
    const auto& h = st().hist;
    for (int i = 0; i < h.size(); ++i)
        if (h.at(i).form == form) return i;
    return -1;
}

int indexOfProgram(const QString& programa)
{
    const auto& h = st().hist;
    for (int i = 1; i < h.size(); ++i)
        if (h.at(i).form && h.at(i).programa.compare(programa, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void activar()
{
    Estado& s = st();
    if (s.pos < 0 || s.pos >= s.hist.size()) return;
    const Entrada& e = s.hist.at(s.pos);
    if (e.sub) {
        e.sub->showMaximized();
        if (s.area) s.area->setActiveSubWindow(e.sub);
    } else if (e.form) {
        e.form->show();
        e.form->raise();
        e.form->activateWindow();
    }
}

// Tells the host that a program has no window left in the history.
void avisarCierre(const QString& programa)
{
    const Estado& s = st();
    if (!s.alCerrar) return;
    for (const Entrada& e : s.hist)
        if (e.form && e.programa.compare(programa, Qt::CaseInsensitive) == 0) return;
    s.alCerrar(programa);
}

// Drops an entry (its window is closing or gone) and keeps the current position sensible.
void quitar(int i)
{
    Estado& s = st();
    const QString programa = s.hist.at(i).programa;
    s.hist.removeAt(i);
    if (i <= s.pos) --s.pos;
    if (s.pos < 0 && !s.hist.isEmpty()) s.pos = 0;
    if (s.pos >= s.hist.size()) s.pos = int(s.hist.size()) - 1;
    avisarCierre(programa);
}

void cerrarEntrada(const Entrada& e)
{
    if (e.sub) {
        e.sub->hide();
        e.sub->deleteLater();
    } else if (e.form) {
        e.form->hide();
        e.form->deleteLater();
    }
}

void setVupsi(QWidget* form, int mode)
{
    if (mode <= 0 || !form) return;
    // Windows without a mode simply ignore it.
    if (form->metaObject()->indexOfMethod("setVupsi(int)") >= 0)
        QMetaObject::invokeMethod(form, "setVupsi", Qt::DirectConnection, Q_ARG(int, mode));
}

// What a subwindow's frame and title bar take round the window it holds.
QSize borde(const QMdiSubWindow* sub)
{
    const int marco = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    const int titulo = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    return QSize(2 * marco, titulo + 2 * marco);
}

bool seAjusta(const QWidget* form)
{
    return form && form->metaObject()->indexOfMethod("resize(int,int)") >= 0;
}

// Windows that lay themselves out for a given inner size offer a public resize(width, height).
void ajustar(QWidget* form)
{
    if (!seAjusta(form)) return;
    QSize inner = st().area ? st().area->viewport()->size() : form->size();
    // Inside the work area the window's own frame and title bar take part of that room.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) inner = (inner - borde(sub)).expandedTo(QSize(0, 0));
    QMetaObject::invokeMethod(form, "resize", Qt::DirectConnection, Q_ARG(int, inner.width()), Q_ARG(int, inner.height()));
}

// Such a window lays itself out again whenever its subwindow changes size: restored from
// maximised, its grids and its record bar come back within the smaller frame.
class Reajuste : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* form = qobject_cast<QWidget*>(o);
        if (e->type() == QEvent::Resize && form && !m_dentro) {
            m_dentro = true;
            QMetaObject::invokeMethod(form, "resize", Qt::DirectConnection, Q_ARG(int, form->width()), Q_ARG(int, form->height()));
            m_dentro = false;
        }
        return false;
    }

private:
    bool m_dentro = false;
};

// The size the subwindow comes back to when restored from maximised: the window's own (given by
// its builder or by itself), never less than what it holds, and within the work area unless it
// needs more (the work area then scrolls).
void tamanoRestaurado(QMdiSubWindow* sub, QWidget* form)
{
    const QSize necesario = TamanoNecesario(form);
    // a laid-out window's preferred size too: its least one may squeeze a list to nothing
    QSize propio = form->testAttribute(Qt::WA_Resized) ? form->size() : QSize();
    if (form->layout() || !propio.isValid()) propio = propio.expandedTo(form->sizeHint());
    propio = propio.expandedTo(necesario);
    QSize limite = st().area ? st().area->viewport()->size() : propio + borde(sub);
    limite = limite.expandedTo(necesario + borde(sub));
    sub->resize((propio + borde(sub)).boundedTo(limite));
    sub->move(0, 0);
}

// A catalogue window's record bar reads its first record once the window is shown, unless the
// window already placed it on a record of its own choosing.
void iniciarBarra(QWidget* form)
{
    auto* barra = form ? form->findChild<nBarra*>() : nullptr;
    if (!barra || barra->Manual() || barra->AdoTabla().isEmpty() || !barra->lastSql().isEmpty()) return;
    barra->InitData();
}

bool abrirModal(QWidget* w, int mode)
{
    setVupsi(w, mode);
    if (auto* dlg = qobject_cast<QDialog*>(w)) {
        dlg->setWindowModality(Qt::ApplicationModal);
        dlg->exec();
        delete dlg;
        return true;
    }
    QPointer<QWidget> guard(w);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->show();
    if (guard) loop.exec();
    return true;
}
} // namespace

QSize TamanoNecesario(const QWidget* form)
{
    // A laid-out window says what it needs; one placed by coordinates needs its controls' extent.
    if (form->layout()) return form->minimumSizeHint().expandedTo(form->minimumSize());
    QSize need = form->minimumSize();
    for (const QWidget* c : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (c->isHidden() || c->isWindow()) continue;
        need = need.expandedTo(QSize(c->geometry().right() + 1, c->geometry().bottom() + 1));
    }
    return need;
}

void Registrar(const Programa& p)
{
    auto& list = st().programas;
    for (Programa& q : list) {
        if (q.id.compare(p.id, Qt::CaseInsensitive) == 0) {
            q = p;
            return;
        }
    }
    list.append(p);
}

void Registrar(const QString& id, Creador crear, Apertura apertura, int modo)
{
    Programa p;
    p.id = id;
    p.crear = std::move(crear);
    p.apertura = apertura;
    p.modo = modo;
    Registrar(p);
}

const Programa* Buscar(const QString& id)
{
    for (const Programa& p : st().programas)
        if (p.id.compare(id, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

QStringList Programas()
{
    QStringList ids;
    for (const Programa& p : st().programas) ids << p.id;
    return ids;
}

bool OpenProgram(const QString& programId, const QString& menuName)
{
    return OpenProgram(programId, Valores(), QString(), menuName);
}

bool Preestablecer(QWidget* form, const Valores& valores)
{
    bool todos = true;
    for (const auto& [nombre, valor] : valores) {
        if (auto* t = form ? form->findChild<nText*>(nombre) : nullptr) {
            t->setText(valor);
        } else if (auto* c = form ? form->findChild<nCheck*>(nombre) : nullptr) {
            c->setValue(valor.toBool());
        } else {
            qWarning("mEngine: the window has no control named %s", qPrintable(nombre));
            todos = false;
        }
    }
    return todos;
}

namespace {
// A program id that has no window yet: the user is told and error.log keeps it, so that a
// button never seems to do nothing.
void sinVentana(const QString& programId, const QString& titulo)
{
    const QString nombre = QString(titulo).remove(QLatin1Char('&')).trimmed();
    const QString texto = QStringLiteral("El programa %1 no está disponible.")
                              .arg(nombre.isEmpty() ? programId : QStringLiteral("\"%1\" (%2)").arg(nombre, programId));
    Globales::raiseErr(Globales::ErrClass::Other, 0, texto, QStringLiteral("mEngine"));
    ManejaError(QStringLiteral("mEngine"), QStringLiteral("OpenProgram"), QString(), false);
    Globales::clearErr();
    kv::MsgBox(texto, kv::vbInformation, QStringLiteral("Kronvale"));
}
} // namespace

bool OpenProgram(const QString& programId, const Valores& valores, const QString& titulo, const QString& menuName)
{
    const Programa* p = Buscar(programId);
    if (!p || !p->crear) {
        sinVentana(programId, titulo);
        return false;
    }
    // Rights belong to a signed-in user: before sign-in only the station's own screens open.
    if (!Usuario().abierto() && !st().sinSesion.contains(p->id, Qt::CaseInsensitive)) {
        kv::MsgBox(QStringLiteral("Inicie sesión para abrir esta opción."), kv::vbExclamation, QStringLiteral("Kronvale"));
        return false;
    }
    if (Usuario().abierto() && !Usuario().MenuPermitido(p->id)) {
        kv::MsgBox(QStringLiteral("No tiene permiso para abrir esta opción."), kv::vbExclamation, QStringLiteral("Kronvale"));
        return false;
    }
    const Programa prog = *p; // the creator may register more programs
    if (prog.apertura == Ventana) {
        const int open = indexOfProgram(prog.id);
        if (open >= 0) {
            st().pos = open;
            QWidget* abierta = st().hist.at(open).form;
            Preestablecer(abierta, valores);
            if (!titulo.isEmpty() && abierta) abierta->setWindowTitle(QString(titulo).remove(QLatin1Char('&')));
            activar();
            return true;
        }
    }
    QWidget* w = prog.crear();
    if (!w) return false;
    Preestablecer(w, valores);
    const QString desc = !titulo.isEmpty()             ? titulo
                         : !prog.descripcion.isEmpty() ? prog.descripcion
                         : !prog.titulo.isEmpty()      ? prog.titulo
                                                       : w->windowTitle();
    if (prog.apertura == Modal) {
        // a dialog is titled by its caption and opens centred on the main window
        if (w->windowTitle().isEmpty()) w->setWindowTitle(QString(desc).remove(QLatin1Char('&')));
        if (qobject_cast<QDialog*>(w) && !w->parentWidget() && st().area) w->setParent(st().area->window(), w->windowFlags());
        return abrirModal(w, prog.modo);
    }
    return show(w, desc, prog.id, menuName, prog.modo);
}

bool show(QWidget* form, const QString& description, const QString& programName, const QString& menuName, int mode)
{
    if (!form) return false;
    Estado& s = st();
    QString name = programName;
    name.remove(QLatin1Char('&'));
    const QString menu = menuName.isEmpty() ? name : menuName;
    const int existing = indexOfForm(form);
    if (existing >= 0) {
        s.pos = existing;
        activar();
        return true;
    }
    // Settings another window may have changed are read again before this one starts.
    if (s.recarga && kv::hasCompanyConnection()) s.recarga();
    setVupsi(form, mode);
    if (!description.isEmpty()) form->setWindowTitle(QString(description).remove(QLatin1Char('&')));
    Entrada e;
    e.form = form;
    e.programa = name;
    e.menu = menu;
    if (s.area) {
        // no minimise button: a minimised window would park its title over the current one's,
        // and the history and the shortcuts already bring each window back
        e.sub = s.area->addSubWindow(form, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                               Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
        e.sub->setAttribute(Qt::WA_DeleteOnClose);
        tamanoRestaurado(e.sub, form);
        // restored later, the window comes back at its size within the work area as it is then
        QObject::connect(e.sub, &QMdiSubWindow::windowStateChanged, e.sub,
                         [sub = e.sub.data(), form](Qt::WindowStates antes, Qt::WindowStates ahora) {
                             if (!antes.testFlag(Qt::WindowMaximized) || ahora.testFlag(Qt::WindowMaximized)) return;
                             QMetaObject::invokeMethod(sub, [sub, form = QPointer<QWidget>(form)] {
                                 if (form && !sub->isMaximized()) tamanoRestaurado(sub, form);
                             }, Qt::QueuedConnection);
                         });
        if (seAjusta(form)) form->installEventFilter(new Reajuste(form));
    }
    // A window that is destroyed without calling Terminar still leaves the history.
    QObject::connect(form, &QObject::destroyed, [](QObject* gone) {
        Estado& st2 = st();
        for (int i = 0; i < st2.hist.size(); ++i) {
            if (st2.hist.at(i).form.isNull() || st2.hist.at(i).form.data() == gone) {
                quitar(i);
                --i;
            }
        }
    });
    s.hist.append(e);
    s.pos = int(s.hist.size()) - 1;
    ajustar(form);
    activar();
    iniciarBarra(form);
    if (s.alMostrar) {
        // a program id without a caption of its own is named in the history by its window's title
        QString rotulo = menu;
        if (rotulo.isEmpty() || rotulo == name) rotulo = form->windowTitle().isEmpty() ? name : form->windowTitle();
        s.alMostrar(name, rotulo);
    }
    return true;
}

void Terminar(QWidget* form)
{
    Estado& s = st();
    if (s.cerrando) return;
    if (s.recarga && kv::hasCompanyConnection()) s.recarga();
    const int i = indexOfForm(form);
    if (i <= 0) return; // unknown, or the home page
    const Entrada e = s.hist.at(i);
    quitar(i);
    if (e.form && e.form->isVisible()) cerrarEntrada(e);
    else if (e.sub) e.sub->deleteLater();
    activar();
}

namespace {
// Whether InicializarFormas keeps entry i of the history.
bool seQueda(int i, bool closeCurrent)
{
    const Estado& s = st();
    const Entrada& e = s.hist.at(i);
    return (i == 0 && e.form == s.inicio && s.inicio) || (i == s.pos && !closeCurrent && e.form);
}
} // namespace

QStringList PorCerrar(bool closeCurrent)
{
    QStringList titulos;
    const Estado& s = st();
    for (int i = 0; i < s.hist.size(); ++i) {
        const Entrada& e = s.hist.at(i);
        if (seQueda(i, closeCurrent) || !e.form) continue;
        titulos << (e.form->windowTitle().isEmpty() ? e.programa : e.form->windowTitle());
    }
    return titulos;
}

bool ConfirmaCierre(const QStringList& ventanas, const QString& para, const QString& conNo, const QString& titulo)
{
    if (ventanas.isEmpty()) return true;
    const QString texto = para + QStringLiteral(" se cerrarán las ventanas abiertas:\n\n- ") + ventanas.join(QStringLiteral("\n- "))
                          + QStringLiteral("\n\nLo que no haya grabado en ellas se perderá. ¿Desea continuar?\n(Con No, ") + conNo
                          + QStringLiteral(".)");
    return kv::MsgBox(texto, kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2, titulo) == kv::vbYes;
}

void InicializarFormas(bool closeCurrent)
{
    Estado& s = st();
    s.cerrando = true;
    QList<Entrada> keep;
    QStringList cerrados;
    for (int i = 0; i < s.hist.size(); ++i) {
        const Entrada& e = s.hist.at(i);
        if (seQueda(i, closeCurrent)) {
            keep.append(e);
        } else {
            cerrarEntrada(e);
            cerrados << e.programa;
        }
    }
    s.hist = keep;
    s.pos = int(s.hist.size()) - 1;
    s.cerrando = false;
    for (const QString& p : std::as_const(cerrados)) avisarCierre(p);
    activar();
}

void CerrarTodaslasFormas()
{
    InicializarFormas(true);
}

void resize()
{
    activar();
    ajustar(Actual());
}

void SetHelp(bool visible)
{
    if (st().ayuda) st().ayuda(visible);
    resize();
}

bool PuedeAtras()
{
    return st().pos > 0;
}

bool PuedeAdelante()
{
    return st().pos >= 0 && st().pos < st().hist.size() - 1;
}

bool Atras()
{
    if (!PuedeAtras()) return false;
    --st().pos;
    activar();
    return true;
}

bool Adelante()
{
    if (!PuedeAdelante()) return false;
    ++st().pos;
    activar();
    return true;
}

QWidget* Actual()
{
    const Estado& s = st();
    return s.pos >= 0 && s.pos < s.hist.size() ? s.hist.at(s.pos).form.data() : nullptr;
}

int Posicion()
{
    return st().pos;
}

QStringList Historial()
{
    QStringList names;
    for (const Entrada& e : st().hist) names << e.programa;
    return names;
}

bool Cerrando()
{
    return st().cerrando;
}

void setArea(QMdiArea* a)
{
    st().area = a;
}

QMdiArea* area()
{
    return st().area;
}

void setInicio(QWidget* home)
{
    Estado& s = st();
    s.inicio = home;
    if (!s.hist.isEmpty() && s.hist.first().form && s.hist.first().form == home) return;
    Entrada e;
    e.form = home;
    e.programa = QStringLiteral("INICIO");
    e.menu = e.programa;
    if (s.area && home) {
        e.sub = s.area->addSubWindow(home, Qt::FramelessWindowHint);
        e.sub->setAttribute(Qt::WA_DeleteOnClose);
    }
    s.hist.prepend(e);
    s.pos = 0;
    activar();
}

void setRecarga(std::function<void()> fn)
{
    st().recarga = std::move(fn);
}

void setAlMostrar(std::function<void(const QString&, const QString&)> fn)
{
    st().alMostrar = std::move(fn);
}

void setAlCerrar(std::function<void(const QString&)> fn)
{
    st().alCerrar = std::move(fn);
}

void setAyuda(std::function<void(bool)> fn)
{
    st().ayuda = std::move(fn);
}

void PermitirSinSesion(const QStringList& programIds)
{
    st().sinSesion = programIds;
}

void Reiniciar()
{
    Estado& s = st();
    s.cerrando = true;
    for (const Entrada& e : s.hist) {
        if (e.form == s.inicio) continue;
        cerrarEntrada(e);
    }
    s.hist.clear();
    s.pos = -1;
    s.inicio = nullptr;
    s.area = nullptr;
    s.sinSesion.clear();
    s.cerrando = false;
}

} // namespace mEngine
