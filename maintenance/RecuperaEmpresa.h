#pragma once
// The restore of a backup in place of the open company database, window-free: the backup is
// checked, joined, unpacked and restored aside, verified against the counts and checksums it
// recorded, and only then swapped in. Any failure or cancel leaves the company as it was.
#include "controls/nConnection.h"
#include "maintenance/RespaldoFormato.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace kv::maintenance {

// The log rows that show a backup's header; iniciar tells whether it may be restored, info the
// warning about an old format.
QStringList LeeEncabezado(const QString& ruta, EncabezadoRespaldo& e, bool& iniciar, QString& info);

struct PeticionRecupera {
    QString respaldo;   // volume 1
    QString empresa;    // the installed company's name
    QString clavePg;    // the server password for pg_restore
    std::function<int()> otrosUsuarios; // other workstations on the company database
    std::function<void(const QString& texto, const QString& valor)> agrega;
    std::function<void(const QString& valor)> valor;
    // Asked before each step ("union", "descompresion", "verificacion", then the swap's
    // "aparte", "cambio", "borrado"); false fails it.
    std::function<bool(const QString& paso)> antesDe;
    // Runs the upgrade of an older restored database (the repair); unset: only the reminder.
    std::function<void()> actualiza;
    // The restore's elapsed time so far (its questions left out), at each new row and at the end.
    std::function<void(qint64 ms)> tiempo;
};

struct ResultadoRecupera {
    bool ok = false;
    bool cancelado = false;     // "RECUPERACIÓN CANCELADA." shown
    double version = 0;         // VERSION of the restored database
    qint64 transcurrido = 0;    // milliseconds the restore took, its closing boxes left out
    QString mensaje;
};

ResultadoRecupera RealizaRecuperacion(nConnection& c, const PeticionRecupera& p);

} // namespace kv::maintenance
