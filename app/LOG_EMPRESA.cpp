/*
 * Builds one dialog for two jobs, chosen by the menu index: 0 adds a company, any other value
 * edits that entry. The fields are read in one place into a plain record, which "Aceptar" checks
 * and then either writes into the menu entry or hands to the company code that creates or joins
 * the database. The dialog closes only when that work succeeds; after a message about an error it
 * stays open with the fields as typed. The administrator and edition fields exist only when
 * adding, so code that reads them must not run for an edit.
 */
#include "app/LOG_EMPRESA.h"

#include "core/Insta.h"
#include "core/ModoInicio.h"
#include "core/MsgBox.h"
#include "core/clsIni.h"
#include "core/ui/TamanoFijo.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

// The index picks which fields are built: the edition and administrator box when adding, the
// stored values when editing. The combo box and both pages must exist before tipoCambiado is
// connected, because filling in an entry can already fire it.
LOG_EMPRESA::LOG_EMPRESA(clsIni& menu, int index, QWidget* parent) : QDialog(parent), m_menu(menu), m_index(index)
{
    setObjectName(QStringLiteral("LOG_EMPRESA"));
    setWindowTitle(index ? QStringLiteral("Modificar empresa") : QStringLiteral("Nueva empresa"));
    auto* lay = new QVBoxLayout(this);
    if (!index) {
        // The clock-reading station only joins a company that exists.
        auto* nota = new QLabel(kv::modoLeerRelojes()
                                    ? QStringLiteral("Escriba el archivo o la base de datos de la empresa que ya existe para "
                                                     "agregarla a esta estación de lectura de relojes: la empresa no se cambia.")
                                    : QStringLiteral("Para agregar a este equipo una empresa que ya existe, escriba su archivo o su "
                                                     "base de datos: la empresa no se cambia."),
                                this);
        nota->setWordWrap(true);
        lay->addWidget(nota);
    }
    auto* form = new QFormLayout;
    m_nombre = new QLineEdit(this);
    m_nombre->setObjectName(QStringLiteral("txtNombre"));
    m_nombre->setMaxLength(100);
    m_grupo = new QLineEdit(this);
    m_tipo = new QComboBox(this);
    m_tipo->setObjectName(QStringLiteral("cboTipo"));
    // The item data is the menu's Servidor value, and it runs opposite to the row: SQLite is row 0
    // with data 1, PostgreSQL row 1 with data 0. Code must read currentData, not the row, to get
    // the engine.
    m_tipo->addItem(QStringLiteral("SQLite (archivo en este equipo)"), 1);
    m_tipo->addItem(QStringLiteral("PostgreSQL (servidor, varias estaciones)"), 0);
    form->addRow(QStringLiteral("Nombre de la empresa"), m_nombre);
    form->addRow(QStringLiteral("Grupo"), m_grupo);
    form->addRow(QStringLiteral("Base de datos"), m_tipo);
    lay->addLayout(form);

    m_paginas = new QStackedWidget(this);
    auto* pSqlite = new QWidget;
    auto* fs = new QFormLayout(pSqlite);
    m_archivo = new QLineEdit(pSqlite);
    m_archivo->setObjectName(QStringLiteral("txtArchivo"));
    m_archivo->setPlaceholderText(QStringLiteral("(en la carpeta de datos, con el nombre de la empresa)"));
    fs->addRow(QStringLiteral("Archivo"), m_archivo);
    auto* pPg = new QWidget;
    auto* fp = new QFormLayout(pPg);
    m_servidor = new QLineEdit(QStringLiteral("localhost:5432"), pPg);
    m_servidor->setObjectName(QStringLiteral("txtServidor"));
    m_base = new QLineEdit(pPg);
    m_base->setObjectName(QStringLiteral("txtBase"));
    m_base->setPlaceholderText(QStringLiteral("(el nombre de la empresa)"));
    m_usuario = new QLineEdit(pPg);
    m_usuario->setObjectName(QStringLiteral("txtUsuario"));
    m_clave = new QLineEdit(pPg);
    m_clave->setObjectName(QStringLiteral("txtClave"));
    m_clave->setEchoMode(QLineEdit::Password);
    fp->addRow(QStringLiteral("Servidor"), m_servidor);
    fp->addRow(QStringLiteral("Base de datos"), m_base);
    fp->addRow(QStringLiteral("Inicio de sesión"), m_usuario);
    fp->addRow(QStringLiteral("Contraseña"), m_clave);
    // The order of these two calls fixes the page numbers tipoCambiado uses: 0 for the file, 1 for
    // the server.
    m_paginas->addWidget(pSqlite);
    m_paginas->addWidget(pPg);
    lay->addWidget(m_paginas);
    connect(m_tipo, &QComboBox::currentIndexChanged, this, &LOG_EMPRESA::tipoCambiado);

    if (!index) {
        auto* box = new QGroupBox(QStringLiteral("Solo para una empresa nueva"), this);
        auto* fa = new QFormLayout(box);
        // The customer edition the installation record keeps, one of those the program has rules
        // for; TORVEX and ZELTAMORA take theirs from the name. A code is chosen from the list or
        // typed (checked on "Aceptar"); no completion, so what is typed is what is taken.
        m_edicion = new QComboBox(box);
        m_edicion->setObjectName(QStringLiteral("cboEdicion"));
        m_edicion->setEditable(true);
        m_edicion->setInsertPolicy(QComboBox::NoInsert);
        m_edicion->setCompleter(nullptr);
        // Each row shows "code" or "code - customer", for example "12 - NAME". datos() reads the
        // code back out of this text, so the code must stay in front of the first hyphen.
        for (const Insta::EdicionOfrecida& e : Insta::Ediciones())
            m_edicion->addItem(e.cliente.isEmpty() ? QString::number(e.codigo) : QStringLiteral("%1 - %2").arg(e.codigo).arg(e.cliente),
                               e.codigo);
        m_edicion->lineEdit()->setObjectName(QStringLiteral("txtEdicion"));
        // Up to five digits, optionally followed by " - " and a text, which lets the listed items
        // pass too. An empty field is accepted and later read as 0.
        m_edicion->lineEdit()->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}( - .*)?")), m_edicion));
        m_edicion->setToolTip(QStringLiteral("0 = edición estándar"));
        fa->addRow(QStringLiteral("Edición (0 = estándar)"), m_edicion);
        m_admin = new QLineEdit(QStringLiteral("ADMINISTRADOR"), box);
        m_admin->setMaxLength(50);
        m_adminClave = new QLineEdit(box);
        m_adminClave->setObjectName(QStringLiteral("txtAdminClave"));
        m_adminClave->setEchoMode(QLineEdit::Password);
        m_adminClave2 = new QLineEdit(box);
        m_adminClave2->setObjectName(QStringLiteral("txtAdminClave2"));
        m_adminClave2->setEchoMode(QLineEdit::Password);
        fa->addRow(QStringLiteral("Administrador"), m_admin);
        fa->addRow(QStringLiteral("Contraseña"), m_adminClave);
        fa->addRow(QStringLiteral("Confirmar contraseña"), m_adminClave2);
        lay->addWidget(box);
        // At a clock-reading station the box is hidden, not left out: accept() still reads its
        // fields, and the two empty passwords match.
        box->setVisible(!kv::modoLeerRelojes());
    } else {
        m_nombre->setText(menu.Data(index, clsIni::Nombre));
        m_grupo->setText(menu.Data(index, clsIni::Grupo));
        // Turns the stored engine into a row: Servidor 1 gives row 0, anything else row 1. The
        // engine of an existing entry can't be changed, hence the disabled list.
        m_tipo->setCurrentIndex(menu.Data(index, clsIni::Servidor).toInt() == 1 ? 0 : 1);
        m_tipo->setEnabled(false);
        // BaseDatos fills both the file and the database field, since its meaning depends on the
        // engine; datos() reads back only the one that applies.
        m_archivo->setText(menu.Data(index, clsIni::BaseDatos));
        m_servidor->setText(menu.Data(index, clsIni::Ubicacion));
        m_base->setText(menu.Data(index, clsIni::BaseDatos));
        m_usuario->setText(menu.Data(index, clsIni::Usuario));
        m_clave->setText(menu.Data(index, clsIni::Clave));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    // Goes to the override below, so the checks and the saving run before the dialog may close.
    connect(buttons, &QDialogButtonBox::accepted, this, &LOG_EMPRESA::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(buttons);
    // The combo box signals only when its row changes, so the page is set explicitly here, before
    // the size is fixed.
    tipoCambiado();
    ui::tamanoFijo(this); // follows the fields the engine shows
}

void LOG_EMPRESA::tipoCambiado()
{
    m_paginas->setCurrentIndex(m_tipo->currentData().toInt() == 1 ? 0 : 1);
}

// Reads the fields without checking them. Those of the engine not chosen are left empty, so a
// SQLite company carries no server, login or password even if something was typed there.
Empresas::Datos LOG_EMPRESA::datos() const
{
    Empresas::Datos d;
    d.nombre = m_nombre->text().trimmed();
    // Null when editing; edicion then keeps its default 0.
    if (m_edicion) {
        // The code before the customer's name of a chosen item, or the code typed.
        const QString t = m_edicion->currentText().section(QLatin1Char('-'), 0, 0).trimmed();
        d.edicion = t.isEmpty() ? 0 : t.toInt();
    }
    d.grupo = m_grupo->text().trimmed();
    d.servidor = m_tipo->currentData().toInt();
    if (d.servidor == 1) {
        d.baseDatos = m_archivo->text().trimmed();
    } else {
        d.ubicacion = m_servidor->text().trimmed();
        d.baseDatos = m_base->text().trimmed();
        d.usuario = m_usuario->text().trimmed();
        // Not trimmed, unlike the other fields: blanks can be part of a password.
        d.clave = m_clave->text();
    }
    return d;
}

// Checks the fields, then saves an edit or adds the company. Each early return leaves the dialog
// open; only QDialog::accept closes it with success.
void LOG_EMPRESA::accept()
{
    const QString title = QStringLiteral("Kronvale");
    Empresas::Datos d = datos();
    if (d.nombre.isEmpty()) {
        kv::MsgBox(QStringLiteral("Escriba el nombre de la empresa."), kv::vbExclamation, title);
        return;
    }
    // An edit changes the menu entry alone; no database is created or opened here. It must return
    // before the administrator fields, which are null in this mode.
    if (m_index) {
        const int other = m_menu.Find(d.nombre);
        // Finding the entry itself is fine: that is an edit that keeps its name. With entry 2
        // open, a match at 2 passes and a match at 3 is refused.
        if (other && other != m_index) {
            kv::MsgBox(QStringLiteral("Ya existe una empresa con el nombre ") + d.nombre + QLatin1Char('.'), kv::vbExclamation, title);
            return;
        }
        m_menu.setData(m_index, clsIni::Nombre, d.nombre);
        m_menu.setData(m_index, clsIni::Grupo, d.grupo);
        m_menu.setData(m_index, clsIni::BaseDatos, d.baseDatos);
        m_menu.setData(m_index, clsIni::Ubicacion, d.ubicacion);
        m_menu.setData(m_index, clsIni::Usuario, d.usuario);
        m_menu.setData(m_index, clsIni::Clave, d.clave);
        if (!m_menu.SaveFile()) {
            kv::MsgBox(m_menu.error(), kv::vbCritical, title);
            return;
        }
        QDialog::accept();
        return;
    }
    if (m_adminClave->text() != m_adminClave2->text()) {
        kv::MsgBox(QStringLiteral("La contraseña y su confirmación no coinciden."), kv::vbExclamation, title);
        return;
    }
    QString error;
    bool existente = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = Empresas::AgregarEmpresa(m_menu, d, m_admin->text(), m_adminClave->text(), error, &existente);
    // Restored before any message, so the user doesn't answer it under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!ok) {
        kv::MsgBox(error, kv::vbCritical, title);
        return;
    }
    // The caller learns which entry was added through indice(). After a failure the index is still
    // 0, so the next "Aceptar" tries to add again.
    m_index = m_menu.Find(d.nombre);
    kv::MsgBox(QStringLiteral("La empresa ") + d.nombre
                   + (existente ? QStringLiteral(" ya existía y se agregó a la lista de este equipo.") : QStringLiteral(" se creó correctamente.")),
               kv::vbInformation, title);
    QDialog::accept();
}
