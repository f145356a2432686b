#pragma once
// The demonstration company that "./run.sh --demo" loads, so a newcomer sees data.
#include "bench/generator/GeneradorEmpresa.h"

#include <QDate>
#include <QString>

namespace Demo {

// Creates the company "Demostración" (an SQLite file in the data folder) when the menu lacks it,
// asking the administrator's password, and fills it with generated data behind a progress window.
// Every start with --demo puts the company's clock on the simulated network, with the punches of
// the last days waiting on it. False when the user cancelled or it could not be made (the reason
// was shown).
bool Preparar();

// The demo's size and dates on this day.
kvbench::Empresa Datos();

// Fills the open company (kv::cnn()): the generator's company with its people, the clock's row,
// the canteen's concessionaire with the administrator at its desk, permits, sanctions and
// authorised overtime of earlier weeks, and the payroll source beside the company (ArchivoNomina).
bool Cargar(const kvbench::Empresa& e, const kvbench::Avance& avance = {});

// The company's clock: its row in the clock catalogue of the open company (once, when the company
// is made), and the simulated reader it reaches on the network with the company's employees and
// the new hires as its users and the punches from the clock's first day up to now (on every start).
bool EscribirReloj();
void ConectarReloj(const kvbench::Empresa& e = Datos());

// The payroll export file the clerk synchronises from, in the data folder: every employee as the
// company holds them, two new hires and one termination.
QString ArchivoNomina();
bool EscribirArchivoNomina(const kvbench::Empresa& e, const QString& archivo = ArchivoNomina());

// Who the payroll source brings: the new hires (numbered after the last employee, on the day
// shift, hired on the clock's first day) and the employee it terminates (the day before).
struct Alta {
    int empleado;
    QString nnom;
};
QList<Alta> Altas(const kvbench::Empresa& e);
constexpr int kEmpleadoBaja = 3;
QDate FechaBaja(const kvbench::Empresa& e);
// The new hires' punches (the same every time): on the clock's first three working days.
QList<QPair<int, QDateTime>> ChecadasAltas(const kvbench::Empresa& e);

} // namespace Demo
