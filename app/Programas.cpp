#include "app/Programas.h"

#include "core/Insta.h"
#include "core/mEngine.h"
#include "core/tUsuarios.h"

#include <QHash>
#include <functional>

// Each area that has windows offers <area>/Programas<Area>.h with registrarProgramas<Area>(),
// which adds its program ids to the navigation engine.
#if __has_include("engine/ProgramasEngine.h")
#include "engine/ProgramasEngine.h"
#define KV_PROG_ENGINE 1
#endif
#if __has_include("devices/ProgramasDevices.h")
#include "devices/ProgramasDevices.h"
#define KV_PROG_DEVICES 1
#endif
#if __has_include("personnel/ProgramasPersonnel.h")
#include "personnel/ProgramasPersonnel.h"
#define KV_PROG_PERSONNEL 1
#endif
#if __has_include("attendance/ProgramasAttendance.h")
#include "attendance/ProgramasAttendance.h"
#define KV_PROG_ATTENDANCE 1
#endif
#if __has_include("payroll/ProgramasPayroll.h")
#include "payroll/ProgramasPayroll.h"
#define KV_PROG_PAYROLL 1
#endif
#if __has_include("production/ProgramasProduction.h")
#include "production/ProgramasProduction.h"
#define KV_PROG_PRODUCTION 1
#endif
#if __has_include("maintenance/ProgramasMaintenance.h")
#include "maintenance/ProgramasMaintenance.h"
#define KV_PROG_MAINTENANCE 1
#endif
#if __has_include("reports/ProgramasReports.h")
#include "reports/ProgramasReports.h"
#define KV_PROG_REPORTS 1
#endif

namespace Programas {

bool EsDelMarco(const QString& id)
{
    static const QStringList ids{ID_CALCULADORA,     ID_ACERCADE,        ID_AYUDA,         ID_EMPRESAAGREGAR,
                                 ID_EMPRESAMODIFICAR, ID_EMPRESAELIMINAR, ID_EMPRESAENTRAR, ID_ENVIARERRORES,
                                 ID_ATRAS,           ID_ADELANTE,        ID_SALIR};
    return ids.contains(id, Qt::CaseInsensitive);
}

namespace {
const QString kCatalogos = QStringLiteral("Catálogos");
const QString kProcesos = QStringLiteral("Procesos");
const QString kRelojes = QStringLiteral("Relojes");
const QString kUtilerias = QStringLiteral("Utilerías");
const QString kComedor = QStringLiteral("Comedor");
} // namespace

const QStringList& Menus()
{
    static const QStringList menus{kCatalogos, kProcesos, kRelojes, kUtilerias, kComedor};
    return menus;
}

Comando MenuDe(const QString& id)
{
    // Captions are the windows' own caption bands unless the toolbar text differs.
    static const QHash<QString, Comando> tabla = {
        // Shifts, holidays and rest-day rotations.
        {QStringLiteral("VA_CATTUR"), {kCatalogos, QStringLiteral("Catálogo de turnos")}},
        {QStringLiteral("VA_CATDIAS"), {kCatalogos, QStringLiteral("Catálogo de días festivos")}},
        {QStringLiteral("VAR_GENROLES"), {kProcesos, QStringLiteral("Generación de roles de descanso")}},
        {QStringLiteral("VAR_GENROLESEMP"), {kProcesos, QStringLiteral("Programación de descansos por empleado")}},
        {QStringLiteral("UT_IMPORTARTURNOS"), {kUtilerias, QStringLiteral("Importar horarios")}},
        // Reprocessing of the day rows.
        {QStringLiteral("PRO_REPROCESACHECADAS"), {kProcesos, QStringLiteral("Reprocesar checadas")}},
        {QStringLiteral("ID_CORRECCIÓNAUTOMÁTICA"), {kProcesos, QStringLiteral("Corrección automática de movimientos.")}},
        {QStringLiteral("UT_REPROCPER"), {kUtilerias, QStringLiteral("Reproceso de permisos")}},
        // Time clocks and punch files.
        {QStringLiteral("VAR_RELOJES"), {kRelojes, QStringLiteral("Relojes checadores")}},
        {QStringLiteral("HE_IMPORTATXT"), {kRelojes, QStringLiteral("Importar checadas en archivo de texto")}},
        {QStringLiteral("HE_IMPORTARUSB"), {kRelojes, QStringLiteral("Importar archivo de checadas exportadas a USB")}},
        {QStringLiteral("AU_ARCHIVO"), {kRelojes, QStringLiteral("Revisión de archivo")}},
        {QStringLiteral("VA_ADMINHUELLAS"), {kRelojes, QStringLiteral("Administrador de huellas respaldadas")}},
        {QStringLiteral("UT_LIMITERECHAZO"), {kRelojes, QStringLiteral("Modificar límite de rechazo en HandPunch")}},
        {QStringLiteral("VAR_EXPORTACHECADAS"),
         {kRelojes, QStringLiteral("Instalación de base de datos externa para exportar las checadas al recolectar")}},
        {QStringLiteral("VA_CATPOSTGRES"), {kRelojes, QStringLiteral("Datos de conexión de base de datos PostgreSQL")}},
        // Windows of later areas whose toolbar text is already fixed.
        {QStringLiteral("PRO_CAPPROD"), {kProcesos, QStringLiteral("Producción de horas extras")}},
        {QStringLiteral("PRO_CATREGLAS"), {kCatalogos, QStringLiteral("Catálogo de reglas de prenómina")}},
        {QStringLiteral("VAR_ROLESVAC"), {kCatalogos, QStringLiteral("Tabla de roles vacacionales")}},
        {QStringLiteral("VAC_INDICACIONES"), {kProcesos, QStringLiteral("Indicaciones del ciclo vacacional")}},
        {QStringLiteral("COM_LIMITES"), {kComedor, QStringLiteral("Limites diarios por nómina")}},
        {QStringLiteral("COM_REPORTE"), {kComedor, QStringLiteral("Reporte de Consumos Comedor")}},
    };
    return tabla.value(id.trimmed().toUpper());
}

bool Visible(const QString& id)
{
    using Regla = std::function<bool()>;
    static const QHash<QString, Regla> reglas = {
        // Overtime grid: only with a current period of payroll type 1 or 2.
        {QStringLiteral("PRO_AUTHORAS"), [] { return Usuario().NOMINA_IPNO(1) != 0 || Usuario().NOMINA_IPNO(2) != 0; }},
        {QStringLiteral("VAC_INDICACIONES"), [] { return Insta::swEmpresa == 121; }},
        {QStringLiteral("PRO_VACROLES"), [] { return Insta::swEmpresa == 121; }},
        {QStringLiteral("VAR_ROLESVAC"), [] { return Insta::swEmpresa == 121; }},
        {QStringLiteral("REP_ROLESVAC"), [] { return Insta::swEmpresa == 121; }},
        {QStringLiteral("UT_TRASPASOMERQA"), [] { return Insta::swEmpresa == 2; }},
        {QStringLiteral("UT_GENALTAS"), [] { return Insta::swEmpresa == 751; }},
        {QStringLiteral("PRO_CAPPER"), [] { return Insta::swEmpresa != 751; }},
        {QStringLiteral("PRO_LECTORCLUBES"), [] { return Insta::swEmpresa == 721; }},
    };
    const QString key = id.trimmed().toUpper();
    if (!Usuario().MenuPermitido(key)) return false;
    if (const auto it = reglas.constFind(key); it != reglas.constEnd() && !it.value()()) return false;
    if (const mEngine::Programa* p = mEngine::Buscar(key); p && p->visible && !p->visible()) return false;
    return true;
}

void RegistrarAreas()
{
    static bool done = false;
    if (done) return;
    done = true;
#ifdef KV_PROG_ENGINE
    registrarProgramasEngine();
#endif
#ifdef KV_PROG_DEVICES
    registrarProgramasDevices();
#endif
#ifdef KV_PROG_PERSONNEL
    registrarProgramasPersonnel();
#endif
#ifdef KV_PROG_ATTENDANCE
    registrarProgramasAttendance();
#endif
#ifdef KV_PROG_PAYROLL
    registrarProgramasPayroll();
#endif
#ifdef KV_PROG_PRODUCTION
    registrarProgramasProduction();
#endif
#ifdef KV_PROG_MAINTENANCE
    registrarProgramasMaintenance();
#endif
#ifdef KV_PROG_REPORTS
    registrarProgramasReports();
#endif
    mEngine::RegistrarAreas();
}

} // namespace Programas
