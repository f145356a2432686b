#pragma once
// SQL functions the program's statements use that one engine lacks, made available on every
// connection the program opens (SQLite: registered on the connection; PostgreSQL: created with
// the schema by the catalogue).
class nConnection;

namespace kv {
void registerSqlFunctions(nConnection& c);
// Installs registerSqlFunctions as the open hook of every connection.
void installSqlFunctions();
} // namespace kv
