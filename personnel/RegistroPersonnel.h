#pragma once
// The employee file's registration: its tables, look-ups and windows go here.
#include "core/Registro.h"

namespace kv::personnel {
void registrar(kv::Registro& r);
} // namespace kv::personnel
