#pragma once
// Rotation generation: a rotation's cycle of days worked and rested becomes its day-by-day
// calendar in [CATALOGO DE ROLES DET] and the rest-day programming rows of its employees in
// [MOVIMIENTOS DESCANSOS]; also one employee's programming by cycle or by weekday mask, the
// deletion of a range and the single-day rest toggle.
//
// Reading rule of [MOVIMIENTOS DESCANSOS] (every writer here keeps it; the engine's rest-day
// cache reads by it):
//   - a row is a change record, not a week: for a date D the row in effect is the employee's
//     row with the greatest Mov_FIni not later than D;
//   - D is a rest day when that row's Mov_Dia has "S" at D's weekday (1 Monday .. 7 Sunday);
//     any other character, a short or blank mask, reads as a work day;
//   - a row "NNNNNNN" ends every rest period: from its date nothing is programmed as rest until
//     the employee's next row;
//   - dates before the employee's oldest row take the fixed mask of the rest-day source.
// A rest block (consecutive rest days) is written as its mask row on the first rest day, with
// an "S" at the weekday of every day of the block, and a closing "NNNNNNN" row on the day after
// its LAST rest day. A block cut off by the end of the generated range closes the day after the
// range end, so none of its rest days reads as a work day.
#include "engine/DescansosSql.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

namespace GeneraRoles {

using kv::descansos::MovDescanso;
using MovDescansos = QList<MovDescanso>;

inline const QString kSinDescanso = QStringLiteral("NNNNNNN");

// Mask with an "S" at the weekday of d (a blank or short mask is first padded with "N").
QString marcaDia(const QString& mascara, const QDate& d);
QString normalizaMascara(const QString& mascara);
bool tieneDescanso(const QString& mascara);
bool esDescanso(const QString& mascara, const QDate& d);

// One day of a rotation calendar.
struct DiaRol {
    QDate fecha;
    bool descanso = false;
    int turno = 1; // which of the cycle's two alternating shifts (1 or 2)
};

// The calendar of a cycle from ini to fin: every cycle starts with its work days; the shift
// number alternates 1/2 at each new cycle. With a weekday mask (not blank) the mask decides
// the rest days and the shift stays 1.
QList<DiaRol> calendarioCiclo(const QDate& ini, const QDate& fin, int diasT, int diasD,
                              const QString& mascaraSemana = QString());

// Rows of an employee from a rotation calendar (in date order, no gaps): an opening
// "NNNNNNN" at the first date when it is a work day (filaInicial), then the rest blocks;
// without cierres (edition 123) no closing rows are written.
MovDescansos filasDeCalendario(const QList<DiaRol>& dias, bool filaInicial, bool cierres);

// One employee's rows by cycle from ini to fin: "NNNNNNN" at ini when diasT > 0, then blocks.
MovDescansos filasCiclo(const QDate& ini, const QDate& fin, int diasT, int diasD);

// One employee's rows by weekday mask from ini to fin: a row at each rest day, "NNNNNNN" at
// the first work day after each run of rest days.
MovDescansos filasPorDia(const QDate& ini, const QDate& fin, const QString& mascara);

// Context of a generation run, filled by the window from the session and company settings.
struct Contexto {
    int usuario = 0;              // session user's number
    int edicion = 0;              // customer edition code
    QString turno;                // the shift field, written into Mov_Turnos
    QString condicionSupervisor;  // supervisor restriction on [CATALOGO EMPLEADOS], empty for none
    QDateTime ahora;              // write stamp; invalid = now
};

// The context of the session: its user, the edition code and the user's supervisor restriction.
Contexto contextoSesion(const QString& turno = QString());

// Employees assigned to a rotation (all, active or not) that the session user may see.
QList<long> empleadosDelRol(int rol, const Contexto& ctx);

// The rotation window's lists, restricted by the supervisor condition: active employees of a
// rotation (rol > 0) or without one (rol 0), as (number, name with "/" shown as " ").
QList<QPair<long, QString>> listaEmpleados(int rol, const Contexto& ctx);
// Employees now assigned to the rotation (active or not) with programming from desde on, one
// employee only when empleado > 0: what the programmed-employees dialog lists.
QList<QPair<long, QString>> empleadosProgramados(int rol, const QDate& desde, long empleado, const Contexto& ctx);

// Whether programming already exists in the range: rotation mode looks at the calendar rows,
// employee mode at the rows whose effective date (Mov_FIni) lies in the range.
bool existeCalendario(int rol, const QDate& ini, const QDate& fin);
bool existeProgramacion(long empleado, const QDate& ini, const QDate& fin);

// Rotation mode: replaces the rotation's calendar in the range and regenerates every assigned
// employee from it, in one transaction. False on failure (nothing written).
bool generarRol(int rol, const QDate& ini, const QDate& fin, int diasT, int diasD, const QString& mascaraSemana,
                const Contexto& ctx);
// Regenerates the employees of a rotation from its stored calendar in the range (ReprocesarRoles).
bool reprocesarRoles(int rol, const QDate& ini, const QDate& fin, const Contexto& ctx);
// Employee mode by cycle or by weekday mask (one transaction each).
bool reprocesarRolesPorEmpleado(long empleado, const QDate& ini, const QDate& fin, int diasT, int diasD,
                                const Contexto& ctx);
bool reprocesarRolesPorEmpleadoPorDia(long empleado, const QDate& ini, const QDate& fin, const QString& mascara,
                                      const Contexto& ctx);

// Deletes the programming of the range: rotation mode (empleado 0) the calendar rows and the
// rows of every assigned employee, employee mode the employee's rows. One transaction.
bool borrarPrograma(int rol, long empleado, const QDate& ini, const QDate& fin, const Contexto& ctx);

// The rest mask in effect for the employee on d ("NNNNNNN" with no row), and whether a row
// starts exactly on d.
QString mascaraVigente(long empleado, const QDate& d, bool* filaEnFecha = nullptr);

// Turns one date into a rest day or back into a work day without touching any other date:
// writes (d, mask in effect with d's weekday toggled) and, unless a row already starts on
// d + 1, (d + 1, the mask that was in effect on d + 1). Returns the new state of d (true = rest),
// or std::nullopt on failure.
std::optional<bool> alternarDescanso(long empleado, const QDate& d, const Contexto& ctx);

// The per-employee window's double click on d, the cell showing a rest day (esDescanso) or not:
// a rest day becomes a work day by deleting the row that starts on d, and with conTurno a row
// "NNNNNNN" carrying ctx.turno takes its place; a work day becomes a rest day by a row on d
// marking d's weekday (from then on), replacing an all-"N" row there, carrying the shifts and
// hours in effect; a row with rest days already starting on d is left alone. Returns the new
// state of d (true = rest), or std::nullopt on failure.
std::optional<bool> alternarDiaEmpleado(long empleado, const QDate& d, bool esDescanso, bool conTurno, const Contexto& ctx);

// The generate command of the rotation window with its questions (rotation or employee mode). verificarProgramados asks the programmed-employees dialog and returns
// true when the user cancels there. False when stopped or failed.
struct PeticionGenerar {
    int rol = 0;
    long empleado = 0;
    QDate ini, fin;
    int diasT = 0, diasD = 0;
    QString mascaraSemana; // pending weekday mask (blank outside that tool)
    bool modoEmpleado = false; // the last list used was an employee list
};
bool comandoGenerar(const PeticionGenerar& p, const Contexto& ctx,
                    const std::function<bool(int rol, const QDate& ini)>& verificarProgramados = {});
// The delete command with its questions.
bool comandoBorrar(int rol, long empleado, bool modoEmpleado, const QDate& ini, const QDate& fin, const Contexto& ctx,
                   const std::function<bool(int rol, const QDate& ini, long empleado)>& verificarProgramados = {});

// Whether the shift or the rotation is still referenced (employees, rotations, programming),
// with the Spanish reason; used before deleting them.
bool rolEnUso(int rol, QString* motivo = nullptr);

} // namespace GeneraRoles
