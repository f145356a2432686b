/*
 * Looks up which employees of a rotation already have programming from a start date and lets the
 * user stop the calling process. Both static entry points build a temporary dialog and go through
 * ejecutar, which fills the grid, asks whether to look at it and only then opens the window. The
 * buttons pass the decision through m_cancelado, and that flag, not the code from exec, is what
 * the caller gets back.
 */
#include "engine/PRO_EMPROLES.h"

#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "core/MsgBox.h"
#include "core/mFormas.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/Constructor.h"
#include "engine/GeneraRoles.h"


PRO_EMPROLES::PRO_EMPROLES(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("PRO_EMPROLES"));
    setModal(true);
    setWindowTitle(QStringLiteral("Empleados con programación de descansos"));
    resize(ui::px(7200), ui::px(5600));
    ui::Constructor b(this);
    auto* caption = b.etiqueta(this, {"lblCaption", "Empleados con programación de descansos", 120, 30, 6900, 300});
    b.etiqueta(this, {"", "Empleados que ya tienen programación de descansos en este periodo:", 120, 450, 6900});
    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), 120, 800, 6900, 4000, {{QStringLiteral("No."), 60}, {QStringLiteral("Nombre"), 300}});
    nGrid1->setAllowEdit(false);
    nGrid1->setAllowInsert(false);
    nGrid1->setAllowDelete(false);
    nButton1 = b.boton(this, {"nButton1", "Aceptar y continuar", 3000, 5000, 1950, 420});
    nButton2 = b.boton(this, {"nButton2", "Cancelar el proceso", 5070, 5000, 1950, 420});
    connect(nButton1, &nButton::Click, this, [this] {
        m_cancelado = false;
        accept();
    });
    connect(nButton2, &nButton::Click, this, [this] {
        m_cancelado = true;
        reject();
    });
    b.terminar();
    mFormas::ResizeForm(this);
    mFormas::DrawForm(this, caption);
    ArrastraForma::instalar(this, caption);
}

// Returns true only when the window was opened and left with m_cancelado set. An empty list, a
// single employee or a "No" to the question gives false, so the caller goes on.
bool PRO_EMPROLES::ejecutar(long rol, const QDate& inicio, long empleado)
{
    m_cancelado = false;
    const auto lista = GeneraRoles::empleadosProgramados(int(rol), inicio, empleado, GeneraRoles::contextoSesion());
    // Rows are sized before they are filled and count from 1: three employees take rows 1 to 3,
    // with the number in column 1 and the name in column 2.
    nGrid1->setRows(long(lista.size()));
    long r = 0;
    for (const auto& e : lista) {
        ++r;
        nGrid1->setTextMatrix(r, 1, qlonglong(e.first));
        nGrid1->setTextMatrix(r, 2, e.second);
    }
    if (lista.isEmpty() || empleado > 0) return false;
    if (kv::MsgBox(QStringLiteral("Existe(n) empleados que ya tienen programación de descansos en este periodo. ¿Desea Verificar antes de "
                                  "continuar?"),
                   kv::vbQuestion | kv::vbYesNo)
        != kv::vbYes)
        return false;
    m_cancelado = false;
    exec();
    return m_cancelado;
}

bool PRO_EMPROLES::Doit(long rol, const QDate& inicio, QWidget* parent)
{
    PRO_EMPROLES dlg(parent);
    return dlg.ejecutar(rol, inicio, 0);
}

// The end date is accepted but not used: the lookup depends on the start date alone.
bool PRO_EMPROLES::DoitDelete(long rol, const QDate& inicio, const QDate&, long empleado, QWidget* parent)
{
    PRO_EMPROLES dlg(parent);
    return dlg.ejecutar(rol, inicio, empleado);
}
