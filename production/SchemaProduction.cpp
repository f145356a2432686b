#include "production/SchemaProduction.h"

namespace kv::schema {

void registerProduction(Catalogue& cat)
{
    // Each subsystem adds its tables here in a block of its own.
    (void)cat;
}

} // namespace kv::schema
