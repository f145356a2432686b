#pragma once
// The frame of the mass windows (rest-day rotations, hour-bank balances, punch transfer and mass
// capture): frames of boxes one under another at the left, the employee grid at the right with
// its CSV button and count under it, the window's buttons at the bottom.
#include "core/ui/Constructor.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
class nButton;
class nFrame;
class nGrid;
class nLabel;
class nText;

namespace kv::masiva {

// A captioned frame whose controls go one under another (add them to its layout).
nFrame* marcoColumna(ui::Constructor& b, QWidget* padre, const QString& caption);

// The selection boxes, one per caption, named stxt0, stxt1...; an empty caption leaves its slot
// null and places nothing.
void cajasSeleccion(ui::Constructor& b, nFrame* marco, const QStringList& captions, nText** cajas, double largo = 0);

// The employee grid: its columns (width 0 hides one), read only, no rows yet.
nGrid* rejillaEmpleados(ui::Constructor& b, QWidget* padre, const QList<ui::Columna>& columnas);

struct Cuerpo {
    nLabel* titulo = nullptr; // becomes the painted caption band
    QList<QWidget*> izquierda;  // top to bottom
    nGrid* rejilla = nullptr;
    nButton* csv = nullptr;     // under the grid at the left, when the window reads lists
    nLabel* etiquetaRegistros = nullptr;
    nLabel* registros = nullptr;
    QWidget* barra = nullptr;       // bottom row at the left, taking the room (a progress bar)
    QList<QWidget*> abajoIzquierda; // bottom row, before the stretch
    QList<QWidget*> abajoDerecha;   // bottom row, after it
};
void armar(QWidget* ventana, const Cuerpo& c);

// A run's question and closing message with how many employees it changes, in the same words
// on every window that deletes, writes or recomputes over a selection of employees.
QString preguntaEmpleados(const QString& pregunta, long empleados);
QString cierreEmpleados(const QString& cierre, long empleados);
// A run that would change no employee asks nothing: true after saying why, and the caller stops.
// causas: what the run's count found keeps the listed employees unchanged (a date, a right, the
// destination), in the words of the run's own notices, each said once; with none, the selection
// itself reaches nobody.
bool sinEmpleados(long empleados, const QStringList& causas = {}, const QString& titulo = QString());
// One cause of a count: what keeps some employees unchanged and how many it keeps.
QString causaEmpleados(const QString& causa, long empleados);
// How a run over employees closes: finished, cancelled by the user or stopped by a failure
// (already told by the error reporter), with the employees it changed.
void cierre(long empleados, bool ok, bool cancelado = false, const QString& titulo = QString());

// The list file the user picks for "Cargar CSV"; empty when cancelled or missing.
QString pideCsv(QWidget* padre);

} // namespace kv::masiva
