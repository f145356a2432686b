#pragma once
// The import of incapacities from a workbook (.xlsx): first sheet, titles in row 1, from row 2
// one incapacity per row (employee, capture date, kind, control, start date, days, end date,
// series, comment, document) until an empty employee, or a word under the rows (a "Total" line).
// A cell that cannot be read refuses the whole book before anything is stored. Otherwise each
// row is stored and its days marked in one transaction; employees missing or outside the user's
// scope and incapacities that overlap a stored one (a row a first run stored among them) are
// refused, reported and not counted.
#include "core/FiltroEmpleados.h"

#include <QStringList>

namespace ImportaIncapacidades {

struct Resultado {
    bool abierto = false;   // the workbook could be read
    int importados = 0;
    QList<int> filasImportadas; // the sheet rows stored, in order
    QStringList duplicados; // the report lines of refused overlaps
    // The cells that cannot be read ("La celda A3 ..."), in sheet order: nothing was stored.
    QStringList rechazos;
    // In sheet order, one line per row not imported for another reason: "Empleado: N no se
    // encontro.", a failed store. The window tells them once, with its closing message.
    QStringList noImportados;
};

// Runs the import; only a workbook that cannot be opened is shown here.
Resultado importar(const QString& archivo, const kv::FiltroEmpleados::Derechos& derechos);

} // namespace ImportaIncapacidades
