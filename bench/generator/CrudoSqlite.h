#pragma once
// The raw SQLite program the placement benches measure the program against: the same day and
// audit table shapes, PRAGMAs and statements (read the day row, write it back, log the punch),
// bound and stepped through sqlite3 itself with nothing of the program in between.

#include <QByteArray>

#include <cstdio>
#include <sqlite3.h>

namespace kvbench {

class CrudoSqlite {
public:
    // A new file with a day row for every employee and day of January 2024.
    CrudoSqlite(const QByteArray& archivo, int empleados)
    {
        m_ok = sqlite3_open(archivo.constData(), &m_db) == SQLITE_OK && exec("PRAGMA journal_mode=WAL")
               && exec("PRAGMA synchronous=NORMAL")
               && exec("CREATE TABLE dia (emp INTEGER, fecha TEXT, checadas INTEGER, minutos INTEGER, entrada TEXT, salida TEXT, "
                       "PRIMARY KEY (emp, fecha))")
               && exec("CREATE TABLE auditoria (emp INTEGER, fecha TEXT, tipo INTEGER, hora INTEGER, valor TEXT, PRIMARY KEY "
                       "(emp, fecha, tipo, hora))")
               && exec("BEGIN");
        m_ok = m_ok && sqlite3_prepare_v2(m_db, "INSERT INTO dia VALUES (?, ?, 0, 0, NULL, NULL)", -1, &m_ins, nullptr) == SQLITE_OK;
        char fecha[32];
        for (int emp = 1; m_ok && emp <= empleados; ++emp)
            for (int d = 1; m_ok && d <= 31; ++d) {
                std::snprintf(fecha, sizeof fecha, "2024-01-%02d 00:00:00", d);
                sqlite3_bind_int(m_ins, 1, emp);
                sqlite3_bind_text(m_ins, 2, fecha, -1, SQLITE_TRANSIENT);
                m_ok = sqlite3_step(m_ins) == SQLITE_DONE && sqlite3_reset(m_ins) == SQLITE_OK;
            }
        m_ok = m_ok && exec("COMMIT")
               && sqlite3_prepare_v2(m_db, "SELECT checadas, minutos FROM dia WHERE emp = ? AND fecha = ?", -1, &m_sel, nullptr) == SQLITE_OK
               && sqlite3_prepare_v2(m_db, "UPDATE dia SET checadas = ?, minutos = ?, salida = ? WHERE emp = ? AND fecha = ?", -1, &m_upd,
                                     nullptr)
                      == SQLITE_OK
               && sqlite3_prepare_v2(m_db, "INSERT INTO auditoria VALUES (?, ?, 61, ?, 'checada')", -1, &m_aud, nullptr) == SQLITE_OK;
    }
    ~CrudoSqlite()
    {
        for (sqlite3_stmt* s : {m_ins, m_sel, m_upd, m_aud}) sqlite3_finalize(s);
        sqlite3_close(m_db);
    }
    CrudoSqlite(const CrudoSqlite&) = delete;
    CrudoSqlite& operator=(const CrudoSqlite&) = delete;

    bool ok() const { return m_ok; }
    bool exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    // One punch of employee emp on day `dia` at `minuto`, logged under number `hora`.
    void coloca(int emp, int dia, int minuto, long hora)
    {
        char fecha[32], salida[32];
        std::snprintf(fecha, sizeof fecha, "2024-01-%02d 00:00:00", dia);
        sqlite3_bind_int(m_sel, 1, emp);
        sqlite3_bind_text(m_sel, 2, fecha, -1, SQLITE_TRANSIENT);
        int ch = 0, mi = 0;
        if (sqlite3_step(m_sel) == SQLITE_ROW) {
            ch = sqlite3_column_int(m_sel, 0);
            mi = sqlite3_column_int(m_sel, 1);
        }
        sqlite3_reset(m_sel);
        std::snprintf(salida, sizeof salida, "2024-01-%02d %02d:%02d:00", dia, minuto / 60, minuto % 60);
        sqlite3_bind_int(m_upd, 1, ch + 1);
        sqlite3_bind_int(m_upd, 2, mi + minuto % 60);
        sqlite3_bind_text(m_upd, 3, salida, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(m_upd, 4, emp);
        sqlite3_bind_text(m_upd, 5, fecha, -1, SQLITE_TRANSIENT);
        sqlite3_step(m_upd);
        sqlite3_reset(m_upd);
        sqlite3_bind_int(m_aud, 1, emp);
        sqlite3_bind_text(m_aud, 2, fecha, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(m_aud, 3, hora);
        sqlite3_step(m_aud);
        sqlite3_reset(m_aud);
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt *m_ins = nullptr, *m_sel = nullptr, *m_upd = nullptr, *m_aud = nullptr;
    bool m_ok = false;
};

} // namespace kvbench
