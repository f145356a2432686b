/*
 * Gathers the destination for copying the open company to the other database engine and runs
 * Traspasa on it. The constructor fixes the direction in m_aSqlite from the engine of the open
 * connection, and that flag then decides which of the two overlapping frames is shown, which
 * fields Trabajo reads and which source name it passes. Trabajo checks the input, hides the fields
 * during the copy, and either brings them back after a failure or closes the dialog after a
 * success.
 */
#include "maintenance/UT_SQL_TRASPASA.h"

#include "controls/NewModule.h"
#include "controls/nAdo.h"
#include "controls/nFrame.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/clsIni.h"
#include "core/ui/Constructor.h"
#include "maintenance/Traspaso.h"

#include <QFileInfo>

UT_SQL_TRASPASA::UT_SQL_TRASPASA(QWidget* parent)
    : VentanaMantenimiento(QStringLiteral("UT_SQL_TRASPASA"), kv::maintenance::EstiloBitacora::Traspasa, parent)
{
    const nAdo* ado = NewModule::shared().gAdo;
    m_aSqlite = kv::hasCompanyConnection() && kv::cnn().provider() == nProviderPostgres;
    ui::Constructor b(this);
    ponCaption(b, m_aSqlite ? QStringLiteral("Exportar a SQLite") : QStringLiteral("Exportar a PostgreSQL"), 120, 60, 7200);
    Frame1 = b.marco(this, {QStringLiteral("Frame1"), QStringLiteral("Datos a importar"), 120, 420, 7200, 1740, frCaptionLine});
    nServers = b.texto(Frame1, {QStringLiteral("nServers"), nText::ComboDropDown, QStringLiteral("Servidor"), 1500, 120, 300, 6900, 255});
    nUser = b.texto(Frame1, {QStringLiteral("nUser"), 0, QStringLiteral("Usuario"), 1500, 120, 660, 4500, 63});
    nPassword = b.texto(Frame1, {QStringLiteral("nPassword"), 0, QStringLiteral("Contraseña"), 1500, 120, 1020, 4500, 255});
    nPassword->setPasswordChar(QStringLiteral("*"));
    nBD = b.texto(Frame1, {QStringLiteral("nBD"), 0, QStringLiteral("Base de datos"), 1500, 120, 1380, 4500, 63});
    Frame2 = b.marco(this, {QStringLiteral("Frame2"), QStringLiteral("Datos a importar"), 120, 420, 7200, 1740, frCaptionLine});
    nText1 = b.texto(Frame2, {QStringLiteral("nText1"), nText::ArchivoGrabar, QStringLiteral("Base de datos"), 1500, 120, 300, 6900, 255});
    nText1->setDialogFilter(QStringLiteral("SQLite (*.db)|*.db|"));
    ponBitacora(b, 120, 2280, 7200, 2400, QStringLiteral("Reparando"), 330, QStringLiteral("Registros"), 120);
    ponTiempo(b, 120, 4830, 2400);
    ponBotones(b, 4020, 4800, 1590);
    terminar(b);

    if (m_aSqlite) {
        Frame1->hide();
        nText1->setText(kv::maintenance::ArchivoPropuesto(ado ? ado->AdoSqlDatabase() : QString()));
    } else {
        Frame2->hide();
        clsIni menu;
        menu.ReadFile();
        // The list only offers the servers found in the company menu; the box is a drop-down
        // combo.
        for (const QString& s : kv::maintenance::ServidoresDelMenu(menu)) nServers->AddItem(s);
    }
}

void UT_SQL_TRASPASA::entrada(bool visible)
{
    (m_aSqlite ? Frame2 : Frame1)->setVisible(visible);
}

bool UT_SQL_TRASPASA::Trabajo()
{
    using namespace kv::maintenance;
    const nAdo* ado = NewModule::shared().gAdo;
    if (!ado || !kv::hasCompanyConnection()) return false;
    DestinoTraspaso d;
    OpcionesTraspaso o;
    o.bitacora = &bitacora();
    o.cancelar = banderaCancelar();
    o.menu = m_menu;
    if (m_aSqlite) {
        d.archivo = nText1->Text().toString().trimmed();
        if (d.archivo.isEmpty()) {
            kv::MsgBox(QStringLiteral("No se ha indicado la base de datos SQLite."), kv::vbExclamation, windowTitle());
            nText1->setFocus();
            return false;
        }
        if (QFileInfo::exists(d.archivo)) {
            if (kv::MsgBox(QStringLiteral("Esta base de datos ya existe.\n¿Desea sobreescribirla?"), kv::vbYesNo | kv::vbQuestion, windowTitle())
                != kv::vbYes) {
                nText1->setFocus();
                return false;
            }
            // Set only after the user agrees, so an existing file is never passed on for
            // replacement without the question.
            o.sobreescribir = true;
        }
    } else {
        d.servidor = nServers->Text().toString().trimmed();
        d.usuario = nUser->Text().toString().trimmed();
        // The one field taken as typed: blanks at either end may belong to a password.
        d.password = nPassword->Text().toString();
        d.base = nBD->Text().toString().trimmed();
        if (const QString aviso = ValidaNombreBase(d.base); !aviso.isEmpty()) {
            kv::MsgBox(aviso, kv::vbExclamation, windowTitle());
            nBD->setFocus();
            return false;
        }
    }
    // The input checks come before this line, so the fields are still visible when a check sends
    // the focus back to one of them.
    entrada(false);
    const ResultadoTraspaso r =
        Traspasa(kv::cnn(), m_aSqlite ? ado->AdoSqlDatabase() : ado->AdoJetDatabase(), d, o);
    if (!r.ok) {
        entrada(true);
        kv::MsgBox(r.mensaje, kv::vbExclamation, windowTitle());
        return false;
    }
    for (const QString& a : r.avisos) AgregaInfo(a, QString());
    // The notice is already in the log, but it asks the user to act, so it also gets a box. The
    // comparison is by exact text: a change of wording in Traspasa must be repeated here.
    if (r.avisos.contains(QStringLiteral("No se pudo dar de alta la empresa. Dar de alta manualmente.")))
        kv::MsgBox(QStringLiteral("No se pudo dar de alta la empresa. Dar de alta manualmente."), kv::vbExclamation, windowTitle());
    kv::MsgBox(QStringLiteral("Proceso concluido satisfactoriamente."), kv::vbExclamation, windowTitle());
    done(QDialog::Accepted);
    return true;
}
