/*
 * Shows the connection data of a PostgreSQL database in four text boxes and a check box, and moves
 * them to and from a cConfigPostgres member. The constructor builds the controls and then loads
 * the stored values; saving writes the boxes into the member and reloads after success. The test
 * button works on a separate configuration object, so trying a connection leaves the loaded one as
 * it was.
 */
#include "devices/VA_CATPOSTGRES.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nText.h"
#include "core/mEngine.h"
#include "core/ui/Constructor.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kv::devices {

VA_CATPOSTGRES::VA_CATPOSTGRES(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VA_CATPOSTGRES"));
    setWindowTitle(QStringLiteral("Datos de conexión de base de datos PostgreSQL"));
    ui::Constructor b(this);
    auto* marco = new QGroupBox(QStringLiteral("Datos de conexión de base de datos PostgreSQL"), this);
    auto* fl = new QVBoxLayout(marco);
    // The order of these four entries is a contract: LoadData, SaveData and Probar reach the boxes
    // by index, 0 server, 1 database, 2 user, 3 password.
    const QList<nText*> campos = b.textos(marco, {{"", nText::Alfabetico, "Servidor:", 1800, 0, 0, 0, 60},
                                                  {"", nText::Alfabetico, "Base de datos:", 1800, 0, 0, 0, 60},
                                                  {"", nText::Alfabetico, "Usuario:", 1800, 0, 0, 0, 60},
                                                  {"", nText::Alfabetico, "Contraseña:", 1800, 0, 0, 0, 60}});
    for (int i = 0; i < 4; ++i) {
        ntext1[i] = campos[i];
        fl->addWidget(ntext1[i]);
    }
    ntext1[3]->setPasswordChar(QStringLiteral("*"));
    nCheck1 = b.casilla(marco, {"", "Activar sincronización"});
    fl->addWidget(nCheck1);
    nButton1 = b.boton(this, {"", "Probar"});
    nButton2 = b.boton(this, {"", "Guardar"});
    nButton2->setButtonStyle(SaveButton);
    nButton2->setCaption(QStringLiteral("Guardar"));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(nButton1);
    botones->addWidget(nButton2);
    auto* v = new QVBoxLayout(this);
    v->addWidget(marco);
    v->addLayout(botones);
    v->addStretch();
    connect(nButton1, &nButton::Click, this, [this] { Probar(); });
    connect(nButton2, &nButton::Click, this, &VA_CATPOSTGRES::SaveData);
    b.terminar();
    // Loading comes last because it writes into the boxes and the check box created above.
    LoadData();
}

void VA_CATPOSTGRES::LoadData()
{
    m_config.LoadData();
    // Same order as the boxes, so valores[i] belongs to ntext1[i].
    const QString* valores[] = {&m_config.servidor, &m_config.baseDatos, &m_config.usuario, &m_config.password};
    for (int i = 0; i < 4; ++i) ntext1[i]->setText(*valores[i]);
    nCheck1->setValue(m_config.activa);
}

void VA_CATPOSTGRES::SaveData()
{
    m_config.servidor = ntext1[0]->Text().toString();
    m_config.baseDatos = ntext1[1]->Text().toString();
    m_config.usuario = ntext1[2]->Text().toString();
    m_config.password = ntext1[3]->Text().toString();
    m_config.activa = nCheck1->Value();
    // The boxes are refilled only after a successful save; after a failed one the typed values
    // stay in them for another try.
    if (m_config.SaveData()) LoadData();
}

bool VA_CATPOSTGRES::Probar()
{
    // The boxes and the save button stay locked during the test, so the values tried remain those
    // on screen and cannot be saved halfway.
    habilitar(false);
    cConfigPostgres prueba;
    prueba.servidor = ntext1[0]->Text().toString();
    prueba.baseDatos = ntext1[1]->Text().toString();
    prueba.usuario = ntext1[2]->Text().toString();
    prueba.password = ntext1[3]->Text().toString();
    const bool ok = prueba.Probar();
    habilitar(true);
    return ok;
}

void VA_CATPOSTGRES::habilitar(bool on)
{
    for (nText* t : ntext1) t->setEnabled(on);
    nButton2->setEnabled(on);
}

void VA_CATPOSTGRES::closeEvent(QCloseEvent* e)
{
    e->accept();
    // When mEngine already reports that it is closing, Terminar is not called again from here.
    if (!mEngine::Cerrando()) mEngine::Terminar(this);
}

} // namespace kv::devices
