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

// The demo's size and dates on this day: the current month and the twelve before it, with the
// history below kept out of the punches (nobody punches on a day away) or put into them (the
// overtime and the worked rest days).
// A hundred employees: each punch of the year is placed as a collection places it (a few
// statements and an audit row), and a hundred keep the first start within seconds where three
// hundred took most of a minute. Tests ask for a smaller or shorter one.
kvbench::Empresa Datos(int empleados = 100, int meses = 12);

// What earlier weeks left, chosen once from the company's data: each month two one-day permits
// with pay, a two-day permit without pay, a three-day incapacity (general illness), a week of
// vacation of the day shift, a worked rest day (a Sunday of a shift that works on Saturday) and
// four days of two hours' overtime; one sanction in the year. All before the current payroll
// week and a week before the clock's first day, on working days of the employee (a worked rest
// day on a rest day), and each a day apart from the employee's others.
struct Incidencia {
    enum Clase { PermisoConGoce, PermisoSinGoce, Sancion, Incapacidad, Vacacion, TiempoExtra, DescansoLaborado };
    Clase clase;
    int empleado;
    QDate inicio;
    int dias; // consecutive days from inicio
};
QList<Incidencia> Historia(const kvbench::Empresa& e);
// The pre-payroll concepts the demo pays incidences with.
enum Concepto {
    kDiasTrabajados = 1,
    kFaltas,
    kHorasExtras,
    kRetardos,
    kVacaciones,
    kPrimaVacacional,
    kPermisoConGoce,
    kPermisoSinGoce,
    kSancion,
    kIncapacidad,
    kDescansoLaborado,
};

// Fills the open company (kv::cnn()): the generator's company with its people and its year of
// punches placed, the clocks' rows (the entrance's and the canteen's), the canteen's
// concessionaire with the administrator at its desk, the history of earlier weeks through the
// capture windows' own saves, the concepts that pay each incidence, and the payroll source beside
// the company (ArchivoNomina).
bool Cargar(const kvbench::Empresa& e, const kvbench::Avance& avance = {});

// The company's clock: its row in the clock catalogue of the open company (once, when the company
// is made), and the simulated reader it reaches on the network with the company's employees and
// the new hires as its users and the punches from the clock's first day up to now (on every start),
// kept in the data folder for a clock-reading station started there.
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
