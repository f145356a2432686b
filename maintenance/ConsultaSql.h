#pragma once
// The SQL console's work without its window: runs the statement the user typed on the company
// connection, lays a row set out as a fixed-width text table (and optionally a printed report or
// an Excel workbook),
// audits the statements that change data (in the statement's own transaction) and remembers the
// last row-returning one.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <atomic>
#include <functional>

class nConnection;
class nRecordset;

namespace kv::maintenance {

enum class TipoColumnaSql { Texto, Memo, Entero, Fecha, Numero, Otro };

struct ColumnaConsulta {
    QString nombre;
    TipoColumnaSql tipo = TipoColumnaSql::Otro;
    int ancho = 15;       // characters of value plus 3 blanks
    QString formatoExcel; // empty for none
    bool numerica() const { return tipo == TipoColumnaSql::Entero || tipo == TipoColumnaSql::Numero; }
};

// Width and format of a column by its type and defined size (texts only).
ColumnaConsulta columnaConsulta(const QString& nombre, TipoColumnaSql tipo, int tamano = 0);
// One cell of the text table: width - 3 characters and 3 blanks.
QString celdaConsulta(const ColumnaConsulta& col, const QVariant& valor);
// The two header lines: names in upper case, then the dashes.
QStringList encabezadoConsulta(const QList<ColumnaConsulta>& cols);
// The statements of a text: a ";" ends one only outside string literals, quoted names, comments
// and dollar-quoted bodies; one closing the text adds none.
int cuentaSentencias(const QString& sql);

// The progress of a run that returned rows: the row count, one step per row laid out, the end.
struct AvanceConsulta {
    std::function<void(long total)> inicio;
    std::function<void()> paso;
    std::function<void()> fin;
};

class ConsultaSql {
public:
    enum Salida { Ninguno = 0, Reporte = 1, Excel = 2 };

    struct Resultado {
        bool ejecutada = false; // false when refused or the statement failed
        bool conFilas = false;  // the statement returned a row set
        long cuenta = 0;        // rows found or affected
        QString texto;          // the result line
        QString tabla;          // the text table as written to the result file
        QString libro;          // the workbook written, when Excel was chosen
    };

    explicit ConsultaSql(nConnection& c) : m_cnn(c) {}

    // The report goes to the program's printer object, the workbook to a temporary .xlsx.
    Resultado Generar(const QString& sql, Salida salida = Ninguno, const std::atomic<bool>* cancelar = nullptr,
                      const AvanceConsulta& avance = {});
    // Writes the audit row; a second this user already holds gives the next free one. False
    // (and the user told) when the row could not be written.
    bool GuardaAuditoriaConSQL(const QString& sql);

    // The result file ("test.txt" in the data folder), deleted when the window closes.
    static QString archivoResultado();

    // Seam: the clock of the audit.
    static std::function<QDateTime()>& reloj();

private:
    QList<ColumnaConsulta> columnas(const QString& sql, const nRecordset& rs) const;
    bool escribeLibro(const QList<ColumnaConsulta>& cols, const QList<QVariantList>& filas, QString& archivo);

    nConnection& m_cnn;
};

} // namespace kv::maintenance
