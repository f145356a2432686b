/*
 * Runs the application's frame from the start-up mode to the end of a company session. Iniciar()
 * records the mode and branches; in normal use MostrarEmpresas() loops over choosing a company,
 * AbrirEmpresa() and Login() until a user is in or leaves. Login() turns the session on and
 * FinSesion() undoes it, both rebuilding the menu, which depends on that state. Program windows
 * are left to mEngine, which calls back through hooks set in the constructor and cleared in the
 * destructor. The connection control and the open entry's number, m_indice, are shared by these
 * steps.
 */
#include "app/MDIMain.h"

#include "app/Calculadora.h"
#include "app/cHelp.h"
#include "app/Catalogos.h"
#include "app/Empresas.h"
#include "app/Externos.h"
#include "app/LOG_EMPRESA.h"
#include "app/LOG_LOGIN.h"
#include "app/Programas.h"
#include "app/frmInicio.h"
#include "app/frmReconectar.h"
#include "controls/NewModule.h"
#include "controls/nAdo.h"
#include "controls/nHelpBar.h"
#include "core/Ajustes.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/Insta.h"
#include "core/ModoInicio.h"
#include "core/MsgBox.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tAuditoria.h"
#include "core/tCacheEstatus.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/ui/ctl_Usuarios.h"
#include "devices/Relojes.h"
#include "maintenance/UT_REPARAR.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <QScreen>
#include <QToolButton>
#include <QTimer>
#include <QCursor>

namespace {
// Set by the constructor and cleared by the destructor, so instancia() returns null while no frame
// exists.
MDIMain* g_main = nullptr;
bool g_interactivo = true;
const QString kTitulo = QStringLiteral("Kronvale");
constexpr int kMaxAccesos = 10;
} // namespace

MDIMain* MDIMain::instancia()
{
    return g_main;
}

void MDIMain::setInteractivo(bool on)
{
    g_interactivo = on;
}

bool MDIMain::interactivo()
{
    return g_interactivo;
}

QString MDIMain::ProgramFolder()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

sPrinter& MDIMain::sPrinter1()
{
    return kv::printer();
}

MDIMain::MDIMain(QWidget* parent) : QMainWindow(parent)
{
    g_main = this;
    setObjectName(QStringLiteral("MDIMain"));
    setWindowTitle(kTitulo);
    // without a window manager to maximise it, the window takes the screen's work area
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) resize(pantalla->availableGeometry().size());
    else resize(1100, 750);

    Area = new QMdiArea(this);
    Area->setViewMode(QMdiArea::SubWindowView);
    // The work area scrolls when the current window needs more room than the screen gives.
    m_desplazar = new QScrollArea(this);
    m_desplazar->setObjectName(QStringLiteral("Desplazar"));
    m_desplazar->setFrameShape(QFrame::NoFrame);
    // The area follows the viewport's size but does not go below its own minimum. ajustaArea()
    // relies on this: raising the minimum is what makes the scroll bars appear.
    m_desplazar->setWidgetResizable(true);
    m_desplazar->setWidget(Area);
    setCentralWidget(m_desplazar);
    // Queued for the next pass of the event loop, so the measuring runs after the activation has
    // been handled.
    connect(Area, &QMdiArea::subWindowActivated, this, [this] { QTimer::singleShot(0, this, &MDIMain::ajustaArea); });

    AdoMain = new nAdo(this);
    AdoMain->setObjectName(QStringLiteral("AdoMain"));
    AdoMain->setDisplayErrors(false); // the frame reports connection failures itself
    AdoMain->hide();

    sToolBar = addToolBar(QStringLiteral("Menú"));
    sToolBar->setObjectName(QStringLiteral("sToolBar"));
    sToolBar->setMovable(false);
    addToolBarBreak();
    sAccesos = addToolBar(QStringLiteral("Accesos rápidos"));
    sAccesos->setObjectName(QStringLiteral("sAccesos"));
    sAccesos->setMovable(false);
    // The strip keeps the height of one entry when it has none: a window's entry coming or going
    // would otherwise resize the work area the window was laid out for.
    {
        // A sample entry gives the strip its real height under the current style; it goes away
        // once that height is set as the minimum.
        QAction* muestra = sAccesos->addAction(QStringLiteral("Accesos"));
        sAccesos->ensurePolished();
        sAccesos->setMinimumHeight(sAccesos->sizeHint().height());
        sAccesos->removeAction(muestra);
        delete muestra;
    }

    // The library's controls write their help texts to the help bar and ask the help panel for them.
    nHelpBar1 = new nHelpBar(this);
    nHelpBar1->setObjectName(QStringLiteral("nHelpBar1"));
    statusBar()->addWidget(nHelpBar1, 1);
    NewModule::shared().gHelpBar = nHelpBar1;
    kv::routeLibraryMsgBoxes(true);

    m_ayuda = new QDockWidget(QStringLiteral("Ayuda"), this);
    m_ayuda->setObjectName(QStringLiteral("dockAyuda"));
    Ayuda = new cHelp(m_ayuda);
    m_ayuda->setWidget(Ayuda);
    addDockWidget(Qt::RightDockWidgetArea, m_ayuda);
    m_ayuda->hide();
    AdoMain->setFormHelp(Ayuda);

    ctl_Usuarios1 = new ctl_Usuarios(this);
    auto* dock = new QDockWidget(QStringLiteral("Usuarios conectados"), this);
    dock->setObjectName(QStringLiteral("dockUsuarios"));
    dock->setWidget(ctl_Usuarios1);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
    dock->hide();
    // The panel shows only while the control reports a count above 0, and hides again at 0.
    connect(ctl_Usuarios1, &ctl_Usuarios::cambio, dock, [dock](int n) { dock->setVisible(n > 0); });

    mEngine::setArea(Area);
    Inicio = new frmInicio;
    mEngine::setInicio(Inicio);
    // The hooks capture this frame, so the destructor has to clear them or mEngine would call into
    // a destroyed object.
    mEngine::setAlMostrar([this](const QString& p, const QString& m) { agregarAcceso(p, m); });
    mEngine::setAlCerrar([this](const QString& p) { quitarAcceso(p); });
    mEngine::setAyuda([this](bool on) { m_ayuda->setVisible(on); });
    mEngine::setRecarga([this] { recargaCambios(); });
    tUsuarios::setModificaMenuHook([this] { ConstruirMenu(); });
    // The hidden repair button runs the repair itself; the login offers it in direct mode.
    connect(Inicio->cmdReparar, &QPushButton::clicked, this, [] {
        UT_REPARAR w;
        w.show();
        w.Repara();
        w.exec();
    });
    Empresas::setReparacion([] { UT_REPARAR::Doit(true); });

    // One tick a minute. Login() starts the timer and FinSesion() stops it.
    m_timer.setInterval(60 * 1000);
    connect(&m_timer, &QTimer::timeout, this, &MDIMain::TickConexion);
    // This first menu is for the state without a company; Login(), FinSesion() and the
    // clock-reading start build it again.
    ConstruirMenu();
}

MDIMain::~MDIMain()
{
    m_timer.stop();
    // The session ends first, while the controls and hooks it uses still exist. The connection is
    // tested too, because a company can be connected with nobody logged in.
    if (EmpresaOn() || kv::hasCompanyConnection()) FinSesion(false);
    mEngine::Reiniciar();
    // Iniciar() sets the sink only for clock reading, so it is taken away under the same
    // condition.
    if (kv::modoLeerRelojes()) Globales::setErrorSink(nullptr);
    tUsuarios::setModificaMenuHook(nullptr);
    mEngine::setAlMostrar(nullptr);
    mEngine::setAlCerrar(nullptr);
    mEngine::setAyuda(nullptr);
    mEngine::setRecarga(nullptr);
    // Only the registered frame clears the pointer, so destroying an older one leaves a newer one
    // in place.
    if (g_main == this) g_main = nullptr;
}

bool MDIMain::EmpresaOn() const
{
    return kv::EmpresaOn();
}

void MDIMain::SimpleText(const QString& text)
{
    nHelpBar1->setSimpleText(text);
}

void MDIMain::recargaCambios()
{
    // Windows that changed settings leave them re-read for the next one.
    CacheEstatus().Leer();
    ConfigEmpresa().Leer();
}

bool MDIMain::Iniciar(const Arranque::Linea& linea)
{
    // Comes before the branches because AbrirEmpresa(), ConstruirMenu() and closeEvent() decide by
    // the mode.
    kv::setModoInicio(linea.modo);
    switch (linea.modo) {
    case kv::ModoInicio::Terminal:
        return IniciarTerminal(linea.terminal);
    case kv::ModoInicio::LeerRelojes: {
        // Nobody watches this machine: from here on errors go to the console's error log (kept
        // whether or not the console is open yet) instead of waiting in a box.
        Globales::setErrorSink([](const QString& m) { Globales::AgregarComentario(m, Relojes::Rich2(), 1); });
        Catalogos::Registrar(*AdoMain);
        // The constructor built a menu before the mode was set; this call empties it.
        ConstruirMenu();
        if (!cEmpresas.ReadFile()) kv::MsgBox(cEmpresas.error(), kv::vbCritical, kTitulo);
        // Without dialogs the start stops here with success, and the caller goes on with the steps
        // itself, such as IniciarLeerRelojes().
        if (!g_interactivo) return true;
        showMaximized();
        LOG_LOGIN picker(cEmpresas, true, this);
        if (picker.exec() != QDialog::Accepted) return false;
        return IniciarLeerRelojes(picker.seleccion());
    }
    case kv::ModoInicio::Normal:
        break;
    }
    Catalogos::Registrar(*AdoMain);
    if (!cEmpresas.ReadFile()) kv::MsgBox(cEmpresas.error(), kv::vbCritical, kTitulo);
    if (!g_interactivo) return true;
    showMaximized();
    // Queued so that Iniciar() returns before the modal dialogs begin; the list then opens from
    // the event loop.
    QTimer::singleShot(0, this, [this] { MostrarEmpresas(); });
    return true;
}

// Loops until a login succeeds or the list is left. A company that cannot be opened, or a login
// that is cancelled or fails three times, leads back to the list.
bool MDIMain::MostrarEmpresas()
{
    if (!g_interactivo) return false;
    cEmpresas.ReadFile();
    bool ofrecida = false;
    for (;;) {
        // The flag limits the notice to one showing per call. Cancelling the wizard falls through
        // to the list dialog; without the flag, each further round with an empty list would start
        // with the notice and the wizard again.
        if (cEmpresas.Count() == 0 && !ofrecida) {
            ofrecida = true;
            kv::MsgBox(QStringLiteral("No hay empresas en la lista de este equipo. A continuación se creará la primera empresa "
                                      "o se agregará una que ya existe."),
                       kv::vbInformation, kTitulo);
            LOG_EMPRESA wizard(cEmpresas, 0, this);
            if (wizard.exec() == QDialog::Accepted) continue;
            // Cancelled: the (empty) list still offers "Nueva", and "Salir" to end the program.
        }
        LOG_LOGIN dlg(cEmpresas, false, this);
        if (dlg.exec() != QDialog::Accepted) {
            // No session is on at this point, so closeEvent() accepts and the window really
            // closes.
            close();
            return false;
        }
        if (!AbrirEmpresa(dlg.seleccion())) continue;
        LOG_USUARIO login([this](int id, const QString& pw) { return Login(id, pw); }, this);
        if (login.exec() == QDialog::Accepted) return true;
        // AbrirEmpresa() left the company connected, so it is closed before the next choice.
        // Passing false keeps FinSesion() from queuing a second company list on top of this loop.
        FinSesion(false);
    }
}

bool MDIMain::AbrirEmpresa(int index)
{
    // Entries count from 1: with 3 companies, 1 to 3 pass while 0 and 4 are refused.
    if (index < 1 || index > cEmpresas.Count()) return false;
    // The one connection control serves a single company at a time, so whatever is open is ended
    // before the control is configured for the new entry.
    if (kv::hasCompanyConnection()) FinSesion(false);
    Empresas::Configurar(*AdoMain, cEmpresas, index);
    QString error;
    Empresas::Espera espera;
    // Without interaction the callback stays empty, so no countdown window can come up.
    if (g_interactivo) espera = [](int s, const QString& e) { return frmReconectar::Esperar(s, e); };
    if (!Empresas::Conectar(*AdoMain, 3, 10, espera, error)) {
        kv::MsgBox(QStringLiteral("No se pudo abrir la base de datos de la empresa ") + cEmpresas.Data(index, clsIni::Nombre)
                       + QStringLiteral(":\n") + error,
                   kv::vbCritical, kTitulo);
        return false;
    }
    // Only a normal start runs the full installation check; the other modes read the record and
    // refuse a database that has none. Either failure drops the connection just made, so false
    // leaves no company connected.
    if (kv::modoInicio() == kv::ModoInicio::Normal) {
        if (!Empresas::RevisarInstalacion()) {
            Empresas::Desconectar(*AdoMain);
            return false;
        }
    } else if (!Insta::Leer()) {
        kv::MsgBox(QStringLiteral("La base de datos no tiene registro de instalación."), kv::vbCritical, kTitulo);
        Empresas::Desconectar(*AdoMain);
        return false;
    }
    // Recorded after the checks have passed, so a non-zero number means a company that opened
    // completely. Comando() uses it to know which entry to edit.
    m_indice = index;
    CacheEstatus().CambioEmpresa();
    return true;
}

bool MDIMain::Login(int userId, const QString& password)
{
    if (!kv::hasCompanyConnection()) return false;
    int espera = 0;
    // Only Ok goes on past the switch. Espera supplies the seconds for its message, and Error
    // returns without a message from here.
    switch (Empresas::IniciarSesion(userId, password, &espera)) {
    case Empresas::Resultado::Ok:
        break;
    case Empresas::Resultado::Espera:
        kv::MsgBox(QStringLiteral("Demasiados intentos fallidos. Espere %1 segundos antes de volver a intentarlo.").arg(espera),
                   kv::vbExclamation, kTitulo);
        return false;
    case Empresas::Resultado::ClaveIncorrecta:
    case Empresas::Resultado::SinUsuario:
        // The same answer for an unknown user and a wrong password.
        kv::MsgBox(QStringLiteral("La clave es incorrecta."), kv::vbExclamation, kTitulo);
        return false;
    case Empresas::Resultado::Error:
        return false;
    }
    // Has to come before ConstruirMenu(), which adds the program menus only while EmpresaOn() is
    // true.
    kv::setEmpresaOn(true);
    Empresas::TiempoEconomicoDelDia();
    // Counting from zero puts the first connection check ten ticks after this login.
    m_ticks = 0;
    m_timer.start();
    sAccesos->clear();
    ConstruirMenu();
    Inicio->Actualizar();
    mEngine::InicializarFormas(true);
    ctl_Usuarios1->LogStart();
    setWindowTitle(kTitulo + QStringLiteral(" - ") + Insta::CIANOM + QStringLiteral(" - ") + Usuario().NOMBRE);
    SimpleText(QStringLiteral("Bienvenido, ") + Usuario().NOMBRE + QLatin1Char('.'));
    return true;
}

void MDIMain::FinSesion(bool volverAlMenu, bool conexionPerdida)
{
    // Stopped first, so no connection check can fire while the session is being taken down.
    m_timer.stop();
    ctl_Usuarios1->logClose();
    // The windows are closed while the control is still connected. In the normal branch below,
    // CerrarSesion() likewise has to run before Desconectar(), because it writes the end of the
    // session to the database.
    mEngine::CerrarTodaslasFormas();
    if (conexionPerdida) {
        // Nothing can be written on a lost connection: forget the session locally.
        Empresas::Desconectar(*AdoMain);
        Usuario().USUARIO_CLOSE();
        tAuditoria::AuditoriaClose();
    } else {
        Empresas::CerrarSesion();
        Empresas::Desconectar(*AdoMain);
    }
    // Switched off before the menu is rebuilt, so the program menus disappear with the session.
    kv::setEmpresaOn(false);
    m_indice = 0;
    sAccesos->clear();
    ConstruirMenu();
    Inicio->Actualizar();
    setWindowTitle(kTitulo);
    SimpleText(QString());
    nHelpBar1->setRecords(-1); // the count was of a window of the company just closed
    // Queued because this is reached from closeEvent(), from the timer and from a menu command;
    // those handlers return first and the modal list starts afterwards.
    if (volverAlMenu && g_interactivo) QTimer::singleShot(0, this, [this] { MostrarEmpresas(); });
}

// Returns false on every path, success included. Iniciar() passes that on, and the program ends
// once the screen is done.
bool MDIMain::IniciarTerminal(const QString& text)
{
    Arranque::Terminal t;
    QString error;
    if (!Arranque::ParseTerminal(text, t, error)) {
        kv::MsgBox(error, kv::vbCritical, kTitulo);
        return false;
    }
    cEmpresas.ReadFile();
    // Find() gives the entry number that AbrirEmpresa() expects; 0 is treated as not found.
    const int i = cEmpresas.Find(t.empresa);
    if (!i) {
        kv::MsgBox(QStringLiteral("La empresa ") + t.empresa + QStringLiteral(" no está en el menú de empresas."), kv::vbCritical,
                   kTitulo);
        return false;
    }
    kv::SaveSetting(QStringLiteral("Generales"), QStringLiteral("Terminal"), t.numero);
    sToolBar->setEnabled(false);
    if (!AbrirEmpresa(i)) return false;
    // Opened with 0 and not with a user's id, as no login takes place in this mode.
    Usuario().USUARIO_OPEN(0);
    QString id;
    // E picks the PRO_LECTRJ screen and P picks PRO_LECINC; any other letter falls through to
    // PRO_LECCOM. For E and the fallback, kEdicion6 switches to the DISE variant, so E becomes
    // PRO_LECTRJ_DISE there while P stays the same.
    if (t.pantalla == QLatin1Char('E')) id = Insta::swEmpresa == Insta::kEdicion6 ? QStringLiteral("PRO_LECTRJ_DISE") : QStringLiteral("PRO_LECTRJ");
    else if (t.pantalla == QLatin1Char('P')) id = QStringLiteral("PRO_LECINC");
    else id = Insta::swEmpresa == Insta::kEdicion6 ? QStringLiteral("PRO_LECTRJ_DISECOM") : QStringLiteral("PRO_LECCOM");
    mEngine::PermitirSinSesion({id}); // the station's screen, with nobody signed in
    if (!mEngine::Buscar(id)) {
        kv::MsgBox(QStringLiteral("La pantalla ") + id + QStringLiteral(" no está disponible en este programa."), kv::vbCritical,
                   kTitulo);
    } else {
        mEngine::OpenProgram(id);
    }
    // Closing the screen ends the program.
    Empresas::Desconectar(*AdoMain);
    return false;
}

bool MDIMain::IniciarLeerRelojes(int index)
{
    if (!AbrirEmpresa(index)) return false;
    Usuario().USUARIO_OPEN(0);
    ConstruirMenu();
    show();
    // The clock station runs with nobody signed in: its console alone (the console's buttons that
    // open other windows are disabled in this mode).
    mEngine::PermitirSinSesion({QStringLiteral("VAR_RELOJES")});
    if (!mEngine::OpenProgram(QStringLiteral("VAR_RELOJES"))) {
        kv::MsgBox(QStringLiteral("La consola de relojes no está disponible en este programa."), kv::vbCritical, kTitulo);
        // The false return ends the start, so the connection made above is released first.
        Empresas::Desconectar(*AdoMain);
        return false;
    }
    return true;
}

void MDIMain::ConstruirMenu()
{
    sToolBar->clear();
    // Deleted later and not at once: a rebuild can be set off by an entry of one of these menus,
    // for example through FinSesion(), while that entry's signal is still being handled.
    for (QMenu* m : std::as_const(m_menus)) m->deleteLater();
    m_menus.clear();
    m_visibles.clear();
    // Clock-reading mode: the console is the only window; no menu at all.
    if (kv::modoLeerRelojes()) return;

    auto addMenu = [this](const QString& name) {
        auto* menu = new QMenu(name, this);
        auto* button = new QToolButton(sToolBar);
        button->setText(name);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        // a menu bar's captions carry no arrow glued to their last letter
        button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
        // The open menu holds the pointer, so the caption never hears it leave: once the menu
        // closes elsewhere, the caption is told, or it keeps the frame of a caption under the pointer.
        connect(menu, &QMenu::aboutToHide, button, [button] {
            // aboutToHide arrives before the menu has gone, so the pointer is checked one
            // event-loop pass later.
            QTimer::singleShot(0, button, [button] {
                // If the pointer really is over the caption, the highlight is correct and stays.
                if (button->rect().contains(button->mapFromGlobal(QCursor::pos()))) return;
                button->setAttribute(Qt::WA_UnderMouse, false);
                QEvent fuera(QEvent::Leave);
                QCoreApplication::sendEvent(button, &fuera);
                button->update();
            });
        });
        sToolBar->addWidget(button);
        m_menus.insert(name, menu);
        return menu;
    };
    auto addCommand = [this](QMenu* menu, const QString& id, const QString& caption) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(id);
        connect(a, &QAction::triggered, this, [this, id] { Comando(id); });
    };
    QMenu* empresa = addMenu(QStringLiteral("Empresa"));
    addCommand(empresa, Programas::ID_EMPRESAENTRAR, QStringLiteral("Entrar a una empresa"));
    addCommand(empresa, Programas::ID_EMPRESAAGREGAR, QStringLiteral("Agregar empresa"));
    addCommand(empresa, Programas::ID_EMPRESAMODIFICAR, QStringLiteral("Modificar empresa"));
    addCommand(empresa, Programas::ID_EMPRESAELIMINAR, QStringLiteral("Eliminar empresa"));
    empresa->addSeparator();
    addCommand(empresa, Programas::ID_CALCULADORA, QStringLiteral("Calculadora"));
    addCommand(empresa, Programas::ID_ENVIARERRORES, QStringLiteral("Enviar reporte de errores"));
    addCommand(empresa, Programas::ID_AYUDA, QStringLiteral("Ayuda"));
    addCommand(empresa, Programas::ID_ACERCADE, QStringLiteral("Acerca de Kronvale"));
    empresa->addSeparator();
    addCommand(empresa, Programas::ID_SALIR, QStringLiteral("Salir"));

    if (EmpresaOn()) {
        // A registration may carry its own menu and caption; otherwise the frame's table places it.
        QList<std::pair<QString, Programas::Comando>> comandos;
        for (const QString& id : mEngine::Programas()) {
            const mEngine::Programa* p = mEngine::Buscar(id);
            if (!p) continue;
            // A program with no menu, or one that Visible() rejects, gets no entry. One without a
            // caption is listed under its id.
            Programas::Comando c = Programas::MenuDe(id);
            if (c.menu.isEmpty() || !Programas::Visible(id)) continue;
            if (c.titulo.isEmpty()) c.titulo = p->id;
            comandos.append({p->id, c});
        }
        // The frame's own menus come first in their fixed order, and others follow by first
        // appearance. If Menus() gives A and B and the commands name B, C and B, the order becomes
        // A, B, C.
        QStringList orden = Programas::Menus();
        for (const auto& [id, c] : std::as_const(comandos))
            if (!orden.contains(c.menu)) orden << c.menu;
        for (const QString& nombre : std::as_const(orden)) {
            QMenu* menu = nullptr;
            for (const auto& [id, c] : std::as_const(comandos)) {
                if (c.menu != nombre) continue;
                // Created at its first command, so a menu without visible programs is left out: in
                // the case above A gets no button.
                if (!menu) menu = addMenu(nombre);
                addCommand(menu, id, c.titulo);
                m_visibles << id;
            }
        }
    }
    sToolBar->addSeparator();
    QAction* back = sToolBar->addAction(QStringLiteral("◀ Atrás"));
    back->setObjectName(Programas::ID_ATRAS);
    connect(back, &QAction::triggered, this, [this] { Comando(Programas::ID_ATRAS); });
    QAction* fwd = sToolBar->addAction(QStringLiteral("Adelante ▶"));
    fwd->setObjectName(Programas::ID_ADELANTE);
    connect(fwd, &QAction::triggered, this, [this] { Comando(Programas::ID_ADELANTE); });
    // In an unattended mode that still builds the bar, it is shown but takes no clicks.
    sToolBar->setEnabled(!kv::modoDesatendido());
}

QStringList MDIMain::MenuVisibles() const
{
    return m_visibles;
}

void MDIMain::agregarAcceso(const QString& programName, const QString& menuName)
{
    // One entry per program, found by its object name. Showing a window that already has an entry
    // changes neither the entry nor its place.
    for (QAction* a : sAccesos->actions())
        if (a->objectName() == programName) return;
    // New entries are appended, so the first is the oldest. With 10 present, an eleventh program
    // pushes that one out and the count stays at 10.
    if (sAccesos->actions().size() >= kMaxAccesos) {
        QAction* oldest = sAccesos->actions().first();
        sAccesos->removeAction(oldest);
        oldest->deleteLater();
    }
    const mEngine::Programa* p = mEngine::Buscar(programName);
    // The caption is the registered title if there is one, then the title in the frame's table,
    // then the name handed in by the caller.
    QString titulo = p ? p->titulo : QString();
    if (titulo.isEmpty()) titulo = Programas::MenuDe(programName).titulo;
    QAction* a = sAccesos->addAction(titulo.isEmpty() ? menuName : titulo);
    a->setObjectName(programName);
    connect(a, &QAction::triggered, this, [programName] { mEngine::OpenProgram(programName); });
}

void MDIMain::quitarAcceso(const QString& programName)
{
    // actions() returns a copy of the list, so removing an action inside the loop does not disturb
    // the iteration.
    for (QAction* a : sAccesos->actions()) {
        if (a->objectName() != programName) continue;
        sAccesos->removeAction(a);
        a->deleteLater();
    }
}

// Fixed ids are handled one by one. Whatever remains is taken as a program id and opened only
// while a session is on; without one it does nothing.
void MDIMain::Comando(const QString& id)
{
    using namespace Programas;
    if (id == ID_SALIR) {
        close();
    } else if (id == ID_CALCULADORA) {
        auto* calc = new Calculadora(this);
        // No pointer to the calculator is kept, so it frees itself when closed, and each command
        // opens another one.
        calc->setAttribute(Qt::WA_DeleteOnClose);
        calc->show();
    } else if (id == ID_ACERCADE) {
        kv::MsgBox(QStringLiteral("Kronvale\nControl de asistencia\nVersión ") + kv::programVersion()
                       + QStringLiteral("\nCompilado el ") + kv::buildDate(),
                   kv::vbInformation, QStringLiteral("Acerca de Kronvale"));
    } else if (id == ID_AYUDA) {
        mEngine::SetHelp(!m_ayuda->isVisible());
    } else if (id == ID_EMPRESAENTRAR) {
        // FinSesion(true) queues the company list itself, so only the case without a session calls
        // it directly.
        if (EmpresaOn()) FinSesion(true);
        else MostrarEmpresas();
    } else if (id == ID_EMPRESAAGREGAR) {
        if (cEmpresas.Count() >= clsIni::kMaxEmpresas) {
            kv::MsgBox(QStringLiteral("El menú de empresas ya tiene el máximo de 99 empresas."), kv::vbExclamation, kTitulo);
            return;
        }
        LOG_EMPRESA wizard(cEmpresas, 0, this);
        wizard.exec();
    } else if (id == ID_EMPRESAMODIFICAR) {
        // With no company open there is no entry to edit, so the list comes up, where one can be
        // picked and modified.
        if (!m_indice) {
            MostrarEmpresas();
            return;
        }
        LOG_EMPRESA wizard(cEmpresas, m_indice, this);
        wizard.exec();
    } else if (id == ID_EMPRESAELIMINAR) {
        if (EmpresaOn()) {
            kv::MsgBox(QStringLiteral("Cierre la sesión de la empresa para quitar empresas del menú."), kv::vbInformation, kTitulo);
            return;
        }
        MostrarEmpresas();
    } else if (id == ID_ENVIARERRORES) {
        Externos::EnviarErrores();
    } else if (id == ID_ATRAS) {
        mEngine::Atras();
    } else if (id == ID_ADELANTE) {
        mEngine::Adelante();
    } else if (EmpresaOn()) {
        mEngine::OpenProgram(id);
    }
}

void MDIMain::TickConexion()
{
    if (!EmpresaOn()) return;
    // Ticks 1 to 9 return here and the tenth goes on. At 60,000 ms a tick, the connection is
    // checked every 10 minutes.
    if (++m_ticks % 10 != 0) return;
    if (AdoMain->VerifyConnection()) return;
    kv::MsgBox(QStringLiteral("Se perdió la conexión con la base de datos. La sesión se cerrará."), kv::vbCritical, kTitulo);
    // The first flag brings the company list back; the second skips the closing writes that the
    // lost connection could not take.
    FinSesion(true, true);
}

void MDIMain::closeEvent(QCloseEvent* e)
{
    // Terminal and clock-reading runs, or no company open: the program ends.
    if (kv::modoInicio() != kv::ModoInicio::Normal || !EmpresaOn()) {
        // Only Login() turns EmpresaOn() on, so a clock-reading run has just its open connection
        // to show that there is something to end.
        if (EmpresaOn() || kv::hasCompanyConnection()) FinSesion(false);
        e->accept();
        return;
    }
    QWidget* current = mEngine::Actual();
    // A program window normally sits in a subwindow, and that is what must be closed so its frame
    // goes too; one without such a parent is closed directly.
    if (current && current != Inicio) {
        // Close the current window; the history shows the previous one.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(current->parentWidget())) sub->close();
        else current->close();
        // The request was spent on the inner window, so the frame stays. Repeated closing works
        // back through the windows to the home page.
        e->ignore();
        return;
    }
    // At the home page: end the session and go back to the company menu.
    FinSesion(true);
    // The frame outlives the session. When the user then leaves the queued list, its close()
    // arrives here with the session off and the first test accepts it.
    e->ignore();
}

void MDIMain::resizeEvent(QResizeEvent* e)
{
    // the windows lay out for the visible work area first; what still does not fit scrolls
    Area->setMinimumSize(0, 0);
    // The minimum is cleared before this call because one kept from the previous size would hold
    // the area large, and the windows would lay out for room that is no longer visible.
    QMainWindow::resizeEvent(e);
    mEngine::resize();
    // Queued so that the new layout is in place before the minimum is worked out again.
    QTimer::singleShot(0, this, &MDIMain::ajustaArea);
}

void MDIMain::ajustaArea()
{
    QMdiSubWindow* sub = Area->activeSubWindow();
    QWidget* form = sub ? sub->widget() : nullptr;
    if (!form) {
        // With no window to make room for, the area goes back to following the viewport.
        Area->setMinimumSize(0, 0);
        return;
    }
    // restored from maximised or maximised again, its frame changes: the room is measured again
    connect(sub, &QMdiSubWindow::windowStateChanged, this, &MDIMain::ajustaArea,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    // the subwindow's own frame round the window, if it draws one, and the work area's round
    // the room it gives its windows
    const QSize frame = sub->size() - form->size();
    const QSize marcoArea = (Area->size() - Area->viewport()->size()).expandedTo(QSize(0, 0));
    // A form that needs 900 x 700, in a frame of 20 x 40 with 2 x 2 round the area, gives a
    // minimum of 922 x 742. Negative differences count as 0, so a form larger than its subwindow
    // does not reduce the result.
    QSize minimo = mEngine::TamanoNecesario(form) + frame.expandedTo(QSize(0, 0)) + marcoArea;
    // a restored window is reached whole, however small the subwindow lets itself be
    if (!sub->isMaximized()) minimo = minimo.expandedTo(QSize(sub->geometry().right() + 1, sub->geometry().bottom() + 1) + marcoArea);
    Area->setMinimumSize(minimo);
}
