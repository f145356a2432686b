#pragma once
// Incidences of [REGISTRO INCIDENCIAS]: the checks of the capture window's row editors, the
// listing of a pay period, and the save and delete of one incidence with everything that follows
// it (day's permit minutes, special-permit mark, hour bank, audit rows), each one transaction.
// The mass capture goes through the same save and delete.
#include "core/tCacheIncidencias.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace Incidencias {

// Hour-bank movements of incidences are numbered from this base plus INC_REG, one per
// incidence (resets and annual balances use small numbers of their own).
inline constexpr long kConsecutivoBase = 1000;

// Minutes from start to end (hhmm numbers); a negative span runs past midnight.
int span(int inicioHhmm, int finHhmm);
// The listing's time text of a stored value (hhmm * 10 + digit): "0930", "0000" for midnight,
// "" for none.
QString regresaHora(int almacenado);
// hhmm * 10 + 2 of a typed time, 0 for none.
inline int codigo(std::optional<int> hhmm) { return hhmm ? *hhmm * 10 + 2 : 0; }

// ---- Row editor checks ----
struct Resultado {
    bool acepta = true;
    QString mensaje; // warning shown before a refusal (none for a silent one)
};
// Date editor: within the period, and a row's existing date cannot change.
Resultado validaFecha(const QDate& valor, const QDate& fechaFila, const QDate& periodoIni, const QDate& periodoFin);

struct ResultadoConcepto : Resultado {
    bool conocido = false;   // the kind is in the cache
    bool tiempos = true;     // start and end editors enabled
    bool importe = false;    // amount editor enabled
    double valor = 0;        // the amount the row gets
    bool tocado = false;     // the rule changed the row (touch it)
};
// Concept editor, for a kind (null when not in the cache), the row's amount and date, and the
// hour bank's validity window (invalid or zero dates: not set).
ResultadoConcepto validaConcepto(const tCacheIncidencias::Entrada* tipo, double importe, const QDate& fecha,
                                 const QDate& vigenciaIni, const QDate& vigenciaFin);

struct ResultadoHora : Resultado {
    bool vaciaFin = false;   // the end editor is emptied (hours 0)
    double horas = 0;        // hours of the row after the check
};
// Start editor: a blank value is refused; a span above 8 hours empties the end.
ResultadoHora validaInicio(std::optional<int> valor, std::optional<int> fin);
// End editor: for a kind that consumes the hour bank, the balance and the 30-minute minimum.
ResultadoHora validaFin(std::optional<int> inicio, std::optional<int> valor, bool consumeSaldo, double saldo);

// ---- Listing ----
struct Fila {
    QDate fecha;            // invalid on the blank row after the last day
    int concepto = 0;
    QString nombre;
    QString inicio, fin;    // "hhmm" texts
    double horas = 0;
    double valor = 0;
    QString comentario, docto;
    int reg = 0;
    int usuario = 0;
    QDateTime modificado;
    double tiempo = 0; // INC_TIEMPO as stored
    int tipo = 0;      // INC_TIPO
};
// Every day of the period, days with incidences one row per incidence (INC_REG order), and a
// blank row after the last day when the employee has incidences in it. ok false after a
// reported failure.
QList<Fila> Refill(long empleado, const QDate& ini, const QDate& fin, bool* ok = nullptr);

// ---- Save and delete ----
struct Incidencia {
    long empleado = 0;
    double tiempo = 0; // INC_TIEMPO: the hours the edition-1 window stores (0 elsewhere)
    int tipo = 0;      // INC_TIPO: the annual balance charged (edition 1)
    QDate fecha;
    int reg = 0;
    int concepto = 0;
    int inicio = 0, fin = 0; // stored codes (hhmm * 10 + 2), 0 for none
    double valor = 0;
    QString comentario, docto;
};
// Which cells the user changed; an insert writes every column whatever they say.
struct Cambios {
    bool inicio = true, fin = true, concepto = true, comentario = true, docto = true, tiempo = true;
};
// The edition-1 window: it stores INC_TIEMPO and INC_TIPO and, with USARTEC on, charges a row of
// type 1 or 2 to that annual balance of the year (one movement per incidence, numbered with
// INC_REG; a re-save gives back what the previous charge took before charging again).
struct Edicion {
    bool edicion1 = false;
    bool usarTec = false;
    int anio = 0; // year of the annual balances (IGEANO)
};
// Saves one incidence in one transaction: the row (update of the changed columns, else insert),
// the audit rows of changed times (31, 32), the process-log row when bitacora is set (type 15),
// the day's permit minutes, the special-permit mark (set for a whole-day kind, worked out again
// when a whole-day kind was replaced) and, for a kind that consumes the hour bank, its one
// movement charged by the difference from what it had charged (hours given back when the kind
// no longer consumes it). False when the employee or kind is refused or a step failed (then
// nothing is written).
bool GuardaIncidencia(const Incidencia& inc, const Cambios& cambios, double horas, tCacheIncidencias& cache,
                      bool bitacora = false, const Edicion& edicion = {});
// Deletes one incidence in one transaction: its row, the day's permit minutes, the
// special-permit mark worked out again, its hour-bank movement with the hours always given back,
// and an audit row 91. False when it did not exist or a step failed.
// In edition 1 with USARTEC on, a row charged to an annual balance is deleted only by a user of
// type 2 ("No tiene permisos para eliminar ..." otherwise), and its charge is given back.
bool BorraIncidencia(long empleado, const QDate& fecha, int reg, tCacheIncidencias& cache, const Edicion& edicion = {});
// The next free INC_REG of the employee's day.
int siguienteReg(long empleado, const QDate& fecha);
// Whether the session user may capture the kind (the user's PERMISOS_FILTRO) and handle the
// employee (cost centre, supervisor).
bool conceptoPermitido(int concepto);
bool empleadoPermitido(long empleado);

// ---- Edition 1 ----
// The type list of the affectation column: "Ninguno" 0, "Tiempo económico" 1, "Tiempo x Tiempo" 2.
QString getTipoNombre(int tipo);
int getTipoValor(const QString& texto); // exact text; 0 for anything else
// Start editor: equal times warn but are accepted (0 hours).
ResultadoHora validaInicioE1(std::optional<int> valor, std::optional<int> fin);
// End editor: the balance check for hour-bank kinds and, for every kind, a 15-minute minimum.
ResultadoHora validaFinE1(std::optional<int> inicio, std::optional<int> valor, bool consumeSaldo, double saldo);
struct ResultadoConceptoE1 : ResultadoConcepto {
    bool tipoEditable = true;  // the affectation (or document) editor
    bool horasEditable = false;
    bool bloqueado = false;    // a saved row charged to a balance keeps its times and type
    QString aviso;             // information shown, value accepted (a holiday)
};
// Concept editor of the edition-1 window: festivo is the date's holiday description ("" none),
// tipoTexto the row's affectation text and conceptoFila the concept already in the row.
ResultadoConceptoE1 validaConceptoE1(const tCacheIncidencias::Entrada* tipo, double importe, bool usarTec,
                                     const QString& festivo, const QString& tipoTexto, int conceptoFila);
// The holiday description of a date ("" when none).
QString getDiaFestivo(const QDate& fecha);

// ---- Mass capture ----
struct Masiva {
    QDate ini, fin;
    std::optional<int> inicio, fin_; // typed times (hhmm)
    int concepto = 0;
    QString comentario, docto;
    bool reemplazar = false;
    bool soloBorrar = false;
    int eleccion = 3; // 1 only days with punches, 2 only days without, 3 all
};
// Whether the employee's day row has a punch.
bool tieneMovtos(long empleado, const QDate& fecha);
// Writes (or only deletes) the incidences of the employees over the range through the single
// save and delete; employees outside the user's scope are passed over, and a kind outside the
// user's PERMISOS_FILTRO is refused (nothing written), as are its deletions. Employees done stay
// done after a failure. The count of incidences written (or deleted), -1 on a refusal or failure;
// afectados: the employees whose incidences were written or deleted.
long ProcesaIncidencias(const Masiva& p, const QList<long>& empleados, tCacheIncidencias& cache,
                        const std::function<bool()>& cancelado = {}, long* afectados = nullptr);
// The employees ProcesaIncidencias would change, for the question asked before it: those in the
// user's scope with an incidence to delete (deleting) or a day to write; -1 when a read failed.
// causas: what keeps the others unchanged (the user's scope, the dates, the punches asked for).
long EmpleadosMasiva(const Masiva& p, const QList<long>& empleados, QStringList* causas = nullptr);

} // namespace Incidencias
