#include "app/frmInicio.h"

#include "core/Insta.h"
#include "core/tUsuarios.h"

#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

frmInicio::frmInicio(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmInicio"));
    setWindowTitle(QStringLiteral("Inicio"));
    auto* lay = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Kronvale"), this);
    QFont f = title->font();
    f.setPointSize(f.pointSize() * 2);
    f.setBold(true);
    title->setFont(f);
    lay->addStretch();
    lay->addWidget(title, 0, Qt::AlignCenter);
    m_empresa = new QLabel(this);
    m_usuario = new QLabel(this);
    lay->addWidget(m_empresa, 0, Qt::AlignCenter);
    lay->addWidget(m_usuario, 0, Qt::AlignCenter);
    lay->addStretch();
    cmdReparar = new QPushButton(QStringLiteral("Reparar"), this);
    cmdReparar->setObjectName(QStringLiteral("cmdReparar"));
    cmdReparar->hide();
    Actualizar();
}

void frmInicio::Actualizar()
{
    m_empresa->setText(Insta::CIANOM);
    m_usuario->setText(Usuario().abierto() ? Usuario().NOMBRE + QStringLiteral("  —  ")
                                                 + QLocale().toString(QDate::currentDate(), QLocale::LongFormat)
                                           : QString());
}
