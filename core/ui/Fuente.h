#pragma once
// The one font of the program's windows and controls, and the twips-to-pixels conversion that
// follows it. Windows were drawn in twips for a small 8-point sans-serif font; a metric
// compatible sans font keeps the captions inside the widths they were drawn for.
#include <QFont>

namespace ui {

// Liberation Sans (Arial metrics) at 8.25 points, regular weight.
QFont fuenteAplicacion();

// Makes it the application font; the program and the test programs call it at start.
void aplicarFuente();

// Twips to pixels: 15 to a pixel for a font whose average character is 6 pixels wide (the
// font the windows were drawn for), scaled by the application font's own average.
int px(int twips);

} // namespace ui
