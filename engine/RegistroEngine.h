#pragma once
// The engine's registration: day rows, punch staging, shifts, rotations and holidays; their
// look-ups; the shift, rotation and reprocessing windows.
#include "core/Registro.h"

namespace kv::engine {
void registrar(kv::Registro& r);
} // namespace kv::engine
