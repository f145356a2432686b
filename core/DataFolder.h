#pragma once
// The program's data folder (error.log, the company menu file, the installation key...).
#include <QString>

namespace kv {

// KRONVALE_HOME when set, else the user's application data folder; created on first use.
QString dataFolder();
// A file inside the data folder.
QString dataFile(const QString& name);
// Build date and version texts shown in logs and the about window.
QString buildDate();
QString programVersion();

} // namespace kv
