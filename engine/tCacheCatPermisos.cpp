/*
 * Loads the permit catalogue into an array indexed by permit key, so that a lookup needs no query.
 * Leer has to run before Buscar, and a failed or empty load leaves nothing to find. A successful
 * Buscar copies the entry into the public fields, where the caller reads it.
 */
#include "engine/tCacheCatPermisos.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/SqlEjecuta.h"

void tCacheCatPermisos::Leer()
{
    const QString sql = QStringLiteral(
        "SELECT  Per_Cve, Per_Desc, Per_MinE1, Per_MinE2, Per_MinS1, Per_MinS2 FROM [CATALOGO PERMISOS] ORDER BY PER_CVE");
    m_tabla.fill(Permiso{});
    m_filas = 0;
    m_iPerMax = 0;
    nRecordset rs = kv::sql::abrir(sql, {}, {QStringLiteral("tCacheCatPermisos"), QStringLiteral("Leer")});
    if (!rs.ok()) return;
    bool fuera = false;
    for (; !rs.eof(); rs.moveNext()) {
        const int k = int(rs.toLong(QStringLiteral("Per_Cve")));
        ++m_filas;
        // Rows arrive in key order, so the last one leaves the highest key here, even a key the
        // table cannot hold.
        m_iPerMax = k;
        if (k < 1 || k > 99) {
            fuera = true;
            continue;
        }
        m_tabla[k] = {k, rs.text(QStringLiteral("Per_Desc")), int(rs.toLong(QStringLiteral("Per_MinE1"))),
                      int(rs.toLong(QStringLiteral("Per_MinE2"))), int(rs.toLong(QStringLiteral("Per_MinS1"))),
                      int(rs.toLong(QStringLiteral("Per_MinS2")))};
    }
    if (fuera) {
        // A key outside 1..99 cannot be held; the rest of the catalogue still serves.
        Globales::raiseErr(Globales::ErrClass::Other, 9, QStringLiteral("Subíndice fuera del intervalo"));
        ManejaError(QStringLiteral("tCacheCatPermisos"), QStringLiteral("Leer"), sql, true);
    }
}

void tCacheCatPermisos::Inicializa()
{
    Per_Cve = 0;
    Per_Desc.clear();
    Per_MinE1 = Per_MinE2 = Per_MinS1 = Per_MinS2 = 0;
}

bool tCacheCatPermisos::Buscar(int clave)
{
    // Cleared before the key is checked, so a failed lookup leaves zeros instead of the previous
    // permit's minutes.
    Inicializa();
    if (clave <= 0 || clave > 99 || m_filas == 0) return false;
    const Permiso& p = m_tabla[clave];
    // A slot no row filled still has cve 0, which marks a gap in the catalogue.
    if (p.cve < 1) return false;
    Per_Cve = p.cve;
    Per_Desc = p.desc;
    Per_MinE1 = p.e1;
    Per_MinE2 = p.e2;
    Per_MinS1 = p.s1;
    Per_MinS2 = p.s2;
    p_iPermisos = clave;
    return true;
}
