#pragma once
// The registration of production, piecework and canteen: their tables, look-ups and windows go here.
#include "core/Registro.h"

namespace kv::production {
void registrar(kv::Registro& r);
} // namespace kv::production
