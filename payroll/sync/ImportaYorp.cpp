/*
 * Brings absences from the YORP database into the attendance tables, replacing what was there. A
 * connection is opened from a stored setting, the records that overlap a date range are read into
 * memory, and their concept codes are translated into incapacities, vacations or permissions. The
 * import first sorts out what it cannot accept, then works in one transaction: it clears the old
 * absences of the employees concerned and only afterwards writes the new ones. The writing
 * functions report failure by returning false, which makes the import roll back.
 */
#include "payroll/sync/ImportaYorp.h"

#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Secrets.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tCacheIncidencias.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "engine/MarcasDia.h"
#include "engine/RutinasAsistenciaVacaciones.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace ImportaYorp {

namespace yorpDetalle {

const QString kModulo = QStringLiteral("UT_IMPORTAYORP");
kv::sql::Donde donde(const char* rutina) { return kv::sql::Donde(kModulo, QString::fromLatin1(rutina)); }
QString f(const QDate& d) { return Sql::fechaParam(d); }
QString dmy(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// Incidence kinds the import writes as permissions (codes 107..115 less 100).
const QList<int> kPermisos = {7, 10, 12, 13, 14, 15};
// Gives "7,10,12,13,14,15" for an SQL IN list. The text is built from the constants above and
// never from input, which is why it can be joined into the statement. accion tests the same list,
// so the kinds deleted are the kinds written.
QString listaPermisos()
{
    QStringList l;
    for (int k : kPermisos) l << QString::number(k);
    return l.join(QLatin1Char(','));
}

// The absences of the kinds the import writes, for one employee, overlapping the span: deleted
// and their day marks released.
bool limpiar(long emp, const QDate& desde, const QDate& hasta)
{
    // The order follows the placeholders of both queries below: start on or before hasta, end on
    // or after desde. That is an overlap test: for a span from the 1st to the 15th, an absence
    // from the 14th to the 18th matches and is removed whole.
    const QVariantList rango{qlonglong(emp), f(hasta), f(desde)};
    nRecordset v = kv::sql::abrir(QStringLiteral("SELECT VAC_FECHA, VAC_FPAG, vac_ffin FROM [REGISTRO DE VACACIONES] "
                                                 "WHERE VAC_EMPCVE = ? AND VAC_FECHA <= ? AND vac_ffin >= ?"),
                                  rango, donde("nButton1_Click"));
    if (!v.ok()) return false;
    struct Vac {
        QDate ini, pago, fin;
    };
    // The rows are copied out before anything is deleted, because their own dates are needed to
    // undo the marks and the deletions touch the table being read.
    QList<Vac> vacs;
    for (; !v.eof(); v.moveNext())
        vacs.append({v.toDate(QStringLiteral("VAC_FECHA")), v.toDate(QStringLiteral("VAC_FPAG")), v.toDate(QStringLiteral("vac_ffin"))});
    for (const Vac& x : vacs) {
        if (!RutinasAsistencia::BorrarRegistrosVac(x.ini, emp)) return false;
        if (!RutinasAsistencia::BorrarVacaciones(emp, x.ini, x.fin, 2)) return false;
        // The payment day is handled apart from the days taken, and only when the row holds a real
        // date; an invalid or zero date has nothing to undo.
        if (x.pago.isValid() && !Sql::isZeroDate(x.pago) && !RutinasAsistencia::BorrarVacaciones(emp, x.pago, x.pago, 1)) return false;
    }

    // REG_TIPOMOVTO = 1 is the value InsertaIncap writes, so other movements in this table are not
    // selected.
    nRecordset i = kv::sql::abrir(QStringLiteral("SELECT REG_FECHA, REG_FECHAAPLI, REG_FECHAFIN FROM [REGISTRO VACACIONES] "
                                                 "WHERE REG_EMPCVE = ? AND REG_TIPOMOVTO = 1 AND REG_FECHAAPLI <= ? AND REG_FECHAFIN >= ?"),
                                  rango, donde("nButton1_Click"));
    if (!i.ok()) return false;
    struct Inc {
        QDate captura, aplica, fin;
    };
    QList<Inc> incs;
    for (; !i.eof(); i.moveNext())
        incs.append({i.toDate(QStringLiteral("REG_FECHA")), i.toDate(QStringLiteral("REG_FECHAAPLI")), i.toDate(QStringLiteral("REG_FECHAFIN"))});
    for (const Inc& x : incs) {
        if (kv::sql::ejecutar(QStringLiteral("DELETE FROM [REGISTRO VACACIONES] WHERE REG_EMPCVE = ? AND REG_FECHA = ? AND REG_FECHAAPLI = ?"),
                              {qlonglong(emp), f(x.captura), f(x.aplica)}, donde("nButton1_Click"))
            < 0)
            return false;
    }
    // The marks are released over the full length of the absence, even where it reaches outside
    // the span. The payment mark is cleared on the first day only, since ActualizaMovimientos sets
    // it to 1 on that day alone.
    for (const Inc& x : incs) {
        if (!MarcasDia::marcaRango(MarcasDia::Marca::Inc, emp, x.aplica, x.fin, false)) return false;
        if (!MarcasDia::Reg_PagarIncapacidad(emp, x.aplica, false)) return false;
    }

    // The SELECT and the DELETE share this condition, so the days whose mark is released are
    // exactly those that lose a row. Permissions are stored one row per day, so a plain date range
    // is enough here.
    const QString cond = QStringLiteral(" FROM [REGISTRO INCIDENCIAS] WHERE Inc_EmpCve = ? AND Inc_Fecha BETWEEN ? AND ? AND Inc_ConCve IN (")
                         + listaPermisos() + QLatin1Char(')');
    const QVariantList p{qlonglong(emp), f(desde), f(hasta)};
    nRecordset d = kv::sql::abrir(QStringLiteral("SELECT DISTINCT Inc_Fecha") + cond, p, donde("nButton1_Click"));
    if (!d.ok()) return false;
    // The days must be collected before the DELETE; afterwards nothing would tell which marks to
    // release. DISTINCT makes a day with several permissions count once.
    QList<QDate> dias;
    for (; !d.eof(); d.moveNext()) dias << d.toDate(QStringLiteral("Inc_Fecha"));
    if (kv::sql::ejecutar(QStringLiteral("DELETE") + cond, p, donde("nButton1_Click")) < 0) return false;
    for (const QDate& x : dias)
        if (!MarcasDia::Reg_esPEsp(emp, x, false)) return false;
    return true;
}

bool existeEmpleado(qint64 emp)
{
    return kv::sql::escalar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"), {emp}, donde("nButton1_Click"), 0)
               .toLongLong()
           > 0;
}

} // namespace yorpDetalle

using namespace yorpDetalle;

// The half month that holds the day: the 15th gives the 1st to the 15th, and 20 February 2024
// gives the 16th to the 29th. An invalid date has day 0, takes the first branch and yields two
// invalid dates.
QPair<QDate, QDate> quincenaDe(const QDate& dia)
{
    if (dia.day() <= 15) return {QDate(dia.year(), dia.month(), 1), QDate(dia.year(), dia.month(), 15)};
    return {QDate(dia.year(), dia.month(), 16), QDate(dia.year(), dia.month(), dia.daysInMonth())};
}

// Translation from YORP concept codes to the keys that accion understands. Permissions carry 100
// more than their kind, which keeps them apart from incapacities: 113 is permission 13, while 13
// alone is an incapacity. A key of 0 means there is no equivalent.
const QList<Concepto>& conceptos()
{
    static const QList<Concepto> tabla = {
        {QStringLiteral("PC"), QStringLiteral("PC"), 112, QStringLiteral("PC")},
        {QStringLiteral("SUSP"), QStringLiteral("SUSPENSION"), 110, QStringLiteral("SUSPENCION")},
        {QStringLiteral("PERS"), QStringLiteral("PSG - ENF"), 114, QStringLiteral("PERS")},
        {QStringLiteral("INCRT"), QStringLiteral("INCAPACIDAD POR RIESGO DE TRABAJO"), 13, QStringLiteral("RIESGO DE TRABAJO")},
        {QStringLiteral("COVID"), QStringLiteral("COVID - 19"), 113, QStringLiteral("COVID")},
        {QStringLiteral("INCEG"), QStringLiteral("INCAPACIDAD POR ENFERMEDAD GENERAL"), 11, QStringLiteral("INCAPACIDAD POR ENFERMEDAD GENERAL")},
        {QStringLiteral("INCINT"), QStringLiteral("INCAPACIDAD INTERNA"), 13, QStringLiteral("INCAPACIDAD INTERNA")},
        {QStringLiteral("INCMAT"), QStringLiteral("INCAPACIDAD POR MATERNIDAD"), 14, QStringLiteral("INCAPACIDAD POR MATERNIDAD")},
        {QStringLiteral("FEST"), QStringLiteral("DIA FESTIVO"), 0, QStringLiteral("0")},
        {QStringLiteral("TXT"), QStringLiteral("TIEMPO X TIEMPO"), 107, QStringLiteral("TIEMPOXTIEMPO")},
        {QStringLiteral("ps"), QStringLiteral("ps"), 11, QStringLiteral("PS")},
        {QStringLiteral("ret"), QStringLiteral("Retardo"), 0, QString()},
        {QStringLiteral("INCRTY"), QStringLiteral("INCAPACIDAD POR RIESGO DE TRAYECTO"), 5, QStringLiteral("Incapacidad en trayecto")},
        {QStringLiteral("TXTTE"), QStringLiteral("TIEMPO X TIEMPO TIEMPO EXTRA"), 115, QStringLiteral("TIEMPO X TIEMPO TIEMPO EXTRA")},
        {QStringLiteral("PER"), QStringLiteral("PCG - ENF"), 114, QStringLiteral("PCG - ENF")},
        {QStringLiteral("VAC"), QStringLiteral("VACACIONES"), 34, QStringLiteral("Vacaciones")},
    };
    return tabla;
}

// Case is ignored, so "PS" finds "ps", but blanks are not, which is why leer trims the concept.
// The first match wins, and 0 is returned both for an unknown concept and for one listed with key
// 0.
int buscarIncidencia(const QList<Concepto>& tabla, const QString& concepto)
{
    for (const Concepto& c : tabla)
        if (c.conc.toUpper() == concepto.toUpper()) return c.clave;
    return 0;
}

// Splits a key into what to write and its kind. Incapacities map 11 to 3, 13 to 2 and 14 to 1; a
// permission loses its 100, so 112 gives 12. For vacations and unknown keys the kind is 0. The
// caller may pass a null pointer when it needs only the action.
Accion accion(int clave, int* tipo)
{
    int t = 0;
    Accion a = Accion::Ninguna;
    if (clave == 11 || clave == 13 || clave == 14) {
        a = Accion::Incapacidad;
        t = clave == 11 ? 3 : (clave == 13 ? 2 : 1);
    } else if (clave == 34) {
        a = Accion::Vacacion;
    } else if (kPermisos.contains(clave - 100)) {
        a = Accion::Permiso;
        t = clave - 100;
    }
    if (tipo) *tipo = t;
    return a;
}

bool conectarXavu(const QString& texto, nConnection& c, int& tipo)
{
    // Parts are read with value(), which returns an empty string past the end, so a short or empty
    // setting does not fail here: it falls to the Access branch and is refused there for its empty
    // path.
    const QStringList p = texto.split(QLatin1Char('|'));
    if (p.value(1) == QLatin1String("S")) {
        tipo = 0;
        // The stored password has to be converted before use. When that fails, no connection is
        // tried with a wrong value.
        bool ok = true;
        const QString password = Secrets::fromStored(p.value(5), &ok);
        if (!ok) return false;
        return Sql::OpenSQL(c, p.value(2), p.value(3), p.value(4), password);
    }
    tipo = 1;
    if (p.value(2).trimmed().isEmpty()) return false;
    return Sql::OpenAccess(c, p.value(2));
}

// Shows the message itself when the connection cannot be opened, so the caller only has to stop on
// false. The kind of database found is not passed on.
bool Conectar(nConnection& c)
{
    int tipo = 0;
    if (conectarXavu(RutinasAsistencia::RegisterGet(QStringLiteral("AS_CONTROL")), c, tipo)) return true;
    kv::MsgBox(QStringLiteral("No se pudo conectar a YORP, no se puede continuar"), kv::vbOKOnly);
    return false;
}

bool leer(nConnection& yorp, const QDate& desde, const QDate& hasta, QList<Registro>& registros)
{
    // Emptied first, so a failed query leaves an empty list instead of records from an earlier
    // read.
    registros.clear();
    // The range test keeps records that only partly fall inside it, with their full dates. The
    // inner join leaves out records whose concept is not in tblConcepto.
    const QString sql = QStringLiteral(
        "SELECT DISTINCT tc.Trabajador, tc.Referencia, tc.FechaInicio, tc.FechaFin, tc.Concepto, c.Nombre "
        "FROM tblTrabConcepto tc INNER JOIN tblConcepto c ON c.Concepto = tc.Concepto "
        "WHERE tc.FechaInicio <= ? AND tc.FechaFin >= ? ORDER BY tc.Trabajador, tc.Concepto, tc.FechaInicio");
    // Ends of the range as whole days, so that stored times of day do not drop a record.
    nRecordset rs = kv::sql::abrir(yorp, sql, {nConnection::isoDateTime(QDateTime(hasta, QTime(23, 59, 59))), f(desde)},
                                   donde("nButton1_Click"));
    if (!rs.ok()) return false;
    for (; !rs.eof(); rs.moveNext())
        registros.append({rs.toLong(QStringLiteral("Trabajador")), rs.text(QStringLiteral("Referencia")),
                          rs.toDate(QStringLiteral("FechaInicio")), rs.toDate(QStringLiteral("FechaFin")),
                          rs.text(QStringLiteral("Concepto")).trimmed()});
    return true;
}

// Works in two passes: the first only checks and plans, the second changes the database. The
// notices gathered in the first pass are returned even when the second fails, while importados
// goes back to 0 in that case.
Resultado importar(const QList<Registro>& registros, const QDate& desde, const QDate& hasta, const QList<Concepto>& tabla,
                   const std::function<void(int, int)>& avance)
{
    Resultado r;
    // Every record is checked before anything changes: what cannot be imported is listed.
    struct Paso {
        // Points into the caller's list, which must stay unchanged until the call ends.
        const Registro* reg;
        Accion accion;
        int tipo;
    };
    QList<Paso> pasos;
    QHash<qint64, QPair<QDate, QDate>> tramos; // per employee, the span its absences are replaced in
    // Employees in the order they first appear, since a QHash has no order of its own. Only those
    // with an accepted record get in, so the absences of everybody else are left alone.
    QList<qint64> orden;
    QHash<qint64, bool> existe;
    for (const Registro& g : registros) {
        // Holidays are passed over without a notice, unlike the other concepts that have no
        // equivalent.
        if (g.concepto.toUpper() == QLatin1String("FEST")) continue;
        const QString quien = QStringLiteral("Empleado %1, %2 del %3 al %4: ").arg(g.trabajador).arg(g.concepto, dmy(g.inicio), dmy(g.fin));
        int tipo = 0;
        const Accion a = accion(buscarIncidencia(tabla, g.concepto), &tipo);
        if (a == Accion::Ninguna) {
            r.avisos << quien + QStringLiteral("concepto sin equivalencia, no se importó.");
            continue;
        }
        // Checked before the dates are used to widen a span or count days; both need a valid start
        // that is not after the end.
        if (!g.inicio.isValid() || !g.fin.isValid() || g.fin < g.inicio) {
            r.avisos << quien + QStringLiteral("fechas no válidas, no se importó.");
            continue;
        }
        // The answer is kept per employee, so somebody with many records costs one query.
        if (!existe.contains(g.trabajador)) existe.insert(g.trabajador, existeEmpleado(g.trabajador));
        if (!existe.value(g.trabajador)) {
            r.avisos << quien + QStringLiteral("el empleado no existe, no se importó.");
            continue;
        }
        pasos.append({&g, a, tipo});
        auto it = tramos.find(g.trabajador);
        if (it == tramos.end()) {
            orden << g.trabajador;
            // The span starts as the requested range and grows with the records: for the 1st to
            // the 15th, a record from the 12th to the 20th makes it the 1st to the 20th. Old
            // absences on the added days are then cleared too, instead of overlapping the new
            // ones.
            tramos.insert(g.trabajador, {std::min(desde, g.inicio), std::max(hasta, g.fin)});
        } else {
            it->first = std::min(it->first, g.inicio);
            it->second = std::max(it->second, g.fin);
        }
    }

    nConnection& c = kv::cnn();
    // Nothing has been changed up to here, so a transaction that does not start needs no rollback.
    if (!c.beginTrans()) return r;
    bool ok = true;
    // All the clearing is done before the first insert. Mixed with the inserts, clearing an
    // employee's span would delete absences just written.
    for (qint64 emp : orden) {
        ok = limpiar(long(emp), tramos.value(emp).first, tramos.value(emp).second);
        if (!ok) break;
    }
    tCacheIncidencias incidencias;
    if (ok) ok = incidencias.Leer();
    int n = 0;
    for (const Paso& p : pasos) {
        if (!ok) break;
        const Registro& g = *p.reg;
        // Both ends count: from the 3rd to the 5th is 2 days apart and gives 3.
        const long dias = long(g.inicio.daysTo(g.fin)) + 1;
        switch (p.accion) {
        // The start date is passed twice, as the captured date and as the date from which it
        // applies.
        case Accion::Incapacidad: ok = InsertaIncap(long(g.trabajador), p.tipo, g.inicio, g.inicio, dias, g.referencia); break;
        case Accion::Vacacion: ok = InsertaVacacion(long(g.trabajador), g.inicio, double(dias), g.fin); break;
        case Accion::Permiso:
            // Permissions need one row per day, so the record is spread over its days. The test of
            // ok ends the loop at the first day that fails.
            for (QDate d = g.inicio; ok && d <= g.fin; d = d.addDays(1))
                ok = insertaPermiso(long(g.trabajador), d, p.tipo, g.referencia, incidencias);
            break;
        case Accion::Ninguna: break;
        }
        // Counts records, not days: a permission of five days adds 1.
        if (ok) ++r.importados;
        if (avance) avance(++n, int(pasos.size()));
    }
    // One failure undoes the clearing as well as the inserts, so employees keep the absences they
    // had before.
    if (!ok) {
        c.rollbackTrans();
        r.importados = 0;
        return r;
    }
    r.ok = c.commitTrans();
    if (!r.ok) r.importados = 0;
    return r;
}

bool InsertaVacacion(long empleado, const QDate& inicio, double dias, const QDate& fin)
{
    // A row with the same employee and start date is removed first, so writing the same vacation
    // again replaces it.
    if (kv::sql::ejecutar(QStringLiteral("DELETE FROM [REGISTRO DE VACACIONES] WHERE VAC_EMPCVE = ? AND VAC_FECHA = ?"),
                          {qlonglong(empleado), f(inicio)}, donde("InsertaVacacion"))
        < 0)
        return false;
    tSqlMake s;
    s.Inicializa(QStringLiteral("REGISTRO DE VACACIONES"), tSqlMake::Insert);
    s.Add(QStringLiteral("VAC_EMPCVE"), qlonglong(empleado), true, tSqlMake::Long);
    s.Add(QStringLiteral("VAC_FECHA"), inicio, true, tSqlMake::Date);
    s.Add(QStringLiteral("VAC_FPAG"), inicio, true, tSqlMake::Date);
    s.Add(QStringLiteral("VAC_DIAS"), dias, true, tSqlMake::Double);
    s.Add(QStringLiteral("Vac_Pagadas"), 0, true, tSqlMake::Integer);
    for (int k = 1; k <= 3; ++k) s.Add(QStringLiteral("Vac_Dias%1").arg(k), 0, true, tSqlMake::Double);
    s.Add(QStringLiteral("vac_ffin"), fin, true, tSqlMake::Date);
    s.Add(QStringLiteral("Vac_7mos"), 0, true, tSqlMake::Integer);
    s.Add(QStringLiteral("Vac_MODIFICADO"), QDateTime::currentDateTime(), true, tSqlMake::DateTime);
    s.Add(QStringLiteral("Vac_USUARIO"), int(Usuario().USER_ID), true, tSqlMake::Integer);
    for (int k = 4; k <= 10; ++k) s.Add(QStringLiteral("Vac_Dias%1").arg(k), 0, true, tSqlMake::Double);
    s.Add(QStringLiteral("Vac_Docto"), QString(), true, tSqlMake::String);
    s.Add(QStringLiteral("Vac_Comentario"), QString(), true, tSqlMake::String);
    if (s.Execute() < 0) return false;
    // The days are marked only after the row was stored; a failed insert returns before this.
    return RutinasAsistencia::MarcarVacaciones(empleado, inicio);
}

bool insertaPermiso(long empleado, const QDate& fecha, int clave, const QString& comentario, tCacheIncidencias& incidencias)
{
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT Inc_Reg FROM [REGISTRO INCIDENCIAS] WHERE INC_EMPCVE = ? AND INC_FECHA = ? "
                                                  "ORDER BY Inc_Reg DESC"),
                                   {qlonglong(empleado), f(fecha)}, donde("insertaPermiso"));
    if (!rs.ok()) return false;
    int reg = 1;
    // The rows come highest number first, so the first one is enough: with 2 as the highest, the
    // new row gets 3. When called from importar, the permission kinds of the span are already
    // cleared, so a row found here is of another kind or was written by this same run.
    if (!rs.eof()) {
        // The next free number, so that a second incidence of the day never collides.
        reg = int(rs.toLong(QStringLiteral("Inc_Reg"))) + 1;
        kv::MsgBox(QStringLiteral("Existe más de 1 incidencia el día ") + dmy(fecha) + QStringLiteral(" para el empleado ")
                       + QString::number(empleado),
                   kv::vbInformation);
    }
    tSqlMake s;
    s.Inicializa(QStringLiteral("REGISTRO INCIDENCIAS"), tSqlMake::Insert);
    s.Add(QStringLiteral("INC_FECHA"), fecha, true, tSqlMake::Date);
    s.Add(QStringLiteral("INC_EMPCVE"), qlonglong(empleado), true, tSqlMake::Long);
    s.Add(QStringLiteral("INC_REG"), reg, true, tSqlMake::Integer);
    s.Add(QStringLiteral("INC_HINICIO"), 0, true, tSqlMake::Integer);
    s.Add(QStringLiteral("INC_HFIN"), 0, true, tSqlMake::Integer);
    s.Add(QStringLiteral("INC_MODIFICADO"), QDateTime::currentDateTime(), true, tSqlMake::DateTime);
    s.Add(QStringLiteral("INC_USUARIO"), int(Usuario().USER_ID), true, tSqlMake::Integer);
    s.Add(QStringLiteral("INC_CONCVE"), clave, true, tSqlMake::Integer);
    s.Add(QStringLiteral("INC_COMENTARIO"), comentario, true, tSqlMake::String);
    s.Add(QStringLiteral("INC_VALOR"), 0, true, tSqlMake::Double);
    s.Add(QStringLiteral("INC_DOCTO"), QString(), true, tSqlMake::String);
    if (s.Execute() < 0) return false;
    // The day is marked only for an incidence that the cache knows and whose TIPOMOV is 4 or more.
    // For the others the row alone is the result, and that counts as success.
    if (incidencias.Buscar(clave) && incidencias.TIPOMOV >= 4) return MarcasDia::Reg_esPEsp(empleado, fecha, true);
    return true;
}

bool InsertaIncap(long empleado, int tipo, const QDate& inicio, const QDate& aplica, long dias, const QString& serie)
{
    if (kv::sql::ejecutar(QStringLiteral("DELETE FROM [REGISTRO VACACIONES] WHERE REG_EMPCVE = ? AND REG_FECHA = ? AND REG_FECHAAPLI = ?"),
                          {qlonglong(empleado), f(inicio), f(aplica)}, donde("InsertaIncap"))
        < 0)
        return false;
    // The first day is included, so 3 days applying from the 10th end on the 12th. importar passes
    // at least 1 day.
    const QDate fin = aplica.addDays(dias - 1);
    // Follows from the kind set by accion: key 14 gives kind 1 and control 7, key 11 gives kind 3
    // and control 1, key 13 gives kind 2 and control 0.
    const int control = tipo == 1 ? 7 : (tipo == 3 ? 1 : 0);
    tSqlMake s;
    s.Inicializa(QStringLiteral("REGISTRO VACACIONES"), tSqlMake::Insert);
    s.Add(QStringLiteral("REG_EMPCVE"), qlonglong(empleado), true, tSqlMake::Long);
    s.Add(QStringLiteral("REG_FECHA"), inicio, true, tSqlMake::Date);
    s.Add(QStringLiteral("REG_TIPOMOVTO"), 1, true, tSqlMake::Integer);
    s.Add(QStringLiteral("REG_DIAS"), double(dias), true, tSqlMake::Double);
    s.Add(QStringLiteral("REG_FECHAAPLI"), aplica, true, tSqlMake::Date);
    s.Add(QStringLiteral("REG_RECAIDA"), false, true, tSqlMake::Boolean);
    s.Add(QStringLiteral("REG_SERIE"), serie, true, tSqlMake::String);
    s.Add(QStringLiteral("REG_TIPOINC"), tipo, true, tSqlMake::Integer);
    s.Add(QStringLiteral("REG_SECUELA"), 0, true, tSqlMake::Integer);
    s.Add(QStringLiteral("REG_CONTROL"), control, true, tSqlMake::Integer);
    s.Add(QStringLiteral("REG_MODIFICADO"), QDateTime::currentDateTime(), true, tSqlMake::DateTime);
    s.Add(QStringLiteral("REG_USUARIO"), int(Usuario().USER_ID), true, tSqlMake::Integer);
    s.Add(QStringLiteral("REG_FECHAFIN"), fin, true, tSqlMake::Date);
    s.Add(QStringLiteral("REG_NOMI"), 0, true, tSqlMake::Long);
    s.Add(QStringLiteral("REG_DOCTO"), QString(), true, tSqlMake::String);
    s.Add(QStringLiteral("REG_COMENTARIO"), QString(), true, tSqlMake::String);
    if (s.Execute() < 0) return false;
    // The movements are updated last, over the same dates that were stored as REG_FECHAAPLI and
    // REG_FECHAFIN.
    return ActualizaMovimientos(aplica, fin, empleado);
}

bool ActualizaMovimientos(const QDate& inicio, const QDate& fin, long empleado)
{
    // Both ends are included; an end before the start does nothing and returns true.
    for (QDate d = inicio; d <= fin; d = d.addDays(1)) {
        // The count of updated rows steers what follows: below 0 is an error, and 0 means the
        // employee has no movement on that day, so one is created with the incapacity mark. The
        // payment value is 1 on the first day and 0 on the later ones.
        const long n = kv::sql::ejecutar(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET Reg_esInc = 1, Reg_PagarIncapacidad = ? "
                                                        "WHERE REG_EMPCVE = ? AND REG_FCH = ?"),
                                         {d == inicio ? 1 : 0, qlonglong(empleado), f(d)}, donde("ActualizaMovimientos"));
        if (n < 0) return false;
        if (n == 0 && !MarcasDia::insertaDiaCero(empleado, d, {{QStringLiteral("Reg_esInc"), 1}})) return false;
    }
    return true;
}

} // namespace ImportaYorp
