#pragma once
// What a connection tells, while asked, just before a statement that takes its write lock (a
// write outside a transaction, the beginning of one) and before a commit, with the statement's
// text. A statement of the same connection still being read there pins its read snapshot, and on
// SQLite the write then fails once another connection has committed: the tests check there
// (nConnection::unfinishedStatements). Unset, nothing is asked.

#include "nConnection.h"

#include <QString>
#include <functional>

using nWriteHook = std::function<void(nConnection&, const QString& sql)>;
// Sets the hook (an empty one clears it); gives back the one it replaces.
TRELMIC_EXPORT nWriteHook nSetWriteHook(nWriteHook hook);

// Inside the connection (nConnection.cpp, nSqlite.cpp).
bool nWatchingWrites();
void nBeforeWrite(nConnection& c, const QString& sql);
