#include "engine/ProgramasEngine.h"

#include "core/mEngine.h"
#include "engine/UT_IMPORTARTURNOS.h"
#include "engine/VAR_GENROLES.h"
#include "engine/VAR_GENROLESEMP.h"

void registrarProgramasRoles()
{
    mEngine::Registrar(QStringLiteral("VAR_GENROLES"), [] { return new VAR_GENROLES; });
    mEngine::Registrar(QStringLiteral("VAR_GENROLESEMP"), [] { return new VAR_GENROLESEMP; });
    mEngine::Registrar(QStringLiteral("UT_IMPORTARTURNOS"), [] { return new UT_IMPORTARTURNOS; });
}
