#include "common/Reportes.h"

#include "common/LectoresExternos.h"
#include "common/Listados.h"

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
    return guardarReporte(tmp, nombre, kv::printer());
}

QString guardarReporte(const QTemporaryDir& tmp, const QString& nombre, sPrinter& printer)
{
    const QString ruta = archivoReporte(tmp, nombre);
    if (!printer.GuardarPDF(ruta)) return {};
    // Every saved report must be a sound PDF for a reader nobody here wrote.
    const QString revision = qpdfRevisa(ruta);
    EXPECT_TRUE(revision.isEmpty()) << ruta.toStdString() << ": " << revision.toStdString();
    // Every listing a test keeps is read as a clerk reads it.
    const QStringList faltas = faltasDeListado(ruta, printer);
    for (qsizetype i = 0; i < qMin<qsizetype>(faltas.size(), 12); ++i) ADD_FAILURE() << nombre.toStdString() << ": " << faltas[i].toStdString();
    if (faltas.size() > 12) ADD_FAILURE() << nombre.toStdString() << ": " << faltas.size() - 12 << " more faults";
    return ruta;
}

} // namespace kvtest
