#pragma once
// SQL functions the program's statements use that one engine lacks, made available on every
// connection the program opens (SQLite: registered on the connection; PostgreSQL: created with
// the schema by the catalogue).
class nConnection;

#include <QString>

namespace kv {
// PLANO(text): the text upper-cased without accents (NewModule::textoPlano), for searches that
// find the same rows whatever the case and accents typed or stored. Compare PLANO(column) with a
// value passed through NewModule::textoPlano.
inline const QString kFuncionPlano = QStringLiteral("PLANO");
void registerSqlFunctions(nConnection& c);
// Installs registerSqlFunctions as the open hook of every connection.
void installSqlFunctions();
} // namespace kv
