#pragma once
// What the daily reports share: the lengths of the account's parts, dates as the date boxes
// show them, the additional-data row filter and the setting of the selection control's totals.
#include <QDate>
#include <QString>
#include <QVariantList>

#include "reports/frame/SeleccionReporte.h"

class QWidget;
class ctlSeleccion;
class nCheck;

namespace kv::reports {

// Lengths of the cost-centre and department parts of the company's account format (CCDP_FMTO).
struct Cuentas {
    int cc = 2, dep = 2;
    static Cuentas empresa();
};

// A date as the date boxes and the reports' date columns show it ("dd/MM/yyyy"); empty for none.
QString fechaCaja(const QDate& d);

// Clears the control's totals for a run: by level (payroll, cost centre, department groups closed
// on key changes) or only the whole report.
void preparaTotales(ctlSeleccion& sel, bool porNivel);

// The boxes of the absence reports' panel (daily absences, lateness and absence), stxt(n).
namespace cajaAusencias {
enum : int { Empleado = 2, Turno = 3, CentroCosto = 4, Departamento = 5, Nomina = 6, Puesto = 7, Desde = 8, Clase = 9, Hasta = 10,
             Disponible2 = 11, Conceptos = 12, Agrupador = 13 };
}
// Their selection boxes: the range, the intervals on the employee file.
CajasReporte cajasAusencias();
// Checks the range and gives the employee file's condition (alias EM): the boxes, the status, the
// grouper, the user's rights and never an employee who does not validate the clock, with its
// values. False, with the message shown, for a reversed range or a refused text.
bool condicionAusencias(SeleccionReporte& s, QString& cond, QVariantList& valores);

// A selection text on a text column (NDISP2): the items of the numeric boxes ("1,3,5-12"),
// compared as text with bound values, appended to cond with " AND "; the text written back
// cleaned. False, with the message shown (titled titulo), for a refused text.
bool seleccionTexto(const QString& columna, QString& texto, const QString& caja, const QString& titulo, QString& cond,
                    QVariantList& valores);

// The hidden selection control whose totals engine a window lends its runs.
ctlSeleccion* totalesOcultos(QWidget* ventana, const QString& reporte);
// A click on one of a window's option boxes nChK2(0..): that box is checked and whichever of the
// first two is not it is cleared (a third box is left as it is).
void marcaExclusiva(nCheck* const* casillas, int indice);

} // namespace kv::reports
