#include "payroll/SchemaPayroll.h"

namespace kv::schema {

void registerPayroll(Catalogue& cat)
{
    // Each subsystem adds its tables here in a block of its own.
    (void)cat;
}

} // namespace kv::schema
