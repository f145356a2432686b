#pragma once
// Edits an existing .xlsx in place: cell values, a solid fill and a thin box around a cell.
// Everything the workbook holds is kept: save() copies every zip entry as it is and rewrites
// only the XML of the edited sheets (and the style sheet when a fill or box was asked), as
// written, with new cells in the sheet's own namespace. A value over the first cell of a
// formula filled down or across hands the formula to the next cell of the group, and a value
// over any formula drops the calculation chain, which a spreadsheet program rebuilds (a stale
// one makes it offer to repair the book). Once a value changes, every formula's stored result
// may be stale: the book's formulas are worked out again over the new values, in memory and in
// one pass (XlsxReader, with the evaluator of XlsxFormula.h; a sheet whose formulas read another
// sheet's formulas after that sheet) and each takes its new result with its type, so a reader
// that does not calculate reads them right; a full calculation the book asked for on opening
// (its writer stored no results) is answered by them and taken out. When some formula is not
// worked out there (a function the evaluator does
// not know, an error, an array formula), every formula's result is dropped instead (with the
// stored values of the cells an array formula fills) and the workbook asks for a full
// calculation when opened, so a spreadsheet program shows fresh results and no reader takes an
// old one. A formula's text, its group and styles stay as they are. The new workbook is written
// under a temporary name and moved into place, so a failed save leaves the original untouched.
// Rows and columns are 1-based as in Excel.
#include "core/Xlsx.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <functional>

class XlsxEditor {
public:
    XlsxEditor() = default;
    explicit XlsxEditor(const QString& file) { open(file); }

    bool open(const QString& file);
    bool isOpen() const { return !m_file.isEmpty() && !m_parts.isEmpty(); }
    QString error() const { return m_error; }
    int sheetCount() const { return int(m_sheetParts.size()); }

    // A value for a cell of the 1-based sheet: text (as an inline string, escaped as the book's
    // writer reads it back: in a book Gnumeric wrote, with no escape and without the characters XML
    // forbids, told by notices()), a number or bool;
    // a date, date-time or time as its serial (counted as the book counts its days) in the cell's format with the number format
    // dd/mm/yyyy, dd/mm/yyyy hh:mm:ss or hh:mm:ss; an invalid QVariant empties the cell. The
    // cell's style is kept.
    bool setCell(int sheet, int row, int column, const QVariant& value);
    // A solid fill (when valid) and/or a thin box on the four sides, added to the cell's style.
    bool setStyle(int sheet, int row, int column, const QColor& fill, bool box);
    bool hasChanges() const { return !m_edits.isEmpty(); }
    bool save();
    // After save(): one line per cell whose text (or formula's text result) lost characters in a
    // book of Gnumeric, which holds no character XML forbids in any form it reads back; those are
    // left out as its own writer leaves them, and said here for the caller to show.
    QStringList notices() const { return m_notices; }

private:
    struct Edit {
        bool hasValue = false;
        QVariant value;
        QColor fill;
        bool box = false;
        bool styled = false;
        QString numberFormat; // set for a date or time value
    };
    bool fail(const QString& text);
    Edit& edit(int sheet, int row, int column);
    static bool ownFormat(const Edit& e) { return e.styled || !e.numberFormat.isEmpty(); }
    struct Rewrite {
        QByteArray xml; // empty when the sheet could not be read
        bool formulaOverwritten = false;
        bool changed = false;
        bool arrays = false;   // the sheet has an array formula or a data table
        bool formulas = false; // the sheet has a formula
        QSet<QString> reads;   // the sheets its formulas name
        QMap<quint64, bool> leftOut; // cells whose text lost characters (true: a formula's result)
    };
    // A formula's new result, as XlsxReader::cell gives it (invalid: an empty text).
    using Results = std::function<QVariant(int row, int column)>;
    // With dropResults, the stored results of the formulas left in the sheet go too; with
    // results, each of those formulas takes its new one.
    Rewrite rewriteSheet(const QByteArray& xml, const QHash<quint64, Edit>& edits, const QHash<quint64, int>& styleOf,
                         bool dropResults, const Results& results = {}) const;
    // The style sheet with a cell format for each edited cell that asks for its own (`sheets`:
    // the edited sheets as they are), and that format per sheet and cell.
    bool mergeStyles(const QHash<QString, QByteArray>& sheets, QHash<QString, QByteArray>& replaced,
                     QHash<int, QHash<quint64, int>>& styleOf);
    // The calculation chain dropped, with its relationship and content type.
    bool dropCalcChain(QHash<QString, QByteArray>& replaced, QSet<QString>& dropped) const;
    // The sheets with formulas among `replaced` (edited, their results dropped) given every
    // formula's result worked out over the edited values, in the order the sheets read each
    // other's formulas (`sheets`: every sheet as it was; `reads`: per sheet, the sheets its
    // formulas name); false, and `replaced` untouched, when some formula is not worked out.
    // `leftOut` takes, per sheet, the cells whose text lost characters.
    bool workOutResults(const QHash<QString, QByteArray>& sheets, const QSet<QString>& withFormulas,
                        const QHash<int, QSet<QString>>& reads, QHash<QString, QByteArray>& replaced,
                        const QHash<int, QHash<quint64, int>>& styleOf, QMap<int, QMap<quint64, bool>>& leftOut) const;

    QString m_file;
    QString m_error;
    QList<QString> m_parts;      // zip entries in their order
    QList<QString> m_sheetParts; // per 1-based sheet - 1
    QList<QString> m_sheetNames; // the same
    QString m_stylesPart;
    QString m_calcChainPart;
    bool m_date1904 = false; // the book counts its days from 1904
    Xlsx::TextEscapes m_escapes = Xlsx::TextEscapes::Forbidden; // as its writer's program decodes them
    QHash<int, QHash<quint64, Edit>> m_edits; // sheet -> (row, column) -> edit
    QStringList m_notices;
};
