#pragma once
// Program ids of the clock windows.
void registrarProgramasDevices();
