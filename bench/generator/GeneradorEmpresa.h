#pragma once
// A made-up company of N employees written through the program's own tables: settings, cost
// centres, positions, shifts (day, morning, afternoon, night), a rest-day rotation, programmed
// rest weeks, holidays, employees, and a month of clock punches. Benchmarks use it, and the
// program loads it as its demo company. Everything runs on the company connection (kv::cnn()).
#include <QDate>
#include <QStringList>

namespace Globales {
class LogBox;
}

namespace kvbench {

struct Empresa {
    int empleados = 2000;
    QDate inicio = QDate(2024, 3, 1);
    int dias = 31;
    unsigned semilla = 20240301;
};

// Settings and catalogues (no punches). False on the first failed statement (reported).
bool escribeCatalogos(const Empresa& e);
// The month's clock punches: one punch buffer of 23-character records per day, in punch order.
QStringList checadas(const Empresa& e);
// Number of records in the buffers.
long cuentaChecadas(const QStringList& buffers);
// Stages and places the punch buffers as a collection run does. The number of punches placed.
long colocaChecadas(const QStringList& buffers, Globales::LogBox* log = nullptr);
// The demo company: catalogues and a placed month of punches.
bool cargaDemo(const Empresa& e = Empresa{300});

} // namespace kvbench
