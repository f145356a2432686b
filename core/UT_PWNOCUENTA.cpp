/*
 * Prompts for an authorisation key and returns it as typed, without checking it. Doit asks the
 * installed answerer if there is one, otherwise it runs the dialog modally.
 */
#include "core/UT_PWNOCUENTA.h"

#include "core/ui/TamanoFijo.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
UT_PWNOCUENTA::Answerer g_answerer;
}

UT_PWNOCUENTA::UT_PWNOCUENTA(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Clave de autorización"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Teclee la clave de autorización:"), this));
    m_clave = new QLineEdit(this);
    m_clave->setEchoMode(QLineEdit::Password);
    lay->addWidget(m_clave);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(buttons);
    ui::tamanoFijo(this);
}

void UT_PWNOCUENTA::setAnswerer(Answerer a)
{
    g_answerer = std::move(a);
}

QString UT_PWNOCUENTA::Doit(bool& cancel)
{
    // The answerer has to set cancel itself, since nothing gives it a value beforehand.
    if (g_answerer) return g_answerer(cancel);
    UT_PWNOCUENTA dlg;
    cancel = dlg.exec() != QDialog::Accepted;
    // An empty key is also what accepting an empty box returns, so callers must look at cancel to
    // tell the two apart.
    return cancel ? QString() : dlg.m_clave->text();
}
