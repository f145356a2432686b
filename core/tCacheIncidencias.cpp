/*
 * Holds the incidence kinds in an array indexed by key and exposes one of them through public
 * fields. Buscar clears those fields, runs Leer when the slot is empty and lets actual copy the
 * entry found. Callers read the fields after a true result; a Leer on its own leaves them as they
 * were.
 */
#include "core/tCacheIncidencias.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"

bool tCacheIncidencias::Leer()
{
    const QString sql = QStringLiteral("Select CLAVE, NOMBRE, NOMINA, TIPOMOV, CONSEP, NVECES,UNIDADESHORA,NOMBRECORTO, FORMACALC, "
                                       "VALOR, CONSUMESALDO  FROM [CATALOGO MOVIMIENTOS] ORDER BY CLAVE");
    nRecordset rs;
    for (;;) {
        rs = kv::cnn().open(sql);
        if (rs.ok()) break;
        if (ManejaError(QStringLiteral("tCacheIncidencias"), QStringLiteral("Leer"), sql) != kv::vbRetry) return false;
    }
    m_rows = {};
    m_max = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const qint64 clave = rs.toLong(QStringLiteral("CLAVE"));
        // The key is the array index, so it is checked before use. Keys 5, 12 and 301 leave 5 and
        // 12 loaded, m_max at 12 and the result false.
        if (clave < 0 || clave > kMaxClave) {
            Globales::raiseErr(Globales::ErrClass::Other, 9,
                               QStringLiteral("Clave de incidencia fuera de rango: %1.").arg(clave));
            ManejaError(QStringLiteral("tCacheIncidencias"), QStringLiteral("Leer"), sql);
            return false;
        }
        Entrada& e = m_rows[size_t(clave)];
        e.Clave = int(clave);
        e.Nombre = rs.text(QStringLiteral("NOMBRE"));
        e.Nomina = long(rs.toLong(QStringLiteral("NOMINA")));
        e.TIPOMOV = qint16(rs.toLong(QStringLiteral("TIPOMOV")));
        e.CONSEP = int(rs.toLong(QStringLiteral("CONSEP")));
        e.NVECES = int(rs.toLong(QStringLiteral("NVECES")));
        e.UNIDADESHORA = rs.toBool(QStringLiteral("UNIDADESHORA"));
        e.NOMBRECORTO = rs.text(QStringLiteral("NOMBRECORTO"));
        e.FORMACALC = int(rs.toLong(QStringLiteral("FORMACALC")));
        e.VALOR = rs.text(QStringLiteral("VALOR"));
        e.CONSUMESALDO = rs.toBool(QStringLiteral("CONSUMESALDO"));
        m_max = qMax(m_max, int(clave));
    }
    return true;
}

void tCacheIncidencias::actual(const Entrada& e)
{
    Clave = e.Clave;
    Nombre = e.Nombre;
    Nomina = e.Nomina;
    TIPOMOV = e.TIPOMOV;
    CONSEP = e.CONSEP;
    NVECES = e.NVECES;
    UNIDADESHORA = e.UNIDADESHORA;
    NOMBRECORTO = e.NOMBRECORTO;
    FORMACALC = e.FORMACALC;
    VALOR = e.VALOR;
    CONSUMESALDO = e.CONSUMESALDO;
}

bool tCacheIncidencias::Buscar(int clave)
{
    actual(Entrada());
    if (clave <= 0 || clave > kMaxClave) return false;
    // A Clave of 0 marks an empty slot. A loaded key is answered from memory, while a missing one
    // reads the whole table again on each search, so a row added later is found.
    if (m_rows[size_t(clave)].Clave == 0) Leer();
    const Entrada& e = m_rows[size_t(clave)];
    if (e.Clave <= 0) return false;
    actual(e);
    return true;
}
