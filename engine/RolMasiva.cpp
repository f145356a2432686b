#include "engine/RolMasiva.h"

#include "controls/NewModule.h"
#include "core/Db.h"
#include "core/MsgBox.h"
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

QString conSupervisor(const QString& cond, const QString& resto)
{
    const QString s = cond.trimmed();
    return s.isEmpty() ? resto : QLatin1Char('(') + s + QStringLiteral(") AND ") + resto;
}

} // namespace

QList<Empleado> FillGrid(Filtros& f, const QString& condicionSupervisor)
{
    QString cond = conSupervisor(condicionSupervisor, QStringLiteral("NVIGENTE = ") + Sql::SqlTrue(true));
    f.nomina = Sql::ParseSql(cond, QStringLiteral("NNOMI"), f.nomina);
    f.ccto = Sql::ParseSql(cond, QStringLiteral("NCCTO"), f.ccto);
    f.depto = Sql::ParseSql(cond, QStringLiteral("NDEP"), f.depto);
    f.empleado = Sql::ParseSql(cond, QStringLiteral("NTRAB"), f.empleado);
    f.clase = Sql::ParseSql(cond, QStringLiteral("NCL"), f.clase);
    f.turno = Sql::ParseSql(cond, QStringLiteral("NTURNO"), f.turno);
    f.puesto = Sql::ParseSql(cond, QStringLiteral("NPUESTO_NO"), f.puesto);
    QList<Empleado> out;
    nRecordset rs = abrir(kv::cnn(),
                          QStringLiteral("SELECT NTRAB, NNOM, NROLCVE, NCCTO, NDEP, NGRUPOS FROM [CATALOGO EMPLEADOS] WHERE ") + cond
                              + QStringLiteral(" ORDER BY NTRAB"),
                          {}, kModulo, QStringLiteral("FillGrid"));
    for (; !rs.eof(); rs.moveNext()) {
        if (f.agrupador > 0 && rs.text(QStringLiteral("NGRUPOS")).mid(f.agrupador - 1, 1) != QStringLiteral("S")) continue;
        out.append({long(rs.toLong(QStringLiteral("NTRAB"))), rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')),
                    int(rs.toLong(QStringLiteral("NROLCVE"))), int(rs.toLong(QStringLiteral("NCCTO"))),
                    int(rs.toLong(QStringLiteral("NDEP")))});
    }
    return out;
}

bool leerCsv(const QString& archivo, const QString& condicionSupervisor, QList<Empleado>* lista, QStringList* rechazados)
{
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
    const QString sql = QStringLiteral("SELECT NTRAB, NNOM, NROLCVE, NCCTO, NDEP FROM [CATALOGO EMPLEADOS] WHERE ")
        + conSupervisor(condicionSupervisor, QStringLiteral("NTRAB = ?"));
    while (!in.atEnd()) {
        const QString linea = in.readLine();
        if (linea.trimmed().isEmpty()) continue;
        const long n = long(NewModule::ValEntero(linea)); // the line's leading number
        nRecordset rs;
        if (n > 0) rs = abrir(kv::cnn(), sql, {qlonglong(n)}, kModulo, QStringLiteral("leerCsv"));
        if (n <= 0 || rs.eof()) {
            *rechazados << linea.trimmed();
            continue;
        }
        lista->append({n, rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')),
                       int(rs.toLong(QStringLiteral("NROLCVE"))), int(rs.toLong(QStringLiteral("NCCTO"))),
                       int(rs.toLong(QStringLiteral("NDEP")))});
    }
    return true;
}

namespace {

bool reprocesar(int rol, const QList<long>& empleados, const QDate& desde, const GeneraRoles::Contexto& ctx, bool asignar)
{
    if (!desde.isValid()) return false;
    // Every read before the transaction: the calendar and who already has programming.
    QList<DiaRol> dias;
    {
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
        if (rol == 0
            && kv::cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = ?"), {qlonglong(e)}).toLongLong() > 0)
            continue;
        regenerar << e;
    }
    const GeneraRoles::MovDescansos filas = GeneraRoles::filasDeCalendario(dias, true, ctx.edicion != 123);
    const kv::descansos::Firma firma{ctx.usuario, ctx.ahora.isValid() ? ctx.ahora : QDateTime::currentDateTime()};
    return kv::inTransaction(kv::cnn(), [&] {
        if (asignar)
            for (long e : empleados)
                if (ejecutar(kv::cnn(), QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NROLCVE = ? WHERE NTRAB = ?"), {rol, qlonglong(e)},
                             kModulo, QStringLiteral("AsignarRoles"))
                    < 0)
                    return false;
        for (long e : regenerar) {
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
    if (rol <= 0) {
        kv::MsgBox(QStringLiteral("No ha indicado rol de descansos que desea generar."), kv::vbExclamation);
        return false;
    }
    if (!desde.isValid()) {
        kv::MsgBox(QStringLiteral("Debe indicar la fecha a partir de la cual se genera la asignación de roles."), kv::vbExclamation);
        return false;
    }
    if (kv::MsgBox(QStringLiteral("¿Está seguro que desea generar la asignación de roles?"),
                   kv::vbQuestion | kv::vbYesNo | kv::vbDefaultButton2)
        != kv::vbYes)
        return false;
    if (!AsignarRoles(rol, empleados, desde, ctx)) return false;
    kv::MsgBox(QStringLiteral("Proceso terminado."), kv::vbInformation);
    return true;
}

bool regenerarEmpleado(int rol, long empleado, const QDate& desde, const GeneraRoles::Contexto& ctx)
{
    if (empleado <= 0) return false;
    return reprocesar(rol, {empleado}, desde, ctx, false);
}

} // namespace RolMasiva
