#pragma once
// Pictures of the windows a test drives: with KV_FOTOS naming a folder, foto() writes the window
// as it stands to FOLDER/<name>.png, so that what a test checked can also be looked at.
#include <QDir>
#include <QString>
#include <QWidget>

namespace kvtest {

inline void foto(const QString& nombre, QWidget* w)
{
    const QString carpeta = qEnvironmentVariable("KV_FOTOS");
    if (carpeta.isEmpty() || !w) return;
    QDir().mkpath(carpeta);
    w->grab().save(QDir(carpeta).filePath(nombre + QStringLiteral(".png")));
}

} // namespace kvtest
