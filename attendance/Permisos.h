#pragma once
// Permits and sanctions of one employee, without the window: the rows of the three grids, the
// checks made while a date or a number of days is typed, and the save and delete of entries of
// [REGISTRO PERMISOS] with their day-row marks and audit pairs.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace Permisos {

// Kinds as REG_TIPOMOVTO stores them.
enum Tipo { SinGoce = 1, ConGoce = 2, Sancion = 3, Parcial = 4 };

// One grid row: start date (column 1), days (2), end date (3), the row-changed mark (4), the end
// as last read or saved (5), and the changed flags of cells 1 to 3.
struct Fila {
    QDate fecha;
    int dias = 0;
    QDate finGuardado;
    bool cambiada = false;
    bool fechaCambiada = false;
    bool diasCambiados = false;
    bool finCambiado = false;
    bool tieneEntrada() const;
    QDate fin() const;
};

// Start + days - 1; invalid without a start or with fewer than one day.
QDate fechaFinal(const QDate& inicio, int dias);
// A date as the grids and messages show it.
QString texto(const QDate& d);
// The audit types of a new entry of the kind (start date, days): 85/86, 87/88, 89/90.
int auditoriaFecha(int tipo);

// The messages the date editor raises for fecha typed in row fila (1-based) of the kind's grid,
// in the order they are shown; the value is refused when there is any. otra: the rows of the
// other permit grid (without pay against with pay and back; none for sanctions).
QStringList validarFecha(int tipo, const QList<Fila>& filas, int fila, const QList<Fila>& otra, const QDate& fecha);
// The days editor for row fila starting on inicio: false when refused, with the message to show
// (none for a count outside 1 to 99, which the editor itself does not take).
bool validarDias(int tipo, const QList<Fila>& filas, int fila, const QDate& inicio, int dias, QString* mensaje);

// The employee's entries of one kind in date order, with their end as read in finGuardado.
QList<Fila> leer(long empleado, int tipo);

// Saves the changed rows of a grid, each row with its marks and audit pair in one
// transaction. A row that fails is rolled back and stays changed, and the rows after it are
// not tried; false then. *escritas counts the rows saved.
bool grabarFilas(long empleado, int tipo, QList<Fila>& filas, int* escritas = nullptr);
// Deletes one entry and releases its days (each flag recomputed from what remains), in one
// transaction.
bool borrar(long empleado, int tipo, const QDate& fecha, int dias);
// The process-log row of a save (INFO1 0 for permits and sanctions, 1 for partial absences).
bool bitacora(long empleado, int info1);

// Tells the day-row marks which entries keep Reg_esPer, Reg_esSan and Reg_esPar set (once at
// start-up; partial absences register their own table).
void registraCoberturas();

// The capture label of a permit without pay: "Capturado el ... Por: ..." or empty.
QString capturadoPor(long empleado, const QDate& fecha);

} // namespace Permisos
