#pragma once
// Reads old .xls workbooks (BIFF, XlsBiff.h, read only): worksheets by position, cell values by
// row and column (1-based, as Excel numbers them). Values come back as XlsxReader gives them:
// QString, double, bool, QDate / QDateTime / QTime; an invalid QVariant for an empty cell. A
// formula the readers can work out (XlsxFormula.h) reads as its value; any other as the result
// the spreadsheet program stored beside it (XlsBiff.h) when that can be what the sender sees: the
// book was calculated, the writer did not ask for it to be worked out again on opening, and the
// result is of a kind the formula gives. Otherwise the cell reads as empty and problem() names
// it, as XlsxReader does; so is a cell holding an infinite number. A book whose formulas cost
// too much to work out is refused, as XlsxReader refuses it.
#include "core/XlsxFormula.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace XlsBiff {
struct Book;
struct Sheet;
} // namespace XlsBiff

class XlsReader {
public:
    XlsReader();
    explicit XlsReader(const QString& file);
    ~XlsReader();
    XlsReader(const XlsReader&) = delete;
    XlsReader& operator=(const XlsReader&) = delete;

    // Opens the workbook and selects its first sheet; false (and error()) when it cannot.
    bool open(const QString& file);
    void close();
    bool isOpen() const { return m_book != nullptr; }
    // The workbook is password-protected (open() fails).
    bool isProtected() const { return m_protected; }
    QString error() const { return m_error; }
    // True when the file starts as an OLE compound file (an .xls, or an encrypted .xlsx).
    static bool isOleFile(const QString& file);

    int sheetCount() const { return int(m_names.size()); }
    QStringList sheetNames() const { return m_names; }
    // 1-based; false (error() names the book) when the book's formulas ran out of their budget.
    bool selectSheet(int index);
    int currentSheet() const { return m_current; }
    QVariant value(int row, int column) const;
    int lastRow() const { return m_rows; }
    int lastColumn() const { return m_columns; }
    // As XlsxReader: the line that tells the user of a formula whose value is not known.
    QString problem(int row, int column) const;
    QStringList problems(int row = 0) const;

    // Writes the workbook as a new .xlsx: every sheet's cell values, formulas (those spelled by
    // XlsBiff, the rest as their results) with their results, merged cells, number formats,
    // fonts, solid fills, borders, alignment, column widths and row heights, the rows and columns
    // hidden, the autofilter with its range and its columns' conditions, days counted from 1904
    // when the book counts them so. The results are this reader's, each with its type, and
    // the copy is saved as calculated: it reads back as the book reads here, a formula whose
    // result is not known saved without one (named as here). A formula neither spelled nor
    // known cannot be copied: false (and error() names its cell), as for any other failure; the
    // file then does not appear.
    bool saveAsXlsx(const QString& file);

private:
    // The value as value() gives it, an error kept as one (Xlsx::CellError).
    QVariant cellValue(int row, int column) const;
    QVariant storedValue(int row, int column) const;
    QVariant storedValue(const XlsBiff::Sheet& sheet, quint64 key) const;
    const XlsBiff::Sheet* biffSheet() const;
    const XlsBiff::Sheet* worksheet(int index) const; // 1-based, as selectSheet counts
    int worksheetIndex(const XlsBiff::Sheet* sheet) const;
    // The values of worksheet `index`'s formula cells (invalid for those in `unknown`), worked
    // out once, after the sheets its formulas read whose formulas hold no result to trust; false
    // when the book's budget ran out. Those of a sheet worked out for another's are kept (keep).
    bool resolve(int index, QHash<quint64, QVariant>& values, QList<quint64>& unknown, bool keep = false);

    bool m_protected = false;
    bool m_refused = false; // the book's formulas ran out of their budget
    QString m_error;
    QString m_file;
    QStringList m_names;
    int m_current = 0;
    int m_rows = 0, m_columns = 0;
    std::unique_ptr<XlsBiff::Book> m_book;
    QHash<quint64, QVariant> m_formulas; // the current sheet's formula cells and their values
    QHash<quint64, QString> m_problems;
    Xlsx::WorkbookFormulas m_work;
    struct Resolved {
        QHash<quint64, QVariant> values;
        QSet<quint64> unknown;
    };
    QHash<int, Resolved> m_resolved; // per worksheet worked out
    QSet<int> m_resolving;           // worksheets being worked out, waiting on others
    bool m_outOfBudget = false;
};
