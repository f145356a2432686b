#pragma once
// Program ids of the terminal screens and the terminal catalogue.
namespace kv {
class Registro;
}

void registrarProgramasTerminales(kv::Registro& r);
