#pragma once
// A made-up company of N employees written through the program's own tables: settings, cost
// centres, departments and positions with Spanish names, shifts (day with a meal, morning,
// afternoon, night) whose stored day hours match their schedules, a rest-day rotation,
// programmed rest weeks, the year's official holidays, the year's pay periods, employees, and a
// month of clock punches. Benchmarks use it, and the program loads it as its demo company.
// Everything runs on the company connection (kv::cnn()).
#include "controls/nConnection.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <functional>
#include <random>
#include <utility>
#include <vector>

namespace kv {
class Registro;
}

namespace Globales {
class LogBox;
}

namespace kvbench {

// What a day of an employee holds besides the ordinary punches (the demo's history).
enum class DiaGenerado {
    Normal,
    SinChecadas,      // away (a permit, an incapacity, a vacation): no punch
    TiempoExtra,      // stays two hours after the shift's end
    DescansoLaborado, // punches the whole shift on a rest day
};

struct Empresa {
    int empleados = 2000;
    QDate inicio = QDate(2024, 3, 1);
    int dias = 31;
    unsigned semilla = 20240301;
    QDateTime hasta;           // no punch later than this (invalid: the whole month)
    int centros = 0;           // cost centres (0: one per 200 employees)
    int diasEnReloj = 0;       // working days before the last one whose punches wait on the clock
    // The demo's ways, off for the benchmarks (whose data stay as they were): the shifts that
    // work on Saturday rest on Sunday only ("NNNNNNS"); nobody punches on a rest day (the
    // week's, the rotation's or a programmed rest week's) nor on an official holiday; every
    // year of the span gets its holidays; each day's punches come from a seed of their own (so
    // the clock's last days are drawn without the year before them); one in three of the day
    // shift eats at the canteen, whose clock marks the punch as a canteen punch.
    bool demo = false;
    // Asked for every employee and day when set (demo only).
    std::function<DiaGenerado(int emp, const QDate& d)> dia;
};

// Company size of a benchmark: KV_BENCH_EMPLEADOS, or the benchmark's own default.
int empleadosDeBench(int porDefecto);

// A benchmark's database: the SQLite file, or under KRONVALE_TEST_PG a PostgreSQL schema of its
// own (named into *creado, for the benchmark to drop) made the connection's search path.
bool abreBase(nConnection& c, int provider, const QString& archivo, const QString& schema, QString* creado);

// A benchmark's company on its own database (abreBase: <carpeta>/<nombre>.db, or the schema
// kvbench_<nombre>_<pid>): core's and engine's tables and those `registra` adds, made the
// company connection, the generator's catalogues of `empleados` employees and the settings read
// back. ok turns false on the first step that fails; cierraBase lets go of the company
// connection and drops the PostgreSQL schema of a company that was made whole.
struct BaseBench {
    nConnection cnn;
    QString schema;
    int provider = 0;
    bool ok = false;
};
bool preparaBase(BaseBench& b, int provider, const QString& carpeta, const QString& nombre, int empleados,
                 const std::function<void(kv::Registro&)>& registra = {});
// The same with the catalogues of the company e (its size, span and seed).
bool preparaBase(BaseBench& b, int provider, const QString& carpeta, const QString& nombre, const Empresa& e,
                 const std::function<void(kv::Registro&)>& registra = {});
void cierraBase(BaseBench& b);
// The vacation benches' data on such a company: hire dates of every seniority (years, under six
// months, six months or more), the labour class `clase` (an SQL expression over the employee's
// columns), class 1's entitlement table and a balance of 7.5 days for everyone.
bool escribeVacaciones(nConnection& c, const QString& clase);

// The month's captures the verification listings read, beside the catalogues (a few per employee
// and month, the amounts drawn from the company's seed): permits without and with pay and
// sanctions, partial absences, incapacity certificates, vacations, special permits with their
// hours, pre-payroll movements and departmental breakdowns charged to the month's weekly periods
// (the year's weeks in the payroll's period history), the concepts they name, the vacation
// year's ledger of those on vacation (IP_ANIOVAC the month's year), and two roster
// periods a year per employee with the year's roster definitions. Nothing else calls it: the
// demo and the other benchmarks keep their data.
bool escribeCapturas(const Empresa& e);
// The weekly period (type 1, weeks from 1 January, 52 at most) a date falls in, as the generator
// numbers them.
int semanaDe(const QDate& d);

// One employee-day of the report and pre-payroll benches' own month: a rest day (the weekend for
// shift 1, Sunday for the others), a vacation (every fiftieth employee, days 7 to 11 of the span),
// an absence now and then, or a worked day whose punches (HHMM * 10 + 1, none on the others) come
// late now and then and stay for overtime, authorised half of the time.
struct DiaBench {
    int emp = 0, turno = 0;
    QDate fecha;
    bool descanso = false, vacacion = false, falta = false;
    int e1 = 0, s1 = 0, e2 = 0, s2 = 0;
    double autorizadas = 0;
};
// Every employee's days of the span, drawn from rnd in order; hace (which may draw more from rnd)
// writes each one and answers false to stop.
bool recorreDiasBench(int empleados, const QDate& inicio, int dias, std::mt19937& rnd, const std::function<bool(const DiaBench&)>& hace);

// The demo company: the current month and the `meses` whole months before it, punched up to now.
Empresa empresaDemo(int empleados = 300, int meses = 12);
// Told how far the loading went: steps done of the total.
using Avance = std::function<void(int hecho, int total)>;

// Settings and catalogues (no punches), the settings then read back into the settings object
// so the placement uses them. False on the first failed statement (reported).
bool escribeCatalogos(const Empresa& e);
// The month's clock punches: one punch buffer of 23-character records per day, in punch order.
// With Empresa::demo the buffers before day `desde` are left empty.
QStringList checadas(const Empresa& e, int desde = 0);
// Whether the day is the employee's rest day as the generated catalogues give it: the week's
// rest days of the employee, the rotation's, or those of a programmed rest week.
bool descansa(const Empresa& e, int emp, const QDate& d);
// The employee's shift (1 day shift with a meal, 2 morning, 3 afternoon, 4 night).
int turnoDeEmpleado(int emp);
// Whether the day is one of the official holidays the catalogue holds.
bool esFestivo(const QDate& d);
// Number of records in the buffers.
long cuentaChecadas(const QStringList& buffers);
// Stages and places the punch buffers as a collection run does. The number of punches placed.
// diasPorTransaccion > 0 places that many days' buffers in one transaction.
long colocaChecadas(const QStringList& buffers, Globales::LogBox* log = nullptr, const Avance& avance = {},
                    int diasPorTransaccion = 0);
// The first day whose punches the demo leaves on its clock: the diasEnReloj-th working day
// (Monday to Friday) before the last day; invalid when none are left there.
QDate primerDiaReloj(const Empresa& e);
// The demo's people and payroll: hire dates over twenty years, the labour class and its vacation
// table, IMSS, RFC and CURP numbers with their check digits, sex, birth date, salary, supervisor,
// weekly and fortnightly payroll types in use and the concepts the pre-payroll reports.
bool escribePersonal(const Empresa& e);
// The demo company: catalogues, people, the payroll year (IP_ANIO), the pay periods with the
// administrator's current ones, and the month's punches placed up to the clock's first day.
bool cargaDemo(const Empresa& e = empresaDemo(), const Avance& avance = {});

// What the demo gives a person: hire date, birth date, sex and the identity numbers.
struct Persona {
    QString paterno, materno, nombre;
    QChar sexo;
    QDate alta, nacimiento;
    QString rfc, curp, imss;
};
// Person `emp` of the company (names as the employee file holds them "PATERNO/MATERNO/NOMBRE").
Persona persona(const Empresa& e, int emp, const QString& nnom);
// The person's sex as the employee file keeps it: "F" or "M" (the CURP's letter is "M" or "H").
QString nsexo(const Persona& p);
// The employee numbers the demo's scenes use: an employee three years in, on the weekly payroll.
constexpr int kEmpleadoTresAnios = 7;

} // namespace kvbench
