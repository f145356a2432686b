#pragma once
// Vacation rosters without their windows: the roster catalogue of a year, payroll type and labour
// class with its end dates per seniority band; the employees' roster periods of the vacation year
// and their marks on the day rows; the run over every active employee and the conversion of the
// older three-slot assignments. Every write of an employee's periods is one transaction that also
// marks again the vacations captured by hand for that year.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <vector>

class sPrinter;
class tCatClasesLaborales;

namespace RolesVacaciones {

// The working days of a roster year: rest weekdays ("S" rests, Monday first) and the holidays of
// 1 January of the year through 31 January of the next.
struct Calendario {
    QString descansos = QStringLiteral("NNNNNSS");
    QDate desde, hasta;
    std::vector<bool> festivos; // element 0 = desde
    static Calendario leer(int anio, const QString& descansos);
    bool habil(const QDate& d) const;
    // The day on which the count of working days from inicio (included) reaches dias; an invalid
    // date when dias is 0 or less or the count runs past the holidays read.
    QDate termino(const QDate& inicio, int dias) const;
};

// One roster of [ROLES DE VACACIONES].
struct Rol {
    int anio = 0, tipo = 0, clase = 0;
    long numero = 0;
    long periodoPago = 0;
    QDate inicio;
    int complemento = 0;
    bool semestral = true;
    QString descansos = QStringLiteral("NNNNNSS");
    QDate periodoFecha;
    std::array<QDate, 11> fin{}, finCom{}; // ROLFECHAFIN1..11 and their COM columns
    int usuario = 0;
    QDateTime modificado;
};

// The labour class's vacation days for 1..6 years of service.
std::array<int, 6> diasPorBanda(const tCatClasesLaborales& clases, int clase);
// Band k of a roster fills these end-date columns (1-based): semestral k gives 2k-1 and 2k
// (band 6 gives 11); annual k gives k, and band 6 also 7..11 ("6 and more").
QList<int> columnasDeBanda(bool semestral, int banda);
// The end dates of a roster from its start, rest days and complement days. False, with the
// message in error and the roster unchanged, when a band runs past the holidays read.
bool generarTermino(Rol& r, const std::array<int, 6>& dias, const Calendario& cal, QString& error);

// Empty when the year can be used; otherwise the message that refuses it.
QString validarAnio(int anio);
QList<Rol> leerRoles(int anio, int tipo, int clase);
// Replaces the rosters (each by year, type, class and number) in one transaction; the pay
// period's first day is read for the roster year. False with the message in error.
bool grabarRoles(const QList<Rol>& roles, QString& error);
// Deletes one roster of its labour class only.
bool borrarRol(int anio, int tipo, int clase, long numero);

// Upper-case Spanish name of a month (empty outside 1..12).
QString nombreMes(int mes);
// The printed roster table of a year, payroll type and labour class: the band days of each
// roster, then (except for labour class 5) the same with complement days.
void Reporte(sPrinter& p, int anio, int tipo, int clase, const QString& nombreTipo, const QString& nombreClase);

// The roster year the catalogue window last showed (a key of its own, apart from the last
// employee of the capture windows).
int anioCatalogo();
void guardarAnioCatalogo(int anio);

// One period of an employee's roster assignment.
struct Periodo {
    int anio = 0;
    int clave = 0;        // year of service granted: selects the end-date column
    int rol = 0;          // roster number
    int tipo = 1;         // 1 enjoyed "D", 2 paid "P"
    int s20 = 2;          // 1 "Sí", 2 "No"
    int complemento = 2;  // 1 "Sí", 2 "No"
    QString comentario;
    int estatus = 0;      // 0/1 active, 2 applied, 3 excluded
    int periodoPago = 0;
    int consecutivo = 0;
    int usuario = 0;
    QDateTime modificado;
};
QList<Periodo> cargarPeriodos(long emp, int anio);
QString textoEstatus(int estatus);

// ROLPERIODOPAGO of the roster for the year, labour class and payroll type; none when missing.
std::optional<long> PeriodoRolNomina(int rol, int clase, int tipoNomina, int anio);

// Outcome of marking an employee's periods.
enum class Marcado { Hecho, Cancelado, Fallo };
// Marks the employee's periods of the year on the day rows (the caller clears first). The pay
// day is the first day of the roster's pay period in the roster year; a missing period shows
// "No se encontró el periodo N" and stops (Cancelado); a failed write gives Fallo.
Marcado MarcarVacacionesRoles2(long emp, int anio, int clase);

// Saves the employee's periods of the year in grid order: the stored ones are replaced, the
// year's vacation marks cleared, the periods marked and the vacations captured for the year
// marked again, all in one transaction. Lines without a year are dropped. Refused, with nothing
// written, without access to the employee's payroll or without a usable year.
bool GrabarVacaciones(long emp, int anio, const QList<Periodo>& lineas, QString& error);

// Marks the year for every active employee the session user may handle, each employee in a
// transaction of his own; the employees marked.
int ReprocesarRolesTodos(int anio);

// Converts every row of the three-slot table into periods and marks them; anioCatalogo is the
// roster year whose pay periods fill RolPeriodoPago. The source rows converted.
int ImportarRolesAnteriores(int anioCatalogo, QString& error);

} // namespace RolesVacaciones
