#pragma once
// The raw libpq program the placement benches measure the program against on PostgreSQL: the
// same table shapes and statements as the raw SQLite program (read the day row, write it back,
// log the punch), prepared once on the server and executed with text values, in a schema of its
// own that is dropped at the end. Benches that include it link libpq.

#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <string>

namespace kvbench {

class CrudoPostgres {
public:
    // A new schema on the server of conn with a day row for every employee and day of January 2024.
    CrudoPostgres(const QByteArray& conn, const std::string& schema, int empleados) : m_schema(schema)
    {
        m_pg = PQconnectdb(conn.constData());
        m_ok = PQstatus(m_pg) == CONNECTION_OK
               && exec(("SET client_min_messages TO warning; CREATE SCHEMA " + schema + "; SET search_path TO " + schema).c_str())
               && exec("CREATE TABLE dia (emp integer, fecha timestamp, checadas integer, minutos integer, entrada timestamp, "
                       "salida timestamp, PRIMARY KEY (emp, fecha))")
               && exec("CREATE TABLE auditoria (emp integer, fecha timestamp, tipo smallint, hora integer, valor varchar(20), "
                       "PRIMARY KEY (emp, fecha, tipo, hora))")
               && exec(("INSERT INTO dia SELECT e, DATE '2024-01-01' + d, 0, 0, NULL, NULL FROM generate_series(1, "
                        + std::to_string(empleados) + ") e, generate_series(0, 30) d")
                           .c_str())
               && ok(PQprepare(m_pg, "sel", "SELECT checadas, minutos FROM dia WHERE emp = $1 AND fecha = $2", 0, nullptr))
               && ok(PQprepare(m_pg, "upd", "UPDATE dia SET checadas = $1, minutos = $2, salida = $3 WHERE emp = $4 AND fecha = $5", 0,
                               nullptr))
               && ok(PQprepare(m_pg, "aud", "INSERT INTO auditoria VALUES ($1, $2, 61, $3, 'checada')", 0, nullptr));
    }
    ~CrudoPostgres()
    {
        if (PQstatus(m_pg) == CONNECTION_OK) exec(("DROP SCHEMA " + m_schema + " CASCADE").c_str());
        PQfinish(m_pg);
    }
    CrudoPostgres(const CrudoPostgres&) = delete;
    CrudoPostgres& operator=(const CrudoPostgres&) = delete;

    bool ok() const { return m_ok; }
    bool exec(const char* sql) { return ok(PQexec(m_pg, sql)); }

    // One punch of employee emp on day `dia` at `minuto`, logged under number `hora`.
    void coloca(int emp, int dia, int minuto, long hora)
    {
        char e[16], fecha[32], salida[32], ch[16], mi[16], h[24];
        std::snprintf(e, sizeof e, "%d", emp);
        std::snprintf(fecha, sizeof fecha, "2024-01-%02d 00:00:00", dia);
        const char* selArgs[] = {e, fecha};
        PGresult* r = PQexecPrepared(m_pg, "sel", 2, selArgs, nullptr, nullptr, 0);
        int c = 0, m = 0;
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0) {
            c = std::atoi(PQgetvalue(r, 0, 0));
            m = std::atoi(PQgetvalue(r, 0, 1));
        }
        PQclear(r);
        std::snprintf(ch, sizeof ch, "%d", c + 1);
        std::snprintf(mi, sizeof mi, "%d", m + minuto % 60);
        std::snprintf(salida, sizeof salida, "2024-01-%02d %02d:%02d:00", dia, minuto / 60, minuto % 60);
        const char* updArgs[] = {ch, mi, salida, e, fecha};
        ok(PQexecPrepared(m_pg, "upd", 5, updArgs, nullptr, nullptr, 0));
        std::snprintf(h, sizeof h, "%ld", hora);
        const char* audArgs[] = {e, fecha, h};
        ok(PQexecPrepared(m_pg, "aud", 3, audArgs, nullptr, nullptr, 0));
    }

private:
    static bool ok(PGresult* r)
    {
        const ExecStatusType s = PQresultStatus(r);
        PQclear(r);
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    }
    PGconn* m_pg = nullptr;
    std::string m_schema;
    bool m_ok = false;
};

} // namespace kvbench
