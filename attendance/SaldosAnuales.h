#pragma once
// The economic-time settings and the annual balance window's work: an employee's balances of a
// year and the incidences charged to each kind, the edit of one balance row, the yearly opening
// of economic time with its printed list, the balance import file and the annual balance report.
#include "core/FiltroEmpleados.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class sPrinter;

namespace SaldosAnuales {

// ---- Settings ----
struct Config {
    bool usarTec = false;
    QString horas;   // TECOHRAS
    QString antig;   // TECOANTIG, months
    QString filtro;  // TECOFILTRO, payroll selection
};
Config cargar();
bool Guardar(const Config& c);

// ---- An employee's balances ----
struct Saldo {
    int tipo = 0;
    double anterior = 0, actual = 0, disfrutada = 0, cancelada = 0, saldo = 0;
    int anio = 0;
    // Anterior + Actual - Disfrutada - Canceladas.
    double calculado() const { return anterior + actual - disfrutada - cancelada; }
};
// Whether the employee exists and the user may handle him.
bool empleadoVisible(long empleado, const kv::FiltroEmpleados::Derechos& derechos = kv::FiltroEmpleados::Derechos::sesion());
// The years of [SALDOS ANUALES], ascending.
QList<int> Anios();
QList<Saldo> fillSaldos(long empleado, int anio, bool* ok = nullptr);
// Writes the row of the company's current year (IGEANO) for the kind, whatever year is shown.
bool GrabarSaldo(long empleado, const Saldo& s);
// The refusal of a balance kind another row of the employee already holds.
QString tipoRepetido();

struct Incidencia {
    QString nombre;
    QDate fecha;
    double horas = 0;
};
// Every incidence of the employee charged to the balance kind, whatever its year.
QList<Incidencia> fillDetalle(long empleado, int tipo);
// Hours between two stored punch values (over midnight when the end is earlier); 0 when one
// is missing.
double horasIncidencia(int inicio, int fin);

// ---- The yearly opening ----
struct Apertura {
    int listados = 0;
    int concedidos = 0;
};
// Grants every active employee the user may handle a fresh economic-time balance of the year
// (TECOHRAS hours) dated desde, and lists them through the printer. hoy measures seniority.
// All or nothing: false (reported) when TECOHRAS is not a number or a write failed.
bool GeneraSaldos(int anio, const QDate& desde, sPrinter& p, Apertura* r = nullptr, const QDate& hoy = QDate::currentDate(),
                  const kv::FiltroEmpleados::Derechos& derechos = kv::FiltroEmpleados::Derechos::sesion());

// ---- The balance import file ----
// Lines of the file less its title line; -1 when it cannot be read.
int contarRegistros(const QString& archivo);
struct Importacion {
    int importados = 0;
    QStringList avisos; // employees not found, one message each
};
// Imports every line (year, employee, kind, -, previous, current, used, cancelled, balance):
// the row is written as given and an adjustment movement of the difference between the file's
// current hours and the stored balance dated today. A malformed line stops the import before
// anything is written; an unknown employee is reported and skipped.
bool importarArchivo(const QString& archivo, Importacion* r = nullptr, const std::function<void(const QString&)>& progreso = {},
                     const QDate& hoy = QDate::currentDate(),
                     const kv::FiltroEmpleados::Derechos& derechos = kv::FiltroEmpleados::Derechos::sesion());

// ---- The annual balance report ----
struct Filtros {
    QString turno, empleado, clase, depto, ccto, nomina; // selection texts
    long supervisor = 0;
    int tipo = 0;       // 0 all, 1, 2
    int estatus = 0;    // 1 all, 2 active, 3 inactive (0 as 1)
    int adicional1 = 0, adicional2 = 0;
    int orden = 1;      // 1 by number, 2 by name, 3 by department
    QString titulo = QStringLiteral("Reportes de saldos anuales por trabajador");
};
// Prints the balances of the year; false when a selection text is refused or the read failed.
bool Reporte(Filtros& f, int anio, sPrinter& p, const kv::FiltroEmpleados::Derechos& derechos = kv::FiltroEmpleados::Derechos::sesion());

} // namespace SaldosAnuales
