#pragma once
// The spreadsheet helpers the listings drive cell by cell: a workbook kept in memory (values,
// number formats, solid fills and single-side borders per cell, column widths, row heights)
// and written in one go by save(). An existing workbook's first sheet is taken in by value, so
// a listing can fill a given book.
#include <QColor>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVariant>

namespace ExcelFunc {

class Libro {
public:
    struct Celda {
        QVariant valor;
        QString formato;
        QColor relleno;
        // libxlsxwriter border styles per side, 0 none.
        int izquierda = 0, derecha = 0, arriba = 0, abajo = 0;
        // Font and alignment as FormatRange sets them; 0, empty or invalid: the book's default.
        bool negrita = false, cursiva = false, subrayado = false, ajustarTexto = false;
        double tamano = 0;
        QString fuente;
        QColor color;
        int horizontal = 0, vertical = 0; // XlsxWriter's alignment codes
    };

    // The book to write at file; when the file exists its first sheet's values are read in.
    explicit Libro(const QString& file);
    const QString& archivo() const { return m_archivo; }
    // The sheet's name; "Hoja1" when none is given.
    void setHoja(const QString& nombre) { m_hoja = nombre; }

    Celda& celda(int row, int column) { return m_celdas[{row, column}]; }
    const Celda* buscar(int row, int column) const;
    int ultimaFila() const;
    int ultimaColumna() const;

    // Width in characters; a column fitted takes its longest shown text plus a margin.
    void setAncho(int column, double width) { m_anchos[column] = width; }
    double ancho(int column) const { return m_anchos.value(column, 0); }
    void setAlto(int row, double height) { m_altos[row] = height; }
    double alto(int row) const { return m_altos.value(row, 0); }
    void ajustarColumnas();
    // The cell the book opens on (kept for the caller; the written book always opens at A1).
    void selecciona(int row, int column) { m_activa = {row, column}; }
    QPair<int, int> activa() const { return m_activa; }

    // Writes the book (temporary file moved into place); false with the reason in error().
    bool save();
    const QString& error() const { return m_error; }

private:
    QString m_archivo;
    QString m_hoja;
    QMap<QPair<int, int>, Celda> m_celdas;
    QMap<int, double> m_anchos;
    QMap<int, double> m_altos;
    QPair<int, int> m_activa{1, 1};
    QString m_error;
};

// Puts a value into the cell, with an Excel number format when given ("#,##0.00").
void SetCell(Libro& x, int row, int column, const QVariant& value, const QString& numberFormat = QString());
// Solid fill of the range in the colour. fit -1 fits every column of the sheet to its content;
// a width or height above 0 sets the range's columns or rows to it.
void SetFill(Libro& x, int firstRow, int firstColumn, int lastRow, int lastColumn, int fit, const QColor& colour,
             double width = 0, double height = 0);
// Kind 11 draws the four outer edges of the range with the weight (1 hairline, 2 thin,
// -4138 medium, 4 thick), nothing inside it; other kinds draw nothing and give false.
bool SetBorders(Libro& x, int firstRow, int firstColumn, int lastRow, int lastColumn, int kind, int weight);

// Font and alignment of the single cell (firstRow, firstColumn) when lastRow or lastColumn is
// below 1, else of the range (selected): size, bold, italic, font name, colour (an RGB number,
// red in the low byte; 0 black) and wrapping; line mode 0 clears the borders and the underline,
// 1 underlines, 2 clears the left, top and right edges and draws a double bottom edge; horizontal
// 0 left, 1 centre, 2 right; vertical 0 bottom, 1 centre, other values keep the book's default.
void FormatRange(Libro& x, int firstRow, int firstColumn, int lastRow, int lastColumn, double size, bool bold, bool italic,
                 int lineMode, const QString& fontName, long colour, int horizontal, int vertical, bool wrap);
// Width of the first column (lastColumn not above 0) or of the columns firstColumn..lastColumn
// when width is above 0; autofit then fits every column of the sheet to its content.
void SetColumnWidth(Libro& x, int firstColumn, int lastColumn, double width, bool autofit);

} // namespace ExcelFunc
