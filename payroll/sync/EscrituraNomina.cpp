/*
 * Carries shifts and vacation rows from the company database to the payroll connection passed in.
 * Both writers open their source query before starting the payroll transaction; the first failed
 * statement rolls it back and gives -1, so a caller tells failure from the valid result 0. The
 * movement text is read from the payroll connection, and the concept renumbering ends in a company
 * setting.
 */
#include "payroll/sync/EscrituraNomina.h"

#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tConfigEmpresa.h"

#include <QList>
#include <QPair>

namespace EscrituraNomina {

namespace escrituraDetalle {
const QString kModulo = QStringLiteral("UT_IMPNOMI");
kv::sql::Donde donde(const char* rutina) { return kv::sql::Donde(kModulo, QString::fromLatin1(rutina)); }
} // namespace escrituraDetalle

using namespace escrituraDetalle;

long ActualizaTurnos(nConnection& nomina)
{
    const QString sql = QStringLiteral("SELECT NTRAB, NTURNO FROM [Catalogo empleados] WHERE NVIGENTE = ") + Sql::SqlTrue();
    nRecordset rs = kv::sql::abrir(sql, {}, donde("ActualizaTurnos"));
    if (!rs.ok()) return -1;
    // The whole list is gathered before the transaction opens, so no read of the company's
    // employees is pending while payroll is being updated.
    QList<QPair<qint64, int>> turnos;
    for (; !rs.eof(); rs.moveNext()) turnos.append({rs.toLong(QStringLiteral("NTRAB")), int(rs.toLong(QStringLiteral("NTURNO")))});
    if (turnos.isEmpty()) return 0;
    if (!nomina.beginTrans()) return -1;
    // Only a negative result counts as failure below, so the returned number is that of employees
    // read, not of payroll rows matched.
    const QString upd = QStringLiteral("UPDATE [Catalogo empleados] SET NDISP7 = ? WHERE NTRAB = ? AND NVIGENTE = ") + Sql::SqlTrue();
    for (const auto& t : turnos) {
        if (kv::sql::ejecutar(nomina, upd, {t.second, t.first}, donde("ActualizaTurnos")) < 0) {
            nomina.rollbackTrans();
            return -1;
        }
    }
    if (!nomina.commitTrans()) return -1;
    return turnos.size();
}

long ActualizaRegistrosVacacionales(nConnection& nomina, int anio)
{
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [Registro de Roles Vacacionales2] WHERE RolYear = ?"), {anio},
                                   donde("ActualizaRegistrosVacacionales"));
    if (!rs.ok()) return -1;
    if (rs.eof()) return 0;
    QStringList columnas, marcas;
    // Column names come from the source recordset, so the destination needs a column of the same
    // name for each; values are later bound in this same order.
    for (int i = 0; i < rs.fieldCount(); ++i) {
        columnas << rs.fieldName(i);
        marcas << QStringLiteral("?");
    }
    const QString ins = QStringLiteral("INSERT INTO [Registro de Roles Vacacionales] (") + columnas.join(QLatin1Char(','))
                        + QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
    // The payroll table is replaced whole, never left emptied by a failed copy.
    if (!nomina.beginTrans()) return -1;
    long n = 0;
    bool ok = kv::sql::ejecutar(nomina, QStringLiteral("DELETE FROM [Registro de Roles Vacacionales]"), {},
                                donde("ActualizaRegistrosVacacionales"))
              >= 0;
    // The first failed insert clears ok and ends the loop; n then includes that row, but the
    // rollback branch returns -1 instead.
    for (; ok && !rs.eof(); rs.moveNext()) {
        QVariantList valores;
        for (int i = 0; i < rs.fieldCount(); ++i) valores << rs.value(i);
        ok = kv::sql::ejecutar(nomina, ins, valores, donde("ActualizaRegistrosVacacionales")) >= 0;
        ++n;
    }
    if (!ok) {
        nomina.rollbackTrans();
        return -1;
    }
    return nomina.commitTrans() ? n : -1;
}

QString GeneraEmpMovtos(nConnection& nomina, long empleado)
{
    nRecordset rs = kv::sql::abrir(nomina,
                                   QStringLiteral("SELECT mtipo, mfecha FROM [Catalogo Empleados Movimientos] WHERE MTRAB = ? "
                                                  "AND mtipo <> 'M' ORDER BY MFECHA DESC, MTIPO"),
                                   {qlonglong(empleado)}, donde("GeneraEmpMovtos"));
    QString t;
    // With a one-letter type each movement takes 7 characters, so the loop stops after 20
    // movements, at exactly 140.
    for (; rs.ok() && !rs.eof() && t.size() < 140; rs.moveNext())
        t += rs.text(QStringLiteral("mtipo")).trimmed() + rs.toDate(QStringLiteral("mfecha")).toString(QStringLiteral("ddMMyy"));
    return RutinasAsistencia::PadL(t, 140);
}

int conceptoIncrementado(int concepto)
{
    // 101 becomes 401, 201 becomes 801 and 251 becomes 901. The results fall outside the three
    // source ranges, so renumbering a result again leaves it unchanged.
    if (concepto >= 101 && concepto <= 200) return concepto + 300;
    if (concepto >= 201 && concepto <= 250) return concepto + 600;
    if (concepto >= 251 && concepto <= 300) return concepto + 650;
    return concepto;
}

bool ValidaConceptoIncremento(int concepto, const QString& id)
{
    const int nuevo = conceptoIncrementado(concepto);
    if (concepto == 0 || nuevo == concepto) return true;
    return ConfigEmpresa().Grabar(id, nuevo);
}

} // namespace EscrituraNomina
