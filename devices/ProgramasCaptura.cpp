#include "devices/ProgramasDevices.h"

#include "core/mEngine.h"
#include "devices/HE_IMPORTARUSB.h"
#include "devices/HE_IMPORTATXT.h"

void registrarProgramasCaptura()
{
    mEngine::Registrar(QStringLiteral("HE_IMPORTATXT"), [] { return new kv::devices::HE_IMPORTATXT; }, mEngine::Modal);
    mEngine::Registrar(QStringLiteral("HE_IMPORTARUSB"), [] { return new kv::devices::HE_IMPORTARUSB; }, mEngine::Modal);
}
