#pragma once
// The header of an SQLite file, read through the engine's own descriptor: a file a connection of
// this process holds keeps its locks, which closing any other descriptor of it would drop.
#include "nConnection.h"

#include <QByteArray>
#include <QString>

// The first bytes of file's header (up to 100); none when it cannot be read or is shorter.
TRELMIC_EXPORT QByteArray nSqliteHeader(const QString& file, int bytes = 100);
// Whether file starts as an SQLite database does.
TRELMIC_EXPORT bool nIsSqliteFile(const QString& file);
