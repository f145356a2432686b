#pragma once
// The deposits of an employee's electronic wallet ([Monedero Abonos]) and its balance, kept in
// NDISP1 of [Catalogo Empleados] for the club reader: deposits less the spending that outside
// systems leave in [Monedero Consumos].
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace kv::personnel::monedero {

inline const QString kModulo = QStringLiteral("VAR_SALDO");

struct Abono {
    QDate fecha;
    double abono = 0;
    int usuario = 0;
    QDateTime modificado;
};

// The employee's deposits, latest first.
QList<Abono> leer(qint64 empleado);

// Stores one deposit. An invalid original date inserts a new one; otherwise the deposit stored
// under the original date is updated (its date may change). False when the statement failed or
// the deposit was no longer there (reported to the user).
bool grabar(qint64 empleado, const QDate& original, const QDate& fecha, double abono, int usuario);

// Deletes the employee's deposit of that date: the rows deleted, -1 after a reported failure.
long borrar(qint64 empleado, const QDate& fecha);

// Stored deposits less stored spending, rounded to cents.
double saldo(qint64 empleado, bool* ok = nullptr);
// Recomputes the balance and writes it to NDISP1; false when a step failed.
bool actualizaSaldo(qint64 empleado);

// A name stored as first surname/second surname/given names (or split at blanks) shown as
// given names, first surname, second surname.
QString nombreMostrado(const QString& nombre);

} // namespace kv::personnel::monedero
