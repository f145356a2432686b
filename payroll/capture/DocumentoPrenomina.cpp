/*
 * Loads, saves, renumbers, deletes and imports the rows that share a year, payroll type, period
 * and document number. Within a period a row is keyed by employee, concept and consecutive, so a
 * new row needs a number that no other document holds for that pair. guardar() asks for a free
 * number before inserting, while importar() inserts first and asks only after a duplicate refusal.
 * The import keeps the document's highest number in m_maxDocumento; guardar(), reordenar() and
 * both deletes reset it to -1.
 */
#include "payroll/capture/DocumentoPrenomina.h"

#include "core/Db.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "engine/DiasConflicto.h"

#include <QRegularExpression>

#include <algorithm>
#include <set>
#include <tuple>

namespace kv::payroll {

namespace {

constexpr int kDocReintentos = 3;

QString docWhere() { return QStringLiteral(" IPYEAR = ? AND IPTIPO = ? AND IPNO = ? AND DOCUMENTO = ?"); }

// The order must follow the placeholders of docWhere(), because the values are bound by position.
// The document number is cast because QVariant has no constructor for long.
QVariantList docValores(const ClaveDocumento& k)
{
    return {k.anio, k.tipo, k.numero, qlonglong(k.documento)};
}

// An invalid date is stored as day zero, and leer() turns day zero back into an invalid date, so a
// row without a date survives a load and save unchanged.
QVariant docFecha(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(Sql::zeroDate()); }

} // namespace

// Puts the object's own table in place of the bracketed name, so one statement text serves both
// tables. A statement that does not pass through here keeps [MOVIMIENTOS PRENOMINA] whatever
// m_tabla holds.
QString DocumentoPrenomina::t(const QString& sql) const
{
    return QString(sql).replace(QStringLiteral("[MOVIMIENTOS PRENOMINA]"), QLatin1Char('[') + m_tabla + QLatin1Char(']'));
}

bool DocumentoPrenomina::esDuplicado(const nConnection& c)
{
    // Reads the connection's last error, so it has to be called straight after the refused
    // statement, before anything else runs on that connection.
    const nDbError& e = c.lastError();
    // PostgreSQL unique_violation; SQLite primary-key and unique refusals.
    return e.state == QLatin1String("23505") || e.number == 1555 || e.number == 2067;
}

QList<MovimientoPrenomina> DocumentoPrenomina::leer(bool* ok) const
{
    QList<MovimientoPrenomina> filas;
    // The inner join leaves out rows whose employee is not in the catalogue; the left join keeps a
    // row whose concept is unknown.
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("SELECT RI.*, CM.NOMBRE, EM.NNOM, EM.NDISP1 FROM [MOVIMIENTOS PRENOMINA] AS RI LEFT JOIN [CATALOGO MOVIMIENTOS] "
                       "AS CM ON RI.ACONC = CM.CLAVE INNER JOIN [CATALOGO EMPLEADOS] AS EM ON EM.NTRAB = RI.ATRAB WHERE") +
            QStringLiteral(" RI.IPYEAR = ? AND RI.IPTIPO = ? AND RI.IPNO = ? AND RI.DOCUMENTO = ? ORDER BY RI.ACONS, RI.ACONC"),
        docValores(m_clave), kv::sql::Donde(m_modulo, QStringLiteral("Refill")));
    if (ok) *ok = rs.ok();
    for (; !rs.eof(); rs.moveNext()) {
        MovimientoPrenomina m;
        // The stored copy stays as loaded while the caller edits the other, and guardar() and
        // borrar() find the row by it.
        m.empleado = m.empleadoGuardado = long(rs.toLong(QStringLiteral("ATRAB")));
        m.concepto = m.conceptoGuardado = int(rs.toLong(QStringLiteral("ACONC")));
        m.consecutivo = long(rs.toLong(QStringLiteral("ACONS")));
        m.unidades = rs.toDouble(QStringLiteral("AUNSA"));
        m.inicio = rs.toDate(QStringLiteral("AINICIO"));
        if (Sql::isZeroDate(m.inicio)) m.inicio = QDate(); // day zero: a row given no date
        m.comentario = rs.text(QStringLiteral("COMENTARIO"));
        m.oficio = rs.text(QStringLiteral("DOCTO"));
        m.usuario = int(rs.toLong(QStringLiteral("AMUSUARIO")));
        m.modificado = rs.toDateTime(QStringLiteral("AMFECHA"));
        m.nombre = rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' '));
        m.disp1 = rs.text(QStringLiteral("NDISP1"));
        m.nombreConcepto = rs.text(QStringLiteral("NOMBRE"));
        filas << m;
    }
    return filas;
}

long DocumentoPrenomina::siguienteConsecutivo(nConnection& c, long empleado, int concepto) const
{
    // Above every row of the document and every row of the same employee and concept in the
    // period, so the new key is free.
    QVariantList v{m_clave.anio, m_clave.tipo, m_clave.numero, qlonglong(m_clave.documento), qlonglong(empleado), concepto};
    // With no rows the maximum counts as 0 and the first number is 1. If the document ends at 7
    // and the employee has 12 for this concept in another document of the period, the new row gets
    // 13.
    return long(kv::sql::escalar(c,
                                 t(QStringLiteral("SELECT MAX(ACONS) FROM [MOVIMIENTOS PRENOMINA] WHERE IPYEAR = ? AND IPTIPO = ? AND "
                                                  "IPNO = ? AND (DOCUMENTO = ? OR (ATRAB = ? AND ACONC = ?))")),
                                 v, kv::sql::Donde(m_modulo, QStringLiteral("GrabaChecada")), 0)
                    .toLongLong()) +
           1;
}

bool DocumentoPrenomina::guardar(MovimientoPrenomina& m) const
{
    m_maxDocumento = -1; // any write but the import's own ends what the import keeps
    nConnection& c = kv::cnn();
    const QDateTime ahora = QDateTime::currentDateTime();
    const kv::sql::Donde donde(m_modulo, QStringLiteral("GrabaChecada"));
    long n = 0;
    if (m.consecutivo > 0) {
        // Looks the row up by its stored employee and concept while writing the new ones, so a row
        // whose employee or concept was edited is changed in place and keeps its consecutive.
        n = kv::sql::ejecutar(c,
                              QStringLiteral("UPDATE [MOVIMIENTOS PRENOMINA] SET ATRAB = ?, ACONC = ?, COMENTARIO = ?, AIMPO = 0, AUNSA = ?, "
                                             "AINICIO = ?, DOCTO = ?, AMUSUARIO = ?, AMFECHA = ?, DOCUMENTO = ? WHERE IPYEAR = ? AND "
                                             "IPTIPO = ? AND IPNO = ? AND ATRAB = ? AND ACONC = ? AND ACONS = ?"),
                              {qlonglong(m.empleado), m.concepto, m.comentario, m.unidades, docFecha(m.inicio), m.oficio, m.usuario, ahora,
                               qlonglong(m_clave.documento), m_clave.anio, m_clave.tipo, m_clave.numero, qlonglong(m.empleadoGuardado),
                               m.conceptoGuardado, qlonglong(m.consecutivo)},
                              donde);
        if (n < 0) return false;
    }
    // Reached with n at 0 by a new row, or by a loaded one that is no longer under its stored key;
    // the latter is inserted again with a fresh consecutive.
    if (n == 0) {
        const long cons = siguienteConsecutivo(c, m.empleado, m.concepto);
        n = kv::sql::ejecutar(c,
                              QStringLiteral("INSERT INTO [MOVIMIENTOS PRENOMINA] (IPYEAR, IPTIPO, IPNO, ATRAB, ACONC, ACONS, COMENTARIO, AIMPO, "
                                             "AUNSA, AINICIO, DOCTO, AMUSUARIO, AMFECHA, DOCUMENTO) VALUES (?,?,?,?,?,?,?,0,?,?,?,?,?,?)"),
                              {m_clave.anio, m_clave.tipo, m_clave.numero, qlonglong(m.empleado), m.concepto, qlonglong(cons), m.comentario,
                               m.unidades, docFecha(m.inicio), m.oficio, m.usuario, ahora, qlonglong(m_clave.documento)},
                              donde);
        if (n <= 0) return false;
        m.consecutivo = cons;
    }
    // The stored identity moves on only after a successful write; without this a second save would
    // look for the row under its former employee and concept.
    m.empleadoGuardado = m.empleado;
    m.conceptoGuardado = m.concepto;
    m.modificado = ahora;
    DiasConflicto::DoitPrenomina(m.empleado, m.inicio);
    return true;
}

bool DocumentoPrenomina::reordenar() const
{
    m_maxDocumento = -1;
    nConnection& c = kv::cnn();
    const kv::sql::Donde donde(m_modulo, QStringLiteral("nButton2_Click"));
    // False from any step fails the whole transaction, which matters because the rows exist only
    // in memory between the delete and the inserts.
    return kv::inTransaction(c, [&] {
        nRecordset rs = kv::sql::abrir(c, t(QStringLiteral("SELECT * FROM [MOVIMIENTOS PRENOMINA] WHERE")) + docWhere() +
                                              QStringLiteral(" ORDER BY ATRAB, ACONC, ACONS"),
                                       docValores(m_clave), donde);
        if (!rs.ok()) return false;
        // Every column goes back as stored (the last writer included); only ACONS is renumbered.
        QStringList columnas;
        for (int i = 0; i < rs.fieldCount(); ++i) columnas << rs.fieldName(i);
        const auto columna = [&columnas](const char* nombre) {
            return int(columnas.indexOf(QRegularExpression(QLatin1Char('^') + QLatin1String(nombre) + QLatin1Char('$'),
                                                           QRegularExpression::CaseInsensitiveOption)));
        };
        const int cons = columna("ACONS"), trab = columna("ATRAB"), conc = columna("ACONC");
        if (cons < 0 || trab < 0 || conc < 0) return false;
        // Other documents of the period may hold the same employee and concept: their numbers
        // are part of the row key, so the renumbering steps over them. Without such rows the
        // document reads 1, 2, 3 ...; with them the numbers still rise in the document's order.
        std::set<std::tuple<qlonglong, int, qlonglong>> ocupados;
        {
            // docValores() is bound twice: first for the period and the excluded document, then
            // for docWhere() in the subquery, which limits the read to employees present in this
            // document.
            nRecordset otros = kv::sql::abrir(
                c,
                t(QStringLiteral("SELECT ATRAB, ACONC, ACONS FROM [MOVIMIENTOS PRENOMINA] WHERE IPYEAR = ? AND IPTIPO = ? AND IPNO = ? "
                                 "AND DOCUMENTO <> ? AND ATRAB IN (SELECT ATRAB FROM [MOVIMIENTOS PRENOMINA] WHERE")) +
                    docWhere() + QLatin1Char(')'),
                docValores(m_clave) + docValores(m_clave), donde);
            if (!otros.ok()) return false;
            for (; !otros.eof(); otros.moveNext())
                ocupados.emplace(otros.toLong(QStringLiteral("ATRAB")), int(otros.toLong(QStringLiteral("ACONC"))),
                                 otros.toLong(QStringLiteral("ACONS")));
        }
        QList<QVariantList> filas;
        qlonglong ultimo = 0;
        for (; !rs.eof(); rs.moveNext()) {
            const qlonglong empleado = rs.value(trab).toLongLong();
            const int concepto = rs.value(conc).toInt();
            // If another document holds number 2 for an employee and concept with three rows here,
            // they become 1, 3 and 4: the second skips 2, and the third starts from ultimo + 1.
            qlonglong numero = std::max<qlonglong>(filas.size() + 1, ultimo + 1);
            while (ocupados.count({empleado, concepto, numero})) ++numero;
            ultimo = numero;
            QVariantList f;
            for (int i = 0; i < columnas.size(); ++i) f << (i == cons ? QVariant(numero) : rs.value(i));
            filas << f;
        }
        if (filas.isEmpty()) return true;
        // All old rows go before the first insert, since a new number may equal one that a later
        // row still holds under the same employee and concept.
        if (kv::sql::ejecutar(c, t(QStringLiteral("DELETE FROM [MOVIMIENTOS PRENOMINA] WHERE")) + docWhere(), docValores(m_clave), donde) < 0)
            return false;
        QStringList marcas;
        QStringList nombres;
        for (const QString& n : columnas) {
            nombres << QLatin1Char('[') + n + QLatin1Char(']');
            marcas << QStringLiteral("?");
        }
        const QString insert = t(QStringLiteral("INSERT INTO [MOVIMIENTOS PRENOMINA] (")) + nombres.join(QLatin1Char(',')) +
                               QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
        // Each f follows the order of columnas, so values meet their columns. An insert that
        // writes no row counts as a failure too.
        for (const QVariantList& f : filas)
            if (kv::sql::ejecutar(c, insert, f, donde) <= 0) return false;
        return true;
    });
}

bool DocumentoPrenomina::borrar(const MovimientoPrenomina& m) const
{
    m_maxDocumento = -1;
    if (m.consecutivo <= 0) return true;
    // Zero rows deleted is also success, so a row already gone raises no failure. The key uses the
    // stored employee and concept, since the visible ones may hold unsaved edits.
    return kv::sql::ejecutar(QStringLiteral("DELETE FROM [MOVIMIENTOS PRENOMINA] WHERE IPYEAR = ? AND IPTIPO = ? AND IPNO = ? AND ATRAB = ? "
                                            "AND ACONC = ? AND ACONS = ?"),
                             {m_clave.anio, m_clave.tipo, m_clave.numero, qlonglong(m.empleadoGuardado), m.conceptoGuardado,
                              qlonglong(m.consecutivo)},
                             kv::sql::Donde(m_modulo, QStringLiteral("nGrid1_Delete"))) >= 0;
}

long DocumentoPrenomina::borrarDocumento() const
{
    m_maxDocumento = -1;
    return kv::sql::ejecutar(t(QStringLiteral("DELETE FROM [MOVIMIENTOS PRENOMINA] WHERE")) + docWhere(), docValores(m_clave),
                             kv::sql::Donde(m_modulo, QStringLiteral("nBarra1_Baja")));
}

long DocumentoPrenomina::siguienteImportado(nConnection& c, long empleado, int concepto) const
{
    // The same number siguienteConsecutivo() gives, in time that does not grow with the
    // document: its highest consecutive is read once and then kept as the import writes; the
    // employee's and concept's rows are found by the key. A key above those rows is free
    // whatever the kept figure says.
    const kv::sql::Donde donde(m_modulo, QStringLiteral("GrabaChecada"));
    // Read once, until another write resets it; an empty document gives 0, which is a valid kept
    // figure and is not read again.
    if (m_maxDocumento < 0)
        m_maxDocumento = long(kv::sql::escalar(c, t(QStringLiteral("SELECT MAX(ACONS) FROM [MOVIMIENTOS PRENOMINA] WHERE")) + docWhere(),
                                               docValores(m_clave), donde, 0)
                                  .toLongLong());
    const long propio = long(kv::sql::escalar(c,
                                              t(QStringLiteral("SELECT MAX(ACONS) FROM [MOVIMIENTOS PRENOMINA] WHERE IPYEAR = ? AND IPTIPO = ? "
                                                               "AND IPNO = ? AND ATRAB = ? AND ACONC = ?")),
                                              {m_clave.anio, m_clave.tipo, m_clave.numero, qlonglong(empleado), concepto}, donde, 0)
                                 .toLongLong());
    // With 40 kept for the document and 52 for this employee and concept elsewhere in the period,
    // the result is 53.
    return std::max(m_maxDocumento, propio) + 1;
}

bool DocumentoPrenomina::importar(const RenglonHoja& r, int usuario) const
{
    nConnection& c = kv::cnn();
    const QDateTime ahora = QDateTime::currentDateTime();
    const long maxAntes = m_maxDocumento;
    // No statement here reports its own error: the reading takes the whole book back and tells
    // the refusal once, with no transaction open.
    const bool ok = kv::inTransaction(c, [&] {
        // Each sheet row starts at 1 without a query, as the number only has to be free for this
        // employee and concept. Once raised it stays raised for the row's remaining concepts.
        long cons = 1;
        for (int n = 1; n <= 300; ++n) {
            const ValorConcepto& v = r.conceptos[n];
            if (v.unidades == 0) continue; // only units are stored: an amount alone is no movement
            bool hecho = false;
            for (int intento = 0; intento <= kDocReintentos && !hecho; ++intento) {
                const long filas = c.execute(
                    t(QStringLiteral("INSERT INTO [MOVIMIENTOS PRENOMINA] (IPYEAR, IPTIPO, IPNO, ATRAB, ACONC, ACONS, COMENTARIO, AIMPO, AUNSA, "
                                     "AINICIO, DOCTO, AMUSUARIO, AMFECHA, DOCUMENTO) VALUES (?,?,?,?,?,?,?,0,?,?,?,?,?,?)")),
                    {m_clave.anio, m_clave.tipo, m_clave.numero, qlonglong(r.empleado), n, qlonglong(cons), v.comentario.trimmed(),
                     RutinasAsistencia::FNredo2(v.unidades), docFecha(v.fecha), v.documento.trimmed(), usuario, ahora,
                     qlonglong(m_clave.documento)});
                if (filas > 0) {
                    hecho = true;
                    // While the figure is -1 it stays so, because the first read will find this
                    // row in the table anyway.
                    if (m_maxDocumento >= 0) m_maxDocumento = std::max(m_maxDocumento, cons);
                } else if (filas < 0 && esDuplicado(c)) {
                    // Suppose the document's highest number is 6 and the employee already has
                    // number 1 for this concept: the insert with 1 is refused and the retry uses
                    // 7. Taking at least cons + 1 keeps a retry from repeating the refused number.
                    cons = std::max(cons + 1, siguienteImportado(c, r.empleado, n));
                } else {
                    return false;
                }
            }
            if (!hecho) return false;
        }
        return true;
    });
    if (!ok) m_maxDocumento = maxAntes; // the row's numbers went back with it
    return ok;
}

} // namespace kv::payroll
