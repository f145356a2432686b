#include "core/TableRights.h"

#include "controls/nConnection.h"

namespace kv::schema {

bool lockTableRights(nConnection& c)
{
    if (c.provider() != nProviderPostgres) return true;
    // One fixed key, the same for every company of the server: the wait is short and rare.
    return c.openUnnamed(QStringLiteral("SELECT pg_catalog.pg_advisory_xact_lock(?)"), {kTableRightsLock}).ok();
}

} // namespace kv::schema
