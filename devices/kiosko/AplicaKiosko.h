#pragma once
// What an authorisation taken from the kiosk writes into the company database: justified
// lateness, a vacation (stored and marked on the day rows), an incidence, a sanction. Each call
// is one transaction; an earlier kiosk import of the same employee and days is replaced, never a
// locally captured row.
#include <QDate>
#include <QString>

namespace kv::kiosko {

// The comment that marks incidence rows written from the kiosk.
inline const QString kComentarioKiosko = QStringLiteral("Autorizado-Kiosko");

// One row in [REGISTRO RETARDOS JUSTIFICADOS] per day from ini on, after clearing those days.
bool justificarRetardos(long emp, const QDate& ini, int dias, const QString& modulo);
// The vacation of dias days from ini: the old one of that first day goes, the row is stored and
// both marks of every day of the span are written. ultimo is the employee last written to
// the process log (type 12), updated.
bool aplicarVacacion(long emp, const QDate& ini, double dias, long& ultimo, const QString& modulo);
// One incidence row of kind concepto per day (dias days from ini) with the times and hours
// given, after removing earlier kiosk rows of ini..fin; marcar sets Reg_esPEsp on the day rows
// of those days that exist.
bool aplicarIncidencia(long emp, const QDate& ini, const QDate& fin, int dias, int concepto, int hInicio, int hFin,
                       double horas, bool marcar, const QString& modulo);

} // namespace kv::kiosko
