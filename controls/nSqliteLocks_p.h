#pragma once
// Locks on a company's SQLite files that only SQLite's own connections release (see
// nSqliteLocks.cpp).

// Puts SQLite's locks on the process's own descriptors; once, before SQLite opens any file (the
// library does it as it loads, the connection again before each open). False when the engine or
// the system cannot: then SQLite locks as it always did.
bool nSqliteOwnLocks();
