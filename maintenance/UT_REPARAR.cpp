/*
 * Runs the repair engine on the open company database inside the shared maintenance window and
 * tells the user the outcome. Repara takes the users panel out of the way and calls Iniciar;
 * Trabajo is the step that hands the engine this window's log and shows its message. In direct
 * mode the first showEvent starts Repara by itself, and Repara then closes the dialog with the
 * result.
 */
#include "maintenance/UT_REPARAR.h"

#include "core/MsgBox.h"
#include "core/ui/Constructor.h"
#include "core/ui/ctl_Usuarios.h"
#include "maintenance/Reparacion.h"

#include <QTimer>
#include <utility>

UT_REPARAR::UT_REPARAR(bool directo, QWidget* parent)
    : VentanaMantenimiento(QStringLiteral("UT_REPARAR"), kv::maintenance::EstiloBitacora::Reparar, parent), m_directo(directo)
{
    ui::Constructor b(this);
    ponCaption(b, QStringLiteral("Reparación de base de datos"), 120, 60, 7200);
    setWindowTitle(QStringLiteral("Reparar base de datos"));
    ponBitacora(b, 120, 480, 7200, 3600, QStringLiteral("Reparando"), 330, QStringLiteral("Registros"), 120);
    ponTiempo(b, 120, 4230, 2400);
    ponBotones(b, 4020, 4200, 1590);
    if (!m_directo) ponUsuarios(120, 4680, 7200, 1200);
    terminar(b);
}

void UT_REPARAR::Doit(bool directo)
{
    UT_REPARAR w(directo);
    w.exec();
}

bool UT_REPARAR::Trabajo()
{
    kv::maintenance::OpcionesReparacion o;
    o.bitacora = &bitacora();
    const kv::maintenance::ResultadoReparacion r = kv::maintenance::Repara(o);
    m_cancelado = !r.ok;
    if (!r.ok) {
        kv::MsgBox(r.mensaje, kv::vbExclamation, windowTitle());
        return false;
    }
    // Tables and columns the program no longer has are named in the log.
    for (const QString& a : r.avisos) AgregaInfo(a, QString());
    kv::MsgBox(QStringLiteral("Proceso concluido satisfactoriamente."), kv::vbInformation, windowTitle());
    return true;
}

bool UT_REPARAR::Repara()
{
    // Whoever called it checked the users already; the engine itself refuses while another
    // workstation is connected.
    ctl_Usuarios* panel = std::exchange(ctl_Usuarios1, nullptr);
    if (panel) {
        panel->logClose();
        panel->setVisible(false);
    }
    const bool ok = Iniciar();
    // The pointer goes back only after Iniciar returns, so the run works without a panel; the
    // panel itself stays hidden.
    ctl_Usuarios1 = panel;
    if (m_directo) done(ok ? QDialog::Accepted : QDialog::Rejected);
    return ok;
}

void UT_REPARAR::showEvent(QShowEvent* e)
{
    VentanaMantenimiento::showEvent(e);
    if (m_activada) return;
    m_activada = true;
    // Queued, so that the window finishes showing before the repair takes over.
    if (m_directo) QTimer::singleShot(0, this, [this] { Repara(); });
}
