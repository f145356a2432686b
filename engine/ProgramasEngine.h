#pragma once
// Program ids of the engine and shift windows. Each group of windows registers its own ids in its
// own file so the groups can grow apart.
void registrarProgramasEngine();

void registrarProgramasMotor();  // reprocessing and engine utilities (ProgramasMotor.cpp)
void registrarProgramasTurnos(); // shift and holiday catalogues (ProgramasTurnos.cpp)
void registrarProgramasRoles();  // rotations and rest-day programming (ProgramasRoles.cpp)
