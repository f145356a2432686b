#pragma once
// What the verification listings share besides the selection routines of every report
// (reports/frame/SeleccionReporte.h): their panel's values, the document's heading, the
// employee's name as listed, and the yield between rows that lets "Cancelar" stop a run.
#include "reports/frame/SeleccionReporte.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <vector>

class nRecordset;
class sPrinter;

namespace kv::reports::verif {

using enum EstatusReporte; // "Imprimir"
enum Orden { Numerico = 1, Alfabetico = 2, Departamental = 3 };

// The panel's values every verification listing reads.
struct Seleccion {
    QString titulo;
    // Selection texts ("1,3,5-12"), each written back cleaned.
    QString empleado, turno, ccto, depto, clase, puesto, nomina;
    QString cuentaDepto; // the account box "Departamento" ("01 02")
    QDate inicio, fin;
    int adicional1 = 0, adicional2 = 0; // additional-data codes; 0 none
    int imprimir = Vigentes;
    int orden = Numerico;
    // The text of an employee-file column's box (NTRAB, NTURNONOMI, NCCTO, NDEP, NCL, NPUESTO,
    // NNOMI); nullptr for another column.
    QString* texto(const QString& columna);
    // The boxes as the employee filter takes them (filtrar), in one order; columnaEmpleado names
    // the column the employee box selects.
    std::vector<IntervaloFiltro> intervalos(const QString& columnaEmpleado = QStringLiteral("NTRAB"));
};

// A new document with the title and the period heading "Del dd/mm/aaaa al dd/mm/aaaa".
void iniciaDocumento(sPrinter& p, const Seleccion& o);
// NNOM with "/" as blanks; "Empleado no encontrado" when the row has no employee.
QString nombreEmpleado(const nRecordset& rs, const QString& columna = QStringLiteral("NNOM"));
// Ends the current line when something was written on it.
void finLinea(sPrinter& p);
// Lets the window handle its events between rows; true once "Cancelar" was pressed.
bool cancelado(sPrinter& p);

} // namespace kv::reports::verif

class tCacheCCostos;
namespace kv::reports::verif {
// A department's full name for the group headers: its cost centre's name, " - " and its own.
// A part missing from the catalogue keeps the text the previous header gave it.
class NombreDepartamento {
public:
    explicit NombreDepartamento(tCacheCCostos& cache) : m_cache(cache) {}
    QString operator()(long cc, long dep);

private:
    tCacheCCostos& m_cache;
    QString m_cc, m_dep;
};
} // namespace kv::reports::verif

#include "reports/frame/CorteGrupos.h"
namespace kv::reports::verif {
// The department order of the listings that count their lines (vacations, incapacities): one
// count per level on the shared group breaks.
using CorteCuentas = CorteGrupos<long>;
// Whether the row of group k asks for a department header: its payroll, cost centre or
// department differs from the open group's (rows of no employee, all levels 0, take none).
bool pideEncabezado(CorteCuentas& g, const LlaveGrupo& k);
// The lines of the open cost centre: its closed departments' and the open one's.
long cuentaCentro(CorteCuentas& g);
// A closed group's total line between groups, when it had lines: "Total Departamento 3: 5" and
// the like at column 30.
void imprimeTotal(sPrinter& p, NivelGrupo n, const LlaveGrupo& k, long cuenta);
// The closing totals at the end of the rows: the open department when it had lines, then its
// cost centre and payroll, each label at 25 and its count after it.
void imprimeFinal(sPrinter& p, NivelGrupo n, const LlaveGrupo& k, long cuenta);
// The total lines of a counting listing: between groups, or the closing ones once final is set.
CorteCuentas::Cierra imprimeTotales(sPrinter& p, const bool& final);
} // namespace kv::reports::verif

#include "core/tCacheCCostos.h"
namespace kv::reports::verif {
// One run of a listing of rows per employee (payroll movements, department breakdowns): the
// cost-centre cache, the open employee and the row's groups. The department order opens a header
// at each new department or cost centre: the payroll doesn't break it.
struct CorridaEmpleados {
    CorridaEmpleados(const Seleccion& o, nRecordset& r);
    virtual ~CorridaEmpleados() = default;
    const Seleccion& sel;
    nRecordset& rs;
    sPrinter& p;
    int digCC = 0, digDep = 0;
    tCacheCCostos cctos;
    NombreDepartamento nombreDepto {cctos};
    long ultimo = -1;
    long nomi = 0, cc = 0, dep = 0; // the row's groups
    CorteGrupos<int> corte {{}, [this](NivelGrupo, const LlaveGrupo&) { encabezado(); }};

    // The document, its rows, the closing summary; the document is left ended.
    void corre();
    // Payroll, cost centre and department at columns 1, 6 and 12.
    void grupos();
    // The department header in the group style.
    void encabezado();
    // The rows that pass the status and additional-data selection: each new employee's heading,
    // then the row's line; stops once "Cancelar" was pressed.
    void filas();
    virtual void documento() = 0;
    virtual void empleado(long e) = 0;
    virtual void linea() = 0;
    virtual void resumen() = 0;
};
} // namespace kv::reports::verif
