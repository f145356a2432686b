#include "attendance/RegistroAttendance.h"

#include "attendance/ESP_BLOQUEOXRETARDOS.h"
#include "attendance/ESP_REPBLOQUEOS.h"

namespace kv::attendance {

// Windows to come and their toolbar rule: PRO_AUTHORAS only while the user has a current period
// of payroll type 1 or 2; PRO_CAPPER not in edition 751; VAC_INDICACIONES (Procesos, "Indicaciones
// del ciclo vacacional"), PRO_VACROLES and VAR_ROLESVAC (Catálogos, "Tabla de roles vacacionales")
// in edition 121 only.
void registrar(kv::Registro& r)
{
    for (const char* d : {"HEXTRAS,Tiempo Extra|TEFECHA,10|TEFECHA,10", "MOTIVOS,Catalogo Motivos|MOT_CVE,2|MOT_DESC,25",
                          "VACROLES,ROLES DE VACACIONES|ROLYEAR,4|ROLTIPO,35"})
        r.catalogo(QString::fromUtf8(d));
    r.programa(QStringLiteral("ESP_BLOQUEOXRETARDOS"), [] { return new ESP_BLOQUEOXRETARDOS; }, mEngine::Ventana, kv::menu::Relojes,
               QStringLiteral("Bloqueo de retardos"));
    r.programa(QStringLiteral("ESP_REPBLOQUEO"), [] { return new ESP_REPBLOQUEOS; }, mEngine::Ventana, kv::menu::Relojes,
               QStringLiteral("Reporte de bloqueos por retardo"));
}

} // namespace kv::attendance
