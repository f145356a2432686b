#pragma once
// The exchange file's default name and the instruction workbook made from a finished exchange
// file (one sheet per concept, read by the workbook imports of the pre-payroll captures).
#include <QDate>
#include <QString>

namespace kv::payroll {

// The default name in the folder of the name already chosen: "Prenomina - " + period name + " "
// + YYYYMMDD + ".PRE". A blank name stays blank; a name without folder gets none.
QString FormarNombreArchivo(const QString& archivoSalida, const QString& nombrePeriodo, const QDate& hoy = QDate::currentDate());

// The workbook made from the exchange file at archivo: the file's name with ".xlsx".
QString libroDeArchivo(const QString& archivo);

// Builds the workbook from the exchange file (its first line, the record count, is skipped):
// a sheet per concept in the order first met, named by the concept, headed "INICIOINSTRUCCIONES",
// "EMPLEADO", "CON<c>U", "FEC<c>", a row per line with employee, units and date (0 when the line
// has none), and "FININSTRUCCIONES" beside the last row. With mostrar the workbook is opened for
// the user. False with the reason in error when the file cannot be read or the workbook saved.
bool crearArchivo(const QString& archivo, bool mostrar = true, QString* error = nullptr);

} // namespace kv::payroll
