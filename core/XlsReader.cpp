#include "core/XlsReader.h"

#include <QDateTime>
#include <QFile>
#include <freexl.h>

bool XlsReader::isOleFile(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(8) == QByteArray::fromHex("D0CF11E0A1B11AE1");
}

bool XlsReader::open(const QString& file)
{
    close();
    const int rc = freexl_open(QFile::encodeName(file).constData(), &m_h);
    if (rc != FREEXL_OK) {
        if (m_h) freexl_close(m_h);
        m_h = nullptr;
        m_error = QStringLiteral("El archivo '%1' no es un libro de Excel o está dañado.").arg(file);
        return false;
    }
    unsigned int info = 0;
    if (freexl_get_info(m_h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        close();
        m_protected = true;
        m_error = QStringLiteral("El archivo '%1' está protegido con contraseña.").arg(file);
        return false;
    }
    unsigned int sheets = 0;
    freexl_get_info(m_h, FREEXL_BIFF_SHEET_COUNT, &sheets);
    for (unsigned int i = 0; i < sheets; ++i) {
        const char* n = nullptr;
        freexl_get_worksheet_name(m_h, i, &n);
        m_names << QString::fromUtf8(n ? n : "");
    }
    if (!m_names.isEmpty()) selectSheet(1);
    return true;
}

void XlsReader::close()
{
    if (m_h) freexl_close(m_h);
    m_h = nullptr;
    m_protected = false;
    m_error.clear();
    m_names.clear();
    m_current = m_rows = m_columns = 0;
}

bool XlsReader::selectSheet(int index)
{
    m_current = m_rows = m_columns = 0;
    if (!m_h || index < 1 || index > sheetCount() || freexl_select_active_worksheet(m_h, unsigned(index - 1)) != FREEXL_OK)
        return false;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(m_h, &rows, &columns) != FREEXL_OK) return false;
    m_current = index;
    m_rows = int(rows);
    m_columns = columns;
    return true;
}

QVariant XlsReader::value(int row, int column) const
{
    if (!m_current || row < 1 || column < 1 || row > m_rows || column > m_columns) return {};
    FreeXL_CellValue v{};
    if (freexl_get_cell_value(m_h, unsigned(row - 1), static_cast<unsigned short>(column - 1), &v) != FREEXL_OK) return {};
    switch (v.type) {
    case FREEXL_CELL_INT: return double(v.value.int_value);
    case FREEXL_CELL_DOUBLE: return v.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: return QString::fromUtf8(v.value.text_value);
    case FREEXL_CELL_DATE: return QDate::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("yyyy-MM-dd"));
    case FREEXL_CELL_DATETIME:
        return QDateTime::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FREEXL_CELL_TIME: return QTime::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("HH:mm:ss"));
    default: return {};
    }
}
