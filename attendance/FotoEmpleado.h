#pragma once
// The employee photo of the capture windows, read from the same file the employee window
// writes and shows (RutinasAsistencia::RutaFoto), and the names of the employee's place.
#include <QString>

class QLabel;

namespace kv::attendance {

// Shows the photo of an employee in a picture box. On a maintenance workstation nothing is
// shown and the box is left alone; otherwise the box says "Sin foto" until, with a folder and an
// existing file, the photo fills it. Callers take the folder once (GetRutaFotos) when the window
// opens.
void presentaFoto(QLabel* foto, long empleado, const QString& carpeta);

// The name of a cost centre (departamento 0) or of one of its departments in the cost-centre
// catalogue, trimmed; empty when the catalogue does not hold it.
QString nombreCentro(long centro, long departamento);

} // namespace kv::attendance
