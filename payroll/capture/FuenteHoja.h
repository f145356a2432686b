#pragma once
// Where an instruction-block sheet is read from: a .xlsx (read, and written back in place for
// the import marks) or an old .xls (read only). Rows and columns are 1-based.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace kv::payroll {

class FuenteHoja {
public:
    virtual ~FuenteHoja() = default;
    virtual int hojas() const = 0;
    virtual QString nombre(int hoja) const = 0;
    // False, with error() naming the book, when the sheet cannot be read (a damaged sheet, a book
    // refused for what its formulas would cost).
    virtual bool seleccionar(int hoja) = 0;
    virtual QString error() const = 0;
    // QString, double, bool, QDate / QDateTime / QTime; invalid for an empty cell.
    virtual QVariant valor(int fila, int columna) const = 0;
    // The line that names a cell whose formula has no value known (it reads as empty): empty for
    // every other cell; and those lines for a whole row.
    virtual QString problema(int fila, int columna) const = 0;
    virtual QStringList problemas(int fila) const = 0;
    virtual bool escribible() const = 0;
    // A text into a cell of a sheet; kept until guardar().
    virtual bool escribir(int hoja, int fila, int columna, const QString& texto) = 0;
    virtual bool guardar(QString& error) = 0;
    // After guardar(): what the book could not keep of the texts written, one line per cell.
    virtual QStringList avisos() const = 0;
};

struct AperturaHoja {
    std::unique_ptr<FuenteHoja> fuente;
    bool contrasena = false; // the workbook asks for a password
    QString error;
};

// Opens by content: a zip is a .xlsx, an OLE file a .xls (or an encrypted .xlsx).
AperturaHoja abrirFuenteHoja(const QString& archivo);

} // namespace kv::payroll
