#pragma once
// The canteen's daily spending limit per payroll type, without its window.
#include <QList>
#include <QString>

class nConnection;

namespace kv::production::comedor {

struct LimiteNomina {
    qint64 nomina = 0;
    QString nombre;
    double limite = 0; // 0: no limit row
};

// Every payroll type of the catalogue with its stored limit.
QList<LimiteNomina> LeerLimites(nConnection& c);
// Replaces the stored limits by the rows with a key and a limit above 0, in one transaction:
// on any failure the stored limits stay as they were. False after the reporter was told.
bool GrabarLimites(nConnection& c, const QList<LimiteNomina>& filas);

} // namespace kv::production::comedor
