#include "app/Demo.h"

#include "app/Empresas.h"
#include "core/MsgBox.h"
#include "core/clsIni.h"

#include <QInputDialog>

namespace Demo {
namespace {
const QString kNombre = QStringLiteral("Demostración");
const QString kTitulo = QStringLiteral("Kronvale");
} // namespace

bool Preparar()
{
    clsIni menu;
    menu.ReadFile();
    if (menu.Find(kNombre)) return true;
    bool ok = false;
    const QString pw = QInputDialog::getText(nullptr, kTitulo,
                                             QStringLiteral("Contraseña para el usuario ADMINISTRADOR de la empresa de demostración:"),
                                             QLineEdit::Password, QString(), &ok);
    if (!ok || pw.isEmpty()) return false;
    Empresas::Datos d;
    d.nombre = kNombre;
    d.servidor = 1;
    QString error;
    if (!Empresas::AgregarEmpresa(menu, d, QStringLiteral("ADMINISTRADOR"), pw, error)) {
        kv::MsgBox(error, kv::vbCritical, kTitulo);
        return false;
    }
    return true;
}

} // namespace Demo
