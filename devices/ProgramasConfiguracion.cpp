/*
 * Registers the clock configuration windows under the clock menu, each with an id, a lambda that
 * creates it, a window mode and a caption. The lambdas run only when called, so registering builds
 * no window.
 */
#include "devices/ProgramasDevices.h"

#include "core/Registro.h"
#include "devices/UT_LIMITERECHAZO.h"
#include "devices/VAR_EXPORTACHECADAS.h"
#include "devices/VA_ADMINHUELLAS.h"
#include "devices/VA_CATPOSTGRES.h"

void registrarProgramasConfiguracion(kv::Registro& r)
{
    using namespace kv::devices;
    r.programa(QStringLiteral("VAR_EXPORTACHECADAS"), [] { return new VAR_EXPORTACHECADAS; }, mEngine::Ventana, kv::menu::Relojes,
               QStringLiteral("Instalación de base de datos externa para exportar las checadas al recolectar"));
    r.programa(QStringLiteral("VA_CATPOSTGRES"), [] { return new VA_CATPOSTGRES; }, mEngine::Ventana, kv::menu::Relojes,
               QStringLiteral("Datos de conexión de base de datos PostgreSQL"));
    // Modal, like VA_ADMINHUELLAS below; the two database connection windows above are registered
    // as Ventana instead.
    r.programa(QStringLiteral("UT_LIMITERECHAZO"), [] { return new UT_LIMITERECHAZO; }, mEngine::Modal, kv::menu::Relojes,
               QStringLiteral("Modificar límite de rechazo en HandPunch"));
    r.programa(QStringLiteral("VA_ADMINHUELLAS"), [] { return new VA_ADMINHUELLAS; }, mEngine::Modal, kv::menu::Relojes,
               QStringLiteral("Administrador de huellas respaldadas"));
}
