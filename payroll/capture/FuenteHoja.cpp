#include "payroll/capture/FuenteHoja.h"

#include "core/XlsxEditor.h"
#include "core/XlsxReader.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <freexl.h>

namespace kv::payroll {

namespace {

class FuenteXlsx : public FuenteHoja {
public:
    explicit FuenteXlsx(const QString& archivo) : m_archivo(archivo), m_lector(archivo) {}
    bool abierta() const { return m_lector.isOpen(); }
    QString error() const { return m_lector.error(); }
    int hojas() const override { return m_lector.sheetCount(); }
    QString nombre(int hoja) const override { return m_lector.sheetNames().value(hoja - 1); }
    bool seleccionar(int hoja) override { return m_lector.selectSheet(hoja); }
    QVariant valor(int fila, int columna) const override { return m_lector.value(fila, columna); }
    bool escribible() const override { return true; }
    bool escribir(int fila, int columna, const QString& texto) override
    {
        if (!m_editor && !(m_editor = std::make_unique<XlsxEditor>(m_archivo))->isOpen()) return false;
        return m_editor->setCell(m_lector.currentSheet(), fila, columna, texto);
    }
    bool guardar(QString& error) override
    {
        if (!m_editor || m_editor->save()) return true;
        error = m_editor->error();
        return false;
    }

private:
    QString m_archivo;
    XlsxReader m_lector;
    std::unique_ptr<XlsxEditor> m_editor;
};

class FuenteXls : public FuenteHoja {
public:
    ~FuenteXls() override
    {
        if (m_h) freexl_close(m_h);
    }
    // FREEXL_OK, or the library's error; contrasena when the workbook is protected.
    int abrir(const QString& archivo, bool& contrasena)
    {
        const int rc = freexl_open(QFile::encodeName(archivo).constData(), &m_h);
        if (rc != FREEXL_OK) return rc;
        unsigned int info = 0;
        if (freexl_get_info(m_h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
            contrasena = true;
            return rc;
        }
        if (freexl_get_info(m_h, FREEXL_BIFF_SHEET_COUNT, &info) == FREEXL_OK) m_hojas = int(info);
        for (int i = 0; i < m_hojas; ++i) {
            const char* n = nullptr;
            freexl_get_worksheet_name(m_h, unsigned(i), &n);
            m_nombres << QString::fromUtf8(n ? n : "");
        }
        return rc;
    }
    int hojas() const override { return m_hojas; }
    QString nombre(int hoja) const override { return m_nombres.value(hoja - 1); }
    bool seleccionar(int hoja) override
    {
        m_filas = 0;
        m_columnas = 0;
        if (hoja < 1 || hoja > m_hojas || freexl_select_active_worksheet(m_h, unsigned(hoja - 1)) != FREEXL_OK) return false;
        unsigned int filas = 0;
        unsigned short columnas = 0;
        if (freexl_worksheet_dimensions(m_h, &filas, &columnas) != FREEXL_OK) return false;
        m_filas = int(filas);
        m_columnas = columnas;
        return true;
    }
    QVariant valor(int fila, int columna) const override
    {
        if (fila < 1 || columna < 1 || fila > m_filas || columna > m_columnas) return {};
        FreeXL_CellValue v{};
        if (freexl_get_cell_value(m_h, unsigned(fila - 1), static_cast<unsigned short>(columna - 1), &v) != FREEXL_OK) return {};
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
    bool escribible() const override { return false; }
    bool escribir(int, int, const QString&) override { return false; }
    bool guardar(QString& error) override
    {
        error = QStringLiteral("Un libro .xls no se puede modificar.");
        return false;
    }

private:
    const void* m_h = nullptr;
    int m_hojas = 0;
    QStringList m_nombres;
    int m_filas = 0, m_columnas = 0;
};

} // namespace

AperturaHoja abrirFuenteHoja(const QString& archivo)
{
    AperturaHoja a;
    QFile f(archivo);
    QByteArray cabeza;
    if (f.open(QIODevice::ReadOnly)) cabeza = f.read(8);
    if (cabeza.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"))) {
        // An encrypted .xlsx is an OLE file holding the encrypted package.
        f.seek(0);
        const QByteArray todo = f.read(1 << 20);
        const QByteArray marca = QByteArray::fromRawData("E\0n\0c\0r\0y\0p\0t\0i\0o\0n\0I\0n\0f\0o\0", 28);
        if (todo.contains(marca)) {
            a.contrasena = true;
            return a;
        }
        auto xls = std::make_unique<FuenteXls>();
        const int rc = xls->abrir(archivo, a.contrasena);
        if (a.contrasena) return a;
        if (rc != FREEXL_OK) {
            a.error = QStringLiteral("El archivo '%1' no es un libro de Excel o está dañado.").arg(archivo);
            return a;
        }
        a.fuente = std::move(xls);
        return a;
    }
    auto xlsx = std::make_unique<FuenteXlsx>(archivo);
    if (!xlsx->abierta()) {
        a.error = xlsx->error();
        return a;
    }
    a.fuente = std::move(xlsx);
    return a;
}

} // namespace kv::payroll
