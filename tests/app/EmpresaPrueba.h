#pragma once
// Where a test's company goes on its engine: an SQLite file in the test's folder, or a database
// of its own on the PostgreSQL server KRONVALE_TEST_PG names (host and port come back for the
// test's own connections to that server).
#include "app/Empresas.h"
#include "common/TestDb.h"

#include <QString>

namespace kvtest {

inline void ubicaEmpresa(Engine e, const QString& archivo, const QString& baseDatos, Empresas::Datos& d, QString& host,
                         QString& port)
{
    if (e == Engine::Sqlite) {
        d.servidor = 1;
        d.baseDatos = archivo;
        return;
    }
    d.servidor = 0;
    for (const QString& kv : qEnvironmentVariable("KRONVALE_TEST_PG").split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString k = kv.section(QLatin1Char('='), 0, 0), v = kv.section(QLatin1Char('='), 1);
        if (k == QLatin1String("host")) host = v;
        else if (k == QLatin1String("port")) port = v;
        else if (k == QLatin1String("user")) d.usuario = v;
        else if (k == QLatin1String("password")) d.clave = v;
    }
    d.ubicacion = host + QLatin1Char(':') + port;
    d.baseDatos = baseDatos;
}

} // namespace kvtest
