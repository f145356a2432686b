#pragma once
// The quality bonus without a window: its settings, kept as company settings, and the employees
// who do not receive it, kept in [EMPLEADOS SIN BONO]. Lists and changes of employees keep to
// the ones the session user may handle.
#include <QList>
#include <QSet>
#include <QString>

namespace kv::personnel::BonoCalidad {

struct Ajustes {
    int concepto = 0;         // payroll concept that pays it
    double cantidad = 0;      // the bonus
    double descuentoError = 0;
    int maximoErrores = 0;    // errors discounted at most
    double sabado = 0;        // premium for working on Saturday
    double domingo = 0;       // and on Sunday
    bool activo = false;
    static Ajustes leer();
    // Writes every setting; false when one could not be written.
    bool grabar() const;
};

struct Empleado {
    long ntrab = 0;
    QString nombre; // "/" shown as blanks
    int ccto = 0, depto = 0;
    QString ccDp() const; // "001 002"
};
// The user's employees without the bonus, and those who receive it, by number.
QList<Empleado> excluidos();
QList<Empleado> reciben();
// Makes exactly `sinBono` the excluded ones among the user's employees, in one transaction;
// employees outside the user's reach keep what they had.
bool asignar(const QSet<long>& sinBono);

} // namespace kv::personnel::BonoCalidad
