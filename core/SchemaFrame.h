#pragma once
// Tables of the application frame: installation record, users and their locks.
#include "core/Schema.h"

namespace kv::schema {

void registerFrame(Catalogue& cat);

} // namespace kv::schema
