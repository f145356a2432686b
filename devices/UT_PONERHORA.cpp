#include "devices/UT_PONERHORA.h"

#include "controls/nButton.h"
#include "controls/nText.h"
#include "core/mFormas.h"
#include "engine/ArrastraForma.h"

#include <QSpinBox>
#include <QTime>

namespace kv::devices {

namespace {
constexpr int tw(int twips) { return twips / 15; }
}

UT_PONERHORA::UT_PONERHORA(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("UT_PONERHORA"));
    setModal(true);
    setWindowTitle(QStringLiteral("Cambiar hora a reloj"));
    resize(tw(4800), tw(2460));

    nText1 = new nText(this);
    nText1->setEdit(nText::hora);
    nText1->setCaption(QStringLiteral("Hora actual:"));
    nText1->setCaptionWidth(1600);
    nText1->setEnabled(false);
    nText1->setText(QTime::currentTime());
    nText1->setGeometry(tw(240), tw(600), tw(2700), tw(315));

    nText2 = new nText(this);
    nText2->setEdit(nText::numeros);
    nText2->setEditNumeroNegativo(true);
    nText2->setEditNumeroShowCero(true);
    nText2->setCaption(QStringLiteral("Desfase de horas"));
    nText2->setCaptionWidth(1600);
    nText2->setText(0);
    nText2->setGeometry(tw(240), tw(1020), tw(2700), tw(315));
    UpDown1 = new QSpinBox(this);
    UpDown1->setRange(-23, 23); // a day either way covers every time zone
    UpDown1->setGeometry(tw(3000), tw(1020), tw(900), tw(315));
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int h) { nText2->setText(h); });

    for (int i = 0; i < 2; ++i) {
        nButton1[i] = new nButton(this);
        nButton1[i]->setCaption(i == 0 ? QStringLiteral("Aceptar") : QStringLiteral("Cancelar"));
        nButton1[i]->setGeometry(tw(1920 + i * 1440), tw(1740), tw(1215), tw(375));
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
