/*
 * Keeps the bonus settings in the company configuration and the exclusions as rows of [EMPLEADOS
 * SIN BONO], where a row means that the employee gets no bonus. Both employee lists come from one
 * query, turned round by a NOT and narrowed by the session user's filter. asignar uses the two
 * lists to learn whom it may touch and writes only the differences.
 */
#include "personnel/BonoCalidad.h"

#include "core/Db.h"
#include "core/FiltroEmpleados.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/tConfigEmpresa.h"

namespace kv::personnel::BonoCalidad {

namespace {

const QString kBonoModulo = QStringLiteral("VAR_BONOS");

// The user's employees, with or without the bonus as asked.
QList<Empleado> empleadosBono(bool sinBono)
{
    // The condition is pasted into the query as text, so this alias must be the one the query
    // gives the employee table.
    kv::FiltroEmpleados f(QStringLiteral("CE"));
    const QString cond = f.condicion();
    const QString sql = QStringLiteral("SELECT CE.NTRAB, CE.NNOM, CE.NCCTO, CE.NDEP FROM [CATALOGO EMPLEADOS] AS CE WHERE ")
                        + (sinBono ? QString() : QStringLiteral("NOT "))
                        + QStringLiteral("EXISTS (SELECT 1 FROM [EMPLEADOS SIN BONO] AS SB WHERE SB.NTRAB = CE.NTRAB)")
                        + (cond.isEmpty() ? QString() : QStringLiteral(" AND (") + cond + QLatin1Char(')'))
                        + QStringLiteral(" ORDER BY CE.NTRAB");
    QList<Empleado> out;
    nRecordset rs = kv::sql::abrir(sql, f.valores(), {kBonoModulo, QStringLiteral("refill")});
    // A query that fails gives an empty list, the same as one without matches.
    for (; rs.ok() && !rs.eof(); rs.moveNext())
        out.append({long(rs.toLong(QStringLiteral("NTRAB"))), rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')),
                    int(rs.toLong(QStringLiteral("NCCTO"))), int(rs.toLong(QStringLiteral("NDEP")))});
    return out;
}

} // namespace

Ajustes Ajustes::leer()
{
    const tConfigEmpresa& c = ConfigEmpresa();
    Ajustes a;
    a.concepto = c.BONO_CONCEPTO;
    a.cantidad = c.BONO_CANTIDAD;
    a.descuentoError = c.BONO_DESCERROR;
    a.maximoErrores = c.BONO_MAXERRORES;
    a.sabado = c.BONO_SABADO;
    a.domingo = c.BONO_DOMINGO;
    a.activo = c.BONO_ACTIVO;
    return a;
}

bool Ajustes::grabar() const
{
    tConfigEmpresa& c = ConfigEmpresa();
    const bool ok = c.Grabar(QStringLiteral("BONO_CONCEPTO"), concepto) && c.Grabar(QStringLiteral("BONO_CANTIDAD"), cantidad)
                    && c.Grabar(QStringLiteral("BONO_DESCERROR"), descuentoError)
                    && c.Grabar(QStringLiteral("BONO_MAXERRORES"), maximoErrores) && c.Grabar(QStringLiteral("BONO_SABADO"), sabado)
                    && c.Grabar(QStringLiteral("BONO_DOMINGO"), domingo) && c.Grabar(QStringLiteral("BONO_ACTIVO"), activo);
    // Also called after a failure, since settings ahead of the failing one have already gone
    // through Grabar.
    c.Modificado();
    return ok;
}

QString Empleado::ccDp() const
{
    return RutinasAsistencia::PadCero(ccto, 3) + QLatin1Char(' ') + RutinasAsistencia::PadCero(depto, 3);
}

QList<Empleado> excluidos()
{
    return empleadosBono(true);
}

QList<Empleado> reciben()
{
    return empleadosBono(false);
}

bool asignar(const QSet<long>& sinBono)
{
    QSet<long> antes;
    for (const Empleado& e : excluidos()) antes.insert(e.ntrab);
    // Excluded and receiving employees together are everyone the user can reach; numbers in
    // sinBono outside this set are ignored.
    QSet<long> visibles = antes;
    for (const Empleado& e : reciben()) visibles.insert(e.ntrab);
    const kv::sql::Donde donde(kBonoModulo, QStringLiteral("nModificar_Click"));
    return kv::inTransaction(kv::cnn(), [&] {
        for (long n : visibles) {
            const bool quitar = sinBono.contains(n);
            // Equal flags mean nothing changes. With 3 and 5 excluded before, 8 receiving and {5,
            // 8, 99} asked for, 3 is deleted, 5 is skipped, 8 is inserted and 99 is never looked
            // at.
            if (quitar == antes.contains(n)) continue;
            const QString sql = quitar ? QStringLiteral("INSERT INTO [EMPLEADOS SIN BONO] (NTRAB) VALUES (?)")
                                       : QStringLiteral("DELETE FROM [EMPLEADOS SIN BONO] WHERE NTRAB = ?");
            // The first failing statement ends the work with false, so that the transaction does
            // not keep half of the changes.
            if (kv::sql::ejecutar(sql, {qlonglong(n)}, donde) < 0) return false;
        }
        return true;
    });
}

} // namespace kv::personnel::BonoCalidad
