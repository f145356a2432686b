/*
 * Stores how an employee's day is shared out among cost centres and departments, and keeps the
 * overtime authorised in the day's record equal to the sum of those shares. leer and horasDia
 * recalculate the worked and extra hours from the clock times with cHorario, and guardar relies on
 * that result to accept a share. guardar, borrar and borrarDocumento each change the shares inside
 * a transaction and then call autorizarExtras for the days touched. m_clave says which document
 * and period new shares belong to, while a stored share carries its own key.
 */
#include "payroll/capture/DesgloseDepto.h"

#include "core/Db.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/MsgBox.h"
#include "core/tConfigEmpresa.h"
#include "engine/cHorario.h"

namespace kv::payroll {

namespace {

// The brackets are needed because the name contains spaces; it must match the table declared in
// registerPayroll.
const QString kDesTabla = QStringLiteral("[MOVIMIENTOS DESGLOSE DEPARTAMENTO]");

kv::sql::Donde desDonde(const char* rutina) { return kv::sql::Donde(QLatin1String(DesgloseDepto::kModulo), QLatin1String(rutina)); }

// rs must stand on a row that joins the employee (NCL and the two NHEXTRAS columns) with the day's
// REG_ columns. Both horasDia and leer select them, so a column added here has to be added to both
// queries.
HorasDia desHoras(cHorario& h, const nRecordset& rs, const QDate& dia, long empleado)
{
    HorasDia d;
    d.hayDia = true;
    d.ncl = rs.text(QStringLiteral("NCL"));
    const int turno = int(rs.toLong(QStringLiteral("REG_TURNO")));
    // Without a shift there is no schedule to measure against: the day counts as found, but no
    // hours are calculated.
    if (turno <= 0) return d;
    // Qt numbers the days from Monday = 1 to Sunday = 7.
    const int dow = dia.dayOfWeek();
    const int e1 = int(rs.toLong(QStringLiteral("REG_ENTRADA1"))), s1 = int(rs.toLong(QStringLiteral("REG_SALIDA1")));
    const int e2 = int(rs.toLong(QStringLiteral("REG_ENTRADA2"))), s2 = int(rs.toLong(QStringLiteral("REG_SALIDA2")));
    d.trabajadas = h.getHorasXDia(turno, dow, -1, e1, s1, e2, s2);
    d.extras = h.CalculaHorasExtras(turno, dow, e1, s1, e2, s2, true, dia, int(rs.toLong(QStringLiteral("NHEXTRASCFG"))),
                                    int(rs.toLong(QStringLiteral("NHEXTRASTOPE"))), nullptr, empleado, false);
    // IPSUMARHE is divided by 60.0 to compare it with hours. With 30 the limit is 0.5: overtime of
    // 0.5 becomes 0, while 0.75 is kept whole, not reduced by the limit.
    if (d.extras <= ConfigEmpresa().IPSUMARHE / 60.0) d.extras = 0;
    return d;
}

} // namespace

QString HorasDia::texto() const
{
    return RutinasAsistencia::FMTNUM(trabajadas, 2) + QStringLiteral(" - ") + RutinasAsistencia::FMTNUM(extras, 2);
}

HorasDia DesgloseDepto::horasDia(long empleado, const QDate& dia)
{
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT EMP.NCL, RM.*, EMP.NHEXTRASCFG, EMP.NHEXTRASTOPE FROM [CATALOGO EMPLEADOS] AS EMP "
                                                  "INNER JOIN [REGISTRO MOVIMIENTOS] AS RM ON RM.REG_EMPCVE = EMP.NTRAB WHERE EMP.NTRAB = ? "
                                                  "AND RM.REG_FCH = ?"),
                                   {qlonglong(empleado), dia}, desDonde("nText1_GotFocus"));
    // The inner join gives no row for an unknown employee or for a day without a record; the
    // caller gets the same default HorasDia in both cases.
    if (rs.eof()) return {};
    cHorario h;
    h.Leer();
    return desHoras(h, rs, dia, empleado);
}

QList<RenglonDesglose> DesgloseDepto::leer(const QDate& dia) const
{
    QList<RenglonDesglose> filas;
    // Rows are chosen by document and day, not by period. The joins are inner, so a share whose
    // employee or day record is gone is not listed.
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("SELECT RI.*, EM.NNOM, EM.NCL, RM.REG_FCH, RM.REG_TURNO, RM.REG_ENTRADA1, RM.REG_ENTRADA2, RM.REG_SALIDA1, "
                       "RM.REG_SALIDA2, EM.NHEXTRASCFG, EM.NHEXTRASTOPE FROM (") +
            kDesTabla +
            QStringLiteral(" AS RI INNER JOIN [CATALOGO EMPLEADOS] AS EM ON EM.NTRAB = RI.ATRAB) INNER JOIN [REGISTRO MOVIMIENTOS] AS RM ON "
                           "RM.REG_EMPCVE = EM.NTRAB AND RM.REG_FCH = RI.AINICIO WHERE RI.DOCUMENTO = ? AND RI.AINICIO = ? "
                           "ORDER BY RI.ATRAB, RI.ACONS"),
        {qlonglong(m_clave.documento), dia}, desDonde("refill"));
    // One schedule object, loaded once, serves all the rows.
    cHorario h;
    h.Leer();
    for (; !rs.eof(); rs.moveNext()) {
        RenglonDesglose r;
        // Two copies of the employee: the window may change the first, while the second still
        // finds the stored row.
        r.empleado = r.empleadoGuardado = long(rs.toLong(QStringLiteral("ATRAB")));
        r.horas = rs.toDouble(QStringLiteral("HORAS"));
        r.extras = rs.toDouble(QStringLiteral("HorasExtras"));
        r.cc = int(rs.toLong(QStringLiteral("ACCTO")));
        r.dp = int(rs.toLong(QStringLiteral("ADEP")));
        r.comentario = rs.text(QStringLiteral("COMENTARIO"));
        r.usuario = int(rs.toLong(QStringLiteral("AMUSUARIO")));
        r.modificado = rs.toDateTime(QStringLiteral("AMFECHA"));
        r.consecutivo = long(rs.toLong(QStringLiteral("ACONS")));
        // The query does not filter by period, so each row remembers the one it was stored in;
        // updates and deletions need it.
        r.guardadoEn = {int(rs.toLong(QStringLiteral("IPYEAR"))), int(rs.toLong(QStringLiteral("IPTIPO"))), int(rs.toLong(QStringLiteral("IPNO"))),
                        long(rs.toLong(QStringLiteral("DOCUMENTO")))};
        // Slashes separate the parts of the stored name: A/B/C is shown as A B C.
        r.nombre = rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' '));
        r.dia = desHoras(h, rs, dia, r.empleado);
        filas << r;
    }
    return filas;
}

// Must run after the shares have been written and in the same transaction, since it reads them
// back. It replaces the authorised hours with the full sum instead of adding a difference, so
// repeating it does no harm. cc and dp are used only if the day's record has to be created.
bool DesgloseDepto::autorizarExtras(long empleado, const QDate& dia, int cc, int dp, int usuario)
{
    nConnection& c = kv::cnn();
    const auto donde = desDonde("GrabaChecada");
    // The sum takes the shares of every document: 1.5 in one and 2 in another give 3.5, and
    // deleting the second brings it back to 1.5. With no shares left SUM yields NULL, hence the 0
    // passed last.
    const double suma = kv::sql::escalar(c, QStringLiteral("SELECT SUM(HorasExtras) FROM ") + kDesTabla +
                                                QStringLiteral(" WHERE ATRAB = ? AND AINICIO = ?"),
                                         {qlonglong(empleado), dia}, donde, 0)
                            .toDouble();
    const QDateTime ahora = QDateTime::currentDateTime();
    const long n = kv::sql::ejecutar(c,
                                     QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET REG_HESUPCVE = ?, REG_HEHORAS = ?, Reg_HEMotivo = 0, "
                                                    "REG_MODIFICADO = ? WHERE REG_FCH = ? AND REG_EMPCVE = ?"),
                                     {usuario, suma, ahora, dia, qlonglong(empleado)}, donde);
    if (n < 0) return false;
    // Either the record was updated, or there is none and no overtime to note. A record is created
    // only for a positive sum.
    if (n > 0 || suma <= 0) return true;
    return kv::sql::ejecutar(c,
                             QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_CCTO, REG_DEPTO, REG_HESUPCVE, "
                                            "REG_HEHORAS) VALUES (?,?,?,?,?,?)"),
                             {dia, qlonglong(empleado), cc, dp, usuario, suma}, donde) > 0;
}

bool DesgloseDepto::guardar(RenglonDesglose& r, const QDate& dia, int usuario) const
{
    // r.dia is not recalculated here, so the caller must have filled it for the employee and day
    // now in the row, for instance with horasDia.
    if (r.dia.trabajadas <= 0) {
        kv::MsgBox(QStringLiteral("El trabajador no tiene tiempo laborado, favor de verificar."), kv::vbInformation);
        return false;
    }
    nConnection& c = kv::cnn();
    const auto donde = desDonde("GrabaChecada");
    const QDateTime ahora = QDateTime::currentDateTime();
    // k finds a share already stored; m_clave, the current document, is where a new one goes.
    const ClaveDocumento k = claveDe(r);
    return kv::inTransaction(c, [&] {
        long n = 0;
        // A number above 0 marks a stored share. The WHERE uses empleadoGuardado because the
        // employee is part of the key and this same statement may change it.
        if (r.consecutivo > 0) {
            n = kv::sql::ejecutar(c, QStringLiteral("UPDATE ") + kDesTabla +
                                         QStringLiteral(" SET ATRAB = ?, COMENTARIO = ?, AIMPO = 0, ACCTO = ?, ADEP = ?, AUNSA = 0, AINICIO = ?, "
                                                        "HORAS = ?, HorasExtras = ?, AMUSUARIO = ?, AMFECHA = ?, DOCUMENTO = ? WHERE IPYEAR = ? "
                                                        "AND IPTIPO = ? AND IPNO = ? AND ATRAB = ? AND ACONC = 0 AND ACONS = ?"),
                                  {qlonglong(r.empleado), r.comentario, r.cc, r.dp, dia, r.horas, r.extras, usuario, ahora,
                                   qlonglong(k.documento), k.anio, k.tipo, k.numero, qlonglong(r.empleadoGuardado), qlonglong(r.consecutivo)},
                                  donde);
            if (n < 0) return false;
        }
        // Reached by new shares and also by a stored one that the update no longer found, which is
        // then inserted again under the current document with a new number.
        if (n == 0) {
            // The number must be free for the document and also for the employee, whose shares in
            // other documents of the period use the same key. If the document reaches 4 and the
            // employee 7, the new share gets 8; with no rows at all it gets 1.
            const long cons = kv::sql::escalar(c, QStringLiteral("SELECT MAX(ACONS) FROM ") + kDesTabla +
                                                      QStringLiteral(" WHERE IPYEAR = ? AND IPTIPO = ? AND IPNO = ? AND (DOCUMENTO = ? OR ATRAB = ?)"),
                                               {m_clave.anio, m_clave.tipo, m_clave.numero, qlonglong(m_clave.documento), qlonglong(r.empleado)},
                                               donde, 0)
                                  .toLongLong() +
                              1;
            if (kv::sql::ejecutar(c, QStringLiteral("INSERT INTO ") + kDesTabla +
                                         QStringLiteral(" (IPYEAR, IPTIPO, IPNO, ATRAB, ACONC, ACONS, COMENTARIO, AIMPO, ACCTO, ADEP, AUNSA, "
                                                        "AINICIO, HORAS, HorasExtras, AMUSUARIO, AMFECHA, DOCUMENTO) VALUES "
                                                        "(?,?,?,?,0,?,?,0,?,?,0,?,?,?,?,?,?)"),
                                  {m_clave.anio, m_clave.tipo, m_clave.numero, qlonglong(r.empleado), qlonglong(cons), r.comentario, r.cc, r.dp,
                                   dia, r.horas, r.extras, usuario, ahora, qlonglong(m_clave.documento)},
                                  donde) <= 0)
                return false;
            // From here on the row counts as stored, so saving it again takes the update path.
            r.consecutivo = cons;
            r.guardadoEn = m_clave;
        }
        // A share moved to another employee leaves the first one's day to follow what remains.
        if (r.empleadoGuardado > 0 && r.empleadoGuardado != r.empleado && !autorizarExtras(r.empleadoGuardado, dia, r.cc, r.dp, usuario))
            return false;
        if (!autorizarExtras(r.empleado, dia, r.cc, r.dp, usuario)) return false;
        // Changed only now, because the test above needs the earlier employee to know whose day
        // must be recalculated.
        r.empleadoGuardado = r.empleado;
        r.usuario = usuario;
        r.modificado = ahora;
        return true;
    });
}

bool DesgloseDepto::borrar(const RenglonDesglose& r, const QDate& dia, int usuario) const
{
    // A share that was never stored has nothing to delete and counts as done.
    if (r.consecutivo <= 0) return true;
    nConnection& c = kv::cnn();
    const ClaveDocumento k = claveDe(r);
    return kv::inTransaction(c, [&] {
        // Keyed by document and period too: another user's share with the same number stays.
        if (kv::sql::ejecutar(c, QStringLiteral("DELETE FROM ") + kDesTabla +
                                     QStringLiteral(" WHERE AINICIO = ? AND ATRAB = ? AND ACONS = ? AND ACONC = 0 AND DOCUMENTO = ? AND IPYEAR = ? "
                                                    "AND IPTIPO = ? AND IPNO = ?"),
                              {dia, qlonglong(r.empleadoGuardado), qlonglong(r.consecutivo), qlonglong(k.documento), k.anio, k.tipo,
                               k.numero},
                              desDonde("nGrid1_Delete")) < 0)
            return false;
        // Recalculated after the deletion so the sum no longer includes this share. It uses the
        // stored employee, since a change in the window that was not saved has touched no other
        // day.
        return autorizarExtras(r.empleadoGuardado, dia, r.cc, r.dp, usuario);
    });
}

long DesgloseDepto::borrarDocumento(int usuario) const
{
    nConnection& c = kv::cnn();
    long borrados = -1;
    kv::inTransaction(c, [&] {
        // Collected before deleting, because afterwards nothing tells which days the document
        // touched. Shares without overtime are left out: removing them does not alter any sum.
        QList<QPair<long, QDate>> dias;
        nRecordset rs = kv::sql::abrir(c, QStringLiteral("SELECT DISTINCT ATRAB, AINICIO FROM ") + kDesTabla +
                                              QStringLiteral(" WHERE IPYEAR = ? AND IPTIPO = ? AND IPNO = ? AND DOCUMENTO = ? AND HorasExtras > 0"),
                                       {m_clave.anio, m_clave.tipo, m_clave.numero, qlonglong(m_clave.documento)}, desDonde("nBarra1_Baja"));
        for (; !rs.eof(); rs.moveNext()) dias << qMakePair(long(rs.toLong(QStringLiteral("ATRAB"))), rs.toDate(QStringLiteral("AINICIO")));
        borrados = m_documento.borrarDocumento();
        if (borrados < 0) return false;
        // What remains for each day is the overtime from other documents, or 0 when there is none.
        for (const auto& d : dias)
            if (!autorizarExtras(d.first, d.second, 0, 0, usuario)) return false;
        return true;
    });
    return borrados;
}

bool DesgloseDepto::reordenar() const { return m_documento.reordenar(); }

bool DesgloseDepto::importar(const RenglonHoja& r, int usuario) const
{
    return m_documento.importar(r, usuario);
}

} // namespace kv::payroll
