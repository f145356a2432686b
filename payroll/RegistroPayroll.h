#pragma once
// The payroll interface and pre-payroll registration: their tables, look-ups and windows go here.
#include "core/Registro.h"

namespace kv::payroll {
void registrar(kv::Registro& r);
} // namespace kv::payroll
