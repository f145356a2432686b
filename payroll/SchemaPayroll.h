#pragma once
#include "core/Schema.h"

namespace kv::schema {
// Tables read only by the payroll interface and the pre-payroll: synchronisation, captures,
// the calculation's rules. Tables the engine or the employee file read are declared there.
void registerPayroll(Catalogue& cat);
} // namespace kv::schema
