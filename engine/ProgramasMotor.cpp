#include "engine/ProgramasEngine.h"

#include "core/mEngine.h"
#include "engine/PRO_REPROCESACHECADAS.h"
#include "engine/UT_GENAUTOMATICA.h"
#include "engine/UT_REPROCPER.h"

void registrarProgramasMotor()
{
    mEngine::Registrar(QStringLiteral("PRO_REPROCESACHECADAS"), [] { return new PRO_REPROCESACHECADAS; }, mEngine::Modal);
    mEngine::Registrar(QStringLiteral("UT_REPROCPER"), [] { return new UT_REPROCPER; }, mEngine::Modal);
    mEngine::Registrar(QStringLiteral("ID_Correcciónautomática"), [] { return new UT_GENAUTOMATICA; }, mEngine::Modal);
}
