#pragma once
// The work of the worked rest-day and holiday window, without a window: the employees whose
// day row of a date is a worked rest day (mode 1) or a worked holiday (mode 2), the marks that
// authorise them (Reg_Descanso, Reg_EsFestivo) with their process-log rows (kinds 18 and 19),
// the navigation by day rows and the printed listing of each mode.
#include "attendance/HorasExtrasFecha.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace DescansosLaborados {

inline const QString kModulo = QStringLiteral("PRO_DESAUTORIZA");

struct FilaDL {
    long empleado = 0;
    QString nombre; // "/" as blanks
    int turno = 0;
    QString incidencia;
    bool autorizado = false;
    QString usuario;
    QDateTime modificado;
};

// Whether an employee passes the chosen groupers (one character per grouper number, "S"
// chosen): an employee without any "S" never; otherwise when one chosen position of NGRUPOS is
// not "N". Nothing chosen lets everybody through.
bool pasaGrupos(const QString& elegidos, const QString& ngrupos);

// The list of the date. ccto and depto are written back normalised; ok false when one was
// refused (its message shown) or the read failed.
QList<FilaDL> RefillDescansos(int modo, const QDate& fecha, QString& ccto, QString& depto, const QString& grupos,
                              bool* ok = nullptr);

// Sets or clears the mode's mark of each employee's existing day row, with the authoriser and
// the time; a process-log row (18 or 19) only for a day row that changed, in the same
// transaction. The blocked employee is refused with its message. False when something was
// refused or failed.
bool grabar(int modo, const QDate& fecha, const QList<QPair<long, bool>>& marcas);
// The withdrawal step: clears the mark as grabar does.
bool borrarRegistros(int modo, const QDate& fecha, long empleado);

// Navigation by day rows: the next and previous dates that have any day row, the first and the
// last; invalid when none.
QDate siguiente(const QDate& desde);
QDate anterior(const QDate& desde);
QDate primero();
QDate ultimo();
bool hayDias(const QDate& fecha);

// The authorised worked rest days (mode 1) or holidays (mode 2) of the date.
bool Reporte(int modo, const QDate& fecha);

} // namespace DescansosLaborados
