#pragma once
// The common key handling of the capture windows: Enter moves the focus to the next control,
// Escape to the previous one. A window installs it once for all its controls.
class QWidget;

namespace RutinasAsistencia {

// Installs the handling for every control inside the window (grids and multi-line boxes keep
// their own Enter and Escape).
void KeyPress(QWidget* ventana);
// Handles one key typed in a control: true when it moved the focus (13 Enter, 27 Escape).
bool KeyPress(QWidget* control, int tecla);

} // namespace RutinasAsistencia
