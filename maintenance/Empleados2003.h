#pragma once
// The employee file in the fixed 87-column layout the 2003 payroll product reads: a header of the
// quoted column names, then a line per employee with his columns and, from his movement history,
// his hire and termination dates, the termination reason and his previous salary.
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

class nConnection;

namespace kv::maintenance {

// The 87 column names of the layout, in order.
const QStringList& columnas2003();

struct ResultadoEmpleados2003 {
    bool ok = false;
    long empleados = 0;
};

// Writes every employee of [Catalogo Empleados] to the file in the 2003 layout; ends with
// "TERMINÓ." (after "Sin registros a exportar." when there is nobody). avance is told after
// every employee.
ResultadoEmpleados2003 Exp_Empleados2003(nConnection& c, const QString& archivo,
                                         const std::function<void(long hechos, long total)>& avance = {},
                                         const std::atomic<bool>* cancelar = nullptr);

} // namespace kv::maintenance
