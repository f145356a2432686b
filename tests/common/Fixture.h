#pragma once
// Small data files of tests/fixtures/, found from any build folder.
#include <QString>

namespace kvtest {

// Full path of tests/fixtures/<name> (KRONVALE_FIXTURES overrides the folder).
QString fixturePath(const QString& name);

} // namespace kvtest
