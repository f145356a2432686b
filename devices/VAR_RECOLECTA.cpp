#include "devices/VAR_RECOLECTA.h"

#include "controls/nButton.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/mFormas.h"
#include "devices/cConsolaRelojes.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/CamposVentana.h"

#include <QTimer>

namespace kv::devices {

namespace {
using CamposVentana::px;

nLabel* etiqueta(QWidget* parent, const QString& caption, const QRect& r)
{
    auto* l = new nLabel(parent);
    l->setCaption(caption);
    l->setGeometry(r);
    return l;
}
} // namespace

VAR_RECOLECTA::VAR_RECOLECTA(cConsolaRelojes& consola, int row, bool automatico, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_consola(consola), m_row(row), m_automatico(automatico)
{
    setObjectName(QStringLiteral("VAR_RECOLECTA"));
    setWindowTitle(QStringLiteral("Recolectando checadas de los relojes"));
    resize(px(6300), px(3300));

    ntext1 = new nText(this);
    ntext1->setEdit(nText::fecha);
    ntext1->setEditPermiteCero(true); // may stay empty: no start date
    ntext1->setCaption(QStringLiteral("Procesar checadas desde el"));
    ntext1->setCaptionWidth(2880);
    ntext1->setGeometry(px(240), px(960), px(4500), px(315));

    etiqueta(this, QStringLiteral("Total de registros importados:"), QRect(px(240), px(1560), px(3000), px(255)));
    lblRegistros = etiqueta(this, QStringLiteral("0"), QRect(px(3360), px(1560), px(1500), px(255)));
    etiqueta(this, QStringLiteral("Total de empleados importados:"), QRect(px(240), px(1860), px(3000), px(255)));
    lblEmpleados = etiqueta(this, QStringLiteral("0"), QRect(px(3360), px(1860), px(1500), px(255)));

    nButton2 = new nButton(this);
    nButton2->setCaption(QStringLiteral("Iniciar"));
    nButton2->setGeometry(px(3360), px(2640), px(1215), px(375));
    nButton1 = new nButton(this);
    nButton1->setCaption(QStringLiteral("Cerrar"));
    nButton1->setGeometry(px(4800), px(2640), px(1215), px(375));
    connect(nButton2, &nButton::Click, this, &VAR_RECOLECTA::nButton2_Click);
    connect(nButton1, &nButton::Click, this, &QDialog::reject);

    // Attended, the run waits for the start button; unattended it starts by itself.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &VAR_RECOLECTA::Timer1_Timer);
    if (m_automatico) Timer1->start();

    // The frame paints the caption band with the title; the band lies in the dragging zone.
    mFormas::DrawForm(this);
    ArrastraForma::instalar(this);
    ntext1->setFocus();
}

bool VAR_RECOLECTA::Doit(cConsolaRelojes& consola, int row, bool automatico, QWidget* parent)
{
    VAR_RECOLECTA w(consola, row, automatico, parent);
    consola.m_Forma = &w;
    w.exec();
    consola.m_Forma = nullptr;
    return w.m_ok;
}

void VAR_RECOLECTA::mostrarRegistros(long n)
{
    cFormaRecolecta::mostrarRegistros(n);
    lblRegistros->setCaption(QString::number(n));
}

void VAR_RECOLECTA::mostrarEmpleados(long n)
{
    cFormaRecolecta::mostrarEmpleados(n);
    lblEmpleados->setCaption(QString::number(n));
}

void VAR_RECOLECTA::nButton2_Click()
{
    if (!m_automatico) Timer1->start();
}

void VAR_RECOLECTA::Timer1_Timer()
{
    Timer1->stop();
    if (m_automatico && m_consola.automatico.m_bSoloActual) ntext1->setText(QDate::currentDate());
    const QDate inicio = ntext1->Text().toDate();
    nButton1->setEnabled(false);
    nButton2->setEnabled(false);
    m_ok = m_consola.Recolectar(m_row, m_automatico, inicio);
    nButton1->setEnabled(true);
    nButton2->setEnabled(true);
    if (!m_ok || m_automatico) accept();
}

} // namespace kv::devices
