#include "devices/ProgramasDevices.h"

#include "core/mEngine.h"
#include "devices/UT_LIMITERECHAZO.h"
#include "devices/VAR_EXPORTACHECADAS.h"
#include "devices/VA_ADMINHUELLAS.h"
#include "devices/VA_CATPOSTGRES.h"

void registrarProgramasConfiguracion()
{
    using namespace kv::devices;
    mEngine::Registrar(QStringLiteral("VAR_EXPORTACHECADAS"), [] { return new VAR_EXPORTACHECADAS; });
    mEngine::Registrar(QStringLiteral("VA_CATPOSTGRES"), [] { return new VA_CATPOSTGRES; });
    mEngine::Registrar(QStringLiteral("UT_LIMITERECHAZO"), [] { return new UT_LIMITERECHAZO; }, mEngine::Modal);
    mEngine::Registrar(QStringLiteral("VA_ADMINHUELLAS"), [] { return new VA_ADMINHUELLAS; }, mEngine::Modal);
}
