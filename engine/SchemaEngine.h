#pragma once
#include "core/Schema.h"

namespace kv::schema {
// Tables of the attendance engine (day rows, punch staging) and the columns the engine reads
// from its neighbours' tables.
void registerEngine(Catalogue& cat);
} // namespace kv::schema
