/*
 * Registers the windows for generating rotations, programming rest days per employee and importing
 * schedules, all in Ventana mode.
 */
#include "engine/ProgramasEngine.h"

#include "core/Registro.h"
#include "engine/UT_IMPORTARTURNOS.h"
#include "engine/VAR_GENROLES.h"
#include "engine/VAR_GENROLESEMP.h"

// The ids repeat the class names as plain text, so renaming a class does not change its id.
void registrarProgramasRoles(kv::Registro& r)
{
    r.programa(QStringLiteral("VAR_GENROLES"), [] { return new VAR_GENROLES; }, mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Generación de roles de descanso"));
    r.programa(QStringLiteral("VAR_GENROLESEMP"), [] { return new VAR_GENROLESEMP; }, mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Programación de descansos por empleado"));
    r.programa(QStringLiteral("UT_IMPORTARTURNOS"), [] { return new UT_IMPORTARTURNOS; }, mEngine::Ventana, kv::menu::Utilerias,
               QStringLiteral("Importar horarios"));
}
