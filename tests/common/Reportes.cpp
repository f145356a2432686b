#include "common/Reportes.h"

#include "core/sPrinter.h"

#include <QDir>
#include <QTemporaryDir>

namespace kvtest {

QString archivoReporte(const QTemporaryDir& tmp, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("KRONVALE_REPORTES");
    if (carpeta.isEmpty() || !QDir().mkpath(carpeta)) return tmp.filePath(nombre);
    return QDir(carpeta).filePath(nombre);
}

QString guardarReporte(const QTemporaryDir& tmp, const QString& nombre)
{
    const QString ruta = archivoReporte(tmp, nombre);
    return kv::printer().GuardarPDF(ruta) ? ruta : QString();
}

} // namespace kvtest
