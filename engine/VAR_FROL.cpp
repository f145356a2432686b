#include "engine/VAR_FROL.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/ui/Constructor.h"
#include "engine/DescansosSql.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

VAR_FROL::VAR_FROL(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VAR_FROL"));
    setWindowTitle(QStringLiteral("Cambio de rol por empleado."));
    ui::Constructor b(this);
    nLabel1 = b.etiqueta(this, {"nLabel1"});
    nText2 = b.texto(this, {"nText2", nText::Catalogos, "Rol de descanso.", 0, 0, 0, 0, 2});
    nText2->setCatalogo(QStringLiteral("CATROLES"));
    nText2->setEditPermiteCero(true);
    nCheck1 = b.casilla(this, {"", "Grabar el nuevo rol en catálogo de empleados."});
    nCheck1->setValue(true);
    nCheck1->setEnabled(false);
    nButton1[0] = b.boton(this, {});
    nButton1[0]->setButtonStyle(OkButton);
    nButton1[1] = b.boton(this, {});
    nButton1[1]->setButtonStyle(CancelButton);
    connect(nButton1[0], &nButton::Click, this, [this] {
        m_cancelado = false;
        accept();
    });
    connect(nButton1[1], &nButton::Click, this, [this] {
        m_cancelado = true;
        reject();
    });

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(nLabel1);
    lay->addWidget(nText2);
    lay->addWidget(nCheck1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(nButton1[0]);
    botones->addWidget(nButton1[1]);
    lay->addLayout(botones);
    b.terminar();
    resize(420, 150);
}

bool VAR_FROL::Doit(qint16& rol, bool& grabar, qint16 rolActual, QWidget* parent)
{
    VAR_FROL dlg(parent);
    {
        // Read and let go before the dialog runs: the user's answer is written on this connection.
        nRecordset rs = kv::descansos::abrir(kv::cnn(), QStringLiteral("SELECT ROL_CVE, ROL_DESC FROM [CATALOGO DE ROLES] WHERE ROL_CVE = ?"),
                                             {int(rolActual)}, QStringLiteral("VAR_FROL"), QStringLiteral("Doit"));
        if (rs.ok() && !rs.eof())
            dlg.nLabel1->setCaption(QStringLiteral("Rol actual:  ") + rs.text(QStringLiteral("rol_cve")) + QStringLiteral("  ")
                                    + rs.text(QStringLiteral("rol_desc")));
    }
    dlg.m_cancelado = true;
    dlg.exec();
    if (dlg.m_cancelado) return false;
    rol = qint16(dlg.nText2->Text().toInt());
    grabar = dlg.nCheck1->Value();
    return true;
}
