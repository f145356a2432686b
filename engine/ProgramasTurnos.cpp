/*
 * Registers the shift and holiday catalogue windows under the catalogues menu, each with a factory
 * that builds a new window when called.
 */
#include "engine/ProgramasEngine.h"

#include "core/Registro.h"
#include "engine/VA_CATDIAS.h"
#include "engine/VA_CATTUR.h"

void registrarProgramasTurnos(kv::Registro& r)
{
    r.programa(QStringLiteral("VA_CATTUR"), [] { return new VA_CATTUR; }, mEngine::Ventana, kv::menu::Catalogos,
               QStringLiteral("Catálogo de turnos"));
    r.programa(QStringLiteral("VA_CATDIAS"), [] { return new VA_CATDIAS; }, mEngine::Ventana, kv::menu::Catalogos,
               QStringLiteral("Catálogo de días festivos"));
}
