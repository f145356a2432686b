#pragma once
// Program ids of the engine and shift windows, with their toolbar menu and caption. Each group
// of windows registers its own ids in its own file so the groups can grow apart; the area's
// entry (engine/RegistroEngine.h) calls them.
namespace kv {
class Registro;
}

void registrarProgramasMotor(kv::Registro& r);  // reprocessing and engine utilities (ProgramasMotor.cpp)
void registrarProgramasTurnos(kv::Registro& r); // shift and holiday catalogues (ProgramasTurnos.cpp)
void registrarProgramasRoles(kv::Registro& r);  // rotations and rest-day programming (ProgramasRoles.cpp)
