#include "engine/ProgramasEngine.h"

#include "core/mEngine.h"

void registrarProgramasTurnos()
{
}
