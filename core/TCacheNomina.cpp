/*
 * Holds the payroll catalogue in memory so that lookups need no further query. Leer fills the list
 * and has to succeed before Buscar can find anything; Buscar scans it by key and copies the match
 * into the current row, from which value() answers.
 */
#include "core/TCacheNomina.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"

bool TCacheNomina::Leer()
{
    const QString sql = QStringLiteral(
        "SELECT CVENOM, IEF, IMPTO_NOMINA_BASE, INFALTAS, INOAHOR, INOCL, INOCONC, INODESP, INODIAS, INOESTA, INOIMPI, "
        "INOIMPO, INONOM, INOPORC, INOPORC_TOPE, INOPORI, INORP, INORTP, INOSM, IRPDIRE, IRPMUNI, IRPNOMB, "
        "SDO_NOMINAL_CUOTA, SDO_NOMINAL_PORCENTAJE, SDO_NOMINAL_PORCENTAJE2, SDO_NOMINAL_PORCENTAJE3, SDO_NOMINAL_TOPE, "
        "SDO_NOMINAL_TOPE2, SDO_NOMINAL_TOPE3  FROM [CATALOGO NOMINAS] ORDER BY CVENOM");
    nRecordset rs;
    for (;;) {
        rs = kv::cnn().open(sql);
        if (rs.ok()) break;
        if (ManejaError(QStringLiteral("TCacheNomina"), QStringLiteral("Leer"), sql) != kv::vbRetry) return false;
    }
    // The old list is dropped only after a successful read, so a failed one leaves it usable. The
    // current row is a separate copy: call Buscar again to see reloaded values.
    m_rows.clear();
    for (; !rs.eof(); rs.moveNext()) {
        QHash<QString, QVariant> row;
        // Upper-case keys match the upper-casing in value().
        for (int i = 0; i < rs.fieldCount(); ++i) row.insert(rs.fieldName(i).toUpper(), rs.value(i));
        m_rows.append(row);
    }
    return true;
}

bool TCacheNomina::Buscar(long cvenom, bool mostrarMensaje)
{
    for (const auto& row : std::as_const(m_rows)) {
        if (row.value(QStringLiteral("CVENOM")).toLongLong() != cvenom) continue;
        m_current = row;
        CVENOM = cvenom;
        INONOM = row.value(QStringLiteral("INONOM")).toString();
        return true;
    }
    // A miss also clears the previous payroll, so value() then returns an invalid QVariant.
    m_current.clear();
    CVENOM = 0;
    INONOM.clear();
    if (mostrarMensaje) kv::MsgBox(QStringLiteral("No se encontró la nómina %1.").arg(cvenom), kv::vbExclamation);
    return false;
}
