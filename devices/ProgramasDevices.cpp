#include "devices/ProgramasDevices.h"

#include "core/mEngine.h"
#include "devices/VAR_RELOJES.h"

void registrarProgramasDevices()
{
    mEngine::Registrar(QStringLiteral("VAR_RELOJES"), [] { return new kv::devices::VAR_RELOJES; });
    registrarProgramasCaptura();
    registrarProgramasConfiguracion();
}
