/*
 * Fills and shows a modal window with two display grids: payroll types on the left, the
 * calculation periods of the chosen type on the right. Doit builds the window, calls cargar before
 * exec so that it opens filled, and returns when it closes. cargar lists the types in use and
 * picks a row; from then on a click on a type reaches Buscarperiodo, which refills the right grid.
 */
#include "payroll/prenomina/PRO_PERCALC.h"

#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "core/RutinasAsistencia.h"
#include "core/mFormas.h"
#include "core/tConfigEmpresa.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/Constructor.h"
#include "payroll/prenomina/InicioPrenomina.h"

PRO_PERCALC::PRO_PERCALC(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("PRO_PERCALC"));
    setWindowTitle(QStringLiteral("Fechas de cálculos período anterior."));
    setModal(true);
    resize(ui::px(7000), ui::px(4300));
    ui::Constructor b(this);
    lblCaption = b.etiqueta(this, {"lblCaption", "Fechas de cálculos período anterior.", 120, 420, 6700, 300});
    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), 120, 840, 2100, 2700,
                       {{QStringLiteral("No."), 30}, {QStringLiteral("Descripción"), 100}});
    nGrid2 = b.rejilla(this, QStringLiteral("nGrid2"), 2340, 840, 4500, 2700,
                       {{QStringLiteral("No."), 30}, {QStringLiteral("Desc."), 180}, {QStringLiteral("Fecha Ini"), 65},
                        {QStringLiteral("Fecha fin"), 65}});
    // Both grids refuse editing and start with no rows, so nothing can be clicked until cargar has
    // run.
    for (nGrid* g : {nGrid1, nGrid2}) {
        g->setAllowEdit(false);
        g->setAllowInsert(false);
        g->setAllowDelete(false);
        g->setRows(0);
    }
    nGrid1->setAlwaysHighLight(true);
    connect(nGrid1, &nGrid::Click, this, [this](long& row) { nGrid1_Click(row); });
    nButton1 = b.boton(this, {"nButton1", "", 5340, 3720, 1500, 420});
    nButton1->setButtonStyle(ExitButton);
    connect(nButton1, &nButton::Click, this, &QDialog::accept);
    b.terminar();
    mFormas::ResizeForm(this);
    mFormas::DrawForm(this);
    // The window has no frame, hence no title bar; the caption label is the handle for moving it.
    ArrastraForma::instalar(this, lblCaption);
}

void PRO_PERCALC::Doit(int tipoNomina, QWidget* parent)
{
    PRO_PERCALC w(parent);
    w.cargar(tipoNomina);
    w.exec();
}

void PRO_PERCALC::cargar(int tipoNomina)
{
    m_tipo = tipoNomina;
    const auto tipos = kv::payroll::itemsTipoNomina(ConfigEmpresa().VALOR(QStringLiteral("ITPTIP")));
    nGrid1->setRows(long(tipos.size()));
    // Grid rows count from 1, so 0 stands for "type not found among those in use".
    long elegida = 0;
    for (size_t i = 0; i < tipos.size(); ++i) {
        const long r = long(i) + 1;
        nGrid1->setTextMatrix(r, ColTipoNo, tipos[i].valor);
        nGrid1->setTextMatrix(r, ColTipoDesc, tipos[i].texto);
        if (elegida == 0 && tipos[i].valor == tipoNomina) elegida = r;
    }
    if (elegida > 0) nGrid1->setRow(elegida);
    // The row is read back from the grid: when the requested type is not in use, whatever row the
    // grid holds decides the periods shown, provided it is in range.
    const long actual = nGrid1->Row();
    if (actual >= 1 && actual <= nGrid1->Rows()) Buscarperiodo(int(nGrid1->TextMatrix(actual, ColTipoNo).toLongLong()));
}

void PRO_PERCALC::Buscarperiodo(int tipoNomina)
{
    if (tipoNomina == 0) return;
    std::vector<kv::payroll::FilaPeriodoCalculo> filas;
    // A failed read leaves the right grid with its earlier rows. Leaving before setReDraw(false)
    // also keeps painting from staying switched off.
    if (!kv::payroll::periodosCalculoAnterior(tipoNomina, filas)) return;
    nGrid2->setReDraw(false);
    nGrid2->setRows(long(filas.size()));
    for (size_t i = 0; i < filas.size(); ++i) {
        const long r = long(i) + 1;
        nGrid2->setTextMatrix(r, ColNo, filas[i].ipno);
        nGrid2->setTextMatrix(r, ColDesc, filas[i].nombre);
        nGrid2->setTextMatrix(r, ColIni, RutinasAsistencia::Date2Str(filas[i].inicio, 0));
        nGrid2->setTextMatrix(r, ColFin, RutinasAsistencia::Date2Str(filas[i].fin, 0));
    }
    nGrid2->setReDraw(true);
}

void PRO_PERCALC::nGrid1_Click(long row)
{
    // Rows outside 1..Rows() have no type number to read and are ignored.
    if (row >= 1 && row <= nGrid1->Rows()) Buscarperiodo(int(nGrid1->TextMatrix(row, ColTipoNo).toLongLong()));
}
