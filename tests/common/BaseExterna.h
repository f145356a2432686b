#pragma once
// An outside database for tests that read or write one (clock sources, payroll databases): an SQLite file, or on the
// PostgreSQL run a PostgreSQL database of its own (the program opens it with a new connection,
// so it cannot share the test's schema). Dropped when the object goes.
#include "controls/nConnection.h"

#include <QString>

namespace kvtest {

class BaseExterna {
public:
    ~BaseExterna();
    // Creates the database; false with the reason in error().
    bool crearSqlite(const QString& archivo);
    bool crearPostgres();
    nConnection c;
    // Where the program finds it (server as "host:port" for a server database).
    QString archivo, servidor, baseDatos, usuario, password;
    QString error() const { return c.lastError().description; }

private:
    QString m_borrar;
};

} // namespace kvtest
