#include "devices/ProgramasDevices.h"

#include "core/mEngine.h"

void registrarProgramasCaptura()
{
}
