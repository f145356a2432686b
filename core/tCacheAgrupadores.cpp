/*
 * Keeps the groupers in a map by key and reads them again only when the status cache finds the
 * stamp out of date. Buscar looks only in that map, so Leer has to run first.
 */
#include "core/tCacheAgrupadores.h"
#include "core/Registro.h"

#include "core/Db.h"
#include "core/MsgBox.h"

void tCacheAgrupadores::Leer()
{
    if (CacheEstatus().CacheStatus(tCacheEstatus::Agrupadores, m_stamp)) return;
    nRecordset rs = kv::cnn().open(QStringLiteral("SELECT AGR_CVE, AGR_DESC FROM [CATALOGO AGRUPADORES] ORDER BY AGR_CVE"));
    if (!rs.ok()) {
        // Back to the never-loaded stamp, so a later call does not take the failed load for a
        // current one; the old rows stay usable.
        m_stamp = {};
        return;
    }
    m_rows.clear();
    m_iAgrMax = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const int clave = int(rs.toLong(QStringLiteral("AGR_CVE")));
        m_rows.insert(clave, rs.text(QStringLiteral("AGR_DESC")));
        m_iAgrMax = qMax(m_iAgrMax, clave);
    }
}

bool tCacheAgrupadores::Buscar(int clave, bool mostrarMensaje)
{
    const auto it = m_rows.constFind(clave);
    if (it != m_rows.constEnd()) {
        m_iAgr = clave;
        m_iAgr_Desc = it.value();
        return true;
    }
    // A miss drops the previous grouper: key 0 and a blank description mean none is current.
    m_iAgr = 0;
    m_iAgr_Desc.clear();
    if (mostrarMensaje)
        kv::MsgBox(QStringLiteral("No se encontró el agrupador ") + QString::number(clave)
                       + QStringLiteral(" en la instalación de agrupadores,  menú ") + kv::menu::ruta::Agrupadores,
                   kv::vbExclamation);
    return false;
}
