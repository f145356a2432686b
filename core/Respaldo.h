#pragma once
// Splitting a path into its folder, file name and extension. Both "/" and "\" separate folders.
#include <QString>

namespace Respaldo {

// folder: everything before the last separator (without it; "" when none); file: the name
// without its extension; extension: the text after the name's last "." (without the dot).
void SplitPath(const QString& path, QString& folder, QString& file, QString& extension);

} // namespace Respaldo
