/*
 * Rebuilds the permission marks of the day rows (Reg_IniPer and Reg_MinPer) from the incidences
 * that have a start time. The rows are read into memory, grouped by employee and day, and each
 * group becomes one update through MarcasDia::permisoDia. The whole run is a single transaction,
 * so a cancel or a failed statement undoes the employees already done as well. The optional
 * callbacks inicio, avance, grupo and cancelado follow the run from outside.
 */
#include "engine/cReprocesaPermisos.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/tSqlMake.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/MarcasDia.h"

#include <QDate>
#include <set>
#include <vector>

bool cReprocesaPermisos::Reprocesa_Permisos()
{
    const QString titulo = QStringLiteral("Reproceso de permisos");
    const QString mod = QStringLiteral("UT_REPROCPER");
    leidos = procesados = 0;
    fallo = false;
    // The grouping compares each row only with the one before, so it depends on this order by
    // employee and day.
    const QString sql = QStringLiteral("SELECT * FROM [Registro Incidencias] where Inc_HInicio >0 order by Inc_Empcve,Inc_Fecha,Inc_Reg");
    nRecordset rs = kv::cnn().open(sql);
    while (!rs.ok()) {
        if (ManejaError(mod, QStringLiteral("Reprocesa_Permisos"), sql, true) != kv::vbRetry) {
            fallo = true;
            return false;
        }
        rs = kv::cnn().open(sql);
    }
    if (rs.eof()) {
        kv::MsgBox(QStringLiteral("No existe información en el registro de incidencias."), kv::vbExclamation, titulo);
        return false;
    }
    // Read first: the rebuild runs its own statements on the connection.
    struct Inc {
        long emp;
        QDate fecha;
        int ini, fin;
    };
    std::vector<Inc> incs;
    for (; !rs.eof(); rs.moveNext())
        incs.push_back({long(rs.toLong(QStringLiteral("Inc_EmpCve"))), rs.toDate(QStringLiteral("Inc_Fecha")),
                        int(rs.toLong(QStringLiteral("Inc_HInicio"))), int(rs.toLong(QStringLiteral("Inc_HFin")))});
    if (inicio) inicio(long(incs.size()));
    bool cancel = false;
    const bool ok = kv::inTransaction(kv::cnn(), [&] {
        long emp = -1;
        QDate fecha;
        QList<QPair<int, int>> horas;
        std::set<long> limpiados;
        // Writes the group gathered so far; false ends the run. It does nothing while emp is still
        // -1, before the first group.
        const auto graba = [&]() {
            if (emp < 0) return true;
            // Once per employee: the update zeroes all his day rows, so a second one would wipe
            // the days already written.
            if (!limpiados.count(emp)) {
                // The marks of this employee are rebuilt from his incidences alone.
                const QString upd = QStringLiteral("UPDATE [Registro Movimientos] SET Reg_IniPer=0, Reg_MinPer=0 WHERE Reg_EmpCve = ")
                                    + QString::number(emp);
                if (kv::cnn().execute(upd) < 0) {
                    ManejaError(mod, QStringLiteral("Reprocesa_Permisos"), upd, true);
                    return false;
                }
                limpiados.insert(emp);
            }
            const MarcasDia::PermisoDia p = MarcasDia::permisoDia(horas);
            tSqlMake m;
            m.Inicializa(QStringLiteral("[Registro Movimientos]"), tSqlMake::Update);
            m.AddKey(QStringLiteral("Reg_Fch"), fecha, true, tSqlMake::Date);
            m.AddKey(QStringLiteral("Reg_EmpCve"), qint64(emp));
            m.Add(QStringLiteral("Reg_IniPer"), p.inicio);
            m.Add(QStringLiteral("Reg_MinPer"), p.minutos);
            const long n = m.Execute();
            if (n < 0) return false;
            // No single day row for that date is a warning, not a failure: the run goes on and the
            // day is not counted.
            if (n != 1)
                kv::MsgBox(QStringLiteral("No se pudo grabar permiso para el empleado ") + QString::number(emp)
                               + QStringLiteral(" el día ") + fecha.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('.'),
                           kv::vbExclamation, titulo);
            else
                ++procesados;
            return true;
        };
        for (const Inc& inc : incs) {
            ++leidos;
            if (avance) avance(leidos, procesados);
            const long e = inc.emp;
            if (!RutinasAsistencia::ValidaEmpleadoPorUsuario(e)) continue;
            const QDate f = inc.fecha;
            // A change of employee or day closes the group. Two rows for the 3rd and one for the
            // 4th give two updates: the first when the 4th is read, the second after the loop.
            if (e != emp || f != fecha) {
                if (!graba()) return false;
                // Asked only between employees, after the previous one's last day is written.
                if (e != emp && cancelado && cancelado()) {
                    cancel = true;
                    return false;
                }
                emp = e;
                fecha = f;
                horas.clear();
                if (grupo) grupo();
            }
            // The day's time is worked out as the capture window works it out.
            horas.append({inc.ini, inc.fin});
        }
        // The last group has no following row to close it.
        return graba();
    });
    // A cancel also makes the transaction return false, so it is told apart here from a real
    // failure.
    fallo = !ok && !cancel;
    if (cancel) kv::MsgBox(QStringLiteral("Generación CANCELADA..."), kv::vbExclamation, titulo);
    else if (ok) kv::MsgBox(QStringLiteral("Generación TERMINADA..."), kv::vbInformation, titulo);
    return ok;
}
