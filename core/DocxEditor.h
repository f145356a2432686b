#pragma once
// Fills a Word document (.docx) made from a template: cell texts of its tables, rows added
// before a row or deleted, and the result texts of its fields. Only the main text part is
// rewritten; everything else in the package is kept as it is (kv::zip::reescribe). Tables,
// rows, columns and fields are 1-based and counted in document order, as Word counts them.
#include <QList>
#include <QString>

class DocxEditor {
public:
    bool open(const QString& file);
    bool isOpen() const { return !m_file.isEmpty(); }
    QString error() const { return m_error; }

    int tableCount() const;
    int rowCount(int table) const;
    // The cell's text, its paragraphs joined by line breaks.
    QString cellText(int table, int row, int column) const;
    // The cell gets one paragraph with the text (line breaks kept), in the format of its first
    // paragraph and run.
    bool setCellText(int table, int row, int column, const QString& text);
    // A copy of the row, its texts emptied, placed before it.
    bool insertRowBefore(int table, int row);
    bool deleteRow(int table, int row);

    int fieldCount() const;
    // The field's code as Word shows it (" MERGEFIELD  Fecha "), and its result text.
    QString fieldCode(int field) const;
    QString fieldResult(int field) const;
    bool setFieldResult(int field, const QString& text);

    bool save();

private:
    struct Rango {
        int ini = -1, fin = -1; // [ini, fin) of an element, its tags included
        bool valido() const { return ini >= 0; }
    };
    struct Campo {
        bool simple = false;
        Rango elemento;     // fldSimple
        QString codigo;
        int resultado = -1; // where the result runs start (after the separate mark) and end
        int fin = -1;
    };
    // The rows of the table last read or edited, kept in step with every edit of the text, so
    // filling a table row by row doesn't read the whole table again for each cell.
    struct Indice {
        int tabla = 0; // none yet
        QList<std::pair<int, int>> filas;
    };
    Rango tabla(int table) const;
    const Indice* indice(int table) const;
    // [pos, pos + before) of the text was replaced by `after` characters.
    void corrige(int pos, int before, int after);
    Rango fila(int table, int row) const;
    Rango celda(int table, int row, int column) const;
    QList<Campo> campos() const;
    bool fail(const QString& text);

    QString m_file;
    QString m_xml;
    QString m_error;
    mutable Indice m_indice;
};
