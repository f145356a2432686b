#pragma once
// The payroll export file import: a gzip text file of sections ("[TABLE NAME]" followed by its
// row count, then that many "|"-separated rows), each handed row by row to the table writer.
#include "payroll/sync/EscritorTablas.h"

#include <QList>
#include <QString>
#include <functional>

namespace kv::payroll {

class ImportaArchivo {
public:
    enum class Fin {
        SinRuta,        // "Debe de especificar la ruta del archivo."
        NoAbre,         // the file could not be read or decompressed (reported)
        SoloEncabezado, // nothing after the header line: no message
        Finalizada,     // "Importación finalizada."
        Cancelada,      // "Importación cancelada."
        Corrupta,       // "El archivo de importación está corrupto."
    };
    struct Seccion {
        QString nombre;
        long actualizados = 0;
        long insertados = 0;
        long errores = 0;
    };

    explicit ImportaArchivo(EscritorTablas& escritor) : m_escritor(escritor) {}

    // Imports the file; stores its path as IMP_NOMI first. The sections before a corrupt
    // header stay imported; a cancelled section is rolled back.
    Fin IMPORTAR(const QString& ruta);

    // The section summary, one entry per section as the window's grid shows it.
    const QList<Seccion>& secciones() const { return m_secciones; }
    // Set by the window's cancel button (read after every row).
    bool cancelar = false;
    // Called after every row (and once per section with fila 0) so the window can show progress
    // and let pending messages run.
    std::function<void(int fila, int total)> avance;
    // Called when a section starts or its counters change.
    std::function<void(const QList<Seccion>&)> resumen;
    // Largest decompressed size accepted: no real export comes near it. The file is read as a
    // stream, so what it claims never sits whole in memory.
    static constexpr qint64 kMaximo = qint64(1) << 30;
    qint64 maximo = kMaximo;

private:
    EscritorTablas& m_escritor;
    QList<Seccion> m_secciones;
};

// Section header: name from "[" to the first "]" after it, and the row count read as a number
// from the rest. False when the line does not begin with "[".
bool leeEncabezadoSeccion(const QString& linea, QString& nombre, long& filas);

} // namespace kv::payroll
