/*
 * Builds lists of days where an employee's incidences collide and hands them to an installed
 * presenter. The filas functions query and word the rows; the Doit entries call them, drop
 * everything if a read failed, and pass the rest through presenta, which returns the list
 * unchanged. The presenter is shared by the whole process and is set through setPresentador.
 */
#include "engine/DiasConflicto.h"

#include "core/Sql.h"
#include "core/SqlEjecuta.h"

namespace DiasConflicto {

namespace {

// A local static is built on first use, so installing a presenter does not depend on the order in
// which globals are initialised.
Presentador& presentador()
{
    static Presentador p;
    return p;
}

QList<Fila> presenta(const QList<Fila>& filas)
{
    // The presenter is tested as well as the list, because calling an empty std::function throws.
    if (!filas.isEmpty() && presentador()) presentador()(filas);
    return filas;
}

struct Marcas {
    long vac, inc, per, san;
};

// The collision table in its order.
QStringList colisiones(const Marcas& m)
{
    // The order is part of the result: filasDoit keeps the last entry in the standard case. A
    // vacation counts with any positive value, the other marks only when exactly 1.
    QStringList t;
    if (m.vac > 0 && m.inc == 1) t << QStringLiteral("Vacación e incapacidad capturadas el mismo día");
    if (m.vac > 0 && m.per == 1) t << QStringLiteral("Vacación y permiso capturadas el mismo día");
    if (m.vac > 0 && m.san == 1) t << QStringLiteral("Vacación y sanción capturadas el mismo día");
    if (m.inc == 1 && m.per == 1) t << QStringLiteral("Incapacidad y permiso capturadas el mismo día");
    if (m.inc == 1 && m.san == 1) t << QStringLiteral("Incapacidad y sanción capturadas el mismo día");
    if (m.per == 1 && m.san == 1) t << QStringLiteral("Sanción y permiso capturadas el mismo día");
    return t;
}

Marcas marcas(const nRecordset& rs)
{
    return {long(rs.toLong(QStringLiteral("REG_ESVAC"))), long(rs.toLong(QStringLiteral("REG_ESINC"))),
            long(rs.toLong(QStringLiteral("REG_ESPER"))), long(rs.toLong(QStringLiteral("REG_ESSAN")))};
}

} // namespace

void setPresentador(Presentador p) { presentador() = std::move(p); }

QList<Fila> filasDoit(long empleado, bool zeltamora, bool* ok)
{
    QList<Fila> filas;
    // The sum is only a first filter. A vacation mark of 2 alone passes it yet collides with
    // nothing, which is why an empty list is skipped below.
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("SELECT REG_FCH, REG_EMPCVE, REG_ESVAC, REG_ESINC, REG_ESPER, REG_ESSAN FROM [REGISTRO MOVIMIENTOS] "
                       "WHERE (REG_ESINC + REG_ESPER + REG_ESSAN + REG_ESVAC) > 1 AND REG_EMPCVE = ? ORDER BY REG_FCH"),
        {qlonglong(empleado)}, kv::sql::Donde::sinSentencia(QStringLiteral("PRO_ERRORES"), QStringLiteral("Doit")));
    if (ok) *ok = rs.ok();
    for (; !rs.eof(); rs.moveNext()) {
        const QStringList t = colisiones(marcas(rs));
        if (t.isEmpty()) continue;
        const QDate f = rs.toDate(QStringLiteral("REG_FCH"));
        // With vacation, incapacity and permit all at 1, three collisions hold: the detailed form
        // lists all three, the standard one only "Incapacidad y permiso".
        if (zeltamora)
            for (const QString& s : t) filas.append({f, s});
        else
            filas.append({f, t.last()});
    }
    return filas;
}

QList<Fila> filasPrenominaMovimiento(long empleado, const QDate& ini, const QDate& fin, int tipo, bool* ok)
{
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("SELECT P.AINICIO, C.NOMBRE FROM [MOVIMIENTOS PRENOMINA] P INNER JOIN [CATALOGO MOVIMIENTOS] C ON C.CLAVE = P.ACONC "
                       "WHERE P.AINICIO BETWEEN ? AND ? AND P.ATRAB = ? ORDER BY P.AINICIO, P.ACONC"),
        {Sql::fechaParam(ini), Sql::fechaParam(fin), qlonglong(empleado)},
        kv::sql::Donde::sinSentencia(QStringLiteral("PRO_ERRORES"), QStringLiteral("Doit")));
    if (ok) *ok = rs.ok();
    // Only the first movement is used, the earliest date and then the lowest concept key, as the
    // query sorts them.
    if (rs.eof()) return {};
    const QString cola = tipo == 1   ? QStringLiteral(" e incapacidad el mismo día.")
                         : tipo == 2 ? QStringLiteral(" y vacación el mismo día.")
                                     : QStringLiteral(" y permiso especial el mismo día.");
    return {{rs.toDate(QStringLiteral("AINICIO")), QStringLiteral("Captura del concepto ") + rs.text(QStringLiteral("NOMBRE")) + cola}};
}

QList<Fila> filasPrenomina(long empleado, const QDate& fecha, bool* ok)
{
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("SELECT REG_FCH, REG_EMPCVE, REG_ESVAC, REG_ESINC, REG_ESPER, REG_ESSAN FROM [REGISTRO MOVIMIENTOS] "
                       "WHERE REG_EMPCVE = ? AND REG_FCH = ? AND (REG_ESINC + REG_ESPER + REG_ESSAN + REG_ESVAC) > 0 ORDER BY REG_FCH"),
        {qlonglong(empleado), Sql::fechaParam(fecha)},
        kv::sql::Donde::sinSentencia(QStringLiteral("PRO_ERRORES"), QStringLiteral("DoitPrenomina")));
    if (ok) *ok = rs.ok();
    QList<Fila> filas;
    for (; !rs.eof(); rs.moveNext()) {
        const Marcas m = marcas(rs);
        QString t;
        // Each test overwrites the one before, so the last mark set gives the text: vacation wins
        // over sanction, sanction over permit, permit over incapacity. A day with incapacity and
        // vacation reports the vacation.
        if (m.inc > 0) t = QStringLiteral("Incidencia en prenómina e incapacidad capturada el mismo día.");
        if (m.per > 0) t = QStringLiteral("Incidencia en prenómina y permiso capturado el mismo día.");
        if (m.san > 0) t = QStringLiteral("Incidencia en prenómina y sanción capturada el mismo día");
        if (m.vac > 0) t = QStringLiteral("Incidencia en prenómina y vacación capturada el mismo día");
        // A negative mark adds to the sum without being set: nothing to list then.
        if (!t.isEmpty()) filas.append({rs.toDate(QStringLiteral("REG_FCH")), t});
    }
    return filas;
}

QList<Fila> Doit(long empleado)
{
    bool ok = true;
    const QList<Fila> f = filasDoit(empleado, false, &ok);
    return ok ? presenta(f) : QList<Fila>();
}

QList<Fila> DoitZeltamora(long empleado, const QDate& ini, const QDate& fin, int tipo)
{
    bool ok = true;
    QList<Fila> f = filasDoit(empleado, true, &ok);
    if (!ok) return {};
    // ok is reused, so a failure in this second read also discards the collisions already found,
    // and nothing is presented.
    f += filasPrenominaMovimiento(empleado, ini, fin, tipo, &ok);
    return ok ? presenta(f) : QList<Fila>();
}

QList<Fila> DoitPrenomina(long empleado, const QDate& fecha)
{
    bool ok = true;
    const QList<Fila> f = filasPrenomina(empleado, fecha, &ok);
    return ok ? presenta(f) : QList<Fila>();
}

} // namespace DiasConflicto
