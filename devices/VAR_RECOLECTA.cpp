#include "devices/VAR_RECOLECTA.h"

#include "controls/nButton.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/mFormas.h"
#include "devices/cConsolaRelojes.h"
#include "engine/ArrastraForma.h"

#include <QTimer>

namespace kv::devices {

namespace {
constexpr int tw(int twips) { return twips / 15; }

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
    resize(tw(6300), tw(3300));

    ntext1 = new nText(this);
    ntext1->setEdit(nText::fecha);
    ntext1->setEditPermiteCero(true); // may stay empty: no start date
    ntext1->setCaption(QStringLiteral("Procesar checadas desde el"));
    ntext1->setCaptionWidth(2880);
    ntext1->setGeometry(tw(240), tw(960), tw(4500), tw(315));

    etiqueta(this, QStringLiteral("Total de registros importados:"), QRect(tw(240), tw(1560), tw(3000), tw(255)));
    lblRegistros = etiqueta(this, QStringLiteral("0"), QRect(tw(3360), tw(1560), tw(1500), tw(255)));
    etiqueta(this, QStringLiteral("Total de empleados importados:"), QRect(tw(240), tw(1860), tw(3000), tw(255)));
    lblEmpleados = etiqueta(this, QStringLiteral("0"), QRect(tw(3360), tw(1860), tw(1500), tw(255)));

    nButton2 = new nButton(this);
    nButton2->setCaption(QStringLiteral("Iniciar"));
    nButton2->setGeometry(tw(3360), tw(2640), tw(1215), tw(375));
    nButton1 = new nButton(this);
    nButton1->setCaption(QStringLiteral("Cerrar"));
    nButton1->setGeometry(tw(4800), tw(2640), tw(1215), tw(375));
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
