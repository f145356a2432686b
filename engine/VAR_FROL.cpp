#include "engine/VAR_FROL.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/ui/CamposVentana.h"
#include "core/Db.h"
#include "engine/DescansosSql.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

VAR_FROL::VAR_FROL(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VAR_FROL"));
    setWindowTitle(QStringLiteral("Cambio de rol por empleado."));
    nLabel1 = new nLabel(this);
    nLabel1->setObjectName(QStringLiteral("nLabel1"));
    nText2 = new nText(this);
    nText2->setObjectName(QStringLiteral("nText2"));
    nText2->setCaption(QStringLiteral("Rol de descanso."));
    nText2->setEdit(nText::Catalogos);
    nText2->setCatalogo(QStringLiteral("CATROLES"));
    nText2->setMaxLength(2);
    nText2->setEditPermiteCero(true);
    nCheck1 = new nCheck(this);
    nCheck1->setCaption(QStringLiteral("Grabar el nuevo rol en catalogo de empleados."));
    nCheck1->setValue(true);
    nCheck1->setEnabled(false);
    nButton1[0] = new nButton(this);
    nButton1[0]->setButtonStyle(OkButton);
    nButton1[1] = new nButton(this);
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
    CamposVentana::ajustar(this);
    resize(420, 150);
}

bool VAR_FROL::Doit(qint16& rol, bool& grabar, qint16 rolActual, QWidget* parent)
{
    VAR_FROL dlg(parent);
    nRecordset rs = kv::descansos::abrir(kv::cnn(), QStringLiteral("SELECT ROL_CVE, ROL_DESC FROM [CATALOGO DE ROLES] WHERE ROL_CVE = ?"),
                                         {int(rolActual)}, QStringLiteral("VAR_FROL"), QStringLiteral("Doit"));
    if (rs.ok() && !rs.eof())
        dlg.nLabel1->setCaption(QStringLiteral("Rol actual:  ") + rs.text(QStringLiteral("rol_cve")) + QStringLiteral("  ")
                                + rs.text(QStringLiteral("rol_desc")));
    dlg.m_cancelado = true;
    dlg.exec();
    if (dlg.m_cancelado) return false;
    rol = qint16(dlg.nText2->Text().toInt());
    grabar = dlg.nCheck1->Value();
    return true;
}
