#pragma once
// The lock that keeps apart the two things that change the rights on a company's table at the
// same time from different stations: the rebuild of a table at sign-in (core/Schema.cpp) and the
// grants of the SQL console's role (maintenance/ConsultaSql.cpp).
#include <QtGlobal>

class nConnection;

namespace kv::schema {

// PostgreSQL: takes, for the rest of the connection's transaction, the one lock that the
// rebuild of a table and the grants of the SQL console's role both take first, so that neither
// reads or changes the rights on a table while the other is half-way (the grant would be lost
// with the rebuilt table, or the rebuild fail on a table the grant changed). It waits; false
// (the error on the connection) when the server refused or the wait was stopped. Nothing on
// SQLite, whose write lock already serializes both.
bool lockTableRights(nConnection& c);
// Its key ("KVRIGHTS").
inline constexpr qint64 kTableRightsLock = 0x4B56524947485453;

} // namespace kv::schema
