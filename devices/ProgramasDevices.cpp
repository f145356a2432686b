#include "devices/ProgramasDevices.h"

#include "core/mEngine.h"
#include "devices/AU_ARCHIVO.h"
#include "devices/VAR_RELOJES.h"

void registrarProgramasDevices()
{
    mEngine::Registrar(QStringLiteral("VAR_RELOJES"), [] { return new kv::devices::VAR_RELOJES; });
    mEngine::Registrar(QStringLiteral("AU_ARCHIVO"), [] { return new kv::devices::AU_ARCHIVO; });
    registrarProgramasCaptura();
    registrarProgramasConfiguracion();
}
