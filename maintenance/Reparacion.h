#pragma once
// The repair and upgrade of the open company database: a new database is built aside from the
// catalogue, the rows are copied across and verified, the data checks run on it and it is
// stamped with this program's schema version; only then it takes the place of the old one, which
// stays whole until that moment. Any failure leaves the company as it was, with no temporary
// file or database behind.
#include "maintenance/MotorBases.h"

#include <QString>
#include <QStringList>
#include <functional>

class nConnection;

namespace kv::maintenance {

class BitacoraMantenimiento;

struct OpcionesReparacion {
    BitacoraMantenimiento* bitacora = nullptr;
    // Asked before each step ("version", "usuarios", "crear", "copia", "verifica", "chequeos",
    // "sello", and the swap's own steps); a false answer fails that step (tests inject failures).
    std::function<bool(const QString& paso)> antesDe;
};

struct ResultadoReparacion {
    bool ok = false;
    QString mensaje;       // why it stopped, when not ok
    QStringList avisos;    // tables and columns left behind
};

// The warning for a database whose schema version is newer than this program's; empty when the
// program may repair it.
QString AvisoVersionMasNueva(double version);
// The program's build number: Major × 10000 + Minor × 100 + Revision of its version.
long NumeroDePrograma();
// The name the rebuilt database takes while it is built: the SQLite file beside the company's,
// or the server database name + "_F" + the date and time "yyMMddHHmmss".
QString NombreTemporal(const QString& base, int provider, const QDateTime& cuando);

// Repairs the company database open on the company connection (its connection control is
// reconnected on the rebuilt one). Refused while another workstation is connected.
ResultadoReparacion Repara(const OpcionesReparacion& opciones = {});

} // namespace kv::maintenance
