#pragma once
// What every report body of the attendance, hours and verification reports reads from its panel,
// without the window: the boxes a report has (by index, with the role and, for an interval box,
// the employee-file column), their texts, status, order, dates, grouper and additional data. The
// body turns it into the one employee filter (kv::FiltroEmpleados, which adds the user's rights)
// and writes the cleaned texts back here; the window shows them again.
//
// Also the routines every report shares around that selection: the status, filter, date-order,
// additional-data and account-department routines (bodies that hold their own values use them
// too), the current payroll period, the options stored in REGISTRO (one key per check, or one
// packed key per window), and the employee's days as active or not from his movement history.
#include "core/FiltroEmpleados.h"
#include "payroll/prenomina/DiaPrenomina.h"
#include "reports/frame/EstatusReporte.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace kv::reports {

// What a stxt(n) box of a report window holds.
enum class Rol {
    Reporte,   // list-mode chooser holding the report's name
    Titulo,    // the report title, printed on every page
    Intervalo, // interval list on an employee-file column ("1,3,5-12,14")
    Desde,     // first date of the range
    Hasta,     // last date of the range
    Fecha,     // the one date of a one-day report
    Agrupador, // grouper key (catalogue AGRUPADORES)
    Texto,     // anything else; the report reads it itself
};

struct CajaReporte {
    int indice;
    Rol rol;
    const char* caption;
    const char* columna = nullptr; // Intervalo: the employee file's column (NTRAB, NCCTO ...)
};
using CajasReporte = std::vector<CajaReporte>;

// The boxes of the two layouts of the hours and verification reports, by index.
namespace layoutM {
enum : int { Turno = 0, Empleado = 1, Reporte = 2, Titulo = 3, Departamento = 4, CentroCosto = 5, Desde = 6, Hasta = 7,
             Nomina = 8, ClaseLaboral = 9, TurnoRegistro = 10, Agrupador = 11 };
}
namespace layoutV {
enum : int { Reporte = 0, Titulo = 1, Empleado = 2, Turno = 3, CentroCosto = 4, Departamento = 5, ClaseLaboral = 6, Puesto = 7,
             Desde = 8, Hasta = 9, Nomina = 10 };
}
// The additional-data boxes, the same in every window.
enum : int { kAdicional1 = 14, kAdicional2 = 15 };

// The selection routines every report body uses, whatever holds its panel's values.

// The status (EstatusReporte) against an employee's NVIGENTE, for a body that tests it while
// reading: a row without employee (Null: a captured row whose employee is gone) passes.
bool pasaEstatus(int estatus, const QVariant& vigente);
// One interval box into the employee filter: the employee-file column it selects, its text
// (written back cleaned) and the caption a refusal names.
struct IntervaloFiltro {
    QString columna;
    QString* texto;
    QString caption;
};
// The intervals into f in their order. False at the first refused text: the message is shown
// (titled titulo) and f is left invalid.
bool filtrar(kv::FiltroEmpleados& f, const std::vector<IntervaloFiltro>& intervalos, const QString& titulo);
// The date-order check of the bodies with a date range: a first date after the last one warns
// "La fecha inicial es mayor a la fecha final. Por favor verifique." (titled titulo) and gives
// false. Each report applies its own day limit after it.
bool periodoCorrecto(const QDate& desde, const QDate& hasta, const QString& titulo);
// That warning alone, for a body that also refuses a range it cannot read.
void avisaPeriodoIncorrecto(const QString& titulo);
// The additional-data filter on a row's NDATOS_ADICIONALES: characters 1-4 hold the kind-1 code,
// 5-8 the kind-2 code; a code of 0 ("No definido") filters nothing.
bool pasaAdicionales(const QString& datos, int adicional1, int adicional2);
// Adds the department of an account box ("01 02") to the department selection, unless one of its
// items already names that department or holds it in a range ("10-15"; "112" does not hold 12); a
// box without cost centre and department adds nothing.
void agregaDepartamento(QString& departamentos, const QString& cuenta);

struct SeleccionReporte {
    using Estatus = EstatusReporte;
    using enum EstatusReporte;

    SeleccionReporte() = default;
    explicit SeleccionReporte(CajasReporte cajas_) : cajas(std::move(cajas_)) {}

    CajasReporte cajas;
    QMap<int, QString> textos; // interval and text boxes by index
    QString titulo;
    int estatus = Vigentes;     // Combo1
    int orden = 1;              // txtOrden's value
    QDate desde, hasta;         // a one-day report has both on its day
    int agrupador = 0;
    // How NGRUPOS is read: an "S" somewhere and not "N" at the grouper's place (the attendance
    // reports), or "S" at its place.
    kv::FiltroEmpleados::ReglaGrupo reglaGrupo = kv::FiltroEmpleados::GrupoNoExcluido;
    int adicional1 = 0, adicional2 = 0; // CVEID of each additional-data box; 0 none

    QString& texto(int indice) { return textos[indice]; }
    QString texto(int indice) const { return textos.value(indice); }
    const CajaReporte* caja(int indice) const;
    // The shift box (at indice) reads the payroll shift NTURNONOMI when nomina, else NTURNO.
    void turnoDeNomina(int indice, bool nomina);

    // Status, every interval box in the boxes' order (captions in the refusal message) and the
    // grouper into f, as filtrar above does with the intervals.
    bool filtrar(kv::FiltroEmpleados& f, const QString& tituloMensaje);
    // The interval boxes as filtrar takes them.
    std::vector<IntervaloFiltro> intervalos();
    // periodoCorrecto above on the two dates, when both are set.
    bool periodoCorrecto(const QString& tituloMensaje) const;
    // pasaAdicionales above with the two boxes.
    bool adicionalesCoinciden(const QString& datos) const;
};

// The current payroll period of the session user: the first payroll type with a current period
// number, found in the period catalogue in its current year.
struct PeriodoActual {
    bool encontrado = false;
    int tipo = 0, numero = 0;
    QDate inicio, fin;
    QString nombre;
};
PeriodoActual periodoActual();

// Options stored in REGISTRO under the company (user 0). A check reads as set when its key's
// value reads as the number 1; a key never written reads as a blank, which leaves it clear.
bool opcionGuardada(const QString& clave);
void guardarOpcion(const QString& clave, bool valor);
// A packed key: several settings joined by "|"; the item i (0-based) or empty when missing.
QString parteEmpaquetada(const QString& texto, int i);

// One employee's days of a report range, active ("A") or not ("B") by his movement history.
struct DiaReporte {
    QDate fecha;
    QChar estatus = QLatin1Char('B');
    bool contado = true;
    bool marca = false; // the body's own
};
// The movements of the history (newest first) that matter for the range S..E: the ones after S,
// then the one in force at S. cuantos counts the former. True when one of them falls on or
// before E.
bool GET_MOVTOS(const QString& historia, const QDate& S, const QDate& E, std::vector<kv::payroll::MovimientoIMSS>& movtos,
                int& cuantos);
// One day per date of S..E with its status from the movements; no movement at all: "B".
std::vector<DiaReporte> GeneraDias(const QDate& S, const QDate& E, const std::vector<kv::payroll::MovimientoIMSS>& movtos,
                                   int cuantos);

} // namespace kv::reports
