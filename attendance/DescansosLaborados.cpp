/*
 * Lists the employees whose day on a given date works out as a worked rest day or a worked
 * holiday, and sets, clears and reports the authorisation mark kept in their day row. The modo
 * argument runs through all of it: 1 means rest days and any other value holidays, and it picks
 * both the status looked for and the column written, so a caller must pass the same modo to the
 * list, the save and the report. The list comes from computed statuses, while the report reads
 * only the stored marks. The date functions step between days that have rows.
 */
#include "attendance/DescansosLaborados.h"

#include "core/Db.h"
#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tBitacora.h"
#include "core/tCacheUsuarios.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/tCacheEmpDescansos.h"

#include <QCoreApplication>

namespace DescansosLaborados {

namespace {

kv::sql::Donde dlDonde(const QString& rutina)
{
    return {kModulo, rutina};
}

// The name returned is also concatenated into the report's SQL, so it has to stay one of these
// fixed column names.
QString dlMarca(int modo)
{
    return modo == 1 ? QStringLiteral("Reg_Descanso") : QStringLiteral("Reg_EsFestivo");
}

QDate dlFecha(const QString& sql, const QVariantList& vals, const QString& rutina)
{
    const QVariant v = kv::sql::escalar(sql, vals, dlDonde(rutina));
    // MIN and MAX over an empty table give one null value, the other queries give no row; both end
    // as an invalid date, which callers must test for.
    if (!v.isValid() || v.isNull()) return QDate();
    return nConnection::toDateTime(v).date();
}

} // namespace

// Both strings hold one flag per group, matched by position. No S in elegidos means no group
// filter, and an employee without any S fails every filter. Otherwise one chosen position that is
// not N is enough: with "NSN" chosen, "SSN" passes and "SNN" does not.
bool pasaGrupos(const QString& elegidos, const QString& ngrupos)
{
    if (!elegidos.contains(QLatin1Char('S'), Qt::CaseInsensitive)) return true;
    if (!ngrupos.contains(QLatin1Char('S'), Qt::CaseInsensitive)) return false;
    for (int i = 0; i < elegidos.size(); ++i) {
        if (elegidos.at(i).toUpper() != QLatin1Char('S')) continue;
        // A position past the end of ngrupos counts as belonging: with "NSN" chosen, an employee
        // holding just "S" passes.
        if (i >= ngrupos.size() || ngrupos.at(i).toUpper() != QLatin1Char('N')) return true;
    }
    return false;
}

QList<FilaDL> RefillDescansos(int modo, const QDate& fecha, QString& ccto, QString& depto, const QString& grupos, bool* ok)
{
    // Stays false on every early return, so the caller can tell a failed read from a day with
    // nothing to list.
    if (ok) *ok = false;
    QList<FilaDL> out;
    if (!fecha.isValid()) return out;
    qint32 bloqueado = 0;
    Usuario().EmpleadoBloqueado(bloqueado);
    std::vector<bool> festivos(1, false);
    int cuantos = 0;
    RutinasAsistencia::LeerFestivos(festivos, fecha, fecha, cuantos);
    const bool festivo = !festivos.empty() && festivos.front();
    kv::FiltroEmpleados filtro(QStringLiteral("EM"));
    if (!filtro.seleccion(QStringLiteral("NCCTO"), ccto, QStringLiteral("Ccto."))
        || !filtro.seleccion(QStringLiteral("NDEP"), depto, QStringLiteral("Depto."))) {
        kv::MsgBox(filtro.error(), kv::vbExclamation);
        return out;
    }
    // The whole record is handed to Estatus2 further down, so a column that looks unused in this
    // function may still be needed there.
    QString sql = QStringLiteral(
        "SELECT EM.NTRAB, EM.NNOMI, EM.NNOM, EM.NCCTO, EM.NDEP, EM.NGRUPOS, EM.NTURNO, EM.MOVTOS, EM.NVIGENTE, EM.NEMPFECB, "
        "EM.NDIASDESC, EM.NPUESTO_NO, EM.NNOVALIDAR, RM.* FROM [CATALOGO EMPLEADOS] AS EM "
        "INNER JOIN [REGISTRO MOVIMIENTOS] AS RM ON RM.REG_EMPCVE = EM.NTRAB WHERE RM.REG_FCH = ?");
    QVariantList vals{fecha};
    if (!filtro.condicion().isEmpty()) {
        sql += QStringLiteral(" AND ") + filtro.condicion();
        // The placeholders are positional: the date comes first, then the filter's values in the
        // order of its condition.
        vals += filtro.valores();
    }
    sql += QStringLiteral(" ORDER BY EM.NTRAB");
    tCacheEmpDescansos descansos;
    // Loaded once for the date, before the loop, so that each employee only needs a Buscar.
    descansos.Leer(fecha, 0, true);
    nRecordset rs = kv::sql::abrir(sql, vals, dlDonde(QStringLiteral("RefillDescansos")));
    if (!rs.ok()) return out;
    tCacheUsuarios usuarios;
    usuarios.Leer();
    int avisos = 1;
    const QString incidencia = modo == 1 ? QStringLiteral("Descanso lab.") : QStringLiteral("Festivo lab.");
    const QString buscado = modo == 1 ? QStringLiteral("Descanso") : QStringLiteral("Festivo");
    for (; !rs.eof(); rs.moveNext()) {
        const long emp = long(rs.toLong(QStringLiteral("NTRAB")));
        if (!pasaGrupos(grupos, rs.text(QStringLiteral("NGRUPOS")))) continue;
        if (!rs.toBool(QStringLiteral("NVIGENTE"))) {
            const QDate baja = rs.toDate(QStringLiteral("NEMPFECB"));
            // A terminated employee still appears up to and including his last day: with a
            // termination on 10 March he is listed for the 10th but not the 11th. A missing date
            // or one before 1901 counts as none and drops him, and edition 719 drops every
            // terminated employee.
            if (Insta::swEmpresa == Insta::kEdicion719 || !baja.isValid() || baja.year() < 1901 || baja < fecha) continue;
        }
        const int cc = int(rs.toLong(QStringLiteral("NCCTO"))), dep = int(rs.toLong(QStringLiteral("NDEP")));
        // Reporte applies the same check, which keeps the list and the printed report to the same
        // employees' departments.
        if (!RutinasAsistencia::ValidaCCTOPorUsuario(cc, dep)) continue;
        // Keeps the window responsive during a long list; other event handlers can run at this
        // point, in the middle of the loop.
        QCoreApplication::processEvents();
        QString movtos = rs.text(QStringLiteral("MOVTOS"));
        if (movtos.trimmed().isEmpty()) {
            RutinasAsistencia::SendErrMsg(QStringLiteral("El empleado ") + QString::number(emp)
                                              + QStringLiteral(" No tiene movimiento de alta o reingreso, por favor verifique"),
                                          avisos);
            continue;
        }
        std::vector<bool> activos(1, false);
        RutinasAsistencia::GetDiasMovimientos_IMSS(fecha, fecha, movtos, activos);
        std::vector<bool> desc;
        int cuenta = 0, turnoProg = 0;
        bool flotante = false, variable = false;
        descansos.Buscar(emp, fecha, fecha, rs.text(QStringLiteral("NDIASDESC")), cc, dep, desc, nullptr, cuenta, flotante,
                         int(rs.toLong(QStringLiteral("NPUESTO_NO"))), variable, turnoProg);
        // Employees not active on the date according to their movements are left out, whatever
        // their day row says.
        if (activos.empty() || !activos.front()) continue;
        int tipo = 0;
        const QString estatus = RutinasAsistencia::Estatus2(&rs, fecha, !desc.empty() && desc.front(), false, false, festivo, false,
                                                            false, tipo, rs.toBool(QStringLiteral("NNOVALIDAR")));
        // A holiday is listed only when it was punched, as a rest day is.
        const bool punches = rs.toLong(QStringLiteral("REG_ENTRADA1")) + rs.toLong(QStringLiteral("REG_SALIDA1"))
                                 + rs.toLong(QStringLiteral("REG_ENTRADA2")) + rs.toLong(QStringLiteral("REG_SALIDA2"))
                             > 0;
        // The status is compared as text, so buscado must match the wording Estatus2 returns
        // exactly; incidencia is only the label shown.
        if (estatus != buscado || emp == bloqueado) continue;
        // For rest days the status alone decides here; a holiday also needs a time other than zero
        // in one of the four punch columns.
        if (modo != 1 && !punches) continue;
        FilaDL f;
        f.empleado = emp;
        f.nombre = rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' '));
        f.turno = int(rs.toLong(QStringLiteral("REG_TURNO")));
        f.incidencia = incidencia;
        f.autorizado = rs.toLong(dlMarca(modo)) == 1;
        if (usuarios.Buscar(long(rs.toLong(QStringLiteral("Reg_HESupCve"))))) f.usuario = usuarios.Nombre;
        f.modificado = rs.toDateTime(QStringLiteral("REG_MODIFICADO"));
        out.append(f);
    }
    if (ok) *ok = true;
    return out;
}

// Each employee has his own transaction, so one failure leaves the others stored. False means that
// at least one mark was not saved, not that none was.
bool grabar(int modo, const QDate& fecha, const QList<QPair<long, bool>>& marcas)
{
    bool todo = true;
    const long usuario = Usuario().USER_ID;
    nConnection& cn = kv::cnn();
    for (const auto& [emp, marca] : marcas) {
        // Rows without an employee number are passed over and do not count as a failure.
        if (emp <= 0) continue;
        if (HorasExtrasFecha::empleadoBloqueado(emp)) {
            kv::MsgBox(HorasExtrasFecha::kMsgBloqueado, kv::vbExclamation);
            todo = false;
            continue;
        }
        // Without a transaction the remaining marks are abandoned; those committed earlier in the
        // loop stay.
        if (!cn.beginTrans()) return false;
        tSqlMake m(&cn);
        m.Inicializa(QStringLiteral("REGISTRO MOVIMIENTOS"), tSqlMake::Update);
        m.AddKey(QStringLiteral("REG_FCH"), fecha, true, tSqlMake::Date);
        m.AddKey(QStringLiteral("REG_EMPCVE"), qlonglong(emp));
        // User and time are written when a mark is cleared as well, and both modes share these two
        // columns, so they tell who touched the row last.
        m.Add(QStringLiteral("REG_HESUPCVE"), qlonglong(usuario));
        m.Add(QStringLiteral("REG_MODIFICADO"), QDateTime::currentDateTime(), true, tSqlMake::DateTime);
        m.Add(dlMarca(modo), marca ? 1 : 0);
        const long n = m.Execute();
        tBitacora bit;
        // A negative count is a failed update. Zero means no day row was changed: nothing is
        // logged and it still counts as done. With a row changed, the log entry must succeed too,
        // or the mark is rolled back with it.
        if (n < 0 || (n > 0 && !bit.Grabar(usuario, modo == 1 ? 18 : 19, 0, 0, 0, emp, 0, fecha))) {
            cn.rollbackTrans();
            todo = false;
            continue;
        }
        cn.commitTrans();
    }
    return todo;
}

bool borrarRegistros(int modo, const QDate& fecha, long empleado)
{
    // The day row itself stays; only its mark goes to 0, with the same blocking check and log
    // entry as any save.
    return grabar(modo, fecha, {{empleado, false}});
}

QDate siguiente(const QDate& desde)
{
    // The comparison is strict, so days without rows are jumped over: from the 5th, with the next
    // rows on the 8th, the result is the 8th.
    return dlFecha(QStringLiteral("SELECT REG_FCH AS FECHA FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH > ? ORDER BY REG_FCH ASC LIMIT 1"),
                   {desde}, QStringLiteral("nBarra1_Siguiente"));
}

QDate anterior(const QDate& desde)
{
    return dlFecha(QStringLiteral("SELECT REG_FCH AS FECHA FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH < ? ORDER BY REG_FCH DESC LIMIT 1"),
                   {desde}, QStringLiteral("nBarra1_Anterior"));
}

QDate primero()
{
    return dlFecha(QStringLiteral("SELECT MIN(REG_FCH) AS FECHA FROM [REGISTRO MOVIMIENTOS]"), {}, QStringLiteral("nBarra1_Primero"));
}

QDate ultimo()
{
    return dlFecha(QStringLiteral("SELECT MAX(REG_FCH) AS FECHA FROM [REGISTRO MOVIMIENTOS]"), {}, QStringLiteral("nBarra1_Ultimo"));
}

bool hayDias(const QDate& fecha)
{
    // One row of any employee is enough for the day to exist.
    return dlFecha(QStringLiteral("SELECT REG_FCH AS TEFECHA FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH = ? LIMIT 1"), {fecha},
                   QStringLiteral("ntxtFecha_Validar"))
        .isValid();
}

bool Reporte(int modo, const QDate& fecha)
{
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("SELECT RM.REG_FCH AS TEFECHA, RM.REG_EMPCVE, CE.NNOM, RM.Reg_HESupCve, CE.NCCTO, CE.NDEP, RM.REG_TURNO "
                       "FROM [REGISTRO MOVIMIENTOS] AS RM LEFT JOIN [CATALOGO EMPLEADOS] AS CE ON RM.REG_EMPCVE = CE.NTRAB "
                       "WHERE REG_FCH = ? AND ")
            + dlMarca(modo) + QStringLiteral(" > 0 order by RM.REG_EMPCVE"),
        {fecha}, dlDonde(QStringLiteral("Reporte")));
    // Leaving before IniciaReporte means a failed query opens no report.
    if (!rs.ok()) return false;
    tCacheUsuarios usuarios;
    usuarios.Leer();
    sPrinter p;
    p.IniciaReporte();
    p.AgregaEncabezado(QStringLiteral("   Fecha          Clave   Nombre                                            Turno     Autorizó             "));
    p.AgregaEncabezado(QString());
    p.Titulo(modo == 1 ? QStringLiteral("Reporte de descansos laborados autorizadas por fecha ")
                       : QStringLiteral("Reporte de festivos laborados autorizados por fecha "));
    // The values passed to ImprimeFormato fill these six fields in order, so both must change
    // together; the last field receives an empty text.
    const QString formato = QStringLiteral(
        "\\          \\   ########   \\                                          \\       ####     \\           \\  \\                    \\");
    long n = 0;
    for (; !rs.eof(); rs.moveNext()) {
        if (!RutinasAsistencia::ValidaCCTOPorUsuario(rs.toLong(QStringLiteral("NCCTO")), rs.toLong(QStringLiteral("NDEP")))) continue;
        const QString autorizo = usuarios.Buscar(long(rs.toLong(QStringLiteral("Reg_HESupCve")))) ? usuarios.Nombre : QString();
        p.ImprimeFormato(formato, QVariantList{RutinasAsistencia::Date2Str(nConnection::toDateTime(rs.value(QStringLiteral("TEFECHA"))).date(), 0),
                                               qlonglong(rs.toLong(QStringLiteral("REG_EMPCVE"))),
                                               rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')),
                                               qlonglong(rs.toLong(QStringLiteral("REG_TURNO"))), autorizo, QString()});
        // Counts printed rows only, so the total leaves out employees skipped by the check above.
        ++n;
    }
    if (n > 0) {
        p.SaltoLinea();
        p.SaltoLinea();
        p.ImprimeRenglon((modo == 1 ? QStringLiteral("Total descansos autorizados: ") : QStringLiteral("Total festivos autorizados: "))
                         + QString::number(n));
    }
    // Reached with no rows too: the report then has its headings but no total, and the result is
    // still true.
    p.TerminaReporte();
    return true;
}

} // namespace DescansosLaborados
