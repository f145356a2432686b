#pragma once
// The registration of backup, repair, imports and transfers: their tables, look-ups and windows go here.
#include "core/Registro.h"

namespace kv::maintenance {
void registrar(kv::Registro& r);
} // namespace kv::maintenance
