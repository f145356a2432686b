/*
 * Asks for a rotation number in a modal dialog and hands the answer back through Doit. Doit builds
 * the dialog, looks up the current rotation for the heading, runs it and fills the output
 * arguments only on acceptance. The two buttons leave the outcome in m_cancelado, which Doit reads
 * after exec.
 */
#include "engine/VAR_FROL.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/mFormas.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/Constructor.h"
#include "engine/DescansosSql.h"


VAR_FROL::VAR_FROL(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("VAR_FROL"));
    setModal(true);
    setWindowTitle(QStringLiteral("Cambio de rol por empleado."));
    resize(ui::px(5400), ui::px(2500));
    ui::Constructor b(this);
    auto* caption = b.etiqueta(this, {"lblCaption", "Cambio de rol por empleado.", 120, 30, 5000, 300});
    nLabel1 = b.etiqueta(this, {"nLabel1", "", 120, 500, 5100});
    nText2 = b.texto(this, {"nText2", nText::Catalogos, "Rol de descanso.", 1500, 120, 900, 5100, 2});
    nText2->setCatalogo(QStringLiteral("CATROLES"));
    nText2->setEditPermiteCero(true);
    nCheck1 = b.casilla(this, {"nCheck1", "Grabar el nuevo rol en catálogo de empleados.", 120, 1350, 5100});
    nCheck1->setValue(true);
    // Ticked and disabled, so the user sees the setting but cannot change it.
    nCheck1->setEnabled(false);
    nButton1[0] = b.boton(this, {"", "", 2000, 1850, 1500, 420});
    nButton1[0]->setButtonStyle(OkButton);
    nButton1[1] = b.boton(this, {"", "", 3700, 1850, 1500, 420});
    nButton1[1]->setButtonStyle(CancelButton);
    connect(nButton1[0], &nButton::Click, this, [this] {
        m_cancelado = false;
        accept();
    });
    connect(nButton1[1], &nButton::Click, this, [this] {
        m_cancelado = true;
        reject();
    });
    b.terminar();
    mFormas::ResizeForm(this);
    mFormas::DrawForm(this, caption);
    ArrastraForma::instalar(this, caption);
}

bool VAR_FROL::Doit(qint16& rol, bool& grabar, qint16 rolActual, QWidget* parent)
{
    VAR_FROL dlg(parent);
    {
        // Read and let go before the dialog runs: the user's answer is written on this connection.
        nRecordset rs = kv::descansos::abrir(kv::cnn(), QStringLiteral("SELECT ROL_CVE, ROL_DESC FROM [CATALOGO DE ROLES] WHERE ROL_CVE = ?"),
                                             {int(rolActual)}, QStringLiteral("VAR_FROL"), QStringLiteral("Doit"));
        // When the rotation is not found the heading stays empty and the dialog still opens.
        if (rs.ok() && !rs.eof())
            dlg.nLabel1->setCaption(QStringLiteral("Rol actual:  ") + rs.text(QStringLiteral("rol_cve")) + QStringLiteral("  ")
                                    + rs.text(QStringLiteral("rol_desc")));
    }
    // Assumed cancelled until the OK button says otherwise, so leaving with Escape, which presses
    // neither button, also counts as a cancellation.
    dlg.m_cancelado = true;
    dlg.exec();
    if (dlg.m_cancelado) return false;
    // Text that is not a number converts to 0 and is returned as rotation 0.
    rol = qint16(dlg.nText2->Text().toInt());
    grabar = dlg.nCheck1->Value();
    return true;
}
