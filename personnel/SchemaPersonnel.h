#pragma once
#include "core/Schema.h"

namespace kv::schema {
// Tables of the employee file: movement rows behind the two histories, the additional-data
// catalogue and the ID-card print log. The employee table itself is core's.
void registerPersonnel(Catalogue& cat);
} // namespace kv::schema
