#pragma once
// Partial absences of the employees paid by department, without the window: the rows of their
// grid, the checks while typing, the save and delete of [REGISTRO FALTAS PARCIALES] with the
// days' Reg_esPar marks, and the printed pay table by department.
#include "core/FiltroEmpleados.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class sPrinter;

namespace FaltasParciales {

// One grid row: first day (column 1), days (2), department (3), "I"/"J" (4), the row-changed
// mark (5), the first day as read (6); plus the days and department as last read or saved, so
// that a shortened row releases its dropped days and a moved department leaves no old row.
struct Fila {
    QDate fecha;
    int dias = 0;
    QString depto;
    QString tipo = QStringLiteral("I");
    bool cambiada = false;
    bool fechaCambiada = false;
    bool diasCambiados = false;
    bool deptoCambiado = false;
    bool tipoCambiado = false;
    QDate fechaLeida;
    int diasLeidos = 0;
    QString deptoLeido;
    bool tieneEntrada() const;
};

// Tells the day-row marks that partial absences keep Reg_esPar set (once at start-up).
void registraCobertura();

// Whether the employee has rows in the pay table by department (false when the read fails).
bool EmpleadoDiferido(long empleado);
// The type a new row starts with: "J", and not changeable, when payroll type 1 is weekly ("S");
// else "I".
QString tipoInicial(bool* cambiable);
// The date editor: refused, with the information box, for an employee outside the pay table.
bool validarFecha(long empleado, const QDate& fecha);
// The department editor of row fila (1-based): the warnings, in order; refused when any.
QStringList validarDepto(const QList<Fila>& filas, int fila, const QDate& fecha, const QString& depto);

QList<Fila> leer(long empleado);
// Saves the changed rows, each with its marks in one transaction; false at the first failure,
// which leaves that row and the later ones changed.
bool grabar(long empleado, QList<Fila>& filas, int* escritas = nullptr);
// Deletes row fila and releases its days (Reg_esPar stays where another absence covers the day).
bool borrar(long empleado, const QList<Fila>& filas, int fila);

// A line of the pay table by department.
struct Renglon {
    long ntrab = 0;
    QString nombre;
    int depto = 0;
    QString descripcion;
    double sueldo = 0;
    double dias = 0;
    long musuario = 0;
    QString usuario;
    QDate fecha;
    QString modificado;
};
// The pay table of the employees the user may see, by employee and department.
QList<Renglon> tabulador(const kv::FiltroEmpleados::Derechos& derechos = kv::FiltroEmpleados::Derechos::sesion());
// Prints the listing (nothing for no rows); *lineas: the employee lines printed.
bool Reporte(sPrinter& p, const QList<Renglon>& renglones, const QString& titulo, int* lineas = nullptr);

} // namespace FaltasParciales
