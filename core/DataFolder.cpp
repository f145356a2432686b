#include "core/DataFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace kv {

QString dataFolder()
{
    QString dir = qEnvironmentVariable("KRONVALE_HOME");
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Kronvale");
    }
    QDir().mkpath(dir);
    return QDir(dir).absolutePath();
}

QString dataFile(const QString& name)
{
    return dataFolder() + QLatin1Char('/') + name;
}

QString buildDate()
{
    return QStringLiteral(__DATE__);
}

QString programVersion()
{
    return QStringLiteral("2023.191");
}

} // namespace kv
