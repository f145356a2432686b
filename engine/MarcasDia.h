#pragma once
// The marks a capture leaves on the employee's day row ([REGISTRO MOVIMIENTOS]): one routine per
// mark. Marking sets it to 1, inserting a zero day row (with the employee's cost centre and
// department) when the day has none. Releasing never just clears it: the mark is worked out again
// from the entries that still cover the day, so deleting one of two entries keeps the other's
// mark; a day without day row stays without one.
//
// Where the covering entries live is told by the area that owns them: registraCobertura once at
// start-up (the permit, partial-absence and incapacity captures). Whole-day incidences
// ([REGISTRO INCIDENCIAS] with a kind of TIPOMOV 4 or more) are known here and always count
// for Reg_esPEsp. A mark with no source registered is cleared on release.
//
// Each routine runs on the company connection without a transaction of its own, so that the
// caller's save (entry, marks, hour bank, audit) commits or rolls back as one; false after a
// failure went to the error reporter.
#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace MarcasDia {

enum class Marca { PEsp, Per, San, Par, Inc, PagarIncapacidad };

// The day-row column of a mark ("Reg_esPEsp", ...).
QString columna(Marca m);

// Whether an entry of the source still covers the employee's day; ok false after a failure
// went to the error reporter.
using Cobertura = std::function<bool(long empleado, const QDate& fecha, bool& ok)>;
// Adds (or, under a name already given, replaces) a source of the mark.
void registraCobertura(Marca m, const QString& nombre, Cobertura fn);
void quitaCobertura(Marca m, const QString& nombre);

// marcar true sets the mark; false releases it.
bool Reg_esPEsp(long empleado, const QDate& fecha, bool marcar);
bool Reg_esPer(long empleado, const QDate& fecha, bool marcar);
bool Reg_esSan(long empleado, const QDate& fecha, bool marcar);
bool Reg_esPar(long empleado, const QDate& fecha, bool marcar);
bool Reg_esInc(long empleado, const QDate& fecha, bool marcar);
bool Reg_PagarIncapacidad(long empleado, const QDate& fecha, bool marcar);
// The same for every day from ini to fin (stops at the first failure).
bool marcaRango(Marca m, long empleado, const QDate& ini, const QDate& fin, bool marcar);

// Permit time of one day from its timed incidences, in incidence-number order: (start, end) as
// stored (hhmm * 10 + digit, 0 = none). A closed permit adds the minutes from start to end (an
// end earlier than the start adds nothing); an open one (no end) leaves its start as the day's.
struct PermisoDia {
    int minutos = 0; // Reg_MinPer
    int inicio = 0;  // Reg_IniPer
};
PermisoDia permisoDia(const QList<QPair<int, int>>& horas);

// Rewrites Reg_MinPer and Reg_IniPer of the employee's day from the day's incidences, inserting
// the day row when there is none.
bool ReprocesaIncidencia(long empleado, const QDate& fecha);

// Inserts the employee's zero day row (cost centre and department from the employee file,
// every other column 0) with the given columns set.
bool insertaDiaCero(long empleado, const QDate& fecha, const QList<QPair<QString, int>>& valores);

} // namespace MarcasDia
