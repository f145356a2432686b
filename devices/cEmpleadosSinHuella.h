#pragma once
// The employees of the employee file who are not users of a clock: the list compared against
// the clock's users, and its printed report.
#include <QString>
#include <QStringList>
#include <QVector>

namespace kv::devices {

class cConsolaRelojes;

namespace EmpleadosSinHuella {

struct Filtros {
    int orden = 1;   // 1 numeric, 2 alphabetic, 3 by payroll type, cost centre and department
    int estatus = 1; // 1 active, 2 terminated, 3 all
    // Selection texts such as "1,3,5-12"; each is written back cleaned.
    QString empleados, cctos, deptos, nominas, puestos, turnos, clases;
};

// The employees of the filter not found among the clock's users (texts whose leading integer is
// the user number, elements 1..cuenta), each as "NNOMI CC DD|NTRAB|name"; saves the order as
// REP_ORDEN. ok is false when a selection holds anything but numbers, commas and dashes, or the
// read failed.
QStringList Reporte(const QVector<QString>& usuarios, qint32 cuenta, Filtros& f, bool& ok);

// Prints the list under the clock text; an empty list gives a message instead.
void Imprimir(const QStringList& lista, const QString& reloj);

// The console's command on its connected clock row: fetches the clock's users by kind, lets the
// user filter in the dialog and prints the employees without fingerprint.
void GetEmpleadosSinHuella(cConsolaRelojes& consola, int row, QWidget* parent = nullptr);

} // namespace EmpleadosSinHuella

} // namespace kv::devices
