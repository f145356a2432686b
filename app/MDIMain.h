#pragma once
// The main window: hosts every program window in its work area, holds the company connection
// control, the company menu, the toolbar menu, the quick-access bar, the help bar and the
// connected-users panel, and runs the start-up modes, the login and the session's end.
#include "app/Arranque.h"
#include "core/clsIni.h"

#include <QMainWindow>
#include <QMap>
#include <QTimer>

class cHelp;
class nHelpBar;
class QMdiArea;
class QMenu;
class QToolBar;
class QDockWidget;
class QScrollArea;
class nAdo;
class sPrinter;
class ctl_Usuarios;
class frmInicio;

class MDIMain : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIMain(QWidget* parent = nullptr);
    ~MDIMain() override;
    static MDIMain* instancia();

    nAdo* AdoMain = nullptr;          // the company connection control
    clsIni cEmpresas;                 // the company menu
    // A company is open with a session (the core switch the maintenance windows turn off).
    bool EmpresaOn() const;
    QToolBar* sToolBar = nullptr;     // toolbar menu
    QToolBar* sAccesos = nullptr;     // quick-access bar: the windows open in the history
    nHelpBar* nHelpBar1 = nullptr;    // help bar
    cHelp* Ayuda = nullptr;           // help panel, the library's FormHelp
    ctl_Usuarios* ctl_Usuarios1 = nullptr;
    QMdiArea* Area = nullptr;
    frmInicio* Inicio = nullptr;
    sPrinter& sPrinter1();
    // The program's folder with a trailing separator.
    static QString ProgramFolder();

    // With false no dialog is shown (unattended runs and tests drive the steps themselves).
    static void setInteractivo(bool on);
    static bool interactivo();

    // Starts in the command line's mode; false when the program is to end now.
    bool Iniciar(const Arranque::Linea& linea);
    // The company menu, then the login (interactive); false when the user left.
    bool MostrarEmpresas();
    // Opens company i of the menu: connection with the countdown, installation record. No login.
    bool AbrirEmpresa(int index);
    // Logs the user in on the open company: password, missing columns, session, menus, home.
    // A wrong password shows "La clave es incorrecta." and returns false.
    bool Login(int userId, const QString& password);
    // Ends the session (periods written, sign-in removed) and closes the company; with
    // volverAlMenu the company menu comes back.
    void FinSesion(bool volverAlMenu, bool conexionPerdida = false);
    // Terminal start: company, screen and terminal number from the text. Runs the screen.
    bool IniciarTerminal(const QString& text);
    // Clock-reading start on company i: no login, only the clock console.
    bool IniciarLeerRelojes(int index);

    void ConstruirMenu();
    QStringList MenuVisibles() const;   // program ids the toolbar offers now
    void Comando(const QString& id);    // a toolbar command
    void TickConexion();                // the 60-second timer: every tenth tick checks the connection
    void SimpleText(const QString& text);
    int empresaActual() const { return m_indice; }
    // The work area grows to the room the current window needs and scrolls in the main window.
    void ajustaArea();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void agregarAcceso(const QString& programName, const QString& menuName);
    void quitarAcceso(const QString& programName);
    void recargaCambios();

    QDockWidget* m_ayuda = nullptr;
    QScrollArea* m_desplazar = nullptr;
    QMap<QString, QMenu*> m_menus;
    QStringList m_visibles;
    QTimer m_timer;
    int m_ticks = 0;
    int m_indice = 0;
};
