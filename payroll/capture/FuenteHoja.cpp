/*
 * Opens a workbook for reading behind the FuenteHoja interface, whichever of the two Excel formats
 * it holds. abrirFuenteHoja() picks the class from the file's first bytes, not from its extension.
 * The .xlsx source can also write cells back, through an editor kept apart from the reader; the
 * .xls source only reads. Sheet numbers start at 1 in both.
 */
#include "payroll/capture/FuenteHoja.h"

#include "core/XlsxEditor.h"
#include "core/XlsReader.h"
#include "core/XlsxReader.h"

#include <QFile>

namespace kv::payroll {

namespace {

class FuenteXlsx : public FuenteHoja {
public:
    explicit FuenteXlsx(const QString& archivo) : m_archivo(archivo), m_lector(archivo) {}
    bool abierta() const { return m_lector.isOpen(); }
    QString error() const override { return m_lector.error(); }
    int hojas() const override { return m_lector.sheetCount(); }
    QString nombre(int hoja) const override { return m_lector.sheetNames().value(hoja - 1); }
    bool seleccionar(int hoja) override { return m_lector.selectSheet(hoja); }
    QVariant valor(int fila, int columna) const override { return m_lector.value(fila, columna); }
    QString problema(int fila, int columna) const override { return m_lector.problem(fila, columna); }
    QStringList problemas(int fila) const override { return m_lector.problems(fila); }
    bool escribible() const override { return true; }
    bool escribir(int hoja, int fila, int columna, const QString& texto) override
    {
        // The editor is made at the first write, so a workbook that is only read never gets one;
        // guardar() and avisos() take its absence as nothing to do.
        if (!m_editor && !(m_editor = std::make_unique<XlsxEditor>(m_archivo))->isOpen()) return false;
        return m_editor->setCell(hoja, fila, columna, texto);
    }
    bool guardar(QString& error) override
    {
        if (!m_editor || m_editor->save()) return true;
        error = m_editor->error();
        return false;
    }
    QStringList avisos() const override { return m_editor ? m_editor->notices() : QStringList(); }

private:
    QString m_archivo;
    XlsxReader m_lector;
    std::unique_ptr<XlsxEditor> m_editor;
};

class FuenteXls : public FuenteHoja {
public:
    // True when open; contrasena when the workbook is protected.
    bool abrir(const QString& archivo, bool& contrasena)
    {
        const bool ok = m_lector.open(archivo);
        // Asked even when the opening failed, so the caller can tell a protected workbook from one
        // refused for another reason.
        contrasena = m_lector.isProtected();
        return ok;
    }
    int hojas() const override { return m_lector.sheetCount(); }
    QString nombre(int hoja) const override { return m_lector.sheetNames().value(hoja - 1); }
    bool seleccionar(int hoja) override { return m_lector.selectSheet(hoja); }
    QString error() const override { return m_lector.error(); }
    QVariant valor(int fila, int columna) const override { return m_lector.value(fila, columna); }
    QString problema(int fila, int columna) const override { return m_lector.problem(fila, columna); }
    QStringList problemas(int fila) const override { return m_lector.problems(fila); }
    bool escribible() const override { return false; }
    bool escribir(int, int, int, const QString&) override { return false; }
    // Nothing is ever written into an .xls (a workbook that needs marks is refused before the
    // reading), so there is nothing to save.
    bool guardar(QString&) override { return true; }
    QStringList avisos() const override { return {}; }

private:
    XlsReader m_lector;
};

} // namespace

// fuente is set only on success; on the other exits it stays empty and contrasena or error says
// why.
AperturaHoja abrirFuenteHoja(const QString& archivo)
{
    AperturaHoja a;
    QFile f(archivo);
    QByteArray cabeza;
    // A file that cannot be opened leaves cabeza empty and falls through to the .xlsx reader,
    // which then supplies the error.
    if (f.open(QIODevice::ReadOnly)) cabeza = f.read(8);
    if (cabeza.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"))) {
        // An encrypted .xlsx is an OLE file holding the encrypted package.
        f.seek(0);
        const QByteArray todo = f.read(1 << 20);
        // The name is stored as UTF-16, so its 14 letters take 28 bytes; the length is given
        // because the literal holds zero bytes. Only the first 1,048,576 bytes are searched.
        const QByteArray marca = QByteArray::fromRawData("E\0n\0c\0r\0y\0p\0t\0i\0o\0n\0I\0n\0f\0o\0", 28);
        if (todo.contains(marca)) {
            a.contrasena = true;
            return a;
        }
        auto xls = std::make_unique<FuenteXls>();
        const bool abierto = xls->abrir(archivo, a.contrasena);
        // Tested before abierto, so a protected workbook comes back with contrasena set and no
        // error text.
        if (a.contrasena) return a;
        if (!abierto) {
            a.error = xls->error();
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
