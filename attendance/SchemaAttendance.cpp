#include "attendance/SchemaAttendance.h"

namespace kv::schema {

void registerAttendance(Catalogue& cat)
{
    (void)cat;
}

} // namespace kv::schema
