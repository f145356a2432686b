#pragma once
// What the daily reports share: the lengths of the account's parts, dates as the date boxes
// show them, the additional-data row filter and the setting of the selection control's totals.
#include <QDate>
#include <QString>
#include <QVariantList>

class ctlSeleccion;

namespace kv::reports {

// Lengths of the cost-centre and department parts of the company's account format (CCDP_FMTO).
struct Cuentas {
    int cc = 2, dep = 2;
    static Cuentas empresa();
};

// A date as the date boxes and the reports' date columns show it ("dd/MM/yyyy"); empty for none.
QString fechaCaja(const QDate& d);

// NDATOS_ADICIONALES against the two additional-data ids (0: no filter): characters 1-4 hold the
// first kind's id, 5-8 the second's.
bool pasaAdicionales(const QString& datos, int adicional1, int adicional2);

// Clears the control's totals for a run: by level (payroll, cost centre, department groups closed
// on key changes) or only the whole report.
void preparaTotales(ctlSeleccion& sel, bool porNivel);

// The panel's selection of the absence reports: the range, which employees (1 all, 2 active,
// 3 terminated), the grouper and the selection texts ("1,3,5-12"), written back cleaned.
struct SeleccionAusencias {
    QDate del, al;
    int imprimir = 1;
    int agrupador = 0;
    QString empleado, ccto, depto, nomina, puesto, turno, clase;
};
// Checks the range and gives the employee file's condition (alias EM): the boxes, the status, the
// grouper, the user's rights and never an employee who does not validate the clock, with its
// values. False, with the message shown, for a reversed range or a refused text.
bool condicionAusencias(SeleccionAusencias& s, const QString& titulo, QString& cond, QVariantList& valores);

} // namespace kv::reports
