/*
 * Reads and writes the data behind rest-day programming per employee: visibility, the ordered
 * listing, the notes and the deletion of rows. listar and guardarOrden work together through
 * [ROLES ORDEN], where one stores positions and the other sorts by them. Results go back as plain
 * lists, and the functions share no state beyond the database.
 */
#include "engine/RolesEmpleado.h"

#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/SqlEjecuta.h"


namespace RolesEmpleado {

namespace {
const QString kModulo = QStringLiteral("VAR_GENROLESEMP");
} // namespace

bool empleadoVisible(long empleado, const kv::FiltroEmpleados::Derechos& derechos)
{
    if (empleado <= 0) return false;
    kv::FiltroEmpleados filtro(QString(), derechos);
    filtro.setEstatus(kv::FiltroEmpleados::Activos);
    filtro.setEmpleado(empleado);
    return kv::sql::escalar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS]") + filtro.where(), filtro.valores(),
                            {kModulo, QStringLiteral("leerEmpleado")}, 0)
               .toLongLong()
        > 0;
}

QList<Fila> listar(Seleccion& s, bool* ok, const kv::FiltroEmpleados::Derechos& derechos)
{
    if (ok) *ok = false;
    // The CE prefix has to match the table alias in the query below, because the filter's
    // conditions are placed into that joined statement.
    kv::FiltroEmpleados filtro(QStringLiteral("CE"), derechos);
    filtro.setEstatus(kv::FiltroEmpleados::Activos);
    if (!filtro.selecciones({{&s.empleados, "NTRAB", "No. de empleado"}, {&s.cctos, "NCCTO", "Centro de costo"}, {&s.deptos, "NDEP", "Departamento"}})) {
        kv::MsgBox(filtro.error(), kv::vbExclamation);
        return {};
    }
    filtro.setAgrupador(s.agrupador, kv::FiltroEmpleados::GrupoNoExcluido);
    QList<Fila> out;
    // The LEFT JOIN keeps employees without a saved position, and COALESCE gives them 0, ahead of
    // the saved ones that start at 1. If 30 has position 1, 10 has 2 and 20 has none, the list is
    // 20, 30, 10.
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT CE.NTRAB, CE.NNOM FROM [CATALOGO EMPLEADOS] AS CE LEFT JOIN "
                                                  "[ROLES ORDEN] AS RO ON CE.NTRAB = RO.TRAB")
                                       + filtro.where() + QStringLiteral(" ORDER BY COALESCE(RO.ORDEN, 0), CE.NTRAB"),
                                   filtro.valores(), {kModulo, QStringLiteral("AplicarFiltro")});
    if (!rs.ok()) return out;
    for (; !rs.eof(); rs.moveNext())
        out.append({long(rs.toLong(QStringLiteral("NTRAB"))), rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' '))});
    if (ok) *ok = true;
    return out;
}

bool guardarOrden(const QList<long>& empleados)
{
    const kv::sql::Donde donde{kModulo, QStringLiteral("nButton2_Click")};
    return kv::inTransaction(kv::cnn(), [&] {
        int orden = 0;
        // Only the listed employees are rewritten; others keep their old position and may tie with
        // a new one, which listar settles by number. Delete and insert go in pairs, so a repeated
        // employee ends with his last position.
        for (long e : empleados) {
            ++orden;
            if (kv::sql::ejecutar(QStringLiteral("DELETE FROM [ROLES ORDEN] WHERE TRAB = ?"), {qlonglong(e)}, donde) < 0
                || kv::sql::ejecutar(QStringLiteral("INSERT INTO [ROLES ORDEN] (TRAB, ORDEN) VALUES (?, ?)"), {qlonglong(e), orden}, donde) < 0)
                return false;
        }
        return true;
    });
}

bool borrarPrograma(long empleado, const QDate& ini, const QDate& fin)
{
    const kv::sql::Donde donde{kModulo, QStringLiteral("borrarPrograma")};
    // Tells an unknown employee, which gives false, from one who merely has no rows in the range,
    // which gives true.
    if (kv::sql::escalar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"), {qlonglong(empleado)}, donde, 0)
            .toLongLong()
        == 0)
        return false;
    // BETWEEN includes both ini and fin.
    return kv::sql::ejecutar(QStringLiteral("DELETE FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = ? AND Mov_FIni BETWEEN ? AND ?"),
                             {qlonglong(empleado), ini, fin}, donde)
        >= 0;
}

bool notas(long empleado, const QDate& desde, QList<Nota>* out)
{
    out->clear();
    // The LEFT JOIN keeps rest rows whose user is no longer found in [USUARIOS DERECHOS].
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT MD.MOV_FINI, MD.MOV_DIA, MD.MOV_HORARIOS, CU.NOMBRE FROM [MOVIMIENTOS DESCANSOS] AS MD "
                                                  "LEFT JOIN [USUARIOS DERECHOS] AS CU ON CU.usuario_id = MD.MOV_USUARIO "
                                                  "WHERE MD.MOV_EMPCVE = ? AND MD.MOV_FINI >= ? ORDER BY MD.MOV_FINI"),
                                   {qlonglong(empleado), desde}, {kModulo, QStringLiteral("MarcarDiasEmpleado")});
    if (!rs.ok()) return false;
    for (; !rs.eof(); rs.moveNext())
        out->append({rs.toDate(QStringLiteral("MOV_FINI")), rs.text(QStringLiteral("MOV_DIA")), rs.text(QStringLiteral("MOV_HORARIOS")),
                     rs.text(QStringLiteral("NOMBRE"))});
    return true;
}

} // namespace RolesEmpleado
