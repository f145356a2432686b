#pragma once
// Reads .xlsx workbooks (a zip of XML parts) for the program's imports: sheets by name or by
// position, cell values by row and column (1-based, as Excel numbers them), the used range.
//
// Values come back as QVariant: QString for text (shared and inline strings, formula text
// results), double for numbers, bool, QDate / QDateTime / QTime for numbers whose cell format
// is a date or time format; an invalid QVariant for an empty cell. Error cells read as their text
// ("#N/A"), and cell() tells them from a text that spells one. A formula the readers can work out
// (XlsxFormula.h) reads as its value; any other as the result the workbook stored beside it when
// that can be what the sender sees: the book does not ask for its formulas to be worked out again
// on opening (fullCalcOnLoad), it was calculated (a calculating program's calcId, or results that
// are no placeholders) and the result is of a kind the formula gives. Otherwise the cell reads as
// empty and problem() names it: every caller tells the user of such a cell instead of taking it as
// empty. A book whose formulas would cost more than Xlsx::FormulaBudget allows is refused whole:
// the sheet that runs out, and every sheet after, fails to open with error() naming the book.
#include "core/Xlsx.h"
#include "core/XlsxFormula.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class XlsxReader {
public:
    XlsxReader() = default;
    explicit XlsxReader(const QString& file) { open(file); }

    // Opens the workbook and selects its first sheet; false (and error()) when it cannot.
    bool open(const QString& file);
    void close();
    bool isOpen() const { return m_open; }
    // Spanish text of the last failure.
    QString error() const { return m_error; }

    int sheetCount() const { return int(m_sheets.size()); }
    QStringList sheetNames() const;
    // Selects a sheet by 1-based position, or by name (letter case ignored).
    bool selectSheet(int index);
    bool selectSheet(const QString& name);
    int currentSheet() const { return m_current; } // 1-based, 0 when none
    QString sheetName() const;
    // The book counts its days from 1904: a plain number a column takes as a day is read so.
    bool date1904() const { return m_date1904; }

    QVariant value(int row, int column) const;
    // As value(), with an error as Xlsx::CellError: a text that spells an error stays a text.
    QVariant cell(int row, int column) const;
    // Numbers read as the book stores them, whatever their cell's format (no dates or times), for
    // a writer that puts values back; set before open().
    void setPlainNumbers(bool plain) { m_plainNumbers = plain; }
    // The book's stored results are this program's own, each worked out over the values beside
    // it: every one is trusted, whatever the workbook asks of a spreadsheet on opening. Set
    // before open().
    void setOwnResults(bool own) { m_ownResults = own; }
    // A part read from here instead of the file (a sheet edited and not yet saved); a sheet
    // selected after reads it, the current one included.
    void setPart(const QString& part, const QByteArray& xml);
    // The sheets (1-based) holding formulas that a formula of the current sheet read while they
    // had no result yet: it is known once theirs are.
    QList<int> waitingFor() const { return m_waitingFor; }
    // The value as text: numbers without a needless ".0", dates dd/MM/yyyy, times HH:mm:ss.
    QString text(int row, int column) const;
    // The line that tells the user a cell holds a formula whose value is not known ("La celda F5
    // de la hoja ... tiene una fórmula sin resultado guardado..."); empty for every other cell.
    QString problem(int row, int column) const;
    // Those lines for the current sheet in row order, or for one row when row > 0.
    QStringList problems(int row = 0) const;
    // Used range of the current sheet: cells that hold a value or a formula problem. All 0 for
    // an empty sheet.
    int firstRow() const { return m_firstRow; }
    int lastRow() const { return m_lastRow; }
    int firstColumn() const { return m_firstCol; }
    int lastColumn() const { return m_lastCol; }

private:
    struct Sheet {
        QString name;
        QString part; // path inside the zip
    };
    bool readPart(const QString& part, QByteArray& data, bool required);
    bool loadSheet(int index);
    // Works out sheet `index`'s formulas (its `cells` and `formulas` as parseSheet reads them),
    // after the sheets they read whose formulas hold no result to trust; false when the book's
    // budget ran out. `hidden`: its hidden rows as parseSheet reads them.
    bool resolve(int index, QHash<quint64, QVariant>& cells, QHash<quint64, Xlsx::SavedFormula>& formulas,
                 QHash<quint64, QVariant>& worked, QList<quint64>& unknown, const Xlsx::HiddenRows& hidden);
    // The cells of sheet `index`: values, and formulas with their saved results; its hidden rows
    // too when asked for.
    bool parseSheet(int index, QHash<quint64, QVariant>& cells, QHash<quint64, Xlsx::SavedFormula>& formulas,
                    Xlsx::HiddenRows* hidden = nullptr);
    // Xlsx::bookCalculated for this book (`formulas` are sheet `index`'s), decided once.
    bool bookCalculated(int index, const QHash<quint64, Xlsx::SavedFormula>& formulas);
    // Some formula of the book holds a result that is no placeholder.
    bool bookHoldsResults(int index, const QHash<quint64, Xlsx::SavedFormula>& formulas);
    static quint64 key(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }

    QString m_file;
    void* m_zip = nullptr;
    bool m_open = false;
    QString m_error;
    bool m_date1904 = false;
    Xlsx::TextEscapes m_escapes = Xlsx::TextEscapes::Forbidden; // as the book's writer's program decodes them
    bool m_plainNumbers = false;
    bool m_ownResults = false;
    QHash<QString, QByteArray> m_givenParts;
    QList<int> m_waitingFor;
    bool m_recalculate = false;        // the book asks for every formula to be worked out on opening
    bool m_engineMark = false;        // a calculating program named its engine (calcId), or the book is the program's own copy
    std::optional<bool> m_calculated; // a calculating program saved the book; not known until needed
    std::optional<bool> m_holdsResults;
    struct Resolved {
        QHash<quint64, QVariant> values;
        QSet<quint64> unknown;
    };
    QHash<int, Resolved> m_resolved; // per sheet worked out for another's formulas
    QSet<int> m_resolving;           // sheets being worked out, waiting on others
    bool m_outOfBudget = false;
    QList<Sheet> m_sheets;
    QStringList m_shared;
    QList<int> m_styleKind; // per cell style: 0 plain, 1 date, 2 time, 3 date and time
    int m_current = 0;
    QHash<quint64, QVariant> m_cells;
    QHash<quint64, QString> m_problems;
    Xlsx::WorkbookFormulas m_work;
    bool m_refused = false;            // the book's formulas ran out of their budget
    int m_firstRow = 0, m_lastRow = 0, m_firstCol = 0, m_lastCol = 0;

public:
    ~XlsxReader() { close(); }
    XlsxReader(const XlsxReader&) = delete;
    XlsxReader& operator=(const XlsxReader&) = delete;
};
