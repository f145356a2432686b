/*
 * Counts down once a second in a modal dialog: the constructor shows the first figure and starts
 * the timer, tick lowers the count and accepts the dialog at zero, and Esperar turns the outcome
 * into a bool.
 */
#include "app/frmReconectar.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmReconectar::frmReconectar(int seconds, const QString& error, QWidget* parent)
    : QDialog(parent), m_error(error), m_left(seconds)
{
    setObjectName(QStringLiteral("frmReconectar"));
    setWindowTitle(QStringLiteral("Conexión con la base de datos"));
    auto* lay = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setWordWrap(true);
    lay->addWidget(m_label);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(buttons);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &frmReconectar::tick);
    // Offsets the decrement of this first tick, so the label opens with the full count: 5 becomes
    // 6, tick shows 5, and the dialog is accepted five seconds later.
    m_left += 1;
    tick();
    m_timer.start();
}

void frmReconectar::tick()
{
    if (--m_left <= 0) {
        m_timer.stop();
        accept();
        return;
    }
    m_label->setText(QStringLiteral("No se pudo conectar con la base de datos:\n") + m_error
                     + QStringLiteral("\n\nSe intentará de nuevo en ") + QString::number(m_left) + QStringLiteral(" segundos."));
}

bool frmReconectar::Esperar(int seconds, const QString& error)
{
    frmReconectar dlg(seconds, error);
    return dlg.exec() == QDialog::Accepted;
}
