#pragma once
// The lock and unlock report of the lock by accumulated lateness: the locks set at a time clock
// (audit type 61) and the locks and unlocks made by users (63, 64) whose processing date lies in
// a range, within the employees the session user may see.
#include <QDate>
#include <QString>

class sPrinter;

namespace ReporteBloqueos {

enum Estatus { Todos = 0, Vigentes = 1, Bajas = 2 };
enum Orden { Numerico = 1, Alfabetico = 2 };

struct Seleccion {
    QString titulo = QStringLiteral("Reporte de bloqueos por retardo ");
    QString empleados, turnos, cctos, deptos, clases, puestos; // selection texts, written back cleaned
    QDate desde, hasta;                                          // invalid: not given
    int estatus = Vigentes;
    int orden = Numerico;
};

// The label of an audit type: 61 "Bloqueo-Reloj", 63 "Bloqueo-Usuario", 64 "Desbloqueo-Usuario";
// "" for any other.
QString etiquetaTipo(int tipo);

// Completes the range as the window does: only "al" given: from = to; only "Fecha del" given:
// to = hoy; from after to: swapped. False, with the window's warning, when neither is given.
bool completarFechas(Seleccion& s, const QDate& hoy = QDate::currentDate());

// Prints the report (after completarFechas). False when the range or a selection text was
// refused or the read failed; the number of lines printed in *lineas.
bool reporte(sPrinter& p, Seleccion& s, int* lineas = nullptr);

} // namespace ReporteBloqueos
