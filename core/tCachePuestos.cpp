/*
 * Loads the positions into a list and copies the one asked for into the m_ fields. Leer has to run
 * before Buscar, which searches only memory. A reload replaces the list but not the current
 * fields; these change at the next Buscar.
 */
#include "core/tCachePuestos.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"

bool tCachePuestos::Leer()
{
    const QString sql = QStringLiteral(
        "SELECT CVEID, ISHDESC, PTURNOS, PDESCVARIABLE, PDESCFLOTANTE, PDIADESC FROM [CATALOGO PUESTOS] ORDER BY CVEID");
    nRecordset rs;
    for (;;) {
        rs = kv::cnn().open(sql);
        if (rs.ok()) break;
        if (ManejaError(QStringLiteral("tCachePuestos"), QStringLiteral("Leer"), sql) != kv::vbRetry) return false;
    }
    m_rows.clear();
    for (; !rs.eof(); rs.moveNext()) {
        Entrada e;
        e.CVEID = long(rs.toLong(QStringLiteral("CVEID")));
        e.ISHDESC = rs.text(QStringLiteral("ISHDESC"));
        e.PTURNOS = rs.text(QStringLiteral("PTURNOS"));
        e.PDESCVARIABLE = rs.toBool(QStringLiteral("PDESCVARIABLE"));
        e.PDESCFLOTANTE = rs.toBool(QStringLiteral("PDESCFLOTANTE"));
        e.PDIADESC = rs.text(QStringLiteral("PDIADESC"));
        m_rows.append(e);
    }
    return true;
}

bool tCachePuestos::Buscar(long puesto, bool mostrarMensaje)
{
    // Linear search in load order, so the first of two rows with the same CVEID wins. as_const
    // keeps the loop from detaching the list should it be shared.
    for (const Entrada& e : std::as_const(m_rows)) {
        if (e.CVEID != puesto) continue;
        m_CVEID = e.CVEID;
        m_ISHDESC = e.ISHDESC;
        m_PTURNOS = e.PTURNOS;
        m_PDIADESC = e.PDIADESC;
        m_PDESCVARIABLE = e.PDESCVARIABLE;
        m_PDESCFLOTANTE = e.PDESCFLOTANTE;
        return true;
    }
    // A miss empties the fields so that the previous position is not taken for the one asked for.
    m_CVEID = 0;
    m_ISHDESC.clear();
    m_PTURNOS.clear();
    m_PDIADESC.clear();
    m_PDESCVARIABLE = m_PDESCFLOTANTE = false;
    if (mostrarMensaje) kv::MsgBox(QStringLiteral("No se encontró el puesto %1.").arg(puesto), kv::vbExclamation);
    return false;
}
