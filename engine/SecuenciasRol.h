#pragma once
// Per-employee rest-day programming of the programming window: rest by weekday from a date
// on, a work/rest sequence run day by day to the end of the calendar, and the continuity that
// prolongs an employee's last sequence into a later year. Rows follow the reading rule and the
// rest-block convention written at the top of GeneraRoles.h.
#include "engine/GeneraRoles.h"

#include <QDate>
#include <QStringList>

namespace SecuenciasRol {

using GeneraRoles::MovDescansos;

// Session and company values the programming needs.
struct Opciones {
    int usuario = 0;
    bool turnoEnDesc = false;  // company setting TURNOENDESC: rows carry one shift number
    QDateTime ahora;           // write stamp; invalid = now
};

// Text columns built from the dialog's seven weekday entries (Monday first).
QString movHorarios(const QStringList& horarios);
QString movTurnos(const QStringList& turnos, bool turnoEnDesc);
// Mov_Secuencia of a run: "S" + work days, rest days, first shift, change day, second shift.
QString textoSecuencia(int diasT, int diasD, const QStringList& turnos, bool turnoEnDesc);

// The end of a sequence started from the window: 31 December of the working year (also in a
// leap year), or TOPEFECROL when that is later.
QDate finSecuencia(int anioTrabajo, const QDate& topeFecRol);

// Rows of a sequence from s (taken as the last rest day before the cycle) to e.
MovDescansos filasSecuencia(int diasT, int diasD, const QDate& s, const QDate& e, const QStringList& horarios,
                            const QStringList& turnos, bool turnoEnDesc);

// Whether the employee has rows from the date on.
bool hayProgramacionDesde(long empleado, const QDate& desde);

// The weekday generator: one row at s with the mask; rows from s on are replaced.
bool ReprocesarRolesPorempleadoPorDia(long empleado, const QDate& s, const QString& mascara, const QStringList& horarios,
                                      const QStringList& turnos, const QString& docto, const Opciones& o);
// The sequence generator with explicit dates; rows from s on are replaced. One transaction.
bool ReprocesarRolesPorempleado(int diasT, int diasD, long empleado, const QStringList& horarios, const QStringList& turnos,
                                const QDate& s, const QDate& e, const Opciones& o);

// The window's action: weekday mode when the mask is not blank, sequence mode otherwise (from
// s to e). Asks before replacing existing programming from s on; says "Generación terminada.".
bool generarRolSecuencia(long empleado, const QDate& s, const QDate& e, int diasT, int diasD, const QString& mascara,
                         const QStringList& horarios, const QStringList& turnos, const QString& docto, const Opciones& o);

// Continuity of one employee: prolongs the last complete sequence found before the year after
// the working year up to fechaFin. Messages as the window shows them (the "not found" one only
// in single-employee mode). True when rows were written.
bool continuidadEmpleado(long empleado, int anioTrabajo, const QDate& fechaFin, bool unEmpleado, const Opciones& o);
// "Generar continuidad" for the listed employees, after its question.
bool generarContinuidad(const QList<long>& empleados, int anioTrabajo, const QDate& fechaFin, bool unEmpleado,
                        const Opciones& o);

} // namespace SecuenciasRol
