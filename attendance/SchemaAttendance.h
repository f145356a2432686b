#pragma once
#include "core/Schema.h"

namespace kv::schema {
// Tables that only the attendance windows and their processes read. Day rows, incidences and
// the hour bank are the engine's; the employee table is core's.
void registerAttendance(Catalogue& cat);
} // namespace kv::schema
