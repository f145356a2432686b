#pragma once
// Helpers of the windows: sizes given in twips, and the sizing of text fields, check boxes and
// labels of a window built with layouts.
#include "core/ui/Fuente.h"

class QColor;
class QFrame;
class QString;
class nFrame;
class nTabStrip;
class QWidget;

namespace CamposVentana {

// Windows are drawn in twips, converted through the application font (core/ui/Fuente.h).
using ui::px;

// Each text field, check box and label shows its whole caption and a field keeps room for its
// value; the boxes a grid lays over its edited row keep the size of their cells.
void ajustar(QWidget* ventana, int anchoValor = 90);

// A page of a tab strip: a frame named nombre that the strip shows over its client area for
// tab, whose caption becomes caption.
nFrame* pagina(nTabStrip* strip, int tab, const QString& nombre, const QString& caption);

// The boxes and ticks of a grid row's edit frame walked by Tab as their columns stand, left to
// right, from the stop that abandons the row to the stop that stores it: the order they were made
// in would store the row before the editors placed after the stop.
void ordenRenglon(QWidget* marco, QWidget* cancela, QWidget* commit);

// A round status light of the given colour, hidden until the window shows a result.
QFrame* indicador(QWidget* parent, const QColor& color);

} // namespace CamposVentana
