/*
 * Makes a throwaway database and keeps a connection to it open: either an SQLite file at the given
 * path, or a new PostgreSQL database created through an administrative connection taken from the
 * environment. The connection details stay in public fields so that other code can open the same
 * database.
 */
#include "common/BaseExterna.h"

#include <QAtomicInt>
#include <QCoreApplication>

namespace kvtest {

namespace {
QAtomicInt g_serie;
}

BaseExterna::~BaseExterna()
{
    // PostgreSQL refuses to drop a database that still has sessions, so this one closes first.
    c.close();
    if (m_borrar.isEmpty()) return;
    nConnection admin;
    if (admin.openPostgres(qEnvironmentVariable("KRONVALE_TEST_PG"))) admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + m_borrar);
}

bool BaseExterna::crearSqlite(const QString& f)
{
    archivo = f;
    return c.openSqlite(f);
}

bool BaseExterna::crearPostgres()
{
    const QString conn = qEnvironmentVariable("KRONVALE_TEST_PG");
    nConnection admin;
    if (!admin.openPostgres(conn)) return false;
    QString host = QStringLiteral("127.0.0.1"), port = QStringLiteral("5432");
    for (const QString& p : conn.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString k = p.section(QLatin1Char('='), 0, 0), v = p.section(QLatin1Char('='), 1);
        if (k == QLatin1String("host")) host = v;
        if (k == QLatin1String("port")) port = v;
        if (k == QLatin1String("user")) usuario = v;
        if (k == QLatin1String("password")) password = v;
    }
    // Process id and counter keep names apart: process 4211 makes kvt_externa_4211_0, then
    // kvt_externa_4211_1.
    baseDatos = QStringLiteral("kvt_externa_%1_%2").arg(QCoreApplication::applicationPid()).arg(g_serie.fetchAndAddOrdered(1));
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + baseDatos);
    if (admin.execute(QStringLiteral("CREATE DATABASE ") + baseDatos) < 0) return false;
    // Recorded only after CREATE succeeds; empty means the destructor drops nothing.
    m_borrar = baseDatos;
    servidor = host + QLatin1Char(':') + port;
    return c.openPostgres(host, port.toInt(), baseDatos, usuario, password);
}

} // namespace kvtest
