#pragma once
// Rounding of authorised overtime to whole or half hours: the company's options (HEXT_REDO,
// HEXT_REDORA), the standard rule and the customer editions' rules, and the row passes of the
// overtime windows. Window-free: the thresholds come in, so the pre-payroll can use them too.
#include <QList>
#include <QString>

namespace RedondeoHE {

// The rounding panel's values: the mode (1 whole hours, 2 half hours) and its four threshold
// boxes (0 and 1 for mode 1, 2 and 3 for mode 2). An empty box counts as 0.
struct Opciones {
    int modo = 1;
    double t[4] = {50, 49, 0, 0};
};

// The options as stored: HEXT_REDO (missing, blank or 0 reads 1) and HEXT_REDORA ("50|49" when
// blank; a part worth 0 reads 50 or 49; a value without "|" keeps the default second part).
// The thresholds go to the boxes of the stored mode; the other mode's boxes stay empty.
Opciones leer();
// The panel's Aceptar: HEXT_REDO and the chosen mode's two boxes joined by "|".
bool grabar(int modo, const QString& primero, const QString& segundo);

// The standard rule on FNredo2(x).
double Redondea(double x, const Opciones& o);
// The standard rule on x as it is (callers pass a value already cut to one decimal).
double RedondeaDirecto(double x, const Opciones& o);
// Whole minutes to 0, half or whole hour (below 20 down, 20-39 half, 40 and up the next hour).
double redondeoQuelvar(double x);
// Minutes against the half-hour boxes (2 and 3); nothing below 50 minutes; 0 in mode 1.
// The per-employee variant takes the half hour up to T2 - 1 inclusive.
enum class Variante { PorFecha, PorEmpleado };
double redondeoDostrin(double x, const Opciones& o, Variante v);

// The per-date rule of an edition: 31 and 33 their own, every other the standard rule.
double porEdicion(double horas, const Opciones& o, int edicion);
// The per-employee hours frame's rule: 31 and 33 their own; the company "TRAVEN" FNredo1 then
// the standard rule; any other FNredo1 then the rule without its first step.
double porEdicionEmpleado(double horas, const Opciones& o, int edicion, const QString& empresa);

// One grid row as the row passes see it.
struct Renglon {
    long empleado = 0;
    bool autorizado = false;
    double generadas = 0;
    double horas = 0;
    bool horasModificadas = false;
};
// The per-date window's pass over row n (0: every row): each authorised row of an employee with
// generated hours gets the edition's rounding of its generated hours. True when a row was rounded.
bool RedondeaRenglones(QList<Renglon>& renglones, int n, const Opciones& o, int edicion);
// The per-employee window's status-strip pass: every row with authorised hours, per-employee
// variant of the minutes rule whatever the edition; a row is marked only when it changes.
// True when a row changed.
bool Redondear(QList<Renglon>& renglones, const Opciones& o);

} // namespace RedondeoHE
