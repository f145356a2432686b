#pragma once
// The groupers of [CATALOGO AGRUPADORES] (keys 1 to 99), reloaded when their change counter moves.
#include <QMap>
#include <QString>

#include "core/tCacheEstatus.h"

class tCacheAgrupadores {
public:
    // Loads the groupers when another workstation changed them since the last load (or when
    // never loaded); read errors leave the cache as it was.
    void Leer();
    // Makes the grouper current; with mostrarMensaje a missing one is reported.
    bool Buscar(int clave, bool mostrarMensaje = false);
    const QMap<int, QString>& agrupadores() const { return m_rows; }

    int m_iAgrMax = 0;       // highest grouper key, 0 when none
    int m_iAgr = 0;          // current grouper key
    QString m_iAgr_Desc;     // current grouper description

private:
    QMap<int, QString> m_rows;
    tCacheEstatus::Stamp m_stamp;
};
