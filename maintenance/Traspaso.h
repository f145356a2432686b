#pragma once
// The transfer of the open company between the two engines: an SQLite company is copied into a
// new PostgreSQL database, a PostgreSQL company into a new SQLite file. The company keeps working
// on its own database, which is only read; the new one is built in one transaction, verified,
// and only then named in the company menu. A cancel or a failure drops what was built.
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

class clsIni;
class nConnection;

namespace kv::maintenance {

class BitacoraMantenimiento;

struct DestinoTraspaso {
    QString archivo;                                  // to SQLite: the new file
    QString servidor, usuario, password, base;        // to PostgreSQL: host[:port], login, new database
};

struct OpcionesTraspaso {
    BitacoraMantenimiento* bitacora = nullptr;
    const std::atomic<bool>* cancelar = nullptr;
    bool sobreescribir = false;     // an existing SQLite file may be replaced (once the copy is whole)
    QString menu;                   // the company menu file; empty: the program's
    // Asked before each step ("crear", "copia", "verifica", "menu"); false fails it (tests).
    std::function<bool(const QString& paso)> antesDe;
};

struct ResultadoTraspaso {
    bool ok = false;
    bool cancelado = false;
    QString mensaje;
    QStringList avisos;
};

// The refusal of a new database name ("" when it will do).
QString ValidaNombreBase(const QString& base);
// The PostgreSQL servers the company menu names, each once, in menu order.
QStringList ServidoresDelMenu(const clsIni& menu);
// The file the transfer proposes for a server company: the data folder + database + ".db".
QString ArchivoPropuesto(const QString& base);

// Copies every table of origen (the company, whose database is baseOrigen as the menu names
// it) into the new database and points the company's menu entry at it.
ResultadoTraspaso Traspasa(nConnection& origen, const QString& baseOrigen, const DestinoTraspaso& destino,
                           const OpcionesTraspaso& opciones = {});

} // namespace kv::maintenance
