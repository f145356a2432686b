/*
 * Reads and writes single values of an INI file under the name section/key. Both accessors ask
 * settingsFile for the path and open their own QSettings on it, so no open object is shared
 * between calls.
 */
#include "core/Ajustes.h"

#include "controls/ArchivoPrivado.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace kv {

QString settingsFile()
{
    QString dir = qEnvironmentVariable("KRONVALE_HOME");
    // A variable that is set but empty counts as unset.
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Kronvale");
    creaCarpetaPrivada(dir);
    return QDir(dir).absoluteFilePath(QStringLiteral("Kronvale.ini"));
}

QVariant GetSetting(const QString& section, const QString& key, const QVariant& defaultValue)
{
    QSettings s(settingsFile(), QSettings::IniFormat);
    return s.value(section + QLatin1Char('/') + key, defaultValue);
}

void SaveSetting(const QString& section, const QString& key, const QVariant& value)
{
    QSettings s(settingsFile(), QSettings::IniFormat);
    s.setValue(section + QLatin1Char('/') + key, value);
    s.sync();
}

} // namespace kv
