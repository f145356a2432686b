#pragma once
// The per-employee, per-year vacation ledger [VACACIONES CONTROL] of the balance-ledger capture:
// ten buckets (two vacation and two five-year periods of the year before and of the year, normal
// five-year days, economic days), their balances, the charge of a saved or deleted vacation, the
// whole-row write of the balance dialog, the year opening, the workbook import and the seniority
// and five-year days lines. Window-free; the windows sit above.
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class tCatClasesLaborales;

namespace SaldosVacaciones {

constexpr int kCubetas = 10;

// Columns of bucket k: granted, taken, cancelled (empty for buckets without), balance.
struct Columnas {
    const char* otorgado;
    const char* disfrutado;
    const char* cancelado;
    const char* saldo;
};
const Columnas& columnas(int k);
// Buckets of the year before carry cancelled days (0, 1, 4, 5).
bool conCancelados(int k);

struct Cubeta {
    double otorgado = 0, disfrutado = 0, cancelado = 0, saldo = 0;
};
// granted - taken - cancelled for buckets with cancelled days, granted - taken for the others.
double saldoDe(int k, const Cubeta& c);

struct Fila {
    long emp = 0;
    int anio = 0;
    std::array<Cubeta, kCubetas> c{};
};
// The employee's row for the year; false (f zeroed) without one.
bool leer(long emp, int anio, Fila& f);
// The balances shown for the year, computed from granted, taken and cancelled (never the stored
// balance columns); all zero and existe false without a row.
std::array<double, kCubetas> cargarSaldos(long emp, int anio, bool* existe = nullptr);
// Stored balance columns that disagree with their row's values, in bucket order.
QStringList saldosDiscordantes(const Fila& f);

// Adds days (negative to give them back) to the taken days of a bucket of the employee's row for
// the displayed year and recomputes its balance; when the displayed year is the one before the
// vacation year, a change of a period of the displayed year is carried into the year-before
// columns of the later row. Nothing changes without a row. Runs inside the caller's transaction
// when there is one. False when a write failed.
bool actualizaSaldos(long emp, int anioMostrado, int anioVacaciones, int cubeta, double dias);

// The balance dialog's write: every column of the row from f (balances recomputed), FECHA now,
// USUARIO the session user's; update, else insert.
bool grabarFila(const Fila& f);
// The dialog's check of an edited bucket: its balance rounded to the nearest whole (halves to
// even) must not be negative.
bool cubetaAceptable(int k, const Cubeta& c);
// Line label of a bucket in the dialog for the displayed year ("1º Per 23").
QString etiquetaLinea(int k, int anioMostrado);
// Header of the capture grid's bucket column (buckets 0..7) for the vacation year and tab (1 or 2).
QString encabezado(int k, int anioVacaciones, int tab);

// ---- Year opening ----
struct Seleccion {
    QString nominas, centros, deptos, empleados, clases, puestos; // interval texts, cleaned on return
};
struct Apertura {
    int procesados = 0;
    QString error; // a refused selection or a failed write; rows of employees before it stay written
    bool cancelado = false; // the confirmation said no: nothing written
    bool anioVacaciones = false; // the opened year became the vacation year (IP_ANIOVAC)
};
// Opens the year for the selected employees (active or not, within the session user's rights):
// carries the year before's periods, grants 10 days per period, five-year days per completed five
// years and 3 economic days to labour classes 2 and 4, applies the vacations already captured in
// the year and recomputes the balances. A row that exists keeps its taken and cancelled days.
// A year later than the vacation year IP_ANIOVAC becomes the vacation year.
// confirmar, when given, is asked with the number of employees found before anything is written.
Apertura abrirAnio(int anio, Seleccion& sel, const std::function<void(int, int)>& progreso = {},
                   const std::function<bool(int)>& confirmar = {});

// ---- Workbook import ----
struct ImportacionSaldos {
    int importados = 0;
    QStringList avisos; // employees not found
    QString error;      // the workbook could not be read, a cell could not be, or a write failed
};
// First sheet, lines 2..10000 up to an empty employee number or a word under the lines (a "Total"
// line); a cell that cannot be read (no number, no year in column 2) refuses the book by name.
// Each line replaces the employee's row for its own year (column 2; the processing year when
// empty), all lines in one transaction: the book is stored whole or not at all.
ImportacionSaldos importar(const QString& archivo);

// ---- Seniority and five-year days ----
// Seniority bases by CVEID: limits (yymmdd x 42) and the 500-character amount text.
struct Bases {
    QHash<int, QString> limites, importes;
};
Bases cargarBasesAntig();
// Five-year days of base 1 for the time from inicio to referencia.
double buscarBaseAntig(const Bases& b, const QDate& inicio, const QDate& referencia);
struct Lineas {
    QString antiguedad, vacaciones, quinquenios;
};
// The three lines of the capture window: seniority counted as the standard capture counts it,
// the class's vacation days, and the five-year days for labour classes 2 and 4.
Lineas lineasAntiguedad(const QDate& alta, const QDate& antiguedad, const QDate& baja, int clase,
                        const tCatClasesLaborales& clases, const Bases& b, const QDate& hoy = QDate::currentDate());

} // namespace SaldosVacaciones
