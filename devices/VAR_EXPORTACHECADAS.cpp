/*
 * Edits and prints the settings for exporting punches to an external database.
 * cConfigExportaChecadas loads, checks and stores them, while this page moves the values between
 * that object and its fields. The tick enables the fields, and the database type decides which of
 * them are visible. Three flags hold the page together: m_cargando mutes reactions while fields
 * are filled by code, m_editando records whether there are changes to save, and m_sql holds the
 * type last laid out.
 */
#include "devices/VAR_EXPORTACHECADAS.h"

#include "controls/nCheck.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/ui/Constructor.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QVBoxLayout>

namespace kv::devices {

VAR_EXPORTACHECADAS::VAR_EXPORTACHECADAS(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VAR_EXPORTACHECADAS"));
    setWindowTitle(QStringLiteral("Instalación de base de datos externa para exportar las checadas al recolectar"));
    // Not every index receives a field below, so the loops over ntext1 test for null and skip the
    // gaps.
    for (nText*& t : ntext1) t = nullptr;
    ui::Constructor b(this);
    nCheck1 = b.casilla(this, {"", "Activar la exportación directa "});
    nText2 = b.texto(this, {"", nText::ComboList, "Tipo de base de datos", 3300});
    // The engines used here for the file and the server forms.
    nText2->AddItem(QStringLiteral("SQLite"), 1, QStringLiteral("A"));
    nText2->AddItem(QStringLiteral("PostgreSQL"), 2, QStringLiteral("S"));
    // The fields in their order of creation, each with its index in ntext1.
    const int indices[] = {2, 6, 9, 7, 8, 0, 1};
    const QList<nText*> campos = b.textos(this, {{"", nText::ArchivoLeer, "Base de datos Kronvale", 3300, 0, 0, 0, 200},
                                                 {"", nText::Alfabetico, "Servidor", 3300, 0, 0, 0, 50},
                                                 {"", nText::Alfabetico, "Base de datos", 3300, 0, 0, 0, 50},
                                                 {"", nText::Alfabetico, "Usuario", 3300, 0, 0, 0, 30},
                                                 {"", nText::Alfabetico, "Contraseña", 3300, 0, 0, 0, 30},
                                                 {"", nText::numeros, "Núm. de empresa que exporta", 3300, 0, 0, 0, 4},
                                                 {"", nText::numeros, "Eliminar checadas con antigüedad", 3300, 0, 0, 0, 4}});
    for (int i = 0; i < campos.size(); ++i) ntext1[indices[i]] = campos[i];
    ntext1[2]->setDialogFilter(QStringLiteral("Bases de datos Kronvale |*.db;*.sqlite|"));
    ntext1[8]->setPasswordChar(QStringLiteral("*"));
    lblDias = b.etiqueta(this, {"", "Días."});

    auto* g = new QGridLayout;
    int r = 0;
    g->addWidget(nCheck1, r++, 0, 1, 2);
    g->addWidget(ntext1[0], r++, 0);
    g->addWidget(nText2, r++, 0);
    for (int i : {2, 6, 7, 8, 9}) g->addWidget(ntext1[i], r++, 0, 1, 2);
    g->addWidget(ntext1[1], r, 0);
    g->addWidget(lblDias, r, 1);
    nNavigation1 = new nNavigation(this);
    nNavigation1->setStyle(Print_Back);
    nNavigation1->setMinimumHeight(45);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addStretch();
    v->addWidget(nNavigation1);

    connect(nNavigation1, &nNavigation::Click, this, [this](int& b) { nNavigation1_Click(b); });
    connect(nText2, &nText::Click, this, &VAR_EXPORTACHECADAS::aplicarTipo);
    // Chosen by keys, the kind is the box's only when it is left: its boxes are laid out then,
    // before the focus moves on to the first of them.
    connect(nText2, &nText::Validar, this, [this](QVariant& v, bool& cancel) {
        // Leaves early when the type is the one already laid out, because aplicarTipo on a changed
        // type empties fields and would wipe what the user has typed.
        if (cancel || m_cargando || (v.toString() == QLatin1String("S")) == m_sql) return;
        // aplicarTipo clears the old entries only when the type is marked as modified, so the mark
        // is set before the call.
        nText2->setModificado(true);
        aplicarTipo();
    });
    connect(nCheck1, &nCheck::Click, this, [this] {
        if (!nCheck1->Value() && m_editando && !ntext1[0]->isEnabled()) {
            LoadData();
            modo(false);
            return;
        }
        Habilitar(nCheck1->Value());
        doModificado();
    });
    for (nText* t : ntext1)
        if (t) connect(t, &nText::Modificado, this, &VAR_EXPORTACHECADAS::doModificado);
    connect(nText2, &nText::Modificado, this, &VAR_EXPORTACHECADAS::doModificado);

    // A default type goes in first, because LoadData may find nothing to load. modo(false) comes
    // last, so the page opens with print and back whatever change signals arrived while it was
    // filled.
    nText2->setText(QStringLiteral("A"));
    LoadData();
    aplicarTipo();
    modo(false);
    b.terminar();
}

bool VAR_EXPORTACHECADAS::esSql() const
{
    return nText2->Text().toString() == QLatin1String("S");
}

void VAR_EXPORTACHECADAS::LoadData()
{
    // While this is set, aplicarTipo does not empty fields and doModificado does not switch to
    // editing, so loading is not taken for the user's work.
    m_cargando = true;
    cConfigExportaChecadas c;
    // Without an AS_CONTROL setting there is no configuration to read, and the fields keep their
    // present contents.
    const bool hay = !RutinasAsistencia::RegisterGet(QStringLiteral("AS_CONTROL")).trimmed().isEmpty();
    if (hay) {
        c.LoadData();
        nCheck1->setValue(c.activa);
        nText2->setText(c.sqlServer ? QStringLiteral("S") : QStringLiteral("A"));
        // The type came from the stored settings, so its mark is removed before the layout;
        // otherwise a later aplicarTipo would treat it as a change and empty the fields.
        nText2->setModificado(false);
        aplicarTipo();
        ntext1[2]->setText(c.ruta);
        ntext1[6]->setText(c.servidor);
        ntext1[9]->setText(c.baseDatos);
        ntext1[7]->setText(c.usuario);
        ntext1[8]->setText(c.password);
        ntext1[0]->setText(double(c.empresa));
        ntext1[1]->setText(double(c.dias));
    }
    Habilitar(nCheck1->Value());
    m_cargando = false;
}

bool VAR_EXPORTACHECADAS::SaveData()
{
    cConfigExportaChecadas c;
    c.activa = nCheck1->Value();
    c.sqlServer = esSql();
    c.ruta = ntext1[2]->Text().toString();
    c.servidor = ntext1[6]->Text().toString();
    c.baseDatos = ntext1[9]->Text().toString();
    c.usuario = ntext1[7]->Text().toString();
    c.password = ntext1[8]->Text().toString();
    // A blank number becomes 0. For the company that is a missing value, and the focus goes there
    // when saving fails.
    c.empresa = long(ntext1[0]->Text().toDouble());
    c.dias = long(ntext1[1]->Text().toDouble());
    if (!c.SaveData(false, ntext1[2]->isEnabled())) {
        // Focus goes to the field the message is about.
        if (c.empresa == 0) ntext1[0]->setFocus();
        else if (!c.sqlServer && c.ruta.isEmpty()) ntext1[2]->setFocus();
        else if (c.sqlServer && c.servidor.isEmpty()) ntext1[6]->setFocus();
        else if (c.sqlServer && c.baseDatos.isEmpty()) ntext1[9]->setFocus();
        return false;
    }
    // Reads the settings back, so the page shows what was stored and not what was typed.
    LoadData();
    return true;
}

void VAR_EXPORTACHECADAS::Habilitar(bool on)
{
    nText2->setEnabled(on);
    for (nText* t : ntext1)
        if (t) t->setEnabled(on);
}

// Shows the path for SQLite or the four server fields for PostgreSQL, and enables them according
// to the tick. It must run after each change of type, or the visible fields and m_sql no longer
// match the list.
void VAR_EXPORTACHECADAS::aplicarTipo()
{
    const bool sql = esSql();
    if (nText2->isModificado() && !m_cargando) {
        // A type changed by the user discards entries of the other kind. Going from "A" to "S"
        // empties the path and the four server fields; going from "S" to "A" empties the server
        // fields and leaves the path.
        for (int i : {6, 7, 8, 9}) ntext1[i]->setText(QString());
        if (sql) ntext1[2]->setText(QString());
    }
    ntext1[2]->setVisible(!sql);
    for (int i : {6, 7, 8, 9}) ntext1[i]->setVisible(sql);
    m_sql = sql;
    Habilitar(nCheck1->Value());
}

void VAR_EXPORTACHECADAS::doModificado()
{
    if (!m_cargando) modo(true);
}

void VAR_EXPORTACHECADAS::modo(bool editando)
{
    m_editando = editando;
    // The buttons follow the state: save and cancel while there are changes, print and back
    // otherwise. Printing is therefore offered only when no edit is pending.
    nNavigation1->setStyle(editando ? Save_Cancel : Print_Back);
}

void VAR_EXPORTACHECADAS::nNavigation1_Click(int boton)
{
    switch (boton) {
    case NavSave:
        // A refused save leaves the page in editing mode with the user's values in place.
        if (SaveData()) modo(false);
        break;
    case navcancel:
        LoadData();
        // LoadData lays the fields out only when it finds a configuration, so the layout is
        // repeated here for the case in which it loaded nothing.
        aplicarTipo();
        modo(false);
        break;
    case navback:
        close();
        break;
    case NavPrint:
        Reporte(true, true);
        break;
    default:
        break;
    }
}

// Can stand alone or be one section of a longer report: primera starts the report and ultima ends
// it, so true for both prints a complete one. A middle section adds its title to the running
// report and finishes with a new page.
void VAR_EXPORTACHECADAS::Reporte(bool primera, bool ultima)
{
    cConfigExportaChecadas c;
    // Prints the stored settings, read afresh, not the contents of the fields.
    c.LoadData();
    // Leaves before the printer is touched, so a disabled export starts no report; the same return
    // means that no new page or end is issued either.
    if (!c.activa) {
        kv::MsgBox(QStringLiteral("La exportación directa de checadas no está habilitada."), kv::vbInformation,
                   QStringLiteral("Configuración del exportación"));
        return;
    }
    sPrinter& p = kv::printer();
    const QString titulo = QStringLiteral("Configuración de exportación de checadas").toUpper();
    if (primera) {
        p.Empresa(Insta::CIANOM);
        p.IniciaReporte();
        p.Titulo(titulo);
        p.FechaEncabezado(RutinasAsistencia::Date2Str(QDate::currentDate(), 11));
    } else {
        p.Titulo(titulo);
        p.AgregaEncabezado(QString());
    }
    auto linea = [&p](const QString& caption, const QString& valor) {
        p.Imprime(caption, 30);
        p.Imprime(QStringLiteral(":"), 2);
        p.Imprime(valor, 0);
        p.SaltoLinea();
    };
    linea(QStringLiteral("Tipo de base de datos"), c.sqlServer ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"));
    // Only the lines that belong to the stored type are printed. The user and password are left
    // out of the listing.
    if (!c.sqlServer) {
        linea(QStringLiteral("Base de datos Kronvale"), c.ruta);
    } else {
        linea(QStringLiteral("Servidor"), c.servidor);
        linea(QStringLiteral("Base de datos"), c.baseDatos);
    }
    if (ultima) p.TerminaReporte();
    else p.NuevaPagina();
}

void VAR_EXPORTACHECADAS::closeEvent(QCloseEvent* e)
{
    e->accept();
    // Terminar is skipped while the engine is already closing, so that closing this window as part
    // of the shutdown does not call it again.
    if (!mEngine::Cerrando()) mEngine::Terminar(this);
}

} // namespace kv::devices
