#pragma once
// Reads old .xls workbooks (BIFF, libfreexl, read only): sheets by position, cell values by row
// and column (1-based, as Excel numbers them). Values come back as XlsxReader gives them:
// QString, double, QDate / QDateTime / QTime; an invalid QVariant for an empty cell.
#include <QString>
#include <QStringList>
#include <QVariant>

class XlsReader {
public:
    XlsReader() = default;
    explicit XlsReader(const QString& file) { open(file); }
    ~XlsReader() { close(); }
    XlsReader(const XlsReader&) = delete;
    XlsReader& operator=(const XlsReader&) = delete;

    // Opens the workbook and selects its first sheet; false (and error()) when it cannot.
    bool open(const QString& file);
    void close();
    bool isOpen() const { return m_h != nullptr; }
    // The workbook is password-protected (open() fails).
    bool isProtected() const { return m_protected; }
    QString error() const { return m_error; }
    // True when the file starts as an OLE compound file (an .xls, or an encrypted .xlsx).
    static bool isOleFile(const QString& file);

    int sheetCount() const { return int(m_names.size()); }
    QStringList sheetNames() const { return m_names; }
    bool selectSheet(int index); // 1-based
    int currentSheet() const { return m_current; }
    QVariant value(int row, int column) const;
    int lastRow() const { return m_rows; }
    int lastColumn() const { return m_columns; }

private:
    const void* m_h = nullptr;
    bool m_protected = false;
    QString m_error;
    QStringList m_names;
    int m_current = 0;
    int m_rows = 0, m_columns = 0;
};
