/*
 * Two modal dialogs that lead the user into a company. The first lists the entries of a menu owned
 * by the caller and lets the user enter, add, edit or remove one; commands on an existing entry go
 * through elegida(), which turns the highlighted row into an entry number, and changes end in a
 * rebuild of the list. The second asks for user and password and passes both to a callback,
 * closing as accepted only when that returns true. The caller acts on the result through
 * seleccion() or the callback.
 */
#include "app/LOG_LOGIN.h"

#include "app/Empresas.h"
#include "app/LOG_EMPRESA.h"
#include "core/MsgBox.h"
#include "core/clsIni.h"
#include "core/tEthernet.h"
#include "core/ui/TamanoFijo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// The menu is held by reference, so it must outlive the dialog, and edits made here act on the
// caller's object.
LOG_LOGIN::LOG_LOGIN(clsIni& menu, bool picker, QWidget* parent) : QDialog(parent), m_menu(menu)
{
    setObjectName(QStringLiteral("LOG_LOGIN"));
    setWindowTitle(QStringLiteral("Empresas"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Seleccione la empresa:"), this));
    m_lista = new QListWidget(this);
    lay->addWidget(m_lista);
    connect(m_lista, &QListWidget::itemDoubleClicked, this, &LOG_LOGIN::entrar);
    if (!picker && tEthernet::NoClave()) {
        m_mantenimiento = new QCheckBox(QStringLiteral("Trabajar como estación normal"), this);
        // Set before the signal is connected, so showing the current state does not write it back.
        // After that each toggle applies at once, even if the dialog is then left with Salir.
        m_mantenimiento->setChecked(tEthernet::desactivado());
        connect(m_mantenimiento, &QCheckBox::toggled, this, [](bool on) { tEthernet::setDesactivado(on); });
        lay->addWidget(m_mantenimiento);
    }
    auto* row = new QHBoxLayout;
    auto add = [&](const QString& text, void (LOG_LOGIN::*slot)()) {
        auto* b = new QPushButton(text, this);
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
        return b;
    };
    add(QStringLiteral("Entrar"), &LOG_LOGIN::entrar)->setDefault(true);
    // A clock-reading station joins its company the way a workstation does.
    add(QStringLiteral("Nueva"), &LOG_LOGIN::agregar);
    if (!picker) {
        add(QStringLiteral("Modificar"), &LOG_LOGIN::modificar);
        add(QStringLiteral("Eliminar"), &LOG_LOGIN::eliminar);
    }
    auto* salir = new QPushButton(QStringLiteral("Salir"), this);
    connect(salir, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(salir);
    lay->addLayout(row);
    recargar();
    ui::tamanoFijo(this);
}

void LOG_LOGIN::recargar()
{
    m_lista->clear();
    for (int i = 1; i <= m_menu.Count(); ++i) {
        QString text = m_menu.Data(i, clsIni::Nombre);
        if (!m_menu.Data(i, clsIni::Grupo).isEmpty()) text += QStringLiteral("   (") + m_menu.Data(i, clsIni::Grupo) + QLatin1Char(')');
        auto* item = new QListWidgetItem(text, m_lista);
        // Each item carries its entry number, starting at 1, which leaves 0 free to mean that
        // nothing is selected.
        item->setData(Qt::UserRole, i);
    }
    if (m_lista->count()) m_lista->setCurrentRow(0);
}

int LOG_LOGIN::actual() const
{
    const QListWidgetItem* item = m_lista->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

int LOG_LOGIN::elegida() const
{
    const int i = actual();
    if (!i)
        kv::MsgBox(m_menu.Count() ? QStringLiteral("Seleccione una empresa de la lista.")
                                  : QStringLiteral("La lista no tiene empresas. Use \"Nueva\" para crear una o agregar una que ya existe."),
                   kv::vbInformation, QStringLiteral("Kronvale"));
    return i;
}

void LOG_LOGIN::entrar()
{
    // With nothing selected this is 0 and the dialog stays open, so once accepted seleccion() is
    // at least 1.
    m_sel = elegida();
    if (m_sel) accept();
}

void LOG_LOGIN::agregar()
{
    if (m_menu.Count() >= clsIni::kMaxEmpresas) {
        kv::MsgBox(QStringLiteral("El menú de empresas ya tiene el máximo de 99 empresas."), kv::vbExclamation, QStringLiteral("Kronvale"));
        return;
    }
    // 0 asks for a new entry, since existing ones are numbered from 1.
    LOG_EMPRESA dlg(m_menu, 0, this);
    if (dlg.exec() == QDialog::Accepted) recargar();
}

void LOG_LOGIN::modificar()
{
    const int i = elegida();
    if (!i) return;
    LOG_EMPRESA dlg(m_menu, i, this);
    if (dlg.exec() == QDialog::Accepted) recargar();
}

void LOG_LOGIN::eliminar()
{
    const int i = elegida();
    if (!i) return;
    const QString prompt = QStringLiteral("¿Desea quitar la empresa ") + m_menu.Data(i, clsIni::Nombre)
                           + QStringLiteral(" del menú? Su base de datos no se borra.");
    // No is the default button, so a stray Enter does not remove the entry.
    if (kv::MsgBox(prompt, kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2, QStringLiteral("Kronvale")) != kv::vbYes) return;
    m_menu.Delete(i);
    if (!m_menu.SaveFile()) kv::MsgBox(m_menu.error(), kv::vbCritical, QStringLiteral("Kronvale"));
    // The items still carry their numbers from before the removal; the rebuild numbers them from 1
    // to Count() again.
    recargar();
}

LOG_USUARIO::LOG_USUARIO(Validar validar, QWidget* parent) : QDialog(parent), m_validar(std::move(validar))
{
    setObjectName(QStringLiteral("LOG_USUARIO"));
    setWindowTitle(QStringLiteral("Iniciar sesión"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_usuario = new QComboBox(this);
    // The second half of each pair is shown and the first travels as item data, from which
    // accept() takes the user id.
    for (const auto& u : Empresas::Usuarios()) m_usuario->addItem(u.second, u.first);
    m_clave = new QLineEdit(this);
    m_clave->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Usuario"), m_usuario);
    form->addRow(QStringLiteral("Contraseña"), m_clave);
    lay->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(buttons, &QDialogButtonBox::accepted, this, &LOG_USUARIO::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(buttons);
    m_clave->setFocus();
    ui::tamanoFijo(this);
}

// Replaces QDialog::accept() for the Aceptar button, so the dialog closes as accepted only after
// the callback has agreed. The callback must hold a target, as it is called directly.
void LOG_USUARIO::accept()
{
    if (m_validar(m_usuario->currentData().toInt(), m_clave->text())) {
        QDialog::accept();
        return;
    }
    // After the first and second failure the dialog stays open with the user kept and the password
    // emptied. The counter lives in the dialog, so a new one starts at zero.
    m_clave->clear();
    m_clave->setFocus();
    // Three failed tries end this login; the company menu comes back.
    if (++m_intentos >= 3) reject();
}
