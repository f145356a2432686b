#include "app/Demo.h"

#include "app/Empresas.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/clsIni.h"

#include <QApplication>
#include <QInputDialog>

namespace Demo {
namespace {
const QString kNombre = QStringLiteral("Demostración");
const QString kTituloDemo = QStringLiteral("Kronvale");
} // namespace

bool Preparar()
{
    clsIni menu;
    menu.ReadFile();
    if (menu.Find(kNombre)) return true;
    bool ok = false;
    const QString pw = QInputDialog::getText(nullptr, kTituloDemo,
                                             QStringLiteral("Contraseña para el usuario ADMINISTRADOR de la empresa de demostración:"),
                                             QLineEdit::Password, QString(), &ok);
    if (!ok || pw.isEmpty()) return false;
    Empresas::Datos d;
    d.nombre = kNombre;
    d.servidor = 1;
    QString error;
    if (!Empresas::AgregarEmpresa(menu, d, QStringLiteral("ADMINISTRADOR"), pw, error)) {
        kv::MsgBox(error, kv::vbCritical, kTituloDemo);
        return false;
    }
    // Catalogues, employees and a month of placed punches from the data generator.
    nConnection c;
    if (!c.openSqlite(d.baseDatos, false, true)) {
        kv::MsgBox(QStringLiteral("No se pudo abrir la empresa de demostración: ") + c.lastError().description, kv::vbCritical, kTituloDemo);
        return false;
    }
    kv::setCompanyConnection(&c);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool cargado = kvbench::cargaDemo();
    QApplication::restoreOverrideCursor();
    kv::setCompanyConnection(nullptr);
    c.close();
    if (!cargado) kv::MsgBox(QStringLiteral("La empresa de demostración quedó sin datos completos."), kv::vbExclamation, kTituloDemo);
    return true;
}

} // namespace Demo
