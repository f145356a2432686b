#pragma once
// Vacations on the day rows: the one marker that turns a stored vacation into Reg_esVac and
// Reg_PagVac marks (update, else insert a row of zeros), the clearings, the deletion of a stored
// vacation, the roster-year list and the seniority check of the rosters. The capture windows,
// the rosters, the terminal screens and the kiosk import all go through these.
#include <QDate>
#include <QString>
#include <array>

class nRecordset;
class nText;

namespace RutinasAsistencia {

// One row of [REGISTRO DE VACACIONES] as the marking reads it.
struct VacacionDias {
    long emp = 0;
    QDate fecha, ffin, fpag;
    double dias = 0, septimos = 0;
    std::array<double, 10> cat{}; // Vac_Dias1 .. Vac_Dias10
    static VacacionDias leer(const nRecordset& rs);
};

// How the days of a span are coded. Categorias: 1 for days proper and seventh days, 2..4 from
// the start of category 1..3 on (the standard capture). Cubetas: 1 for the seventh days and the
// first bucket, k from the start of Vac_Diask on for k = 2..10 (the balance-ledger capture).
enum class ReglaMarcas { Categorias, Cubetas };

// Reg_esVac of a date of the vacation's span under the rule.
int marcaDia(const VacacionDias& v, const QDate& d, ReglaMarcas regla);

// Marks the vacations of the employee that start on that day (the pay mark first, then every day
// of the span). False when a write failed: a failed day write shows its message, other errors
// went to the reporter; the days written before stay marked unless the caller rolls back.
bool MarcarVacaciones(long emp, const QDate& primerDia, ReglaMarcas regla = ReglaMarcas::Categorias);
bool MarcarVacacion(const VacacionDias& v, ReglaMarcas regla = ReglaMarcas::Categorias);

// que 2 clears Reg_esVac, any other value Reg_PagVac, over the employee's day rows from..to.
bool BorrarVacaciones(long emp, const QDate& desde, const QDate& hasta, int que);
// Clears both marks from 1 January of the year to 15 February of the next.
bool BorrarVacacionesRoles(long emp, int anio);
// Deletes the stored vacation (employee, first day); the day rows are not touched. The kind is
// not used.
bool BorrarRegistrosVac(const QDate& primerDia, long emp, int tipo = 0);

// Clears every vacation mark of the employee and marks each stored vacation again, all in one
// transaction. False (and nothing changed) when any write failed.
bool RemarcarVacacionesEmpleado(long emp, ReglaMarcas regla = ReglaMarcas::Categorias);

// Fills a list box with the roster years: next year, then the years of [Roles de vacaciones]
// newest first (the current year when there are none); the first entry ends selected.
void CargaAnosVacaciones(nText& combo, bool vaciar);

// The rosters accept any seniority.
bool ValidaAntiguedadVacacional(int clave, int tipo, int anios, int meses, int bandera);

} // namespace RutinasAsistencia
