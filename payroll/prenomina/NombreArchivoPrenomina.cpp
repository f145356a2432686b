/*
 * Names the exchange file and turns a finished one into an instruction workbook. crearArchivo
 * first reads the whole file, grouping its lines by concept in memory, and only then writes one
 * sheet per group to the path that libroDeArchivo gives. A failed open or workbook step stores its
 * text in error, when given, and returns false.
 */
#include "payroll/prenomina/NombreArchivoPrenomina.h"

#include "core/GlobalesArchivos.h"
#include "core/Respaldo.h"
#include "core/Sql.h"
#include "core/XlsxWriter.h"
#include "core/uFiles.h"
#include "payroll/reglas/ConceptosRegla.h"

#include <QFile>
#include <QStringDecoder>

#include <map>
#include <vector>

namespace kv::payroll {

QString FormarNombreArchivo(const QString& archivoSalida, const QString& nombrePeriodo, const QDate& hoy)
{
    const QString actual = archivoSalida.trimmed();
    if (actual.isEmpty()) return archivoSalida;
    const QString nombre = (QStringLiteral("Prenomina - ") + nombrePeriodo + QLatin1Char(' ') + hoy.toString(QStringLiteral("yyyyMMdd"))).trimmed();
    QString carpeta, archivo, extension;
    // The separator is read below from the position right after carpeta, so carpeta must be the
    // exact start of actual without its closing separator.
    Respaldo::SplitPath(actual, carpeta, archivo, extension);
    if (uFiles::GetPath(actual).isEmpty()) return nombre + QStringLiteral(".PRE");
    // The folder keeps the separator the chosen name used.
    const QChar sep = actual.at(carpeta.size());
    return carpeta + sep + nombre + QStringLiteral(".PRE");
}

QString libroDeArchivo(const QString& archivo)
{
    const QString libro = uFiles::GetFileNom(archivo) + QStringLiteral(".xlsx");
    // A source already named .xlsx would map onto itself; adding the extension again ("a.xlsx"
    // gives "a.xlsx.xlsx") keeps the workbook from overwriting the file it is made from.
    return libro.compare(archivo, Qt::CaseInsensitive) == 0 ? archivo + QStringLiteral(".xlsx") : libro;
}

bool crearArchivo(const QString& archivo, bool mostrar, QString* error)
{
    const auto falla = [&](const QString& texto) {
        if (error) *error = texto;
        return false;
    };
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return falla(QStringLiteral("No se pudo abrir el archivo ") + archivo + QStringLiteral(": ") + f.errorString());
    QStringDecoder ansi("Windows-1252");
    struct Fila {
        QString empleado, unidades;
        QDate fecha;
    };
    // The map sorts its keys, so orden remembers the order in which the concepts were first met.
    std::vector<QString> orden;
    std::map<QString, std::vector<Fila>> hojas;
    bool primera = true;
    while (!f.atEnd()) {
        QString linea = ansi.decode(f.readLine());
        if (primera) {
            primera = false;
            continue;
        }
        while (linea.endsWith(QLatin1Char('\n')) || linea.endsWith(QLatin1Char('\r'))) linea.chop(1);
        if (linea.isEmpty()) continue;
        const QStringList c = linea.split(QLatin1Char('|'));
        // value() gives an empty text for a field the line lacks, so a short line still becomes a
        // row.
        const QString concepto = c.value(1);
        if (!hojas.count(concepto)) orden.push_back(concepto);
        hojas[concepto].push_back({c.value(0), c.value(2), DoubleToDate(c.value(3).toDouble())});
    }
    f.close();

    const QString libro = libroDeArchivo(archivo);
    XlsxWriter w(libro);
    XlsxWriter::Style fechaStyle;
    fechaStyle.numberFormat = QStringLiteral("dd/mm/yyyy");
    // Number-like texts go in as numbers, as a spreadsheet would take them when typed.
    const auto valor = [](const QString& t) -> QVariant {
        bool ok = false;
        const double v = t.trimmed().toDouble(&ok);
        return ok ? QVariant(v) : QVariant(t);
    };
    for (const QString& concepto : orden) {
        const std::vector<Fila>& filas = hojas[concepto];
        if (!w.addSheet(concepto) || !w.setCell(1, 1, QStringLiteral("INICIOINSTRUCCIONES")) || !w.setCell(1, 2, QStringLiteral("EMPLEADO")) ||
            !w.setCell(1, 3, QStringLiteral("CON") + concepto + QLatin1Char('U')) || !w.setCell(1, 4, QStringLiteral("FEC") + concepto))
            return falla(w.error());
        int r = 1;
        for (const Fila& fila : filas) {
            ++r;
            if (!w.setCell(r, 2, valor(fila.empleado)) || !w.setCell(r, 3, valor(fila.unidades)) ||
                !w.setCell(r, 4, fila.fecha.isValid() && !Sql::isZeroDate(fila.fecha) ? QVariant(fila.fecha) : QVariant(0.0), fechaStyle))
                return falla(w.error());
        }
        // A concept enters orden together with its first line, so r is at least 2 here and the
        // mark cannot overwrite the one in row 1. Three lines fill rows 2 to 4, and the mark goes
        // in row 4.
        if (!w.setCell(r, 1, QStringLiteral("FININSTRUCCIONES"))) return falla(w.error());
    }
    // A workbook needs at least one sheet, so a file without detail lines yields a blank one.
    if (orden.empty() && !w.addSheet()) return falla(w.error());
    if (!w.save()) return falla(w.error());
    if (mostrar) Globales::AbreConSistema(libro);
    return true;
}

} // namespace kv::payroll
