#pragma once
// The hour bank and the annual balances. Each employee's bank is a list of movements in
// [Movimientos de Horas Consumidas] (a reset sets the balance, a permit subtracts, time for time
// and adjustments add); the current balance is also kept in SaldoHoras of the employee file.
// [SALDOS ANUALES] holds per year and balance kind what was carried over, granted, used and
// cancelled; economic time is granted there at the yearly opening and, for employees who reach
// six months of seniority during the year, by the daily grant of the login.
#include "core/RutinasAsistencia.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class nGrid;

namespace RutinasAsistencia {

// Balance kinds (TipoSaldo of the movements, TIPO of the annual balances, INC_TIPO).
enum TipoSaldoHoras { SaldoEconomico = 1, SaldoTiempoXTiempo = 2 };
// Movement kinds.
enum TipoMovimientoHoras { MovReinicio = 1, MovPermiso = 2, MovTiempoXTiempo = 3, MovAjuste = 99 };
// Columns of a movement grid.
namespace ColHoras {
enum { Fecha = 1, Texto = 2, Horas = 3, Saldo = 4, Usuario = 5, Tipo = 6, Inicio = 7, Fin = 8 };
}

struct MovimientoHoras {
    QDate fecha;
    long consecutivo = 0;
    int tipoSaldo = 0;
    int tipoMovimiento = 0;
    double horas = 0;
    int permiso = 0;
    int usuario = 0;
    QDate inicio, fin;  // validity window (resets only)
    double saldo = 0;   // running balance after this movement
    QString texto;      // the kind's text ("Permiso especial#12" for a permit)
};

// The employee's movements of a balance kind in reading order, each with the running balance
// after it. Kind 1 also takes the rows older writers stored with kind 0; kind 0 lists only
// those, ordered by movement kind first. ok is false when the read failed.
QList<MovimientoHoras> MovimientosHoras(int tipoSaldo, long empleado, bool* ok = nullptr);
// The balance after every movement of the kind. With a grid, lists the movements in it
// (ColHoras). inicio/fin receive the window of the last reset met, and stay as given otherwise.
double MovimientosySaldoHoras(int tipoSaldo, long empleado, nGrid* grid, QDate& inicio, QDate& fin);
double MovimientosySaldoHoras(int tipoSaldo, long empleado);
// Writes the employee's reset (or adjustment) movement of that date and balance kind, numbered
// with the kind itself: updated when it exists, inserted with the year's 1 January to
// 31 December window otherwise. Writes neither SaldoHoras nor the annual balance.
void ActualizaMovimientosSaldosHorasTE(long empleado, int anio, const QDate& fecha, double horas, int tipoMovimiento,
                                       int tipoSaldo);
// SaldoHoras of the employee; 0 when the employee does not exist.
double ConsultaSaldoHoras(long empleado);
// Stores the employee's current balance in SaldoHoras; false after a reported failure.
bool GrabaSaldoHoras(long empleado, double saldo);
// The first consecutive not used by any movement of the employee on that date (from 1).
long SiguienteConsecutivoHoras(long empleado, const QDate& fecha);

// 1 "Tiempo económico", 2 "Tiempo x tiempo", 0 for anything else (trimmed, case-sensitive).
int getTipoSaldoNum(const QString& texto);
QString getTipoSaldoDesc(int tipo);      // "" for other kinds
QString TipoTiempoDescripcion(int tipo); // "error verificar" for other kinds
QString TipoMovimientoHorasDesc(int tipoMovimiento);

// ---- Annual balances ----
// Creates the employee's economic-time row of the year with the hours granted, unless it exists.
bool agregarTiempoEconomico(long empleado, int anio, double horas);
// Sets the employee's economic-time row of the year to a fresh grant and writes the reset
// movement of that date.
bool agregarTiempoEconomicoNuevoAnio(long empleado, const QDate& fecha, int anio, double horas);
// The daily grant: active employees without an economic-time row this year who have 0 whole
// years and six months or more of seniority get one. The employees granted, or -1 on failure.
int ValidarTiempoEconomico(const QDate& hoy = QDate::currentDate());
// Adds hours (negative to give them back) to the used hours of that row, creating it.
bool ActualizarSaldos(long empleado, int tipo, double horas, int anio);
// SALDO of the row; 0 when there is none.
double ConsultaSaldoAnual(long empleado, int anio, int tipo);

// The seniority start: NFECANT when set, else NEMPFECA, else NFECA (invalid when none).
QDate InicioAntiguedad(const QDate& nfecant, const QDate& nempfeca, const QDate& nfeca);
// Whole years and months since the last anniversary at the reference date (0, 0 without a start).
void AntiguedadAnios(const QDate& inicio, const QDate& referencia, long& anios, int& meses);
// Economic time granted per year (REGISTRO TECOHRAS); ok false when it is set and not a number.
double HorasTiempoEconomico(bool* ok = nullptr);

// ---- The mass hour-balance assignment for one employee ----
// The employee window reaches it through this hook, which the attendance area installs: true
// unless closed with its close button; cancelado false only when a procedure ran, and saldo the
// new balance then.
using GeneraHorasFn = std::function<bool(long empleado, bool& cancelado, double& saldo)>;
void setGeneraHoras(GeneraHorasFn fn);
bool GeneraHorasDoit(long empleado, bool& cancelado, double& saldo);

} // namespace RutinasAsistencia
