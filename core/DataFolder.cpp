#include "core/DataFolder.h"

#include "controls/ArchivoPrivado.h"

#include <QDir>
#include <QStandardPaths>

namespace kv {

QString dataFolder()
{
    QString dir = qEnvironmentVariable("KRONVALE_HOME");
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Kronvale");
    }
    // Made for the program's user alone: it holds the companies, logs and exchange files.
    creaCarpetaPrivada(dir);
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
