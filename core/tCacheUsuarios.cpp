/*
 * Loads the users into an array indexed by id and makes one of them current through public fields.
 * Buscar copies an entry into the fields and remembers its id in m_last, so repeated calls for the
 * same user skip the copy. Leer resets m_last but not the fields.
 */
#include "core/tCacheUsuarios.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"

bool tCacheUsuarios::Leer()
{
    const QString sql =
        QStringLiteral("select  USUARIO_ID, NOMBRE, CPRODCAP, APLICAGENERAL, TIPO FROM [USUARIOS DERECHOS] ORDER BY USUARIO_ID");
    nRecordset rs;
    for (;;) {
        rs = kv::cnn().open(sql);
        if (rs.ok()) break;
        if (ManejaError(QStringLiteral("tCacheUsuarios"), QStringLiteral("Leer"), sql) != kv::vbRetry) return false;
    }
    m_rows = {};
    // Without this, a Buscar for the same user after a reload would return true with the old
    // rights still in the fields.
    m_last = -1;
    for (; !rs.eof(); rs.moveNext()) {
        const qint64 id = rs.toLong(QStringLiteral("USUARIO_ID"));
        if (id < 0 || id > kMaxId) {
            Globales::raiseErr(Globales::ErrClass::Other, 9, QStringLiteral("Número de usuario fuera de rango: %1.").arg(id));
            ManejaError(QStringLiteral("tCacheUsuarios"), QStringLiteral("Leer"), sql);
            // A row with an id such as 100 is reported and skipped; the remaining users still
            // load.
            continue;
        }
        Entrada& e = m_rows[size_t(id)];
        e.existe = true;
        e.nombre = rs.text(QStringLiteral("NOMBRE"));
        e.cprodcap = rs.toBool(QStringLiteral("CPRODCAP"));
        e.aplicaGeneral = rs.toBool(QStringLiteral("APLICAGENERAL"));
        e.tipo = int(rs.toLong(QStringLiteral("TIPO")));
    }
    return true;
}

bool tCacheUsuarios::Buscar(long usuario)
{
    if (usuario == 0) return false;
    if (usuario == m_last) return true;
    USUARIO_ID = 0;
    Nombre.clear();
    CPRODCAP = CAPTURA_PROD = APLICAGENERAL = false;
    TIPO = 0;
    m_last = -1;
    if (usuario < 0 || usuario > kMaxId || !m_rows[size_t(usuario)].existe) return false;
    const Entrada& e = m_rows[size_t(usuario)];
    USUARIO_ID = usuario;
    Nombre = e.nombre;
    CPRODCAP = CAPTURA_PROD = e.cprodcap;
    APLICAGENERAL = e.aplicaGeneral;
    TIPO = e.tipo;
    m_last = usuario;
    return true;
}
