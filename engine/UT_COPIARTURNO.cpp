/*
 * Shows a modal dialog that asks for one shift and hands its key back to the caller. Doit is the
 * whole path: it builds the dialog, has preparar exclude the current shift, runs it and then reads
 * the outcome that Command_Click left in m_cancel and m_elegido. The copying itself is left to the
 * caller.
 */
#include "engine/UT_COPIARTURNO.h"

#include "controls/nButton.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/mFormas.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/Constructor.h"

void UT_COPIARTURNO::Doit(qint16& p_iTurno, bool& p_bCancel, QWidget* parent)
{
    UT_COPIARTURNO dlg(parent);
    dlg.preparar(p_iTurno);
    dlg.exec();
    p_bCancel = dlg.cancelado();
    // On cancel p_iTurno keeps the current shift. A dialog closed without either button also
    // counts as cancelled, because m_cancel starts as true.
    if (!p_bCancel) p_iTurno = dlg.elegido();
}

UT_COPIARTURNO::UT_COPIARTURNO(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("UT_COPIARTURNO"));
    setModal(true);
    setWindowTitle(QStringLiteral("Copiar horario de otro turno"));
    resize(ui::px(5400), ui::px(2400));
    ui::Constructor b(this);
    auto* titulo = b.etiqueta(this, {"", "Copiar horario de otro turno", 120, 30, 5000, 300});
    b.etiqueta(this, {"", "Seleccione el turno del cual quiere copiar el horario", 120, 600, 5100});
    m_turno = b.texto(this, {"nText1", nText::Catalogos, "Turno", 900, 120, 1000, 5100, 3});
    m_turno->setCatalogo(QStringLiteral("TURNOS"));
    const QString textos[2] = {QStringLiteral("&Aceptar"), QStringLiteral("&Cancelar")};
    for (int i = 0; i < 2; ++i) {
        nButton* boton = b.boton(this, {"", textos[i], 2000 + 1700 * i, 1700, 1500, 420});
        connect(boton, &nButton::Click, this, [this, i] { Command_Click(i); });
    }
    b.terminar();
    mFormas::ResizeForm(this);
    // the title label is the caption band itself, not a second title under it
    mFormas::DrawForm(this, titulo);
    ArrastraForma::instalar(this, titulo);
}

void UT_COPIARTURNO::preparar(qint16 turno)
{
    // For shift 12 the restriction reads "Clave<>12", so a shift cannot be copied onto itself.
    m_turno->setCatRestriccion(QStringLiteral("Clave<>") + QString::number(turno));
    m_turno->setText(0);
}

void UT_COPIARTURNO::Command_Click(int index)
{
    if (index != 0) {
        m_cancel = true;
        reject();
        return;
    }
    // toInt gives 0 for an empty or non-numeric text, so both get the warning and the dialog stays
    // open.
    const int t = m_turno->Text().toInt();
    if (t == 0) {
        kv::MsgBox(QStringLiteral("No ha seleccionado el turno."), kv::vbExclamation);
        m_turno->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_elegido = qint16(t);
    m_cancel = false;
    accept();
}
