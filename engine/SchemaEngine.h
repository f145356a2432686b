#pragma once
#include "core/Schema.h"

namespace kv::schema {
// Tables of the attendance engine: day rows, punch staging, permits, incidences. The employee,
// cost-centre and position catalogues it reads are core's.
void registerEngine(Catalogue& cat);
} // namespace kv::schema
