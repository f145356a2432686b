/*
 * Runs the reprocessing, shift and rotation window registrations, in that order.
 */
#include "engine/ProgramasEngine.h"

void registrarProgramasEngine()
{
    registrarProgramasMotor();
    registrarProgramasTurnos();
    registrarProgramasRoles();
}
