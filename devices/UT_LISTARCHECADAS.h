#pragma once
// Punches of one employee read from the punch backup file (header lines "[..." skipped), for the
// listing: distinct date-times in the range, ordered, grouped by date.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

namespace kv::devices::UT_LISTARCHECADAS {

// The distinct punches of the employee between the two dates (both included), in order; ok false
// when the file cannot be read.
QList<QDateTime> Checadas(const QString& archivo, long empleado, const QDate& del, const QDate& al, bool* ok = nullptr);
// The punches grouped by date, at most 100 times a date.
QList<QPair<QDate, QList<QTime>>> PorFecha(const QList<QDateTime>& checadas);

} // namespace kv::devices::UT_LISTARCHECADAS
