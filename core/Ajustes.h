#pragma once
// The program's own settings outside any database (the application key with its sections
// Generales, NomEmpresa, Login...): an INI file in the user's configuration folder, or in
// KRONVALE_HOME when that is set.
#include <QString>
#include <QVariant>

namespace kv {

QString settingsFile();
QVariant GetSetting(const QString& section, const QString& key, const QVariant& defaultValue = QVariant());
void SaveSetting(const QString& section, const QString& key, const QVariant& value);

} // namespace kv
