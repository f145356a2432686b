#pragma once
// The rest-day programming rows and their writer. Statements run through core's runner
// (kv::sql); ejecutar and abrir keep the module-and-routine form the rest-day code calls.
#include "controls/nConnection.h"
#include "core/SqlEjecuta.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>

namespace kv::descansos {

// Runs a statement; rows affected, or -1 once the reporter was answered with anything but retry.
inline long ejecutar(nConnection& c, const QString& sql, const QVariantList& params, const QString& modulo,
                     const QString& rutina)
{
    return kv::sql::ejecutar(c, sql, params, {modulo, rutina});
}
// Opens a read; rs.ok() false once the reporter was answered with anything but retry.
inline nRecordset abrir(nConnection& c, const QString& sql, const QVariantList& params, const QString& modulo,
                        const QString& rutina)
{
    return kv::sql::abrir(c, sql, params, {modulo, rutina});
}

// One row of [MOVIMIENTOS DESCANSOS] for an employee.
struct MovDescanso {
    QDate fini;
    QString dia;          // rest mask, Monday first
    QString turnos;       // Mov_Turnos
    QString horarios;     // Mov_Horarios
    QString docto;        // Mov_Docto
    QString secuencia;    // Mov_Secuencia
    bool cierre = false;  // the "NNNNNNN" row that ends a rest block
};

// Who writes and when (stamped on every row).
struct Firma {
    int usuario = 0;
    QDateTime ahora;      // invalid: the current date and time
};

// Writes one row by its key (employee, date): updates the row of that key or inserts it.
// With keepExisting an existing row is left as it is (the row already decides from that date).
bool grabarMov(nConnection& c, long empleado, const MovDescanso& m, const Firma& f, const QString& modulo,
               const QString& rutina, bool keepExisting = false);

} // namespace kv::descansos
