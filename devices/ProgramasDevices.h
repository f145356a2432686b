#pragma once
// Program ids of the clock windows. Each group of windows registers its own ids in its own file.
void registrarProgramasDevices();

void registrarProgramasCaptura();       // punch-file imports and fingerprint capture (ProgramasCaptura.cpp)
void registrarProgramasConfiguracion(); // clock configuration windows (ProgramasConfiguracion.cpp)
