#pragma once
// Change counters of [INSTALACION CONTROL DE CAMBIOS]: one row per cache id. A workstation that
// changes a catalogue bumps its counter; every workstation reloads a cache whose counter moved.
#include <QHash>
#include <QtGlobal>

class tCacheEstatus {
public:
    // Cache ids.
    enum Id { ConfigEmpresa = 1, ClasesLaborales = 5, Agrupadores = 7 };

    // What a cache saw when it last loaded.
    struct Stamp {
        quint64 epoch = 0;
        qint64 counter = -1;
    };

    // Reads every counter.
    void Leer();
    // Bumps the counter of a cache (a new row with 1 when missing), then reads the counters again.
    void Modificar(int id);
    // True when the cache stamped with s is still current; otherwise s takes the current counter
    // and the answer is false (the caller reloads).
    bool CacheStatus(int id, Stamp& s);
    // The company database was replaced: every cache reloads on its next use.
    void CambioEmpresa();
    // The counter last read for an id (0 when it has no row).
    qint64 valor(int id) const { return m_counters.value(id, 0); }

private:
    QHash<int, qint64> m_counters;
    quint64 m_epoch = 1;
};

// The program's one change-counter reader.
tCacheEstatus& CacheEstatus();
