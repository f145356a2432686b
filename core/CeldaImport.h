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

namespace kv {

struct CeldaImport {
    enum Clase { Vacia, Numero, Dia, Hora, Texto, Rechazada };
    // What the column expects. DiaOSerie also takes a plain number as the spreadsheet's day
    // serial (a date typed into a cell of general format).
    enum Espera { EsperaNumero, EsperaDia, EsperaDiaOSerie, EsperaHora, EsperaTexto };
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
};

} // namespace kv
