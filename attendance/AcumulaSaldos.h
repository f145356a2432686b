#pragma once
// Overtime taken as time for time: the list of the days of a payroll period on which employees
// worked overtime, with the hours authorised and the hours to accumulate, and, when asked, the
// crediting of those hours to the employees' time-for-time balance of the company's year
// (one hour-bank movement per day and the period recorded as accumulated). The same list, for
// one supervisor's employees and a range of dates, is the listing an e-mail request gets as a
// PDF and an .xlsx workbook. Everything here needs no window.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class sPrinter;

namespace AcumulaSaldos {

// The payroll types in use (company setting ITPTIP), as (name, type 1..5).
QList<QPair<QString, int>> tiposNomina();

struct Periodo {
    int numero = 0;
    QString nombre;
    QDate inicio, fin;
    int mes = 0;
    bool acumulado = false; // recorded in [Historico de Periodos Saldos] for the company's year
};
// The periods of a payroll type in number order, each marked when accumulated in the company's
// current year (IGEANO).
QList<Periodo> cargarPeriodos(int tipo);
// Whether the period was accumulated in that year.
bool periodoAcumulado(int anio, int tipo, int numero);

enum Orden { Numerico = 1, Alfabetico = 2, Departamental = 3 };

struct Parametros {
    int tipo = 0;    // payroll type
    int periodo = 0; // period number of that type
    // Selection texts ("1,3,5-12"); written back as understood.
    QString nomina, turno, empleados, cctos, deptos;
    long supervisor = 0; // a user number: his employees only (0: anyone's)
    int adicional1 = 0, adicional2 = 0;
    int orden = Numerico;
    bool acumular = false;
    // Listing mode: the range replaces the period's, every payroll type is listed, the report
    // goes without preview to the PDF and the rows also to the workbook.
    bool listado = false;
    QDate desde, hasta;
    QString pdf, excel;
};

struct Resultado {
    bool ok = false;         // the report ran to its end (and, when asked, the credits were saved)
    bool acumulado = false;  // something was credited and the period recorded
    int dias = 0;            // days printed
    double extras = 0, autorizadas = 0, porAcumular = 0; // grand totals
    QStringList avisos;      // messages of the run (employees without a hire movement)
};

// Runs the report (and the accumulation when asked). Messages that stop it go to the message
// box; a failed write undoes every credit of the run.
Resultado Reporte(sPrinter& p, Parametros& par);

// The listing of a supervisor's employees for a range, ordered by name, into a PDF and a
// workbook; nothing is credited. tipo is the payroll type whose period list the window shows.
Resultado Reporte_Leer(long supervisor, const QDate& desde, const QDate& hasta, const QString& pdf, const QString& excel,
                       int tipo = 0);

// SALDO of the employee's annual balance of that year and kind; 0 when none.
double ConsultaSaldoHorasTE(long empleado, int anio, int tipo);
// Adds hours to ACTUAL and SALDO of the annual balance (a new row when none). False on a failed write.
bool ActualizaSaldo(int anio, long empleado, int tipo, double horas);
// The time-for-time movement of one accumulated day: the day's earlier accumulation movement
// is rewritten; otherwise a new movement takes the next free consecutive of the employee and
// date, so a reset or a permit of that day is never overwritten. Saldo = the balance of anio.
bool ActualizaMovimientos(long empleado, const QDate& dia, double horas, int anio);
// Records the period as accumulated (update, else insert).
bool AgregaPeriodo(int anio, int mes, int tipo, int numero, const QString& nombre, const QDate& ini, const QDate& fin);

// ---- The annual balance file of this window ----
// Comma-separated, a title line first, then per line: 0 year, 1 previous, 2 current, 3 used,
// 4 cancelled, 5 balance, 6 employee, 7 balance kind.
struct Importacion {
    int importados = 0;
    QStringList avisos; // employees not found, one message each
};
// Writes each line's row of [SALDOS ANUALES] (year, employee, kind, unit 0) as given, with FECHA
// now and the session user. A malformed line stops the import before anything is written
// (message naming the line); an employee missing from the file, or not one the user may handle,
// is reported and skipped. All lines are one transaction. False when nothing was imported
// because of an error.
bool importarArchivo(const QString& archivo, Importacion* r = nullptr,
                     const std::function<void(const QString&)>& progreso = {});

} // namespace AcumulaSaldos
