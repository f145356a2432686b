/*
 * Gathers the time span of each employee's punches and loads the rows around it in one go. Callers
 * announce punches with agrega and then ask datos, which runs three queries the first time and
 * afterwards answers from memory. Announcing another punch or calling olvida drops the loaded rows
 * but keeps the span, so the next datos call reads again.
 */
#include "engine/BloqueChecadas.h"

#include "controls/nConnection.h"
#include "core/Sql.h"

namespace kv::engine {

const QString& BloqueChecadas::Empleado::columnas()
{
    static const QString c = QStringLiteral("NTRAB, NTURNO, NTURNO2, NTURNO3, NCCTO, NDEP, NPUESTO_NO, NNTAR, NVIGENTE, NTURNOEMPLEADO, "
                                            "NDIASDESC, NDESCVARIABLE, NDESCFLOTANTE, NROLCVE");
    return c;
}

BloqueChecadas::Empleado BloqueChecadas::Empleado::lee(const nRecordset& rs)
{
    Empleado e;
    // Tells a row that was read from a default Empleado, whose other fields look like valid
    // values.
    e.hay = true;
    e.ntrab = long(rs.toLong(QStringLiteral("NTRAB")));
    e.nturno = int(rs.toLong(QStringLiteral("NTURNO")));
    e.nturno2 = int(rs.toLong(QStringLiteral("NTURNO2")));
    e.nturno3 = int(rs.toLong(QStringLiteral("NTURNO3")));
    e.ccto = int(rs.toLong(QStringLiteral("NCCTO")));
    e.depto = int(rs.toLong(QStringLiteral("NDEP")));
    e.puesto = int(rs.toLong(QStringLiteral("NPUESTO_NO")));
    e.nntar = long(rs.toLong(QStringLiteral("NNTAR")));
    e.vigente = rs.toBool(QStringLiteral("NVIGENTE"));
    e.turnoEmpleado = rs.toBool(QStringLiteral("NTURNOEMPLEADO"));
    e.diasDesc = rs.text(QStringLiteral("NDIASDESC"));
    e.descVariable = rs.toBool(QStringLiteral("NDESCVARIABLE"));
    e.descFlotante = rs.toBool(QStringLiteral("NDESCFLOTANTE"));
    e.rol = int(rs.toLong(QStringLiteral("NROLCVE")));
    return e;
}

qint64 BloqueChecadas::clave(const QDateTime& t)
{
    const QDateTime f = t.isValid() ? t : Sql::zeroDate().startOfDay();
    // Whole days in seconds plus the second of the day give one integer that sorts like the
    // date-times. Milliseconds are cut off, so 08:00:00.100 and 08:00:00.900 share a key.
    return f.date().toJulianDay() * 86400 + f.time().msecsSinceStartOfDay() / 1000;
}

void BloqueChecadas::agrega(long empleado, const QDateTime& t)
{
    // The first punch creates the entry and sets both ends; punches at 08:00, 17:00 and 12:00
    // leave a span of 08:00 to 17:00.
    Tramo& tr = m_tramos[empleado];
    if (!tr.desde.isValid() || t < tr.desde) tr.desde = t;
    if (!tr.hasta.isValid() || t > tr.hasta) tr.hasta = t;
    tr.datos.reset(); // read again over the wider span
}

void BloqueChecadas::olvida(long empleado)
{
    auto it = m_tramos.find(empleado);
    // This destroys the Datos, so a pointer obtained earlier from datos must not be used
    // afterwards; the same holds after agrega.
    if (it != m_tramos.end()) it->second.datos.reset();
}

BloqueChecadas::Datos* BloqueChecadas::datos(nConnection& c, long empleado, qint64 margen)
{
    auto it = m_tramos.find(empleado);
    // A failed read is remembered: later calls answer null without querying, and neither agrega
    // nor olvida clears the mark.
    if (it == m_tramos.end() || it->second.fallo) return nullptr;
    Tramo& tr = it->second;
    if (tr.datos) return tr.datos.get();
    // Filled apart and moved into the span only after the third read, so a failure halfway never
    // leaves partial data to be served later.
    auto d = std::make_unique<Datos>();
    // The same fields and conditions as the placement's own reads, over the whole span.
    {
        nRecordset rs = c.open(QStringLiteral("SELECT ") + Empleado::columnas() + QStringLiteral(" FROM [Catalogo Empleados] WHERE NTRAB = ?"),
                               {qint64(empleado)});
        if (!rs.ok()) {
            tr.fallo = true;
            return nullptr;
        }
        // A missing employee is not a failure: hay stays false and the other two reads go on.
        if (!rs.eof()) d->empleado = Empleado::lee(rs);
    }
    // The work-date rule looks at the punch's date and the day before; a date outside the span
    // is read as without a block.
    d->primerDia = tr.desde.date().addDays(-1);
    // Punches from 14 to 16 March load the day rows of 13 to 17 March, both ends included.
    d->ultimoDia = tr.hasta.date().addDays(1);
    {
        nRecordset rs = c.open(QStringLiteral("SELECT ") + DiaDeTrabajo::Fila::columnas()
                                   + QStringLiteral(" FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND REG_FCH BETWEEN ? AND ?"),
                               {qint64(empleado), Sql::fechaParam(d->primerDia), Sql::fechaParam(d->ultimoDia)});
        if (!rs.ok()) {
            tr.fallo = true;
            return nullptr;
        }
        for (; !rs.eof(); rs.moveNext()) {
            const DiaDeTrabajo::Fila f = DiaDeTrabajo::Fila::lee(rs);
            d->dias[f.fch] = f;
        }
    }
    // With punches from 08:00 to 17:00 and a margen of 3600, the log is read from 07:00 to 18:00.
    d->logDesde = tr.desde.addSecs(-margen);
    d->logHasta = tr.hasta.addSecs(margen);
    {
        nRecordset rs = c.open(QStringLiteral("SELECT AUD_FECHA, AUD_FECHAPROC FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_EMPCVE = ? AND "
                                              "AUD_TIPOMOV = 1 AND AUD_FECHA BETWEEN ? AND ?"),
                               {qint64(empleado), Sql::fechaParam(d->logDesde), Sql::fechaParam(d->logHasta)});
        if (!rs.ok()) {
            tr.fallo = true;
            return nullptr;
        }
        for (; !rs.eof(); rs.moveNext()) {
            const QDateTime f = rs.toDateTime(QStringLiteral("AUD_FECHA"));
            // Keyed to the second, so of two log rows in the same second the last one read stays.
            d->log[clave(f)] = {f, rs.toDate(QStringLiteral("AUD_FECHAPROC"))};
        }
    }
    tr.datos = std::move(d);
    return tr.datos.get();
}

} // namespace kv::engine
