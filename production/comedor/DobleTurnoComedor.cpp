/*
 * Reads, checks, saves, deletes, navigates and prints the list of employees entitled to a second
 * subsidised meal. Saving and deleting both run through dtuTransaccion, which repeats the whole
 * transaction while the user answers retry, and both clear pending rows with dtuBorraPendientes.
 * Rows whose DTU_Aplicado is no longer 0 belong to a sale, so neither path touches them. The
 * report prints the rows it is handed and reads nothing from the database.
 */
#include "production/comedor/DobleTurnoComedor.h"

#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tSqlMake.h"

namespace kv::production::comedor {

namespace {
const QString kDtuModulo = QStringLiteral("COM_DobleTurno");
}

QList<EntradaDobleTurno> ListaDobleTurno(nConnection& c, int concesionario, const QDate& fecha)
{
    QList<EntradaDobleTurno> r;
    // The inner join leaves out an entry whose employee number is not in the employee catalogue,
    // since there would be no name to show.
    nRecordset rs = kv::sql::abrir(c, QStringLiteral("SELECT CD.*, CA.NNOM FROM [Comedor DobleTurno] CD "
                                                     "INNER JOIN [Catalogo Empleados] CA ON CD.DTU_Empleado = CA.NTRAB "
                                                     "WHERE CD.DTU_Fecha = ? AND CD.DTU_Concesionario = ? ORDER BY CD.DTU_Empleado"),
                                   {fecha, concesionario}, kv::sql::Donde(kDtuModulo, QStringLiteral("LlenaCampos")));
    for (; !rs.eof(); rs.moveNext())
        r << EntradaDobleTurno{rs.toLong(QStringLiteral("DTU_Empleado")),
                               rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')),
                               int(rs.toLong(QStringLiteral("DTU_Aplicado")))};
    return r;
}

// The checks run from the cheapest to the most specific, and the first that fails decides the
// message. The employee must exist before the active flag can be read, and the duplicate check
// looks only at enLista, the numbers the caller already holds, not at the stored list.
QString ValidaEmpleadoDobleTurno(nConnection& c, qint64 empleado, const QList<qint64>& enLista)
{
    if (empleado == 0) return QStringLiteral("Debe indicar el Empleado.");
    nRecordset rs = kv::sql::abrir(c, QStringLiteral("SELECT NTRAB, NNOM, NVIGENTE FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"), {empleado},
                                   kv::sql::Donde(kDtuModulo, QStringLiteral("nEdit_Validar")));
    if (rs.eof()) return QStringLiteral("No exite el Empleado indicado, por favor verifique.");
    if (!rs.toBool(QStringLiteral("NVIGENTE"))) return QStringLiteral("No se puede agregar a Empleados que están dados de Baja.");
    if (enLista.contains(empleado)) return QStringLiteral("No puede introducir más de una vez a un mismo empleado.");
    return QString();
}

namespace {

// Runs trabajo inside a transaction until it succeeds or the user gives up. The work must be
// repeatable from the start, because a retry calls it again in full. It returns false to signal a
// failure and leaves the failing statement in its argument for the error report.
bool dtuTransaccion(nConnection& c, const QString& rutina, const std::function<bool(QString&)>& trabajo)
{
    for (;;) {
        // Declared inside the loop so that a retry never reports the statement of an earlier
        // attempt.
        QString fallida;
        c.clearError();
        if (kv::inTransaction(c, [&] { return trabajo(fallida); })) return true;
        if (ManejaError(kDtuModulo, rutina, fallida) != kv::vbRetry) return false;
    }
}

bool dtuBorraPendientes(nConnection& c, int concesionario, const QDate& fecha, QString& fallida)
{
    const QString sql = QStringLiteral("DELETE FROM [Comedor DobleTurno] WHERE DTU_Concesionario = ? AND DTU_Fecha = ? AND DTU_Aplicado = 0");
    // A negative result is the failure mark. Zero deleted rows is a success, as happens on a date
    // with nothing pending.
    if (c.execute(sql, {concesionario, fecha}) >= 0) return true;
    fallida = sql;
    return false;
}

} // namespace

bool GrabarDobleTurno(nConnection& c, int concesionario, const QDate& fecha, const QList<EntradaDobleTurno>& filas)
{
    return dtuTransaccion(c, QStringLiteral("nBarra1_Grabar"), [&](QString& fallida) {
        // The delete has to come before the inserts: afterwards the rows still stored for the date
        // are the ones a sale has used, which is what the count below relies on.
        if (!dtuBorraPendientes(c, concesionario, fecha, fallida)) return false;
        for (const EntradaDobleTurno& f : filas) {
            // Used rows are already stored and were spared by the delete; a row without a positive
            // employee number is an unfilled line.
            if (f.aplicado != 0 || f.empleado <= 0) continue;
            // used by a sale since the list was read: it stays as the sale left it
            const QVariant usada = c.scalar(QStringLiteral("SELECT COUNT(*) FROM [Comedor DobleTurno] WHERE DTU_Concesionario = ? "
                                                           "AND DTU_Fecha = ? AND DTU_Empleado = ?"),
                                            {concesionario, fecha, f.empleado});
            // The count also sees rows inserted earlier in this loop, so a repeated employee is
            // stored once: pending rows 5, 5, 8 insert 5 and 8.
            if (usada.toLongLong() > 0) continue;
            tSqlMake m(&c);
            m.Inicializa(QStringLiteral("Comedor DobleTurno"), tSqlMake::Insert);
            m.AddKey(QStringLiteral("DTU_Concesionario"), concesionario);
            m.AddKey(QStringLiteral("DTU_Fecha"), fecha, true, tSqlMake::Date);
            m.AddKey(QStringLiteral("DTU_Empleado"), f.empleado, true, tSqlMake::Long);
            m.Add(QStringLiteral("DTU_Aplicado"), 0);
            // Returning false here fails the transaction as a whole, so the earlier delete must
            // not be committed apart from the inserts.
            if (m.Run() < 0) {
                fallida = m.sql();
                return false;
            }
        }
        return true;
    });
}

bool BorrarDobleTurno(nConnection& c, int concesionario, const QDate& fecha)
{
    return dtuTransaccion(c, QStringLiteral("nBarra1_Baja"),
                          [&](QString& fallida) { return dtuBorraPendientes(c, concesionario, fecha, fallida); });
}

QDate FechaDobleTurno(nConnection& c, int concesionario, const QDate& desde, MueveLista m)
{
    QString sql = QStringLiteral("SELECT DTU_Fecha FROM [Comedor DobleTurno] WHERE DTU_Concesionario = ?");
    QVariantList p{concesionario};
    // Only the relative moves depend on desde. The placeholder and its value are added together so
    // that their counts stay equal; for the first and last date desde is ignored.
    if (m == MueveLista::Siguiente || m == MueveLista::Anterior) {
        sql += m == MueveLista::Siguiente ? QStringLiteral(" AND DTU_Fecha > ?") : QStringLiteral(" AND DTU_Fecha < ?");
        p << desde;
    }
    // The sort direction picks the nearest date. With lists on the 3rd, 5th and 9th, Anterior from
    // the 9th keeps 3 and 5 and takes 5 by descending order; ascending order would jump to the
    // 3rd.
    const bool asc = m == MueveLista::Primero || m == MueveLista::Siguiente;
    sql += asc ? QStringLiteral(" ORDER BY DTU_Fecha ASC LIMIT 1") : QStringLiteral(" ORDER BY DTU_Fecha DESC LIMIT 1");
    nRecordset rs = kv::sql::abrir(c, sql, p, kv::sql::Donde(kDtuModulo, QStringLiteral("nBarra1_Primero")));
    return rs.eof() ? QDate() : rs.toDate(QStringLiteral("DTU_Fecha"));
}

void ReporteDobleTurno(int concesionario, const QString& nombreConcesionario, const QString& fecha,
                       const QList<EntradaDobleTurno>& filas)
{
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.AgregaEncabezado(QString(10, QLatin1Char(' ')) + QStringLiteral("Concesionario: ") + QString::number(concesionario)
                       + QStringLiteral(" - ") + nombreConcesionario);
    p.AgregaEncabezado(QString(10, QLatin1Char(' ')) + QStringLiteral("Fecha: ") + fecha);
    p.AgregaEncabezado(QStringLiteral("       Clave        Nombre").leftJustified(67));
    p.Titulo(QStringLiteral("Reporte de empleados que recibirán la segunda comida del día subsidiada"));
    for (const EntradaDobleTurno& f : filas)
        p.ImprimeFormato(QStringLiteral("    ########        \\                                          \\   "), f.empleado, f.nombre);
    p.TerminaReporte();
}

} // namespace kv::production::comedor
