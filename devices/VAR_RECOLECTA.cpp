/*
 * Builds the modal window in which one collection takes place and leaves the collecting itself to
 * the console object. The start button and the automatic mode both lead to the same single-shot
 * timer, whose handler settles the start date, calls Recolectar and decides whether the window
 * closes. While the window is open the console holds a pointer to it in m_Forma, and the two
 * counter overrides bring the totals into the labels.
 */
#include "devices/VAR_RECOLECTA.h"

#include "controls/nButton.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/mFormas.h"
#include "devices/cConsolaRelojes.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/Constructor.h"

#include <QTimer>

namespace kv::devices {

VAR_RECOLECTA::VAR_RECOLECTA(cConsolaRelojes& consola, int row, bool automatico, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_consola(consola), m_row(row), m_automatico(automatico)
{
    setObjectName(QStringLiteral("VAR_RECOLECTA"));
    setWindowTitle(QStringLiteral("Recolectando checadas de los relojes"));
    resize(ui::px(6300), ui::px(3300));
    ui::Constructor b(this);

    ntext1 = b.texto(this, {"", nText::fecha, "Procesar checadas desde el", 2880, 240, 960, 4500, 0, {}, 315});
    ntext1->setEditPermiteCero(true); // may stay empty: no start date
    const QList<nLabel*> totales = b.etiquetas(this, {{"", "Total de registros importados:", 240, 1560, 3000},
                                                      {"", "0", 3360, 1560, 1500},
                                                      {"", "Total de empleados importados:", 240, 1860, 3000},
                                                      {"", "0", 3360, 1860, 1500}});
    lblRegistros = totales[1];
    lblEmpleados = totales[3];
    nButton2 = b.boton(this, {"", "Iniciar", 3360, 2640, 1215, 375});
    nButton1 = b.boton(this, {"", "Cerrar", 4800, 2640, 1215, 375});
    b.terminar();
    connect(nButton2, &nButton::Click, this, &VAR_RECOLECTA::nButton2_Click);
    connect(nButton1, &nButton::Click, this, &QDialog::reject);

    // Attended, the run waits for the start button; unattended it starts by itself.
    Timer1 = new QTimer(this);
    // Started in the constructor, the timer fires once exec() runs the event loop, so an
    // unattended run begins with the window already on screen.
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
    // The pointer refers to a local object, so it has to be reset before this function returns.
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
    // Today's date has to be in the field before the next line reads it.
    if (m_automatico && m_consola.automatico.m_bSoloActual) ntext1->setText(QDate::currentDate());
    const QDate inicio = ntext1->Text().toDate();
    nButton1->setEnabled(false);
    nButton2->setEnabled(false);
    m_ok = m_consola.Recolectar(m_row, m_automatico, inicio);
    nButton1->setEnabled(true);
    nButton2->setEnabled(true);
    // An attended run that succeeded leaves the window open with its totals; a failed or
    // unattended one closes it. Doit returns m_ok, not the dialog's code.
    if (!m_ok || m_automatico) accept();
}

} // namespace kv::devices
