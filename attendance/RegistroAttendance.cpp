#include "attendance/RegistroAttendance.h"

#include "attendance/ESP_BLOQUEOXRETARDOS.h"
#include "attendance/ESP_REPBLOQUEOS.h"
#include "attendance/PRO_CAPVACA.h"
#include "attendance/ES_TORVEX_CONFIG.h"
#include "attendance/ES_TORVEX_SALDOS.h"
#include "attendance/ES_TORVEX_SALDOSACUMULA.h"
#include "attendance/PRO_ERRORES.h"
#include "attendance/PRO_VACROLES2.h"
#include "attendance/SchemaAttendance.h"
#include "attendance/UT_GENERAHORAS.h"
#include "attendance/VAR_ROLESVAC.h"
#include "attendance/VAC_INDICACIONES.h"
#include "core/Insta.h"
#include "engine/RutinasAsistenciaHoras.h"

namespace kv::attendance {

// Windows to come and their toolbar rule: PRO_AUTHORAS only while the user has a current period
// of payroll type 1 or 2; PRO_CAPPER not in edition 751; VAC_INDICACIONES (Procesos, "Indicaciones
// del ciclo vacacional"), PRO_VACROLES and VAR_ROLESVAC (Catálogos, "Tabla de roles vacacionales")
// in edition 121 only.
void registrar(kv::Registro& r)
{
    schema::registerAttendance(r.tablas());
    for (const char* d : {"HEXTRAS,Tiempo Extra|TEFECHA,10|TEFECHA,10", "MOTIVOS,Catalogo Motivos|MOT_CVE,2|MOT_DESC,25",
                          "VACROLES,ROLES DE VACACIONES|ROLYEAR,4|ROLTIPO,35"})
        r.catalogo(QString::fromUtf8(d));
    r.programa(QStringLiteral("ESP_BLOQUEOXRETARDOS"), [] { return new ESP_BLOQUEOXRETARDOS; }, mEngine::Ventana, kv::menu::Relojes,
               QStringLiteral("Bloqueo de retardos"));
    r.programa(QStringLiteral("ESP_REPBLOQUEO"), [] { return new ESP_REPBLOQUEOS; }, mEngine::Ventana, kv::menu::Relojes,
               QStringLiteral("Reporte de bloqueos por retardo"));
    r.programa(QStringLiteral("PRO_CAPVACA"), [] { return new PRO_CAPVACA; }, mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Captura de vacaciones"));

    // Hour banks. The employee window reaches the mass assignment for one employee through the hook.
    r.programa(QStringLiteral("UT_GENERAHORAS"), [] { return new UT_GENERAHORAS; }, mEngine::Modal, kv::menu::Utilerias,
               QStringLiteral("Asignación masiva del saldo en horas"));
    RutinasAsistencia::setGeneraHoras([](long empleado, bool& cancelado, double& saldo) {
        UT_GENERAHORAS w;
        return w.Doit(empleado, cancelado, saldo);
    });
    // Colliding days: the capture windows, the terminals and the pre-payroll capture show them here.
    DiasConflicto::setPresentador(&PRO_ERRORES::presentar);

    const auto torvex = [] { return Insta::swEmpresa == Insta::kEdicionTorvex; };
    r.programa(QStringLiteral("ES_TORVEX_CONFIG"), [] { return new ES_TORVEX_CONFIG; }, mEngine::Ventana, kv::menu::Catalogos,
               QStringLiteral("Configuración de tiempo económico"), torvex);
    r.programa(QStringLiteral("ES_TORVEX_SALDOS"), [] { return new ES_TORVEX_SALDOS; }, mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Saldos anuales"), torvex);
    r.programa(QStringLiteral("ES_TORVEX_SALDOSACUMULA"), [] { return new ES_TORVEX_SALDOSACUMULA; }, mEngine::Ventana,
               kv::menu::Procesos, QStringLiteral("Acumulación de tiempo x tiempo"), torvex);

    // Vacation rosters: edition 121 only.
    const auto roles = [] { return Insta::swEmpresa == Insta::kEdicion121; };
    r.programa(QStringLiteral("VAC_INDICACIONES"), [] { return new VAC_INDICACIONES; }, mEngine::Modal, kv::menu::Procesos,
               QStringLiteral("Indicaciones del ciclo vacacional"), roles);
    r.programa(QStringLiteral("PRO_VACROLES"), [] { return new PRO_VACROLES2; }, mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Roles de vacaciones"), roles);
    r.programa(QStringLiteral("VAR_ROLESVAC"), [] { return new VAR_ROLESVAC; }, mEngine::Ventana, kv::menu::Catalogos,
               QStringLiteral("Tabla de roles vacacionales"), roles);
}

} // namespace kv::attendance
