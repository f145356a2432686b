#pragma once
// Medical incapacities of [REGISTRO VACACIONES] (REG_TIPOMOVTO 1): the code tables of kinds,
// sequels and controls, the checks of a row against the employee's other rows, and the save and
// delete of one row with its day-row marks, audit rows and process-log row. No window needed.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class IncapacidadesNomina;

namespace Incapacidades {

// A list entry: its text and its code (the list's item data).
struct Entrada {
    QString texto;
    int codigo = 0;
};

// The kinds in list order: the standard window's and the one of edition 751.
const QList<Entrada>& tipos();
const QList<Entrada>& tiposZeltamora();
// Sequel codes 0..9 and control codes 0..9 with their texts.
const QList<Entrada>& secuelas();
const QList<Entrada>& controles();

// Text of the kind with that code; empty when the list lacks it.
QString BuscarTipoInc(int codigo, const QList<Entrada>& lista = tipos());
// Code of the kind whose text (trimmed, any case) matches; 0 when none.
int RegresaIndex(const QString& texto, const QList<Entrada>& lista = tipos());
// The sequel text a row shows: empty for kind 3, and for sequel 0 with kinds 1, 7, 3 and 11.
QString Secuela(int tipo, int codigo);
QString CONTROL(int codigo);
int RegresaIndexSecuela(const QString& texto);
int RegresaIndexControl(const QString& texto);

// The control entries offered for a key (a sequel code, 1 general illness, 20 maternity); the
// editor spells controls 4 to 6 with two trailing blanks.
QList<Entrada> LlenarListaControl(int clave);
// Which editors a kind enables, and the key its control list is filled with (-1: left empty).
bool secuelaHabilitada(int tipo);
bool controlHabilitado(int tipo);
int claveControl(int tipo, int secuela);

// The payroll product's code of a kind, and its date number (ddmmyy as an integer).
int tipoNomina(int tipo);
long date2Num(const QDate& d);

// Another row of the grid as the overlap checks see it.
struct Periodo {
    QDate captura;
    QDate inicio;
    double dias = 0;
    QDate fin() const { return inicio.addDays(qint64(dias) - 1); }
};
// The answer of a check: a warning to show (empty for none) and whether the value is refused.
struct Aviso {
    QString texto;
    bool rechaza = false;
};
// A start date against the other rows: the first one whose range holds it decides.
Aviso validaInicio(const QList<Periodo>& otros, const QDate& valor);
// The days of a row starting on inicio against the other rows.
Aviso validaDias(const QList<Periodo>& otros, const QDate& inicio, double dias);
// A series number already stored for another incapacity (another employee, or another capture
// or start date of this one); the warning refuses it. Empty series are not checked.
Aviso validaSerie(const QString& serie, long empleado, const QDate& captura, const QDate& inicio,
                  const QList<Periodo>& otros, const QStringList& seriesOtros);

// One row of the window as the save sees it.
struct Fila {
    QDate captura;
    QDate inicio;
    double dias = 0;
    QDate fin;
    int tipo = 0;
    QString textoTipo; // as the list shows it (its seventh character on goes to the audit)
    int secuela = 0;
    int control = 0;
    long nomina = 0;
    QString serie;
    QString comentario;
    QString docto;
    QDate inicioPrevio; // start and end as last read or saved; invalid for a new row
    QDate finPrevio;
    bool marcaM = false; // changed after its capture
    // Which cells changed since the row was read or saved.
    bool cTipo = false, cSecuela = false, cControl = false, cInicio = false, cDias = false, cSerie = false;
};

// How the save differs by edition.
struct Opciones {
    bool conComentario = false; // REG_COMENTARIO and REG_DOCTO from the row (else empty)
    IncapacidadesNomina* nomina = nullptr; // the push to the payroll database; none = no push
    long empresaNomina = 0;                // NEMP of the employee
};

// Saves one row: the entry, its day-row marks, its audit rows and (when primera) the
// process-log row in one transaction; then, outside it, the push. False (nothing written)
// when the transaction failed; a failed push never undoes the save. On success the row's
// previous dates take the saved ones and its changed flags are cleared.
bool grabar(long empleado, Fila& f, const QDateTime& momento, bool primera, const Opciones& o);
// Deletes the incapacity keyed by employee, capture and start date, writes audit row 93 and
// releases its days (each flag recomputed from the entries that remain), in one transaction;
// then removes it from the payroll database.
bool borrar(long empleado, const QDate& captura, const QDate& inicio, double dias, const Opciones& o);

// Marks the days from inicio to fin (pay flag on pago), or releases them (releasing=true).
// With previous dates, releases what the row no longer covers. empleado > 0.
bool ActualizaMovimientos(const QDate& inicio, const QDate& fin, const QDate& inicioPrevio, const QDate& finPrevio,
                          bool liberando, const QDate& pago, long empleado);

// The incapacities from 1 January of the year on checked against the day rows: the report
// lines of the ones with days missing their mark ("de menos") or followed by a marked day that
// no later incapacity of the employee explains ("de mas").
QStringList verificaConsistencia(int anio);

// Tells the day-row marks which incapacities still cover a day (Reg_esInc) and start on it
// (Reg_PagarIncapacidad), so that a release keeps the marks of the incapacities that remain.
void registraMarcas();

// Company-wide settings of edition 751's deletion check: the approver whose password unlocks a
// deletion (24 by default) and the first user number that needs it (20 by default).
int usuarioAutoriza();
int usuarioDesdeClave();
// Whether a user must type the approver's password to delete.
bool requiereClave(int usuario);
// The approver's password check: false when the approver has no password or the typed one does
// not verify against the approver's login hash.
bool claveAutorizada(const QString& tecleada);

} // namespace Incapacidades
