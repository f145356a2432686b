#include "common/Reportes.h"

#include "common/LectoresExternos.h"
#include "core/sPrinter.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    if (!kv::printer().GuardarPDF(ruta)) return QString();
    // Every saved report must be a sound PDF for a reader nobody here wrote.
    const QString revision = qpdfRevisa(ruta);
    EXPECT_TRUE(revision.isEmpty()) << ruta.toStdString() << ": " << revision.toStdString();
    return ruta;
}

} // namespace kvtest
