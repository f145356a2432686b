#include "engine/ProgramasEngine.h"

#include "core/mEngine.h"
#include "engine/VA_CATDIAS.h"
#include "engine/VA_CATTUR.h"

void registrarProgramasTurnos()
{
    mEngine::Registrar(QStringLiteral("VA_CATTUR"), [] { return new VA_CATTUR; });
    mEngine::Registrar(QStringLiteral("VA_CATDIAS"), [] { return new VA_CATDIAS; });
}
