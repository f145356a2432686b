/*
 * Searches column 1 of a grid it does not own for an employee number and makes the matching row
 * current. Buttons and letter keys both end in Buscar, which turns the chosen mode into a start
 * row, an end row and a step, then walks the grid. Accepting just closes the dialog and leaves the
 * grid on the last row found.
 */
#include "production/produccion/CAP_PROD_FIND.h"

#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/ui/Constructor.h"

#include <QApplication>
#include <QKeyEvent>

CAP_PROD_FIND::CAP_PROD_FIND(nGrid* grid, QWidget* parent) : QDialog(parent), m_grid(grid)
{
    setObjectName(QStringLiteral("CAP_PROD_FIND"));
    setWindowTitle(QStringLiteral("Buscar empleado"));
    ui::Constructor b(this);
    RtxtBox1 = b.texto(this, {"RtxtBox1", nText::Catalogos, "Empleado", 900, 120, 120, 2400, 7});
    RtxtBox1->setCatalogo(QStringLiteral("EMPLEADOS"));
    cmdFirst = b.boton(this, {"cmdFirst", "<<", 120, 520, 500});
    cmdPrevious = b.boton(this, {"cmdPrevious", "<", 660, 520, 500});
    cmdNext = b.boton(this, {"cmdNext", ">", 1200, 520, 500});
    cmdLast = b.boton(this, {"cmdLast", ">>", 1740, 520, 500});
    Command2 = b.boton(this, {"Command2", "Acep&tar", 2400, 520, 1100});
    b.terminar();
    connect(cmdFirst, &nButton::Click, this, [this] { Buscar(Modo::Primero); });
    connect(cmdPrevious, &nButton::Click, this, [this] { Buscar(Modo::Anterior); });
    connect(cmdNext, &nButton::Click, this, [this] { Buscar(Modo::Siguiente); });
    connect(cmdLast, &nButton::Click, this, [this] { Buscar(Modo::Ultimo); });
    connect(Command2, &nButton::Click, this, &QDialog::accept);
}

long CAP_PROD_FIND::Buscar(Modo modo)
{
    const long emp = RtxtBox1->Text().toLongLong();
    // An empty box, text that is no number, or a missing grid ends here without beep or message.
    if (emp == 0 || !m_grid) return 0;
    const long n = m_grid->Rows(), actual = m_grid->Row();
    long desde = 1, hasta = n, paso = 1;
    switch (modo) {
    case Modo::Primero: break;
    // The current row is left out, so repeated presses advance: with 5 rows and row 3 current,
    // this walks 4 to 5 and Anterior walks 2 to 1.
    case Modo::Siguiente: desde = actual + 1; break;
    case Modo::Anterior: desde = actual - 1, hasta = 1, paso = -1; break;
    case Modo::Ultimo: desde = n, hasta = 1, paso = -1; break;
    }
    for (long r = desde; paso > 0 ? r <= hasta : r >= hasta; r += paso) {
        if (r < 1 || r > n || m_grid->TextMatrix(r, 1).toLongLong() != emp) continue;
        if (r != actual) m_grid->setRow(r);
        return r;
    }
    QApplication::beep();
    // The message box runs its own event loop; the flag keeps a search started meanwhile from
    // opening a second one.
    if (modo == Modo::Primero && !m_avisando) {
        m_avisando = true;
        kv::MsgBox(QStringLiteral("Empleado no encontrado en captura."), kv::vbInformation);
        m_avisando = false;
        RtxtBox1->setFocus(Qt::OtherFocusReason);
    }
    return 0;
}

void CAP_PROD_FIND::keyPressEvent(QKeyEvent* e)
{
    // QDialog would close on Escape; here it only returns to the employee box.
    if (e->key() == Qt::Key_Escape) {
        RtxtBox1->setFocus(Qt::OtherFocusReason);
        return;
    }
    switch (QChar(e->key()).toUpper().unicode()) {
    case 'P': Buscar(Modo::Primero); return;
    case 'U': Buscar(Modo::Ultimo); return;
    case 'A': Buscar(Modo::Anterior); return;
    case 'S': Buscar(Modo::Siguiente); return;
    case 'T': accept(); return;
    default: QDialog::keyPressEvent(e);
    }
}
