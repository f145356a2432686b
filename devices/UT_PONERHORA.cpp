#include "devices/UT_PONERHORA.h"

#include "controls/nButton.h"
#include "controls/nText.h"
#include "core/mFormas.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/CamposVentana.h"

#include <QSpinBox>
#include <QTime>

namespace kv::devices {

namespace {
using CamposVentana::px;
}

UT_PONERHORA::UT_PONERHORA(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("UT_PONERHORA"));
    setModal(true);
    setWindowTitle(QStringLiteral("Cambiar hora a reloj"));
    resize(px(4800), px(2460));

    nText1 = new nText(this);
    nText1->setEdit(nText::hora);
    nText1->setCaption(QStringLiteral("Hora actual:"));
    nText1->setCaptionWidth(1600);
    nText1->setEnabled(false);
    nText1->setText(QTime::currentTime());
    nText1->setGeometry(px(240), px(600), px(2700), px(315));

    nText2 = new nText(this);
    nText2->setEdit(nText::numeros);
    nText2->setEditNumeroNegativo(true);
    nText2->setEditNumeroShowCero(true);
    nText2->setCaption(QStringLiteral("Desfase de horas"));
    nText2->setCaptionWidth(1600);
    nText2->setText(0);
    nText2->setGeometry(px(240), px(1020), px(2700), px(315));
    UpDown1 = new QSpinBox(this);
    UpDown1->setRange(-23, 23); // a day either way covers every time zone
    UpDown1->setGeometry(px(3000), px(1020), px(900), px(315));
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int h) { nText2->setText(h); });

    for (int i = 0; i < 2; ++i) {
        nButton1[i] = new nButton(this);
        nButton1[i]->setCaption(i == 0 ? QStringLiteral("Aceptar") : QStringLiteral("Cancelar"));
        nButton1[i]->setGeometry(px(1920 + i * 1440), px(1740), px(1215), px(375));
        connect(nButton1[i], &nButton::Click, this, [this, i] { nButton1_Click(i); });
    }
    // The frame paints the caption band with the title; the band lies in the dragging zone.
    mFormas::DrawForm(this);
    ArrastraForma::instalar(this);
}

bool UT_PONERHORA::Doit(double& p_bHoras, QWidget* parent)
{
    UT_PONERHORA w(parent);
    w.exec();
    if (w.cancelado()) return false;
    p_bHoras = w.horas();
    return true;
}

void UT_PONERHORA::nButton1_Click(int index)
{
    m_cancelado = index != 0;
    if (!m_cancelado) m_horas = nText2->Text().toDouble();
    if (m_cancelado) reject();
    else accept();
}

} // namespace kv::devices
