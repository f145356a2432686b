/*
 * Loads the cost-centre catalogue into a list and answers look-ups from it by scanning for a
 * centre and department pair. Buscar copies the entry found into the public fields and remembers
 * its pair, so those fields are a snapshot that must be renewed whenever the rows or the rights
 * change. Leer therefore forgets the pair and marks the rights again, and CargaPermisos repeats
 * the last look-up.
 */
#include "core/tCacheCCostos.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/tUsuarios.h"

tCacheCCostos& CacheCCostos()
{
    static tCacheCCostos cache;
    return cache;
}

bool tCacheCCostos::Leer()
{
    const QString sql = QStringLiteral(
        "SELECT CCTO_ID, NIVEL, ICDNOM,IDTURNO,ICSUP1_CVE, ICSUP2_CVE, ICSUP3_CVE, ICDIADESC,CDESCVARIABLE, CTURNOS,"
        "CDESCFLOTANTE, CSUPERVI, CPRODPER, CROLCVE, CTURNOS2 FROM [Catalogo Centros de Costos] ORDER BY CCTO_ID");
    nRecordset rs;
    // The old rows stay in place until a read succeeds, so giving up on the retry leaves the cache
    // as it was.
    for (;;) {
        rs = kv::cnn().open(sql);
        if (rs.ok()) break;
        if (ManejaError(QStringLiteral("tCacheCCostos"), QStringLiteral("Leer"), sql) != kv::vbRetry) return false;
    }
    m_rows.clear();
    // Without this, Buscar could take its shortcut for a pair found in the rows just discarded.
    m_lastCc = m_lastDep = -1;
    m_permisosDe = -1;
    limpiarActual();
    for (; !rs.eof(); rs.moveNext()) {
        Entrada e;
        const QString key = rs.text(QStringLiteral("CCTO_ID")).trimmed();
        e.CCTO_ID = RutinasAsistencia::PadL(key, 8);
        e.NIVEL = int(rs.toLong(QStringLiteral("NIVEL")));
        e.ICDNOM = rs.text(QStringLiteral("ICDNOM"));
        e.IDTURNO = int(rs.toLong(QStringLiteral("IDTURNO")));
        e.ICSUP1_CVE = long(rs.toLong(QStringLiteral("ICSUP1_CVE")));
        e.ICSUP2_CVE = long(rs.toLong(QStringLiteral("ICSUP2_CVE")));
        e.ICSUP3_CVE = long(rs.toLong(QStringLiteral("ICSUP3_CVE")));
        e.ICDIADESC = rs.text(QStringLiteral("ICDIADESC"));
        e.CDESCVARIABLE = rs.toBool(QStringLiteral("CDESCVARIABLE"));
        const QString t2 = rs.text(QStringLiteral("CTURNOS2"));
        e.sTurnos = t2.trimmed().isEmpty() ? rs.text(QStringLiteral("CTURNOS")) : t2;
        e.CDESCFLOTANTE = rs.toBool(QStringLiteral("CDESCFLOTANTE"));
        e.CSUPERVI = rs.text(QStringLiteral("CSUPERVI"));
        e.CPRODPER = int(rs.toLong(QStringLiteral("CPRODPER")));
        e.CROLCVE = int(rs.toLong(QStringLiteral("CROLCVE")));
        // Buscar compares these numbers, not the key text, so the padding of CCTO_ID plays no part
        // in a look-up.
        e.cc = RutinasAsistencia::lVal(RutinasAsistencia::GetCuenta(key, 1));
        e.dep = RutinasAsistencia::lVal(RutinasAsistencia::GetCuenta(key, 2));
        m_rows.append(e);
    }
    // The new entries start unauthorised, so the rights have to be marked again after every load.
    if (Usuario().USER_ID > 0) CargaPermisos(Usuario().USER_ID);
    return true;
}

void tCacheCCostos::limpiarActual()
{
    m_CCTO_ID.clear();
    m_ICDNOM.clear();
    m_sNomCompleto.clear();
    m_ICDIADESC.clear();
    m_DESCANSOVARIABLE = m_DESCANSOFLOTANTE = false;
    m_sTurnos.clear();
    m_IDTURNO = 0;
    m_ICSUP1_CVE = m_ICSUP2_CVE = m_ICSUP3_CVE = 0;
    m_CPRODPER = m_CROLCVE = m_NIVEL = 0;
    CAUTORIZADO = false;
}

bool tCacheCCostos::Buscar(long cc, long dep, bool mostrarMensaje)
{
    // The fields already hold this pair, so the scan is skipped.
    if (cc == m_lastCc && dep == m_lastDep) return true;
    limpiarActual();
    m_lastCc = m_lastDep = -1;
    QString nombreCc;
    for (const Entrada& e : std::as_const(m_rows)) {
        if (e.cc != cc) continue;
        // The first row of the centre gives its name; this relies on the key order of the load,
        // which puts the centre ahead of its departments.
        if (nombreCc.isNull()) nombreCc = e.ICDNOM;
        if (e.dep != dep) continue;
        m_CCTO_ID = e.CCTO_ID;
        m_ICDNOM = e.ICDNOM;
        m_ICDIADESC = e.ICDIADESC;
        m_DESCANSOVARIABLE = e.CDESCVARIABLE;
        m_DESCANSOFLOTANTE = e.CDESCFLOTANTE;
        m_sTurnos = e.sTurnos;
        m_IDTURNO = e.IDTURNO;
        m_ICSUP1_CVE = e.ICSUP1_CVE;
        m_ICSUP2_CVE = e.ICSUP2_CVE;
        m_ICSUP3_CVE = e.ICSUP3_CVE;
        m_CPRODPER = e.CPRODPER;
        m_CROLCVE = e.CROLCVE;
        m_NIVEL = e.NIVEL;
        CAUTORIZADO = e.CAUTORIZADO;
        // The cost centre itself is named once.
        m_sNomCompleto = dep == 0 ? e.ICDNOM : nombreCc + QStringLiteral(" - ") + e.ICDNOM;
        m_lastCc = cc;
        m_lastDep = dep;
        return true;
    }
    // When only the department is missing, the centre's name remains here although the look-up
    // fails; the other fields stay cleared.
    m_sNomCompleto = nombreCc;
    if (mostrarMensaje)
        kv::MsgBox(QStringLiteral("No se encontró el centro de costos %1 - %2.").arg(cc).arg(dep), kv::vbExclamation);
    return false;
}

void tCacheCCostos::CargaPermisos(long usuario)
{
    m_permisosDe = usuario;
    for (Entrada& e : m_rows) {
        if (e.NIVEL < 2) continue;
        // The user number is a 1-based position in CSUPERVI: with "NNS", user 3 reads index 2 and
        // is allowed, while user 4 reads past the end, gets an empty text and is refused.
        e.CAUTORIZADO = usuario == 1 || (usuario >= 1 && e.CSUPERVI.mid(int(usuario) - 1, 1).compare(QLatin1String("S"), Qt::CaseInsensitive) == 0);
    }
    if (m_lastCc >= 0) {
        const long cc = m_lastCc, dep = m_lastDep;
        // The pair is forgotten first, or Buscar would return at once and CAUTORIZADO would keep
        // the previous user's right.
        m_lastCc = m_lastDep = -1;
        Buscar(cc, dep);
    }
}
