// Employee look-ups and the session user's view of employees and periods.
#include "core/RutinasAsistencia.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/SqlEjecuta.h"
#include "core/DataFolder.h"
#include "core/tConfigEmpresa.h"
#include "core/tCacheCCostos.h"
#include "core/tUsuarios.h"

#include <QDir>
#include <QFileInfo>

namespace RutinasAsistencia {

namespace {
const QString kModEmpleados = QStringLiteral("RutinasAsistencia");

// Opens a query labelled with this module and the calling routine. Callers pass employee numbers
// as qlonglong because QVariant has no constructor for long.
nRecordset leer(const QString& routine, const QString& sql, const QVariantList& params)
{
    return kv::sql::abrir(sql, params, {kModEmpleados, routine});
}
} // namespace

QString EmpleadoNombre(long employee)
{
    nRecordset rs = leer(QStringLiteral("EmpleadoNombre"),
                         QStringLiteral("Select NNOM from [Catalogo Empleados] where NTRAB=?"), {qlonglong(employee)});
    QString nombre;
    // Kept apart from the name: an employee whose stored name is blank gives a blank, not "No
    // existe", and the second catalogue is asked only when the first has no row.
    bool found = !rs.eof();
    if (found) {
        nombre = rs.text(QStringLiteral("NNOM"));
    } else {
        rs = leer(QStringLiteral("EmpleadoNombre"),
                  QStringLiteral("Select EmpNombre from [Catalogo Empleados Asistencia] where EmpCve=?"), {qlonglong(employee)});
        found = !rs.eof();
        if (found) nombre = rs.text(QStringLiteral("EmpNombre"));
    }
    if (!found) return QStringLiteral("No existe");
    return NombreLegible(nombre);
}

// Works on its own copy, so the caller's stored name keeps its "/" separators.
QString NombreLegible(QString stored)
{
    return stored.replace(QLatin1Char('/'), QLatin1Char(' '));
}

bool EmpleadoVigente(long employee)
{
    nRecordset rs = leer(QStringLiteral("EmpleadoVigente"),
                         QStringLiteral("Select NVIGENTE from [Catalogo Empleados] where NTRAB=?"), {qlonglong(employee)});
    // An employee without a row counts as not current.
    return !rs.eof() && rs.toBool(QStringLiteral("NVIGENTE"));
}

// Tells only whether at least one employee is marked, not which ones.
bool EmpleadosxBorrarHuellas()
{
    nRecordset rs = leer(QStringLiteral("EmpleadosxBorrarHuellas"),
                         QStringLiteral("Select NTRAB from [Catalogo Empleados] where BorraHuellas=1"), {});
    return !rs.eof();
}

void DesglosaNombre(const QString& name, QString& paterno, QString& materno, QString& nombres)
{
    const QStringList parts = name.split(QLatin1Char('/'));
    paterno = parts.value(0).trimmed();
    materno = parts.value(1).trimmed();
    // Further "/" stay in the last part: "A/B/C/D" gives "A", "B" and "C/D", while "A/B" leaves
    // nombres empty.
    nombres = parts.size() > 2 ? parts.mid(2).join(QLatin1Char('/')).trimmed() : QString();
}

QString GetRutaFotos()
{
    QString ruta = RegisterGet(QStringLiteral("ERFOTOS"), 0).trimmed();
    if (ruta.isEmpty()) return QString();
    // Replaced before the separators are unified, so that those of the data folder are unified as
    // well.
    ruta.replace(QLatin1String("$(AppPath)"), kv::dataFolder(), Qt::CaseInsensitive);
    ruta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!QFileInfo(ruta).isDir()) {
        kv::MsgBox(QStringLiteral("No se pudo encontrar la ruta a la carpeta de fotografías (parámetros del sistema)."), kv::vbExclamation);
        RegisterPut(QStringLiteral("ERFOTOS"), QString(), 0);
        // The loaded settings are cleared together with the stored row, so both agree that there
        // is no photo folder.
        ConfigEmpresa().ERFOTOS.clear();
        return QString();
    }
    if (!ruta.endsWith(QLatin1Char('/'))) ruta += QLatin1Char('/');
    return ruta;
}

QString RutaFoto(long employee, const QString& carpeta)
{
    if (carpeta.isEmpty()) return QString();
    QString ext = ConfigEmpresa().FOTO_FMT.trimmed();
    if (ext.isEmpty()) ext = QStringLiteral("JPG");
    const QString nombre = QString::number(employee) + QLatin1Char('.') + ext;
    const QString ruta = carpeta + nombre;
    if (QFileInfo::exists(ruta)) return ruta;
    // The same name in another case (a photo written as "12.jpg" while FOTO_FMT says "JPG").
    QDir dir(carpeta);
    // Without QDir::CaseSensitive the name filter ignores case, so it finds "12.jpg" for "12.JPG".
    // Sorting by name makes the choice repeatable when several spellings exist.
    const QStringList hits = dir.entryList({nombre}, QDir::Files, QDir::Name);
    for (const QString& h : hits)
        if (h.compare(nombre, Qt::CaseInsensitive) == 0) return carpeta + h;
    // No such photo yet: this is the path a new one is to be written to.
    return ruta;
}

QString RutaFoto(long employee)
{
    return RutaFoto(employee, GetRutaFotos());
}

int NOMINAPROCESO_ACTUAL()
{
    // The lowest type wins: with current periods for types 3 and 4 the result is 3.
    for (int tipo = 1; tipo <= tUsuarios::kTiposNomina; ++tipo)
        if (Usuario().NOMINA_IPNO(tipo) > 0) return tipo;
    return 0;
}

bool ValidaEmpleadoPorUsuario(long employee, bool)
{
    const tUsuarios& u = Usuario();
    // An empty condition must return here, because its text is joined after "AND" below and the
    // statement would be incomplete without it. The second parameter has no name and does not
    // affect the answer.
    if (!u.AplicaPermisosEnGeneral || u.PermisosSupevisores().isEmpty()) return true;
    // The session's departments condition, as every other employee list of the user applies it.
    nRecordset rs = leer(QStringLiteral("ValidaEmpleadoPorUsuario"),
                         QStringLiteral("Select NTRAB from [Catalogo Empleados] where NTRAB=? AND ") + u.PermisosSupevisores(),
                         {qlonglong(employee)});
    // The query asks for the employee and the condition together, so an employee missing from the
    // catalogue is refused like one outside the user's departments.
    return !rs.eof();
}

bool ValidaCCTOPorUsuario(long cc, long dep, bool mostrarMensaje)
{
    if (!Usuario().AplicaPermisosEnGeneral) return true;
    tCacheCCostos& cache = CacheCCostos();
    // The cost centres are read before the permissions, which are marks on the entries of this
    // cache.
    if (cache.count() == 0) cache.Leer();
    // The shared cache may have been loaded before this user signed in.
    if (cache.permisosDe() != Usuario().USER_ID) cache.CargaPermisos(Usuario().USER_ID);
    // The mark is read only once Buscar has found the pair; a pair the cache does not have is
    // refused.
    if (cache.Buscar(cc, dep) && cache.CAUTORIZADO) return true;
    if (mostrarMensaje)
        kv::MsgBox(QStringLiteral("No tiene permisos para modificar datos de este empleado."), kv::vbExclamation,
                   QStringLiteral("Auditoria de impresión de credenciales"));
    return false;
}

// A user of TIPO 1 must be one of the supervisors: user 7 passes with (0, 7, 0) and is refused
// with (0, 5, 0) or with (0, 0, 0), where no supervisor is set. TIPO 0 and 2 pass whatever the
// supervisors are, and other types are refused.
bool ValidaPermisosPorUsuario(long nsup1, long nsup2, long nsup3)
{
    const tUsuarios& u = Usuario();
    if (u.TIPO == 1 && (nsup1 > 0 || nsup2 > 0 || nsup3 > 0))
        return nsup1 == u.USER_ID || nsup2 == u.USER_ID || nsup3 == u.USER_ID;
    return u.TIPO == 0 || u.TIPO == 2;
}

// Asks the attendance catalogue alone, so an employee found only in [Catalogo Empleados] gives
// false, although EmpleadoNombre would name him.
bool ExisteEmpleado(long employee)
{
    return !leer(QStringLiteral("ExisteEmpleado"),
                 QStringLiteral("Select EmpCve from [Catalogo Empleados Asistencia] where EmpCve=?"), {qlonglong(employee)})
                .eof();
}

long EmpleadoTerminalClave(long employee)
{
    nRecordset rs = leer(QStringLiteral("EmpleadoTerminalClave"),
                         QStringLiteral("Select NTERMINAL from [Catalogo Empleados] where NTRAB=?"), {qlonglong(employee)});
    // A missing employee gives 0, the same answer as a stored terminal of 0.
    return rs.eof() ? 0 : long(rs.toLong(QStringLiteral("NTERMINAL")));
}

long EmpleadoTerminalClaveSoloAsistencia(long employee)
{
    nRecordset rs = leer(QStringLiteral("EmpleadoTerminalClaveSoloAsistencia"),
                         QStringLiteral("Select EmpTerminal from [Catalogo Empleados Asistencia] where EmpCve=?"), {qlonglong(employee)});
    // Unlike EmpleadoNombre, neither terminal look-up falls back on the other catalogue; a caller
    // that wants both asks twice.
    return rs.eof() ? 0 : long(rs.toLong(QStringLiteral("EmpTerminal")));
}

QString TerminalNombre(long terminal)
{
    nRecordset rs = leer(QStringLiteral("TerminalNombre"),
                         QStringLiteral("Select Ter_Nombre from [CATALOGO TERMINALES] where Ter_ID=?"), {qlonglong(terminal)});
    return rs.eof() ? QString() : rs.text(QStringLiteral("Ter_Nombre"));
}

int getipNOMax(int anio, int tipo)
{
    nRecordset rs = leer(QStringLiteral("getipNOMax"),
                         QStringLiteral("SELECT MAX(IPNO) AS M FROM [HISTORICO DE PERIODOS] WHERE IPTIPO=? AND IPYEAR=?"), {tipo, anio});
    // MAX without GROUP BY gives one row even when no period matches, so a year without periods
    // arrives as a NULL M and not as eof.
    return rs.eof() ? 0 : int(rs.toLong(QStringLiteral("M")));
}

int getipNOMax2(int anio, int tipo)
{
    // The same maximum as getipNOMax, read as a single value on the company connection. Both
    // arguments are integers, so they can be written into the statement without quoting.
    const QVariant v = kv::cnn().scalar(
        QStringLiteral("SELECT MAX(IPNO) FROM [HISTORICO DE PERIODOS] WHERE IPTIPO=%1 AND IPYEAR=%2").arg(tipo).arg(anio));
    // A NULL maximum converts to 0, as an invalid result does.
    return v.isValid() ? v.toInt() : 0;
}

} // namespace RutinasAsistencia
