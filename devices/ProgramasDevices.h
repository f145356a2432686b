#pragma once
// Program ids of the clock windows, with their toolbar menu and caption. Each group of windows
// registers its own ids in its own file; the area's entry (devices/RegistroDevices.h) calls them.
namespace kv {
class Registro;
}

void registrarProgramasDevices(kv::Registro& r);       // clock console and file review (ProgramasDevices.cpp)
void registrarProgramasCaptura(kv::Registro& r);       // punch-file imports (ProgramasCaptura.cpp)
void registrarProgramasConfiguracion(kv::Registro& r); // clock configuration windows (ProgramasConfiguracion.cpp)
