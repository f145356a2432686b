#include "devices/UT_PONERHORA.h"

#include "controls/nButton.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/mFormas.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTime>
#include <QVBoxLayout>
#include <QWindow>

namespace kv::devices {

namespace {
// 960 twips at 15 twips a pixel: the band that moves a window without a title bar.
constexpr int kBandaArrastre = 960 / 15;
}

UT_PONERHORA::UT_PONERHORA(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("UT_PONERHORA"));
    setModal(true);
    setWindowTitle(QStringLiteral("Cambiar hora a reloj"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(12, mFormas::kCaptionHeight + 8, 12, 12);
    m_caption = new nLabel(this);
    m_caption->setCaption(QStringLiteral("Cambiar hora a reloj"));
    connect(m_caption, &nLabel::Click, this, [this] {
        if (windowHandle()) windowHandle()->startSystemMove();
    });
    v->addWidget(m_caption);

    nText1 = new nText(this);
    nText1->setEdit(nText::hora);
    nText1->setCaption(QStringLiteral("Hora actual:"));
    nText1->setCaptionWidth(1600);
    nText1->setEnabled(false);
    nText1->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    v->addWidget(nText1);

    auto* desfase = new QHBoxLayout;
    nText2 = new nText(this);
    nText2->setEdit(nText::numeros);
    nText2->setEditNumeroNegativo(true);
    nText2->setEditNumeroShowCero(true);
    nText2->setCaption(QStringLiteral("Desfase de horas"));
    nText2->setCaptionWidth(1600);
    nText2->setText(0);
    UpDown1 = new QSpinBox(this);
    UpDown1->setRange(-23, 23); // a day either way covers every time zone
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int h) { nText2->setText(h); });
    desfase->addWidget(nText2, 1);
    desfase->addWidget(UpDown1);
    v->addLayout(desfase);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    for (int i = 0; i < 2; ++i) {
        nButton1[i] = new nButton(this);
        nButton1[i]->setCaption(i == 0 ? QStringLiteral("Aceptar") : QStringLiteral("Cancelar"));
        connect(nButton1[i], &nButton::Click, this, [this, i] { nButton1_Click(i); });
        botones->addWidget(nButton1[i]);
    }
    v->addLayout(botones);
    mFormas::DrawForm(this);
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

void UT_PONERHORA::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && e->position().y() < kBandaArrastre && windowHandle()) {
        windowHandle()->startSystemMove();
        return;
    }
    QDialog::mousePressEvent(e);
}

} // namespace kv::devices
