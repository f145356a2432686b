#pragma once
// Tables of the shift catalogue, rest-day rotations, per-employee rest-day programming and the
// holiday calendar.
#include "core/Schema.h"

namespace kv::schema {

void registerShifts(Catalogue& cat);

} // namespace kv::schema
