#include "devices/ProgramasDevices.h"

#include "core/mEngine.h"
#include "devices/AU_ARCHIVO.h"
#include "devices/UT_LISTARCHECADAS.h"
#include "devices/VAR_RELOJES.h"

void registrarProgramasDevices()
{
    mEngine::Registrar(QStringLiteral("VAR_RELOJES"), [] { return new kv::devices::VAR_RELOJES; });
    mEngine::Registrar(QStringLiteral("AU_ARCHIVO"), [] { return new kv::devices::AU_ARCHIVO; });
    mEngine::Registrar(QStringLiteral("UT_LISTARCHECADAS"), [] { return new kv::devices::UT_LISTARCHECADAS; });
    registrarProgramasCaptura();
    registrarProgramasConfiguracion();
}
