#pragma once
// Days on which an employee's incidences collide (a vacation, an incapacity, a permit and a
// sanction marked on one day row, or a pre-payroll movement on a day that already carries an
// incidence). Capture windows, the terminal screens and the pre-payroll capture call the three
// entries after a save; each works out the list and, when it is not empty, hands it to the
// presenter the window layer installs (which asks whether to show it). Without a presenter the
// list is only returned.
#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace DiasConflicto {

struct Fila {
    QDate fecha;
    QString descripcion;
    bool operator==(const Fila& o) const { return fecha == o.fecha && descripcion == o.descripcion; }
};

// Standard: one row per colliding day, with the last collision that holds (table order).
QList<Fila> Doit(long empleado);
// Edition 751: one row per collision of every day of the employee, then one row for the first
// pre-payroll movement starting within ini..fin. tipo 1 incapacity, 2 vacation, other special
// permit: the kind the caller just captured.
QList<Fila> DoitZeltamora(long empleado, const QDate& ini, const QDate& fin, int tipo);
// Pre-payroll capture: the day row of that date when it carries an incidence.
QList<Fila> DoitPrenomina(long empleado, const QDate& fecha);

// The same lists without presenting them; ok false after a failure went to the error reporter
// (the list is then empty).
QList<Fila> filasDoit(long empleado, bool zeltamora, bool* ok = nullptr);
QList<Fila> filasPrenomina(long empleado, const QDate& fecha, bool* ok = nullptr);
QList<Fila> filasPrenominaMovimiento(long empleado, const QDate& ini, const QDate& fin, int tipo, bool* ok = nullptr);

using Presentador = std::function<void(const QList<Fila>& filas)>;
void setPresentador(Presentador p);

} // namespace DiasConflicto
