/*
 * Shows a small modal dialog that asks for an offset in hours and returns it to the caller of
 * Doit. The spin box writes into the number field, and that field is the one read on accepting.
 * The answer is kept in the dialog's members, so Doit can still read it after exec has returned.
 */
#include "devices/UT_PONERHORA.h"

#include "controls/nButton.h"
#include "controls/nText.h"
#include "core/mFormas.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/Constructor.h"

#include <QSpinBox>
#include <QTime>

namespace kv::devices {

UT_PONERHORA::UT_PONERHORA(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("UT_PONERHORA"));
    setModal(true);
    setWindowTitle(QStringLiteral("Cambiar hora a reloj"));
    resize(ui::px(4800), ui::px(2460));
    ui::Constructor b(this);

    nText1 = b.texto(this, {"", nText::hora, "Hora actual:", 1600, 240, 600, 2700, 0, {}, 315});
    // For reference only: it shows the time at which the dialog opened and does not advance.
    nText1->setEnabled(false);
    nText1->setText(QTime::currentTime());
    nText2 = b.texto(this, {"", nText::numeros, "Desfase de horas", 1600, 240, 1020, 2700, 0, {}, 315});
    nText2->setEditNumeroNegativo(true);
    nText2->setEditNumeroShowCero(true);
    nText2->setText(0);
    UpDown1 = new QSpinBox(this);
    UpDown1->setRange(-23, 23); // a day either way covers every time zone
    UpDown1->setGeometry(ui::px(3000), ui::px(1020), ui::px(900), ui::px(315));
    // Works in one direction only: typing in nText2 does not move the spin box, and the value in
    // nText2 is the one that counts.
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int h) { nText2->setText(h); });

    for (int i = 0; i < 2; ++i) {
        nButton1[i] = b.boton(this, {"", i == 0 ? QStringLiteral("Aceptar") : QStringLiteral("Cancelar"), 1920 + i * 1440, 1740, 1215, 375});
        connect(nButton1[i], &nButton::Click, this, [this, i] { nButton1_Click(i); });
    }
    b.terminar();
    // The frame paints the caption band with the title; the band lies in the dragging zone.
    mFormas::DrawForm(this);
    ArrastraForma::instalar(this);
}

bool UT_PONERHORA::Doit(double& p_bHoras, QWidget* parent)
{
    UT_PONERHORA w(parent);
    w.exec();
    // m_cancelado starts as true and only the accept button clears it, so closing with Escape also
    // counts as cancelling. p_bHoras then keeps the caller's value.
    if (w.cancelado()) return false;
    p_bHoras = w.horas();
    return true;
}

void UT_PONERHORA::nButton1_Click(int index)
{
    m_cancelado = index != 0;
    // Stored before accept() ends the dialog; after a cancel m_horas stays at its earlier value.
    if (!m_cancelado) m_horas = nText2->Text().toDouble();
    if (m_cancelado) reject();
    else accept();
}

} // namespace kv::devices
