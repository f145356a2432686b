#pragma once
// The registration of capture, incidences, overtime, vacations and hour banks: their tables, look-ups and windows go here.
#include "core/Registro.h"

namespace kv::attendance {
void registrar(kv::Registro& r);
} // namespace kv::attendance
