#pragma once
// The frame of boxes a canteen window lays over its grid's edited row. Boxes 1..columnas mirror
// the grid's columns 1..columnas; box 0 and box columnas+1 are focus stops around them: reaching
// the one after ends the row, the one before drops it. Boxes past the last stop carry values of
// the row that are not shown.
#include <functional>

class QWidget;
class nFrame;
class nGrid;
class nText;

namespace kv::production::comedor {

// The hidden frame "nFrame1" of the window with `n` borderless boxes "nEdit_<i>" in `cajas`.
nFrame* crearMarcoRenglon(QWidget* ventana, nText** cajas, int n);
// Hands the frame to the grid and ends or drops the row edit when the focus reaches a stop.
void enlazarMarcoRenglon(QWidget* ventana, nGrid* grid, nText* const* cajas, int columnas, std::function<void()> terminar,
                         std::function<void()> cancelar);
// Lays the boxes over the visible columns, the stops at either end.
void acomodarMarcoRenglon(nGrid* grid, nFrame* marco, nText* const* cajas, int columnas);
// Drops the row edit, if any, and gives the focus back to the grid.
void cancelarMarcoRenglon(nGrid* grid);

} // namespace kv::production::comedor
