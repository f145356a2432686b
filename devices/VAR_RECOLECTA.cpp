#include "devices/VAR_RECOLECTA.h"

#include "devices/cConsolaRelojes.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kv::devices {

VAR_RECOLECTA::VAR_RECOLECTA(cConsolaRelojes& consola, QWidget* parent) : QDialog(parent), m_consola(consola)
{
    setWindowTitle(QStringLiteral("Recolectando checadas de los relojes"));
    auto* form = new QFormLayout;
    m_fecha = new QLineEdit(this);
    m_fecha->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    form->addRow(QStringLiteral("Procesar checadas desde el"), m_fecha);
    m_registros = new QLabel(QStringLiteral("0"), this);
    m_empleados = new QLabel(QStringLiteral("0"), this);
    form->addRow(QStringLiteral("Total de registros importados:"), m_registros);
    form->addRow(QStringLiteral("Total de empleados importados:"), m_empleados);
    m_iniciar = new QPushButton(QStringLiteral("Iniciar"), this);
    m_cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_iniciar);
    buttons->addWidget(m_cerrar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttons);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, &VAR_RECOLECTA::iniciar);
    connect(m_iniciar, &QPushButton::clicked, this, [this] { m_timer->start(); });
    connect(m_cerrar, &QPushButton::clicked, this, &QDialog::reject);
}

bool VAR_RECOLECTA::Doit(cConsolaRelojes& consola, int row, bool automatico, QWidget* parent)
{
    VAR_RECOLECTA w(consola, parent);
    w.m_row = row;
    w.m_automatico = automatico;
    consola.m_Forma = &w;
    if (automatico) w.m_timer->start();
    w.m_fecha->setFocus();
    w.exec();
    consola.m_Forma = nullptr;
    return w.m_ok;
}

void VAR_RECOLECTA::mostrarRegistros(long n)
{
    cFormaRecolecta::mostrarRegistros(n);
    m_registros->setText(QString::number(n));
}

void VAR_RECOLECTA::mostrarEmpleados(long n)
{
    cFormaRecolecta::mostrarEmpleados(n);
    m_empleados->setText(QString::number(n));
}

void VAR_RECOLECTA::iniciar()
{
    const QDate inicio = QDate::fromString(m_fecha->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    m_iniciar->setEnabled(false);
    m_cerrar->setEnabled(false);
    m_ok = m_consola.Recolectar(m_row, m_automatico, inicio);
    m_iniciar->setEnabled(true);
    m_cerrar->setEnabled(true);
    if (!m_ok || m_automatico) accept();
}

} // namespace kv::devices
