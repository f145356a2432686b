#pragma once
// Writes .xlsx workbooks (libxlsxwriter) for the program's exports. Rows and columns are
// 1-based as in Excel. The file appears only when save() succeeds: it is written under a
// temporary name and moved into place, so a failed export leaves no half-written workbook.
#include <QColor>
#include <QHash>
#include <QPair>
#include <QString>
#include <QVariant>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

class XlsxWriter {
public:
    struct Style {
        QString numberFormat; // Excel format code, e.g. "#,##0.00", "dd/mm/yyyy"
        bool bold = false;
        QColor fill;          // solid background when valid
        bool border = false;  // thin border on the four sides
        // Lines on single sides (libxlsxwriter border styles: 1 thin, 2 medium, 5 thick...);
        // a side given here wins over border.
        int left = 0, right = 0, top = 0, bottom = 0;
        bool hasSides() const { return left || right || top || bottom; }
        // Font and alignment; 0, empty or invalid keep the workbook's default.
        bool italic = false, underline = false, wrap = false;
        double fontSize = 0;
        QString fontName;
        QColor fontColor;
        int horizontal = 0; // libxlsxwriter LXW_ALIGN_LEFT, _CENTER, _RIGHT ...
        int vertical = 0;   // LXW_ALIGN_VERTICAL_TOP, _BOTTOM, _CENTER ...
        bool hasFont() const
        {
            return italic || underline || wrap || fontSize > 0 || !fontName.isEmpty() || fontColor.isValid() || horizontal || vertical;
        }
    };

    // A condition of an autofilter's column: `op` "=", "<>", "<", "<=", ">" or ">=" against a
    // number or a text (wildcards * and ? in an = or <>), or "blanks" / "nonblanks".
    struct FilterRule {
        QString op;
        QVariant value;
    };
    // A column's conditions (one or two; with two, both or either: `either`).
    struct FilterColumn {
        int column = 0; // of the sheet, 1-based
        QList<FilterRule> rules;
        bool either = false;
    };

    explicit XlsxWriter(const QString& file);
    ~XlsxWriter(); // an unsaved workbook is discarded
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    // Adds a sheet and makes it current (an empty name gives "Hoja1", "Hoja2"...).
    bool addSheet(const QString& name = QString());
    // Writes a value into the current sheet (a first sheet is added when there is none):
    // text, numbers, bool, QDate / QDateTime / QTime (as Excel dates, formatted unless the style
    // gives a format), an error (Xlsx::CellError); an empty or null value writes a blank cell
    // only when styled.
    bool setCell(int row, int column, const QVariant& value, const Style& style);
    bool setCell(int row, int column, const QVariant& value);
    // A formula ("SUM(A1:A3)", with or without "=") with the result readers show until the
    // spreadsheet calculates it again: a number, date, text or bool as setCell takes them, an
    // error as Xlsx::CellError (a text that spells one stays a text), each saved with its type;
    // an invalid result shows nothing.
    bool setFormula(int row, int column, const QString& formula, const QVariant& result, const Style& style);
    // The results given to setFormula are the formulas' own (a copy of a calculated book): the
    // book is saved as calculated, and readers and spreadsheet programs take them as they are; a
    // formula given no result is saved without one, the only one left to be worked out. Otherwise
    // (and by default) the book asks to be calculated when opened.
    void setKnownResults(bool known) { m_knownResults = known; }
    // The book counts its days from 1904, as some .xls do: dates are written so. Set before the
    // first cell.
    void setDate1904(bool date1904) { m_date1904 = date1904; }
    // Merges the cells of a range of the current sheet; write the first cell's value after it.
    bool mergeRange(int firstRow, int firstColumn, int lastRow, int lastColumn, const Style& style);
    bool setColumnWidth(int column, double width);
    bool setRowHeight(int row, double height);
    // A row or column of the current sheet hidden or shown, of its height or width (below 0: the
    // default); it reads back so in every spreadsheet, and SUBTOTAL's 101 to 111 leave it out.
    bool setRow(int row, double height, bool hidden);
    bool setColumn(int column, double width, bool hidden);
    // The current sheet's autofilter over the range (its header row first), with the conditions
    // of its columns. The rows the conditions leave out are hidden by setRow: a spreadsheet takes
    // the hidden rows of a filtered range for filtered ones (SUBTOTAL's 1 to 11 leave them out).
    bool setAutoFilter(int firstRow, int firstColumn, int lastRow, int lastColumn, const QList<FilterColumn>& columns = {});
    bool save();
    QString error() const { return m_error; }

private:
    lxw_format* format(const Style& style);
    // The workbook takes a value at the cell (a first sheet added when there is none).
    bool cellReady(int row, int column);
    bool fail(const QString& text);

    // What libxlsxwriter can't write itself, set right in the saved parts: the results of the
    // type it has no call for, and the book's calculation state.
    bool finishParts();

    QString m_file, m_temp;
    bool m_knownResults = false;
    bool m_date1904 = false;
    // Per 1-based sheet, the cells (row << 32 | column) whose formula result is a bool ('b', "1"
    // or "0"), an error ('e', its text) or not known ('u'), written as text results until save.
    QHash<int, QHash<quint64, QPair<char, QString>>> m_typed;
    // Per 1-based sheet, the cells that hold an error (its text), written as numbers until save.
    QHash<int, QHash<quint64, QString>> m_errors;
    // Per 1-based sheet, the cells (a number or a formula's) whose number libxlsxwriter's 16
    // digits do not give back, and the number, written in full at save.
    QHash<int, QHash<quint64, double>> m_exact;
    // Writes a number, or a formula with its number (formula not null), at a cell, and keeps it
    // for save when its 16 digits are not the number.
    int writeNumber(int row, int column, const char* formula, double d, lxw_format* format);
    lxw_workbook* m_wb = nullptr;
    lxw_worksheet* m_ws = nullptr;
    int m_sheets = 0;
    QHash<QString, lxw_format*> m_formats;
    QString m_error;
    bool m_saved = false;
};
