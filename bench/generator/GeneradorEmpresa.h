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

namespace kv {
class Registro;
}

namespace Globales {
class LogBox;
}

namespace kvbench {

struct Empresa {
    int empleados = 2000;
    QDate inicio = QDate(2024, 3, 1);
    int dias = 31;
    unsigned semilla = 20240301;
    QDateTime hasta;           // no punch later than this (invalid: the whole month)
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
void cierraBase(BaseBench& b);
// The vacation benches' data on such a company: hire dates of every seniority (years, under six
// months, six months or more), the labour class `clase` (an SQL expression over the employee's
// columns), class 1's entitlement table and a balance of 7.5 days for everyone.
bool escribeVacaciones(nConnection& c, const QString& clase);

// The demo company's month: the current one, punched up to now.
Empresa empresaDemo(int empleados = 300);
// Told how far the loading went: steps done of the total.
using Avance = std::function<void(int hecho, int total)>;

// Settings and catalogues (no punches), the settings then read back into the settings object
// so the placement uses them. False on the first failed statement (reported).
bool escribeCatalogos(const Empresa& e);
// The month's clock punches: one punch buffer of 23-character records per day, in punch order.
QStringList checadas(const Empresa& e);
// Number of records in the buffers.
long cuentaChecadas(const QStringList& buffers);
// Stages and places the punch buffers as a collection run does. The number of punches placed.
long colocaChecadas(const QStringList& buffers, Globales::LogBox* log = nullptr, const Avance& avance = {});
// The demo company: catalogues, the payroll year (IP_ANIO), the pay periods with the
// administrator's current ones, and a placed month of punches.
bool cargaDemo(const Empresa& e = empresaDemo(), const Avance& avance = {});

} // namespace kvbench
