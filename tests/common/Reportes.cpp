#include "common/Reportes.h"

#include "common/LectoresExternos.h"
#include "common/Listados.h"

#include "core/sPrinter.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kvtest {

namespace {

// Listings whose layout is not mended yet (by the name their tests save them under): only their
// names are read. Take a listing off when it is mended.
const char* const kSinRevisar[] = {
    "semanal-rejilla",
    // semanal de extras, checadas no válidas, asistencia por empleado, entradas y salidas
    "horas-ChecadasDeLaColocacion", "horas-SoloErroresEmpacaLosDiasConError",
    "horas-OrdenPorFechaYOrdenGuardado", "horas-PeriodoSeleccionYDerechos",
    "horas-SoloErroresDeLasChecadasDelDia", "horas-UnRenglonPorChecadaConConsumos", "horas-Ventana",
};

bool sinRevisar(const QString& nombre)
{
    for (const char* n : kSinRevisar)
        if (nombre.startsWith(QLatin1String(n))) return true;
    return false;
}

} // namespace

QString archivoReporte(const QTemporaryDir& tmp, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("KRONVALE_REPORTES");
    if (carpeta.isEmpty() || !QDir().mkpath(carpeta)) return tmp.filePath(nombre);
    return QDir(carpeta).filePath(nombre);
}

QString guardarReporte(const QTemporaryDir& tmp, const QString& nombre)
{
    const QString ruta = archivoReporte(tmp, nombre);
    if (!kv::printer().GuardarPDF(ruta)) return {};
    // Every saved report must be a sound PDF for a reader nobody here wrote.
    const QString revision = qpdfRevisa(ruta);
    EXPECT_TRUE(revision.isEmpty()) << ruta.toStdString() << ": " << revision.toStdString();
    // Every listing a test keeps is read as a clerk reads it (one not mended yet only for its names).
    QStringList faltas = faltasDeListado(ruta, kv::printer());
    if (sinRevisar(nombre)) faltas = faltas.filter(QStringLiteral("name printed as stored"));
    for (qsizetype i = 0; i < qMin<qsizetype>(faltas.size(), 12); ++i) ADD_FAILURE() << nombre.toStdString() << ": " << faltas[i].toStdString();
    if (faltas.size() > 12) ADD_FAILURE() << nombre.toStdString() << ": " << faltas.size() - 12 << " more faults";
    return ruta;
}

} // namespace kvtest
