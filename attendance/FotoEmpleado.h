#pragma once
// The employee photo of the capture windows, read from the same file the employee window
// writes and shows (RutinasAsistencia::RutaFoto).
#include <QString>

class QLabel;

namespace kv::attendance {

// Shows the photo of an employee in a picture box. On a maintenance workstation nothing is
// shown and the box is left alone; otherwise the box says "Sin foto" until, with a folder and an
// existing file, the photo fills it. Callers take the folder once (GetRutaFotos) when the window
// opens.
void presentaFoto(QLabel* foto, long empleado, const QString& carpeta);

} // namespace kv::attendance
