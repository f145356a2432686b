/*
 * Shows a notice and tells the caller whether it should be suppressed from now on. Doit either
 * passes the question to kv::MsgBox or runs the dialog modally and reads its check box; storing
 * the choice is left to the caller.
 */
#include "core/UT_FORMAMENSAJE.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nLabel.h"
#include "core/MsgBox.h"
#include "core/MsgBoxCaja.h"
#include "core/mFormas.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/Constructor.h"

#include <QShowEvent>

bool UT_FORMAMENSAJE::Doit(const QString& texto, QWidget* parent)
{
    const QString t = texto.trimmed();
    if (kv::hasMsgBoxAnswerer() || !kv::hayPantalla())
        return kv::MsgBox(t, kv::vbOKOnly | kv::vbInformation | kv::vbCasillaNoMostrar, QStringLiteral("Kronvale")) ==
               kv::vbNoMostrar;
    if (!parent) parent = kv::duenoDeCaja();
    UT_FORMAMENSAJE dlg(t, parent);
    dlg.exec();
    // The result of exec() is not consulted: a ticked box counts even if the dialog was closed
    // with Escape.
    return dlg.noMostrar();
}

// The window has no frame, so the label titulo stands in for the title bar and is handed to
// ArrastraForma.
UT_FORMAMENSAJE::UT_FORMAMENSAJE(const QString& texto, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("UT_FORMAMENSAJE"));
    setModal(true);
    setWindowTitle(QStringLiteral("Kronvale"));
    ui::Constructor b(this);
    auto* titulo = b.etiqueta(this, {"Label1", "Kronvale", 120, 60, 5800, 300});
    m_mensaje = b.etiqueta(this, {"lblMensaje", texto.trimmed(), 120, 480, 5800, 1500});
    m_casilla = b.casilla(this, {"Check1", "No volver a mostrar este mensaje", 120, 2100, 3600});
    m_aceptar = b.boton(this, {"Command1", "&Aceptar", 4420, 2040, 1500, 420});
    connect(m_aceptar, &nButton::Click, this, [this] { Command_Click(); });
    b.terminar();
    mFormas::ResizeForm(this);
    mFormas::DrawForm(this);
    ArrastraForma::instalar(this, titulo);
    m_aceptar->setFocus(Qt::OtherFocusReason);
}

// Spontaneous show events come from the window system, for example on restoring a minimised
// window. They are left out so that the window is not moved again.
void UT_FORMAMENSAJE::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // over the window that raised it, as the program's boxes are
    if (!e->spontaneous()) kv::centrarSobreDueno(this);
}

void UT_FORMAMENSAJE::Command_Click()
{
    accept();
}

bool UT_FORMAMENSAJE::noMostrar() const
{
    return m_casilla->Value();
}
