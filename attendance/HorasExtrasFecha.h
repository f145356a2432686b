#pragma once
// The work of the per-date overtime windows, without a window: which day rows of a date are
// listed with the overtime the engine generates for them (never stored: evaluated at every
// load), the guards of the logged-in user (period, past dates, blocked employee), saving and
// withdrawing authorised hours, the date navigation and the printed listing.
#include "engine/RolMasiva.h"
#include "engine/cHorario.h"
#include "engine/tCacheEmpDescansos.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace HorasExtrasFecha {

inline const QString kModulo = QStringLiteral("PRO_HORASEXTRASAUT");

// ---- Generated overtime of a day row ----

// Character n of the selection and of NGRUPOS is "S" when grouper n applies. No grouper selected
// lets everybody through; an employee without groupers passes no selection.
bool verifircAgrupacion(const QString& seleccion, const QString& ngrupos);
// Whether the shift is in a list of numbers and ranges ("1,3,5-12", items trimmed).
bool BuscarOcurrencia(int turno, const QString& lista);
// The grouper without overtime (GRUPOSINHEX) marks the employee.
bool excluidoPorGrupo(int grupoSinHex, const QString& ngrupos);

// One day row with its employee's columns, as the list query returns it.
struct DiaHE {
    QDate fecha;
    long empleado = 0;
    int turno = 0;
    int ent1 = 0, sal1 = 0, ent2 = 0, sal2 = 0;
    double heHoras = 0;
    int ccto = 0, depto = 0;
    QString ngrupos;
    long sup1 = 0, sup2 = 0, sup3 = 0;
    QString diasDesc;
    int puesto = 0; // NPUESTO_NO
    int hextrasCfg = 0, hextrasTope = 0;
};

// The per-row decision of a load: the settings and the logged-in user's restrictions are taken
// once, the rest days of every employee for the date once.
class Generadas {
public:
    explicit Generadas(const QDate& fecha);
    // Whether the row is listed; its generated hours in generadas (also for a row not listed).
    bool decide(const DiaHE& d, const QString& seleccionGrupos, double& generadas);
    cHorario& horario() { return m_horario; }

private:
    QDate m_fecha;
    cHorario m_horario;
    tCacheEmpDescansos m_descansos;
    int m_grupoSinHex = 0, m_tipoPermisos = 0, m_sumarHe = 0, m_finSemana = 0;
    QString m_finSemanaTurnos;
    qint32 m_bloqueado = 0;
};

// ---- The list of a date ----

struct Seleccion {
    QString ccto, depto, nomina; // selection texts; written back normalised
    QString grupos;              // one character per grouper number, "S" selected
};

struct FilaHE {
    long empleado = 0;
    QString nombre; // "/" as blanks
    QString turno;  // shift type text
    double generadas = 0;
    bool autorizado = false;
    double horas = 0;
    QString usuario;
    QString motivoTexto;
    int motivo = 0;
};

// The listed day rows of the date, in employee order. ok false when a selection text was refused
// (its message shown) or the read failed.
QList<FilaHE> refill(const QDate& fecha, Seleccion& sel, bool* ok = nullptr);

// ---- Guards of the logged-in user ----

struct Guardas {
    QDate periodoIni, periodoFin;
    bool restriccionPasado = false; // right 6, never for user 1
    int edicion = 0;
    // The session user's: the current period of the first payroll type among tipos with a current
    // number (tipoSinPeriodo when none), right 6, the edition.
    static Guardas sesion(int ultimoTipo = 5, int tipoSinPeriodo = 6);
    // Outside the current period (editions 12 and 23 excepted); a missing period refuses every date.
    bool fueraPeriodo(const QDate& fecha) const;
    // A past date under the restriction. Saving exempts editions 12 and 23; deleting never does.
    bool pasadaAlGrabar(const QDate& fecha) const;
    bool pasadaAlBorrar(const QDate& fecha) const;
};

inline const QString kMsgFueraPeriodo =
    QStringLiteral("No se puede registrar movimientos que están fuera período actual. Por favor verifique.");
inline const QString kMsgPasada = QStringLiteral("No se pueden modificar horas extras en días anterior a la fecha actual.");
inline const QString kMsgBloqueado = QStringLiteral("No tiene permisos para modificar datos de este empleado.");

// Whether the logged-in user may not modify the employee (the user's restricted employee).
bool empleadoBloqueado(long empleado);

// ---- Writing ----

struct Cambio {
    long empleado = 0;
    double horas = 0;
    int motivo = 0;
};

// Writes the authorised hours of the date: the day row is updated, or inserted with the
// employee's shift, cost centre and department and zeros elsewhere; each employee's day row and
// its process-log row (kind 11) are one transaction. Refused as a whole, with its message, for
// a past date under the restriction or a date outside the period; a blocked employee is refused
// with a message and the others are saved. False when something was refused or failed.
bool grabar(const QDate& fecha, const QList<Cambio>& cambios, const Guardas& g);
// Withdraws the employee's authorisation of the date: hours 0, the authoriser and the time; the
// day row stays. A past date under the restriction and a blocked employee are refused.
bool borrarRegistros(const QDate& fecha, long empleado, const Guardas& g);

// A new day row of the employee for the date (shift, cost centre, department from the employee
// file, 0 when not found; zeros elsewhere) with the given columns; rows inserted.
long insertarDia(const QDate& fecha, long empleado, const QList<QPair<QString, QVariant>>& columnas, bool auditar = true);

// ---- The simple grid ----

// The day rows of the date that carry authorised hours, of the employees the user may see (by
// cost centre, or by supervisor with TIPOPERMISOS). Generated hours are not evaluated.
QList<FilaHE> refillSimple(const QDate& fecha, bool* ok = nullptr);
// Hours and reason of each employee: the day row's REG_HEHORAS, REG_HEMOTIVO and authoriser, or
// a new day row (REG_MODIFICADO and REG_USUARIO 0). No process-log row. The guards of grabar,
// without edition exceptions.
bool grabarSimple(const QDate& fecha, const QList<Cambio>& cambios, const Guardas& g);
bool ReporteSimple(const QDate& fecha);
// The visibility of the simple grid for an employee's cost centre, department and supervisors.
bool visibleSimple(long ccto, long depto, long sup1, long sup2, long sup3);

// ---- Mass capture ----

// The employees of the mass capture: active, within the user's rights and the typed selections
// (written back normalised), without the grouper without overtime and those of cost centres the
// user may not change. ok false when a selection text was refused (its message shown).
QList<RolMasiva::Empleado> listaMasiva(RolMasiva::Filtros& f, bool* ok = nullptr);
struct ResultadoMasivo {
    long escritos = 0;                             // day rows written
    long empleados = 0;                            // employees with a day row written
    long pasadas = 0, fueraPeriodo = 0, bloqueados = 0; // day rows refused by each guard
    bool ok = true;                                // false when a failure ended the run
};
// The employees ProcesaHoras would write a day row for, for the question asked before it.
// causas: the guards' own notices that keep the others out (a past date, a date outside the
// period, an employee the user may not modify), each once.
long EmpleadosMasivo(const QList<RolMasiva::Empleado>& empleados, const QDate& ini, const QDate& fin, const Guardas& g,
                     QStringList* causas = nullptr);
// The hours and reason on every date from ini to fin for every employee: the day row updated,
// or inserted with the employee's shift, cost centre and department. The user's guards apply
// to each day row (a past date under the restriction, a date outside the period, the blocked
// employee); refused rows are counted and left as they were. One transaction per employee.
ResultadoMasivo ProcesaHoras(const QList<RolMasiva::Empleado>& empleados, const QDate& ini, const QDate& fin, double horas,
                             int motivo, const Guardas& g);

// ---- Dates with authorised hours ----
QDate siguiente(const QDate& desde); // invalid when none
QDate anterior(const QDate& desde);
QDate primero();
QDate ultimo();
// The day after the newest day row of the table; today when the table is empty.
QDate alta();
bool tieneAutorizadas(const QDate& fecha);

// ---- Printing ----
// The authorised hours of the date, of the employees the user may see.
bool Reporte(const QDate& fecha);

} // namespace HorasExtrasFecha
