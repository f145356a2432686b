/*
 * Loads one employee into the public members, by exact number or by stepping to the nearest
 * neighbour, and keeps each column under its upper-case name so that value() reaches those without
 * a member. The held flag, set last, lets a repeated exact read return without a query, so
 * database changes made meanwhile stay unseen until Limpiar.
 */
#include "core/tbEmpleados.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"

void tbEmpleados::Limpiar()
{
    *this = tbEmpleados();
}

bool tbEmpleados::Buscar(long empleado, int modo)
{
    if (modo == 0 && m_held && NTRAB == empleado) return true;
    QString sql = QStringLiteral("SELECT * FROM [CATALOGO EMPLEADOS]");
    if (modo == 0) sql += QStringLiteral(" WHERE NTRAB = ?");
    else if (modo > 0) sql += QStringLiteral(" WHERE NTRAB > ? ORDER BY NTRAB LIMIT 1");
    else sql += QStringLiteral(" WHERE NTRAB < ? ORDER BY NTRAB DESC LIMIT 1");
    nRecordset rs;
    for (;;) {
        rs = kv::cnn().open(sql, {qint64(empleado)});
        if (rs.ok()) break;
        if (ManejaError(QStringLiteral("tbEmpleados"), QStringLiteral("Buscar"), sql) != kv::vbRetry) break;
    }
    // Cleared before the result is examined, so stepping past the last employee leaves NTRAB at 0,
    // not at the previous one.
    Limpiar();
    if (rs.eof()) return false;
    for (int i = 0; i < rs.fieldCount(); ++i) m_row.insert(rs.fieldName(i).toUpper(), rs.value(i));
    NTRAB = long(rs.toLong(QStringLiteral("NTRAB")));
    nnom = rs.text(QStringLiteral("NNOM"));
    NDIASDESC = rs.text(QStringLiteral("NDIASDESC"));
    NDESCVariable = rs.toBool(QStringLiteral("NDESCVARIABLE"));
    NDESCFlotante = rs.toBool(QStringLiteral("NDESCFLOTANTE"));
    NTURNO = qint16(rs.toLong(QStringLiteral("NTURNO")));
    NCCTO = long(rs.toLong(QStringLiteral("NCCTO")));
    NDEP = qint16(rs.toLong(QStringLiteral("NDEP")));
    NNOMI = long(rs.toLong(QStringLiteral("NNOMI")));
    // Integer division: payroll code 2015 gives type 2, a code below 1000 gives 0.
    TIPONOMI = int(NNOMI / 1000);
    NVIGENTE = rs.toBool(QStringLiteral("NVIGENTE"));
    NPUESTO_NO = long(rs.toLong(QStringLiteral("NPUESTO_NO")));
    NROLCVE = qint16(rs.toLong(QStringLiteral("NROLCVE")));
    NSUP1 = long(rs.toLong(QStringLiteral("NSUP1")));
    NSUP2 = long(rs.toLong(QStringLiteral("NSUP2")));
    NSUP3 = long(rs.toLong(QStringLiteral("NSUP3")));
    m_held = true;
    return true;
}
