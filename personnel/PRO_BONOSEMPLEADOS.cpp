/*
 * Splits employees into those who receive the quality bonus and those who do not, and saves the
 * split. The constructor fills both grids from BonoCalidad, and the two arrow buttons move the
 * current row across through mover, which touches only the grids. Nothing is stored until aceptar
 * sends the right-hand grid as the complete set without the bonus, so cancelling discards the
 * moves.
 */
#include "personnel/PRO_BONOSEMPLEADOS.h"

#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "core/MsgBox.h"
#include "core/ui/Constructor.h"
#include "personnel/BonoCalidad.h"

#include <QSet>

namespace kv::personnel {

namespace {

// Replaces the grid's contents, keeping the order of the list. An empty list leaves the grid with
// no rows.
void llenaBonos(nGrid* g, const QList<BonoCalidad::Empleado>& l)
{
    g->Clear();
    g->setRows(long(l.size()));
    long r = 0;
    for (const BonoCalidad::Empleado& e : l) {
        ++r;
        g->setTextMatrix(r, PRO_BONOSEMPLEADOS::ColEmpleado, qlonglong(e.ntrab));
        g->setTextMatrix(r, PRO_BONOSEMPLEADOS::ColNombre, e.nombre);
        g->setTextMatrix(r, PRO_BONOSEMPLEADOS::ColCcDp, e.ccDp());
    }
}

} // namespace

PRO_BONOSEMPLEADOS::PRO_BONOSEMPLEADOS(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PRO_BONOSEMPLEADOS"));
    setWindowTitle(QStringLiteral("Asignación de empleados que recibirán el bono de calidad"));
    ui::Constructor b(this);
    const QList<ui::Columna> cols = {{QStringLiteral("Empleado"), 70}, {QStringLiteral("Nombre"), 230}, {QStringLiteral("Cc Dp"), 70}};
    b.etiqueta(this, {"nLabel1", "Reciben el bono", 120, 120, 5000});
    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), 120, 420, 5800, 5400, cols);
    nButton1 = b.boton(this, {"nButton1", "Excluir >", 6080, 2100, 1500});
    nButton2 = b.boton(this, {"nButton2", "< Incluir", 6080, 2580, 1500});
    b.etiqueta(this, {"nLabel2", "No reciben el bono", 7740, 120, 5000});
    nGrid2 = b.rejilla(this, QStringLiteral("nGrid2"), 7740, 420, 5800, 5400, cols);
    nAceptar = b.boton(this, {"nAceptar", "Aceptar", 10500, 6000, 1400});
    nCancelar = b.boton(this, {"nCancelar", "Cancelar", 12060, 6000, 1400});
    b.terminar();
    // The employee numbers are read back from the cells when saving, so rows may change only
    // through mover.
    for (nGrid* g : {nGrid1, nGrid2}) {
        g->setAllowEdit(false);
        g->setAllowInsert(false);
        g->setAllowDelete(false);
        g->setAllowSort(false);
    }
    llenaBonos(nGrid1, BonoCalidad::reciben());
    llenaBonos(nGrid2, BonoCalidad::excluidos());
    connect(nButton1, &nButton::Click, this, [this] { excluir(nGrid1->Row()); });
    connect(nButton2, &nButton::Click, this, [this] { incluir(nGrid2->Row()); });
    connect(nAceptar, &nButton::Click, this, [this] { aceptar(); });
    connect(nCancelar, &nButton::Click, this, &QDialog::reject);
}

void PRO_BONOSEMPLEADOS::mover(nGrid* de, nGrid* a, long fila)
{
    // On an empty list Rows() is 0 and any row fails the test, so the button does nothing. A row
    // without a positive employee number is not moved either.
    if (fila < 1 || fila > de->Rows() || de->TextMatrix(fila, ColEmpleado).toLongLong() <= 0) return;
    const long r = a->Rows() + 1;
    a->setRows(r);
    // The copy goes before the removal, because afterwards fila no longer points at this employee.
    // With 3 rows in the target, the employee lands in row 4.
    for (int c = ColEmpleado; c <= ColCcDp; ++c) a->setTextMatrix(r, c, de->TextMatrix(fila, c));
    de->RemoveRow(fila);
}

void PRO_BONOSEMPLEADOS::excluir(long fila)
{
    mover(nGrid1, nGrid2, fila);
}

void PRO_BONOSEMPLEADOS::incluir(long fila)
{
    mover(nGrid2, nGrid1, fila);
}

bool PRO_BONOSEMPLEADOS::aceptar()
{
    QSet<long> sinBono;
    // Only the right-hand grid is read. When it is empty the set is empty too, which means nobody
    // is left without the bonus.
    for (long r = 1; r <= nGrid2->Rows(); ++r) sinBono.insert(long(nGrid2->TextMatrix(r, ColEmpleado).toLongLong()));
    if (!BonoCalidad::asignar(sinBono)) {
        kv::MsgBox(QStringLiteral("No se pudo guardar la asignación del bono de calidad; no se cambió nada."), kv::vbExclamation);
        // The dialog stays open with both lists as they were, so the user can try again.
        return false;
    }
    accept();
    return true;
}

} // namespace kv::personnel
