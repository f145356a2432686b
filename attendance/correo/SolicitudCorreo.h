#pragma once
// Schedule-change and supervisor requests that supervisors send by mail (edition 1): the mail
// settings, the shift-code and supervisor lists the requests name, the check of one request
// workbook and its import into the rest-day programming and the employee file. Window-free: the
// mailbox run and the request window share it, and both watch the same Salida.
//
// A request workbook (several sheets allowed) has a header row whose first cell is "EMPLEADO";
// column A the employee, C the date dd/mm/yyyy from which the change applies, D the rest days
// as day names separated by "," (when the sheet has a "DESCANSO" title), and the columns titled
// "HORARIO" (a shift code of the list) and "SUPERVISOR" (the new supervisor's address). The first
// sheet decides the kind: with a "SUPERVISOR" title it assigns supervisors, else it changes
// schedules. The answer (result texts, yellow errors, the cyan boxed "Resultado" title) is
// written into the workbook itself; an old .xls is answered as an .xlsx made from it beside it,
// which keeps what XlsReader::saveAsXlsx keeps (every value, formulas with their results,
// merges, number formats, fonts, fills, borders, column widths).
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace SolicitudCorreo {

inline constexpr int kTipoCambioHorario = 1;
inline constexpr int kTipoSupervisor = 2;

// ---- mail settings (company setting CAMHOREMAIL, seven fields joined by "|") ----
struct ConfCorreo {
    QString servidor;   // 0
    int usaSsl = 0;     // 1
    QString usuario;    // 2: also the sender address of the replies
    int puerto = 0;     // 3: port of the sending server
    QString contrasena; // 4: in clear in memory; stored sealed
    QString copias;     // 5: copy addresses separated by ","
    int modoPruebas = 0; // 6: may be missing in older values
    QString autenticador; // 7: authserv-id of the company's receiving server (RFC 8601); may be missing
};
// Splits a stored value: a blank value leaves c untouched; fields 6 and 7 only when present. A sealed
// password is opened, an older clear one is taken as it is.
void DesglosaConfCorreo(const QString& valor, ConfCorreo& c);
// Reads the company setting into c.
void DesglosaConfCorreo(ConfCorreo& c);
// The stored form: the password sealed (an empty password stays empty).
QString textoConfCorreo(const ConfCorreo& c, QString* error = nullptr);
bool guardarConfCorreo(const ConfCorreo& c, QString* error = nullptr);

// ---- lists (long settings IMPTLIST and SUPLIST) ----
struct HorarioCorreo {
    QString codigo;      // the text by which requests name the shift
    long clave = 0;      // Clave of [CATALOGO TURNOS]
    QString descripcion; // the shift's name (shift cache), display only
    QString descanso;    // default rest mask ("NNNNNSS"), may be empty
};
struct SupervisorCorreo {
    long clave = 0;  // the supervisor's user number (NSUP1..3 of the employee file)
    QString nombre;  // short name, from the user catalogue when loaded
    QString correo;
};

QList<HorarioCorreo> parseHorarios(const QString& texto);
QString textoHorarios(const QList<HorarioCorreo>& lista);
QList<SupervisorCorreo> parseSupervisores(const QString& texto);
QString textoSupervisores(const QList<SupervisorCorreo>& lista);
// The stored lists, with the shift names and the users' short names filled in.
QList<HorarioCorreo> cargarHorarios();
QList<SupervisorCorreo> cargarSupervisores();

// First match from the top, as the window's grids list them.
long buscarHorario(const QList<HorarioCorreo>& l, const QString& codigo); // codes compared upper-cased; 0 when none
QString buscarCodigoHorario(const QList<HorarioCorreo>& l, long clave);
QString buscarDescansoHorario(const QList<HorarioCorreo>& l, long clave);
long buscarSupervisor(const QList<SupervisorCorreo>& l, const QString& correo); // trimmed, upper-cased; 0 when none
QString buscarNombreSupervisor(const QList<SupervisorCorreo>& l, long clave);

// ---- rest days ----
// 1 (Monday) .. 7 (Sunday) from the first three letters upper-cased ("LUN".."DOM"); 0 otherwise.
int getNumeroDia(const QString& palabra);
// The names of the rest days of a mask ("Lunes,...,Domingo"), in weekday order; empty for none.
QString nombresDiasDescanso(const QString& mascara);
// The mask of a rest text: one "S" per day word separated by ","; false when a word (or the
// whole text) is no day name.
bool mascaraDescanso(const QString& texto, QString& mascara);

// ---- what a run shows: log lines and movement rows ----
struct Movto {
    long empleado = 0;
    QString nombre;
    QDate fecha;
    QString tipo; // "Cambio de Horario" or "Cambio de día de desc"
    QString anterior;
    QString nuevo;
    QString usuario;
};
class Salida {
public:
    // Each receives what is added, as it is added (the window shows it at once).
    std::function<void(const QString&)> alRenglon;
    std::function<void(const Movto&)> alMovto;
    std::function<void(int)> alAvance; // one call per sheet row walked

    void log(const QString& renglon);
    void agregaMovto(const Movto& m);
    void avance();
    void limpiar();
    const QStringList& renglones() const { return m_renglones; }
    const QList<Movto>& movtos() const { return m_movtos; }

private:
    QStringList m_renglones;
    QList<Movto> m_movtos;
    int m_avance = 0;
};

// ---- one request workbook ----
struct Validacion {
    // Per sheet, index 0 = first sheet: column of the "HORARIO", "DESCANSO", result and
    // "SUPERVISOR" titles, 0 when absent.
    QList<int> colHorario, colDescanso, colResultado, colSupervisor;
    int tipo = kTipoCambioHorario;
    QStringList problemas; // at most 1000
    int ultimaFila = 0;    // last row reached, for a progress bar
};
// Reads the workbook and collects every problem (unknown shift code or employee, a rest-day
// word that is no day name, an empty rest day under "DESCANSO"). Interactive: each problem is
// shown in a box instead. False when there is no path or the workbook cannot be read (the
// reason is the last problem, or shown when interactive).
bool Validar(const QString& archivo, bool interactivo, const QList<HorarioCorreo>& horarios, Validacion& v);

struct Importacion {
    bool ok = false;
    int actualizados = 0;
    int observaciones = 0;
    QString respuesta; // the answered workbook (the request itself, or the .xlsx made from a .xls)
    bool desdeXls = false; // the answer is that .xlsx: its mail says what it keeps
    QString error;     // why nothing was written
};
// Imports a validated request for the supervisor (user number and name) who sent it: rest-day
// rows, employee flags and supervisors in one transaction, then the result texts into the
// workbook. A failure writes nothing and leaves the workbook as it came. `antesDeConfirmar`, when
// given, runs inside the transaction with the answer made; false from it undoes everything.
Importacion importarSolicitud(const QString& archivo, const Validacion& v, const QList<HorarioCorreo>& horarios,
                              const QList<SupervisorCorreo>& supervisores, long usuario, const QString& nombreUsuario,
                              Salida& salida, bool sinPantalla = true,
                              const std::function<bool(const Importacion&)>& antesDeConfirmar = {});

// The window's own file import: fixed columns (A employee, C date, D rest days, E shift code),
// no titles read, employees not looked up; rows are added or updated for the user given. One
// transaction: a rest-day text that is no day name stops it with nothing written (error set).
struct ImportacionArchivo {
    bool ok = false;
    int agregados = 0;
    int actualizados = 0;
    QString error;
};
ImportacionArchivo importarArchivo(const QString& archivo, const QList<HorarioCorreo>& horarios, long usuario,
                                   Salida& salida);
// The closing message of that import; empty when nothing was written.
QString mensajeImportacion(int agregados, int actualizados);

} // namespace SolicitudCorreo

class sPrinter;

namespace SolicitudCorreo {

// The printed lists of the request window.
void imprimirHorarios(sPrinter& p, const QList<HorarioCorreo>& lista);
void imprimirSupervisores(sPrinter& p, const QList<SupervisorCorreo>& lista);

// "Relación de horarios": for every employee with day rows from the date on, the catalogue
// shift whose scheduled entry his punches follow most closely (earliest average arrival margin,
// then the least overtime) and the rest days his worked weekends leave. Printed and returned.
struct SugerenciaHorario {
    long empleado = 0;
    QString nombre;
    long turno = 0;
    QString descanso;
};
QList<SugerenciaHorario> relacionHorarios(sPrinter& p, const QDate& desde);

} // namespace SolicitudCorreo
