#pragma once
// The same workbook written by the programs senders use to make .xls files: xlwt (Python),
// Spreadsheet::WriteExcel (Perl), SheetJS (JavaScript, BIFF8 and BIFF5), openpyxl (.xlsx, which
// Gnumeric's ssconvert and LibreOffice then save as .xls). tools/deps.sh installs them all; each
// writes what it can of the book and leaves out what it cannot spell.
#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace kvtest {

// One row of the book: a number ("1234.5"), a text, a boolean ("TRUE"/"FALSE"), an error
// ("#N/A", "#DIV/0!") or a formula in the spreadsheet's English syntax without its "=".
struct CasoLibro {
    enum Tipo { Numero, Texto, Booleano, Error, Formula };
    Tipo tipo;
    QString valor;
};
// Sheet "Corpus": row 1 holds each column's number format as text, column A each row's label
// ("c1", "c2", ...), and every case is written once in every format, from B2 on.
struct LibroCorpus {
    bool fecha1904 = false;
    QStringList formatos; // the spreadsheet's format codes ("General", "#,##0.00", "dd/mm/yyyy")
    QList<CasoLibro> casos;
};

// The writers: "xlwt", "writeexcel", "sheetjs-biff8", "sheetjs-biff5", "sheetjs-xlsx", "openpyxl" (.xlsx).
// Empty when the writer can run here, otherwise what is missing.
QString faltaEscritor(const QString& escritor);

// A program to run: what it reads on its input, extra environment.
struct Orden {
    QString programa;
    QStringList argumentos;
    QByteArray entrada;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
};
// The order that has `escritor` write `libro` into `archivo`.
Orden escribeLibro(const QString& escritor, const LibroCorpus& libro, const QString& archivo);
// Gnumeric's ssconvert saves `xlsx` with its exporter: "excel_biff8", "excel_biff7" (BIFF5, as
// Excel 95 wrote it) or "xlsx2".
Orden gnumeric(const QString& xlsx, const QString& destino, const QString& exportador);
bool hayGnumeric();
// Runs the orders at once; for each, empty when it ended well, otherwise what it said.
QStringList correJuntos(const QList<Orden>& ordenes);

// A formula of the spreadsheet's syntax ("IF($B$5>0,\"a\",\"b\")") as LibreOffice's flat ODF
// spells it ("=IF([.$B$5]>0;\"a\";\"b\")").
QString formulaOds(const QString& formula);

} // namespace kvtest
