/*
 * Builds a modal, frameless window that lists dates with a description each, and offers it to the
 * user. presentar() is the way in: it does nothing for an empty list, asks first, and only on Yes
 * creates the dialog, fills it through cargar() and runs it until the exit button accepts it.
 */
#include "attendance/PRO_ERRORES.h"

#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "core/MsgBox.h"
#include "core/mFormas.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/Constructor.h"

PRO_ERRORES::PRO_ERRORES(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("PRO_ERRORES"));
    setWindowTitle(QStringLiteral("Reparar base de datos"));
    setModal(true);
    resize(ui::px(7200), ui::px(5200));
    ui::Constructor b(this);
    lblCaption = b.etiqueta(this, {"", "Días con más de una incidencia.", 120, 420, 6900, 300});
    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), 120, 840, 6900, 3500);
    nGrid1->setCols(2);
    nGrid1->setColHeader(1, QStringLiteral("Fecha"));
    nGrid1->setColWidth(1, 90);
    nGrid1->setColHeader(2, QStringLiteral("Descripción"));
    nGrid1->setColWidth(2, 350);
    nGrid1->setAllowEdit(false);
    nGrid1->setAllowInsert(false);
    nGrid1->setAllowDelete(false);
    nGrid1->setRows(0);
    // Only index 1 is filled; nButton1[0] stays null.
    nButton1[1] = b.boton(this, {"", "", 5520, 4550, 1500, 420});
    nButton1[1]->setButtonStyle(ExitButton);
    connect(nButton1[1], &nButton::Click, this, &QDialog::accept);
    b.terminar();
    mFormas::ResizeForm(this);
    mFormas::DrawForm(this);
    ArrastraForma::instalar(this, lblCaption);
}

void PRO_ERRORES::cargar(const QList<DiasConflicto::Fila>& filas)
{
    nGrid1->setReDraw(false);
    // The rows must exist before their cells are written. Grid rows count from 1 and the list from
    // 0, so filas[0] lands in row 1.
    nGrid1->setRows(filas.size());
    for (int i = 0; i < filas.size(); ++i) {
        nGrid1->setTextMatrix(i + 1, 1, filas[i].fecha.toString(QStringLiteral("dd/MM/yyyy")));
        nGrid1->setTextMatrix(i + 1, 2, filas[i].descripcion);
    }
    nGrid1->setReDraw(true);
}

void PRO_ERRORES::presentar(const QList<DiasConflicto::Fila>& filas)
{
    if (filas.isEmpty()) return;
    if (kv::MsgBox(QStringLiteral("Existen días duplicados. ¿Desea verlos?"), kv::vbYesNo | kv::vbQuestion) != kv::vbYes) return;
    // The dialog lives on the stack: exec() blocks until it is closed, and it is destroyed on
    // return.
    PRO_ERRORES w;
    w.cargar(filas);
    w.exec();
}
