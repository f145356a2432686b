#pragma once
// The shared services' registration: the tables of settings, audit, users, employees and the
// core catalogues, and the look-ups over them.
#include "core/Registro.h"

namespace kv::core {
void registrar(kv::Registro& r);
} // namespace kv::core
