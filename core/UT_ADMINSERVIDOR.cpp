/*
 * Obtains a database server account for one operation, from an installed answerer or else from a
 * modal dialog. pideAdministradorServidor chooses the source, copies the fields into the caller's
 * structure and reports whether an account was given.
 */
#include "core/UT_ADMINSERVIDOR.h"

#include "controls/nButton.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/MsgBoxCaja.h"
#include "core/ui/Constructor.h"

namespace kv {

namespace {
// Shared by the whole process; setting an empty function brings the dialog back.
AdministradorAnswerer g_answerer;
}

void setAdministradorAnswerer(AdministradorAnswerer answerer)
{
    g_answerer = std::move(answerer);
}

bool pideAdministradorServidor(const QString& motivo, CuentaServidor& cuenta)
{
    // Emptied first, so a cancelled request cannot leave an earlier account in the caller's
    // structure.
    cuenta = {};
    if (g_answerer) return g_answerer(motivo, cuenta);
    if (!hayPantalla()) return false;
    UT_ADMINSERVIDOR dlg(motivo, duenoDeCaja());
    if (dlg.exec() != QDialog::Accepted) return false;
    cuenta.usuario = dlg.usuario()->Text().toString().trimmed();
    // The password is not trimmed, unlike user and database, because spaces may be part of it.
    cuenta.clave = dlg.clave()->Text().toString();
    cuenta.base = dlg.base()->Text().toString().trimmed();
    dlg.clave()->setText(QString());
    // Accepting with a blank user counts as not given, although the password and database may
    // already be filled in. Callers must go by the return value, not by the contents of cuenta.
    return !cuenta.usuario.isEmpty();
}

} // namespace kv

UT_ADMINSERVIDOR::UT_ADMINSERVIDOR(const QString& motivo, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UT_ADMINSERVIDOR"));
    setModal(true);
    setWindowTitle(QStringLiteral("Administrador del servidor"));
    ui::Constructor b(this);
    m_motivo = b.etiqueta(this, {QStringLiteral("lblMotivo"), motivo, 120, 120, 6000, 1200});
    m_usuario = b.texto(this, {QStringLiteral("txtUsuario"), 0, QStringLiteral("Usuario"), 1500, 120, 1440, 4500, 63});
    m_clave = b.texto(this, {QStringLiteral("txtClave"), 0, QStringLiteral("Contraseña"), 1500, 120, 1800, 4500, 255});
    m_clave->setPasswordChar(QStringLiteral("*"));
    m_base = b.texto(this, {QStringLiteral("txtBase"), 0, QStringLiteral("Base de datos"), 1500, 120, 2160, 4500, 63});
    // Only a starting value: the user can clear it, and base is then returned empty.
    m_base->setText(QStringLiteral("postgres"));
    m_base->setToolTip(QStringLiteral("La base de datos de mantenimiento del servidor, no la de la empresa."));
    m_aceptar = b.boton(this, {QStringLiteral("cmdAceptar"), QStringLiteral("&Aceptar"), 3120, 2640, 1440, 390});
    m_cancelar = b.boton(this, {QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"), 4680, 2640, 1440, 390});
    connect(m_aceptar, &nButton::Click, this, &QDialog::accept);
    connect(m_cancelar, &nButton::Click, this, &QDialog::reject);
    b.terminar();
    m_usuario->setFocus(Qt::OtherFocusReason);
}
