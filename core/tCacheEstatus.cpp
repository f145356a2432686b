/*
 * Keeps caches in step with the database through one counter per cache id. Modificar raises a
 * counter in the table, and CacheStatus compares the stored value with the caller's stamp to tell
 * it whether to reload. CambioEmpresa changes the epoch, which outdates earlier stamps whatever
 * their counters say.
 */
#include "core/tCacheEstatus.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"

tCacheEstatus& CacheEstatus()
{
    static tCacheEstatus status;
    return status;
}

void tCacheEstatus::Leer()
{
    const QString sql = QStringLiteral("SELECT ID, VALOR FROM [INSTALACION CONTROL DE CAMBIOS]");
    for (;;) {
        nRecordset rs = kv::cnn().open(sql);
        if (rs.ok()) {
            m_counters.clear();
            for (; !rs.eof(); rs.moveNext()) m_counters.insert(int(rs.toLong(QStringLiteral("ID"))), rs.toLong(QStringLiteral("VALOR")));
            return;
        }
        if (ManejaError(QStringLiteral("tCacheEstatus"), QStringLiteral("Leer"), sql) != kv::vbRetry) return;
    }
}

void tCacheEstatus::Modificar(int id)
{
    const QString upd = QStringLiteral("update [INSTALACION CONTROL DE CAMBIOS] set [VALOR] = [VALOR] + 1 Where ID=%1").arg(id);
    const QString ins = QStringLiteral("insert into [INSTALACION CONTROL DE CAMBIOS]  ( ID, VALOR ) VALUES (%1,1)").arg(id);
    for (;;) {
        long n = kv::cnn().execute(upd);
        // No updated row means the id has no counter yet, so one is inserted with 1. The sum is
        // done in SQL, so bumps from two workstations both count.
        if (n == 0) n = kv::cnn().execute(ins);
        if (n >= 0) break;
        if (ManejaError(QStringLiteral("tCacheEstatus"), QStringLiteral("Modificar"), upd) != kv::vbRetry) return;
    }
    Leer();
}

bool tCacheEstatus::CacheStatus(int id, Stamp& s)
{
    const QVariant v = kv::cnn().scalar(QStringLiteral("SELECT VALOR FROM [INSTALACION CONTROL DE CAMBIOS] WHERE ID = %1").arg(id));
    const qint64 now = v.isValid() ? v.toLongLong() : 0;
    m_counters.insert(id, now);
    // After a company change a stamp of epoch 1 and counter 5 fails against epoch 2 even when the
    // new database also holds 5.
    if (s.epoch == m_epoch && s.counter == now) return true;
    s.epoch = m_epoch;
    s.counter = now;
    return false;
}

void tCacheEstatus::CambioEmpresa()
{
    ++m_epoch;
    m_counters.clear();
}
