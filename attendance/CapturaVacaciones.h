#pragma once
// The work of the vacation capture, without a window: the employee's seniority, entitlement and
// balance lines; the vacations of an employee; the checks applied while a row is typed; saving
// and deleting a vacation (row, history, process log and day-row marks in one transaction);
// re-marking, verification and the workbook import.
#include "engine/RutinasAsistenciaVacaciones.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class tCatClasesLaborales;
class tCatConceptos;

namespace CapturaVacaciones {

// A vacation as the capture grid holds it.
struct Vacacion {
    QDate fecha, ffin, fpag;
    double dias = 0;
    int septimos = 0;
    std::array<double, 10> cat{}; // Vac_Dias1 .. Vac_Dias10
    QString comentario;
    QString docto;
    int usuario = 0;
    QDateTime modificado;
    bool vacia() const;
    int diasSpan() const; // last day - first day + 1, 0 without both
    RutinasAsistencia::VacacionDias paraMarcar(long emp) const;
};

// The employee as the window shows him.
struct Empleado {
    long ntrab = 0;
    QString nombre; // "/" shown as blanks
    bool vigente = true;
    int nnomi = 0;
    int ccto = 0, depto = 0, clase = 0;
    QDate alta, antiguedad, baja;
};
// Reads the employee within the session user's supervisor condition; false when not found.
bool leerEmpleado(long emp, Empleado& e);
// Whether the session user may write the employee's vacations: the employee passes the user's
// supervisor condition, his payroll filter and is not his blocked employee.
bool puedeModificar(long emp);

// Seniority from the base (hire date, or the seniority date when earlier) to the termination
// date or today: whole years and the days since the last anniversary, counted inclusively.
struct Antiguedad {
    int anios = 0;
    long dias = 0;
};
Antiguedad calculaAntiguedad(const QDate& alta, const QDate& antiguedad, const QDate& baja, const QDate& hoy);
QString textoAntiguedad(const Antiguedad& a);
QString textoDerecho(double dias);
// AIMPO of [Vacaciones Saldos] (0 without a row); the second value through segundo.
double EmpleadoSaldoVacaciones(long emp, double& segundo);
QString textoSaldo(double saldo);
struct Lineas {
    QString antiguedad, derecho, saldo;
    bool conSaldo = false; // the balance line is written only with module flag 12
};
Lineas CalculaAntiguedad(const Empleado& e, const tCatClasesLaborales& clases, const QDate& hoy = QDate::currentDate());

// The employee's vacations by first day, only those starting in the year when soloAnio. A row
// without last day gets it from its counts (category days whose concept has a days attribute).
QList<Vacacion> cargar(long emp, bool soloAnio = false, int anio = 0, const tCatConceptos* conceptos = nullptr);

// What the checks read from the company and the window.
struct Ajustes {
    QDate periodoIni, periodoFin;
    bool libreDePeriodo = false; // VAC_FECHAF
    bool pagoLibre = false;      // IV_PVACCOM
    bool fraccion = false;       // VAR_FRAC
    bool edicion5 = false;
    std::array<bool, 3> oculta{}; // day categories 1..3 without concept and name (categoriaOculta)
    static Ajustes deEmpresa(const QDate& periodoIni, const QDate& periodoFin);
};
// A day category (1..3) the company gave neither a payroll concept nor a name: the capture hides it.
bool categoriaOculta(int categoria);
// The row as the editor takes it: a hidden category holds no days, and days it held become days
// proper, so that the row saved again stores none for it and its span still adds up.

// The outcome of a check: an empty text accepts; rechazo refuses the value (a warning alone accepts).
struct Aviso {
    QString texto;
    bool rechazo = false;
    explicit operator bool() const { return rechazo; }
};

// Days proper of a row from its span, seventh days and category days (edition 5: no categories).
double diasPropios(const Vacacion& v, const Ajustes& a);
void sinCategoriasOcultas(Vacacion& v, const Ajustes& a);
// The checks of a typed value; each updates the row's derived values when it accepts.
Aviso validarPrimerDia(const Ajustes& a, const QList<Vacacion>& otras, Vacacion& fila, const QDate& valor);
Aviso validarUltimoDia(const Ajustes& a, const QList<Vacacion>& otras, Vacacion& fila, const QDate& valor);
Aviso validarPago(const Ajustes& a, Vacacion& fila, const QDate& valor);
Aviso validarSeptimos(const Ajustes& a, Vacacion& fila, int valor);
Aviso validarCategoria(const Ajustes& a, Vacacion& fila, int categoria, double valor);
// The first vacation of the list (other than the skipped first day) whose span meets [ini, fin].
const Vacacion* traslape(const QList<Vacacion>& vacs, const QDate& ini, const QDate& fin, const QDate& omitir = QDate());

// Saves one vacation of the employee: removes the stored one it replaces (anterior, when not
// null) with its marks, inserts the row, writes the history and the process log, and marks the
// day rows, all in one transaction. Refused, with the message in error and nothing written,
// without payroll access, with a span that meets another stored vacation, with days below 0 or
// a last day before the first; a repeated first day gives "Está fecha ya ha sido registrada.".
// regla marks the days; tambien runs in the same transaction after the insert (ledger charges).
bool grabar(long emp, const Vacacion* anterior, const Vacacion& nueva, QString& error, bool soloAnio = false,
            RutinasAsistencia::ReglaMarcas regla = RutinasAsistencia::ReglaMarcas::Categorias, const std::function<bool()>& tambien = {});
// Deletes the stored vacation and clears its marks, in one transaction; refused without access.
bool borrar(long emp, const Vacacion& v, QString& error, RutinasAsistencia::ReglaMarcas regla = RutinasAsistencia::ReglaMarcas::Categorias,
            const std::function<bool()>& tambien = {});
// Re-marks every vacation of the employee in one transaction; refused without access.
bool reprocesar(long emp, QString& error, RutinasAsistencia::ReglaMarcas regla = RutinasAsistencia::ReglaMarcas::Categorias);

// Vacations from 1 January of the year whose day-row marks disagree with their counts; one
// message per vacation found. The callback gets each message and returns false to stop.
// todasCubetas counts the days of all ten buckets (the balance-ledger capture), else categories 1..3.
// revisadas, when given, gets the number of vacations read.
QStringList verificar(int anio, const std::function<bool(const QString&)>& aviso = {}, bool todasCubetas = false,
                      int* revisadas = nullptr);
// What the window says when the verification found nothing to report: why nothing was checked, or
// how many vacations agree with their days.
QString verificacionSinDiferencias(int anio, int revisadas);

// The workbook import: first sheet, rows 2..10000 up to an empty employee number or a word under
// the rows (a "Total" line).
struct Importacion {
    int importados = 0;     // rows stored and marked
    QList<int> filas;       // the sheet rows stored, in order
    QStringList duplicados; // "Hay una vacación duplicada, empleado N el día D"
    QStringList avisos;     // employees not found, rows that could not be stored
    QString error;          // the workbook could not be read, or the cell that refused it: nothing stored
};
// With the Cubetas rule columns 15 and 16 hold the comment and the document.
Importacion importar(const QString& archivo, RutinasAsistencia::ReglaMarcas regla = RutinasAsistencia::ReglaMarcas::Categorias);

// After a vacation is saved: the employee's days with conflicting incidences, shown when any.
void revisarIncidencias(long emp);
// Verification messages go to the floating message window, one run at a time: ticking its
// "do not show again" box ends the verification.
std::function<bool(const QString&)> avisoVerificacion();

} // namespace CapturaVacaciones
