#pragma once
// Fills a Word document (.docx) made from a template: cell texts of its tables, rows added
// before a row or deleted, and the result texts of its fields. Only the main text part and the
// page headers and footers whose fields were filled are rewritten; everything else in the
// package is kept as it is (kv::zip::reescribe). Tables, rows, columns and fields are 1-based
// and counted in document order, as Word counts them: rows and cells wrapped in content
// controls or custom XML count where they stand. Tables are the main text's; fields are those
// of the main text, then those of the page headers (word/header*.xml) and footers
// (word/footer*.xml), each kind in the order of its parts' numbers, so a template's field in a
// header or footer is filled as one in the text. The tables, the rows of the table at hand and
// the fields are read once and kept in step with every edit, so filling a document costs in
// proportion to its size.
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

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
    // A copy of the row, its texts emptied, placed before it. Content controls copied with it
    // get ids of their own: two controls never share one.
    bool insertRowBefore(int table, int row);
    bool deleteRow(int table, int row);

    int fieldCount() const;
    // The field's code as Word shows it (" MERGEFIELD  Fecha "), and its result text.
    QString fieldCode(int field) const;
    QString fieldResult(int field) const;
    // The name a merge field inserts, read as a field code is: its words apart by any white
    // space, a word in quotes taken whole, switches (\* MERGEFORMAT, \b "text") passed over;
    // " MERGEFIELD Fecha " and " MERGEFIELD  Fecha  \* MERGEFORMAT " both give "Fecha". Empty
    // for a field of another kind.
    QString mergeFieldName(int field) const { return mergeFieldName(fieldCode(field)); }
    static QString mergeFieldName(const QString& code);
    // The result shows the value as the field's case switches (\* Upper, \* Lower, \* FirstCap,
    // \* Caps) ask.
    bool setFieldResult(int field, const QString& value);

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
    // A page header or footer: only its fields are read and filled.
    struct Parte {
        QString nombre;
        QString xml;
        std::optional<QList<Campo>> campos;
        bool cambiada = false;
    };
    static QList<Campo> leeCampos(const QString& x);
    // Keeps the fields in step with a change of their part; false when one was lost.
    static bool corrigeCampos(QList<Campo>& v, int pos, int before, int after);
    // Index 0 is the main text, index k the k-th header or footer.
    const QString& xmlDe(int parte) const { return parte == 0 ? m_xml : m_partes[parte - 1].xml; }
    std::optional<QList<Campo>>& camposDe(int parte) const { return parte == 0 ? m_campos : m_partes[parte - 1].campos; }
    const QList<Campo>& campos(int parte) const;
    // The part of a field (1-based over every part) and its 0-based place there; {-1, -1} when none.
    std::pair<int, int> ubica(int field) const;
    void reemplaza(int parte, int pos, int before, const QString& text);
    const QList<std::pair<int, int>>& tablas() const;
    Rango tabla(int table) const;
    const Indice* indice(int table) const;
    // Replaces [pos, pos + before) of the text and keeps what was read in step.
    void reemplaza(int pos, int before, const QString& text);
    // [pos, pos + before) of the text was replaced by `after` characters.
    void corrige(int pos, int before, int after);
    void olvida();
    // The row text with each content control id it holds replaced by one the document lacks.
    QString idsNuevos(QString copia);
    Rango fila(int table, int row) const;
    Rango celda(int table, int row, int column) const;
    bool fail(const QString& text);

    QString m_file;
    QString m_xml;
    QString m_error;
    mutable Indice m_indice;
    mutable std::optional<QList<std::pair<int, int>>> m_tablas;
    mutable std::optional<QList<Campo>> m_campos;
    mutable QList<Parte> m_partes;
    // Content control ids in the text, read when a copy first needs a new one.
    std::optional<QSet<qint64>> m_ids;
    qint64 m_idMayor = 0;
};
