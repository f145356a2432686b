#pragma once
// What a cell of a book holds for an import: the one place every import (pre-payroll capture,
// mailed requests, schedules, shifts, incapacities, vacations) asks. A cell gives what its
// column expects, is empty, or is refused with a line that names the sheet, the cell, what the
// column expects and what was found: a logical value, an error, a word where a number, a day or
// a time is expected, or a number that is no day are never read as 0, as empty or as another
// day.
#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

#include <functional>

namespace kv {

struct CeldaImport {
    enum Clase { Vacia, Numero, Dia, Hora, Texto, Rechazada };
    // What the column expects. DiaOSerie also takes a plain number as the spreadsheet's day
    // serial (a date typed into a cell of general format). Empleado takes a whole number from 0
    // (no employee: each import says what a 0 means) to the widest employee number; a fraction,
    // a negative number or a wider one names another employee or none, and is refused. Anio takes
    // a whole year from 1900 to 9999, never a day serial. Texto takes anything but an error value.
    enum Espera { EsperaNumero, EsperaDia, EsperaDiaOSerie, EsperaHora, EsperaTexto, EsperaEmpleado, EsperaAnio };
    // Where the cell is, for the refusal line; hoja may be empty for a book of one sheet.
    struct Lugar {
        QString hoja;
        int fila = 0;
        int columna = 0;
        bool de1904 = false; // the book counts its days from 1904 (a serial names another day)
    };

    Clase clase = Vacia;
    double numero = 0;
    QDate dia;
    QTime hora;
    QString texto; // EsperaTexto: the cell as text
    QString rechazo;

    bool vacia() const { return clase == Vacia; }
    bool rechazada() const { return clase == Rechazada; }

    // valor as the readers give it (XlsxReader.h); problema the reader's line for a formula whose
    // value is not known, which refuses the cell as it is.
    static CeldaImport leer(const QVariant& valor, Espera espera, const Lugar& lugar, const QString& problema = QString());
    // A day a book can mean: 1 January 1900 or later (an earlier one is a 0 in a date cell, or
    // nothing the sender wrote).
    static bool esDiaDeLibro(const QDate& dia);
    // An error value as a spreadsheet shows it ("#N/A", "#DIV/0!"...): the readers give it as text.
    static bool esError(const QString& texto);
    // A text the sender typed, not an error value: the columns some imports read by their
    // characters take such a cell so, and any other through leer().
    static bool esTexto(const QVariant& valor);
    // The cell as a text, as the imports show and store it: numbers without a needless ".0",
    // dates dd/MM/yyyy, times HH:mm:ss, logical values "Verdadero"/"Falso".
    static QString comoTexto(const QVariant& valor);
    // A number written as text, read one way by every import: blanks (spaces, tabs, no-break
    // spaces) only around it, then an optional sign, digits with at most one decimal point and an
    // optional exponent. A text with blanks or anything else inside ("2 3", "1 000", "1,5",
    // "12 días") is no number: false, and numero is left as it was.
    static bool numeroDeTexto(const QString& texto, double& numero);
    // A word in a column of numbers: a text that does not even begin as a number ("Total",
    // "Empleado", a name). In the employee column of a sheet such a row is a row of another kind
    // (a title, a total, a note), never an employee; a text that begins as a number and is none
    // ("2 3") is no word, and is refused by leer().
    static bool esPalabra(const QVariant& valor);
    // What a sheet did not import, one line per row, told once: "No se importaron N renglones:",
    // the first lines as they are and, past them, how many more ("... y 30 más."); empty for none.
    static QString resumen(const QStringList& lineas, int primeras = 5);
    // The refusals of a book imported whole or not at all, told once: the first lines as they are,
    // parted by separador, and past them how many more ("... y 30 más."); empty for none.
    static QString primeras(const QStringList& lineas, int cuantas = 5, const QString& separador = QStringLiteral("\n"));
    // Sheet rows named whole and short, in the order given: "2 a 4, 6 y 9"; empty for none.
    static QString renglones(const QList<int>& filas);
};

// The employee column of a sheet whose rows run down from under its titles until one has no
// employee (or, for the imports that pass empty rows, until blancosFin empty rows in a row). A
// word there (a "Total" line, a note, a signature: CeldaImport::esPalabra) under the rows read as
// data ends the data when no row below it, down to where the data would end, holds anything but
// words; a word above every employee, or with employees still below it, is no end: the import
// refuses it as any other cell, so no row below is lost unsaid.
class FinDeDatos {
public:
    // clave gives the employee cell of a row; ultimaFila is the last row the import reads;
    // blancosFin the empty rows in a row that end the data.
    FinDeDatos(std::function<QVariant(int fila)> clave, int ultimaFila, int blancosFin = 1)
        : m_clave(std::move(clave)), m_ultima(ultimaFila), m_blancosFin(blancosFin) {}
    // Whether the word in the employee cell of fila ends the data; conDatos: rows above it
    // held employees.
    bool palabraFinal(int fila, bool conDatos);

private:
    std::function<QVariant(int)> m_clave;
    int m_ultima = 0;
    int m_blancosFin = 1;
    int m_blancos = 0;      // empty rows in a row at the end of those looked at
    int m_vistaHasta = 0;   // rows looked at below the words so far
    int m_siguiente = 0;    // the row below them that holds something but a word, 0 when none
};

} // namespace kv
