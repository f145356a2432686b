/*
 * Shows a grouper selection as two lists and lets the user move entries between them. The
 * selection lives in m_sel, and the grids are only a picture of it: each change goes to m_sel
 * first, then Leer refills both lists and resets the action buttons. The constructor builds the
 * controls and loads the catalogue; iniciar must follow to supply the text. Doit runs that whole
 * sequence and hands back the result.
 */
#include "personnel/NOM_EMPLAGRUPAR.h"

#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "core/mFormas.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/Constructor.h"

namespace kv::personnel {

NOM_EMPLAGRUPAR::NOM_EMPLAGRUPAR(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("NOM_EMPLAGRUPAR"));
    setWindowTitle(QStringLiteral("Selección de agrupadores"));
    setModal(true);
    resize(ui::px(8400), ui::px(5700));
    ui::Constructor b(this);
    lblCaption = b.etiqueta(this, {"lblCaption", "Selección de agrupadores", 120, 120, 8100, 300});
    b.etiquetas(this, {{"Label1", "Agrupadores seleccionados", 240, 540, 3300},
                       {"Label2", "Agrupadores NO seleccionados", 4860, 540, 3300}});
    const QList<ui::Columna> columnas{{QStringLiteral("No."), 30, 1}, {QStringLiteral("Descripción"), 180}};
    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), 240, 840, 3300, 3900, columnas);
    nGrid2 = b.rejilla(this, QStringLiteral("nGrid2"), 4860, 840, 3300, 3900, columnas);
    // Editing is off because text typed into a grid would never reach m_sel.
    for (nGrid* g : {nGrid1, nGrid2}) {
        g->setAllowEdit(false);
        g->setAllowInsert(false);
        g->setAllowDelete(false);
        g->setAllowSort(false);
        g->setRowHeight(18);
    }
    // The position of a caption is the index nButton1_Click switches on, so the two must keep the
    // same order.
    const char* botones[] = {"<< Agregar", "Quitar >>", "Agregar todo", "Quitar todo"};
    for (int i = 0; i < 4; ++i) {
        nButton1[i] = b.boton(this, {QStringLiteral("nButton1(%1)").arg(i), QString::fromUtf8(botones[i]), 3660, 1080 + i * 480, 1080});
        connect(nButton1[i], &nButton::Click, this, [this, i] { nButton1_Click(i); });
    }
    // Slot 0 stays empty so that the index equals the code nBtnAccion_Click expects, 1 or 2.
    nBtnAccion[0] = nullptr;
    const char* acciones[] = {"Aceptar", "Cancelar"};
    for (int i = 1; i <= 2; ++i) {
        nBtnAccion[i] = b.boton(this, {QStringLiteral("nBtnAccion(%1)").arg(i), QString::fromUtf8(acciones[i - 1]), 5640 + (i - 1) * 1320, 5010, 1200});
        connect(nBtnAccion[i], &nButton::Click, this, [this, i] { nBtnAccion_Click(i); });
    }
    nBtnAccion[1]->setButtonStyle(OkButton);
    b.terminar();

    connect(nGrid2, &nGrid::DblClick, this, [this](long& fila) { agregarFila(fila); });
    connect(nGrid1, &nGrid::DblClick, this, [this](long& fila) { quitarFila(fila); });
    connect(nGrid2, &nGrid::KeyPress, this, [this](int& tecla) {
        if (tecla == 13) agregarFila(nGrid2->Row());
    });
    connect(nGrid1, &nGrid::KeyPress, this, [this](int& tecla) {
        if (tecla == 13) quitarFila(nGrid1->Row());
    });
    mFormas::DrawForm(this, lblCaption);
    mFormas::ResizeForm(this);
    ArrastraForma::instalar(this, lblCaption);
    // Leer tests this flag on each refill; without a catalogue the dialog can only be closed.
    m_hayCatalogo = m_sel.Leer();
}

void NOM_EMPLAGRUPAR::Doit(QString& seleccion, bool& modificado, QWidget* parent)
{
    NOM_EMPLAGRUPAR d(parent);
    d.iniciar(seleccion);
    d.exec();
    // m_aceptado is set only by the accept button, so closing the dialog in another way leaves the
    // caller's text alone.
    modificado = d.m_aceptado && d.m_sel.actual() != seleccion;
    if (modificado) seleccion = d.m_sel.actual();
}

void NOM_EMPLAGRUPAR::iniciar(const QString& seleccion)
{
    m_sel.iniciar(seleccion);
    Leer();
}

void NOM_EMPLAGRUPAR::Leer()
{
    // Returns before the lists are touched, with accepting disabled and the second button set to
    // close.
    if (!m_hayCatalogo) {
        nBtnAccion[1]->setEnabled(false);
        nBtnAccion[2]->setButtonStyle(ExitButton);
        return;
    }
    // The buttons follow the text as it stands before the lists make it whole.
    const bool cambio = m_sel.modificado();
    QList<SeleccionAgrupadores::Entrada> elegidos, otros;
    m_sel.listas(elegidos, otros);
    const auto llenar = [](nGrid* g, const QList<SeleccionAgrupadores::Entrada>& l) {
        g->Clear();
        // An empty row follows the entries.
        g->setRows(long(l.size()) + 1);
        long r = 0;
        for (const SeleccionAgrupadores::Entrada& e : l) {
            ++r;
            g->setTextMatrix(r, 1, e.clave);
            g->setTextMatrix(r, 2, e.nombre);
        }
        // Puts the current row back on the first entry after each refill, which is where the add
        // and remove buttons act next.
        g->setRow(1);
    };
    llenar(nGrid1, elegidos);
    llenar(nGrid2, otros);
    nBtnAccion[1]->setEnabled(cambio);
    // The style is also the state nBtnAccion_Click reads to choose between restoring and closing.
    nBtnAccion[2]->setButtonStyle(cambio ? CancelButton : ExitButton);
}

// Walks upwards from the row to the first positive key, since empty text converts to 0. With keys
// 3 and 7 in rows 1 and 2, the empty row 3 gives 7. A row past the end starts from the last one,
// and an empty list gives 0, which callers take as nothing to do.
int NOM_EMPLAGRUPAR::claveDe(nGrid* g, long fila) const
{
    for (long r = qMin(fila, g->Rows()); r >= 1; --r) {
        const int clave = g->TextMatrix(r, 1).toInt();
        if (clave > 0) return clave;
    }
    return 0;
}

void NOM_EMPLAGRUPAR::agregarFila(long fila)
{
    const int clave = claveDe(nGrid2, fila);
    if (clave <= 0) return;
    m_sel.agregar(clave);
    Leer();
}

void NOM_EMPLAGRUPAR::quitarFila(long fila)
{
    const int clave = claveDe(nGrid1, fila);
    if (clave <= 0) return;
    m_sel.quitar(clave);
    Leer();
}

void NOM_EMPLAGRUPAR::nButton1_Click(int index)
{
    switch (index) {
    case 0: agregarFila(nGrid2->Row()); break;
    case 1: quitarFila(nGrid1->Row()); break;
    case 2:
        m_sel.agregarTodo();
        Leer();
        break;
    case 3:
        m_sel.quitarTodo();
        Leer();
        break;
    default: break;
    }
}

void NOM_EMPLAGRUPAR::nBtnAccion_Click(int index)
{
    if (index == 1) {
        // The method is public and can be called without a click, so the disabled state is checked
        // here too.
        if (!nBtnAccion[1]->isEnabled()) return;
        m_aceptado = true;
        accept();
    } else if (index == 2) {
        // While there are changes this button undoes them and keeps the dialog open; Leer then
        // sets its style again for the next click.
        if (nBtnAccion[2]->ButtonStyle() == CancelButton) {
            m_sel.restaurar();
            Leer();
        } else {
            reject();
        }
    }
}

} // namespace kv::personnel
