/*
 * Reads, checks, saves and deletes the permit and sanction entries of an employee, keeping the day
 * marks in step with the stored rows. leer gives the rows with their stored end, the two validar
 * functions check typed values against rows in memory, and grabarFilas and borrar write inside
 * transactions. Marks are released through MarcasDia, which asks the coverage queries set up by
 * registraCoberturas whether another entry still holds the day, so these must be registered before
 * anything is released and table rows must change before their marks do.
 */
#include "attendance/Permisos.h"

#include "core/Db.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/cAuditoria.h"
#include "core/tBitacora.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "engine/MarcasDia.h"

#include <QDateTime>

namespace Permisos {

namespace {

const QString kModuloPermisos = QStringLiteral("PRO_CAPPER");

QString verifique()
{
    return QStringLiteral(". Por favor verifique.");
}

// A date can be valid and still be the zero date that Sql recognises; both cases count as a row
// without an entry.
bool conEntrada(const QDate& d)
{
    return d.isValid() && !Sql::isZeroDate(d);
}

// Permits with and without pay share one mark, which is why their coverage query looks at kinds 1
// and 2 together.
MarcasDia::Marca permisosMarca(int tipo)
{
    switch (tipo) {
    case Sancion: return MarcasDia::Marca::San;
    case Parcial: return MarcasDia::Marca::Par;
    default: return MarcasDia::Marca::Per;
    }
}

// Marks the days ini..fin of the kind, or releases them (a released day keeps its mark while
// another entry covers it).
bool permisosMarcas(long empleado, int tipo, const QDate& ini, const QDate& fin, bool liberar)
{
    // An empty range counts as success, so a caller's transaction goes on. An invalid fin also
    // ends here, since an invalid QDate sorts before every valid one.
    if (!conEntrada(ini) || fin < ini) return true;
    return MarcasDia::marcaRango(permisosMarca(tipo), empleado, ini, fin, !liberar);
}

// Whether an entry of the kinds still covers the day. Entries last at most 99 days, so only
// those that start in the 99 days up to it are read.
bool permisosCubre(long empleado, const QDate& fecha, const QString& tipos, bool& ok)
{
    // The kinds are spliced into the text because one parameter cannot stand for an IN list; the
    // callers pass fixed literals. An entry of 99 days that covers fecha on its last day started
    // 98 days earlier, so the window reaches it.
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT REG_FECHA, REG_Dias FROM [REGISTRO PERMISOS] WHERE REG_EMPCVE = ? AND "
                                                  "REG_TIPOMOVTO IN (%1) AND REG_FECHA >= ? AND REG_FECHA <= ?")
                                       .arg(tipos),
                                   {qlonglong(empleado), Sql::fechaParam(fecha.addDays(-99)), Sql::fechaParam(fecha)},
                                   kv::sql::Donde::sinSentencia(kModuloPermisos, QStringLiteral("ActualizaMovimientos")));
    // ok tells a failed query apart from a day that no entry covers, as both return false.
    ok = rs.ok();
    for (; !rs.eof(); rs.moveNext()) {
        const QDate fin = fechaFinal(rs.toDate(QStringLiteral("REG_FECHA")), int(rs.toLong(QStringLiteral("REG_Dias"))));
        if (fin.isValid() && fin >= fecha) return true;
    }
    return false;
}

} // namespace

void registraCoberturas()
{
    MarcasDia::registraCobertura(MarcasDia::Marca::Per, QStringLiteral("REGISTRO PERMISOS"),
                                 [](long e, const QDate& f, bool& ok) { return permisosCubre(e, f, QStringLiteral("1, 2"), ok); });
    MarcasDia::registraCobertura(MarcasDia::Marca::San, QStringLiteral("REGISTRO PERMISOS"),
                                 [](long e, const QDate& f, bool& ok) { return permisosCubre(e, f, QStringLiteral("3"), ok); });
    MarcasDia::registraCobertura(MarcasDia::Marca::Par, QStringLiteral("REGISTRO PERMISOS"),
                                 [](long e, const QDate& f, bool& ok) { return permisosCubre(e, f, QStringLiteral("4"), ok); });
}

bool Fila::tieneEntrada() const
{
    return conEntrada(fecha);
}

QDate Fila::fin() const
{
    return fechaFinal(fecha, dias);
}

QDate fechaFinal(const QDate& inicio, int dias)
{
    // The start day counts as the first day: 3 days from the 10th end on the 12th, and 1 day ends
    // on its own start.
    if (!conEntrada(inicio) || dias < 1) return {};
    return inicio.addDays(dias - 1);
}

QString texto(const QDate& d)
{
    return conEntrada(d) ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

int auditoriaFecha(int tipo)
{
    switch (tipo) {
    case SinGoce: return 85;
    case ConGoce: return 87;
    case Sancion: return 89;
    default: return 0;
    }
}

// Rows without an entry and the row being edited are skipped, the latter by comparing i + 1 with
// the 1-based fila. An empty fecha raises no message.
QStringList validarFecha(int tipo, const QList<Fila>& filas, int fila, const QList<Fila>& otra, const QDate& fecha)
{
    QStringList m;
    if (!conEntrada(fecha)) return m;
    // Both ends are included. A row without days has an invalid end, which sorts before fecha, so
    // it contains nothing.
    const auto dentro = [&fecha](const Fila& f) { return f.fecha <= fecha && fecha <= f.fin(); };

    // The same grid.
    for (int i = 0; i < filas.size(); ++i) {
        const Fila& f = filas[i];
        if (i + 1 == fila || !f.tieneEntrada()) continue;
        if (f.fecha == fecha) {
            m << QStringLiteral("No puede capturar dos veces la misma fecha.");
            // For a permit without pay a repeated date ends the checks with this one message; the
            // other kinds go on to the remaining checks.
            if (tipo == SinGoce) return m;
            break;
        }
        // An equal start was handled above, so this catches later days. With an entry of 3 days
        // from the 10th, the 12th gets the end date message and the 11th the one for a day inside.
        if (tipo == SinGoce && dentro(f)) {
            m << (fecha == f.fin() ? QStringLiteral("La fecha de inicio coincide con la fecha final de la vacación capturada el día ")
                                   : QStringLiteral("La fecha inicio está dentro de los días de vacación del día "))
                     + texto(f.fecha) + verifique();
            break;
        }
    }

    // The other permit grid.
    if (tipo == SinGoce || tipo == ConGoce) {
        const QString cual = tipo == SinGoce ? QStringLiteral("con goce") : QStringLiteral("sin goce");
        for (const Fila& f : otra) {
            if (!f.tieneEntrada()) continue;
            if (f.fecha == fecha) {
                m << QStringLiteral("La fecha de inicio ya está capturada en los permisos ") + cual + QLatin1Char('.');
                return m;
            }
            if (!dentro(f)) continue;
            m << (fecha == f.fin() ? QStringLiteral("La fecha de inicio está considerada como la fecha final del permiso ")
                                   : QStringLiteral("La fecha inicio está dentro de los días del permiso "))
                     + cual + QStringLiteral(" del día ") + texto(f.fecha) + verifique();
            break;
        }
    }

    // Entries go in date order down the grid.
    for (int i = 0; i + 1 < fila && i < filas.size(); ++i) {
        if (!filas[i].tieneEntrada() || filas[i].fecha <= fecha) continue;
        m << (tipo == Sancion ? QStringLiteral("La fecha que esta capturando es menor a la fecha de la última sancion capturada. "
                                               "Por favor verifique.")
                              : QStringLiteral("La fecha que está capturando es menor a la fecha del último permiso sin goce "
                                               "capturado. Por favor verifique."));
    }
    return m;
}

bool validarDias(int tipo, const QList<Fila>& filas, int fila, const QDate& inicio, int dias, QString* mensaje)
{
    if (mensaje) mensaje->clear();
    if (dias < 1 || dias > 99) return false;
    const QDate fin = fechaFinal(inicio, dias);
    // Without a start there is no range to compare yet, so the count is accepted.
    if (!fin.isValid()) return true;
    for (int i = 0; i < filas.size(); ++i) {
        const Fila& f = filas[i];
        if (i + 1 == fila) continue;
        bool choca = false;
        // A permit without pay is refused when another entry starts within its range, the other
        // kinds when another entry lies wholly within it. For 5 days from the 10th to the 14th, an
        // entry from the 13th to the 16th clashes in the first case and not in the second.
        if (tipo == SinGoce)
            choca = f.tieneEntrada() && f.fecha >= inicio && f.fecha <= fin;
        else
            choca = f.fin().isValid() && f.fecha >= inicio && f.fin() <= fin;
        if (!choca) continue;
        if (mensaje)
            *mensaje = QStringLiteral("La fecha de final es mayor o igual a la fecha de incio de la incidencia del día ") + texto(f.fecha)
                       + verifique();
        return false;
    }
    return true;
}

QList<Fila> leer(long empleado, int tipo)
{
    QList<Fila> out;
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT REG_FECHA, REG_Dias FROM [REGISTRO PERMISOS] WHERE REG_EMPCVE = ? AND "
                                                  "REG_TIPOMOVTO = ? ORDER BY REG_FECHA ASC"),
                                   {qlonglong(empleado), tipo}, kv::sql::Donde::sinSentencia(kModuloPermisos, QStringLiteral("Refill")));
    for (; !rs.eof(); rs.moveNext()) {
        Fila f;
        f.fecha = rs.toDate(QStringLiteral("REG_FECHA"));
        f.dias = int(rs.toLong(QStringLiteral("REG_Dias")));
        // This end is the baseline from which grabarFilas works out which days a shortened entry
        // gives up.
        f.finGuardado = f.fin();
        out << f;
    }
    return out;
}

bool grabarFilas(long empleado, int tipo, QList<Fila>& filas, int* escritas)
{
    if (escritas) *escritas = 0;
    for (Fila& f : filas) {
        // Unchanged or incomplete rows are passed over without failing the save, and they do not
        // count in escritas.
        if (!f.cambiada || !f.tieneEntrada() || f.dias < 1) continue;
        if (tipo == Sancion && f.finCambiado) f.diasCambiados = true;
        const QDate fin = f.fin();
        const bool marcar = f.diasCambiados || f.finCambiado;
        const bool ok = kv::inTransaction(kv::cnn(), [&] {
            // REG_Dias is always written: an update with nothing to set would touch no row and
            // turn into a second insert of a stored entry.
            tSqlMake u;
            u.Inicializa(QStringLiteral("REGISTRO PERMISOS"), tSqlMake::Update);
            u.AddKey(QStringLiteral("REG_EMPCVE"), qlonglong(empleado));
            u.AddKey(QStringLiteral("REG_FECHA"), f.fecha, true, tSqlMake::Date);
            u.AddKey(QStringLiteral("REG_TIPOMOVTO"), tipo);
            u.Add(QStringLiteral("REG_Dias"), f.dias);
            const long n = u.Execute();
            if (n < 0) return false;
            // No row matched employee, date and kind, so the entry is new; a negative count is an
            // error and has already left the transaction.
            if (n == 0) {
                tSqlMake i;
                i.Inicializa(QStringLiteral("REGISTRO PERMISOS"), tSqlMake::Insert);
                i.Add(QStringLiteral("REG_EMPCVE"), qlonglong(empleado));
                i.Add(QStringLiteral("REG_FECHA"), f.fecha, true, tSqlMake::Date);
                i.Add(QStringLiteral("REG_TIPOMOVTO"), tipo);
                i.Add(QStringLiteral("REG_Dias"), f.dias);
                if (i.Execute() != 1) return false;
            }
            if (marcar) {
                if (!permisosMarcas(empleado, tipo, f.fecha, fin, false)) return false;
                // A shortened entry frees its tail: saved up to the 14th and now ending on the
                // 12th, it releases the 13th and 14th. The row was updated before this, otherwise
                // its old length would still cover those days. A new row has no stored end and
                // releases nothing.
                if (f.finGuardado.isValid() && fin < f.finGuardado
                    && !permisosMarcas(empleado, tipo, fin.addDays(1), f.finGuardado, true))
                    return false;
            }
            if (f.fechaCambiada) {
                cAuditoria aud;
                // Both audit records take the same time, the first with the start date and the
                // second, of the next type number, with the days.
                const QDateTime ahora = QDateTime::currentDateTime();
                const int a = auditoriaFecha(tipo);
                if (!aud.Agregar(empleado, ahora, 0, a, 0, false, f.fecha, QStringLiteral("0"), texto(f.fecha))) return false;
                if (!aud.Agregar(empleado, ahora, 0, a + 1, 0, false, f.fecha, QStringLiteral("0"), QString::number(f.dias)))
                    return false;
            }
            return true;
        });
        if (!ok) return false; // each failing statement went to the reporter; the row stays changed
        // The baseline and flags move after the transaction has succeeded, so a failed row still
        // has what the next save needs.
        f.finGuardado = fin;
        f.cambiada = f.fechaCambiada = f.diasCambiados = f.finCambiado = false;
        if (escritas) ++*escritas;
    }
    return true;
}

bool borrar(long empleado, int tipo, const QDate& fecha, int dias)
{
    if (!conEntrada(fecha)) return false;
    return kv::inTransaction(kv::cnn(), [&] {
        if (kv::sql::ejecutar(QStringLiteral("DELETE FROM [REGISTRO PERMISOS] WHERE REG_FECHA = ? AND REG_EMPCVE = ? AND "
                                             "REG_TIPOMOVTO = ?"),
                              {Sql::fechaParam(fecha), qlonglong(empleado), tipo},
                              kv::sql::Donde::sinSentencia(kModuloPermisos, QStringLiteral("borrarRegistros")))
            < 0)
            return false;
        // The delete comes first so that the entry no longer covers its own days. The count is
        // raised to at least 1 because with 0 the end would be invalid and the start day would
        // keep its mark.
        return permisosMarcas(empleado, tipo, fecha, fechaFinal(fecha, std::max(dias, 1)), true);
    });
}

bool bitacora(long empleado, int info1)
{
    tBitacora b;
    return b.Grabar(Usuario().USER_ID, 14, info1, 0, 0, empleado, 0);
}

QString capturadoPor(long empleado, const QDate& fecha)
{
    if (!conEntrada(fecha)) return {};
    cAuditoria aud;
    // The label is built from the first record of the search; with none it stays empty.
    nRecordset rs = aud.Buscar(empleado, fecha, QDate(), 6);
    if (rs.eof()) return {};
    return QStringLiteral("Capturado el ") + rs.toDateTime(QStringLiteral("Aud_Fecha")).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
           + QStringLiteral(" Por: ") + rs.text(QStringLiteral("NOMBRE")).trimmed();
}

} // namespace Permisos
