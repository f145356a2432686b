#pragma once
#include "core/Schema.h"

namespace kv::schema {
// Tables of the canteen, production records and piecework.
void registerProduction(Catalogue& cat);
} // namespace kv::schema
