#include "engine/UT_COPIARTURNO.h"

#include "controls/nButton.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/mFormas.h"
#include "engine/ArrastraForma.h"
#include "engine/CamposVentana.h"

namespace {
using CamposVentana::px;
} // namespace

void UT_COPIARTURNO::Doit(qint16& p_iTurno, bool& p_bCancel, QWidget* parent)
{
    UT_COPIARTURNO dlg(parent);
    dlg.preparar(p_iTurno);
    dlg.exec();
    p_bCancel = dlg.cancelado();
    if (!p_bCancel) p_iTurno = dlg.elegido();
}

UT_COPIARTURNO::UT_COPIARTURNO(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("UT_COPIARTURNO"));
    setModal(true);
    setWindowTitle(QStringLiteral("Copiar horario de otro turno"));
    resize(px(5400), px(2400));
    auto* titulo = new nLabel(this);
    titulo->setCaption(QStringLiteral("Copiar horario de otro turno"));
    titulo->setGeometry(px(120), px(30), px(5000), px(300));
    auto* texto = new nLabel(this);
    texto->setCaption(QStringLiteral("Seleccione el turno del cual quiere copiar el horario"));
    texto->setGeometry(px(120), px(600), px(5100), px(255));
    m_turno = new nText(this);
    m_turno->setObjectName(QStringLiteral("nText1"));
    m_turno->setEdit(nText::Catalogos);
    m_turno->setCatalogo(QStringLiteral("TURNOS"));
    m_turno->setMaxLength(3);
    m_turno->setCaption(QStringLiteral("Turno"));
    m_turno->setCaptionWidth(900);
    m_turno->setGeometry(px(120), px(1000), px(5100), px(285));
    const QString textos[2] = {QStringLiteral("&Aceptar"), QStringLiteral("&Cancelar")};
    for (int i = 0; i < 2; ++i) {
        auto* b = new nButton(this);
        b->setCaption(textos[i]);
        b->setGeometry(px(2000 + 1700 * i), px(1700), px(1500), px(420));
        connect(b, &nButton::Click, this, [this, i] { Command_Click(i); });
    }
    mFormas::ResizeForm(this);
    mFormas::DrawForm(this);
    ArrastraForma::instalar(this, titulo);
}

void UT_COPIARTURNO::preparar(qint16 turno)
{
    m_turno->setCatRestriccion(QStringLiteral("Clave<>") + QString::number(turno));
    m_turno->setText(0);
}

void UT_COPIARTURNO::Command_Click(int index)
{
    if (index != 0) {
        m_cancel = true;
        reject();
        return;
    }
    const int t = m_turno->Text().toInt();
    if (t == 0) {
        kv::MsgBox(QStringLiteral("No ha seleccionado el turno."), kv::vbExclamation);
        m_turno->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_elegido = qint16(t);
    m_cancel = false;
    accept();
}
