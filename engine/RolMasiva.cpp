/*
 * Builds lists of employees, from filters or from a CSV file, and replaces their rest-day rows
 * with those of a rotation's calendar. FillGrid and leerCsv turn catalogue rows into Empleado
 * through one shared reader and apply the user's rights. The writing entry points all end in
 * reprocesar, which does its reads first and then makes its changes inside one transaction on
 * kv::cnn(). Its last argument decides whether NROLCVE is stored too. generar is the one that asks
 * the user before going on.
 */
#include "engine/RolMasiva.h"

#include "controls/NewModule.h"
#include "core/Db.h"
#include "core/SqlEjecuta.h"
#include "core/MsgBox.h"
#include "engine/VentanaMasiva.h"
#include "core/Sql.h"
#include "engine/DescansosSql.h"

#include <QFile>
#include <QTextStream>

namespace RolMasiva {

using GeneraRoles::DiaRol;
using kv::descansos::abrir;
using kv::descansos::ejecutar;

namespace {

const QString kModulo = QStringLiteral("PRO_ROLMASIVA");

// Expects the current row to carry the eight columns named here, so the SELECT lists of FillGrid
// and leerCsv must change together with it. The values are positional and follow the field order
// of Empleado.
Empleado empleadoDe(const nRecordset& rs)
{
    return {long(rs.toLong(QStringLiteral("NTRAB"))), rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')),
            int(rs.toLong(QStringLiteral("NROLCVE"))), int(rs.toLong(QStringLiteral("NCCTO"))), int(rs.toLong(QStringLiteral("NDEP"))),
            int(rs.toLong(QStringLiteral("NTURNO"))), int(rs.toLong(QStringLiteral("NPUESTO_NO"))), rs.text(QStringLiteral("NGRUPOS"))};
}

} // namespace

bool aplicaFiltros(kv::FiltroEmpleados& filtro, Filtros& f)
{
    if (!filtro.selecciones({{&f.nomina, "NNOMI", "Nómina"},
                             {&f.ccto, "NCCTO", "Centro de costo"},
                             {&f.depto, "NDEP", "Departamento"},
                             {&f.empleado, "NTRAB", "No de empleado"},
                             {&f.clase, "NCL", "Clase laboral"},
                             {&f.turno, "NTURNO", "Turno"},
                             {&f.puesto, "NPUESTO_NO", "Puesto"}})) {
        kv::MsgBox(filtro.error(), kv::vbExclamation);
        return false;
    }
    // Reached only once every text was accepted, so a refused box leaves the grouper unset in
    // filtro.
    filtro.setAgrupador(f.agrupador, kv::FiltroEmpleados::GrupoMarcado);
    return true;
}

QList<Empleado> FillGrid(Filtros& f, const kv::FiltroEmpleados::Derechos& derechos, bool* ok)
{
    // Success is set only at the end, which lets the caller tell a refused filter or a failed read
    // from a search that found nobody.
    if (ok) *ok = false;
    kv::FiltroEmpleados filtro(QString(), derechos);
    filtro.setEstatus(kv::FiltroEmpleados::Activos);
    if (!aplicaFiltros(filtro, f)) return {};
    QList<Empleado> out;
    // where() carries the placeholders and valores() their values, so both must come from the same
    // filtro after its last change.
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT NTRAB, NNOM, NROLCVE, NCCTO, NDEP, NTURNO, NPUESTO_NO, NGRUPOS FROM [CATALOGO EMPLEADOS]") + filtro.where()
                                       + QStringLiteral(" ORDER BY NTRAB"),
                                   filtro.valores(), {kModulo, QStringLiteral("FillGrid")});
    if (!rs.ok()) return out;
    for (; !rs.eof(); rs.moveNext()) out.append(empleadoDe(rs));
    if (ok) *ok = true;
    return out;
}

bool leerCsv(const QString& archivo, QList<Empleado>* lista, QStringList* rechazados, const kv::FiltroEmpleados::Derechos& derechos)
{
    // Both lists are emptied before any check, so a false return leaves nothing of an earlier file
    // behind.
    lista->clear();
    rechazados->clear();
    if (archivo.trimmed().isEmpty()) return false;
    if (archivo.right(3).toUpper() != QStringLiteral("CSV")) {
        kv::MsgBox(QStringLiteral("El archivo debe de ser un csv."), kv::vbInformation, QStringLiteral("Kronvale"));
        return false;
    }
    QFile file(archivo);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        kv::MsgBox(QStringLiteral("No se pudo abrir el archivo ") + archivo + QStringLiteral("."), kv::vbExclamation);
        return false;
    }
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString linea = in.readLine();
        if (linea.trimmed().isEmpty()) continue;
        const long n = long(NewModule::ValEntero(linea)); // the line's leading number
        nRecordset rs;
        if (n > 0) {
            kv::FiltroEmpleados filtro(QString(), derechos);
            filtro.setEmpleado(n);
            rs = kv::sql::abrir(QStringLiteral("SELECT NTRAB, NNOM, NROLCVE, NCCTO, NDEP, NTURNO, NPUESTO_NO, NGRUPOS FROM [CATALOGO EMPLEADOS]") + filtro.where(),
                                filtro.valores(), {kModulo, QStringLiteral("leerCsv")});
        }
        // n is tested first because rs was not opened for a line without a positive number.
        if (n <= 0 || rs.eof()) {
            *rechazados << linea.trimmed();
            continue;
        }
        lista->append(empleadoDe(rs));
    }
    // True means the file was read, even if every line was rejected, so callers must look at
    // rechazados too. A number repeated in the file appears twice in lista.
    return true;
}

namespace {

// Deletes and rewrites rather than updating in place: with desde on 4 March, a row starting on 3
// March stays, while those starting on 4 March or later go before the new ones are written. With
// asignar, rol is stored in NROLCVE within the same transaction.
bool reprocesar(int rol, const QList<long>& empleados, const QDate& desde, const GeneraRoles::Contexto& ctx, bool asignar)
{
    if (!desde.isValid()) return false;
    // Every read before the transaction: the calendar and who already has programming.
    QList<DiaRol> dias;
    {
        // Only calendar rows with Rol_EmpCve 0 count. Finding none is not an error: dias stays
        // empty and the deletes below still run.
        nRecordset rs = abrir(kv::cnn(),
                              QStringLiteral("SELECT Rol_Fecha, Rol_Desc FROM [CATALOGO DE ROLES DET] WHERE Rol_RolCve = ? AND Rol_EmpCve = 0 "
                                             "AND Rol_Fecha >= ? ORDER BY Rol_Fecha"),
                              {rol, desde}, kModulo, QStringLiteral("ReprocesarRoles2"));
        if (!rs.ok()) return false;
        for (; !rs.eof(); rs.moveNext()) {
            DiaRol d;
            d.fecha = rs.toDate(QStringLiteral("Rol_Fecha"));
            d.descanso = rs.toBool(QStringLiteral("Rol_Desc"));
            dias.append(d);
        }
    }
    QList<long> regenerar;
    for (long e : empleados) {
        // With rol 0 a single movement of any date is enough to leave the employee out, since the
        // count does not look at desde.
        if (rol == 0
            && kv::cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = ?"), {qlonglong(e)}).toLongLong() > 0)
            continue;
        regenerar << e;
    }
    // The rows depend on the calendar and ctx, not on the employee, so they are built once and
    // written for each one.
    const GeneraRoles::MovDescansos filas = GeneraRoles::filasDeCalendario(dias, true, ctx.edicion != 123);
    // One signature for the whole run, so its rows share user and time; the current time is used
    // when ctx.ahora is not valid.
    const kv::descansos::Firma firma{ctx.usuario, ctx.ahora.isValid() ? ctx.ahora : QDateTime::currentDateTime()};
    return kv::inTransaction(kv::cnn(), [&] {
        // Goes over empleados, not regenerar: an employee left out above for having programming
        // still gets the new NROLCVE.
        if (asignar)
            for (long e : empleados)
                if (ejecutar(kv::cnn(), QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NROLCVE = ? WHERE NTRAB = ?"), {rol, qlonglong(e)},
                             kModulo, QStringLiteral("AsignarRoles"))
                    < 0)
                    return false;
        for (long e : regenerar) {
            // Only a negative result is a failure; 0 deleted rows is normal for an employee with
            // nothing from desde on.
            if (ejecutar(kv::cnn(), QStringLiteral("DELETE FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = ? AND Mov_FIni >= ?"),
                         {qlonglong(e), desde}, kModulo, QStringLiteral("ReprocesarRoles2"))
                < 0)
                return false;
            for (const auto& m : filas)
                if (!kv::descansos::grabarMov(kv::cnn(), e, m, firma, kModulo, QStringLiteral("ReprocesarRoles2"))) return false;
        }
        return true;
    });
}

} // namespace

bool ReprocesarRoles2(int rol, const QList<long>& empleados, const QDate& desde, const GeneraRoles::Contexto& ctx)
{
    return reprocesar(rol, empleados, desde, ctx, false);
}

bool AsignarRoles(int rol, const QList<long>& empleados, const QDate& desde, const GeneraRoles::Contexto& ctx)
{
    return reprocesar(rol, empleados, desde, ctx, true);
}

bool generar(int rol, const QList<long>& empleados, const QDate& desde, const GeneraRoles::Contexto& ctx)
{
    // Stricter than AsignarRoles, which accepts rol 0.
    if (rol <= 0) {
        kv::MsgBox(QStringLiteral("No ha indicado rol de descansos que desea generar."), kv::vbExclamation);
        return false;
    }
    if (!desde.isValid()) {
        kv::MsgBox(QStringLiteral("Debe indicar la fecha a partir de la cual se genera la asignación de roles."), kv::vbExclamation);
        return false;
    }
    // one transaction for the list: every listed employee changes, or none
    if (kv::masiva::sinEmpleados(long(empleados.size()))) return false;
    if (kv::MsgBox(kv::masiva::preguntaEmpleados(QStringLiteral("¿Está seguro que desea generar la asignación de roles?"), long(empleados.size())),
                   kv::vbQuestion | kv::vbYesNo | kv::vbDefaultButton2)
        != kv::vbYes)
        return false;
    // A failure was told by the reporter as it happened and took every employee back.
    const bool ok = AsignarRoles(rol, empleados, desde, ctx);
    // The count is the full list or 0, never a part, because the transaction keeps all or nothing.
    kv::masiva::cierre(ok ? long(empleados.size()) : 0, ok);
    if (!ok) return false;
    return true;
}

// NROLCVE is not written here, so the caller has to store the rotation itself. With rol 0 and
// existing programming it succeeds without changing a row.
bool regenerarEmpleado(int rol, long empleado, const QDate& desde, const GeneraRoles::Contexto& ctx)
{
    if (empleado <= 0) return false;
    return reprocesar(rol, {empleado}, desde, ctx, false);
}

} // namespace RolMasiva
