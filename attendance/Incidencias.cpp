/*
 * Checks, lists, saves and deletes employees' incidences in [REGISTRO INCIDENCIAS], one at a time
 * or in bulk over a date range. The valida functions only judge an entry and return flags, hours
 * and messages; they write nothing. GuardaIncidencia and BorraIncidencia each run one transaction
 * that reads the stored row first, changes it, leaves an audit entry where one applies,
 * reprocesses the day and then settles the balances. ProcesaIncidencias repeats those two per
 * employee and day, and EmpleadosMasiva makes the same selection without writing. Hour-bank and
 * annual charges share [Movimientos de Horas Consumidas], told apart by CONSECUTIVO:
 * kConsecutivoBase + reg for the bank, plain reg for the annual balances.
 */
#include "attendance/Incidencias.h"

#include "core/Db.h"
#include "core/RutinasAsistencia.h"
#include "core/MsgBox.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/cAuditoria.h"
#include "core/tBitacora.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "engine/MarcasDia.h"
#include "engine/RutinasAsistenciaHoras.h"
#include "engine/VentanaMasiva.h"

#include <QLocale>
#include <QScopeGuard>
#include <cmath>

namespace Incidencias {

namespace {

// Module part of the location given with the queries; tieneMovtos, EmpleadosMasiva and
// ProcesaIncidencias pass PRO_CAPAUSMASIVA instead.
const QString kMod = QStringLiteral("PRO_CAPAUS");

// A date counts as set only when it is valid and is not the database's zero date, so both ways of
// saying "no date" are treated alike.
bool fechaPuesta(const QDate& d) { return d.isValid() && !Sql::isZeroDate(d); }

QString fechaTexto(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The kind of a concept, or nothing when it is not in the cache.
std::optional<tCacheIncidencias::Entrada> tipoDe(tCacheIncidencias& cache, int concepto)
{
    // Buscar leaves its result in the cache's own fields, so they are copied out: GuardaIncidencia
    // looks up a second concept while still using the first. Zero and negative concepts are
    // answered without a lookup.
    if (concepto <= 0 || !cache.Buscar(concepto)) return std::nullopt;
    tCacheIncidencias::Entrada e;
    e.Clave = cache.Clave;
    e.Nombre = cache.Nombre;
    e.TIPOMOV = cache.TIPOMOV;
    e.VALOR = cache.VALOR;
    e.CONSUMESALDO = cache.CONSUMESALDO;
    return e;
}

// The hour-bank charge already stored for an incidence; existe tells a stored charge of 0 hours
// from no movement, which decides between UPDATE and INSERT.
struct MovimientoInc {
    bool existe = false;
    double horas = 0;
};

// An empty result with ok true means there is no movement; ok false means the query failed.
// Callers must test ok first, or a failed read would pass for "nothing charged" and the balance
// would be charged twice.
MovimientoInc movimientoDe(long emp, const QDate& fecha, int reg, bool& ok)
{
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT HorasAplicadas FROM [Movimientos de Horas Consumidas] "
                                                  "WHERE EMPLEADO = ? AND FECHA = ? AND CONSECUTIVO = ?"),
                                   {qlonglong(emp), Sql::fechaParam(fecha), qlonglong(kConsecutivoBase + reg)},
                                   kv::sql::Donde(kMod, QStringLiteral("ActualizaMovimientos")));
    ok = rs.ok();
    if (!ok || rs.eof()) return {};
    return {true, rs.toDouble(QStringLiteral("HorasAplicadas"))};
}

// The incidence's hour-bank movement: charged hours now `horas` (0 and borrar: removed), the
// balance moved by the difference from what it charged before.
bool ajustaBolsa(long emp, const QDate& fecha, int reg, int concepto, double horas, bool borrar)
{
    bool ok = true;
    const MovimientoInc prev = movimientoDe(emp, fecha, reg, ok);
    if (!ok) return false;
    // Nothing was charged, so there is nothing to give back; this lets callers ask for removal
    // without knowing whether a charge exists.
    if (borrar && !prev.existe) return true;
    // Only the difference is charged. With a balance of 10 and 2 hours charged before, a new
    // charge of 3 gives 10 - (3 - 2) = 9, while removing the charge gives 10 - (0 - 2) = 12. It
    // must be worked out from prev, read before the movement is changed below.
    const double saldo = RutinasAsistencia::ConsultaSaldoHoras(emp) - ((borrar ? 0 : horas) - prev.horas);
    const kv::sql::Donde donde(kMod, QStringLiteral("ActualizaMovimientos"));
    const QVariantList llave{qlonglong(emp), Sql::fechaParam(fecha), qlonglong(kConsecutivoBase + reg)};
    const QString ahora = Sql::fechaParam(QDateTime::currentDateTime());
    const int usuario = Usuario().USER_ID;
    if (borrar) {
        if (kv::sql::ejecutar(QStringLiteral("DELETE FROM [Movimientos de Horas Consumidas] WHERE EMPLEADO = ? AND FECHA = ? AND CONSECUTIVO = ?"),
                              llave, donde) < 0)
            return false;
    } else if (prev.existe) {
        // A row count of 0 is accepted here; only a negative result is a failure. The parameters
        // must keep the order of the placeholders, the new values first and the three key values
        // appended last.
        if (kv::sql::ejecutar(QStringLiteral("UPDATE [Movimientos de Horas Consumidas] SET HorasAplicadas = ?, TipoMovimiento = 2, "
                                             "PermisoEspecial = ?, Saldo = ?, Usuario = ?, FechaModificado = ? "
                                             "WHERE EMPLEADO = ? AND FECHA = ? AND CONSECUTIVO = ?"),
                              QVariantList{horas, concepto, saldo, usuario, ahora} + llave, donde) < 0)
            return false;
    } else {
        // A new movement also records the start and end dates that MovimientosySaldoHoras fills in
        // for the employee; an update leaves the dates of the first charge as they are.
        QDate vi = Sql::zeroDate(), vf = Sql::zeroDate();
        RutinasAsistencia::MovimientosySaldoHoras(RutinasAsistencia::SaldoEconomico, emp, nullptr, vi, vf);
        if (kv::sql::ejecutar(QStringLiteral("INSERT INTO [Movimientos de Horas Consumidas] (EMPLEADO, FECHA, CONSECUTIVO, TipoMovimiento, "
                                             "PermisoEspecial, HorasAplicadas, Saldo, Usuario, FechaModificado, FechaIni, FechaFin, TipoSaldo) "
                                             "VALUES (?, ?, ?, 2, ?, ?, ?, ?, ?, ?, ?, 0)"),
                              llave + QVariantList{concepto, horas, saldo, usuario, ahora, Sql::fechaParam(vi), Sql::fechaParam(vf)}, donde)
            < 0)
            return false;
    }
    // The balance is stored last, after the movement that explains it, with the same figure
    // written to the movement's Saldo.
    return RutinasAsistencia::GrabaSaldoHoras(emp, saldo);
}

// What the stored row held before a save or delete: its concept, to undo the day's mark, and its
// balance type, to decide who may delete it.
struct Previa {
    bool existe = false;
    int concepto = 0;
    int tipo = 0;
};

// As in movimientoDe, ok false is a failed read, while existe false with ok true is a row that is
// not there yet. It has to run before the row is rewritten or deleted, because the old concept is
// gone afterwards.
Previa previa(long emp, const QDate& fecha, int reg, bool& ok)
{
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("SELECT Inc_ConCve, INC_TIPO FROM [REGISTRO INCIDENCIAS] WHERE Inc_EmpCve = ? AND Inc_Fecha = ? AND Inc_Reg = ?"),
        {qlonglong(emp), Sql::fechaParam(fecha), reg}, kv::sql::Donde(kMod, QStringLiteral("GrabaChecada")));
    ok = rs.ok();
    if (!ok || rs.eof()) return {};
    return {true, int(rs.toLong(QStringLiteral("Inc_ConCve"))), int(rs.toLong(QStringLiteral("INC_TIPO")))};
}

// The incidence's annual-balance movements (numbered with INC_REG) are deleted and what they
// charged given back to their balance.
bool devuelveAnual(long emp, const QDate& fecha, int reg, int anio)
{
    const kv::sql::Donde donde(kMod, QStringLiteral("ActualizaMovimientos"));
    // TipoSaldo > 0 limits this to annual charges; the hour-bank movement is inserted with
    // TipoSaldo 0 and under a different CONSECUTIVO.
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT TipoSaldo, HorasAplicadas FROM [Movimientos de Horas Consumidas] WHERE EMPLEADO = ? "
                                                  "AND FECHA = ? AND CONSECUTIVO = ? AND TipoMovimiento = 2 AND TipoSaldo > 0"),
                                   {qlonglong(emp), Sql::fechaParam(fecha), reg}, donde);
    if (!rs.ok()) return false;
    // The charges are gathered first, since the loop below deletes from the same table this query
    // reads.
    QList<QPair<int, double>> cargos;
    for (; !rs.eof(); rs.moveNext())
        cargos.append({int(rs.toLong(QStringLiteral("TipoSaldo"))), rs.toDouble(QStringLiteral("HorasAplicadas"))});
    // The negated amount undoes the charge: a movement of 4 hours on balance 1 becomes
    // ActualizarSaldos(emp, 1, -4, anio). If two rows share a TipoSaldo, the first DELETE removes
    // both and the second affects 0 rows, which is not a failure, so both amounts are still given
    // back.
    for (const auto& cg : cargos) {
        if (kv::sql::ejecutar(QStringLiteral("DELETE FROM [Movimientos de Horas Consumidas] WHERE EMPLEADO = ? AND FECHA = ? AND CONSECUTIVO = ? "
                                             "AND TipoMovimiento = 2 AND TipoSaldo = ?"),
                              {qlonglong(emp), Sql::fechaParam(fecha), reg, cg.first}, donde)
                < 0
            || !RutinasAsistencia::ActualizarSaldos(emp, cg.first, -cg.second, anio))
            return false;
    }
    return true;
}

// Charges the amount to the annual balance and writes the incidence's movement with the balance
// after the charge.
bool cargaAnual(long emp, const QDate& fecha, int reg, int concepto, int tipo, double importe, int anio)
{
    // The balance is updated before it is read again, so that the Saldo stored in the movement
    // already includes this charge.
    if (!RutinasAsistencia::ActualizarSaldos(emp, tipo, importe, anio)) return false;
    const double saldo = RutinasAsistencia::ConsultaSaldoAnual(emp, anio, tipo);
    const QString cero = Sql::fechaParam(Sql::zeroDate());
    return kv::sql::ejecutar(QStringLiteral("INSERT INTO [Movimientos de Horas Consumidas] (EMPLEADO, FECHA, CONSECUTIVO, TipoMovimiento, "
                                            "PermisoEspecial, HorasAplicadas, Saldo, Usuario, FechaModificado, FechaIni, FechaFin, TipoSaldo) "
                                            "VALUES (?, ?, ?, 2, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             {qlonglong(emp), Sql::fechaParam(fecha), reg, concepto, importe, saldo, int(Usuario().USER_ID),
                              Sql::fechaParam(QDateTime::currentDateTime()), cero, cero, tipo},
                             kv::sql::Donde(kMod, QStringLiteral("ActualizaMovimientos")))
           > 0;
}

} // namespace

// Minutes from a to b, both given as HHMM. An end earlier than the start is taken as the next day:
// 2200 to 0600 is 360 - 1320 = -960, plus 1440 gives 480. Equal times give 0, not a full day,
// which is why the validators test equality separately.
int span(int a, int b)
{
    int m = (b / 100 * 60 + b % 100) - (a / 100 * 60 + a % 100);
    if (m < 0) m += 1440;
    return m;
}

// Turns a stored time code into HHMM text; the code is the time times ten plus a last digit. 8301
// gives "0830". When the time part is 0 the digit decides: 1 gives "0000", midnight, and 0 gives
// an empty text, no time at all.
QString regresaHora(int v)
{
    const int hhmm = v / 10, digito = v % 10;
    if (hhmm > 0) return QString::number(hhmm).rightJustified(4, QLatin1Char('0'));
    return digito > 0 ? QStringLiteral("0000") : QString();
}

// An unset date is accepted as it is. One outside ini to fin, both ends included, is refused with
// a message.
Resultado validaFecha(const QDate& valor, const QDate& fechaFila, const QDate& ini, const QDate& fin)
{
    if (!fechaPuesta(valor)) return {};
    if (valor < ini || valor > fin)
        return {false, QStringLiteral("Solo puede capturar movimientos del ") + fechaTexto(ini) + QStringLiteral(" al ") + fechaTexto(fin)
                           + QStringLiteral(", por favor verifique.")};
    // A row that already has a date keeps it: a different date is refused with an empty message,
    // so the caller has nothing to show.
    if (fechaPuesta(fechaFila) && valor != fechaFila) return {false, QString()};
    return {};
}

// Decides which cells the concept opens and what amount the row takes. A null tipo means an
// unknown concept: the amount comes back unchanged and conocido is not set.
ResultadoConcepto validaConcepto(const tCacheIncidencias::Entrada* tipo, double importe, const QDate& fecha, const QDate& vi,
                                 const QDate& vf)
{
    ResultadoConcepto r;
    r.valor = importe;
    if (!tipo) return r;
    r.conocido = true;
    r.tiempos = tipo->TIPOMOV <= 3;
    r.importe = tipo->TIPOMOV == 6;
    if (!r.importe) {
        // The amount is cleared, which touches the row.
        r.valor = 0;
        r.tocado = true;
    } else if (importe == 0) {
        // A zero amount on an amount concept takes the catalogue's VALOR: with VALOR "150" the row
        // gets 150 and counts as touched. An amount already typed is kept, and a catalogue value
        // of 0 leaves the row untouched.
        const double v = RutinasAsistencia::dval(tipo->VALOR);
        if (v != importe) r.tocado = true;
        r.valor = v;
    }
    // The validity window matters only to concepts that consume the hour balance. Both ends are
    // usable days, and an unset end leaves that side open.
    if (!tipo->CONSUMESALDO) return r;
    if (fechaPuesta(vi) && fecha < vi) {
        r.acepta = false;
        r.mensaje = QStringLiteral("El uso de saldo de horas será a partir del día ") + fechaTexto(vi);
    } else if (fechaPuesta(vf) && fecha > vf) {
        r.acepta = false;
        r.mensaje = QStringLiteral("La vigencia del uso del saldo de horas expira el día ") + fechaTexto(vf);
    }
    return r;
}

// Checks a new start time against the end already in the row, if there is one. A missing start is
// refused without a message.
ResultadoHora validaInicio(std::optional<int> valor, std::optional<int> fin)
{
    ResultadoHora r;
    if (!valor) {
        r.acepta = false;
        return r;
    }
    // An end of 0 is left out of the equality test, so midnight against midnight passes and yields
    // 0 hours.
    if (fin && *fin > 0 && *fin == *valor) {
        r.acepta = false;
        r.mensaje = QStringLiteral("La hora inicio del permiso es la misma hora de fin del permiso.");
        return r;
    }
    const int m = fin ? span(*valor, *fin) : 0;
    // More than 8 hours asks for the end to be cleared instead of refusing the start. 0800 to 1600
    // is 480 minutes, exactly 8, and is kept; 0800 to 1630 is 8.5 and clears the end.
    if (m / 60.0 > 8)
        r.vaciaFin = true;
    else
        r.horas = m / 60.0;
    return r;
}

// Checks a new end time against the start. An empty end is accepted, and the balance and minimum
// limits apply only when the concept consumes the hour balance.
ResultadoHora validaFin(std::optional<int> inicio, std::optional<int> valor, bool consume, double saldo)
{
    ResultadoHora r;
    if (!valor) return r;
    if (inicio && *inicio > 0 && *inicio == *valor) {
        r.acepta = false;
        r.mensaje = QStringLiteral("La hora de fin del permiso es la misma hora de inicio del permiso.");
        return r;
    }
    const int m = inicio ? span(*inicio, *valor) : 0;
    if (consume) {
        // saldo is in hours and m in minutes: a balance of 1.5 allows 90 minutes and refuses 91.
        // The balance is tested before the minimum, so a short balance is the message shown when
        // both fail.
        if (m > saldo * 60) {
            r.acepta = false;
            r.mensaje = QStringLiteral("El empleado no cuenta con saldo suficiente para este tipo de permiso.");
            return r;
        }
        // Without a start m is 0, so a consuming concept cannot take an end before its start has
        // been entered.
        if (m <= 29) {
            r.acepta = false;
            r.mensaje = QStringLiteral("El mínimo de tiempo para este tipo de permiso es de 30 minutos.");
            return r;
        }
    }
    r.horas = m / 60.0;
    return r;
}

// Builds the grid for the range: each day has its incidences in INC_REG order, or one blank row
// when it has none. ok may be null; otherwise it tells a failed query from a range without
// incidences.
QList<Fila> Refill(long empleado, const QDate& ini, const QDate& fin, bool* ok)
{
    QList<Fila> filas;
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("SELECT RI.*, CM.NOMBRE FROM [REGISTRO INCIDENCIAS] AS RI LEFT JOIN [CATALOGO MOVIMIENTOS] AS CM ON RI.INC_CONCVE = CM.CLAVE "
                       "WHERE INC_FECHA BETWEEN ? AND ? AND INC_EMPCVE = ? ORDER BY INC_EMPCVE, INC_FECHA, INC_REG"),
        {Sql::fechaParam(ini), Sql::fechaParam(fin), qlonglong(empleado)}, kv::sql::Donde(kMod, QStringLiteral("Refill")));
    if (ok) *ok = rs.ok();
    QMap<QDate, QList<Fila>> porDia;
    bool alguna = false;
    for (; !rs.eof(); rs.moveNext()) {
        Fila f;
        f.fecha = rs.toDate(QStringLiteral("INC_FECHA"));
        f.concepto = int(rs.toLong(QStringLiteral("INC_CONCVE")));
        f.nombre = rs.text(QStringLiteral("NOMBRE"));
        const int hi = int(rs.toLong(QStringLiteral("INC_HINICIO"))), hf = int(rs.toLong(QStringLiteral("INC_HFIN")));
        f.inicio = regresaHora(hi);
        f.fin = regresaHora(hf);
        const double tiempo = rs.toDouble(QStringLiteral("INC_TIEMPO"));
        // Both times need a clock value of at least 0001; otherwise the minutes are 0. Codes 8301
        // and 13001 give span(830, 1300) = 270 minutes, shown as 4.5 hours, but only when
        // INC_TIEMPO is 0, since a stored time wins.
        const int minutos = hi / 10 >= 1 && hf / 10 >= 1 ? span(hi / 10, hf / 10) : 0;
        f.horas = RutinasAsistencia::FNredo2(tiempo == 0 ? minutos / 60.0 : tiempo);
        f.valor = rs.toDouble(QStringLiteral("INC_VALOR"));
        f.comentario = rs.text(QStringLiteral("INC_COMENTARIO"));
        f.docto = rs.text(QStringLiteral("INC_DOCTO"));
        f.reg = int(rs.toLong(QStringLiteral("INC_REG")));
        f.usuario = int(rs.toLong(QStringLiteral("INC_USUARIO")));
        f.modificado = rs.toDateTime(QStringLiteral("INC_MODIFICADO"));
        f.tiempo = tiempo;
        f.tipo = int(rs.toLong(QStringLiteral("INC_TIPO")));
        porDia[f.fecha].append(f);
        alguna = true;
    }
    // isValid is needed besides the comparison: an invalid QDate sorts before real dates and stays
    // invalid after addDays, so the loop would not end.
    for (QDate d = ini; d.isValid() && d <= fin; d = d.addDays(1)) {
        const QList<Fila> l = porDia.value(d);
        if (l.isEmpty()) {
            Fila f;
            f.fecha = d;
            filas.append(f);
        } else {
            filas += l;
        }
    }
    // One extra row without a date closes the list, but only when the range holds at least one
    // incidence.
    if (alguna) filas.append(Fila{});
    return filas;
}

// Next free number of the employee's day: the highest INC_REG plus one, or 1 on an empty day. Gaps
// are not refilled, so 1 and 3 give 4.
int siguienteReg(long empleado, const QDate& fecha)
{
    return int(kv::sql::escalar(QStringLiteral("SELECT MAX(Inc_Reg) FROM [REGISTRO INCIDENCIAS] WHERE Inc_EmpCve = ? AND Inc_Fecha = ?"),
                                {qlonglong(empleado), Sql::fechaParam(fecha)}, kv::sql::Donde(kMod, QStringLiteral("GrabaChecada")), 0)
                   .toLongLong())
           + 1;
}

// An empty filter lets the user work with every concept; otherwise the concept must be in the
// selection held by PERMISOS_FILTRO.
bool conceptoPermitido(int concepto)
{
    const QString f = Usuario().PERMISOS_FILTRO.trimmed();
    return f.isEmpty() || Sql::ChecarSeleccion(concepto, f);
}

bool empleadoPermitido(long empleado) { return RutinasAsistencia::ValidaEmpleadoPorUsuario(empleado); }

// Inserts the incidence, or updates it when its employee, date and number already exist. horas is
// what the hour bank is charged and matters only if the concept consumes balance. Missing
// permission, a reg below 1 or an unset date return false before anything is written.
bool GuardaIncidencia(const Incidencia& inc, const Cambios& c, double horas, tCacheIncidencias& cache, bool bitacora,
                      const Edicion& ed)
{
    if (!empleadoPermitido(inc.empleado) || !conceptoPermitido(inc.concepto) || inc.reg <= 0 || !fechaPuesta(inc.fecha)) return false;
    // The balance type counts only when edicion1 and usarTec are both on; otherwise it is 0 and no
    // annual balance is touched.
    const int tipoSaldo = ed.edicion1 && ed.usarTec ? inc.tipo : 0;
    // The annual charge is the time when there is one, else the amount: tiempo 0 with valor 4
    // charges 4. If both are 0 while a balance type is chosen, the save is refused.
    const double importeAnual = inc.tiempo != 0 ? inc.tiempo : inc.valor;
    if (tipoSaldo > 0 && importeAnual == 0) return false;
    const auto tipo = tipoDe(cache, inc.concepto);
    return kv::inTransaction(kv::cnn(), [&] {
        bool ok = true;
        const Previa antes = previa(inc.empleado, inc.fecha, inc.reg, ok);
        if (!ok) return false;
        const QDateTime ahora = QDateTime::currentDateTime();
        const int usuario = Usuario().USER_ID;
        tSqlMake m;
        if (antes.existe) {
            m.Inicializa(QStringLiteral("REGISTRO INCIDENCIAS"), tSqlMake::Update);
            m.AddKey(QStringLiteral("INC_REG"), inc.reg);
            m.AddKey(QStringLiteral("INC_FECHA"), inc.fecha, true, tSqlMake::Date);
            m.AddKey(QStringLiteral("INC_EMPCVE"), qint64(inc.empleado));
            m.Add(QStringLiteral("INC_HINICIO"), inc.inicio, c.inicio);
            m.Add(QStringLiteral("INC_HFIN"), inc.fin, c.fin);
            m.Add(QStringLiteral("INC_CONCVE"), inc.concepto, c.concepto);
            m.Add(QStringLiteral("INC_MODIFICADO"), ahora, true, tSqlMake::DateTime);
            m.Add(QStringLiteral("INC_USUARIO"), usuario);
            m.Add(QStringLiteral("INC_COMENTARIO"), inc.comentario, c.comentario);
            m.Add(QStringLiteral("INC_DOCTO"), inc.docto, c.docto);
            // INC_TIEMPO and INC_TIPO are updated only under edicion1, so a save in the other mode
            // keeps what is stored in them. An insert has nothing to keep and writes 0 instead.
            if (ed.edicion1) m.Add(QStringLiteral("INC_TIEMPO"), inc.tiempo, c.tiempo);
            m.Add(QStringLiteral("INC_VALOR"), inc.valor);
            if (ed.edicion1) m.Add(QStringLiteral("INC_TIPO"), tipoSaldo);
        } else {
            m.Inicializa(QStringLiteral("REGISTRO INCIDENCIAS"), tSqlMake::Insert);
            m.AddKey(QStringLiteral("INC_FECHA"), inc.fecha, true, tSqlMake::Date);
            m.AddKey(QStringLiteral("INC_EMPCVE"), qint64(inc.empleado));
            m.AddKey(QStringLiteral("INC_REG"), inc.reg);
            m.Add(QStringLiteral("INC_HINICIO"), inc.inicio);
            m.Add(QStringLiteral("INC_HFIN"), inc.fin);
            m.Add(QStringLiteral("INC_MODIFICADO"), ahora, true, tSqlMake::DateTime);
            m.Add(QStringLiteral("INC_USUARIO"), usuario);
            m.Add(QStringLiteral("INC_CONCVE"), inc.concepto);
            m.Add(QStringLiteral("INC_COMENTARIO"), inc.comentario);
            m.Add(QStringLiteral("INC_VALOR"), inc.valor);
            m.Add(QStringLiteral("INC_DOCTO"), inc.docto);
            m.Add(QStringLiteral("INC_TIEMPO"), ed.edicion1 ? inc.tiempo : 0.0);
            m.Add(QStringLiteral("INC_TIPO"), ed.edicion1 ? tipoSaldo : 0);
        }
        // Exactly one row must be affected; any other count ends the save before the log, the
        // marks and the balances.
        if (m.Execute() != 1) return false;
        if (bitacora) {
            tBitacora b;
            if (!b.Grabar(usuario, 15, 0, 0, 0, inc.empleado, 0, Sql::zeroDate())) return false;
        }
        // An inserted row counts both its times as new whatever the change flags say, so its first
        // start and end are audited too; an update audits only a time flagged as changed.
        const bool nuevoIni = c.inicio || !antes.existe, nuevoFin = c.fin || !antes.existe;
        cAuditoria a;
        if (nuevoIni && inc.inicio > 0
            && !a.Agregar(inc.empleado, ahora, inc.inicio - 1, 31, 0, false, inc.fecha, QStringLiteral("0"), QString()))
            return false;
        if (nuevoFin && inc.fin > 0 && !a.Agregar(inc.empleado, ahora, inc.fin, 32, 0, false, inc.fecha, QStringLiteral("0"), QString()))
            return false;
        if (!MarcasDia::ReprocesaIncidencia(inc.empleado, inc.fecha)) return false;
        // Kinds from 4 up set the day's mark. A lower kind, or a concept the cache does not know,
        // clears it only when the concept changed and the old one was of a kind that sets it; a
        // new row leaves the mark alone.
        if (tipo && tipo->TIPOMOV >= 4) {
            if (!MarcasDia::Reg_esPEsp(inc.empleado, inc.fecha, true)) return false;
        } else if (antes.existe && antes.concepto != inc.concepto) {
            // The day loses the mark only when nothing else of the day keeps it.
            const auto t0 = tipoDe(cache, antes.concepto);
            if (t0 && t0->TIPOMOV >= 4 && !MarcasDia::Reg_esPEsp(inc.empleado, inc.fecha, false)) return false;
        }
        if (ed.edicion1 && ed.usarTec) {
            // What the previous save charged goes back before the new charge.
            if (!devuelveAnual(inc.empleado, inc.fecha, inc.reg, ed.anio)) return false;
            if (tipoSaldo > 0 && !cargaAnual(inc.empleado, inc.fecha, inc.reg, inc.concepto, tipoSaldo, importeAnual, ed.anio))
                return false;
        }
        const bool consume = tipo && tipo->CONSUMESALDO;
        // A concept that does not consume balance asks for removal, so changing an incidence from
        // a consuming concept to another one gives back the hours it had charged.
        return ajustaBolsa(inc.empleado, inc.fecha, inc.reg, inc.concepto, consume ? horas : 0, !consume);
    });
}

// Deletes one incidence and undoes its effects: annual charges, day mark and hour bank. A row that
// does not exist is a failure, not a silent success.
bool BorraIncidencia(long empleado, const QDate& fecha, int reg, tCacheIncidencias& cache, const Edicion& ed)
{
    if (!empleadoPermitido(empleado)) return false;
    return kv::inTransaction(kv::cnn(), [&] {
        bool ok = true;
        const Previa antes = previa(empleado, fecha, reg, ok);
        if (!ok || !antes.existe) return false;
        if (ed.edicion1 && ed.usarTec) {
            // An incidence tied to an annual balance can be deleted here only by a user of TIPO 2.
            // The test uses the stored type, so what the screen shows does not affect it.
            if (antes.tipo > 0 && Usuario().TIPO != 2) {
                kv::MsgBox(QStringLiteral("No tiene permisos para eliminar incidencias, por favor contacte al departamento de Recursos Humanos."),
                           kv::vbInformation);
                return false;
            }
            if (!devuelveAnual(empleado, fecha, reg, ed.anio)) return false;
        }
        const kv::sql::Donde donde(kMod, QStringLiteral("nGrid1_Delete"));
        if (kv::sql::ejecutar(QStringLiteral("DELETE FROM [REGISTRO INCIDENCIAS] WHERE Inc_Fecha = ? AND Inc_EmpCve = ? AND Inc_Reg = ?"),
                              {Sql::fechaParam(fecha), qlonglong(empleado), reg}, donde)
            != 1)
            return false;
        if (!MarcasDia::ReprocesaIncidencia(empleado, fecha)) return false;
        // The concept comes from the row read before the DELETE. Should the cache no longer know
        // it, the mark is left alone but the hours are still returned below.
        const auto tipo = tipoDe(cache, antes.concepto);
        if (tipo && tipo->TIPOMOV > 3 && !MarcasDia::Reg_esPEsp(empleado, fecha, false)) return false;
        // Whatever the kind is now, what the incidence charged goes back.
        if (!ajustaBolsa(empleado, fecha, reg, antes.concepto, 0, true)) return false;
        cAuditoria a;
        return a.Agregar(empleado, QDateTime::currentDateTime(), 0, 91, 0, false, fecha, QStringLiteral("0"), QString());
    });
}

QString getTipoNombre(int tipo)
{
    switch (tipo) {
    case 0: return QStringLiteral("Ninguno");
    case 1: return QStringLiteral("Tiempo económico");
    case 2: return QStringLiteral("Tiempo x Tiempo");
    }
    return QString();
}

// Reverse of getTipoNombre for 0 to 2, matching the text exactly, capitals and accents included.
// Empty or unknown text gives 0, the same as "Ninguno".
int getTipoValor(const QString& texto)
{
    for (int t = 0; t <= 2; ++t)
        if (!texto.isEmpty() && texto == getTipoNombre(t)) return t;
    return 0;
}

// Differs from validaInicio in one case: a start equal to the end only carries the message and
// does not set acepta to false. The remaining checks are delegated.
ResultadoHora validaInicioE1(std::optional<int> valor, std::optional<int> fin)
{
    if (valor && fin && *fin > 0 && *fin == *valor) {
        ResultadoHora r;
        r.mensaje = QStringLiteral("La hora inicio del permiso es la misma hora de fin del permiso.");
        return r;
    }
    return validaInicio(valor, fin);
}

// Differs from validaFin in two ways: the minimum is 15 minutes and applies to every concept,
// consuming or not, and without a start neither the balance nor the minimum is checked, so the end
// can be entered first.
ResultadoHora validaFinE1(std::optional<int> inicio, std::optional<int> valor, bool consume, double saldo)
{
    ResultadoHora r;
    if (!valor) return r;
    if (inicio && *inicio > 0 && *inicio == *valor) {
        r.acepta = false;
        r.mensaje = QStringLiteral("La hora de fin del permiso es la misma hora de inicio del permiso.");
        return r;
    }
    const int m = inicio ? span(*inicio, *valor) : 0;
    if (inicio) {
        if (consume && m > saldo * 60) {
            r.acepta = false;
            r.mensaje = QStringLiteral("El empleado no cuenta con saldo suficiente para este tipo de permiso.");
            return r;
        }
        if (m <= 14) {
            r.acepta = false;
            r.mensaje = QStringLiteral("El mínimo de tiempo para este tipo de permiso es de 15 minutos.");
            return r;
        }
    }
    r.horas = m / 60.0;
    return r;
}

// The edicion1 counterpart of validaConcepto; it has no validity window and adds the holiday
// notice and the locks that depend on the chosen balance type.
ResultadoConceptoE1 validaConceptoE1(const tCacheIncidencias::Entrada* tipo, double importe, bool usarTec, const QString& festivo,
                                     const QString& tipoTexto, int conceptoFila)
{
    ResultadoConceptoE1 r;
    r.valor = importe;
    if (!tipo) return r;
    r.conocido = true;
    r.tiempos = tipo->TIPOMOV <= 3;
    r.tipoEditable = true;
    if (usarTec) {
        // The holiday text is only a notice; it does not block the entry.
        if (!festivo.isEmpty())
            r.aviso = QStringLiteral("Esta capturando un permiso en un día festivo o no laborable \r\nDescripción: ") + festivo;
        // The comparison ignores capitals, and an empty text counts as a chosen type. If the row
        // already has a concept, it is then locked together with its times and its type.
        if (tipoTexto.toUpper() != QLatin1String("NINGUNO")) {
            if (conceptoFila != 0) {
                r.bloqueado = true;
                r.tiempos = false;
                r.tipoEditable = false;
            }
            r.horasEditable = tipo->TIPOMOV == 5;
        }
    }
    r.importe = tipo->TIPOMOV == 66;
    if (!r.importe) {
        r.valor = 0;
        r.tocado = true;
    }
    // This has to follow the clearing above, which would otherwise wipe the catalogue value: kind
    // 6 with amount 0 and VALOR "8" is first set to 0 and then to 8.
    if (tipo->TIPOMOV == 6 && importe == 0) {
        const double v = RutinasAsistencia::dval(tipo->VALOR);
        if (v != importe) r.tocado = true;
        r.valor = v;
    }
    return r;
}

// Description of the holiday on that date, or an empty text when there is none, which
// validaConceptoE1 takes as an ordinary day.
QString getDiaFestivo(const QDate& fecha)
{
    return kv::sql::escalar(QStringLiteral("SELECT DESCRIPCION FROM [CATALOGO DIAS FESTIVOS] WHERE FECHA = ?"), {Sql::fechaParam(fecha)},
                            kv::sql::Donde(kMod, QStringLiteral("getDiaFestivo")), QString())
        .toString();
}

// True when the day has at least one entry or exit above 0; a row with all four at 0 does not
// count as having clocked in.
bool tieneMovtos(long empleado, const QDate& fecha)
{
    return kv::sql::escalar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH = ? AND REG_EMPCVE = ? AND "
                                           "(REG_ENTRADA1 > 0 OR REG_ENTRADA2 > 0 OR REG_SALIDA1 > 0 OR REG_SALIDA2 > 0)"),
                            {Sql::fechaParam(fecha), qlonglong(empleado)},
                            kv::sql::Donde(QStringLiteral("PRO_CAPAUSMASIVA"), QStringLiteral("tieneMovtos")), 0)
               .toLongLong()
           > 0;
}

// Counts the employees a bulk run would change, without writing, and returns -1 if a read fails.
// It must keep the same selection rules as ProcesaIncidencias or the two will disagree. causas,
// which may be null, receives the reasons for those left out.
long EmpleadosMasiva(const Masiva& p, const QList<long>& empleados, QStringList* causas)
{
    const kv::sql::Donde donde(QStringLiteral("PRO_CAPAUSMASIVA"), QStringLiteral("ProcesaIncidencias"));
    long n = 0;
    long fuera = 0, sinIncidencias = 0, sinDias = 0;
    for (long emp : empleados) {
        if (emp <= 0) continue;
        if (!empleadoPermitido(emp)) {
            ++fuera;
            continue;
        }
        bool cambia = false;
        // Under reemplazar one permitted incidence in the range is enough, even if no day
        // qualifies for a new one, because the run deletes the old ones first.
        if (p.soloBorrar || p.reemplazar) {
            nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT Inc_ConCve FROM [REGISTRO INCIDENCIAS] WHERE Inc_EmpCve = ? AND "
                                                          "Inc_Fecha BETWEEN ? AND ?"),
                                           {qlonglong(emp), Sql::fechaParam(p.ini), Sql::fechaParam(p.fin)}, donde);
            if (!rs.ok()) return -1;
            for (; !rs.eof() && !cambia; rs.moveNext()) cambia = conceptoPermitido(int(rs.toLong(QStringLiteral("Inc_ConCve"))));
        }
        if (!p.soloBorrar) {
            // eleccion 1 takes days with clock marks, 2 days without, and other values take every
            // day. The search stops at the first day that qualifies.
            for (QDate d = p.ini; d.isValid() && d <= p.fin && !cambia; d = d.addDays(1))
                cambia = (p.eleccion != 1 && p.eleccion != 2) || tieneMovtos(emp, d) == (p.eleccion == 1);
        }
        if (cambia) ++n;
        else if (p.soloBorrar) ++sinIncidencias;
        else ++sinDias;
    }
    if (causas) {
        const QString del = QStringLiteral("del %1 al %2").arg(p.ini.toString(QStringLiteral("dd/MM/yyyy")), p.fin.toString(QStringLiteral("dd/MM/yyyy")));
        if (fuera > 0) *causas << QStringLiteral("No tiene permisos para modificar datos de este empleado.");
        // An inverted range leaves every permitted employee without days, so the dates are named
        // as the cause instead of the missing incidences or marks.
        if (p.ini > p.fin && (sinIncidencias > 0 || sinDias > 0)) *causas << QStringLiteral("La fecha inicial no puede ser mayor a la fecha final.");
        else {
            if (sinIncidencias > 0) *causas << kv::masiva::causaEmpleados(QStringLiteral("No tienen incidencias ") + del, sinIncidencias);
            if (sinDias > 0)
                *causas << kv::masiva::causaEmpleados(p.eleccion == 1 ? QStringLiteral("No checaron ningún día ") + del
                                                                      : QStringLiteral("Checaron todos los días ") + del,
                                                      sinDias);
        }
    }
    return n;
}

// Returns the deletions when soloBorrar is set, otherwise the saves: replacing 2 incidences over 3
// days gives 3. The first failure returns -1, and the work of earlier transactions is not undone
// here; afectados still tells how many employees were changed.
long ProcesaIncidencias(const Masiva& p, const QList<long>& empleados, tCacheIncidencias& cache, const std::function<bool()>& cancelado,
                        long* afectados)
{
    if (afectados) *afectados = 0;
    // The concept is required only when something will be written; a pure deletion ignores it and
    // goes by each stored concept's own permission.
    if (!p.soloBorrar && (p.concepto <= 0 || !conceptoPermitido(p.concepto))) return -1;
    const auto tipo = tipoDe(cache, p.concepto);
    Incidencia base;
    base.concepto = p.concepto;
    base.inicio = codigo(p.inicio);
    base.fin = codigo(p.fin_);
    base.comentario = p.comentario;
    base.docto = p.docto;
    // Both times are needed for a charge: 0800 to 1330 is 330 minutes, 5.5 hours. With either one
    // missing it is 0.
    const double horas = p.inicio && p.fin_ ? span(*p.inicio, *p.fin_) / 60.0 : 0;
    const kv::sql::Donde donde(QStringLiteral("PRO_CAPAUSMASIVA"), QStringLiteral("ProcesaIncidencias"));
    long hechos = 0;
    for (long emp : empleados) {
        if (emp <= 0 || !empleadoPermitido(emp)) continue;
        // Cancelling is looked at between employees only, so an employee once started is finished
        // and not left with half the range.
        if (cancelado && cancelado()) break;
        // counted once an incidence of his is written or deleted, a failure after it included
        bool cambiado = false;
        // The guard runs on every way out of this turn of the loop, the continue and the -1
        // returns included, so afectados is right after a failure too.
        const auto cuenta = qScopeGuard([&] {
            if (afectados && cambiado) ++*afectados;
        });
        if (p.soloBorrar || p.reemplazar) {
            nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT Inc_Fecha, Inc_Reg, Inc_ConCve FROM [REGISTRO INCIDENCIAS] "
                                                          "WHERE Inc_EmpCve = ? AND Inc_Fecha BETWEEN ? AND ? ORDER BY Inc_Fecha, Inc_Reg"),
                                           {qlonglong(emp), Sql::fechaParam(p.ini), Sql::fechaParam(p.fin)}, donde);
            if (!rs.ok()) return -1;
            // The keys are collected before deleting, since BorraIncidencia changes the very table
            // being read. Incidences whose concept the user may not handle are left in place.
            QList<QPair<QDate, int>> borrar;
            for (; !rs.eof(); rs.moveNext())
                if (conceptoPermitido(int(rs.toLong(QStringLiteral("Inc_ConCve")))))
                    borrar.append({rs.toDate(QStringLiteral("Inc_Fecha")), int(rs.toLong(QStringLiteral("Inc_Reg")))});
            for (const auto& b : borrar) {
                if (!BorraIncidencia(emp, b.first, b.second, cache)) return -1;
                cambiado = true;
                if (p.soloBorrar) ++hechos;
            }
            if (p.soloBorrar) continue;
        }
        for (QDate d = p.ini; d.isValid() && d <= p.fin; d = d.addDays(1)) {
            if (p.eleccion == 1 || p.eleccion == 2) {
                const bool tiene = tieneMovtos(emp, d);
                if ((p.eleccion == 1 && !tiene) || (p.eleccion == 2 && tiene)) continue;
            }
            // Descending order puts the day's highest number first. If that is 3 with a concept,
            // the new incidence gets 4; if 3 has concept 0, it is reused; an empty day starts at
            // 1.
            nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT Inc_Reg, Inc_ConCve FROM [REGISTRO INCIDENCIAS] WHERE Inc_Fecha = ? "
                                                          "AND Inc_EmpCve = ? ORDER BY Inc_Reg DESC"),
                                           {Sql::fechaParam(d), qlonglong(emp)}, donde);
            if (!rs.ok()) return -1;
            Incidencia inc = base;
            inc.empleado = emp;
            inc.fecha = d;
            // A last row without concept is filled rather than a new one added.
            inc.reg = rs.eof() ? 1 : int(rs.toLong(QStringLiteral("Inc_Reg"))) + (rs.toLong(QStringLiteral("Inc_ConCve")) == 0 ? 0 : 1);
            rs = nRecordset(); // only its first row counts: the statement ends before the save
            if (!GuardaIncidencia(inc, Cambios{}, tipo && tipo->CONSUMESALDO ? horas : 0, cache)) return -1;
            cambiado = true;
            ++hechos;
        }
    }
    return hechos;
}

} // namespace Incidencias
