#pragma once
// The mass hour-balance assignment: lists employees by filters or from a file of employee
// numbers and, for each one, restarts the hour bank with a new balance (procedure 0), adds the
// adjustment that brings it to a new balance (1), or empties it (2). Each employee's change
// (movements and SaldoHoras) is one unit: it is written whole or not at all, and the employees
// it could not be written for are named at the end.
#include "core/FiltroEmpleados.h"
#include "engine/RolMasiva.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace GeneraHoras {

enum Procedimiento { Reiniciar = 0, Ajustar = 1, Cero = 2 };

// The mass rotation's boxes and group, and whether to list employees no longer active.
struct Filtros : RolMasiva::Filtros {
    bool bajas = false;
};

struct Empleado {
    long ntrab = 0;
    QString nombre; // "/" shown as " "
    int rol = 0, ccto = 0, dep = 0;
};

// The help text of a procedure.
QString ayuda(int procedimiento);

// Employees that meet the filters within the user's rights, by number; the selection texts are
// written back cleaned. A malformed text is refused with its message (ok false).
QList<Empleado> FillGrid(Filtros& f, const kv::FiltroEmpleados::Derechos& derechos = kv::FiltroEmpleados::Derechos::sesion(),
                         bool* ok = nullptr);
// The employees of a file of numbers (the numeric value at the start of each line; lines
// without a positive number are skipped). Numbers that are not employees the user may handle
// are left out and listed in rechazados. A name not ending in "CSV" gives "El archivo debe de
// ser un csv."; false then and when the file cannot be read.
bool LeerCsv(const QString& archivo, QList<Empleado>* lista, QStringList* rechazados,
             const kv::FiltroEmpleados::Derechos& derechos = kv::FiltroEmpleados::Derechos::sesion());

struct Datos {
    int procedimiento = Reiniciar;
    double saldo = 0;          // new balance in hours
    QDate inicio, fin;         // validity of the new balance; invalid = none
};

// Which field a refused check sends the focus to.
enum Foco { FocoNinguno, FocoFiltros, FocoSaldo, FocoInicio, FocoFin };

// The checks of the run button, in order, with their messages and questions; the last question
// asks for confirmation. False when the run stops (foco says where the focus goes).
bool Validar(const Datos& d, int empleados, Foco* foco = nullptr);
// The message a new balance under 0.50 hours gets with procedure 0 (empty when accepted).
QString validarSaldo(int procedimiento, double saldo);

struct Resultado {
    int aplicados = 0;
    QList<long> fallidos;
};
// Applies the procedure to every employee number of at least 1, in order; hoy is the movement
// date and ahora its time stamp.
Resultado Aplicar(const Datos& d, const QList<long>& empleados, const QDate& hoy = QDate::currentDate(),
                  const QDateTime& ahora = QDateTime::currentDateTime());
// "Proceso terminado." or, after failures, their count and employee numbers.
QString mensajeFinal(const Resultado& r);

} // namespace GeneraHoras
