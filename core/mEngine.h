#pragma once
// The navigation engine: maps program ids to windows, opens them inside the main window's work
// area and keeps the back/forward history. Every area adds its windows to the program-id table
// through its registration entry (core/Registro.h), called once at start-up:
//
//   r.programa("VA_CATTUR", [] { return new VA_CATTUR; }, mEngine::Ventana, kv::menu::Catalogos,
//              "Catálogo de turnos");
//
// A creator may look at the edition code or the session user and build another window for the
// same id; returning nullptr opens nothing. Windows call mEngine::Terminar(this) when they close.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>

class QMdiArea;

namespace mEngine {

enum Apertura {
    Ventana, // inside the main window, in the history
    Modal,   // modal, outside the history
};

using Creador = std::function<QWidget*()>;

struct Programa {
    QString id;
    Creador crear;
    Apertura apertura = Ventana;
    int modo = 0;              // handed to the window's setVupsi when above 0
    QString descripcion;       // window title and history text ("" = the window's own title)
    QString menu;              // toolbar menu that offers it ("" = not on the toolbar)
    QString titulo;            // toolbar caption
    std::function<QString()> tituloSegun; // the caption of the open company (its edition), when it gives one
    std::function<bool()> visible; // further condition for the toolbar (edition, modules...)
};

// Adds (or replaces) a program id. The full form takes every field; the short forms are for
// windows opened by id only.
void Registrar(const Programa& p);
void Registrar(const QString& id, Creador crear, Apertura apertura = Ventana, int modo = 0);
const Programa* Buscar(const QString& id);
QStringList Programas(); // ids in registration order

// Opens the window of a program id; false when the id is unknown or no window was made.
bool OpenProgram(const QString& programId, const QString& menuName = QString());

// Values for a window's controls by object name, e.g. {{"stxt(2)", 15}, {"stxt(8)", QDate(...)}}.
using Valores = QList<QPair<QString, QVariant>>;
// Opens a program id with its selection boxes filled: a window already open gets the values too.
// titulo, when given, replaces the program's title. The values go in once the window is built, so
// they win over the defaults it sets itself.
bool OpenProgram(const QString& programId, const Valores& valores, const QString& titulo = QString(),
                 const QString& menuName = QString());
// Puts each value in the window's control of that name: a text field's Text, a check box's Value.
// False when a name matches no such control (the others are still filled).
bool Preestablecer(QWidget* form, const Valores& valores);
// Shows a window inside the main window and records it in the history under programName
// ("&" removed; an empty menuName takes programName). The settings are read again first (the
// reload hook) and a mode above 0 goes to setVupsi; a window with an invokable resize(int,int)
// gets the work area's inner width and height in pixels, and its own size again whenever its
// subwindow changes size; the subwindow, shown maximised, restores to the window's own size
// (see TamanoNecesario) within the work area; a catalogue window's record bar that has
// not read a record yet gets InitData once the window is shown.
bool show(QWidget* form, const QString& description, const QString& programName, const QString& menuName = QString(),
          int mode = 0);
// Called when a program window closes: takes it off the history and reactivates the current entry.
void Terminar(QWidget* form);
// Closes the windows of the history above the home page; with closeCurrent false the current
// window stays.
void InicializarFormas(bool closeCurrent);
// The titles of the windows InicializarFormas(closeCurrent) would close, in history order.
QStringList PorCerrar(bool closeCurrent);
// Asks before windows close, naming them (closing drops what they hold unsaved): para + " se
// cerrarán las ventanas abiertas:", the list, and conNo, what No leaves as it is. True without a
// question when the list is empty, else when the user answers Yes.
bool ConfirmaCierre(const QStringList& ventanas, const QString& para, const QString& conNo, const QString& titulo);
void CerrarTodaslasFormas();
// Room a window needs to show what it holds: a laid-out window's least size, else its controls'
// extent. The work area grows to it (and scrolls); a window restored from maximised never
// comes back smaller.
QSize TamanoNecesario(const QWidget* form);
// Lays the current window out again after the main window changed size (its resize(int,int)).
void resize();
// Shows or hides the side help panel.
void SetHelp(bool visible);

bool Atras();
bool Adelante();
bool PuedeAtras();
bool PuedeAdelante();
QWidget* Actual();          // current window (the home page at the start)
int Posicion();             // index of the current entry, 0 = home page
QStringList Historial();    // program names of the entries, home page first
bool Cerrando();            // the engine itself is closing windows

// ---- the host (the main window, or a test) ---------------------------------------------------
void setArea(QMdiArea* area);
QMdiArea* area();
void setInicio(QWidget* home);
// Run by show and Terminar while a company is open (change counters, company settings).
void setRecarga(std::function<void()> fn);
// Told after a window entered the history (the quick-access bar lists it).
void setAlMostrar(std::function<void(const QString& programName, const QString& menuName)> fn);
// Told after the last window of a program left the history (closed), so its shortcut goes too.
void setAlCerrar(std::function<void(const QString& programName)> fn);
void setAyuda(std::function<void(bool)> fn);
// Forgets every window and the history (the host is going away).
void Reiniciar();
// The program ids that open while nobody is signed in (a kiosk or clock station's screens);
// every other id waits for the sign-in. Reiniciar empties the list.
void PermitirSinSesion(const QStringList& programIds);

} // namespace mEngine
