#include "common/Fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kvtest {

QString fixturePath(const QString& name)
{
    QString dir = qEnvironmentVariable("KRONVALE_FIXTURES");
    if (dir.isEmpty()) {
        // This file's path as the compiler saw it: absolute, or (with ccache's base folder)
        // relative to the build folder, which is the parent of the test programs' folder.
        QString self = QStringLiteral(__FILE__);
        if (QFileInfo(self).isRelative())
            self = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).filePath(self);
        dir = QFileInfo(self).absolutePath() + QStringLiteral("/../fixtures");
    }
    return QDir::cleanPath(QDir(dir).filePath(name));
}

} // namespace kvtest
