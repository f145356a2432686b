#pragma once
// The reports registration: their tables, look-ups and windows go here.
#include "core/Registro.h"

namespace kv::reports {
void registrar(kv::Registro& r);
} // namespace kv::reports
